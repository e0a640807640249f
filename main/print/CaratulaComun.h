#pragma once
// What the cover sheet builder and the continuation sheet builder share: the storage of a
// sheet's boxes in the print table (IMP tipo 0) and the straight rule of the selectivity
// channel with its colour words.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/UtilFnc.h"
#include "print/CImp.h"
#include "rt/error.h"
#include "rt/variant.h"

class CDataBase;
namespace ado {
class Recordset;
}

namespace print::caratula {

// The builder's database object; a builder used before BaseDeDatos raises 91, as a call
// on an empty reference does.
CDataBase& Requiere(CDataBase* db, const char* clase);

// Stores the boxes of sheet `hoja` of the cover form in one transaction, in the order of
// the list: a box whose value is blank (spaces only) is skipped; every other box first
// deletes its earlier row, so a later box of the same number wins. Any failure rolls the
// whole sheet back and is raised again.
void GuardarHoja(CDataBase& db, const CColImp& campos, int32_t hoja);

// The colour word of a channel letter ("R", "V", "N"; exact case), else empty.
std::string ColorCanal(const std::string& canal);

// Whether the declaration's TPR row marks the regime as applied (TABON yes).
bool TprApRegSi(CDataBase& db, const std::string& iddt);

// Whether the destination type, valid at the operation date, prints without channel:
// its deposit indicator is ESN option 2, or it needs a licence (TABON yes) and the state
// is empty or ETADDT option 2. No valid STA row: false.
bool DestinacionSinCanal(CDataBase& db, const std::string& ista, const std::string& estado);

// The straight rule: the channel prints without asking when the import/export code is
// not IMPEXP option 1, the destination type does not print without channel, and the
// procedure is not PROCDDT option 2 with an applied regime.
bool CanalDirecto(CDataBase& db, const std::string& ista, const std::string& procedimiento,
                  const std::string& iddt, const std::string& estado, const std::string& impExp);

// What a shared loader needs of its builder: the database, the box list it appends to and
// the class name its errors' sources are extended with ("CImpCaratula").
struct Hoja {
    CDataBase& db;
    CColImp& campos;
    const char* clase;
    bool caratula;  // sheet 1 (else a continuation sheet)
};

// The line break of the box texts (the one the text fitting ends its lines with), and the
// number of them a text holds.
inline constexpr const char* kSalto = "\n";
int32_t Saltos(const std::string& texto);

// Runs a loader with the error source extended by the builder's class and its name.
template <class F>
void Cargador(const Hoja& h, const char* nombre, F&& f) {
    rt::Extending(std::string(h.clase) + "." + nombre, std::forward<F>(f));
}

// A loader that appends one box with the value it computes.
template <class F>
void Caja(const Hoja& h, const char* loader, const char* nombre, const char* pos, F&& valor) {
    Cargador(h, loader, [&] { h.campos.Add(nombre, valor(), pos); });
}

// A number column in its pattern; Null (or an empty text) prints nothing.
std::string Numero(const rt::Variant& v, const char* patron);

// The text column of the row of `tabla` valid at the operation date, or `siNo`.
std::string Referencia(CDataBase& db, const char* tabla, const char* clave, const char* desde,
                       const char* hasta, const char* columna, const std::string& codigo,
                       const std::string& siNo);

// Box 51: the item's description as one paragraph fitted to five lines of `anchoDesc`
// twips, two empty lines, then one line per value suffix; 16 lines or more are cut to 13
// and "...".
void CargarSufijos(const Hoja& h, const std::string& iddt, const std::string& nart,
                   int32_t anchoDesc);

// The channel line of box 143 when the channel is shown: the colour word, the mark in
// parentheses when there is one, a blank and the branch; an officialisation print (kind 1)
// takes the officialisation's values, any other kind the declaration's stored ones.
std::string LineaCanal(ado::Recordset& ddt, int16_t tipoOp, const std::string& canal,
                       const std::string& morado, const std::string& ramo);

// The width of a printed text in twips, in the print dialog's font, with which the
// builders fit long box texts.
UtilFnc::MedidaTexto MedidaImpresion();
// Whether the last print went to a laser printer (registry value IMP "L").
bool ImpresoraLaser();

// The item header, boxes 38 to 48 of the item row, then box 50 (product code and the
// item's complementary lines) fitted to two lines of `anchoInfo` twips.
void CargarCabItem(const Hoja& h, const std::string& iddt, ado::Recordset& art, int32_t anchoInfo);

// The item's amount boxes 53 to 60 and 62 to 70, with box 61 (documents to present) and
// box 145 (self-liquidation) between them. On a continuation sheet box 70 prints a zero
// amount and the item's documents are fitted before the declaration's are added.
void CargarMontos(const Hoja& h, const std::string& iddt, const std::string& impExp,
                  ado::Recordset& art);

// ---- Item liquidation (CaratulaLiquidacion.cpp) ----

// One line of the item side of the liquidation grid: the texts of its boxes.
struct LineaLiq {
    std::string coeficiente;  // "" leaves the box blank
    std::string tipo;
    std::string monto;
    std::string concepto;
    std::string impuesto;  // the tax code, by which the cover places it
};

// The concept text of a tax: "( code ) name", and " (motive)" when `motivo` is given.
std::string ConceptoLiq(CDataBase& db, const std::string& impuesto, const std::string* motivo);
// Boxes 131 to 133: the item's paid, guaranteed and to-be-collected totals.
void TotalesLiqItem(const Hoja& h, const std::string& iddt, const std::string& nart);
// The item's benefit lines and its drawback lines of taxes 630 and 632 (summed per tax).
void LineasBeneficios(CDataBase& db, const std::string& iddt, const std::string& nart,
                      std::vector<LineaLiq>& lineas);
// A tax whose sum is Null prints blank on the cover, "0,00" on a continuation sheet
// (`nuloComoCero`).
void LineasDrawback(CDataBase& db, const std::string& iddt, const std::string& nart,
                    std::vector<LineaLiq>& lineas, bool nuloComoCero = false);
// The item's lines in a grid of their own: row r (1 to 10) takes boxes 65 + 6r to
// 68 + 6r. When lines are left out, row 10's first three boxes show "...".
void ColocarLiqPropia(const Hoja& h, const std::vector<LineaLiq>& lineas);
// The item's concept lines (LQA) with the jurisdiction taxes folded into one "900" line
// per motive and type; `sinCoef900` leaves those lines' coefficient blank.
void LineasConceptos(CDataBase& db, const std::string& iddt, const std::string& nart,
                     bool agrupadas, bool sinCoef900, bool ordenadas, bool motivoNulo,
                     std::vector<LineaLiq>& lineas);
// The SQL list of the jurisdiction tax codes valid at the operation date.
std::string ImpuestosJurisdiccion(CDataBase& db);

}  // namespace print::caratula
