#pragma once
// The officialisation command. Installed at start-up by the group that builds it; until then
// each entry fails plainly as not available.
#include "core/later/Entrada.h"

namespace later::Oficializacion {

inline Entrada<void()> MnuOfic{"MnuOfic"};

}  // namespace later::Oficializacion
