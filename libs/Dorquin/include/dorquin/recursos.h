#pragma once
// The library's own string table: its messages, titles and window texts.
#include <string>

namespace dorquin {

namespace res {
inline constexpr int kTituloError = 111;  // "Error:"
inline constexpr int kTituloInfo = 112;   // "Informacion:"
inline constexpr int kDebeIngresar = 114;
inline constexpr int kFechaIncorrecta = 115;
inline constexpr int kFechaMenor3000 = 116;
inline constexpr int kSoloEnteros = 117;
inline constexpr int kSoloEnterosDecimales = 118;
inline constexpr int kTituloLista = 119;
inline constexpr int kBuscador = 121;
inline constexpr int kSalir = 122;
inline constexpr int kErrorControl = 123;
inline constexpr int kValorIncorrecto = 124;
inline constexpr int kTituloCalendario = 125;
inline constexpr int kLargoFijo = 126;
inline constexpr int kEnero = 130;  // … 141 Diciembre
inline constexpr int kLunes = 142;  // … 147 Sab
inline constexpr int kDomingo = 148;
inline constexpr int kSinLista = 149;
inline constexpr int kAdvertencia = 150;
inline constexpr int kNumeroInvalido = 151;
inline constexpr int kFueraDeRango = 152;
inline constexpr int kFechaMayor1800 = 153;
inline constexpr int kSoloPositivos = 154;
}  // namespace res

// The text of string resource `id`; raises 326 for an id the table does not hold.
std::string Recurso(int id);

}  // namespace dorquin
