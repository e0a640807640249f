#pragma once
// The window that constitutes guarantees. Installed at start-up by the group that builds it; until
// then each entry fails plainly as not available.
#include <cstdint>

#include "core/later/Entrada.h"

namespace later::frmConstitGtias {

inline Entrada<void(int16_t gpOper, forms::Form& owner)> InitForm{"frmConstitGtias.InitForm"};

}  // namespace later::frmConstitGtias
