#pragma once
// What the cover checks and validators of LeeArchivo share (not part of the module's
// interface).
#include <cstdint>
#include <string>

#include "ado/recordset.h"

class ICaratula;

namespace LeeArchivo::detail {

// The rows of the table whose key equals the value, valid at the operation date.
bool Vigente(const std::string& tabla, const std::string& clave, const std::string& valor,
             const std::string& desde, const std::string& hasta, ado::RecordsetPtr& rs);
// The refusal of the validators' common course: Cancel := True; with a form the
// catalogue message in its box; without one, a message argument that is not empty
// receives the catalogue text.
void Rechaza(int32_t numero, const std::string& sufijo, bool& cancel, ICaratula* form,
             std::string& mensaje);
// With a form, the cover has been changed.
void Modifica(ICaratula* form);
// The catalogue text of a number with no suffix: "n - text".
std::string TextoCatalogo(int32_t numero);

}  // namespace LeeArchivo::detail
