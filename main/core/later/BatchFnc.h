#pragma once
// The PAC/origin format rules of the batch functions. Installed at start-up by the group
// that builds them; until then each entry fails plainly as not available.
#include <string>

#include "core/later/Entrada.h"

namespace later::BatchFnc {

// (country code) → the partner's name in group PAYMRC; "" when it is no partner.
inline Entrada<std::string(const std::string& pais)> DescPaisMercosur{"BatchFnc.DescPaisMercosur"};
// (certificate number, country code, error text out) → the number has the partner's format.
inline Entrada<bool(const std::string& numero, const std::string& pais, std::string& error)>
    ValidaFormatoPACMercosur{"BatchFnc.ValidaFormatoPACMercosur"};

}  // namespace later::BatchFnc
