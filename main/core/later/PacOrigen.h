#pragma once
// The certification of PAC/origin lines. Installed at start-up by the group that builds it; until
// then each entry fails plainly as not available.
#include "core/later/Entrada.h"

namespace later::PacOrigen {

inline Entrada<void()> MnuCerPACORI{"MnuCerPACORI"};
// The certification form "CERTIFICACION PAC/ORIGEN" of the open declaration, modal over
// the owner; its OK sets Globales::gPacOri to "S".
inline Ventana FPacOri{"FPacOri"};

}  // namespace later::PacOrigen
