#pragma once
// The two interchange documents of an officialised declaration, written by the main
// window's interchange writer (component "ZintelDll") from the local tables. While the
// writer runs, the three party fields of the declaration row are masked with "X"; they
// are written back afterwards on every path.
#include <array>
#include <string>

#include "rt/variant.h"

namespace Inicio {

// The three party fields of DDT, in this order: CDDTAGR, NDDTIMMIOE, LDDTNOMIOE.
using DatosImportador = std::array<rt::Variant, 3>;

// Writes the documents of the declaration (IDDTEXT). After an officialisation (`oficial`
// true) with the official identifier, channel and branch given; from the query (false)
// the declaration is first fetched from the server and its channel, branch and date are
// used. Failures are shown here; the caller goes on.
void GenerarInterfaz(const std::string& iddt, bool oficial, const std::string& idOficial,
                     const std::string& canal, const std::string& ramo);

// Reads the three fields (Null kept as Null); false when there is no such row.
bool LeeDatosImportador(const std::string& iddt, DatosImportador& datos);
// Replaces each non-Null field by as many "X" as it has characters (trailing blanks not
// counted); false after its box when the statement failed.
bool OcultaImportador(const std::string& iddt, const DatosImportador& datos);
// Writes the saved values back exactly; false after its box when the statement failed.
bool RestauraImportador(const std::string& iddt, const DatosImportador& datos);

}  // namespace Inicio
