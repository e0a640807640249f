#pragma once
// The two interchange documents of an officialised declaration, written by the main
// window's interchange writer (component "ZintelDll") from the local tables. The documents
// carry the declaration's three party fields (CDDTAGR, NDDTIMMIOE, LDDTNOMIOE) masked with
// "X" (the writer's OcultaPartes); the stored row is only read.
#include <string>

namespace Inicio {

// Writes the documents of the declaration (IDDTEXT). After an officialisation (`oficial`
// true) with the official identifier, channel and branch given; from the query (false)
// the declaration is first fetched from the server and its channel, branch and date are
// used. Without its row nothing is written. Failures are shown here; the caller goes on.
void GenerarInterfaz(const std::string& iddt, bool oficial, const std::string& idOficial,
                     const std::string& canal, const std::string& ramo);

}  // namespace Inicio
