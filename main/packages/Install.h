#pragma once

namespace packages {

// Installs the group's entry points that earlier groups call.
void Install();

}  // namespace packages
