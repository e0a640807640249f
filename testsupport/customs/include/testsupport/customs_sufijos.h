#pragma once
// The answers of "sg_sufval" (the value-suffix entries a tariff position admits) that the
// suffix library and its callers are tested with, read from fixtures/sufijos/sg_sufval.txt:
// "> position|date" starts the answer to that request key (the position without its check
// letter, the date "yyyymmdd"), the next line is the answer's line 0 (status|message), and
// each further line is one admitted entry (entry|description).
#include "testsupport/customs_services.h"

namespace testsupport::sufijos {

inline constexpr const char* kFecha = "20240315";
// Positions with their check letter, as the suffix library is given them.
inline constexpr const char* kTresGrupos = "8471.30.12.000M";             // BC01 BC02 DE01 DE02 ZA
inline constexpr const char* kDosGrupos = "8471.30.11.000L";              // BC01 BC02 ZA
inline constexpr const char* kSeparados = "8471.30.19.000K";              // BC01 ZA BC02 DE01
inline constexpr const char* kConTexto = "9503.00.99.000J";               // AD
inline constexpr const char* kSinEntradas = "0101.21.00.000A";            // "OK" and ""
inline constexpr const char* kSinEntradasConMensaje = "0101.29.00.000B";  // "OK" and a text
inline constexpr const char* kRechazada = "0101.30.00.000C";              // "ERROR" and a text
inline constexpr const char* kRechazoVacio = "0101.90.00.000D";           // "" and ""

// The interface reader's operation date (15/03/2007), answered for kTresGrupos,
// kConTexto and kRechazada.
inline constexpr const char* kFechaLector = "20070315";

// Files every answer of the fixture file with the services.
void Responde(CustomsServices& servicios);

}  // namespace testsupport::sufijos
