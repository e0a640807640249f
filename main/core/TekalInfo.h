#pragma once
// TekalInfo: the installation identifier and kind that the connection client holds.
#include <string>

namespace TekalInfo {

// The installation identifier; a failure of the client raises to the caller.
std::string GetTekalId();
// The text followed by the identifier; "" when the identifier is empty.
std::string TekalIdSufijo(const std::string& texto);
// The installation kind; a failure of the client ends the program on the fatal-error
// path (function "GetTekalTipo").
std::string GetTekalTipo();

}  // namespace TekalInfo
