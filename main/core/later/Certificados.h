#pragma once
// Classification certificates and declaration transfer. Installed at start-up by the group that
// builds it; until then each entry fails plainly as not available.
#include <cstdint>

#include "core/later/Entrada.h"

namespace later::Certificados {

inline Ventana FConCtc{"FConCtc.InitForm"};
inline Entrada<void(int16_t pModo, forms::Form& owner)> frmCtc{"frmCtc.InitForm"};
inline Ventana FTrfDec{"FTrfDec.InitForm"};

}  // namespace later::Certificados
