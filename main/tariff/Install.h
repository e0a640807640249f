#pragma once

namespace tariff {

// Installs the group's entry points that earlier groups call.
void Install();

}  // namespace tariff
