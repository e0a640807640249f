#pragma once
// The exchange-rate lookup of the export cross-check module, which the groups before the
// tariff group call. Installed at start-up by the tariff group; until then it fails
// plainly as not available.
#include <string>

#include "core/later/Entrada.h"
#include "rt/decimal.h"

namespace later::CruceExpo {

// (from currency, to currency, date, amount, kind, import/export code, out converted
// amount, out rate, error text: empty shows failures, else silent and receives the
// message) → one "sd_impco" conversion.
inline Entrada<bool(const std::string& desde, const std::string& hacia, const std::string& fecha,
                    const rt::Decimal& monto, const std::string& tipo, const std::string& impExp,
                    rt::Decimal& convertido, rt::Decimal& cotizacion, std::string& error)>
    CalculoCotizacion{"CruceExpo.CalculoCotizacion"};

}  // namespace later::CruceExpo
