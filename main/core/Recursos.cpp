#include "Recursos.h"

#include <map>

#include "rt/error.h"

namespace Recursos {
namespace {

const std::map<long, std::string>& Table() {
    static const std::map<long, std::string> table = {
        {1, "Ejecutable: "},
        {2, "Origen:"},
        {3, "Número: "},
        {4, "Descripción: "},
        {5, "Función: "},
        {7, "Parametro Nº: "},
        {12, "&Aceptar"},
        {14, "No existen datos en la tabla SRV"},
        {100, "Sistema Informático Novra"},
        {109, "No existe mensaje de error"},
        {554, "Sufijos de Valor"},
        {614, "Errores - Validación Total de Items"},
        {615, "Nº Item"},
        {616, "Causante"},
        {618, "Descripción"},
        {1041, "Verificación de datos de las cancelaciones."},
        {1076, "Campo Obligatorio, debe informarlo"},
    };
    return table;
}

}  // namespace

std::string LoadResString(long id) {
    const auto& table = Table();
    auto it = table.find(id);
    if (it == table.end()) {
        rt::Raise(326, "Recursos.LoadResString",
                  "Resource with identifier '" + std::to_string(id) + "' not found");
    }
    return it->second;
}

}  // namespace Recursos
