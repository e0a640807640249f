#pragma once
// Destination-type attributes of the reference tables. Installed at start-up by the group that
// builds it; until then each entry fails plainly as not available.
#include <string>

#include "core/later/Entrada.h"

namespace later::TipoDest {

// (destination type, date, agency text by reference) → the type names an agency.
inline Entrada<bool(const std::string& tipo, const std::string& fecha, std::string& organismo)>
    GetOrganismo{"TipoDest.GetOrganismo"};

}  // namespace later::TipoDest
