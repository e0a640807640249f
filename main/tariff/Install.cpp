#include "tariff/Install.h"

#include <memory>

#include "core/Globales.h"
#include "core/later/CruceExpo.h"
#include "core/later/FItem.h"
#include "core/later/Presupuesto.h"
#include "items/CAraCall.h"
#include "tariff/CAraCall.h"
#include "tariff/CMarcarDesp.h"
#include "tariff/CalculaCotiz.h"

namespace tariff {

CMarcarDesp& MarcasDelItem() {
    static CMarcarDesp marcas;
    return marcas;
}

void Install() {
    items::NuevoAraCall.Install(
        []() -> std::unique_ptr<items::CAraCall> { return std::make_unique<CAraCall>(); });
    items::NuevoMarcarDesp.Install([] { return std::make_shared<CMarcarDesp>(); });
    later::CMarcarDesp::LoadMarcas.Install([](const std::string& iddt, const std::string& nart) {
        MarcasDelItem().LoadMarcas(iddt, nart);
    });
    later::CMarcarDesp::LoadReglas.Install([](const std::string& iddt, const std::string& nart) {
        MarcasDelItem().LoadReglas(iddt, nart);
    });

    later::CruceExpo::CalculoCotizacion.Install(CruceExpo::CalculoCotizacion);
    later::CalculaCotiz::LimpiaCotizaciones.Install(CalculaCotiz::LimpiaCotizaciones);
    // The conversion always shows its failures; it converts for the open declaration.
    later::CalculaCotiz::ConvLiqDolar.Install([](const rt::Decimal& monto, rt::Decimal& resultado,
                                                 const std::string& fecha, std::string&) {
        return CalculaCotiz::ConvLiqDolar(monto, resultado, fecha, Globales::gCstaImpExp);
    });
}

}  // namespace tariff
