#pragma once
// The post-shipment window. Installed at start-up by the group that builds it; until then
// each entry fails plainly as not available.
#include <string>

#include "ado/recordset.h"
#include "core/later/Entrada.h"
#include "rt/decimal.h"

namespace later::FPostCar {

inline Ventana InitForm{"FPostCar.InitForm"};
// The post-shipment declaration's DCN rows as the cover loaded them (grsDCNORI); its
// users set and remove its filter.
inline Entrada<ado::RecordsetPtr()> grsDCNORI{"FPostCar.grsDCNORI"};
// DDT.IDDT of the declaration loaded for post-shipment; while the window is not built,
// callers take the entry's absence as an empty identifier.
inline Entrada<std::string()> gIddt{"FPostCar.gIddt"};
// The declaration's ART rows as the cover loaded them (gRsArt); nullptr when it has none.
inline Entrada<ado::RecordsetPtr()> gRsArt{"FPostCar.gRsArt"};
// The DCN rows as the item form changes them (grsDCN: the same object as grsDCNORI).
inline Entrada<ado::RecordsetPtr()> grsDCN{"FPostCar.grsDCN"};
// The caption of the cover's "Fob Total" label.
inline Entrada<std::string()> LaMddtfobDesc{"FPostCar.LaMddtfobDesc"};
// (IDDT, FOB, freight and insurance totals) → freight and insurance spread over the
// declaration's items in proportion to FOB; false when it has no items.
inline Entrada<bool(const std::string& iddt, const rt::Decimal& fob, const rt::Decimal& flete,
                    const rt::Decimal& seguro)>
    ProrrateaItems{"FPostCar.ProrrateaItems"};

}  // namespace later::FPostCar
