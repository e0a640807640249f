#pragma once

namespace declaration {

// Installs the cover sheet's entry points (later::FCaratula).
void InstallCaratula();

}  // namespace declaration
