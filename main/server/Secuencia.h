#pragma once
// The connection commands of the main window's "&Acciones" menu: the logon by card or
// fiscal password (identification, the logon dialog, the messages to the declarant,
// the table download, the connected menus), the disconnection, which is also where
// every failed step ends, and the change of the card's personal code.
namespace Secuencia {

// "&Conexión con tarjeta".
void MnuConex_Click();
// The fiscal-password commands, once the user type is set.
void ConectarClaveFiscal();
// The common sequence up to the messages to the declarant.
void Conectar();
// The rest: the table download, the fixed codes, the caption and the connected menus.
void ConectarTekal();
// "&Ok" of the messages panel.
void BMsgOk_Click();
// "&Desconexión".
void MnuDescon_Click();
// "Ca&mbio de Clave Tarjeta".
void MnuClave_Click();

// Texts of string resources 102 and 103.
inline constexpr const char* kTituloAdvertencia = "Mensaje de Advertencia";
inline constexpr const char* kTarjetaEnLector =
    "Recuerde mantener la tarjeta dentro del lector\nmientras dure la conexión.";

}  // namespace Secuencia
