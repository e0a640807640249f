#pragma once
// Printing of declarations. Installed at start-up by the group that builds it; until then
// each entry fails plainly as not available.
#include <cstdint>
#include <string>

#include "core/later/Entrada.h"

namespace later::Impresion {

// The number of printers installed.
inline Entrada<int()> Impresoras{"Printers.Count"};
// The print dialog: false when no printer is installed, true once it has closed.
inline Entrada<bool(int16_t operacion, const std::string& canal, const std::string& sucursal,
                    const std::string& marcaColor, const std::string& idOrigen,
                    const std::string& idProvisorio, const std::string& fechaOficializacion,
                    const std::string& organismo, const std::string& estado)>
    ImprimirDeclaracion{"frmNewImpresion.ImprimirDeclaracion"};
inline Ventana frmImpArchivo{"frmImpArchivo"};
inline Entrada<void()> ImprimirReversos{"Impresiones.ImprimirReversos"};

}  // namespace later::Impresion
