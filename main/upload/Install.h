#pragma once

namespace upload {

// Installs the group's entry points that earlier groups call.
void Install();

}  // namespace upload
