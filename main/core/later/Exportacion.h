#pragma once
// Export windows: cargo notice, quotas, crossings, drawback. Installed at start-up by the group
// that builds it; until then each entry fails plainly as not available.
#include "core/later/Entrada.h"

namespace later::Exportacion {

inline Ventana frmAvCarga{"frmAvCarga"};
inline Ventana frmConCupos{"frmConCupos.InitForm"};
inline Ventana frmConsResCupos{"frmConsResCupos.InitForm"};
inline Ventana frmCruceExpo{"frmCruceExpo"};
inline Ventana frmIngDbk{"frmIngDbk.InitForm"};

}  // namespace later::Exportacion
