#pragma once
// The calendar picker "Calendario": one month at a time between January 1900 and
// December 2100, chosen with a month list and a year list or by paging the grid. One
// instance serves every entry control of the process.
#include <array>
#include <cstdint>

#include "forms/forms.h"
#include "rt/date.h"

namespace dorquin {

class FODay : public forms::Form {
  public:
    static constexpr int kPrimerAnio = 1900;
    static constexpr int kUltimoAnio = 2100;

    FODay();

    // Shows the calendar on pDate (today when it is the empty date, clamped to the
    // calendar's years). -1 when the user accepted a date, which then replaces pDate;
    // -3 otherwise. The clamped date reaches the caller either way.
    int16_t PUB_RunCalender(rt::Date& pDate);

    const rt::Date& FechaElegida() const { return elegida_; }

    forms::Label& LAMes;
    forms::ComboBox& COMes;
    forms::ComboBox& COAnio;
    std::array<forms::Label*, 7> LADias{};  // Sunday … Saturday
    forms::Frame& Marco;
    forms::MonthCalendar& Calendario;
    forms::CommandButton& SCAceptar;
    forms::CommandButton& SCsalir;

  private:
    void IniciaCalendario(rt::Date& pDate);
    void Titulo();

    rt::Date elegida_;
};

}  // namespace dorquin
