/*
 * Turns date texts and entry fields into whole days, which the range check compares with each
 * other and with the operation date.
 */
#include "core/Fechas.h"

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "dorquin/dorquin.h"
#include "rt/date.h"

namespace Fechas {

std::string SumaDias(const std::string& fecha, int16_t dias) {
    const auto d = rt::Date::TryParse(fecha);
    if (!d) return "";
    return d->AddDays(dias).ToDmy();
}

rt::Date Operacion() {
    return rt::Date::Parse(Globales::DataBase().OperDate());
}

std::optional<rt::Date> DeCampo(const dorquin::Dorquin& campo) {
    const rt::Variant v = campo.Value();
    if (v.Type() != rt::VarType::Date) return std::nullopt;
    // Dropping the time makes two fields on the same day compare equal.
    return v.ToDate().DatePart();
}

std::string TextoDeCampo(const dorquin::Dorquin& campo) {
    const auto f = DeCampo(campo);
    return f ? f->ToDmy() : campo.Text();
}

int32_t ErrorRango(const dorquin::Dorquin& desde, const dorquin::Dorquin& hasta, bool esDesde) {
    const auto d = DeCampo(desde);
    const auto h = DeCampo(hasta);
    // The operation date is tested first: From 10/05, To 08/05, operation 09/05 gives 5206
    // checking From, 5205 checking To.
    if (esDesde) {
        if (d && *d > Operacion()) return 5206;
        if (d && h && *d > *h) return 5204;
    } else {
        if (h && *h > Operacion()) return 5207;
        if (h && d && *h < *d) return 5205;
    }
    return 0;
}

}  // namespace Fechas
