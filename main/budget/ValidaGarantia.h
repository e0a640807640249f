#pragma once
// The check of one guarantee line against the customs server ("sd_gar") and the per-motive
// amounts of MOTMEM.LOG, shared by the general budget and the post-shipment budget.
#include <string>

#include "rt/decimal.h"

namespace budget {

struct LineaGarantia {
    std::string numero;     // guarantee identifier (12 characters)
    std::string motivo;     // motive code
    rt::Decimal monto;      // amount applied
    rt::Decimal saldo;      // balance still to guarantee
    std::string titular;    // CUIT the guarantee must belong to
    std::string tipcmaDol;  // account type the guarantee must have (TIPCMA option 1)
};

// True accepts the line and books its amount on the motive's row of MOTMEM.LOG; every
// refusal shows its own message and changes nothing.
bool ValidaGarantia(const LineaGarantia& l);

// Gives a line's amount back to its motive in MOTMEM.LOG (nothing for a motive of MOTGAR
// option 10); false, after the box "No se pudo reconstruir informacion necesaria", when
// the file or the motive's row is missing.
bool DevuelveMotMem(const std::string& motivo, const rt::Decimal& monto);

}  // namespace budget
