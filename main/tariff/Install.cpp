#include "tariff/Install.h"

#include "core/Globales.h"
#include "core/later/CruceExpo.h"
#include "core/later/Presupuesto.h"
#include "tariff/CalculaCotiz.h"

namespace tariff {

void Install() {
    later::CruceExpo::CalculoCotizacion.Install(CruceExpo::CalculoCotizacion);
    later::CalculaCotiz::LimpiaCotizaciones.Install(CalculaCotiz::LimpiaCotizaciones);
    // The conversion always shows its failures; it converts for the open declaration.
    later::CalculaCotiz::ConvLiqDolar.Install([](const rt::Decimal& monto, rt::Decimal& resultado,
                                                 const std::string& fecha, std::string&) {
        return CalculaCotiz::ConvLiqDolar(monto, resultado, fecha, Globales::gCstaImpExp);
    });
}

}  // namespace tariff
