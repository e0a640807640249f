/*
 * Wires entry fields by connecting handlers to their events: one part routes validation through
 * the control, the other fills in a pick list's query, columns and connection each time the list
 * is about to open.
 */
#include "core/Campos.h"

#include <algorithm>
#include <utility>

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/Recursos.h"

namespace Campos {

void Conecta(dorquin::Dorquin& campo, Validador validador) {
    // An error of the check (the database's) reaches the form, which shows it in the
    // program's error box (Frontera) and leaves the value unchecked for OK.
    campo.OnValidate.Connect([&campo](bool& cancel) { campo.NewValidate(cancel); });
    // An empty validator is left unconnected, since calling an empty std::function throws.
    if (validador) campo.OnValidateText.Connect(std::move(validador));
}

void ConectaLista(dorquin::Dorquin& campo, Lista lista) {
    campo.OnBeforeList.Connect([&campo, lista = std::move(lista)](
                                   std::string&, std::string& sql, int16_t& colSel,
                                   int16_t& colDesc, std::vector<dorquin::HFColList>& cols) {
        // Without a statement builder the query text is empty instead of a throw.
        sql = lista.sql ? lista.sql() : std::string();
        colSel = lista.colSel;
        colDesc = lista.colDesc;
        // Columns count from 0, so the defaults 1 and 0 need 2 entries; a longer vector keeps its
        // extra columns.
        const size_t n = static_cast<size_t>(std::max(colSel, colDesc)) + 1;
        if (cols.size() < n) cols.resize(n);
        auto texto = [](long id, long defecto) {
            return Recursos::LoadResString(id ? id : defecto);
        };
        cols[static_cast<size_t>(colSel)] = {texto(lista.tituloCodigo, Recursos::kColCodigo),
                                             lista.anchoCodigo, 0,
                                             texto(lista.descCodigo, Recursos::kColCodigo)};
        // Written second, so it replaces the code's entry if both columns are the same.
        cols[static_cast<size_t>(colDesc)] = {
            texto(lista.tituloDescripcion, Recursos::kColDescripcion), lista.anchoDescripcion, 0,
            texto(lista.descDescripcion, Recursos::kColDescripcion)};
        // Fetched at each opening, so wiring a form needs no database yet.
        campo.SetConnection(Globales::DataBase().Connection());
    });
}

}  // namespace Campos
