#pragma once

namespace tables {

// Installs the group's entry points: the reference-table download, the table
// maintenance, backup and restore, the destination-type agency and the main window's
// zip component.
void Install();

}  // namespace tables
