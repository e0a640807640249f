#pragma once

namespace declaration {

// Installs the group's entry points that earlier groups call (later::BCompartido, the
// declaration picker later::FEligeIddt).
void Install();

}  // namespace declaration
