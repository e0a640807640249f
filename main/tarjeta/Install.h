#pragma once
// The smart-card group: the main window's card control RalvecTrjChipM1 is the Trelvin
// library's object. The composition root calls Install before the start-up runs.

namespace tarjeta {

void Install();

}  // namespace tarjeta
