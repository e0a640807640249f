#pragma once

namespace declaration {

// Installs the group's entry points that earlier groups call (later::BCompartido).
void Install();

}  // namespace declaration
