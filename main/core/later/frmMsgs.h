#pragma once
// The window of the customs messages of the server logon. Installed at start-up by the group that
// builds it; until then each entry fails plainly as not available.
#include "core/later/Entrada.h"

namespace later::frmMsgs {

inline Entrada<void(forms::Form* pParent, bool pSilent)> InitForm{"frmMsgs.InitForm"};

}  // namespace later::frmMsgs
