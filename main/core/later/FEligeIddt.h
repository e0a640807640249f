#pragma once
// The window that picks a declaration to modify or delete. Installed at start-up by the group that
// builds it; until then each entry fails plainly as not available.
#include <cstdint>

#include "core/later/Entrada.h"

namespace later::FEligeIddt {

inline Entrada<void(int16_t gModo)> SetModo{"FEligeIddt.gModo"};
inline Entrada<void()> InitForm{"FEligeIddt.InitForm"};

}  // namespace later::FEligeIddt
