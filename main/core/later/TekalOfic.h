#pragma once
// The segment upload of the declaration. Installed at start-up by the upload group; until
// then each entry fails plainly as not available.
#include <string>

#include "core/later/Entrada.h"

namespace later::TekalOfic {

// (identifier, item number, segment kind, network identifier, error text, full message,
// further flag) → the server accepted the segment. Kind 0 the cover, 2 the gross income.
inline Entrada<bool(const std::string& iddt, const std::string& nart, int16_t tipo,
                    const std::string& idRed, std::string& errText, bool completo, bool otro)>
    EnviarSegmento{"TekalOfic.EnviarSegmento"};

}  // namespace later::TekalOfic
