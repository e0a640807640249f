#pragma once
// The exchange-rate conversion of the budget group. Installed at start-up by the group
// that builds it; until then it fails plainly as not available.
#include <string>

#include "core/later/Entrada.h"
#include "rt/decimal.h"

namespace later::CruceExpo {

// (from currency, to currency, date, amount, kind, import/export indicator, converted
// amount out, rate in/out, error code) → converted; a refusal is shown, or handed back
// when the error code is not empty.
inline Entrada<bool(const std::string& desde, const std::string& hasta, const std::string& fecha,
                    const rt::Decimal& monto, const std::string& tipo,
                    const std::string& impExp, rt::Decimal& convertido, rt::Decimal& cotizacion,
                    std::string& error)>
    CalculoCotizacion{"CruceExpo.CalculoCotizacion"};

}  // namespace later::CruceExpo
