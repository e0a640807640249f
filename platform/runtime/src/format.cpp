/*
 * Formats numbers, dates and text by pattern strings such as "#,##0.00", "dd/mm/yyyy" or "@@@@".
 * Each public Format resolves named patterns, classifies the pattern by its unquoted characters
 * and passes the value to the number, date or text renderer, converting it first if its type
 * differs. Number patterns are split into sections, parsed into digit places and literals, and
 * cached on each thread. Separators come from the regional settings, whereas FormatInvariant works
 * without them and supplies the digits that the number renderer lays out.
 */
#include "rt/format.h"

#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "internal.h"
#include "rt/error.h"
#include "rt/regional.h"
#include "rt/text.h"

namespace rt {
namespace {

enum class PatternKind { General, Number, Date, Text };

// Calls f(ch, literal) for each character of a pattern section; characters quoted in
// double quotes or escaped with a backslash come as literals.
template <typename F>
void ScanPattern(std::string_view p, F f) {
    for (size_t i = 0; i < p.size(); ++i) {
        if (p[i] == '"') {
            // The inner loop stops on the closing quote and the outer step skips it; an unclosed
            // quote makes the rest of the pattern literal.
            for (++i; i < p.size() && p[i] != '"'; ++i) f(p[i], true);
        } else if (p[i] == '\\' && i + 1 < p.size()) {
            f(p[++i], true);
        } else {
            f(p[i], false);
        }
    }
}

bool IsDateLetter(char c) {
    switch (c | 0x20) {
        case 'd':
        case 'm':
        case 'y':
        case 'h':
        case 'n':
        case 's':
            return true;
        default:
            return false;
    }
}

// Digit places win over text places, and those over date letters, so "0 d" is a number pattern.
// Quoted characters do not count, and a pattern with no special character at all is treated as a
// number pattern.
PatternKind Classify(std::string_view pattern) {
    if (pattern.empty()) return PatternKind::General;
    bool digits = false, text = false, date = false;
    ScanPattern(pattern, [&](char c, bool literal) {
        if (literal) return;
        digits = digits || c == '0' || c == '#';
        text = text || c == '@' || c == '&';
        date = date || IsDateLetter(c);
    });
    if (digits) return PatternKind::Number;
    if (text) return PatternKind::Text;
    if (date) return PatternKind::Date;
    return PatternKind::Number;
}

// Named patterns the program uses.
std::string_view Resolve(std::string_view pattern) {
    if (TextEquals(pattern, "Short Date")) return Regional().shortDatePattern;
    return pattern;
}

// ---- numbers ----

struct Token {
    char digit;           // '0' or '#', or 0 for a literal
    std::string literal;  // text of a literal
};

// One section split at its decimal point: "#,##0.00" has four integer places, two fraction places
// and grouping on. Literals stay among the places where they were written.
struct NumberSection {
    std::vector<Token> integer;
    std::vector<Token> fraction;
    bool point = false;
    bool grouping = false;
    // Counts digit places only, so literals in the fraction do not affect rounding.
    int FractionDigits() const {
        int n = 0;
        for (const auto& t : fraction) n += t.digit != 0;
        return n;
    }
};

NumberSection ParseSection(std::string_view p) {
    NumberSection s;
    bool sawDigit = false, pendingComma = false;
    ScanPattern(p, [&](char c, bool literal) {
        // Chosen anew for each character, so what follows the point goes to the fraction.
        auto& tokens = s.point ? s.fraction : s.integer;
        if (!literal && (c == '0' || c == '#')) {
            // A comma counts only once another digit place follows it, so "#,##0" groups and "0,"
            // does not.
            if (pendingComma && !s.point) s.grouping = true;
            pendingComma = false;
            sawDigit = true;
            tokens.push_back({c, {}});
        } else if (!literal && c == '.' && !s.point) {
            s.point = true;
        } else if (!literal && c == ',') {
            // A thousands separator between digit places turns on grouping; it is not
            // written where it stands.
            if (!s.point && sawDigit) pendingComma = true;
        } else if (!tokens.empty() && tokens.back().digit == 0) {
            // Neighbouring literal characters share one token, which keeps the bytes of a
            // multi-byte character in order when the integer part is built backwards.
            tokens.back().literal += c;
        } else {
            tokens.push_back({0, std::string(1, c)});
        }
    });
    return s;
}

// Splits at semicolons outside quotes and escapes. Quotes and backslashes are kept, because
// ParseSection scans each section again. The result has at least one section, even for an empty
// pattern, and FormatNumber relies on that.
std::vector<std::string> SplitSections(std::string_view pattern) {
    std::vector<std::string> out(1);
    bool quoted = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '"') quoted = !quoted;
        if (!quoted && c == '\\' && i + 1 < pattern.size()) {
            out.back() += c;
            out.back() += pattern[++i];
            continue;
        }
        if (!quoted && c == ';') {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

// The integer part: digits fill the digit places from the right; a place left over shows
// "0" from the first "0" place on and nothing before it; digits beyond the places go
// before the first place.
std::string RenderInteger(const NumberSection& s, std::string digits) {
    // A zero has no digits of its own, so "#.00" shows 0.5 without a leading zero, while a "0"
    // place still fills in one.
    if (digits == "0") digits.clear();
    struct Piece {
        std::string text;
        bool isDigit;
    };
    // Filled from the units leftwards, so that digits meet their places and groups can be counted
    // from the right; the text is turned round at the end.
    std::vector<Piece> pieces;  // right to left
    size_t left = digits.size();
    int firstPlace = -1;
    int firstZero = static_cast<int>(s.integer.size());  // places from here on show zeros
    for (int i = static_cast<int>(s.integer.size()) - 1; i >= 0; --i) {
        if (s.integer[i].digit) firstPlace = i;
        if (s.integer[i].digit == '0') firstZero = i;
    }
    // With the pattern "x".00 the value 12.5 gives x12 before the point: the digits go in first
    // and so end up right of the literal.
    if (firstPlace < 0) {  // no digit place: the digits stand before the point
        for (size_t k = left; k > 0; --k) pieces.push_back({std::string(1, digits[k - 1]), true});
        left = 0;
    }
    for (int i = static_cast<int>(s.integer.size()) - 1; i >= 0; --i) {
        const Token& t = s.integer[i];
        if (!t.digit) {
            pieces.push_back({t.literal, false});
            continue;
        }
        // In "0000" the value 42 uses its two digits on the right and gets zeros for the other
        // places, giving 0042. In "####" the spare places add nothing.
        if (left > 0) {
            pieces.push_back({std::string(1, digits[--left]), true});
        } else if (i >= firstZero) {
            pieces.push_back({"0", true});
        }
        // The remaining digits go in before any literal further left is added: 12345 in "00-00"
        // becomes 123-45.
        if (i == firstPlace) {
            while (left > 0) pieces.push_back({std::string(1, digits[--left]), true});
        }
    }
    const auto& reg = Regional();
    const int group = s.grouping ? reg.digitGrouping : 0;
    std::string reversed;
    int seen = 0;
    for (const auto& piece : pieces) {
        // Only digits are counted, so literals do not shift the groups. The separator goes in when
        // a further digit follows a full group, so 123 gets none and 1234 gets one after the 1.
        if (piece.isDigit) {
            if (group > 0 && seen > 0 && seen % group == 0) {
                // Appended backwards, like the pieces below, so that the final reversal restores
                // the byte order of texts longer than one byte.
                reversed.append(reg.thousandsSeparator.rbegin(), reg.thousandsSeparator.rend());
            }
            ++seen;
        }
        reversed.append(piece.text.rbegin(), piece.text.rend());
    }
    return std::string(reversed.rbegin(), reversed.rend());
}

// Needs one digit in digits for each digit place; RenderNumber ensures this by asking
// FormatInvariant for exactly that many decimals.
std::string RenderFraction(const NumberSection& s, std::string_view digits) {
    // Trailing "#" places whose digit is zero are dropped.
    std::vector<std::string> out(s.fraction.size());
    size_t next = 0;
    for (size_t i = 0; i < s.fraction.size(); ++i) {
        out[i] = s.fraction[i].digit ? std::string(1, digits[next++]) : s.fraction[i].literal;
    }
    // Walks back from the end, passing over literals, and stops at the first "0" place or nonzero
    // digit. For 1.5 in "0.0##" the digits are 500; the last two are cleared and 5 remains.
    for (size_t i = s.fraction.size(); i > 0; --i) {
        const Token& t = s.fraction[i - 1];
        if (!t.digit) continue;
        if (t.digit != '#' || out[i - 1] != "0") break;
        out[i - 1].clear();
    }
    std::string text;
    for (const auto& o : out) text += o;
    return text;
}

// Takes a value without sign; a minus goes before the whole section, including its leading
// literals.
std::string RenderNumber(const NumberSection& s, const Decimal& magnitude, bool minus) {
    const std::string inv = FormatInvariant(magnitude, s.FractionDigits());
    const size_t point = inv.find('.');
    std::string out = minus ? "-" : "";
    out += RenderInteger(s, inv.substr(0, point));
    // The separator depends on the pattern and not on the digits: with a comma as separator, 5 in
    // "#.##" gives "5,".
    if (s.point) {
        out += Regional().decimalSeparator;
        out += RenderFraction(s, point == std::string::npos ? "" : inv.substr(point + 1));
    }
    return out;
}

// A number pattern's sections, parsed; an empty section is absent.
struct NumberPattern {
    std::vector<std::optional<NumberSection>> sections;
};

// The sections of `pattern`, parsed once: a program formats with a few patterns, many
// times each, so the last ones parsed are kept (on each thread).
const NumberPattern& ParsedNumberPattern(std::string_view pattern) {
    constexpr size_t kKept = 16;
    thread_local std::vector<std::pair<std::string, NumberPattern>> kept;
    for (const auto& [text, parsed] : kept)
        if (text == pattern) return parsed;
    NumberPattern parsed;
    for (const std::string& section : SplitSections(pattern))
        parsed.sections.push_back(section.empty() ? std::nullopt
                                                  : std::optional(ParseSection(section)));
    // Makes room by dropping the entry that was added first, however recently it was used.
    if (kept.size() == kKept) kept.erase(kept.begin());
    return kept.emplace_back(std::string(pattern), std::move(parsed)).second;
}

std::string FormatNumber(const Decimal& value, std::string_view pattern) {
    const auto& sections = ParsedNumberPattern(pattern).sections;
    const Decimal magnitude = value.Abs();
    // The second section brings its own mark for negative values, so no minus is added: -5 in
    // "0.00;(0.00)" gives 5.00 in parentheses.
    if (value.IsNegative() && sections.size() >= 2 && sections[1]) {
        return RenderNumber(*sections[1], magnitude, false);
    }
    // Stands in for an empty first section. It has no places, so a value is rounded to a whole
    // number and shown without grouping: 12.5 gives 13.
    static const NumberSection kNone;
    const NumberSection& first = sections[0] ? *sections[0] : kNone;
    // The sign and the zero case follow the value as shown, so -0.001 shows as "0,00".
    const bool shownZero = magnitude.RoundHalfAwayFromZero(first.FractionDigits()).IsZero();
    if (shownZero && sections.size() >= 3 && sections[2]) {
        return RenderNumber(*sections[2], Decimal(), false);
    }
    return RenderNumber(first, magnitude, value.IsNegative() && !shownZero);
}

// ---- dates ----

std::string Two(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

// The difference is 0 on 1 January, hence the added 1; 1 February is day 32.
int DayOfYear(const Date& d) {
    return static_cast<int>(Date::DaysBetween(Date(d.Year(), 1, 1), d)) + 1;
}

std::string FormatDate(const Date& d, std::string_view pattern) {
    std::string out;
    bool afterHour = false;  // "m" right after an hour means minutes
    // The pattern is unpacked into characters and matching literal flags first, because runs of a
    // letter need to look ahead.
    std::string p;
    std::vector<bool> lit;
    ScanPattern(pattern, [&](char c, bool literal) {
        p += c;
        lit.push_back(literal);
    });
    for (size_t i = 0; i < p.size();) {
        const char c = static_cast<char>(p[i] | 0x20);
        // Literals and separators leave afterHour untouched, so in "hh:mm" the colon does not stop
        // "mm" from meaning minutes.
        if (lit[i] || !IsDateLetter(p[i])) {
            if (!lit[i] && p[i] == '/') {
                out += Regional().dateSeparator;
            } else {
                out += p[i];
            }
            ++i;
            continue;
        }
        // The run ignores case and ends at a quoted character; its length selects the form.
        size_t n = 1;
        while (i + n < p.size() && !lit[i + n] && (p[i + n] | 0x20) == c) ++n;
        i += n;
        const bool two = n >= 2;
        // Long runs of "m" after an hour are let through, since they mean minutes and not a month
        // name.
        if (n > 2 && (c == 'd' || (c == 'm' && !afterHour))) {
            // Day and month names and the named date forms are not built.
            Raise(err::kInvalidProcedureCall, "Format",
                  "Date pattern not available: " + std::string(pattern));
        }
        switch (c) {
            case 'd':
                out += two ? Two(d.Day()) : std::to_string(d.Day());
                break;
            case 'm':
                if (afterHour) {
                    out += two ? Two(d.Minute()) : std::to_string(d.Minute());
                } else {
                    out += two ? Two(d.Month()) : std::to_string(d.Month());
                }
                break;
            case 'y':
                // For 1 February 2024, "yyyy" gives 2024, "yy" gives 24 and "y" gives 32, the day
                // of the year.
                if (n >= 3) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "%04d", d.Year());
                    out += buf;
                } else if (two) {
                    out += Two(d.Year() % 100);
                } else {
                    out += std::to_string(DayOfYear(d));
                }
                break;
            case 'h':
                out += two ? Two(d.Hour()) : std::to_string(d.Hour());
                break;
            case 'n':
                out += two ? Two(d.Minute()) : std::to_string(d.Minute());
                break;
            case 's':
                out += two ? Two(d.Second()) : std::to_string(d.Second());
                break;
        }
        // Any other date letter ends the effect of the hour: in "hh:mm dd/mm" the first "mm" is
        // minutes and the second is the month.
        afterHour = c == 'h';
    }
    return out;
}

// ---- text ----

// "@" shows a character or a blank, "&" a character or nothing; places fill from the
// right unless the pattern has "!". Characters beyond the places are kept.
std::string FormatText(std::string_view s, std::string_view pattern) {
    struct Place {
        char kind;  // '@' or '&'; 0 for a literal byte
        char literal;
    };
    std::vector<Place> places;
    bool leftToRight = false;
    ScanPattern(pattern, [&](char c, bool literal) {
        if (!literal && c == '!') {
            leftToRight = true;
        } else if (!literal && (c == '@' || c == '&')) {
            places.push_back({c, 0});
        } else {
            places.push_back({0, c});
        }
    });
    // Places are filled by code point and not by byte, so an accented character held in two bytes
    // takes one place.
    const std::u32string chars = ToU32(s);
    std::vector<std::string> out(places.size());
    // Going forward, next is the index of the next character to place; going backward, it is the
    // number of characters still unplaced.
    const auto fill = [&](size_t i, size_t& next, bool fromEnd) {
        const bool have = fromEnd ? next > 0 : next < chars.size();
        if (have) {
            out[i] = FromCodePoint(fromEnd ? chars[--next] : chars[next++]);
        } else if (places[i].kind == '@') {
            out[i] = " ";
        }
    };
    if (leftToRight) {
        size_t next = 0, last = places.size();
        for (size_t i = 0; i < places.size(); ++i) {
            if (places[i].kind) fill(last = i, next, false);
        }
        // Surplus characters join the last place, ahead of any literal after it: "abcd" in "!@@-"
        // gives "abcd-".
        if (last < places.size()) out[last] += FromU32(chars.substr(next));
    } else {
        size_t next = chars.size(), first = places.size();
        for (size_t i = places.size(); i-- > 0;) {
            if (places[i].kind) fill(first = i, next, true);
        }
        // Surplus characters join the first place: "abcd" in "@@" puts "ab" before "c" there. A
        // short text leaves blanks on the left instead, so "a" in "@@" gives " a".
        if (first < places.size()) out[first] = FromU32(chars.substr(0, next)) + out[first];
    }
    std::string text;
    for (size_t i = 0; i < places.size(); ++i) {
        if (places[i].kind) {
            text += out[i];
        } else {
            text += places[i].literal;  // bytes in order keep multi-byte characters whole
        }
    }
    return text;
}

// Expects a pattern that has already been through Resolve. Under a date pattern the number is read
// as a date serial, and under a text pattern its general text fills the places.
std::string FormatDecimalValue(const Decimal& value, std::string_view pattern) {
    switch (Classify(pattern)) {
        case PatternKind::General:
            return Variant(value).ToString();
        case PatternKind::Date:
            return FormatDate(Date::FromSerial(value.ToDouble()), pattern);
        case PatternKind::Text:
            return FormatText(Variant(value).ToString(), pattern);
        case PatternKind::Number:
            break;
    }
    return FormatNumber(value, pattern);
}

}  // namespace

std::string Format(const Decimal& value, std::string_view pattern) {
    return FormatDecimalValue(value, Resolve(pattern));
}

std::string Format(const Date& value, std::string_view pattern) {
    pattern = Resolve(pattern);
    switch (Classify(pattern)) {
        case PatternKind::General:
            return Variant(value).ToString();
        case PatternKind::Number:
            // The mirror case of a number under a date pattern: the date is formatted through its
            // serial number.
            return FormatNumber(Decimal::FromDouble(value.Serial()), pattern);
        case PatternKind::Text:
            return FormatText(Variant(value).ToString(), pattern);
        case PatternKind::Date:
            break;
    }
    return FormatDate(value, pattern);
}

// Null and Empty give an empty string whatever the pattern, so even "0.00" or "@@" shows nothing
// for them.
std::string Format(const Variant& value, std::string_view pattern) {
    if (value.IsNull() || value.IsEmpty()) return {};
    pattern = Resolve(pattern);
    const PatternKind kind = Classify(pattern);
    if (value.Type() == VarType::Date) return Format(value.ToDate(), pattern);
    // A string is converted only if the pattern asks for it and the text can be read that way;
    // otherwise it comes back unchanged, so "abc" in "0.00" stays "abc".
    if (const std::string* s = value.StringPtr()) {
        switch (kind) {
            case PatternKind::General:
                return *s;
            case PatternKind::Text:
                return FormatText(*s, pattern);
            case PatternKind::Date: {
                const auto d = Date::TryParse(*s);
                return d ? FormatDate(*d, pattern) : *s;
            }
            case PatternKind::Number:
                return IsNumeric(*s) ? FormatNumber(ParseRegionalNumber(*s), pattern) : *s;
        }
    }
    if (kind == PatternKind::General) return value.ToString();
    if (kind == PatternKind::Text) return FormatText(value.ToString(), pattern);
    // What is left here has a number or date pattern, and FormatDecimalValue picks between them
    // again.
    return FormatDecimalValue(value.ToDecimal(), pattern);
}

// A negative count of decimals means as many as the normalized value has. Otherwise the value is
// rounded and padded to exactly that many, with "." as the point: 1.5 with 3 gives 1.500.
std::string FormatInvariant(const Decimal& value, int decimals) {
    if (decimals < 0) return value.Normalized().ToString();
    std::string text = value.RoundHalfAwayFromZero(decimals).ToString();
    const size_t point = text.find('.');
    const size_t have = point == std::string::npos ? 0 : text.size() - point - 1;
    if (decimals > 0 && point == std::string::npos) text += '.';
    // Rounding leaves at most the requested decimals, so the subtraction cannot wrap. For 12 with
    // 2 decimals, have is 0 and two zeros follow the point just added.
    text.append(static_cast<size_t>(decimals) - have, '0');
    return text;
}

}  // namespace rt
