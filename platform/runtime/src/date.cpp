/*
 * Keeps a point in time as one count of whole seconds, secs_, whose day 0 is 30/12/1899, and works
 * out year, month, day and clock fields from it each time they are asked for. Calendar input is
 * checked first, then turned into that count by SecondsOf; the way back splits off the day with
 * FloorDiv and hands it to CivilFromDays. Floor division is what keeps times before day 0 on their
 * own day. Text takes the same road: TryParse reads the numbers, checks them and only then
 * converts.
 */
#include "rt/date.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "internal.h"
#include "rt/error.h"

namespace rt {
namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kEpochOffset = 25569;  // days from 30/12/1899 to 01/01/1970
constexpr int kMinYear = 100;
constexpr int kMaxYear = 9999;

// Days since 01/01/1970 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // The year is counted from March, so a leap day is the last day of its year and needs no
    // special case. January and February therefore belong to the year before: 01/01/1970 is worked
    // out as year 1969, day 306, and gives 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Months from March on repeat in groups of five with 153 days, which is what the integer
    // formula reproduces: 0 for March, 31 for April, 306 for January.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
    int y, m, d;
};

// The inverse of DaysFromCivil, by the same March-based years in eras of 400 years (146097 days).
Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // The three corrections take out the leap days before dividing by 365; without them the last
    // days of a leap cycle would fall into the next year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// Rounds towards minus infinity where C++ division rounds towards zero. Second -1 gives day -1, so
// it reads as 23:59:59 on 29/12/1899 and not as a negative time on day 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// m must be 1 to 12, since it indexes the table; IsValid tests the month before it calls this.
int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : kDays[m - 1];
}

bool ValidTime(int h, int mi, int s) {
    return h >= 0 && h <= 23 && mi >= 0 && mi <= 59 && s >= 0 && s <= 59;
}

int64_t SecondsOf(int y, int m, int d, int h, int mi, int s) {
    return (DaysFromCivil(y, m, d) + kEpochOffset) * kDay + h * 3600 + mi * 60 + s;
}

// A run of 1..maxDigits ASCII digits at text[i]; advances i.
bool ReadNumber(std::string_view t, size_t& i, int maxDigits, int& value, int* count = nullptr) {
    int n = 0;
    value = 0;
    while (i < t.size() && detail::IsAsciiDigit(t[i]) && n < maxDigits) {
        value = value * 10 + (t[i++] - '0');
        ++n;
    }
    if (count) *count = n;
    return n > 0 && !(i < t.size() && detail::IsAsciiDigit(t[i]));
}

// " hh:mm[:ss]" after the date; `fraction` allows ".fff" after the seconds.
bool ReadTime(std::string_view t, size_t i, bool fraction, int& h, int& mi, int& s) {
    h = mi = s = 0;
    // A date without a time means midnight.
    if (i == t.size()) return true;
    if (t[i] != ' ') return false;
    while (i < t.size() && t[i] == ' ') ++i;
    if (!ReadNumber(t, i, 2, h) || i >= t.size() || t[i++] != ':') return false;
    if (!ReadNumber(t, i, 2, mi)) return false;
    if (i < t.size() && t[i] == ':') {
        ++i;
        if (!ReadNumber(t, i, 2, s)) return false;
        if (fraction && i < t.size() && t[i] == '.') {
            // The fraction is checked as digits but dropped, not rounded: 10:20:30.999 stays at
            // second 30.
            int ignored;
            ++i;
            if (!ReadNumber(t, i, 9, ignored)) return false;
        }
    }
    return i == t.size() && ValidTime(h, mi, s);
}

std::string_view Trimmed(std::string_view t) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
}

}  // namespace

Date::Date(int year, int month, int day, int hour, int minute, int second) {
    if (!IsValid(year, month, day) || !ValidTime(hour, minute, second)) {
        Raise(err::kInvalidProcedureCall, "Date", "Invalid procedure call or argument");
    }
    secs_ = SecondsOf(year, month, day, hour, minute, second);
}

bool Date::IsValid(int year, int month, int day) {
    return year >= kMinYear && year <= kMaxYear && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month);
}

Date Date::FromSerial(double days) {
    // Serials of 01/01/100 and of the end of 31/12/9999.
    if (!std::isfinite(days) || days < -657434.0 || days >= 2958466.0) {
        Raise(err::kOverflow, "Date", "Overflow");
    }
    // A negative serial counts days back, but its fraction is still the time of that day.
    const double whole = std::trunc(days);
    // The fraction is added as a positive time even below zero: -1.25 is day -1 at 06:00, that is
    // -86400 + 21600 = -64800 seconds. Rounding to the nearest second absorbs the inexact binary
    // fraction.
    const auto secs = static_cast<int64_t>(whole) * kDay +
                      static_cast<int64_t>(std::llround(std::fabs(days - whole) * kDay));
    return FromSeconds(secs);
}

Date Date::Now() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // A leap second reported as 60 is held at 59, because the constructor raises on anything
    // above.
    return Date(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                tm.tm_sec > 59 ? 59 : tm.tm_sec);
}

Date Date::Today() {
    return Now().DatePart();
}

// Mirrors FromSerial: before day 0 the time is subtracted, so -64800 seconds give -1 - 0.25 =
// -1.25.
double Date::Serial() const {
    const int64_t days = FloorDiv(secs_, kDay);
    const double time = static_cast<double>(secs_ - days * kDay) / kDay;
    return days >= 0 ? static_cast<double>(days) + time : static_cast<double>(days) - time;
}

int32_t Date::DaySerial() const {
    return static_cast<int32_t>(FloorDiv(secs_, kDay));
}

int Date::Year() const {
    return CivilFromDays(DaySerial() - kEpochOffset).y;
}
int Date::Month() const {
    return CivilFromDays(DaySerial() - kEpochOffset).m;
}
int Date::Day() const {
    return CivilFromDays(DaySerial() - kEpochOffset).d;
}

int Date::Hour() const {
    return static_cast<int>((secs_ - FloorDiv(secs_, kDay) * kDay) / 3600);
}
int Date::Minute() const {
    return static_cast<int>((secs_ - FloorDiv(secs_, kDay) * kDay) % 3600 / 60);
}
int Date::Second() const {
    return static_cast<int>((secs_ - FloorDiv(secs_, kDay) * kDay) % 60);
}

// 1 is Sunday and 7 is Saturday. Adding 7 after the first remainder keeps days before day 0 from
// giving a negative index.
int Date::Weekday() const {
    // Day 0 was a Saturday.
    return static_cast<int>((FloorDiv(secs_, kDay) % 7 + 7 + 6) % 7) + 1;
}

Date Date::DatePart() const {
    return FromSeconds(FloorDiv(secs_, kDay) * kDay);
}

// Counts in months since year 0, so the year carries in both directions: January 2024 less one is
// 24287, year 2023 and month 12. A day the target month lacks becomes its last day (31/01/2023
// plus one month is 28/02/2023), hence two single steps can differ from one step of two. The time
// of day is kept.
Date Date::AddMonths(int months) const {
    const Civil c = CivilFromDays(DaySerial() - kEpochOffset);
    const int64_t total = static_cast<int64_t>(c.y) * 12 + (c.m - 1) + months;
    const int64_t y = FloorDiv(total, 12);
    const int m = static_cast<int>(total - y * 12) + 1;
    if (y < kMinYear || y > kMaxYear) {
        Raise(err::kInvalidProcedureCall, "Date", "Invalid procedure call or argument");
    }
    const int d =
        c.d > DaysInMonth(static_cast<int>(y), m) ? DaysInMonth(static_cast<int>(y), m) : c.d;
    return FromSeconds(SecondsOf(static_cast<int>(y), m, d, 0, 0, 0) + (secs_ - DatePart().secs_));
}

// Counts midnights passed, not spans of 24 hours: from 23:59 to 00:01 the next day is 1.
int64_t Date::DaysBetween(const Date& from, const Date& to) {
    return static_cast<int64_t>(to.DaySerial()) - from.DaySerial();
}

std::string Date::ToDmy() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", Day(), Month(), Year());
    return buf;
}

std::string Date::ToDmyHms() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", Day(), Month(), Year(), Hour(),
                  Minute(), Second());
    return buf;
}

std::string Date::ToIso() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", Year(), Month(), Day(), Hour(),
                  Minute(), Second());
    return buf;
}

std::optional<Date> Date::TryParse(std::string_view text) {
    const std::string_view t = Trimmed(text);
    size_t i = 0;
    int a, b, c, na, nc;
    if (!ReadNumber(t, i, 4, a, &na) || i >= t.size()) return std::nullopt;
    const char sep = t[i++];
    if (sep != '/' && sep != '-' && sep != '.') return std::nullopt;
    if (!ReadNumber(t, i, 2, b) || i >= t.size() || t[i++] != sep) return std::nullopt;
    if (!ReadNumber(t, i, 4, c, &nc)) return std::nullopt;
    int y, m, d;
    // Four leading digits decide for year, month, day; otherwise the order is day, month, year and
    // is never swapped to make a date valid.
    if (na == 4) {  // year first
        if (nc > 2) return std::nullopt;
        y = a, m = b, d = c;
    } else {
        if (na > 2 || (nc != 2 && nc != 4)) return std::nullopt;
        d = a, m = b, y = c;
        // Two-digit years turn at 30: 29 is 2029, 30 is 1930.
        if (nc == 2) y += y < 30 ? 2000 : 1900;
    }
    int h, mi, s;
    if (!ReadTime(t, i, na == 4, h, mi, s) || !IsValid(y, m, d)) return std::nullopt;
    return FromSeconds(SecondsOf(y, m, d, h, mi, s));
}

Date Date::Parse(std::string_view text) {
    if (auto d = TryParse(text)) return *d;
    Raise(err::kTypeMismatch, "Date", "Type mismatch");
}

std::optional<Date> Date::TryParseIso(std::string_view text) {
    // Exactly "yyyy-mm-dd", optionally " hh:mm:ss" and a fraction of a second.
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    if (text.size() > 10 && (text.size() < 19 || text[13] != ':' || text[16] != ':')) {
        return std::nullopt;
    }
    for (size_t k : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (!detail::IsAsciiDigit(text[k])) return std::nullopt;
    }
    return TryParse(text);
}

}  // namespace rt
