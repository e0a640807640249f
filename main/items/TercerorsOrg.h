#pragma once
// TercerorsOrg: the intervening agencies (ORG) and the labels allowed per destination
// type (RSR). Both lookups show nothing; the callers decide what a false means.
#include <string>

namespace TercerorsOrg {

// True with the agency's name LAGE when ORG holds the code; false leaves the name as it was.
bool ValidaOrganismo(const std::string& codigo, std::string& descripcion);
// True with the label's description when RSR has a row of the destination type and the
// label code valid at the date; false empties the description. An empty date is the
// operation date and receives it.
bool ValidaRotulo(const std::string& tipo, std::string& fecha, const std::string& rotulo,
                  std::string& descripcion);

}  // namespace TercerorsOrg
