#pragma once

namespace items {

// Installs the group's entry points that earlier groups call (ItemDb: CargaLCF, EstadoItems,
// ExistePtr, BorraDatosLiq; the description window; the suffix validator's maker; the
// cancellation checks and the quota writer of BatchFnc).
void Install();

}  // namespace items
