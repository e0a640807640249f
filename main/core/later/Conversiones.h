#pragma once
// The conversions of licences and declarations. Installed at start-up by the group that builds it;
// until then each entry fails plainly as not available.
#include "core/later/Entrada.h"

namespace later::Conversiones {

inline Entrada<void(bool gAux, forms::Form& owner)> frmIC05aIC04{"frmIC05aIC04.InitForm"};
inline Ventana frmLAPI{"frmLAPI"};
inline Ventana frmLAPI2{"frmLAPI2"};

}  // namespace later::Conversiones
