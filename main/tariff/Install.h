#pragma once

class CMarcarDesp;

namespace tariff {

// Installs the group's entry points that earlier groups call.
void Install();

// The marks and rules of the item the item form holds: its item load fills them.
CMarcarDesp& MarcasDelItem();

}  // namespace tariff
