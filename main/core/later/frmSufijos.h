#pragma once
// The value-suffix picker window of the item group: the owner of the input dialog
// while it is shown. Referring to it creates it (hidden) when it does not exist yet;
// the item group installs that reference at start-up.
#include "core/later/Entrada.h"

namespace later::frmSufijos {

inline Entrada<forms::Form&()> Ventana{"frmSufijos"};

}  // namespace later::frmSufijos
