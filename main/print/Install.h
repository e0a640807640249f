#pragma once

namespace print {

// Installs the group's entry points that earlier groups call.
void Install();

}  // namespace print
