#pragma once
// Drawback routines that the tariff call needs.
#include <string>

namespace DrawBack {

// The drawback code (STA.CSTADBK, "" for Null) of the destination type valid at the
// operation date; true. Without such a row: message 410, shown when the error text is
// blank, else written into it as "410"; false, and the code is left as it was.
bool ObtieneCstaDbk(const std::string& tipoDest, std::string& codigo, std::string& error);

}  // namespace DrawBack
