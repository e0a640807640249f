#pragma once
// The reprint window of officialised declarations. Installed at start-up by the group that builds
// it; until then each entry fails plainly as not available.
#include "core/later/Entrada.h"

namespace later::frmReimpresion {

inline Ventana InitForm{"frmReimpresion.InitForm"};

}  // namespace later::frmReimpresion
