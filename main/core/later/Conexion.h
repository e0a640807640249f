#pragma once
// The commands of the connection menu and the logon sequences of the server logon. Installed at
// start-up by the group that builds it; until then each entry fails plainly as not available.
#include "core/later/Entrada.h"

namespace later::Conexion {

inline Entrada<void()> MnuConex{"MnuConex"};
inline Entrada<void()> MnuDescon{"MnuDescon"};
inline Entrada<void()> MnuClave{"MnuClave"};
inline Entrada<void()> BMsgOk{"BMsgOk"};
inline Entrada<void()> Conectar{"FMain.Conectar"};
inline Entrada<void()> ConectarTekal{"FMain.ConectarTekal"};
inline Entrada<void()> ConectarClaveFiscal{"FMain.ConectarClaveFiscal"};

}  // namespace later::Conexion
