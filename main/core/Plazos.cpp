/*
 * Turns a term into a due date by stretching working days into calendar days and adding them to
 * the start date. CalculaPlazo picks the way of counting, DiasCorridos walks the days, and
 * EsFeriado checks weekdays against the office's holidays, which are read once per call.
 */
#include "core/Plazos.h"

#include "core/CDataBase.h"
#include "core/Fechas.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"

namespace Plazos {

std::string CalculaPlazo(const std::string& oficina, std::string& fecha, int16_t plazo) {
    if (plazo >= 30) return Fechas::SumaDias(fecha, plazo);
    // Must run before the addition, because an empty fecha is filled in here and SumaDias then
    // starts from it.
    const int16_t dias = DiasCorridos(oficina, fecha, plazo);
    return Fechas::SumaDias(fecha, dias);
}

int16_t DiasCorridos(const std::string& oficina, std::string& fecha, int16_t plazo) {
    if (plazo > 30) return plazo;
    CDataBase& db = Globales::DataBase();
    db.DBDate(fecha);
    const rt::Date inicio = rt::Date::Parse(fecha);
    ado::RecordsetPtr feriados;
    db.GetRs("SELECT * FROM DHA WHERE CDHACODBUR = ? AND DDHA >= ?",
             {rt::Variant(oficina), rt::Variant(inicio)}, feriados);
    int saltados = 0;
    int examinados = 0;
    // The start day is examined too, and each skipped day lengthens the walk by one. From a Friday
    // with a term of 1 and no holidays, Saturday and Sunday are skipped, four days are examined
    // and the result is 3, which lands on Monday.
    for (rt::Date d = inicio; examinados < saltados + plazo + 1; d = d.AddDays(1)) {
        const int dia = d.Weekday();
        if (dia == 1 || dia == 7 || EsFeriado(d, feriados)) ++saltados;
        ++examinados;
    }
    feriados->Close();
    return static_cast<int16_t>(plazo + saltados);
}

bool EsFeriado(const rt::Date& fecha, const ado::RecordsetPtr& feriados) {
    if (feriados->Bof() && feriados->Eof()) return false;
    feriados->MoveFirst();
    bool es = false;
    for (; !feriados->Eof(); feriados->MoveNext()) {
        if (UtilFnc::NzFecha(feriados->Value("DDHA")) == fecha) {
            es = true;
            break;
        }
    }
    feriados->MoveFirst();
    return es;
}

}  // namespace Plazos
