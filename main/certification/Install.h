#pragma once

namespace certification {

// Installs the group's entry points that earlier groups call.
void Install();

}  // namespace certification
