#pragma once
// The post-shipment window. Installed at start-up by the group that builds it; until then
// each entry fails plainly as not available.
#include <string>

#include "ado/recordset.h"
#include "core/later/Entrada.h"

namespace later::FPostCar {

inline Ventana InitForm{"FPostCar.InitForm"};
// The post-shipment declaration's DCN rows as the cover loaded them (grsDCNORI); its
// users set and remove its filter.
inline Entrada<ado::RecordsetPtr()> grsDCNORI{"FPostCar.grsDCNORI"};
// DDT.IDDT of the declaration loaded for post-shipment; while the window is not built,
// callers take the entry's absence as an empty identifier.
inline Entrada<std::string()> gIddt{"FPostCar.gIddt"};

}  // namespace later::FPostCar
