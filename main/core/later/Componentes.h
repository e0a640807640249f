#pragma once
// The invisible components of the main window that later subsystems make: the
// connection client (control TekalSp), the smart card (RalvecTrjChipM1), the zip
// archive (GZip) and the interchange writer (ZintelDll). The main window makes each one
// whose maker is installed when it loads.
#include "core/later/Entrada.h"
#include "farlo/farlo.h"
#include "rt/variant.h"
#include "trelvin/trelvin.h"

namespace later {

// The connection client (control TekalSp): the connection library's interface.
using IFarlo = farlo::IFarlo;
// The card control (control RalvecTrjChipM1): the card library's interface.
using IRalvecTrjChipM = trelvin::IRalvecTrjChipM;

namespace Componentes {
// Makers, by the control's name; TekalSp makes an IFarlo.
inline Entrada<rt::ObjectPtr()> TekalSp{"TekalSp"};
inline Entrada<rt::ObjectPtr()> RalvecTrjChipM1{"RalvecTrjChipM1"};
inline Entrada<rt::ObjectPtr()> GZip{"GZip"};
inline Entrada<rt::ObjectPtr()> ZintelDll{"ZintelDll"};
}  // namespace Componentes

}  // namespace later
