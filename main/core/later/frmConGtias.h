#pragma once
// The guarantees query window. Installed at start-up by the group that builds it; until then
// each entry fails plainly as not available.
#include <string>

#include "core/later/Entrada.h"

namespace later::frmConGtias {

inline Entrada<void(const std::string& pEtaGar, const std::string& pTipoGar, forms::Form& owner)>
    InitForm{"frmConGtias.InitForm"};

// The guarantee a caller's query chose in its detail form (gpCGAR_IGAR empty: none).
struct Garantia {
    std::string gpCGAR_IGAR, gpCGAR_CGARMOT, gpCGAR_TOTALD;
};
// (holder CUIT, holder name, owner) → the guarantee chosen, the query fixed to that holder
// and unloaded before it returns.
inline Entrada<Garantia(const std::string& cuit, const std::string& nombre, forms::Form& owner)>
    Consulta{"frmConGtias.Consulta"};

}  // namespace later::frmConGtias
