#pragma once

namespace revenue {

// Installs the group's entry points that earlier groups call.
void Install();

}  // namespace revenue
