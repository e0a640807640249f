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
    return v.ToDate().DatePart();
}

std::string TextoDeCampo(const dorquin::Dorquin& campo) {
    const auto f = DeCampo(campo);
    return f ? f->ToDmy() : campo.Text();
}

}  // namespace Fechas
