#pragma once
// TekalOfic: the upload messages of a declaration. Each confirmed part (a segment) is read
// from the local tables, written as table blocks into a new service buffer and sent to
// its upload service; the PAC/origin data goes item by item before officialisation.
//
// A table block is a header line (declaration, installation, table code, item number,
// network id), one row line per row, and an end line (field 0 the character 8) that the
// sender writes. Writers and senders trap no errors: a database or conversion error
// reaches the form that asked for the upload.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/later/SrvBuf.h"

namespace TekalOfic {

using Buffer = later::ISrvBuf;

// The row-value formats of a column.
enum Formato : int32_t {
    kTexto = 0,
    kFecha = 1,
    kEntero = 2,
    kDec2 = 3,
    kDec3 = 4,
    kDec4 = 5,
    kDec6 = 6,
};

// Rules of single columns beside the seven formats.
enum Regla : int32_t {
    kInstalacion = 100,  // not read: the header's installation text
    kVacio,              // not read: always empty
    kSinNulo,            // text, empty for exactly "NULO"
    kCoef100,            // 6 decimals, "0.000000" for exactly 100
    kCoefBnf,            // 6 decimals, "0" from 100 up
    kDbkCero,            // text, "0" on the declaration's own rows (field 1 "0000")
    kCuatroCifras,       // text, then at least four digits with leading zeros
};

// One column of a row line: read by name, rendered by its format or rule.
struct Columna {
    const char* nombre;  // nullptr for a field not read from the row
    int32_t formato;
    long corte = 0;  // the formatted text cut to this many characters
};

// What one uploaded table's block holds.
struct Bloque {
    // Header field 0: the open declaration always, or the key while none is open.
    enum class Campo0 { Actual, ActualOClave };

    const char* codigo;
    const char* sql;      // the key, then the item number where conItem, as bound values
    bool conItem;         // the query takes the item number
    bool itemEnCabecera;  // header field 3 is the item number, else "0000"
    Campo0 campo0;
    const Columna* columnas;
    size_t nColumnas;
};
// The block of a table code ("DDT", "ART", ...); raises 5 for any other.
const Bloque& Descripcion(std::string_view codigo);

// The segment kinds of EnviarSegmento.
enum Segmento : int32_t {
    kCaratula = 0,
    kItem = 1,
    kIngBrutos = 2,
    kBultos = 3,
    kPresupGral = 4,
    kBorrarItem = 6,
};

// The RGD rows written into a message, marked as sent ("J") once the server accepted it:
// (declaration key, item number) pairs.
using MarcasRgd = std::vector<std::pair<std::string, std::string>>;

// Writes the end line at the counter's line and advances the counter.
void FinTabla(Buffer& buf, int32_t& linea);

// ---- Declaration and item blocks: header at line 0, the row at line 1 ----

bool TablaDDT(Buffer& buf, const std::string& iddt, const std::string& idRed);
bool TablaART(Buffer& buf, const std::string& iddt, const std::string& idRed,
              const std::string& nart);

// ---- Declaration-level blocks (item number "0000" in the header) ----
// True when a header line was written; false (nothing written) only with the skip-empty
// flag on and no row.

bool TablaTRC(int32_t& linea, Buffer& buf, const std::string& iddt, const std::string& idRed,
              bool saltaVacias);
bool TablaBUL(int32_t& linea, Buffer& buf, const std::string& iddt, const std::string& idRed,
              bool saltaVacias);
// With the skip-empty flag on, LIQ is written only when the liquidation switch is on.
bool TablaLIQ(int32_t& linea, Buffer& buf, const std::string& iddt, const std::string& idRed,
              bool saltaVacias, bool liquidacion);
bool TablaLIT(int32_t& linea, Buffer& buf, const std::string& iddt, const std::string& idRed,
              bool saltaVacias);
bool TablaAPL(int32_t& linea, Buffer& buf, const std::string& iddt, const std::string& idRed,
              bool saltaVacias);
bool TablaAPT(int32_t& linea, Buffer& buf, const std::string& iddt, const std::string& idRed,
              bool saltaVacias);
bool TablaDEP(int32_t& linea, Buffer& buf, const std::string& iddt, const std::string& idRed,
              bool saltaVacias);
bool TablaLPP(int32_t& linea, Buffer& buf, const std::string& iddt, const std::string& idRed,
              bool saltaVacias);
bool TablaLGP(int32_t& linea, Buffer& buf, const std::string& iddt, const std::string& idRed,
              bool saltaVacias);
bool TablaLCF(int32_t& linea, Buffer& buf, const std::string& iddt, const std::string& idRed,
              bool saltaVacias);
bool TablaCIB(int32_t& linea, Buffer& buf, const std::string& iddt, const std::string& idRed,
              bool saltaVacias);
bool TablaDIB(int32_t& linea, Buffer& buf, const std::string& iddt, const std::string& idRed,
              bool saltaVacias);
// Always a header line; always true.
bool TablaBNC(int32_t& linea, Buffer& buf, const std::string& iddt, const std::string& idRed);

// ---- Blocks with an item number ("0000" for the declaration's own rows) ----

#define TEKAL_TABLA_ITEM(N)                                                                      \
    bool Tabla##N(int32_t& linea, Buffer& buf, const std::string& iddt, const std::string& nart, \
                  const std::string& idRed, bool saltaVacias)
TEKAL_TABLA_ITEM(CPL);
TEKAL_TABLA_ITEM(DVD);
TEKAL_TABLA_ITEM(LQA);
TEKAL_TABLA_ITEM(BNF);
TEKAL_TABLA_ITEM(CDB);
TEKAL_TABLA_ITEM(DBK);
TEKAL_TABLA_ITEM(TDB);
TEKAL_TABLA_ITEM(SBT);
TEKAL_TABLA_ITEM(SRG);
TEKAL_TABLA_ITEM(MAPL);
TEKAL_TABLA_ITEM(ICT);
TEKAL_TABLA_ITEM(AFI);
TEKAL_TABLA_ITEM(CID);
TEKAL_TABLA_ITEM(DSN);
TEKAL_TABLA_ITEM(RTL);
TEKAL_TABLA_ITEM(DCN);
TEKAL_TABLA_ITEM(MRK);
TEKAL_TABLA_ITEM(LMSG);
TEKAL_TABLA_ITEM(MMC);
TEKAL_TABLA_ITEM(CCM);
TEKAL_TABLA_ITEM(DCM);
#undef TEKAL_TABLA_ITEM
// The rule rows; when it wrote rows and marcas is given, the pair to mark after the
// server accepted the message is added to it.
bool TablaRGD(int32_t& linea, Buffer& buf, const std::string& iddt, const std::string& nart,
              const std::string& idRed, bool saltaVacias, MarcasRgd* marcas = nullptr);

// ---- Senders ----
// Each builds its message in a new buffer (FinBuffer off) and returns what the service
// call gave; errText as TekalSrv::CallSrv takes it (empty: failures are shown).

bool EnviarCaratula(const std::string& iddt, const std::string& idRed, bool saltaVacias,
                    std::string& errText, bool liquidacion);
bool EnviarIngBrutos(const std::string& iddt, const std::string& idRed, bool saltaVacias,
                     std::string& errText);
// Asks at once for the item's rows of every block of its two messages, as their writers
// open them (see CDataBase::ReadAhead). The first time an action reaches an item, the same
// call asks for those of the declaration's items after it (at most 32 in all, but for their
// RGD rows, which each accepted message's mark changes), so that they cost none when they
// come. EnviarItem begins with it.
void LeeItemAntes(const std::string& iddt, const std::string& nart);
// The item tables, then (only when they were accepted) the cancellations. An item
// without its ART row sends nothing and sets errText to "16".
bool EnviarItem(const std::string& iddt, const std::string& nart, const std::string& idRed,
                std::string& errText, bool saltaVacias);
bool EnviarItemTablas(const std::string& iddt, const std::string& nart, const std::string& idRed,
                      std::string& errText, bool saltaVacias);
bool EnviarItemDCN(const std::string& iddt, const std::string& nart, const std::string& idRed,
                   std::string& errText);
bool EnviarBultos(const std::string& iddt, const std::string& idRed, bool saltaVacias,
                  std::string& errText);
bool EnviarPresupGral(const std::string& iddt, const std::string& idRed, bool saltaVacias);
bool BorrarItem(const std::string& idRed, const std::string& nart);

// One segment by kind; any kind but 0 to 4 and 6 builds and sends nothing: false.
bool EnviarSegmento(const std::string& iddt, const std::string& nart, int32_t tipo,
                    const std::string& idRed, std::string& errText, bool saltaVacias,
                    bool liquidacion);

// ---- PAC/origin ----

// The PAC/origin message of one item ("so_art_c"): MMC, CCM and DCM blocks, each present
// when the declaration has rows in that table. Sent even when empty.
bool EnviarPACItem(const std::string& iddt, const std::string& nart, const std::string& idRed,
                   std::string& errText, bool saltaVacias);
// Every item of the open declaration with a PAC/origin mark, stopping at the first refusal
// with "Problemas con el servicio so_art_c - PAC"; true also when no item is chosen.
bool EnviarPAC();
// The same for the post-shipment declaration (its items with DCM rows).
bool EnviarPACPost();

// Deletes the declaration's LPP, LCF and LGP rows, in that order.
void BorraPagos(const std::string& iddt);

}  // namespace TekalOfic
