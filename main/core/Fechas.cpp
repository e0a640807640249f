#include "core/Fechas.h"

#include "rt/date.h"

namespace Fechas {

std::string SumaDias(const std::string& fecha, int16_t dias) {
    const auto d = rt::Date::TryParse(fecha);
    if (!d) return "";
    return d->AddDays(dias).ToDmy();
}

}  // namespace Fechas
