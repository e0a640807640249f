#pragma once

namespace operations {

// Installs the group's entry points that earlier groups call.
void Install();

}  // namespace operations
