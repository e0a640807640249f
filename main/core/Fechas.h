#pragma once
// Fechas: day arithmetic on date texts, the operation date and the date of an entry field.
#include <cstdint>
#include <optional>
#include <string>

#include "rt/date.h"

namespace dorquin {
class Dorquin;
}

namespace Fechas {

// The date `dias` days after the date text, as "dd/mm/yyyy"; "" when the text is no date.
std::string SumaDias(const std::string& fecha, int16_t dias);

// The operation date of the program's database.
rt::Date Operacion();

// The day a date field holds; none when it holds no date.
std::optional<rt::Date> DeCampo(const dorquin::Dorquin& campo);
// The field's date as "dd/mm/yyyy", else the text it shows.
std::string TextoDeCampo(const dorquin::Dorquin& campo);
// The message a From/To pair of date fields refuses the one checked with (`esDesde`: the
// From field): From after the operation date 5206, after To 5204; To after the operation
// date 5207, before From 5205; 0 when it passes. An empty field passes.
int32_t ErrorRango(const dorquin::Dorquin& desde, const dorquin::Dorquin& hasta, bool esDesde);

}  // namespace Fechas
