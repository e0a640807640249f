/*
 * Holds the Spanish texts shown to the user as inline constants, shared by the control and its
 * dialogs. The tests compare them letter by letter, so a change of wording has to be made there as
 * well.
 */
#pragma once
// The control's texts: its string table and the titles of its messages.
namespace trelvin::textos {

inline constexpr const char* kError = "Error";  // string 100
inline constexpr const char* kControlAcceso = "Control de Acceso";
inline constexpr const char* kNroSerie =
    "No se pudo obtener el Número de Serie de la Tarjeta";  // 104
inline constexpr const char* kNoExtension =
    "Ud. NO puede oficializar con una tarjeta extensión";  // 182
inline constexpr const char* kOtraTarjeta =
    "La tarjeta ingresada no es la misma que la que Ud. utilizó para la conexión. Recuerde no "
    "retirar la tarjeta del lector";                                   // 183
inline constexpr const char* kParametros = "Error en los parámetros";  // 184
inline constexpr const char* kClaveDefecto =
    "Usted ha ingresado la clave por defecto, para continuar primero debe actualizar su clave "
    "personal";  // 185
inline constexpr const char* kDiferencia =
    "Se ha encontrado una diferencia en la confirmación de la nueva clave personal.";  // 188
inline constexpr const char* kSinDatos = "No se han podido recuperar los datos.";      // 190
inline constexpr const char* kVacio = "Debe ingresar un valor.";
// Only the beginning of a message: the code, "] - " and the description follow, as in "Error en
// interfase del lector [-4201] - ...".
inline constexpr const char* kLector = "Error en interfase del lector [";

}  // namespace trelvin::textos
