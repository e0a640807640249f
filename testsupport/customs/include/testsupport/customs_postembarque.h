#pragma once
// The post-shipment engine's answers of the test customs server: "sd_impco" rates per
// currency into the liquidation currency DOL, and the "sd_cst" variants of the
// late-filing data.
#include <string>

#include "testsupport/customs_services.h"

namespace testsupport::postembarque {

// "OK" with the amount and the rate of EUR (1.25), BRL (0.25) and PES (0.25) into DOL.
void Cotizaciones(CustomsServices& servicios);
// One currency's rate into DOL: line 1 holds the converted 100 and the rate text.
void Cotizacion(CustomsServices& servicios, const std::string& moneda, const std::string& tasa);

enum class Cst {
    Dias,         // "OK" and the settings record with the two day counts
    Rechazo,      // "ERR" with a message
    RechazoMudo,  // "!OK" with an empty message
    SinDatos,     // "OK" and an empty message: no data line
    SoloEstado,   // "!OK" alone: the status line has no message field
};
// The answer of "sd_cst"; fields 12 and 15 of the record carry the day counts.
void Plazos(CustomsServices& servicios, Cst variante, int dias = 5, int adicionales = 3);

}  // namespace testsupport::postembarque
