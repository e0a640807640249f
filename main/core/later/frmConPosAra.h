#pragma once
// The tariff-position query window. Installed at start-up by the group that builds it; until then
// each entry fails plainly as not available.
#include "core/later/Entrada.h"

namespace later::frmConPosAra {

inline Ventana InitForm{"frmConPosAra.InitForm"};

}  // namespace later::frmConPosAra
