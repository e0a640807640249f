#pragma once
// The destination-type questions that live among the common text and form routines:
// the kind of a type (PTR "STATD"), entry and exit types and the first free-zone type,
// answered from the STA row valid at a date. The rest of the questions are TipoDest's.
#include <cstdint>
#include <string>

namespace UtilFnc {

// The type's STA row is valid at the date and its CSTATD (first character, an empty
// code read as one blank) is option `opcion` of "STATD". An empty date is the
// operation date.
bool EsTipoStatd(const std::string& tipo, const std::string& fecha, int16_t opcion);
// CSTAENT, CSTASAL of the valid row is "TABON" option 1.
bool EsDestEntrada(const std::string& tipo, const std::string& fecha);
bool EsDestSalida(const std::string& tipo, const std::string& fecha);
// The type's free-zone type (TipoDest::TipoZF) is "TIPEMS" option 1.
bool EsZFTipo1(const std::string& tipo, const std::string& fecha);

}  // namespace UtilFnc
