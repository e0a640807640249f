#pragma once
// The logon through the connection client and the installation's identifier in PRM.
#include <string>

namespace Inicio {

// Records the running version, keeps the installation identifier and logs the broker
// on to the customs system; the habilitation's description and (in card mode) its
// kind become the connection's. Failures show their own box; false.
bool ConectaFarlo(const std::string& version);
// Keeps the installation identifier in PRM 'TekalID': written when the row is new or
// the database is the workstation's own; false on any error, without a message.
bool GrabaTekalId();

}  // namespace Inicio
