#pragma once
// The checks of a typed declaration identifier that the export cross-check makes before it
// asks the server. Layout of the 16 characters: year (1-2, numeric), customs office
// (3-5, the connection's), destination type (6-9), sequence number (10-15, numeric), the
// check letter of characters 1-15 (16). The module's exchange-rate routines live with the
// tariff call (tariff/CalculaCotiz.h).
#include <string>

namespace forms {
class Label;
}

namespace CruceExpo {

// True when the identifier has the layout above; silent, no database or server access.
bool ValidaIddtExt(const std::string& id);

// True when characters 6-9 are an export destination type (IMPEXP option 1) valid at the
// operation date (from DSTAEFF, before DSTAFIN); the type and its description then go
// into the two labels of the cross-check. Otherwise false and the labels keep their
// captions. No message; database errors reach the caller.
bool ValidaDestinacion(const std::string& id, forms::Label& laIsta, forms::Label& laDescDest);

}  // namespace CruceExpo
