#pragma once
// The post-shipment PAC/ROM certification form. Installed at start-up by the group that
// builds it; until then each entry fails plainly as not available.
#include "core/later/Entrada.h"

namespace later::FPostPac {

// (owner) → the form shown modally over the post-shipment cover; its flag gOkPostPac,
// true only when the broker's PAC/ROM lines were accepted.
inline Entrada<bool(forms::Form& owner)> InitForm{"FPostPac.InitForm"};

}  // namespace later::FPostPac
