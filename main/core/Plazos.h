#pragma once
// Plazos: due dates of customs terms, in working days of a customs office (no
// Saturdays, Sundays or the office's holidays of table DHA) for short terms and in
// calendar days for long ones.
#include <cstdint>
#include <string>

#include "ado/recordset.h"
#include "rt/date.h"

namespace Plazos {

// The due date "dd/mm/yyyy" of a term starting at the date: calendar days for 30 days
// or more, working days of the office below. An empty date means the operation date
// (written back when the term is counted in working days).
std::string CalculaPlazo(const std::string& oficina, std::string& fecha, int16_t plazo);
// The calendar days that cover a term of working days counted from the date.
int16_t DiasCorridos(const std::string& oficina, std::string& fecha, int16_t plazo);
// True when the date is one of the holidays of the record set (which is put back on
// its first row).
bool EsFeriado(const rt::Date& fecha, const ado::RecordsetPtr& feriados);

}  // namespace Plazos
