#pragma once
// The month calendar: one month's day grid with a selected date between MinDate
// and MaxDate (01/01/1900 to 31/12/2100).
#include "forms/control.h"
#include "rt/date.h"

namespace forms {

class MonthCalendar : public Control {
  public:
    MonthCalendar(std::string name, int index = -1);  // today
    bool TakesFocus() const override { return true; }

    const rt::Date& Value() const { return value_; }
    // Raises 380 outside MinDate..MaxDate. A change of month raises NewMonth and of
    // year NewYear, by code as by the user.
    void SetValue(const rt::Date& d);
    int Day() const { return value_.Day(); }
    int Month() const { return value_.Month(); }
    int Year() const { return value_.Year(); }
    // Month or year of the selected date; the day is cut to the month's length.
    void SetDay(int d);
    void SetMonth(int m);
    void SetYear(int y);
    static rt::Date MinDate();
    static rt::Date MaxDate();

    Event<> OnNewMonth;
    Event<> OnNewYear;

    // The user clicks a day (focus, date, Click) or pages the grid by a month.
    bool UserClickDay(const rt::Date& d);
    bool UserDblClickDay(const rt::Date& d);
    bool UserPage(int months);  // +1 next month, -1 previous; stops at the range's ends

  private:
    rt::Date value_;
};

}  // namespace forms
