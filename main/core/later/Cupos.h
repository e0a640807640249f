#pragma once
// The export quota check of an item priced on the tariff server. Installed at start-up by
// the group that builds it; until then it fails plainly as not available.
#include <memory>
#include <string>

#include "core/later/Entrada.h"
#include "rt/decimal.h"

namespace melquin {
class IVars;
}

namespace later::Cupos {

// (quotas answered, quota V, its description, quota L, its description, agreement code,
// agreement code V (these six answered), declared unit, declared quantity, FOB in the
// liquidation currency, importer or exporter, broker's CUIT, tariff position,
// import/export code) → false when the item is refused.
inline Entrada<bool(const std::shared_ptr<melquin::IVars>& cupos, std::string& cupoV,
                    std::string& descCupoV, std::string& cupoL, std::string& descCupoL,
                    std::string& codAcu, std::string& codAcuV, const std::string& unidad,
                    const rt::Decimal& cantidad, const rt::Decimal& fob, const std::string& cuitImp,
                    const std::string& cuitDespachante, const std::string& posicion,
                    const std::string& impExp)>
    ControlCupos{"Cupos.ControlCupos"};

}  // namespace later::Cupos
