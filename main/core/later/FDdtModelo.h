#pragma once
// Model declarations. Installed at start-up by the group that builds it; until then
// each entry fails plainly as not available.
#include <cstdint>

#include "core/later/Entrada.h"

namespace later::FDdtModelo {

inline Entrada<void(int16_t pModo, forms::Form& pFrm)> Init{"FDdtModelo.Init"};

}  // namespace later::FDdtModelo
