#pragma once
// The packages query window. Installed at start-up by the group that builds it; until then
// each entry fails plainly as not available.
#include "core/later/Entrada.h"

namespace later::frmConBultos {

inline Ventana InitForm{"frmConBultos.InitForm"};

}  // namespace later::frmConBultos
