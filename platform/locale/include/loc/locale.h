#pragma once
// The current user's regional items (numbers, money, dates), as the start-up and
// connection checks read them. They live in the registry store under
// HKEY_CURRENT_USER "Control Panel\International"; an item that is not stored has
// the value the program requires.
#include <cstdint>
#include <string>

#include "rt/date.h"
#include "rt/regional.h"

namespace loc {

using LCTYPE = uint32_t;
inline constexpr LCTYPE LOCALE_SDECIMAL = 0x0E;         // decimal separator
inline constexpr LCTYPE LOCALE_STHOUSAND = 0x0F;        // thousands separator
inline constexpr LCTYPE LOCALE_SGROUPING = 0x10;        // digit grouping, "3;0"
inline constexpr LCTYPE LOCALE_SMONDECIMALSEP = 0x16;   // monetary decimal separator
inline constexpr LCTYPE LOCALE_SMONTHOUSANDSEP = 0x17;  // monetary thousands separator
inline constexpr LCTYPE LOCALE_SMONGROUPING = 0x18;     // monetary digit grouping
inline constexpr LCTYPE LOCALE_SDATE = 0x1D;            // date separator
inline constexpr LCTYPE LOCALE_IDATE = 0x21;            // date order: 0 m-d-y, 1 d-m-y, 2 y-m-d
inline constexpr LCTYPE LOCALE_ICENTURY = 0x24;         // 1 four-digit year, 0 two digits
inline constexpr LCTYPE LOCALE_IDAYLZERO = 0x26;        // 1 day with leading zero
inline constexpr LCTYPE LOCALE_IMONLZERO = 0x27;        // 1 month with leading zero
inline constexpr LCTYPE LOCALE_S1159 = 0x28;            // the morning designator
inline constexpr LCTYPE LOCALE_S2359 = 0x29;            // the afternoon designator
inline constexpr LCTYPE LOCALE_STIMEFORMAT = 0x1003;    // time format, "HH:mm:ss"

inline constexpr const char* kInternationalKey = "Control Panel\\International";

// The store's value name of an item ("sDecimal", …), nullptr for an unknown item.
const char* ValueName(LCTYPE item);

// Puts the item's text in *text and returns its length in characters plus one for
// the terminating NUL, as the platform call counted. Returns 0 when the item cannot
// be read: an unknown item, a value stored with a type other than text, a store that
// cannot be read, or a text that does not fit in maxChars (NUL included). With
// maxChars 0 it returns the length needed and leaves *text alone.
int GetLocaleInfo(LCTYPE item, std::string* text, int maxChars = 100);

// The short-date pattern composed from the date items: day "DD" or "D", month "MM"
// or "M", year "YYYY" or "YY", in the item order, joined by the date separator's
// first character. An unreadable or unknown date order gives "DD/MM/YYYY".
std::string ShortDatePattern();

// The time of day of `t` in the time format (LOCALE_STIMEFORMAT): "H"/"HH" hours of
// 24, "h"/"hh" hours of 12, "m"/"mm" minutes, "s"/"ss" seconds (a doubled letter with
// a leading zero), "t" the first character of the morning or afternoon designator,
// "tt" all of it, text between apostrophes as it stands, any other character copied.
// An unreadable format gives "HH:mm:ss".
std::string TimeText(const rt::Date& t);

// The settings the runtime's conversions use, from the items (decimal and thousands
// separators, grouping, date separator, short-date pattern); an unreadable item
// keeps the runtime's default.
rt::RegionalSettings ReadRegional();
// Installs ReadRegional() with rt::SetRegional.
void ApplyRegional();

}  // namespace loc
