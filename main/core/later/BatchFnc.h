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

namespace quimbel {
class IProducto;
}

namespace later::BatchFnc {

// ---- Product-code rules of the item fields
// (code in/out, message code in/out) → the product (EAN) code is acceptable.
inline Entrada<bool(std::string& codigo, std::string& mensaje)> ValidaEAN{"BatchFnc.ValidaEAN"};
// (product, code, NALADISA code, position, origin, suffixes) → True when the product's code,
// NALADISA, NCM, origin and suffixes equal the five texts; raises 73 otherwise.
inline Entrada<bool(quimbel::IProducto& producto, const std::string& codigo,
                    const std::string& naladisa, const std::string& posicion,
                    const std::string& origen, const std::string& sufijos)>
    MatchInfoEANItem{"BatchFnc.MatchInfoEANItem"};

}  // namespace later::BatchFnc
