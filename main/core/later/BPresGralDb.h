#pragma once
// The general budget's checks of a declaration. Installed at start-up by the group that builds it;
// until then each entry fails plainly as not available.
#include <string>

#include "core/later/Entrada.h"

namespace later::BPresGralDb {

inline Entrada<bool(const std::string& iddt, bool& vedidoz)> ChequeaPrgn{"BPresGralDb.ChequeaPrgn"};
inline Entrada<bool(const std::string& iddt)> VerifDDTPrgn{"BPresGralDb.VerifDDTPrgn"};

}  // namespace later::BPresGralDb
