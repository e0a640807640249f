#pragma once
// The suffix validator of the suffix library, as the shared suffix routines and the item
// routines drive it (CodAdu, ConnectionString, FechaOper, PosVedidozaria, Inicio,
// Sufijos, ProcesarSufijos, Finalizar). The item group installs the maker at start-up;
// until then asking for one fails plainly as not available.
#include <memory>

#include "core/later/Entrada.h"
#include "tiravo/sufval.h"

namespace later {

using ISufVal = tiravo::ISufVal;

namespace SufVal {
// A new validator, made by the library's class identifier; released by its user.
inline Entrada<std::shared_ptr<ISufVal>()> Nuevo{"Tiravo.SufVal"};
}  // namespace SufVal

}  // namespace later
