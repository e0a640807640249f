#pragma once
// The usage of the item form's fields and the enabling of its tabs and buttons, from
// the form's mode and the GEA row of the destination type and the item type.
#include "ado/recordset.h"
#include "items/IFItem.h"

namespace items {

// A new item: numbered, only the item type, the position and the product code open, the
// item-changed switch set and the item's buttons disabled.
void IndicadoresAlta(IFItem& form);
// The header fields and the tabs from the GEA row valid today for the current
// destination type and the typed item type, which `gea` receives (left open for
// SetItemIndicadoresMon). No row: message 437, header and amounts locked, false.
bool SetItemIndicadoresCab(IFItem& form, ado::RecordsetPtr& gea);
// The amounts tab from the GEA row; in delete mode every amount is read-only.
void SetItemIndicadoresMon(IFItem& form, ado::RecordsetPtr& gea);
// The header fields, and the amount fields, read-only.
void BloqueaCabecera(IFItem& form);
void BloqueaMontos(IFItem& form);

}  // namespace items
