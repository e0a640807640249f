#pragma once
// The package-list loaders of the packages form: the deposit entry's packages from the server
// ("sd_bul"), the declaration's stored lines, or the lines of the chosen manifest title. They
// fill the list only; the lines reach BUL when the broker confirms the form.
#include <string>

#include "packages/FBultos.h"

namespace packages::BultosManifiesto {

// The deposit entry's packages into the empty list, then the lines locked → they loaded.
bool RecargaBultos(FBultos& f);
// "sd_bul" for the form's deposit entry, one list line per package → lines came whose
// quantities do not sum to 0 (5030, 5032 otherwise).
bool CargaBultosSrv(FBultos& f);
// The stored lines and, unless the form is opening with them or the packages part is valid,
// the lines of the chosen title in their place → the list was filled.
bool CargaBultosLineas(FBultos& f, bool& inicial);

}  // namespace packages::BultosManifiesto
