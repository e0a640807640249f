#pragma once
// Date and time of the original runtime, to the second.
// Kept as whole seconds since 30/12/1899 00:00:00 (the runtime's day 0).
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

class Date {
  public:
    constexpr Date() = default;  // 30/12/1899 00:00:00
    // Raises invalid procedure call (5) for an impossible date or time.
    Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    static Date FromSerial(double days);  // the runtime's double form
    static Date FromSeconds(int64_t secondsSinceDay0) {
        Date d;
        d.secs_ = secondsSinceDay0;
        return d;
    }
    static bool IsValid(int year, int month, int day);
    static Date Now();    // local time of the workstation
    static Date Today();  // local date at 00:00:00

    double Serial() const;
    int64_t Seconds() const { return secs_; }
    int32_t DaySerial() const;  // whole days since day 0 (floor)

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    // 1 = Sunday … 7 = Saturday (the runtime's vbSunday default).
    int Weekday() const;
    Date DatePart() const;  // the same day at 00:00:00

    Date AddDays(int64_t days) const { return FromSeconds(secs_ + days * 86400); }
    Date AddSeconds(int64_t s) const { return FromSeconds(secs_ + s); }
    Date AddMonths(int months) const;  // day clamped to the month's length
    Date AddYears(int years) const { return AddMonths(years * 12); }
    static int64_t DaysBetween(const Date& from, const Date& to);  // DateDiff("d")

    // "dd/mm/yyyy"; "dd/mm/yyyy hh:mm:ss"; ISO "yyyy-mm-dd hh:mm:ss" for storage.
    std::string ToDmy() const;
    std::string ToDmyHms() const;
    std::string ToIso() const;

    // Parses "d/m/yyyy" and "dd/mm/yyyy" with an optional " hh:mm[:ss]" (separators
    // "/", "-" or "."), a two-digit year as the runtime did (00-29 → 20xx, 30-99 → 19xx),
    // and ISO "yyyy-mm-dd[ hh:mm:ss]". Empty optional when it is no valid date.
    static std::optional<Date> TryParse(std::string_view text);
    static Date Parse(std::string_view text);  // raises type mismatch (13)
    static std::optional<Date> TryParseIso(std::string_view text);

    friend bool operator==(const Date&, const Date&) = default;
    friend auto operator<=>(const Date&, const Date&) = default;

  private:
    int64_t secs_ = 0;
};

}  // namespace rt
