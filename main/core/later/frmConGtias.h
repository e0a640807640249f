#pragma once
// The guarantees query window. Installed at start-up by the group that builds it; until then
// each entry fails plainly as not available.
#include <string>

#include "core/later/Entrada.h"

namespace later::frmConGtias {

inline Entrada<void(const std::string& pEtaGar, const std::string& pTipoGar, forms::Form& owner)>
    InitForm{"frmConGtias.InitForm"};

}  // namespace later::frmConGtias
