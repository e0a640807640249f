#pragma once
// The payment request: a pending liquidation with the payments, guarantees and
// compensations the general budget stored for it, sent as one request of "sd_pago".
//
// Request layout, one line per row, numbered in the order written: the liquidation's
// header (only when LIQ has the row), then the sections "LIQ" (its LIT lines), "LCF",
// "LGP" and "LPP", each between two marker lines of its name, even when empty.
#include <cstdint>
#include <string>
#include <vector>

#include "core/later/SrvBuf.h"

namespace TekalSrvDb {

// Sends the liquidation `iddt` with its payment rows; true when the server registered
// the payment. Failures of the call and refusals are shown in message boxes. Database
// errors raise to the caller.
bool EnviaPago(const std::string& iddt);

// Row builders: each writes its section from line `linea` on and advances `linea` past
// what it wrote.
void CargaLIQ(later::ISrvBuf& buf, const std::string& iddt, int32_t& linea);
void CargaLIT(later::ISrvBuf& buf, const std::string& iddt, int32_t& linea);
void CargaLGP(later::ISrvBuf& buf, const std::string& iddt, int32_t& linea);
void CargaLPP(later::ISrvBuf& buf, const std::string& iddt, int32_t& linea);

// One column of a section line and its server form (Catalogo::FormatoValor: 0 text,
// 1 "ddmmyyyy", 2 whole number, 3 two decimals).
struct Columna {
    const char* nombre;
    int32_t formato;
};
// A section: the marker line, one line per row of the table whose `clave` column
// equals the identifier (fields in the order of `columnas`, rows as stored: a table
// without a key), the marker line again.
void CargaSeccion(later::ISrvBuf& buf, const std::string& marcador, const std::string& tabla,
                  const std::string& clave, const std::vector<Columna>& columnas,
                  const std::string& iddt, int32_t& linea);

}  // namespace TekalSrvDb
