#pragma once
// The state of the post-shipment item form that other groups read. Installed at start-up by
// the group that builds the form; until then each entry fails plainly as not available.
#include <string>

#include "core/later/Entrada.h"

namespace later::FPostItem {

// The post-shipment declaration of the form (gIddt) and the item in course (gNart).
inline Entrada<std::string()> gIddt{"FPostItem.gIddt"};
inline Entrada<std::string()> gNart{"FPostItem.gNart"};
// (owner, IDDT, external identifier, selectivity circuit, officialisation date
// "dd/mm/yyyy"): the item form shown modally over the post-shipment cover, on its
// first item; it returns when the form is closed.
inline Entrada<void(forms::Form& owner, const std::string& iddt, const std::string& iddtext,
                    const std::string& cddtcirvis, const std::string& dddtoficia)>
    InitForm{"FPostItem.InitForm"};

}  // namespace later::FPostItem
