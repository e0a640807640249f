#include "interface/Comun.h"

#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/ICaratula.h"

namespace LeeArchivo::detail {

bool Vigente(const std::string& tabla, const std::string& clave, const std::string& valor,
             const std::string& desde, const std::string& hasta, ado::RecordsetPtr& rs) {
    std::string fecha;
    return Globales::DataBase().ValidaRef(tabla, clave, valor, fecha, desde, hasta, rs);
}

void Rechaza(int32_t numero, const std::string& sufijo, bool& cancel, ICaratula* form,
             std::string& mensaje) {
    cancel = true;
    if (form) {
        Catalogo::MsgError(numero, sufijo);
    } else if (!mensaje.empty()) {
        std::string s = sufijo;
        mensaje = Catalogo::GetErrMsg(numero, s);
    }
}

void Modifica(ICaratula* form) {
    if (form) form->gDDTModif = true;
}

std::string TextoCatalogo(int32_t numero) {
    std::string sufijo;
    return Catalogo::GetErrMsg(numero, sufijo);
}

}  // namespace LeeArchivo::detail
