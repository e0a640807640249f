/*
 * Reads the user's regional items from the registry store and builds date patterns, time texts and
 * runtime settings from them. Every read goes through GetLocaleInfo, which finds the item in a
 * fixed table and fetches its stored text or the table's required one. The composing functions
 * replace what they cannot read with a default of their own, so they report no errors. Nothing is
 * cached: each item opens the key anew, and a change in the store shows at the next call.
 */
#include "loc/locale.h"

#include <charconv>

#include "reg/registry.h"
#include "rt/text.h"

namespace loc {
namespace {

// Ties an item's id to its value name in the store and to its fallback text.
struct Item {
    LCTYPE id;
    const char* name;
    const char* required;  // what the program needs, used when nothing is stored
};

// Find searches by id, so the order of the rows does not matter. An item without a row here is
// unknown to GetLocaleInfo and ValueName.
constexpr Item kItems[] = {
    {LOCALE_SDECIMAL, "sDecimal", ","},
    {LOCALE_STHOUSAND, "sThousand", "."},
    {LOCALE_SGROUPING, "sGrouping", "3;0"},
    {LOCALE_SMONDECIMALSEP, "sMonDecimalSep", ","},
    {LOCALE_SMONTHOUSANDSEP, "sMonThousandSep", "."},
    {LOCALE_SMONGROUPING, "sMonGrouping", "3;0"},
    {LOCALE_SDATE, "sDate", "/"},
    {LOCALE_IDATE, "iDate", "1"},
    {LOCALE_ICENTURY, "iCentury", "1"},
    {LOCALE_IDAYLZERO, "iDayLZero", "1"},
    {LOCALE_IMONLZERO, "iMonLZero", "1"},
    {LOCALE_S1159, "s1159", "a.m."},
    {LOCALE_S2359, "s2359", "p.m."},
    {LOCALE_STIMEFORMAT, "sTimeFormat", "HH:mm:ss"},
};

const Item* Find(LCTYPE id) {
    for (const auto& i : kItems)
        if (i.id == id) return &i;
    return nullptr;
}

// The stored text of an item; false when it cannot be read.
bool ReadItem(const Item& item, std::string* text) {
    reg::HKEY key = 0;
    long r = reg::RegOpenKeyEx(reg::HKEY_CURRENT_USER, kInternationalKey, reg::KEY_READ, &key);
    // Only a missing key or value counts as "not stored" and gives the required text; any other
    // error makes the item unreadable.
    if (r == reg::ERROR_FILE_NOT_FOUND) {
        *text = item.required;
        return true;
    }
    if (r != reg::ERROR_SUCCESS) return false;
    uint32_t type = 0;
    std::string data;
    r = reg::RegQueryValueEx(key, item.name, &type, &data);
    // Closed before the result is examined, so none of the returns below leaves the key open.
    reg::RegCloseKey(key);
    if (r == reg::ERROR_FILE_NOT_FOUND) {
        *text = item.required;
        return true;
    }
    if (r != reg::ERROR_SUCCESS || (type != reg::REG_SZ && type != reg::REG_EXPAND_SZ))
        return false;
    *text = reg::DecodeString(data);
    return true;
}

// Uses the default limit of 100, so a text over 99 characters counts as unreadable. An empty text
// does succeed, with length 1, and callers that cannot use one must test for it.
bool Read(LCTYPE id, std::string* text) {
    return GetLocaleInfo(id, text) > 0;
}

// A whole number item; -1 when unreadable or not a plain number.
int ReadNumber(LCTYPE id) {
    std::string text;
    if (!Read(id, &text)) return -1;
    int v = -1;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be consumed: "1" gives 1, while "1x", an empty text or a number too big
    // for int gives -1.
    return ec == std::errc() && end == text.data() + text.size() ? v : -1;
}

std::string FirstCharacter(const std::string& s) {
    return rt::Left(s, 1);
}

}  // namespace

const char* ValueName(LCTYPE item) {
    const Item* i = Find(item);
    return i ? i->name : nullptr;
}

int GetLocaleInfo(LCTYPE item, std::string* text, int maxChars) {
    const Item* i = Find(item);
    std::string value;
    if (!i || !ReadItem(*i, &value)) return 0;
    // "HH:mm:ss" has 8 characters and so needs 9.
    int needed = static_cast<int>(rt::Len(value)) + 1;
    // The length query comes before the null test, so `text` may be null when maxChars is 0.
    if (maxChars == 0) return needed;
    if (needed > maxChars || !text) return 0;
    *text = value;
    return needed;
}

std::string ShortDatePattern() {
    // These stand for any part that cannot be read. With "-" as separator, order 2 and no leading
    // zero for months, the result is "YYYY-M-DD".
    std::string day = "DD", month = "MM", year = "YYYY", sep = "/";
    if (std::string s; Read(LOCALE_SDATE, &s)) sep = FirstCharacter(s);
    // Only an explicit 0 shortens the year; the -1 of an unreadable item keeps four digits.
    if (ReadNumber(LOCALE_ICENTURY) == 0) year = "YY";
    if (int z = ReadNumber(LOCALE_IDAYLZERO); z == 0 || z == 1) day = z ? "DD" : "D";
    if (int z = ReadNumber(LOCALE_IMONLZERO); z == 0 || z == 1) month = z ? "MM" : "M";
    switch (ReadNumber(LOCALE_IDATE)) {
        case 0:
            return month + sep + day + sep + year;
        case 1:
            return day + sep + month + sep + year;
        case 2:
            return year + sep + month + sep + day;
        default:
            // Drops the separator and widths read above, so the fallback is the same whatever the
            // other items hold.
            return "DD/MM/YYYY";
    }
}

std::string TimeText(const rt::Date& t) {
    std::string format;
    if (!Read(LOCALE_STIMEFORMAT, &format)) format = "HH:mm:ss";
    auto number = [](int v, bool two) {
        return two && v < 10 ? "0" + std::to_string(v) : std::to_string(v);
    };
    std::string out;
    for (size_t i = 0; i < format.size();) {
        const char c = format[i];
        if (c == '\'') {
            const size_t end = format.find('\'', i + 1);
            // Without a closing apostrophe the rest of the format is copied as it stands; two
            // apostrophes together add nothing.
            out += format.substr(i + 1, end == std::string::npos ? end : end - i - 1);
            i = end == std::string::npos ? format.size() : end + 1;
            continue;
        }
        if (c != 'H' && c != 'h' && c != 'm' && c != 's' && c != 't') {
            out += c;
            ++i;
            continue;
        }
        // Counts the run of equal letters; three or more act like two, so "HHH" prints the same as
        // "HH".
        size_t n = 1;
        while (i + n < format.size() && format[i + n] == c) ++n;
        i += n;
        const bool two = n >= 2;
        switch (c) {
            case 'H':
                out += number(t.Hour(), two);
                break;
            case 'h':
                // Hours 0 and 12 both show as 12, and 15 shows as 3. At 15:04, "hh:mm t" with the
                // required designators gives "03:04 p".
                out += number(t.Hour() % 12 == 0 ? 12 : t.Hour() % 12, two);
                break;
            case 'm':
                out += number(t.Minute(), two);
                break;
            case 's':
                out += number(t.Second(), two);
                break;
            case 't': {
                std::string designator;
                // Noon belongs to the afternoon designator and midnight to the morning one. An
                // unreadable designator adds no text.
                if (!Read(t.Hour() < 12 ? LOCALE_S1159 : LOCALE_S2359, &designator))
                    designator.clear();
                out += two ? designator : rt::Left(designator, 1);
                break;
            }
        }
    }
    return out;
}

rt::RegionalSettings ReadRegional() {
    rt::RegionalSettings s;
    std::string text;
    // An empty decimal separator keeps the runtime's default, whereas an empty thousands separator
    // is taken as it is.
    if (Read(LOCALE_SDECIMAL, &text) && !text.empty()) s.decimalSeparator = FirstCharacter(text);
    if (Read(LOCALE_STHOUSAND, &text)) s.thousandsSeparator = FirstCharacter(text);
    // Only the leading digit is used, so "3;0" gives groups of 3.
    if (Read(LOCALE_SGROUPING, &text) && !text.empty() && text[0] >= '0' && text[0] <= '9')
        s.digitGrouping = text[0] - '0';
    if (Read(LOCALE_SDATE, &text) && !text.empty()) s.dateSeparator = FirstCharacter(text);
    // Needs no check, since ShortDatePattern returns a pattern even when items are unreadable.
    s.shortDatePattern = ShortDatePattern();
    return s;
}

// Takes the items as they stand now; nothing here watches the store, so a later change needs
// another call.
void ApplyRegional() {
    rt::SetRegional(ReadRegional());
}

}  // namespace loc
