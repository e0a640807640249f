#pragma once
// The manifest services: the titles a transport document is registered under ("sd_mani",
// read page by page) and the lines of one title ("sd_lineas"), each handed back in a record
// set of no connection that the caller owns. Neither touches the local database.
#include <cstdint>
#include <string>

#include "ado/recordset.h"
#include "rt/decimal.h"

namespace packages::Manifiesto {

// Appends the 26 fields of the titles record set and opens it.
void CreaRsManifiesto(const ado::RecordsetPtr& titulos);
// A title without fraction, or the first fraction of its group (its number and check letter
// are the group's). Raises when positions 10 to 15 of the identifier or the fraction number
// do not read as a number.
bool PrimeraFraccion(const std::string& ititdecper, const std::string& ntitnumfra,
                     const std::string& ctitltcfra);
// "sd_mani": every page of the titles of the transport document (prefix and number) into
// `titulos` (created and opened when not open). `cantidad`: how often the title identifier
// changed from row to row. `mensaje`: 15 for a failed call, 210 for a page without titles,
// else 0 (a reply that does not read is shown here, with 0). True when every page was read.
bool ConsultaManifiesto(const std::string& prefijo, const std::string& numero,
                        const std::string& idso, const std::string& tipo, int32_t& cantidad,
                        ado::RecordsetPtr& titulos, int32_t& mensaje);
// "sd_lineas": the lines of the title into a new lines record set, their gross weights summed
// into `peso`. `errText` empty shows failures; otherwise it receives their message number.
// True when at least one line came back.
bool ConsultaLineas(const std::string& idso, const std::string& prefijo, const std::string& numero,
                    const std::string& fraccionado, const std::string& tipo,
                    ado::RecordsetPtr& lineas, rt::Decimal& peso, std::string& errText);

}  // namespace packages::Manifiesto
