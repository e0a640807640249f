// The view of a month calendar.
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLocale>

#include "view_kinds.h"

namespace qtui {

using forms::Prop;

namespace {

// Shows a month calendar and keeps its date and page in step with the model. Keys and mouse are
// handled by Qt's widget, whose four signals are turned into model calls through UserAction; Sync
// then writes the model's date back. One gesture can set off several signals, so the handlers for
// the selection and the page drop changes the model already has.
class MonthCalendarView : public KindView<forms::MonthCalendar, QCalendarWidget> {
  public:
    using KindView::KindView;
    bool NativeMouse() const override { return true; }

    // Other keys are kept from the calendar.
    bool PassKeyToWidget(QKeyEvent& e) override {
        // The arrows and page keys move the date; the new date is reported below.
        switch (e.key()) {
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_Home:
            case Qt::Key_End:
                return true;
            default:
                return false;
        }
    }

  protected:
    void SyncColors() override {}

    QWidget* Make(QWidget* parent) override {
        auto* c = new QCalendarWidget(parent);
        // A fixed locale keeps the month and day names the same on any system, and the first day
        // of the week is set apart from it.
        c->setLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
        c->setFirstDayOfWeek(Qt::Sunday);
        c->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        c->setDateRange(ToQDate(forms::MonthCalendar::MinDate()),
                        ToQDate(forms::MonthCalendar::MaxDate()));
        QObject::connect(c, &QCalendarWidget::clicked, [this](QDate d) {
            if (syncing_ || !control_) return;
            UserAction([this, d] { M().UserClickDay(FromQDate(d)); });
        });
        QObject::connect(c, &QCalendarWidget::activated, [this](QDate d) {
            if (syncing_ || !control_) return;
            UserAction([this, d] { M().UserDblClickDay(FromQDate(d)); });
        });
        // A date chosen with the keys, or a month paged with the arrows of the title.
        QObject::connect(c, &QCalendarWidget::selectionChanged, [this] {
            if (syncing_ || !control_) return;
            const QDate d = W()->selectedDate();
            // The model has this date already, so its change is not reported twice.
            if (d == ToQDate(M().Value())) return;
            UserAction([this, d] { M().SetValue(FromQDate(d)); });
        });
        QObject::connect(c, &QCalendarWidget::currentPageChanged, [this](int year, int month) {
            if (syncing_ || !control_) return;
            // The distance in months, negative when paging back: from December 2026 to January
            // 2027 it is 12 + (1 - 12) = 1.
            const int months = (year - M().Year()) * 12 + (month - M().Month());
            if (months != 0) UserAction([this, months] { M().UserPage(months); });
        });
        return c;
    }

    void Sync(Prop) override {
        const QDate d = ToQDate(M().Value());
        if (W()->selectedDate() != d) W()->setSelectedDate(d);
        // Selecting is skipped when the date is unchanged, so a page that was moved away is
        // brought back to the date's month here.
        if (W()->yearShown() != d.year() || W()->monthShown() != d.month()) {
            W()->setCurrentPage(d.year(), d.month());
        }
    }
};

}  // namespace

std::unique_ptr<ControlView> MakeMonthCalendarView(FormWindow& window, forms::Control& control) {
    return std::make_unique<MonthCalendarView>(window, control);
}

}  // namespace qtui
