#pragma once
// Shared declaration routines of the declaration group that the core calls. Installed
// at start-up by that group; until then each entry fails plainly as not available.
#include <cstdint>
#include <string>

#include "core/later/Entrada.h"

namespace later::BCompartido {

// (declaration identifier) → -1 refused, 0 modify the cover, 1 open, 2 ready.
inline Entrada<int(const std::string& iddt)> VerifModifDDT{"BCompartido.VerifModifDDT"};
// (indicator letter) → usage code of a field.
inline Entrada<int32_t(const std::string& indicator)> CodigoIndicador{
    "BCompartido.CodigoIndicador"};
// (text) → the segment of the line before its first "|".
inline Entrada<std::string(const std::string& text)> TextoAntesDeBarra{
    "BCompartido.TextoAntesDeBarra"};

}  // namespace later::BCompartido
