#include "testsupport/customs_postembarque.h"

#include <vector>

namespace testsupport::postembarque {

void Cotizacion(CustomsServices& servicios, const std::string& moneda, const std::string& tasa) {
    servicios.Responde("sd_impco", {moneda, "DOL"}, Ok({{"100", tasa}}));
}

void Cotizaciones(CustomsServices& servicios) {
    Cotizacion(servicios, "EUR", "1.25");
    Cotizacion(servicios, "BRL", "0.25");
    Cotizacion(servicios, "PES", "0.25");
}

void Plazos(CustomsServices& servicios, Cst variante, int dias, int adicionales) {
    switch (variante) {
        case Cst::Dias: {
            std::vector<std::string> registro(19, "0");
            registro[12] = std::to_string(dias);
            registro[15] = std::to_string(adicionales);
            servicios.Responde("sd_cst", {}, Ok({registro}));
            break;
        }
        case Cst::Rechazo:
            servicios.Responde("sd_cst", {}, Err("Servicio suspendido"));
            break;
        case Cst::RechazoMudo:
            servicios.Responde("sd_cst", {}, {{"!OK", ""}, {}});
            break;
        case Cst::SinDatos:
            servicios.Responde("sd_cst", {}, Ok({}, {""}));
            break;
        case Cst::SoloEstado:
            servicios.Responde("sd_cst", {}, NoOk());
            break;
    }
}

}  // namespace testsupport::postembarque
