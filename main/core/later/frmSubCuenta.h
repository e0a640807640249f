#pragma once
// The sub-account window of payments and guarantees. Installed at start-up by the group that builds
// it; until then each entry fails plainly as not available.
#include <string>

#include "core/later/Entrada.h"

namespace later::frmSubCuenta {

inline Entrada<void(const std::string& origen, const std::string& tipoSubcuenta,
                    forms::Form* llamador, bool pAduanaLocal, forms::Form& owner)>
    InitForm{"frmSubCuenta.InitForm"};

}  // namespace later::frmSubCuenta
