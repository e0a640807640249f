// The engine's calendar on dd/mm/yyyy texts: day numbers from 01/01/1978 = 1, weekdays,
// days added one by one, and dates without their slashes.
#include <cstdio>

#include "engine.h"

namespace murvo {

namespace {

// The whole number at the start of the text's part, stopping at the first non-digit.
int Entero(std::string_view fecha, size_t desde, size_t largo) {
    int n = 0;
    // A short text simply ends the loop, and a part without a leading digit gives 0.
    for (size_t i = desde; i < desde + largo && i < fecha.size(); ++i) {
        if (fecha[i] < '0' || fecha[i] > '9') break;
        n = n * 10 + (fecha[i] - '0');
    }
    return n;
}

}  // namespace

// The 0 in front lets the month number itself be the index.
CCalendario::CCalendario() : meses_{0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31} {}

int CCalendario::EsBisiesto(int y) {
    return ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0) ? 1 : 0;
}

// The parts are read at fixed positions, so day and month need two digits: in "5/3/2020" position
// 3 is a slash and the month comes out as 0.
int CCalendario::ParteDia(std::string_view f) {
    return Entero(f, 0, 2);
}
int CCalendario::ParteMes(std::string_view f) {
    return Entero(f, 3, 2);
}
int CCalendario::ParteAnio(std::string_view f) {
    return Entero(f, 6, 4);
}

int CCalendario::NumeroDia(std::string_view fecha) const {
    static constexpr int kAntes[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const int d = ParteDia(fecha), m = ParteMes(fecha), y = ParteAnio(fecha);
    const int antes = (m >= 1 && m <= 12) ? kAntes[m - 1] : 0;
    // kAntes counts February as 28 days and the divisions count only the leap days of earlier
    // years, so this year's own is added from March on. For 01/01/1978: 1 + 721970 + 494 - 19 + 4
    // - 722449 = 1.
    const int l = (EsBisiesto(y) && m >= 3) ? 1 : 0;
    return d + 365 * y + (y - 1) / 4 - (y - 1) / 100 + (y - 1) / 400 + antes + l - 722449;
}

// Day 1 was a Sunday, so 0 is Sunday and 6 Saturday, for day numbers from 1 up.
int CCalendario::DiaSemana(int n) {
    return (n - 1) % 7;
}

int CCalendario::DiasDelMes(int m, int y) const {
    if (m < 1 || m > 12) return 0;
    return meses_[static_cast<size_t>(m)] + ((m == 2 && EsBisiesto(y)) ? 1 : 0);
}

void CCalendario::DiaSiguiente(int& d, int& m, int& y) const {
    if (d == DiasDelMes(m, y)) {
        d = 1;
        if (m == 12) {
            m = 1;
            ++y;
        } else {
            ++m;
        }
    } else {
        ++d;
    }
}

void CCalendario::SumaDias(std::string_view fecha, int dias, std::string& salida) const {
    int y = ParteAnio(fecha), m = ParteMes(fecha), d = ParteDia(fecha);
    // Zero or negative days leave the date unchanged. 30/12/2023 plus 3 gives 02/01/2024.
    for (int i = 0; i < dias; ++i) DiaSiguiente(d, m, y);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d, m, y);
    salida = buf;
}

std::string CCalendario::SinBarras(std::string_view f) {
    const size_t a = f.find('/');
    if (a == std::string_view::npos) return std::string(f);
    const size_t b = f.rfind('/');
    std::string r(f.substr(0, a));
    // With a single slash a equals b and there is no middle part; the test keeps the length from
    // wrapping around.
    if (b > a) r += f.substr(a + 1, b - a - 1);
    r += f.substr(b + 1);
    return r;
}

}  // namespace murvo
