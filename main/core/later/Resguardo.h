#pragma once
// Backup and restore of the local database. Installed at start-up by the group that builds it;
// until then each entry fails plainly as not available.
#include "core/later/Entrada.h"

namespace later::Resguardo {

inline Entrada<void()> MnuCopiaResg{"MnuCopiaResg"};
inline Entrada<void()> MnuRecResg{"MnuRecResg"};

}  // namespace later::Resguardo
