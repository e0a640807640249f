#pragma once

namespace items {

// Installs the group's entry points that earlier groups call (ItemDb: CargaLCF, EstadoItems,
// ExistePtr, BorraDatosLiq; the description window; the suffix validator's maker).
void Install();

}  // namespace items
