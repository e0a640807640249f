#pragma once
// The product-code query window. Installed at start-up by the group that builds it; until then
// each entry fails plainly as not available.
#include "core/later/Entrada.h"

namespace later::frmConCodProd {

inline Ventana InitForm{"frmConCodProd.InitForm"};

}  // namespace later::frmConCodProd
