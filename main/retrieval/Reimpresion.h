#pragma once
// Reimpresion: loads an officialised declaration from the server's reprint service
// "sd_nrec" into the local tables (header, then each item and its sub-items), for a
// reprint ("1"), a post-shipment ("0"), an import-licence conversion ("X") or the
// interchange documents ("2"); the converters of the reply's values; the identifier
// check of the reprint form.
//
// Each reply is stored in one transaction once it has arrived: a reply that fails
// stores nothing of itself, and a failed retrieval deletes what it stored before, by the
// declaration's iddt. Readers return true or raise; their errors carry " - Reimpresion.
// Get<table>" in their source.
#include <cstdint>
#include <string>

#include "core/later/SrvBuf.h"
#include "rt/variant.h"

namespace Reimpresion {

// ---- Converters ----
// Null for an empty text or one that is no date (day/month/year), else the date value.
rt::Variant FechaONull(const std::string& texto);
// Null for an empty or non-numeric text (the regional test), else its decimal value with
// every "." read as ","; a text with both "." and "," raises 13.
rt::Variant NumeroONull(const std::string& texto);
// The last four characters of "0000" followed by the text.
std::string NroConCeros(const std::string& texto);
// A number with leading zeros up to four digits; any other text unchanged.
std::string Formato0000(const std::string& texto);

// ---- Identifier check ----
// 16 characters (else 7031), check letter (else 402), the office of the connection
// (else 9106 titled "Reimpresión de Declaraciones"). Shows its own message.
bool ValidaIddtExt(const std::string& iddtext);

// ---- Readers ----
// The common reader of a block by its map; cursor on the block's first row, left on the
// first row after it.
bool LeeBloque(const char* tabla, later::ISrvBuf& buf, int32_t& fila);
// The header's DDT row (the cursor stays on it), with the five outputs; the row is stored
// held by this installation (CDDTTEKALID).
bool GetDDT(later::ISrvBuf& buf, int32_t& fila, std::string& iddt, std::string& canal,
            std::string& ramo, std::string& fecha, std::string& estadoAux);
// The item's ART row and its quota lines in DCP; the stored item number.
bool GetART(later::ISrvBuf& buf, int32_t& fila, std::string& nart);

// ---- Requests and sequences ----
// "Error al recuperar la información de la tabla T." titled "VOR".
void ErrorTabla(const std::string& tabla);
// Writes the request row (columns 3 and 4 only when not empty), calls "sd_nrec"; true
// when the reply has data rows. Shows its own failures.
bool LlamaNrec(later::ISrvBuf& buf, const std::string& c0, const std::string& c1,
               const std::string& c2, const std::string& c3, const std::string& c4);
bool TraeCabecera(const std::string& iddtext, const std::string& nart, const std::string& modo,
                  const std::string& cuit, int16_t& items, std::string& iddt, std::string& canal,
                  std::string& ramo, std::string& fecha, std::string& estadoAux);
bool TraeITEM(const std::string& tabla, const std::string& iddt, const std::string& nart,
              std::string& nartGuardado, const std::string& modo);
bool TraeSubITEM(const std::string& tabla, const std::string& iddt, const std::string& nart);
// The whole declaration; true when the header and every item and sub-item were stored.
bool TraeDeclaracion(const std::string& iddtext, const std::string& modo, std::string& canal,
                     std::string& ramo, std::string& fecha, std::string& estadoAux);
// The iddt of the declaration the last call of TraeDeclaracion stored; empty after a call
// that stored nothing.
const std::string& UltimoIddt();
// A local copy of state class 2 or 3 is deleted first, another refused (405); then the
// retrieval with "1".
bool ReimprimirDeclaracion(const std::string& iddtext, std::string& canal, std::string& ramo,
                           std::string& fecha, std::string& estadoAux);

}  // namespace Reimpresion
