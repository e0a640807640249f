#pragma once
// The quota check of an item being budgeted: the customs server ("sd_valcupos") says
// whether the item may use the quotas the tariff server named, and names each quota,
// its description and its agreement. Nothing is kept or written locally.
#include <memory>
#include <string>

#include "rt/decimal.h"

namespace melquin {
class IVars;
}

namespace Cupos {

// (the item's quota variables, first quota's code, its description, second quota's code,
// its description, second quota's agreement, first quota's agreement (the six out),
// declared unit, declared quantity, FOB at the budget's rate, importer's or exporter's
// CUIT, broker's CUIT, tariff position, import/export code) → true: checked, or no
// variables and nothing asked. The six results are emptied first. Every failure is
// raised, its source ending in " - Cupos.ControlCupos": 16 when the call fails, -9999
// with the server's text (or message 15) for a refused status ("", "!OK" or "ERR").
bool ControlCupos(const std::shared_ptr<melquin::IVars>& cupos, std::string& cupoV,
                  std::string& descCupoV, std::string& cupoL, std::string& descCupoL,
                  std::string& codAcu, std::string& codAcuV, const std::string& unidad,
                  const rt::Decimal& cantidad, const rt::Decimal& fob, const std::string& cuitImp,
                  const std::string& cuitDespachante, const std::string& posicion,
                  const std::string& impExp);

}  // namespace Cupos
