#pragma once
// The manual-liquidation form as the item's tariff call hands it an item. Installed at
// start-up by the group that builds it; until then each entry fails plainly as not
// available.
#include <cstdint>
#include <string>

#include "core/later/Entrada.h"

namespace items {
class CAraCall;
}

namespace later::FrmLMan {

// (the record whose results it edits (gAraSrc), caller kind "ITEM", norm in and out,
// kind "LIQM" or "LMAN", accepted out, rows of its concepts list lstLiq out): shows the
// form modally over copies of the record's collections and puts them back on closing.
inline Entrada<void(items::CAraCall& gAraSrc, const std::string& tipoLlamador, std::string& norma,
                    const std::string& tipoLiq, bool& aceptado, int32_t& filasLiq)>
    InitForm{"FrmLMan.InitForm"};
// Unloads the form (and its benefits and documents dialogs).
inline Entrada<void()> Unload{"FrmLMan.Unload"};

}  // namespace later::FrmLMan
