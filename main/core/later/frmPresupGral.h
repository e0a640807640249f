#pragma once
// The general budget and payment window. Installed at start-up by the group that builds it; until
// then each entry fails plainly as not available.
#include <cstdint>
#include <string>

#include "core/later/Entrada.h"

namespace later::frmPresupGral {

// (gModo 0 budget or 1 payment, gVedidoz, gCuitImpExp, owner) → gOk.
inline Entrada<bool(int16_t gModo, bool gVedidoz, const std::string& gCuitImpExp,
                    forms::Form& owner)>
    InitPrgn{"frmPresupGral.InitPrgn"};

}  // namespace later::frmPresupGral
