#pragma once
// The officialised-declarations window. Installed at start-up by the group that builds it; until
// then each entry fails plainly as not available.
#include "core/later/Entrada.h"

namespace later::frmDecOfic {

inline Ventana InitForm{"frmDecOfic.InitForm"};

}  // namespace later::frmDecOfic
