#pragma once
// The query of the prior-intervention requests that other agencies hold on a declaration.
// Installed at start-up by the group that builds it; until then each entry fails plainly as
// not available.
#include <string>

#include "core/later/Entrada.h"

namespace later::frmConTerOrg {

// Opened empty from the menu: the broker types the declaration and queries it.
inline Ventana Show{"frmConTerOrg"};
// Opened for one declaration (the query of officialised declarations): queried at once,
// the identifier fixed, modal over the calling form.
inline Entrada<void(const std::string& iddt, forms::Form& owner)> CallTerOrgFrm{
    "frmConTerOrg.CallTerOrgFrm"};

}  // namespace later::frmConTerOrg
