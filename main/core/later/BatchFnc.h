#pragma once
// The PAC/origin format rules of the batch functions. Installed at start-up by the group
// that builds them; until then each entry fails plainly as not available.
#include <string>

#include "core/later/Entrada.h"
#include "rt/decimal.h"

namespace later::BatchFnc {

// (country code) → the partner's name in group PAYMRC; "" when it is no partner.
inline Entrada<std::string(const std::string& pais)> DescPaisMercosur{"BatchFnc.DescPaisMercosur"};
// (certificate number, country code, error text out) → the number has the partner's format.
inline Entrada<bool(const std::string& numero, const std::string& pais, std::string& error)>
    ValidaFormatoPACMercosur{"BatchFnc.ValidaFormatoPACMercosur"};

// ---- The tariff call's amount under suspension ----
// (amount, out result) → the amount when the open declaration's destination type
// suspends, else 0; false after its message when the type has no valid row.
inline Entrada<bool(const rt::Decimal& monto, rt::Decimal& resultado)> MontoSuspension{
    "BatchFnc.MontoSuspension"};

}  // namespace later::BatchFnc
