#pragma once
// What the cover checks and validators of LeeArchivo share (not part of the module's
// interface).
#include <cstdint>
#include <string>
#include <vector>

#include "ado/recordset.h"
#include "rt/variant.h"

class ICaratula;

namespace LeeArchivo::detail {

// What a message puts before the line number of the file.
inline constexpr const char* kLinea = " Linea Nº ";

// The rows of the table whose key equals the value, valid at the operation date.
bool Vigente(const std::string& tabla, const std::string& clave, const std::string& valor,
             const std::string& desde, const std::string& hasta, ado::RecordsetPtr& rs);
// The refusal of the validators' common course: Cancel := True; with a form the
// catalogue message in its box; without one, a message argument that is not empty
// receives the catalogue text.
void Rechaza(int32_t numero, const std::string& sufijo, bool& cancel, ICaratula* form,
             std::string& mensaje);
// With a form, the cover has been changed.
void Modifica(ICaratula* form);
// The catalogue text of a number with no suffix: "n - text".
std::string TextoCatalogo(int32_t numero);

// ---- The staging set, read as typed records ----

// One staging record and the bookmark that finds it again.
struct Registro {
    // Made by hand so that a new record in a vector is not zeroed before it is built.
    Registro() {}
    rt::Variant marca;
    std::string tabla, campo, valor, linea;
    int32_t bloque = 0, item = 0, tipo = 0;
};
// The staging set's fields in the order CreaRsArchivo gives them; EsRsArchivo: the set
// has them at those places (its fields can then be reached by place, not by name).
inline constexpr const char* kCamposArchivo[] = {"TABLA",  "CAMPO", "VALOR", "LINEA",
                                                 "BLOQUE", "ITEM",  "TIPO"};
bool EsRsArchivo(ado::Recordset& rs);
// AgregaRegistro with the set's layout already known (archivo: EsRsArchivo), for the loops
// that add many records to one set; guarda false leaves the record to the caller's
// UpdateBatch of the whole set.
void Agrega(ado::Recordset& rs, bool archivo, const std::string& tabla, const std::string& campo,
            std::string valor, int32_t bloque, int32_t item, const std::string& linea,
            int32_t tipo, bool guarda = true);
// Every record in file order (the set's filter and sort cleared).
std::vector<Registro> Registros(ado::RecordsetPtr& rs);
// The records of a table (and of one item, of one block, when given).
std::vector<Registro> DeTabla(const std::vector<Registro>& regs, const std::string& tabla,
                              int32_t item = -1, int32_t bloque = -1);
// The first record of a table and field; nullptr when none.
const Registro* Busca(const std::vector<Registro>& regs, const std::string& tabla,
                      const std::string& campo, int32_t bloque = -1);
// The distinct block numbers, in the order of their first record.
std::vector<int32_t> Bloques(const std::vector<Registro>& regs);
// Writes a record's value (or type) and saves; deletes a record and saves.
void CambiaValor(ado::RecordsetPtr& rs, Registro& r, const std::string& valor);
void CambiaTipo(ado::RecordsetPtr& rs, Registro& r, int32_t tipo);
// CambiaTipo with the set's layout already known (archivo: EsRsArchivo).
void CambiaTipo(ado::RecordsetPtr& rs, bool archivo, Registro& r, int32_t tipo);
void Borra(ado::RecordsetPtr& rs, const Registro& r);
// Steps the main window's progress bar (1 to 100, round again) and lets the window
// events run at least every 50 ms.
void Avanza();
void Eventos();

// UtilFnc::LimpiaTexto in place, with nothing to do for a text of plain ASCII without
// quotes (every character it replaces is a quote or beyond ASCII).
void Limpia(std::string& texto);

// The column catalogue of the local database: type, nullability, sizes; each table's
// columns read at the first question about the table.
struct Columna {
    std::string tabla, nombre, tipo;
    bool nula = true;
    int32_t precision = 0, escala = 0, largo = 0;
};
// The columns of the table (its name in any case), in their order.
const std::vector<Columna>& ColumnasDe(const std::string& tabla);
const Columna* BuscaColumna(const std::string& tabla, const std::string& nombre);
void LiberaCatalogo();
// The reader's type code of a declared type; 0 when the reader knows no such type.
int32_t CodigoTipo(const std::string& tipo);

}  // namespace LeeArchivo::detail
