#pragma once
// The picker "Manifiestos de titulos no cancelados" of the packages subsystem. Installed at
// start-up by the group that builds it; until then each entry fails plainly as not available.
#include <cstdint>
#include <string>

#include "ado/recordset.h"
#include "core/later/Entrada.h"

namespace later::FEligeIdso {

// (owner, mode 4 manifests of the title / 5 manifests of the fraction, titles record set,
// fraction number, fraction letter) → the chosen manifest identifier, "" when none. The
// picker stays loaded, hidden, after a choice.
inline Entrada<std::string(forms::Form& owner, int16_t modo, const ado::RecordsetPtr& titulos,
                           const std::string& ntitnumfra, const std::string& ctitltcfra)>
    InitForm{"FEligeIdso.InitForm"};
// Shows the loaded picker again as it was left, modally over the owner → the choice.
inline Entrada<std::string(forms::Form& owner)> Show{"FEligeIdso.Show"};
// Unloads the picker when it is loaded.
inline Entrada<void()> Unload{"FEligeIdso.Unload"};

}  // namespace later::FEligeIdso
