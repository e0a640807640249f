/*
 * Implements the runtime's text functions on UTF-8 strings. Callers count characters from 1;
 * ByteOffsetOfChar turns such counts into byte offsets and CharCount turns offsets back, both by
 * walking the text, so their cost grows with its length. Comparison without case goes through
 * Folded, which makes one upper-cased char32_t of each character. Numbers are read in two ways:
 * Val takes a number from the front with a fixed "." and ignores the rest, while the regional
 * functions need the whole text to pass NormalizeRegionalNumber. Decimal text from either way
 * becomes a double in InvariantToDouble.
 */
#include "rt/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "internal.h"
#include "rt/decimal.h"
#include "rt/encoding.h"
#include "rt/error.h"
#include "rt/regional.h"

namespace rt {
namespace detail {

// In "aüb" (4 bytes) n = 2 steps over 1 + 2 bytes and gives 3. An n of zero or less gives `from`
// itself, and the result is cut to s.size(), so callers can hand it to substr, which throws beyond
// the size.
size_t ByteOffsetOfChar(std::string_view s, long n, size_t from) {
    size_t i = from;
    for (long k = 0; k < n && i < s.size(); ++k)
        i += static_cast<unsigned char>(s[i]) < 0x80 ? 1 : DecodeAt(s, i).len;  // ASCII: 1 byte
    return i < s.size() ? i : s.size();
}

// A character that starts before byteEnd counts in full, even when byteEnd falls inside it. The
// searches pass the offset of a match and add 1 to get its position.
long CharCount(std::string_view s, size_t byteEnd) {
    long n = 0;
    for (size_t i = 0; i < byteEnd && i < s.size(); ++n)
        i += static_cast<unsigned char>(s[i]) < 0x80 ? 1 : DecodeAt(s, i).len;  // ASCII: 1 byte
    return n;
}

// Case pairs of the letters that the Windows code page holds.
char32_t UpperOf(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    // These small letters lie 0x20 above their capitals: 0xE9 becomes 0xC9. 0xF7 is the division
    // sign, not a letter, and 0xDF (sharp s) lies below the range and stays as it is.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    // The remaining pairs have no common distance, so they are listed one by one. LowerOf holds
    // the same pairs in reverse, and the two must stay in step.
    switch (c) {
        case 0xFF:
            return 0x178;
        case 0x161:
            return 0x160;
        case 0x153:
            return 0x152;
        case 0x17E:
            return 0x17D;
        default:
            return c;
    }
}

char32_t LowerOf(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    // 0xD7 is the multiplication sign; without the exception it would turn into the division sign
    // 0xF7.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    switch (c) {
        case 0x178:
            return 0xFF;
        case 0x160:
            return 0x161;
        case 0x152:
            return 0x153;
        case 0x17D:
            return 0x17E;
        default:
            return c;
    }
}

std::string DoubleToText(double d, std::string_view point) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d < 0 ? "-Inf" : "Inf";
    // Catches negative zero too, which to_chars would write as "-0".
    if (d == 0) return "0";
    char buf[64];
    // Fifteen digits hide the binary rounding error, so 0.1 + 0.2 gives "0.3". The general format
    // changes to an exponent from 1E+15 upwards and below 0.0001, which keeps the text far shorter
    // than the buffer.
    auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15);
    std::string out;
    for (char* p = buf; p != r.ptr; ++p) {
        if (*p == '.') {
            out += point;
        } else {
            out += *p == 'e' ? 'E' : *p;
        }
    }
    return out;
}

namespace {
bool StartsWith(std::string_view s, size_t i, std::string_view what) {
    return !what.empty() && s.substr(i, what.size()) == what;
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
}  // namespace

// Scans sign, digits, decimal part and exponent from left to right and copies what it accepts to
// `out`. With "," as decimal and "." as thousands separator, " -1.234,5" gives "-1234.5". After a
// false result `out` may hold part of a number and must not be used.
bool NormalizeRegionalNumber(std::string_view s, std::string& out) {
    const auto& reg = Regional();
    std::string_view dec = reg.decimalSeparator;
    if (dec.empty()) dec = ".";
    std::string_view thou = reg.thousandsSeparator;
    // When both separators are the same, the decimal reading wins: StartsWith never matches an
    // empty text, so no grouping is accepted.
    if (thou == dec) thou = {};

    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    s = s.substr(b, e - b);

    out.clear();
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') out += '-';
        ++i;
    }
    int digits = 0;
    bool prevDigit = false;
    // Group sizes are not checked, so "1,2,3" reads as 123 where "," groups. A separator does need
    // a digit on both sides: "1,,2" and "1," stop the loop at the first comma and then fail the
    // test at the end.
    while (i < s.size()) {
        if (IsAsciiDigit(s[i])) {
            out += s[i++];
            ++digits;
            prevDigit = true;
        } else if (prevDigit && StartsWith(s, i, thou) && i + thou.size() < s.size() &&
                   IsAsciiDigit(s[i + thou.size()])) {
            i += thou.size();  // a group separator between two digits
            prevDigit = false;
        } else {
            break;
        }
    }
    if (StartsWith(s, i, dec)) {
        i += dec.size();
        out += '.';
        while (i < s.size() && IsAsciiDigit(s[i])) {
            out += s[i++];
            ++digits;
        }
    }
    // Digits on one side of the point are enough: ".5" and "5." pass, a lone sign or point does
    // not.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        out += 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) out += s[i++];
        int expDigits = 0;
        while (i < s.size() && IsAsciiDigit(s[i])) {
            out += s[i++];
            ++expDigits;
        }
        if (expDigits == 0) return false;
    }
    // Anything left over, such as a unit or a second point, means that the text is no number.
    return i == s.size();
}

}  // namespace detail

using detail::ByteOffsetOfChar;
using detail::CharCount;
using detail::DecodeAt;

namespace {
[[noreturn]] void BadCall(const char* fn) {
    Raise(err::kInvalidProcedureCall, fn, "Invalid procedure call or argument");
}

// An index in the result is a character index. An invalid byte takes part as its Windows-1252
// character, so it is folded as well.
std::u32string Folded(std::string_view s) {
    std::u32string out = ToU32(s);
    for (auto& c : out) c = detail::UpperOf(c);
    return out;
}

// `map` sees only valid characters. An invalid byte is copied unchanged, unlike in Folded, so a
// change of case does not alter bytes that are not UTF-8.
template <typename Map>
std::string MapChars(std::string_view s, Map map) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        // An ASCII byte is its own character: no decoding, and its image takes one byte
        // when it stays ASCII (what AppendUtf8 would write).
        if (const auto b = static_cast<unsigned char>(s[i]); b < 0x80) {
            const char32_t m = map(b);
            if (m < 0x80)
                out += static_cast<char>(m);
            else
                detail::AppendUtf8(out, m);
            ++i;
            continue;
        }
        const auto d = DecodeAt(s, i);
        if (d.valid) {
            detail::AppendUtf8(out, map(d.cp));
        } else {
            out += s[i];  // kept as it is
        }
        i += d.len;
    }
    return out;
}
}  // namespace

long Len(std::string_view s) {
    return CharCount(s, s.size());
}

std::string Left(std::string_view s, long n) {
    if (n < 0) BadCall("Left");
    return std::string(s.substr(0, ByteOffsetOfChar(s, n)));
}

std::string Right(std::string_view s, long n) {
    if (n < 0) BadCall("Right");
    const long len = Len(s);
    if (n >= len) return std::string(s);
    return std::string(s.substr(ByteOffsetOfChar(s, len - n)));
}

// A negative length asks for the rest of the text. Mid("Grüße", 3, 2) runs from byte 2 to byte 6
// and gives "üß". A start beyond the end gives an empty text, because the offset is cut to the
// size.
std::string Mid(std::string_view s, long start, long length) {
    if (start < 1) BadCall("Mid");
    const size_t b = ByteOffsetOfChar(s, start - 1);
    if (length < 0) return std::string(s.substr(b));
    const size_t e = ByteOffsetOfChar(s, length, b);
    return std::string(s.substr(b, e - b));
}

long InStr(long start, std::string_view s, std::string_view find, bool textCompare) {
    if (start < 1) BadCall("InStr");
    // This test precedes the one for `find`, so an empty text gives 0 whatever is sought. An empty
    // `find` in other text is found at `start`, as long as that lies inside the text.
    if (s.empty()) return 0;
    if (find.empty()) return start <= Len(s) ? start : 0;
    if (textCompare) {
        // The search runs over whole characters here, so the hit is already a character index and
        // needs no CharCount.
        const std::u32string hay = Folded(s), needle = Folded(find);
        if (static_cast<size_t>(start - 1) >= hay.size()) return 0;
        const size_t p = hay.find(needle, start - 1);
        return p == std::u32string::npos ? 0 : static_cast<long>(p) + 1;
    }
    const size_t from = ByteOffsetOfChar(s, start - 1);
    if (from >= s.size()) return 0;
    // The search runs over bytes. When both texts are valid UTF-8, a match can begin only where a
    // character begins. "b" in "äb" is found at byte 2, one character stands before it, and the
    // result is 2.
    const size_t p = s.find(find, from);
    return p == std::string_view::npos ? 0 : CharCount(s, p) + 1;
}

// `start` counts from the left, and -1 stands for the last character. InStrRev("abcabc", "bc", 5)
// searches only "abcab" and returns 2, since the later match would end at character 6.
long InStrRev(std::string_view s, std::string_view find, long start) {
    if (start == 0 || start < -1) BadCall("InStrRev");
    const long len = Len(s);
    if (start == -1) start = len;
    if (len == 0 || start > len) return 0;
    if (find.empty()) return start;
    // The match must end at or before character `start`.
    const size_t end = ByteOffsetOfChar(s, start);
    if (find.size() > end) return 0;
    const size_t p = s.substr(0, end).rfind(find);
    return p == std::string_view::npos ? 0 : CharCount(s, p) + 1;
}

std::string LTrim(std::string_view s) {
    const size_t b = s.find_first_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(s.substr(b));
}

std::string RTrim(std::string_view s) {
    const size_t e = s.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

std::string Trim(std::string_view s) {
    return LTrim(RTrim(s));
}

namespace {
// The text with the ASCII letters from `from` to `to` shifted by `by`, when it is all
// ASCII (the other letters change only outside ASCII).
std::optional<std::string> AsciiCase(std::string_view s, char from, char to, int by) {
    // The whole text is tested before it is copied, so non-ASCII text costs no allocation here
    // before the caller goes on to MapChars.
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
    std::string out(s);
    for (char& c : out)
        if (c >= from && c <= to) c = static_cast<char>(c + by);
    return out;
}
}  // namespace

std::string UCase(std::string_view s) {
    if (auto ascii = AsciiCase(s, 'a', 'z', -32)) return std::move(*ascii);
    return MapChars(s, detail::UpperOf);
}
std::string LCase(std::string_view s) {
    if (auto ascii = AsciiCase(s, 'A', 'Z', 32)) return std::move(*ascii);
    return MapChars(s, detail::LowerOf);
}

// Works from left to right and goes on behind each match, so matches do not overlap and inserted
// text is not searched again: "aa" to "b" in "aaa" gives "ba". An empty `find` would match without
// ever moving on, hence the early return.
std::string Replace(std::string_view s, std::string_view find, std::string_view with) {
    if (find.empty()) return std::string(s);
    std::string out;
    size_t pos = 0;
    for (size_t p; (p = s.find(find, pos)) != std::string_view::npos; pos = p + find.size()) {
        out.append(s.substr(pos, p - pos));
        out.append(with);
    }
    out.append(s.substr(pos));
    return out;
}

std::string Space(long n) {
    if (n < 0) BadCall("Space");
    return std::string(static_cast<size_t>(n), ' ');
}

std::string String(long n, std::string_view ch) {
    if (n < 0 || ch.empty()) BadCall("String");
    // Only the first character of `ch` is repeated, with all its bytes. DecodeAt needs a byte to
    // read, so the test for an empty `ch` has to come before this.
    const std::string_view one = ch.substr(0, DecodeAt(ch, 0).len);
    std::string out;
    out.reserve(one.size() * static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) out.append(one);
    return out;
}

// Moves whole characters, not bytes, so that a multi-byte sequence keeps its byte order.
std::string StrReverse(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t e = s.size(); e > 0;) {
        // Step back to the first byte of the last character before e.
        size_t b = e - 1;
        while (b > 0 && e - b < 4 && (static_cast<unsigned char>(s[b]) & 0xC0) == 0x80) --b;
        const auto d = DecodeAt(s, b);
        // The sequence must end exactly at e. For "a" followed by a lone 0x80 the step back lands
        // on "a", whose single byte ends before e, so 0x80 is taken alone.
        if (b + d.len != e) b = e - 1;  // a stray byte: one character of its own
        out.append(s.substr(b, e - b));
        e = b;
    }
    return out;
}

bool TextEquals(std::string_view a, std::string_view b) {
    // Two ASCII texts compare byte by byte with ASCII letters folded: an ASCII character
    // folds to an ASCII one, so this is what comparing the folded characters gives.
    const auto ascii = [](std::string_view s) {
        for (char c : s)
            if (static_cast<unsigned char>(c) >= 0x80) return false;
        return true;
    };
    if (ascii(a) && ascii(b)) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (detail::UpperOf(static_cast<unsigned char>(a[i])) !=
                detail::UpperOf(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    }
    return Folded(a) == Folded(b);
}

// Text order is that of the upper-cased code points, not of a language: "_" (0x5F) sorts after "B"
// (0x42), so "a_" comes after "ab". Binary order goes by bytes, which for valid UTF-8 is code
// point order.
int StrComp(std::string_view a, std::string_view b, bool textCompare) {
    int c;
    if (textCompare) {
        c = Folded(a).compare(Folded(b));
    } else {
        c = a.compare(b);
    }
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The result is UTF-8, so a code from 128 up gives more than one byte: Chr(128) is the euro sign,
// with three.
std::string Chr(int code) {
    if (code < 0 || code > 255) BadCall("Chr");
    return FromCodePoint(detail::Cp1252ToCodePoint(static_cast<unsigned char>(code)));
}

int Asc(std::string_view s) {
    if (s.empty()) BadCall("Asc");
    const int code = Cp1252Code(s);
    return code < 0 ? '?' : code;
}

namespace {
// Invariant number text ("-12.5e3") to a double; infinity and `overflow` beyond range.
double InvariantToDouble(std::string_view num, bool& overflow) {
    double v = 0;
    const bool neg = !num.empty() && num[0] == '-';
    if (neg) num.remove_prefix(1);  // from_chars takes no sign before a leading "."
    const auto r = std::from_chars(num.data(), num.data() + num.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        // Too large or too small: tell them apart by the power of ten of the first digit.
        const size_t e = num.find('e');
        const std::string_view mant = num.substr(0, e);
        // Without a point, the end of the mantissa takes its place.
        const size_t point = std::min(mant.find('.'), mant.size());
        const size_t first = mant.find_first_of("123456789");
        // "1e400" gives 1 + 400 = 401, which is positive and therefore too large. "0.001e-400"
        // gives -(4 - 1) - 400 = -403 and becomes 0.
        long power =
            first < point ? static_cast<long>(point - first) : -static_cast<long>(first - point);
        if (e != std::string_view::npos) {
            const long ex = std::strtol(std::string(num.substr(e + 1)).c_str(), nullptr, 10);
            // strtol saturates on a huge exponent, and the clamp keeps the sum from overflowing.
            power += std::clamp(ex, -100000L, 100000L);
        }
        overflow = power > 0;
        v = overflow ? HUGE_VAL : 0.0;
    }
    return neg ? -v : v;
}

bool IsValBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

// "&H" hexadecimal and "&O" (or bare "&") octal: up to four digits read as a 16-bit
// number and up to eight as a 32-bit number, so "&HFFFF" is -1 as in the runtime.
double RadixValue(std::string_view t, int radix) {
    uint64_t v = 0;
    int n = 0;
    for (char c : t) {
        int d;
        if (c >= '0' && c <= '9') {
            d = c - '0';
        } else if (radix == 16 && c >= 'a' && c <= 'f') {
            d = c - 'a' + 10;
        } else if (radix == 16 && c >= 'A' && c <= 'F') {
            d = c - 'A' + 10;
        } else {
            break;
        }
        if (d >= radix) break;
        // Stops while v * 16 + 15 still fits into 64 bits, so v cannot wrap.
        if (v > (UINT64_MAX >> 4)) break;
        v = v * radix + d;
        ++n;
    }
    // Leading zeros count as hexadecimal digits: "&HFFFF" is -1, but "&H0FFFF" has five digits and
    // is 65535. For octal only the value decides, so "&O177777" is -1 as well.
    if (v <= 0xFFFF && (radix == 16 ? n <= 4 : v <= 0177777)) return static_cast<int16_t>(v);
    if (v <= 0xFFFFFFFFull && (radix == 16 ? n <= 8 : true)) return static_cast<int32_t>(v);
    return static_cast<double>(v);
}
}  // namespace

// Raises no error for text that is no number: it gives 0, and whatever follows a number is
// ignored. Blanks are dropped first, even between digits, so "12 3abc" gives 123.
double Val(std::string_view s) {
    std::string t;
    t.reserve(s.size());
    for (char c : s) {
        if (!IsValBlank(c)) t += c;
    }
    // The "&" must come first; "-&H10" takes the decimal path below, finds no digit after the sign
    // and gives 0.
    if (t.size() >= 2 && t[0] == '&') {
        const char k = t[1];
        if (k == 'h' || k == 'H') return RadixValue(std::string_view(t).substr(2), 16);
        if (k == 'o' || k == 'O') return RadixValue(std::string_view(t).substr(2), 8);
        return RadixValue(std::string_view(t).substr(1), 8);
    }
    std::string num;
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        if (t[i] == '-') num += '-';
        ++i;
    }
    bool digits = false;
    while (i < t.size() && detail::IsAsciiDigit(t[i])) num += t[i++], digits = true;
    if (i < t.size() && t[i] == '.') {
        num += t[i++];
        while (i < t.size() && detail::IsAsciiDigit(t[i])) num += t[i++], digits = true;
    }
    if (!digits) return 0;
    // The exponent is gathered apart because it counts only when digits follow: "5e" and "5d+" are
    // 5, while "5d2" becomes "5e2".
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E' || t[i] == 'd' || t[i] == 'D')) {
        std::string ex = "e";
        size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) ex += t[j++];
        bool expDigits = false;
        while (j < t.size() && detail::IsAsciiDigit(t[j])) ex += t[j++], expDigits = true;
        if (expDigits) num += ex;
    }
    // The flag is not looked at here, so a number beyond the range comes back as infinity.
    bool overflow = false;
    return InvariantToDouble(num, overflow);
}

std::string Str(double d) {
    std::string t = detail::DoubleToText(d, ".");
    // The runtime writes no zero before the point: " .5", "-.5".
    if (t.starts_with("0.")) t.erase(0, 1);
    if (t.starts_with("-0.")) t.erase(1, 1);
    // Zero and positive numbers get a space where the minus would stand, so Str(0) is " 0".
    return d < 0 ? t : " " + t;
}

std::string Str(long long n) {
    return n < 0 ? std::to_string(n) : " " + std::to_string(n);
}

// Uses the same scan as ParseRegionalNumber and ParseRegionalDouble, so text refused here raises a
// type mismatch there.
bool IsNumeric(std::string_view s) {
    std::string inv;
    return detail::NormalizeRegionalNumber(s, inv);
}

// Hands the normalized text itself to Decimal, so a fraction such as 0.1 does not pass through a
// binary double.
Decimal ParseRegionalNumber(std::string_view s) {
    std::string inv;
    if (!detail::NormalizeRegionalNumber(s, inv)) {
        Raise(err::kTypeMismatch, "ParseRegionalNumber", "Type mismatch");
    }
    return Decimal::Parse(inv);
}

double ParseRegionalDouble(std::string_view s) {
    std::string inv;
    if (!detail::NormalizeRegionalNumber(s, inv)) {
        Raise(err::kTypeMismatch, "ParseRegionalDouble", "Type mismatch");
    }
    bool overflow = false;
    const double v = InvariantToDouble(inv, overflow);
    // Unlike in Val, too large a number is an error here; one too small becomes 0 without an
    // error.
    if (overflow) Raise(err::kOverflow, "ParseRegionalDouble", "Overflow");
    return v;
}

// Accepts invalid bytes and turns each into its Windows-1252 character, so FromU32(ToU32(s))
// equals s only for valid text.
std::u32string ToU32(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto d = DecodeAt(utf8, i);
        out += d.cp;
        i += d.len;
    }
    return out;
}

std::string FromU32(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) detail::AppendUtf8(out, c);
    return out;
}

std::string FromCodePoint(char32_t c) {
    std::string out;
    detail::AppendUtf8(out, c);
    return out;
}

bool IsValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const auto d = DecodeAt(s, i);
        if (!d.valid) return false;
        i += d.len;
    }
    return true;
}

}  // namespace rt
