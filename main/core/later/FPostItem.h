#pragma once
// The state of the post-shipment item form that other groups read. Installed at start-up by
// the group that builds the form; until then each entry fails plainly as not available.
#include <string>

#include "core/later/Entrada.h"

namespace later::FPostItem {

// The post-shipment declaration of the form (gIddt) and the item in course (gNart).
inline Entrada<std::string()> gIddt{"FPostItem.gIddt"};
inline Entrada<std::string()> gNart{"FPostItem.gNart"};

}  // namespace later::FPostItem
