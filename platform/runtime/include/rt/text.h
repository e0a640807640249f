#pragma once
// The runtime's text functions over UTF-8 text. Positions and lengths count
// characters (code points), never bytes, so truncation never splits a character.
#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

long Len(std::string_view s);
std::string Left(std::string_view s, long n);
std::string Right(std::string_view s, long n);
// start is 1-based; length < 0 means "to the end". Raises 5 when start < 1.
std::string Mid(std::string_view s, long start, long length = -1);
// 1-based position of `find` in `s` from character `start`, 0 when absent.
// textCompare: case-insensitive as vbTextCompare.
long InStr(long start, std::string_view s, std::string_view find, bool textCompare = false);
inline long InStr(std::string_view s, std::string_view find) {
    return InStr(1, s, find);
}
long InStrRev(std::string_view s, std::string_view find, long start = -1);
std::string Trim(std::string_view s);  // blanks (spaces) only, as the runtime
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
std::string UCase(std::string_view s);  // Latin-1 letters too: "ñ" → "Ñ", "é" → "É"
std::string LCase(std::string_view s);
std::string Replace(std::string_view s, std::string_view find, std::string_view with);
std::string Space(long n);
std::string String(long n, std::string_view ch);  // n times the first character of ch
std::string StrReverse(std::string_view s);
// Case-insensitive comparison (Latin letters with accents fold as UCase does).
bool TextEquals(std::string_view a, std::string_view b);
int StrComp(std::string_view a, std::string_view b, bool textCompare = false);

// Chr and Asc over the Windows-1252 code page, as the original did.
std::string Chr(int code);
int Asc(std::string_view s);  // code of the first character; raises 5 on empty text

// Val: the leading number of the text, "." as decimal point, blanks ignored,
// "&H"/"&O" prefixes; 0 when there is none. Never raises.
double Val(std::string_view s);
// Str: a number with a leading blank for positive values and "." as decimal point.
std::string Str(double d);
std::string Str(long long n);

// The runtime's lenient numeric test under the regional settings: blanks around,
// a sign, digits with the thousands separator anywhere between digits, one decimal
// separator, an exponent; currency-free. "" is not numeric.
bool IsNumeric(std::string_view s);
// Parses text that IsNumeric accepts, under the regional settings; raises 13 otherwise.
class Decimal;
Decimal ParseRegionalNumber(std::string_view s);
double ParseRegionalDouble(std::string_view s);

// Code-point helpers for modules that walk text character by character.
std::u32string ToU32(std::string_view utf8);
std::string FromU32(std::u32string_view s);
std::string FromCodePoint(char32_t c);
bool IsValidUtf8(std::string_view s);

}  // namespace rt
