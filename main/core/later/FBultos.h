#pragma once
// The packages window of a declaration. Installed at start-up by the group that builds it; until
// then each entry fails plainly as not available.
#include "core/later/Entrada.h"

namespace later::FBultos {

inline Ventana InitForm{"FBultos.InitForm"};

}  // namespace later::FBultos
