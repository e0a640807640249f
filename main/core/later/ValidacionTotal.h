#pragma once
// What the total validation of a declaration's items asks of the items group. Installed
// at start-up by the items group; until then each entry fails plainly as not available.
#include <string>

#include "core/later/Entrada.h"

namespace later::BatchFnc {

// (item number, item type, error code out, the item's sub-item mark CArtSBItem) → the
// item's stored description and label fit the destination-type rules; false hands back
// the code (2238-2243). Rows that do not fit the item are deleted.
inline Entrada<bool(const std::string& nart, const std::string& tipoItem, std::string& error,
                    const std::string& cArtSBItem)>
    ValidaDescYRotuloBatch{"BatchFnc.ValidaDescYRotuloBatch"};

}  // namespace later::BatchFnc
