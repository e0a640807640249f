#pragma once
// The entry fields of the declaration forms, wired by the forms' one convention:
//
//   Campos::Conecta(AcIsta, [this](bool& cancel) { cancel = !ValidaIsta(this, ...); });
//   Campos::ConectaLista(AcIsta, {[] { return SqlTipos(); }, 800, 3000});
//
// - the container's Validate runs the control's NewValidate with that Cancel flag, so a
//   refused value keeps the focus in the field;
// - a field on a page of a tab strip needs nothing here: the focus that reaches it (by
//   code or by the Tab key) brings its page to the front (forms::Form does that);
// - the control's ValidateText calls the field's validator, which refuses by leaving
//   Cancel true;
// - a pick list from the database gets its statement, the code as the selected column,
//   the description column, both columns' headings (strings 158 "Código" and 159
//   "Descripción") and the program's database connection, which runs the query.
#include <cstdint>
#include <functional>
#include <string>

#include "dorquin/dorquin.h"

namespace Campos {

// A field's validator: refuses the value by setting Cancel to true.
using Validador = std::function<void(bool& Cancel)>;

// Wires the field's Validate and, when given, its validator.
void Conecta(dorquin::Dorquin& campo, Validador validador = {});

// A pick list from the database.
struct Lista {
    // The statement whose rows fill the list, built each time the list opens.
    std::function<std::string()> sql;
    int32_t anchoCodigo = 0;       // twips
    int32_t anchoDescripcion = 0;  // twips
    int16_t colSel = 1;            // the code's column, whose value is taken
    int16_t colDesc = 0;           // the description's column
    // Headings and descriptions of the code and description columns (resource numbers);
    // 0 takes "Código" and "Descripción" for both.
    long tituloCodigo = 0, descCodigo = 0, tituloDescripcion = 0, descDescripcion = 0;
};
// Answers the field's BeforeList with the list. Requires the program's database object
// when the list opens.
void ConectaLista(dorquin::Dorquin& campo, Lista lista);

}  // namespace Campos
