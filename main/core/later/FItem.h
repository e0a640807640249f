#pragma once
// The item window of a declaration. Installed at start-up by the group that builds it; until then
// each entry fails plainly as not available.
#include <cstdint>

#include "core/later/Entrada.h"

namespace later::FItem {

inline Entrada<void(int16_t gModo)> InitForm{"FItem.InitForm"};

}  // namespace later::FItem
