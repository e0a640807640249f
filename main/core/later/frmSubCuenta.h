#pragma once
// The sub-account window of payments and guarantees. Installed at start-up by the group that builds
// it; until then each entry fails plainly as not available.
#include <string>

#include "core/later/Entrada.h"
#include "rt/decimal.h"

namespace later::frmSubCuenta {

inline Entrada<void(const std::string& origen, const std::string& tipoSubcuenta,
                    forms::Form* llamador, bool pAduanaLocal, forms::Form& owner)>
    InitForm{"frmSubCuenta.InitForm"};

// The deposit a caller's query chose (year, kind and means empty: none) and its balance.
struct Deposito {
    std::string gpYear, gpSubCta, gpMedioDep, gpNroDep;
    rt::Decimal gpSaldo;
};
// (importer CUIT, importer name, call origin, sub-account kind, owner, local-office flag) →
// the deposit chosen; the query is unloaded before it returns.
inline Entrada<Deposito(const std::string& cuit, const std::string& nombre,
                        const std::string& origen, const std::string& tipoSubcuenta,
                        forms::Form& owner, bool pAduanaLocal)>
    Consulta{"frmSubCuenta.Consulta"};

}  // namespace later::frmSubCuenta
