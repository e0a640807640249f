#pragma once
// CruceExpo: the checks of a typed export declaration identifier made by the cross-check
// screen (the rate routines of the same module live with the budget). Both are silent:
// the screen chooses its message.
#include <string>

namespace forms {
class Label;
}

namespace CruceExpo {

// Length 16, year (1-2) and sequence (10-15) numeric under the regional test, office
// (3-5) the connection's, check letter (16) that of characters 1-15.
bool ValidaIddtExt(const std::string& id);

// Characters 6-9 an export destination type valid at the operation date; then the type
// and its description go into the two labels (untouched otherwise). Database errors
// reach the caller.
bool ValidaDestinacion(const std::string& id, forms::Label& tipo, forms::Label& descripcion);

}  // namespace CruceExpo
