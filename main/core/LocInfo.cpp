#include "core/LocInfo.h"

#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "forms/host.h"
#include "loc/locale.h"
#include "rt/error.h"
#include "rt/text.h"
#include "rt/variant.h"

namespace LocInfo {
namespace {

// The item's text when the locale call reports a length above zero.
bool Lee(loc::LCTYPE item, std::string& texto) {
    std::string buffer;
    if (loc::GetLocaleInfo(item, &buffer, 100) <= 0) return false;
    texto = buffer;
    return true;
}

void PrimerCaracter(loc::LCTYPE item, std::string& salida) {
    if (std::string t; Lee(item, t)) salida = rt::Left(t, 1);
}

// The item read as a whole number (the runtime's conversion; text that is no number
// raises type mismatch). False when the item cannot be read.
bool LeeNumero(loc::LCTYPE item, int16_t& valor) {
    std::string t;
    if (!Lee(item, t)) return false;
    valor = rt::Variant(t).ToInteger();
    return true;
}

}  // namespace

void LeeConfigRegional(std::string& patronFecha, std::string& sepDecimal, std::string& sepMiles,
                       std::string& sepFecha, int32_t& agrupacion, int32_t& agrupacionMon,
                       std::string& sepMilesMon, std::string& sepDecimalMon) {
    std::string dia = "DD", mes = "MM", anio = "YYYY";
    sepFecha = "/";
    patronFecha = "DD/MM/YYYY";
    try {
        PrimerCaracter(loc::LOCALE_SDECIMAL, sepDecimal);
        PrimerCaracter(loc::LOCALE_SMONDECIMALSEP, sepDecimalMon);
        PrimerCaracter(loc::LOCALE_STHOUSAND, sepMiles);
        PrimerCaracter(loc::LOCALE_SMONTHOUSANDSEP, sepMilesMon);
        PrimerCaracter(loc::LOCALE_SDATE, sepFecha);

        int16_t n = 0;
        if (LeeNumero(loc::LOCALE_ICENTURY, n) && n == 0) anio = "YY";
        if (LeeNumero(loc::LOCALE_IDAYLZERO, n) && (n == 0 || n == 1)) dia = n ? "DD" : "D";
        if (LeeNumero(loc::LOCALE_IMONLZERO, n) && (n == 0 || n == 1)) mes = n ? "MM" : "M";
        if (LeeNumero(loc::LOCALE_IDATE, n)) {
            if (n == 0) patronFecha = mes + sepFecha + dia + sepFecha + anio;
            if (n == 1) patronFecha = dia + sepFecha + mes + sepFecha + anio;
            if (n == 2) patronFecha = anio + sepFecha + mes + sepFecha + dia;
        }

        if (std::string t; Lee(loc::LOCALE_SGROUPING, t))
            agrupacion = rt::Variant(rt::Left(t, 1)).ToInteger();
        if (std::string t; Lee(loc::LOCALE_SMONGROUPING, t))
            agrupacionMon = rt::Variant(rt::Left(t, 1)).ToInteger();
    } catch (const rt::Error& e) {
        forms::MsgBox(std::to_string(e.Number()) + " - [" + e.Description() + "]",
                      forms::mb::Critical, Frontera::TituloError());
    }
}

bool ValidaConfigRegional() {
    std::string patron, decimal, miles, sepFecha, milesMon, decimalMon;
    int32_t agrupacion = 0, agrupacionMon = 0;
    LeeConfigRegional(patron, decimal, miles, sepFecha, agrupacion, agrupacionMon, milesMon,
                      decimalMon);
    return patron == "DD/MM/YYYY" && decimal == "," && miles == "." && sepFecha == "/" &&
           agrupacion == 3 && agrupacionMon == 3 && milesMon == "." && decimalMon == ",";
}

std::string MensajeConfigRegional() {
    std::string texto;
    for (long id : {802L, 803L, 804L, 805L, 808L, 806L, 807L}) {
        if (!texto.empty()) texto += "\r\n";
        texto += Recursos::LoadResString(id);
    }
    return texto;
}

std::string TituloConfigRegional() {
    return Recursos::LoadResString(801);
}

void MuestraErrorConfigRegional() {
    forms::MsgBox(MensajeConfigRegional(), forms::mb::Critical, TituloConfigRegional());
}

}  // namespace LocInfo
