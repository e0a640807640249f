#pragma once

namespace budget {

// Installs the group's entry points that earlier groups call.
void Install();

}  // namespace budget
