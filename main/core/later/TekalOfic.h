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

// The PAC/origin data of the declaration in course, item by item → every chosen item was
// accepted (also when none was chosen); False after its own message at the first refusal.
inline Entrada<bool()> EnviarPAC{"TekalOfic.EnviarPAC"};

// The same for the declaration held by the post-shipment cover form.
inline Entrada<bool()> EnviarPACPost{"TekalOfic.EnviarPACPost"};

// Deletes the declaration's local payment, tax payment and guarantee lines (LPP, LCF, LGP).
inline Entrada<void(const std::string& iddt)> BorraPagos{"TekalOfic.BorraPagos"};

}  // namespace later::TekalOfic
