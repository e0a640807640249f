#pragma once
// The logon through the connection client and the installation's identifier in PRM.
#include <string>

namespace forms {
class Form;
}

namespace Inicio {

// Identifies the user. In card mode runs the card command on the main window's card
// control (the six texts go to it by reference) with the connection's card values
// and reads them back; in password mode shows the fiscal-password web logon (when
// allowed; else true at once) and is true once it gave a logon identifier. An error
// inside ends the program through the fatal-error path.
bool CallTrj(std::string& pCmd, std::string& pTipoTekal, std::string& pNroSerieAnt,
             std::string& pNroOfic, std::string& pFechaOfic, std::string& pVer, bool pWeb,
             forms::Form* pOwner);

// Records the running version, keeps the installation identifier and logs the broker
// on to the customs system; the habilitation's description and (in card mode) its
// kind become the connection's. Failures show their own box; false.
bool ConectaFarlo(const std::string& version);
// Keeps the installation identifier in PRM 'TekalID': written when the row is new or
// the database is the workstation's own; false on any error, without a message.
bool GrabaTekalId();

}  // namespace Inicio
