#pragma once
// Internal helpers shared by the sources of the runtime library.
#include <cstddef>
#include <string>
#include <string_view>

namespace rt::detail {

struct Decoded {
    char32_t cp;  // the code point; for an invalid byte, the byte's Windows-1252 character
    int len;      // bytes taken (1 for an invalid byte)
    bool valid;   // false when the byte at the position starts no valid UTF-8 sequence
};

// Decodes the character that starts at byte i (i < s.size()).
Decoded DecodeAt(std::string_view s, size_t i);
void AppendUtf8(std::string& out, char32_t cp);

// Windows-1252: the character of a byte (unassigned bytes map to U+0081 etc.) and the
// byte of a character (-1 when the code page has none).
char32_t Cp1252ToCodePoint(unsigned char b);
int CodePointToCp1252(char32_t cp);

// Byte offset of character index n (0-based) counting from byte `from`; s.size() when
// the text has fewer characters.
size_t ByteOffsetOfChar(std::string_view s, long n, size_t from = 0);
// Number of characters in s[0, byteEnd).
long CharCount(std::string_view s, size_t byteEnd);

char32_t UpperOf(char32_t c);
char32_t LowerOf(char32_t c);

inline bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// A double with up to 15 significant digits ("1E+20" beyond), `point` as decimal point.
std::string DoubleToText(double d, std::string_view point);
// The invariant form ("-1234.5e3") of text that the regional numeric test accepts.
bool NormalizeRegionalNumber(std::string_view s, std::string& invariant);

}  // namespace rt::detail
