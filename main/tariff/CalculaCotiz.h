#pragma once
// Exchange rates: one "sd_impco" conversion between two currencies at a date, and the two
// rates the program holds (the liquidation currency against the local currency and
// against the dollar) with the conversions that use them, fetching a rate only while it
// is not held above 0. The held rates are dropped at connection and disconnection.
//
// error: empty on entry shows failures in message boxes; any other text (callers pass
// "0") is silent and receives the failure's message on failure. Out values are written
// only on success.
#include <string>

#include "rt/decimal.h"
#include "rt/variant.h"

namespace CruceExpo {

// One "sd_impco" call: `monto` in `desde` expressed in `hacia` at `fecha`, and the rate.
bool CalculoCotizacion(const std::string& desde, const std::string& hacia, const std::string& fecha,
                       const rt::Decimal& monto, const std::string& tipo, const std::string& impExp,
                       rt::Decimal& convertido, rt::Decimal& cotizacion, std::string& error);
// Fetches the dollars per unit of the liquidation currency into the held dollar rate.
bool CotizacionDolar(const std::string& fecha, const std::string& impExp, std::string& error);

}  // namespace CruceExpo

namespace CalculaCotiz {

// Fetches the local currency per unit of the liquidation currency into the held rate.
bool CotizacionLiq(const std::string& fecha, const std::string& impExp, std::string& error);
// The held liquidation rate: Empty while never fetched, else the decimal (no call).
rt::Variant GetCotLiq();
// Liquidation currency into local currency at the operation date (no rounding).
bool ConvLocal(const rt::Decimal& monto, rt::Decimal& resultado, const std::string& impExp,
               std::string& error);
// Liquidation currency into dollars (no rounding).
bool ConvDolar(const rt::Decimal& monto, rt::Decimal& resultado, const std::string& fecha,
               const std::string& impExp, std::string& error);
// Dollars into local currency, and local currency into dollars, rounded to 2 decimals;
// failures are shown in message boxes.
bool ConvLiqDolar(const rt::Decimal& monto, rt::Decimal& resultado, const std::string& fecha,
                  const std::string& impExp);
bool ConvDolarLiq(const rt::Decimal& monto, rt::Decimal& resultado, const std::string& fecha,
                  const std::string& impExp);
// Drops both held rates (at connection and disconnection; tests).
void LimpiaCotizaciones();

}  // namespace CalculaCotiz
