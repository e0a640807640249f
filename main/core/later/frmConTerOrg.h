#pragma once
// The query window of origin territories. Installed at start-up by the group that builds it; until
// then each entry fails plainly as not available.
#include "core/later/Entrada.h"

namespace later::frmConTerOrg {

inline Ventana Show{"frmConTerOrg"};

}  // namespace later::frmConTerOrg
