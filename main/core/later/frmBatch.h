#pragma once
// The total validation of a declaration's items. Installed at start-up by the group that builds it;
// until then each entry fails plainly as not available.
#include <string>

#include "core/later/Entrada.h"

namespace later::frmBatch {

inline Entrada<void(const std::string& gIdRed, const std::string& iddt)> InitForm{
    "frmBatch.InitForm"};

}  // namespace later::frmBatch
