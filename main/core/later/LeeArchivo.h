#pragma once
// The interface-file reader, as the main window and the core reach it. Installed at
// start-up by the interface group; until then each entry fails plainly as not
// available.
#include <string>

#include "core/later/Entrada.h"

namespace later::LeeArchivo {

inline Entrada<void(forms::Form& principal, const std::string& ruta)> LecturaArchivo{
    "LeeArchivo.LecturaArchivo"};
// (text, mask) → the text is a number written with the mask's separators.
inline Entrada<bool(const std::string& text, const std::string& mask)> EsNumeroValido{
    "LeeArchivo.EsNumeroValido"};

}  // namespace later::LeeArchivo
