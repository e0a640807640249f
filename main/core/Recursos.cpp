/*
 * Keeps the program's fixed Spanish texts in one read-only map and hands them out by number.
 * LoadResString is the way in: it gets the map from Table, which builds it on the first request,
 * and returns a copy of the text found. A number without an entry raises an error instead of
 * giving an empty text, so a mistyped number shows up at its first use.
 */
#include "core/Recursos.h"

#include <map>

#include "rt/error.h"

namespace Recursos {
namespace {

// The map is a local static, so it is built once, when the first text is asked for, and lives
// until the program ends. That makes it usable from the initialisation of other globals, whatever
// order they run in, and lets callers hold the reference without copying the whole table.
const std::map<long, std::string>& Table() {
    // Entries are grouped by the screen or routine that uses them, not by number; the map sorts
    // them itself. Each number must appear once: when a map is built from a list, the first entry
    // for a key stays and a later one is dropped without any message. Different numbers may carry
    // the same text, as 158 and 202 do with "Código", and changing one leaves the other alone.
    // Spaces at the ends are part of the text: 634, "Items(FOB) = ", ends ready for a value to
    // follow.
    static const std::map<long, std::string> table = {
        {1, "Ejecutable: "},
        {2, "Origen:"},
        {3, "Número: "},
        {4, "Descripción: "},
        {5, "Función: "},
        {7, "Parametro Nº: "},
        {10, "Hay una instancia de la aplicación activa"},
        {12, "&Aceptar"},
        {13, "&Cancelar"},
        {14, "No existen datos en la tabla SRV"},
        {100, "Sistema Informático Novra"},
        {104, "Habilitado"},
        {105, "Aduana"},
        {106, "Codigo de aduana"},
        {107, "Descripcion"},
        {108, "Descripcion de la aduana"},
        {109, "No existe mensaje de error"},
        {110, "VOR Versión"},
        {111, "Fecha de primer conexión"},
        {145, "Rozoraduvada ZAZ"},
        {158, "Código"},
        {159, "Descripción"},
        // The declaration summary and the budget pre-checks.
        {167, "El segmento general es válido,\r\n desea hacer alguna modificación ?"},
        {168, "Confirmación :"},
        {169, " Estado del segmento general : VALIDO"},
        {170, " Estado de los bultos :     VALIDO"},
        {171, " Estado de los bultos :     INVALIDO"},
        {172, " Estado del presupuesto general : VALIDO"},
        {173, " Puede oficializar la declaración"},
        {174, " Estado del presupuesto general : INVALIDO"},
        {175, " No puede oficializar la declaración"},
        {176, "Resumen para declaración "},
        {177, " No hay ítems ingresados"},
        {178, " Estado de los ítems :"},
        {179, "  Cantidad de ítems ingresados "},
        {180, "  Cantidad de ítems válidos  "},
        {181, "  Cantidad de ítems inválidos  "},
        {633, "Infomación General(FOB) = "},
        {634, "Items(FOB) = "},
        {635, "Infomación General(FLETE) = "},
        {636, "Items(FLETE) = "},
        {637, "Infomación General(SEGURO) = "},
        {638, "Items(SEGURO) = "},
        {639, "Infomación Peso Total = "},
        {640, "La suma del Peso de los Items = "},
        {1087, " Estado de Ingresos Brutos :     VALIDO"},
        {1088, " Estado de Ingresos Brutos :    INVALIDO"},
        {303, "Error"},
        {554, "Sufijos de Valor"},
        {560, "Advertencia"},
        {540, "Ingreso"},
        {589, "El valor debe ser numérico."},
        {590, "El formato del número es incorrecto."},
        {591, "Debe ingresar un texto."},
        {592, "La longitud del dato ingresado no debe superar los 40 caracteres."},
        {593, "Solo se permiten valores 'S' ó 'N'"},
        {594, "Valor lógico incorrecto."},
        {595, "Formato de Fecha Incorrecto (dd/mm/aaaa)"},
        {596, "Zozerur"},
        {601, "Versión: "},
        {602, "Inicializando..."},
        {614, "Errores - Validación Total de Items"},
        {615, "Nº Item"},
        {616, "Causante"},
        {618, "Descripción"},
        {687, "No se encuentra el camino "},
        {801, "Error en la configuración regional de Windows"},
        {802,
         "Para poder trabajar correctamente es necesaria la siguiente configuración regional:"},
        {803, "Formato de fecha: dd/mm/aaaa"},
        {804, "Separador decimal: \",\" (coma)"},
        {805, "Separador de miles: \".\" (punto)"},
        {806,
         "Esta configuración debe realizarse tanto para los formatos numéricos como para los "
         "monetarios."},
        {807, "La aplicación no podrá continuar hasta no contar con dicha configuración."},
        {808, "Número de dígitos en grupo: 3 (tres)"},
        {813, "El sistema no esta instalado correctamente."},
        {866, "Identificador: "},
        {875, "Versión"},
        {877, "Fecha Inválida: debe ser superior a 01/01/1800"},
        {876, "No hay ninguna impresora instalada."},
        // The item routines and the description window.
        {304, "Descripción de la posición arancelaria."},
        {316, "&Salir"},
        {437, "No se encuentra la destinación en GEA."},
        {1041, "Verificación de datos de las cancelaciones."},
        {1076, "Campo Obligatorio, debe informarlo"},
        // The item budget's documents list.
        {720, "Sin Descripción"},
        // The total validation's documents frame.
        {364, "Estado:"},
        {562, "Error"},
        {575, "Documento a Presentar"},
        {576, "Descripción"},
        {577, "Presencia"},
        {578, "Referencia"},
        {580, "&Insertar"},
        {587, "Faltan datos de los documentos"},
        {603, "Item"},
        {611, "Documentos"},
        // The item budget view, the benefits dialog and the nomenclature query.
        {202, "Código"},
        {300, "Consulta del Nomenclador"},
        {301, "&Buscar"},
        {302, "Fecha"},
        {569, "Presupuesto Item"},
        {570, "Concepto"},
        {571, "Importe"},
        {572, "Base Imponible"},
        {573, "Porcentaje"},
        {574, "Obligación"},
        {579, "&Beneficios"},
        {581, "Importe a Cobrar"},
        {582, "Valor p/Ingresos"},
        {583, "Beneficios"},
        {709, "&Recomenzar"},
        {849, std::string(136, '-')},
        {850, "Sufijos de valor:"},
        {851, "   Solicitarlos a nivel de posición arancelaria."},
    };
    return table;
}

}  // namespace

// The number is looked up as it stands, with no default text. LoadResString(100) gives "Sistema
// Informático Novra", while LoadResString(6) raises, because the table goes from 5 to 7. The
// result is the caller's own string, so it can be extended or changed without touching the table.
std::string LoadResString(long id) {
    const auto& table = Table();
    auto it = table.find(id);
    // This test has to come before the iterator is used, since end() points at no entry. Looking
    // up with find also leaves the constant map as it is, where operator[] would need to add a
    // missing key.
    if (it == table.end()) {
        // The number is put into the message, so the error itself tells which text was asked for.
        rt::Raise(326, "Recursos.LoadResString",
                  "Resource with identifier '" + std::to_string(id) + "' not found");
    }
    return it->second;
}

}  // namespace Recursos
