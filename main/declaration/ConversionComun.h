#pragma once
// What the conversions of declarations share: the CDDTPRD of a destination type's cover
// rules at the operation date, and the refusal of a declaration another installation holds.
#include <string>

namespace conversion {

// The CDDTPRD of the GEN row of the type valid at the operation date; false (and "")
// when there is none. A Null CDDTPRD raises.
bool CddtprdVigente(const std::string& tipo, std::string& cddtprd);
// True when another installation holds the declaration; its lock message is then shown.
bool TomadaPorOtro(const std::string& iddtext);

}  // namespace conversion
