/*
 * Holds the control's Spanish texts in one table keyed by number, and Recurso looks them up. The
 * table is built on first use and is constant afterwards. Texts with "$" are completed by
 * TextoMensaje, which fills the marks in order of appearance, so rewording a text must keep its
 * arguments in the same order.
 */
#include "dorquin/recursos.h"

#include <map>

#include "rt/error.h"

namespace dorquin {
namespace {

// Numbers 130 to 141 run from January to December and 142 to 148 from Monday to Sunday, so each
// run has to stay unbroken and in order.
const std::map<int, std::string>& Tabla() {
    static const std::map<int, std::string> tabla = {
        {111, "Error:"},
        {112, "Informacion:"},
        {114, "Debe ingresar un valor."},
        {115, "Fecha Incorrecta, el formato correcto es: 'dd/mm/aaaa'."},
        {116, "La fecha debe ser menor al 31/12/3000"},
        {117, "Solo se permiten $1 enteros ."},
        {118, "Solo se permiten $1 enteros y $2 decimales ."},
        {119, " Lista de valores"},
        {121, "Buscador:"},
        {122, "&Salir"},
        {123, "Error en el control: $1"},
        {124, "Ha ingresado un valor incorrecto."},
        {125, "Calendario"},
        {126, "El largo debe ser de $1 caracteres."},
        {130, "Enero"},
        {131, "Febrero"},
        {132, "Marzo"},
        {133, "Abril"},
        {134, "Mayo"},
        {135, "Junio"},
        {136, "Julio"},
        {137, "Agosto"},
        {138, "Septiembre"},
        {139, "Octubre"},
        {140, "Noviembre"},
        {141, "Diciembre"},
        {142, "Lun"},
        {143, "Mar"},
        {144, "Mie"},
        {145, "Jue"},
        {146, "Vie"},
        {147, "Sab"},
        {148, "Dom"},
        {149, "No hay lista de valores."},
        {150, "Advertencia"},
        {151, "No es un número válido."},
        {152, "El valor no pertenece al rango permitido."},
        {153, "La fecha debe ser superior al 01/01/1800."},
        {154, "Solo se permiten valores positivos."},
    };
    return tabla;
}

}  // namespace

std::string Recurso(int id) {
    const auto& tabla = Tabla();
    const auto it = tabla.find(id);
    // An unknown number, such as 113, raises an error instead of giving empty text.
    if (it == tabla.end()) {
        rt::Raise(326, "dorquin", "Resource with identifier " + std::to_string(id) + " not found");
    }
    // Returned as a copy, so callers can fill in arguments without touching the table.
    return it->second;
}

}  // namespace dorquin
