#pragma once
// The captions the print forms set on the laser layouts (Reportes.h holds the layouts,
// their shared instances and the print-origin flag).
#include <string>

namespace print {

// The bar-code text of an identifier: "*", its first 15 characters, its 16th unless
// that is "@", "*"; empty when option 1 of group CODBAR is not the yes code.
std::string TextoCodigoBarras(const std::string& iddt);

// The caption of the laser layouts' Label96 ("OM - 1993 B VOR" when option 1 of group
// OMNUEVONOM is "S"); empty keeps the design text.
std::string TextoLabel96();

// The cover layout's Label47 caption for a print.
inline constexpr const char* kLabel47 = "  Posición VOR / Código Tarvex";

}  // namespace print
