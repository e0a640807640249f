#pragma once
// Interface-file reader routines that the core calls. Installed at start-up by the
// interface group.
#include <functional>
#include <string>

namespace later::LeeArchivo {

// (text, mask) → the text is a number written with the mask's separators.
using EsNumeroValidoFn = std::function<bool(const std::string& text, const std::string& mask)>;

void Install(EsNumeroValidoFn fn);
// Raises 429 while not installed.
bool EsNumeroValido(const std::string& text, const std::string& mask);

}  // namespace later::LeeArchivo
