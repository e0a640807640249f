#pragma once
// The test tariff server's answer to a manual liquidation: one NTAX step whose rows are
// the priced concepts (code, obligation, -, percentage, amount, base, motive); the rows of
// obligation "C" are the benefits the control puts in RBnf.
#include <string>
#include <vector>

#include "testsupport/tariff_server.h"

namespace testsupport {

struct ConceptoLiquidado {
    std::string codigo, obligacion, porcentaje, importe, base, motivo;
};

inline TariffStep RespuestaLiqManual(const std::vector<ConceptoLiquidado>& conceptos) {
    TariffRows filas;
    for (const auto& c : conceptos)
        filas.push_back({c.codigo, c.obligacion, "", c.porcentaje, c.importe, c.base, c.motivo});
    return TariffServer::Answer("NTAX", filas);
}

}  // namespace testsupport
