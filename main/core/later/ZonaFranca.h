#pragma once
// Free-zone declarations and goods. Installed at start-up by the group that builds it; until then
// each entry fails plainly as not available.
#include <string>

#include "core/later/Entrada.h"

namespace later::ZonaFranca {

inline Ventana MuestraAnulacion{"ZonaFranca.MuestraAnulacion"};
inline Ventana MuestraHistorico{"ZonaFranca.MuestraHistorico"};
inline Entrada<void(const std::string& tipoConsulta, forms::Form& owner)> MuestraMercaderia{
    "ZonaFranca.MuestraMercaderia"};
inline Ventana MuestraPresentacion{"ZonaFranca.MuestraPresentacion"};

}  // namespace later::ZonaFranca
