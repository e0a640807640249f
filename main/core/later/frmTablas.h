#pragma once
// The reference-table download window. Installed at start-up by the group that builds it; until
// then each entry fails plainly as not available.
#include <string>

#include "core/later/Entrada.h"

namespace later::frmTablas {

inline Entrada<void(const std::string& pRef, forms::Form& pForm)> InitForm{"frmTablas.InitForm"};

}  // namespace later::frmTablas
