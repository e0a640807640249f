#pragma once
// Manual liquidations. Installed at start-up by the group that builds it; until then
// each entry fails plainly as not available.
#include <string>

#include "core/later/Entrada.h"

namespace later::LiqMan {

inline Entrada<void(const std::string& iddt)> BorraLiquidacion{"LiqMan.BorraLiquidacion"};

}  // namespace later::LiqMan
