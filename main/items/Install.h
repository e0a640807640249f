#pragma once

namespace items {

// Installs the group's entry points that earlier groups call (ItemDb.CargaLCF).
void Install();

}  // namespace items
