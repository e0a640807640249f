#pragma once
// The connection text read as a connection reads it ("key=value;…", a value in braces
// holding ";" and blanks, "}}" for "}"): for callers that keep a text and must never show
// its password.
#include <string>
#include <string_view>

namespace ado {

// The value of the first entry named `key` (any case, blanks around it ignored), braces
// taken off; "" when there is none.
std::string ConnectionTextValue(std::string_view text, std::string_view key);
// The text without its password entries (PWD, Password), braced values and all.
std::string ConnectionTextWithoutPassword(std::string_view text);

}  // namespace ado
