#pragma once
// The reference-table download of each connection: the server lists its tables with
// their version dates; every table missing from INI, out of date or kept for another
// office is downloaded and replaces its rows in one transaction; then, with the setting
// Novedades "ON", the novelties of positions and suffixes are applied batch by batch.
// The main window's panel FTelecarga lists the tables and the state of each.
//
// Only the reference tables the program keeps (the catalogue's reference tables but
// INI, and URLTEKAL) and only their schema columns are downloaded; any other table or
// column the server names is shown in the panel and skipped. Values are bound by the
// column's type, never written into the SQL text.
#include <cstddef>
#include <string>
#include <vector>

#include "core/later/SrvBuf.h"
#include "rt/variant.h"

class CDataBase;
namespace forms {
class ListItem;
}

namespace Telecarga {

// The panel's states.
inline constexpr const char* kTelecargando = "Telecargando";
inline constexpr const char* kActualizando = "Actualizando";
inline constexpr const char* kOk = "OK";
inline constexpr const char* kOmitida = "Omitida";

// The whole download: true when every listed table was downloaded.
bool Telecargar();
bool TelecargarTablas();
// Calls "sd_ini" into buf; true when the call went through and its status is "OK".
bool ConsultaIni(later::ISrvBuf& buf);
// Fills the panel's list from the "sd_ini" answer and the download record INI (new
// tables get their INI row at once) and shows the panel.
void DecideTablas(later::ISrvBuf& respuesta);
void MuestraPanel(int tablas);
// One table: its rows fetched, then its INI row locked and the table replaced in one
// transaction, unless another workstation downloading it at the same moment has just
// put the version listed in place. False when the fetch or the replacement failed.
bool TelecargarTabla(const std::string& tabla, forms::ListItem& item);

// One column the server names: its schema name and type, or skipped (not in the
// table, or named twice).
struct Columna {
    std::string nombre;
    long tipo = 0;
    bool omitida = false;
};
// The column line ("A@B@"); the names the table lacks are marked skipped. False when
// no column of the line is in the table.
bool GeneraInsert(const std::string& tabla, const std::string& textoColumnas,
                  std::vector<Columna>& columnas);
// The INSERT of one row, with a "?" per column kept; valores receives the row's values
// bound by their column's type. Raises (type mismatch, 13) for a value that does not
// fit its column, and for a row whose value count is not the column count.
std::string ArmaInsert(const std::string& tabla, const std::string& fila,
                       const std::vector<Columna>& columnas, std::vector<rt::Variant>& valores);
// The value of a downloaded text for a column of that type: Null for "", a decimal
// ("." point), a date (dd/mm/yyyy or yyyymmdd) or the text. Raises 13 when it does not fit.
rt::Variant Valor(const std::string& texto, long tipo, const std::string& columna);
// Whether the row goes into the table: for a per-office table only the current
// office's rows; never one of the installation's own rows.
bool EsFilaDeAduana(const std::string& tabla, const std::vector<Columna>& columnas,
                    const std::vector<rt::Variant>& valores);
// Deletes the rows the download replaces: a per-office table's rows of the current
// office, PRM's rows but the installation's own, every row of the others.
void BorraTabla(const std::string& tabla);

// Whether a table the server lists is downloaded; when not, motivo says why.
bool EnAlcance(const std::string& tabla, std::string& motivo);
// The first step of a transaction that writes downloaded tables besides the download
// (the maintenance's emptying, the restore): their INI rows locked, in ascending name
// order and in one statement that adds a missing row, so that it and a download of
// the same table wait for each other in the download's order (INI row, then the
// table). Tables the download does not write are passed over; none left, no statement.
void BloqueaTablas(CDataBase& db, const std::vector<std::string>& tablas);
// The office column of a per-office table ("" for the others).
std::string ColumnaAduana(const std::string& tabla);

bool TelecargarNovedades();
bool Novedades(const std::string& tabla, const std::string& columnaSecuencia,
               const std::string& tipo);
// Applies one batch and its new sequence number in one transaction; raises when any
// of it fails, and then nothing of the batch stays.
void AplicaNovedades(const std::string& previa, const std::string& tabla,
                     const std::string& columnaSecuencia, later::ISrvBuf& respuesta);

// Deletes the installation folder's "<nombre>.TMP" when it exists.
void BorraTmp(const std::string& nombre);

// The installation folder kept by the last download.
const std::string& Carpeta();

}  // namespace Telecarga
