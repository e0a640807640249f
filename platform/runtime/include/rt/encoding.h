#pragma once
// Windows-1252 ⇄ UTF-8 at the boundaries where the original spoke the code page,
// and base64.
#include <string>
#include <string_view>

namespace rt {

// UTF-8 to Windows-1252 bytes; a character the code page cannot hold becomes '?'.
// Invalid UTF-8 bytes are taken as Windows-1252 already.
std::string Utf8ToCp1252(std::string_view utf8);
// Windows-1252 bytes to UTF-8. The five unassigned bytes map to U+0081 etc.
std::string Cp1252ToUtf8(std::string_view bytes);
// The Windows-1252 code of one character (first code point of utf8), or -1.
int Cp1252Code(std::string_view utf8Char);
bool FitsCp1252(std::string_view utf8);

std::string Base64Encode(std::string_view bytes);
// Skips white space; raises 5 on a character outside the alphabet.
std::string Base64Decode(std::string_view text);

}  // namespace rt
