#include "core/Campos.h"

#include <algorithm>
#include <utility>

#include "core/CDataBase.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "rt/error.h"

namespace Campos {

void Conecta(dorquin::Dorquin& campo, Validador validador) {
    // The check runs inside the broker's gesture that leaves the field (a click on a
    // button, say): an error of it (the database's) is shown in the program's error box and
    // keeps the focus in the field, and the gesture stops there.
    campo.OnValidate.Connect([&campo](bool& cancel) {
        try {
            campo.NewValidate(cancel);
        } catch (const rt::Error& e) {
            cancel = true;
            Frontera::MuestraError(e);
        }
    });
    if (validador) campo.OnValidateText.Connect(std::move(validador));
}

void ConectaLista(dorquin::Dorquin& campo, Lista lista) {
    campo.OnBeforeList.Connect([&campo, lista = std::move(lista)](
                                   std::string&, std::string& sql, int16_t& colSel,
                                   int16_t& colDesc, std::vector<dorquin::HFColList>& cols) {
        sql = lista.sql ? lista.sql() : std::string();
        colSel = lista.colSel;
        colDesc = lista.colDesc;
        const size_t n = static_cast<size_t>(std::max(colSel, colDesc)) + 1;
        if (cols.size() < n) cols.resize(n);
        auto texto = [](long id, long defecto) {
            return Recursos::LoadResString(id ? id : defecto);
        };
        cols[static_cast<size_t>(colSel)] = {texto(lista.tituloCodigo, Recursos::kColCodigo),
                                             lista.anchoCodigo, 0,
                                             texto(lista.descCodigo, Recursos::kColCodigo)};
        cols[static_cast<size_t>(colDesc)] = {
            texto(lista.tituloDescripcion, Recursos::kColDescripcion), lista.anchoDescripcion, 0,
            texto(lista.descDescripcion, Recursos::kColDescripcion)};
        campo.SetConnection(Globales::DataBase().Connection());
    });
}

}  // namespace Campos
