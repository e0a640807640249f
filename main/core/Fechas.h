#pragma once
// Fechas: day arithmetic on date texts.
#include <cstdint>
#include <string>

namespace Fechas {

// The date `dias` days after the date text, as "dd/mm/yyyy"; "" when the text is no date.
std::string SumaDias(const std::string& fecha, int16_t dias);

}  // namespace Fechas
