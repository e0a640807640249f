/*
 * Converts text between Windows-1252 and UTF-8, and turns bytes into base64 text and back. The
 * UTF-8 side rests on a strict decoder that yields either a code point with its length or one byte
 * marked invalid, so a caller can step on by the returned length in both cases. A byte that does
 * not decode is taken as already being in the code page, which lets mixed input through. The
 * converters copy runs of ASCII in bulk and decode just the rest.
 */
#include "rt/encoding.h"

#include <array>

#include "internal.h"
#include "rt/error.h"

namespace rt {
namespace detail {
namespace {

// Bytes 0x80..0x9F of Windows-1252; the five unassigned bytes keep their C1 code point.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

char32_t Cp1252ToCodePoint(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F) return kHigh[b - 0x80];
    return b;
}

// Returns a byte value 0..255, or -1 when the code page lacks the character. In 0x80..0x9F the
// table decides: 0x81 gives 0x81, but 0x80 gives -1 because that byte stands for U+20AC.
int CodePointToCp1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == cp) return static_cast<int>(0x80 + i);
    }
    return -1;
}

// The caller must pass i < s.size(), as the first byte is read unchecked.
Decoded DecodeAt(std::string_view s, size_t i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) return {b0, 1, true};
    const Decoded invalid{Cp1252ToCodePoint(b0), 1, false};
    int len;
    char32_t cp;
    // Smallest code point that needs this length, kept to reject overlong forms: C0 80 decodes to
    // 0, which is below 0x80.
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return invalid;
    }
    // Tested before the loop so that a sequence cut off by the end of the text is not read past
    // it.
    if (i + len > s.size()) return invalid;
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return invalid;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return invalid;
    return {cp, len, true};
}

void AppendUtf8(std::string& out, char32_t cp) {
    // Surrogates and values above 0x10FFFF have no UTF-8 form, so U+FFFD takes their place.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC splits into 02, 02 and 2C, which gives the bytes E2 82 AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace detail

namespace {

// The end of the run of ASCII bytes that starts at i: they are the same in both forms.
size_t AsciiRun(std::string_view s, size_t i) {
    while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
    return i;
}

}  // namespace

std::string Utf8ToCp1252(std::string_view utf8) {
    std::string out;
    // No step writes more bytes than it reads, so the input size is enough.
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        if (const size_t end = AsciiRun(utf8, i); end != i) {
            out.append(utf8.substr(i, end - i));
            i = end;
            continue;
        }
        // The pair C3 A9 decodes to U+00E9 and becomes the byte E9, while a lone E9 is invalid and
        // is kept as it stands.
        const auto d = detail::DecodeAt(utf8, i);
        if (!d.valid) {
            out += utf8[i];  // already a code-page byte
        } else {
            const int code = detail::CodePointToCp1252(d.cp);
            out += code < 0 ? '?' : static_cast<char>(code);
        }
        i += d.len;
    }
    return out;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    // An estimate: a non-ASCII byte becomes two or three bytes, and the string grows further if
    // needed.
    out.reserve(bytes.size() + bytes.size() / 4);
    for (size_t i = 0; i < bytes.size();) {
        if (const size_t end = AsciiRun(bytes, i); end != i) {
            out.append(bytes.substr(i, end - i));
            i = end;
            continue;
        }
        detail::AppendUtf8(out, detail::Cp1252ToCodePoint(static_cast<unsigned char>(bytes[i])));
        ++i;
    }
    return out;
}

// Looks at the first character only. An invalid first byte is its own code, and -1 means empty
// input or a character outside the code page.
int Cp1252Code(std::string_view utf8Char) {
    if (utf8Char.empty()) return -1;
    const auto d = detail::DecodeAt(utf8Char, 0);
    if (!d.valid) return static_cast<unsigned char>(utf8Char[0]);
    return detail::CodePointToCp1252(d.cp);
}

// False means Utf8ToCp1252 would have to write '?' for some character. Invalid bytes count as
// fitting because that function keeps them.
bool FitsCp1252(std::string_view utf8) {
    for (size_t i = AsciiRun(utf8, 0); i < utf8.size(); i = AsciiRun(utf8, i)) {
        const auto d = detail::DecodeAt(utf8, i);
        if (d.valid && detail::CodePointToCp1252(d.cp) < 0) return false;
        i += d.len;
    }
    return true;
}

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

[[noreturn]] void BadBase64(const char* why) {
    Raise(err::kInvalidProcedureCall, "Base64Decode", why);
}
}  // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const size_t rest = bytes.size() - i;
    // One or two bytes left over are padded with zero bits: "M" (0x4D) gives 19 and 16, so "TQ==".
    if (rest > 0) {
        uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Skips blanks anywhere and does not need the padding: "TQ" and "TQ==" both give "M". Bad input
// raises an error.
std::string Base64Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size() / 4 * 3);
    uint32_t acc = 0;
    int bits = 0;
    int chars = 0;  // alphabet characters in the current group of four
    bool padding = false;
    for (char c : text) {
        if (IsBlank(c)) continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        if (padding) BadBase64("Data after the padding");
        const int v = Base64Value(c);
        if (v < 0) BadBase64("Invalid character in base64 text");
        // Old bits may shift out at the top, since only the lowest unread bits are used. Over a
        // group of four, the unread count after each character is 6, 4, 2 and 0.
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        chars = (chars + 1) % 4;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xFF);
        }
    }
    // One character alone carries 6 bits, too few for a byte.
    if (chars == 1) BadBase64("Truncated base64 text");
    return out;
}

}  // namespace rt
