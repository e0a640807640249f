#pragma once

namespace tables {

// Installs the group's entry points.
void Install();

}  // namespace tables
