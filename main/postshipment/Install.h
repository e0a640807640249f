#pragma once

namespace postshipment {

// Installs the group's entry points that earlier groups call.
void Install();

}  // namespace postshipment
