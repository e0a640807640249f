#pragma once
// The tariff-position query window. Installed at start-up by the group that builds it; until then
// each entry fails plainly as not available.
#include <string>

#include "core/later/Entrada.h"

namespace later::frmConPosAra {

inline Ventana InitForm{"frmConPosAra.InitForm"};

}  // namespace later::frmConPosAra

namespace later::frmConPosAra {

// Opens the query modal over the owner with its code field preset to the position and its
// date field read-only; returns the chosen position (gpPosAran, "" when none) once the
// query has been unloaded.
inline Entrada<std::string(forms::Form& owner, const std::string& posicion)> EligePosicion{
    "frmConPosAra.gpPosAran"};

}  // namespace later::frmConPosAra
