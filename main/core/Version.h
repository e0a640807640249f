#pragma once
// Version: the program's version, the table VER of the versions used with this
// database and the first connection of each, the version dialog, and the
// future-operation-date test mode.
#include <string>
#include <vector>

namespace forms {
class Form;
}
class frmVersion;

namespace Version {

// The program's version number (the executable carries the same).
inline constexpr int kMayor = 65;
inline constexpr int kMenor = 0;
inline constexpr int kRevision = 0;

// "65.0": sent at logon and recorded in VER.
std::string GetVersion();
// "6.5": the splash window, the caption and the version dialog.
std::string GetVersionTexto();

// Adds a row to VER when its current row (the greatest nverint) is another version,
// or the first row when the table is empty. Always true; database failures raise.
bool RegistraVersion();
// Sets the current row's first-connection date to the operation date when it has
// none. Database failures raise.
void RegistraPrimerConexion();
// Fills the dialog (when one is passed) and shows it modally over the owner. A failure
// shows "Error: n (description)" titled "VOR - Error" and no dialog.
void MuestraVersion(frmVersion* dialogo, forms::Form* owner);

// The settings value with the test brokers' CUITs, separated by ";" or ",".
inline constexpr const char* kCuitsPrueba = "CuitsFechaFutura";
// Its value when it is not set.
inline constexpr const char* kCuitsPruebaDefecto =
    "30716254083;27350918462;33069152807;24580736915";
std::vector<std::string> CuitsPrueba();
// Clears the future operation date and, when FechaFutura is "S" and the logged-on
// broker is a test broker, asks for one. A failure shows "Error [n]: description"
// titled "VOR - Error" and leaves it empty.
void PideFechaFutura();

}  // namespace Version
