#pragma once
// The main program's string resources: the fixed texts that routines show or write
// by resource number.
#include <string>

namespace Recursos {

// The text of a string resource; raises 326 (resource not found) for an unknown number.
std::string LoadResString(long id);

// Numbers that several routines of the core use.
inline constexpr long kSistema = 100;  // "Sistema Informático Novra"
inline constexpr long kSinMensaje = 109;
inline constexpr long kSinDatosSrv = 14;
// Headings of a pick list's code and description columns.
inline constexpr long kColCodigo = 158;
inline constexpr long kColDescripcion = 159;

}  // namespace Recursos
