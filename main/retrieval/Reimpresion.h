#pragma once
// Reimpresion: loads an officialised declaration from the server's reprint service
// "sd_nrec" into the local tables (header, then each item and its sub-items), for a
// reprint ("1"), a post-shipment ("0"), an import-licence conversion ("X") or the
// interchange documents ("2"); the converters of the reply's values; the identifier
// check of the reprint form.
//
// Every reply is received first, its rows held in memory (a Copia); the whole declaration
// is then written in one transaction, so a retrieval that fails or dies stores nothing and
// one that ends stores it whole. Readers return true or raise; their errors carry
// " - Reimpresion.Get<table>" in their source.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

// ---- The declaration in memory ----
struct Mapa;
// The rows of one declaration as its replies bring them, held until Graba writes them all.
// Each row is converted to its columns as it comes (a value that does not fit fails its
// reply), as a record set's new row converts it.
class Copia {
  public:
    Copia();
    ~Copia();
    Copia(const Copia&) = delete;
    Copia& operator=(const Copia&) = delete;

    // A row of the map's table, its values in the map's order; `ademas`: a text column the
    // map does not name, whose value the row gives last. An empty text for a column that
    // holds no text (a number or a date the reply left out) is kept as Null.
    void Agrega(const Mapa& m, std::vector<rt::Variant> valores, const char* ademas = nullptr);
    // Drops the rows of the map's table, iddt and item held so far, and has those the
    // database holds deleted when the copy is written (a replace block's row).
    void Reemplaza(const Mapa& m, const std::string& iddt, const std::string& nart);
    // The declaration's quota line of that code (DCP), replacing an earlier one of the code.
    void Cupo(const std::string& iddt, const std::string& cupo, const std::string& desc);
    // The rows held, quota lines included.
    long Filas() const;
    // Writes every row in one transaction (joined to the caller's when one is open): the
    // DDT row first, then each table's rows by multi-row inserts. A failure raises and
    // leaves nothing written.
    void Graba();

  private:
    struct Tabla;
    struct Cupos;
    Tabla& De(const Mapa& m, const char* ademas);
    std::vector<std::unique_ptr<Tabla>> tablas_;  // in the order their first row came
    std::unique_ptr<Cupos> cupos_;
};

// ---- Readers ----
// The common reader of a block by its map into the copy; cursor on the block's first row,
// left on the first row after it.
bool LeeBloque(const char* tabla, later::ISrvBuf& buf, int32_t& fila, Copia& copia);
// The header's DDT row (the cursor stays on it), with the five outputs; the row is held by
// this installation (CDDTTEKALID).
bool GetDDT(later::ISrvBuf& buf, int32_t& fila, Copia& copia, std::string& iddt, std::string& canal,
            std::string& ramo, std::string& fecha, std::string& estadoAux);
// The item's ART row and its quota lines in DCP; the stored item number.
bool GetART(later::ISrvBuf& buf, int32_t& fila, Copia& copia, std::string& nart);

// ---- Requests and sequences ----
// "Error al recuperar la información de la tabla T." titled "VOR".
void ErrorTabla(const std::string& tabla);
// Writes the request row (columns 3 and 4 only when not empty), calls "sd_nrec"; true
// when the reply has data rows. Shows its own failures.
bool LlamaNrec(later::ISrvBuf& buf, const std::string& c0, const std::string& c1,
               const std::string& c2, const std::string& c3, const std::string& c4);
// The header into the copy; refused (its box shown) when the local database holds the
// declaration already.
bool TraeCabecera(const std::string& iddtext, const std::string& nart, const std::string& modo,
                  const std::string& cuit, int16_t& items, std::string& iddt, std::string& canal,
                  std::string& ramo, std::string& fecha, std::string& estadoAux, Copia& copia);
bool TraeITEM(const std::string& tabla, const std::string& iddt, const std::string& nart,
              std::string& nartGuardado, const std::string& modo, Copia& copia);
bool TraeSubITEM(const std::string& tabla, const std::string& iddt, const std::string& nart,
                 Copia& copia);
// The whole declaration; true when the header and every item and sub-item were received
// and stored, in one transaction. A declaration the local database holds already (another
// retrieval may store it meanwhile) is refused with the holder's box when a workstation
// that is there holds it, else "La declaración … ya existe en la base local: no se
// recupera.".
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
