/*
 * Checks rt::Date against fixed tables of dates, serial numbers and texts. A date goes to its
 * serial and back through FromSerial, and text comes in through TryParse, TryParseIso or Parse and
 * is compared as a Date, so most failures print the date or text concerned. Cases that must raise
 * go through ErrorNumberOf, which turns the rt::Error into a number to compare. The tests share no
 * state and can run in any order.
 */
#include "rt/date.h"

#include <gtest/gtest.h>

#include "helpers.h"

namespace {

using rt::Date;

// The whole part of a serial counts days from 30/12/1899 and the size of the fraction is the time,
// also before day zero. 29/12/1899 06:00 is day -1 with a quarter day written as -1.25, so
// flooring the serial would give the wrong day, -2.
TEST(Date, SerialsFollowTheRuntimesDayZero) {
    const std::pair<Date, double> cases[] = {
        {Date(1899, 12, 30), 0},
        {Date(1899, 12, 31), 1},
        {Date(1900, 1, 1), 2},
        {Date(2024, 2, 29), 45351},
        {Date(2024, 2, 29, 12), 45351.5},
        {Date(1899, 12, 29, 6), -1.25},
        {Date(100, 1, 1), -657434},
        {Date(9999, 12, 31), 2958465},
    };
    for (const auto& [date, serial] : cases) {
        EXPECT_DOUBLE_EQ(date.Serial(), serial) << date.ToDmyHms();
        EXPECT_EQ(Date::FromSerial(serial), date) << serial;
    }
    EXPECT_EQ(Date(1899, 12, 29, 6).DaySerial(), -1);
    EXPECT_EQ(Date(), Date(1899, 12, 30));
    // The highest day, 31/12/9999, is 2958465, so 3e6 lies past the range.
    EXPECT_EQ(ErrorNumberOf([] { Date::FromSerial(3e6); }), rt::err::kOverflow);
}

TEST(Date, ComponentsAndWeekday) {
    const Date d(2025, 12, 15, 9, 5, 7);
    EXPECT_EQ(d.Year(), 2025);
    EXPECT_EQ(d.Month(), 12);
    EXPECT_EQ(d.Day(), 15);
    EXPECT_EQ(d.Hour(), 9);
    EXPECT_EQ(d.Minute(), 5);
    EXPECT_EQ(d.Second(), 7);
    EXPECT_EQ(d.Weekday(), 2);  // Monday
    EXPECT_EQ(Date(1899, 12, 30).Weekday(), 7);
    // Sunday is 1 and Saturday 7. This Sunday has serial -6, where a plain remainder by 7 would
    // come out negative.
    EXPECT_EQ(Date(1899, 12, 24).Weekday(), 1);
    EXPECT_EQ(d.DatePart(), Date(2025, 12, 15));
    EXPECT_EQ(Date(1899, 12, 29, 6).Hour(), 6);
}

TEST(Date, ImpossibleDatesRaiseInvalidProcedureCall) {
    EXPECT_EQ(ErrorNumberOf([] { Date(2023, 2, 29); }), rt::err::kInvalidProcedureCall);
    EXPECT_EQ(ErrorNumberOf([] { Date(2024, 13, 1); }), rt::err::kInvalidProcedureCall);
    EXPECT_EQ(ErrorNumberOf([] { Date(2024, 1, 1, 24); }), rt::err::kInvalidProcedureCall);
    // Year 100 is the lowest accepted; a two-digit year is completed only when text is parsed, not
    // here.
    EXPECT_EQ(ErrorNumberOf([] { Date(99, 1, 1); }), rt::err::kInvalidProcedureCall);
    EXPECT_TRUE(Date::IsValid(2000, 2, 29));
    EXPECT_FALSE(Date::IsValid(1900, 2, 29));
}

TEST(Date, Arithmetic) {
    // A day the target month lacks becomes that month's last day: 31 January plus one month gives
    // 29 February in a leap year.
    EXPECT_EQ(Date(2024, 1, 31).AddMonths(1), Date(2024, 2, 29));
    EXPECT_EQ(Date(2024, 3, 31, 10, 30).AddMonths(-1), Date(2024, 2, 29, 10, 30));
    EXPECT_EQ(Date(2024, 11, 15).AddMonths(3), Date(2025, 2, 15));
    EXPECT_EQ(Date(2024, 2, 29).AddYears(1), Date(2025, 2, 28));
    EXPECT_EQ(Date(2024, 12, 31).AddDays(1), Date(2025, 1, 1));
    EXPECT_EQ(Date(2024, 1, 1).AddSeconds(-1), Date(2023, 12, 31, 23, 59, 59));
    // Days are counted by calendar date, not by elapsed time: 23:00 to 01:00 is two hours but one
    // day.
    EXPECT_EQ(Date::DaysBetween(Date(2024, 1, 1, 23), Date(2024, 1, 2, 1)), 1);
    EXPECT_EQ(Date::DaysBetween(Date(2024, 3, 1), Date(2024, 2, 1)), -29);
    EXPECT_EQ(ErrorNumberOf([] { Date(9999, 12, 1).AddMonths(1); }),
              rt::err::kInvalidProcedureCall);
}

TEST(Date, Texts) {
    const Date d(2024, 3, 5, 14, 7, 9);
    EXPECT_EQ(d.ToDmy(), "05/03/2024");
    EXPECT_EQ(d.ToDmyHms(), "05/03/2024 14:07:09");
    EXPECT_EQ(d.ToIso(), "2024-03-05 14:07:09");
    EXPECT_EQ(Date(100, 1, 1).ToDmy(), "01/01/0100");
}

// Two-digit years up to 29 fall in 2000 and from 30 in 1900. The fraction of a second is dropped,
// and is accepted after the ISO form but not after day/month/year.
TEST(Date, ParsesDayMonthYearAndIso) {
    const std::pair<const char*, Date> ok[] = {
        {"5/3/2024", Date(2024, 3, 5)},
        {"05/03/2024", Date(2024, 3, 5)},
        {"  05/03/2024  ", Date(2024, 3, 5)},
        {"05-03-2024 14:30", Date(2024, 3, 5, 14, 30)},
        {"05.03.24", Date(2024, 3, 5)},
        {"05/03/29", Date(2029, 3, 5)},
        {"05/03/30", Date(1930, 3, 5)},
        {"31/12/1999 23:59:59", Date(1999, 12, 31, 23, 59, 59)},
        {"2024-03-05", Date(2024, 3, 5)},
        {"2024-03-05 14:30:15", Date(2024, 3, 5, 14, 30, 15)},
        {"2024-03-05 14:30:15.123", Date(2024, 3, 5, 14, 30, 15)},
    };
    for (const auto& [text, date] : ok) {
        const auto parsed = Date::TryParse(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(*parsed, date) << text;
    }
    // Among the refusals are mixed separators, a three-digit year, an hour without minutes and
    // trailing characters.
    for (const char* bad :
         {"", "abc", "31/02/2024", "2024-13-01", "5/3", "05/03/2024 25:00", "05/03/2024x",
          "05/03-2024", "05/03/202", "05/03/2024 10", "123/03/2024", "05/03/2024 10:00:00.5"}) {
        EXPECT_FALSE(Date::TryParse(bad).has_value()) << bad;
    }
    EXPECT_EQ(ErrorNumberOf([] { Date::Parse("32/01/2024"); }), rt::err::kTypeMismatch);
    EXPECT_EQ(Date::TryParseIso("2024-03-05 14:30:15"), Date(2024, 3, 5, 14, 30, 15));
    EXPECT_FALSE(Date::TryParseIso("05/03/2024").has_value());
    EXPECT_FALSE(Date::TryParseIso("2024-3-5").has_value());
}

TEST(Date, TodayIsNowAtMidnight) {
    const Date now = Date::Now();
    const Date today = Date::Today();
    // None of the three parts can be negative, so a sum of 0 means each is 0.
    EXPECT_EQ(today.Hour() + today.Minute() + today.Second(), 0);
    EXPECT_LE(today, now);
    EXPECT_LE(Date::DaysBetween(today, now), 1);
}

}  // namespace
