#pragma once
// The picker of manual liquidations. Installed at start-up by the group that builds it; until then
// each entry fails plainly as not available.
#include <string>

#include "core/later/Entrada.h"

namespace later::frmLiqMan {

struct Eleccion {
    bool gCancel = true;      // the user cancelled the picker
    std::string gCuitImpExp;  // importer or exporter of the chosen liquidation
    std::string dqnIddt;      // identifier of the chosen liquidation
};
inline Entrada<Eleccion(forms::Form& owner)> InitForm{"frmLiqMan.InitForm"};

}  // namespace later::frmLiqMan
