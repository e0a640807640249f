#pragma once
// BPost: the post-shipment routines that the cover shares with the item form and the
// item budget: whether the items differ from those loaded, the column sum of the load,
// the test for a manual liquidation in the tariff results, and the box that names the
// installation holding a declaration.
#include <optional>
#include <string>

#include "ado/recordset.h"
#include "rt/date.h"
#include "rt/decimal.h"

namespace arancel {
class IVedidoz;
}
namespace melquin {
class IVars;
}

namespace BPost {

// True when the two rows (each record set on a row) agree in the nine change columns
// (FOB, both adjustments, both imported inputs, the four quantities; Null as 0).
bool ComparaItem(ado::Recordset& a, ado::Recordset& b);
// True when the declaration's ART rows differ from `cargados` (the rows as the cover
// loaded them, nullptr for none): another count, or a pair that ComparaItem refuses.
// False when the declaration has no ART row. Leaves `cargados` where the walk stopped.
bool ItemsModificados(const std::string& iddt, const ado::RecordsetPtr& cargados);
// The sum of the column over the rows whose key column holds the key (and whose NART
// is the item, when one is given); 0 when nothing matches. Table and columns are
// checked against the schema (an unknown name raises); the values are bound.
rt::Decimal SumaCampo(const std::string& tabla, const std::string& campo,
                      const std::string& campoClave, const std::string& clave,
                      const std::string& item);
// True when the item results hold "LMAN" or "LIQM" with the value "S"; `tipo` gets the
// name found first.
bool HayLiqManual(melquin::IVars* resultados, std::string& tipo);
bool HayLiqManual(arancel::IVedidoz& control, std::string& tipo);
// The cut-over date of the post-shipment rules: the date part of the description of
// option 1 of "FIS" (a time it holds does not count); none when it is no date.
std::optional<rt::Date> FechaCorte();

}  // namespace BPost
