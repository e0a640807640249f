/*
 * Turns the rows of one declaration item into the boxes of a printed form sheet and stores a
 * finished box list in the imp table. Loaders append to the list held by Hoja and run inside
 * Cargador, so an error names the loader that was working. CargarCabItem and CargarMontos read the
 * current row of the recordset they are given and query other tables for texts and bases. Nothing
 * is stored until GuardarHoja receives the list. The channel functions work apart from the boxes
 * and decide from the declaration's codes alone.
 */
#include "print/CaratulaComun.h"

#include "ado/recordset.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/Registry.h"
#include "core/TekalInfo.h"
#include "core/UtilFnc.h"
#include "forms/host.h"
#include "print/Impresiones.h"
#include "print/frmNewImpresion.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"

namespace print::caratula {

// The result refers to the caller's own object, so that object must outlive every use of the
// reference.
CDataBase& Requiere(CDataBase* db, const char* clase) {
    if (!db) rt::Raise(91, clase, "Object variable or With block variable not set");
    return *db;
}

void GuardarHoja(CDataBase& db, const CColImp& campos, int32_t hoja) {
    // The id is part of the match in the DELETE and is written by the INSERT, so the same sheet
    // number can be stored under several ids without one replacing another.
    const rt::Variant puesto(TekalInfo::GetTekalId());
    // Opened before the first DELETE, so a failure between a box's DELETE and its INSERT cannot
    // lose the earlier row.
    CDataBase::Transaccion tr(db);
    for (const auto& imp : campos.ColItems()) {
        // The skip comes before the DELETE: a blank box neither writes a row nor clears one
        // already stored for the same box.
        if (rt::Trim(imp->Valor).empty()) continue;
        // Box 61 is stored as NRO_CAMPO "c61"; the DELETE and the INSERT must use the same
        // spelling to meet on one row.
        const std::string campo = "c" + imp->Posicion;
        db.ExecuteSQL(
            "DELETE FROM imp WHERE NRO_HOJA = ? AND TIPO = 0 AND NRO_CAMPO = ? AND TEKALID = ?",
            {rt::Variant(hoja), rt::Variant(campo), puesto});
        db.ExecuteSQL(
            "INSERT INTO imp ( NRO_HOJA, TIPO, NRO_CAMPO, Valor, TEKALID) VALUES(?, 0, ?, ?, ?)",
            {rt::Variant(hoja), rt::Variant(campo), rt::Variant(imp->Valor), puesto});
    }
    tr.Confirma();
}

std::string ColorCanal(const std::string& canal) {
    if (canal == "R") return "ROJO";
    if (canal == "V") return "VERDE";
    if (canal == "N") return "NARANJA";
    return "";
}

// With several TPR rows the one of lowest rowid decides; with no row the regime counts as not
// applied.
bool TprApRegSi(CDataBase& db, const std::string& iddt) {
    ado::RecordsetPtr rs;
    if (!db.GetRs("SELECT ctprdapreg FROM TPR WHERE iddt = ? ORDER BY rowid", {rt::Variant(iddt)},
                  rs))
        return false;
    // NatPtr turns the stored code into its option number, so the test is made on the option and
    // not on the code's spelling.
    return db.NatPtr("TABON", UtilFnc::NzStr(rs->Value("ctprdapreg"))) == 1;
}

bool DestinacionSinCanal(CDataBase& db, const std::string& ista, const std::string& estado) {
    ado::RecordsetPtr rs;
    std::string fecha;  // the operation date
    if (!db.ValidaRef("STA", "ISTA", ista, fecha, "DSTAEFF", "DSTAFIN", rs)) return false;
    // This indicator settles the answer alone; the licence and the state are looked at only when
    // it is not option 2.
    if (db.NatPtr("ESN", UtilFnc::NzStr(rs->Value("cstadepalm"))) == 2) return true;
    // With a licence needed, an empty state gives true, and a state that is ETADDT option 3 gives
    // false. Without the licence the state does not matter.
    return db.NatPtr("TABON", UtilFnc::NzStr(rs->Value("cstalicaut"))) == 1 &&
           (estado.empty() || db.NatPtr("ETADDT", estado) == 2);
}

bool CanalDirecto(CDataBase& db, const std::string& ista, const std::string& procedimiento,
                  const std::string& iddt, const std::string& estado, const std::string& impExp) {
    // Here the option is turned into its code and compared with the procedure as text; the
    // import/export code below goes the other way, from code to option number.
    const std::string p = db.PtrCNat("PROCDDT", 2);
    const bool a = TprApRegSi(db, iddt);
    const bool b = DestinacionSinCanal(db, ista, estado);
    const int16_t c = db.NatPtr("IMPEXP", impExp);
    // For an IMPEXP code other than option 1 and a destination type that prints with channel,
    // procedure p gives false when the regime is applied and true when it is not; another
    // procedure gives true either way.
    return c != 1 && !b && (procedimiento != p || !a);
}

}  // namespace print::caratula

// ---- Item header ----

namespace print::caratula {

namespace {

// Separates neighbouring entries on the printed line; the blanks after the last entry are trimmed
// off in InfoAdicional.
constexpr const char* kCincoBlancos = "     ";

// Unlike the country and unit lookups, this one has no validity dates; an unknown code gives an
// empty text.
std::string Estado(CDataBase& db, const std::string& codigo) {
    ado::RecordsetPtr rs;
    if (!db.GetRs("SELECT ldescri FROM EST WHERE cestcod = ?", {rt::Variant(codigo)}, rs))
        return "";
    return UtilFnc::NzStr(rs->Value("ldescri"));
}

// A valid country's short name wins over a valid province of the same code.
std::string Origen(CDataBase& db, const std::string& codigo) {
    std::string fecha;
    // The date comes back as SQL text, which is why it is joined into the statement while the
    // codes go in as parameters.
    const std::string d = db.DBDate(fecha);
    ado::RecordsetPtr rs;
    std::string texto;
    // A row is valid from its start date and no longer on its end date: one whose end equals d is
    // left out.
    if (db.GetRs("SELECT lpayabr AS texto, 'A' AS marca FROM pay WHERE cpay = ? AND DPAYEFF <= " +
                     d + " AND DPAYFIN > " + d +
                     " UNION SELECT lprv, 'B' FROM PRV WHERE cprv = ? AND DPRVEFF <= " + d +
                     " AND DPRVFIN > " + d + " ORDER BY 1, 2",
                 {rt::Variant(codigo), rt::Variant(codigo)}, rs)) {
        // The rows come sorted by text, not by mark, so a province can precede the country. Each
        // row replaces the text until one marked 'A' ends the loop; with provinces alone the last
        // one stays.
        for (; !rs->Eof(); rs->MoveNext()) {
            texto = UtilFnc::NzStr(rs->Value("texto"));
            if (UtilFnc::NzStr(rs->Value("marca")) == "A") break;
        }
    }
    return texto;
}

// A unit's text valid at the operation date, else its code.
std::string Unidad(CDataBase& db, const std::string& codigo) {
    return Referencia(db, "UMM", "CUMMUNTMSR", "DUMMEFF", "DUMMFIN", "lummuntmsr", codigo, codigo);
}

// Builds box 50 from two sources: the item's CPL lines, gathered first, and the product code,
// which is nevertheless printed in front of them.
void InfoAdicional(const Hoja& h, const std::string& iddt, const std::string& nart, int32_t ancho) {
    Cargador(h, "CargarInfoAdicional", [&] {
        std::string item;
        ado::RecordsetPtr rs;
        if (h.db.GetRs("SELECT ccpl, mcpl FROM CPL WHERE icpl = ? AND nart = ? AND icpldif = 'D' "
                       "AND substr(ccpl, 1, 4) <> 'VNME' ORDER BY rowid",
                       {rt::Variant(iddt), rt::Variant(nart)}, rs)) {
            for (; !rs->Eof(); rs->MoveNext()) {
                const std::string codigo = UtilFnc::NzStr(rs->Value("ccpl"));
                // A line with code "AB" whose value text is "5" adds " AB = 5" and five blanks.
                item += " " + codigo + " = " +
                        Impresiones::DameValorCpl(codigo, UtilFnc::NzStr(rs->Value("mcpl"))) +
                        kCincoBlancos;
            }
        }
        std::string producto;
        if (h.db.GetRs("SELECT cartcodean FROM ART WHERE iddt = ? AND nart = ?",
                       {rt::Variant(iddt), rt::Variant(nart)}, rs)) {
            const std::string codigo = UtilFnc::NzStr(rs->Value("cartcodean"));
            if (!codigo.empty()) producto = "Cód. Prod. = " + codigo;
        }
        // The trims drop the blank before the first entry and those after the last. The separator
        // is joined even when one side is empty, so a text without product code starts with five
        // blanks.
        const std::string texto = rt::Trim(producto) + kCincoBlancos + rt::Trim(item);
        h.campos.Add("InfoAdicional2", UtilFnc::AjustaTexto(MedidaImpresion(), texto, ancho, 2),
                     "50");
    });
}

}  // namespace

// The test is on the text and not on the amount, so a stored 0 is still printed in the pattern.
// Loaders that show a missing amount as zero format NzDec of the column instead.
std::string Numero(const rt::Variant& v, const char* patron) {
    if (UtilFnc::NzStr(v).empty()) return "";
    return rt::Format(v, patron);
}

std::string Referencia(CDataBase& db, const char* tabla, const char* clave, const char* desde,
                       const char* hasta, const char* columna, const std::string& codigo,
                       const std::string& siNo) {
    ado::RecordsetPtr rs;
    std::string fecha;
    if (!db.ValidaRef(tabla, clave, codigo, fecha, desde, hasta, rs)) return siNo;
    // siNo stands in only for a missing row: a valid row whose column is Null gives an empty text.
    return UtilFnc::NzStr(rs->Value(columna));
}

int32_t Saltos(const std::string& texto) {
    int32_t n = 0;
    // Each search resumes one position after the last break, so consecutive breaks count
    // separately: "a\n\nb" gives 2, though it prints as three lines.
    for (size_t p = texto.find(kSalto); p != std::string::npos; p = texto.find(kSalto, p + 1)) ++n;
    return n;
}

UtilFnc::MedidaTexto MedidaImpresion() {
    // The print dialog measures: the loaded one, else one made for its font alone.
    forms::Font fuente;
    bool hallada = false;
    for (forms::Form* f : forms::LoadedForms()) {
        if (f->Name() == "frmNewImpresion") {
            fuente = f->Font();
            hallada = true;
            break;
        }
    }
    // The temporary dialog lives only for this statement; what remains is the copy of its font.
    if (!hallada) fuente = frmNewImpresion().Font();
    // The font is captured by value, because the measure is called after this function has
    // returned and its local font is gone.
    return [fuente](std::string_view t) { return static_cast<long>(forms::TextWidth(fuente, t)); };
}

bool ImpresoraLaser() {
    // The registry is read on every call and the comparison is exact, so a lower case "l" does not
    // count as laser.
    return Registry::RegGetString(Globales::gAppKey, "IMP") == "L";
}

// The caller must have placed art on the item's row: the loaders read its columns and do not move
// it.
void CargarCabItem(const Hoja& h, const std::string& iddt, ado::Recordset& art, int32_t anchoInfo) {
    Cargador(h, "CargarCabItem", [&] {
        auto texto = [&](const char* columna) { return UtilFnc::NzStr(art.Value(columna)); };
        Caja(h, "CargarNroItem", "NroItem", "38", [&] { return texto("nartext"); });
        Caja(h, "CargarTipoItem", "TipoItem", "39", [&] { return texto("carttyp"); });
        Caja(h, "CargarPosicionVOR", "PosicionVOR", "40", [&] { return texto("iespnce"); });
        Caja(h, "CargarPosicionNALADISA", "PosicionNALADISA", "41",
             [&] { return texto("iespnalgat"); });
        Caja(h, "CargarLista", "Lista", "42", [&] {
            const std::string pro = texto("cartpro");
            // List "A" with cartpro "B" prints "A / B"; a cartpro of spaces only leaves "A"
            // without the slash.
            return rt::Trim(pro).empty() ? texto("lista") : texto("lista") + " / " + pro;
        });
        Caja(h, "CargarEstado", "Estado", "43", [&] { return Estado(h.db, texto("cartuso")); });
        Caja(h, "CargarTotalKg", "TotalKg", "44",
             [&] { return Numero(art.Value("qartkgrnet"), "#,##0.0000"); });
        Caja(h, "CargarPaisOrigen", "PaisOrigen", "45",
             [&] { return Origen(h.db, texto("cartpayori")); });
        Caja(h, "CargarPaisDestino", "PaisDestino", "46", [&] {
            // Only countries are searched here, whereas the origin may also be a province; a code
            // with no valid country gives an empty value.
            return Referencia(h.db, "PAY", "CPAY", "DPAYEFF", "DPAYFIN", "lpayabr",
                              texto("cartpayprc"), "");
        });
        Caja(h, "CargarUnidad", "Unidad", "47", [&] { return Unidad(h.db, texto("cartuntest")); });
        Caja(h, "CargarCantUnidad", "CantUnidades", "48",
             [&] { return Numero(art.Value("qartuntest"), "#,##0.00"); });
        // The CPL and ART rows are matched by nart, not by the nartext that box 38 prints.
        InfoAdicional(h, iddt, texto("nart"), anchoInfo);
    });
}

}  // namespace print::caratula

// ---- Item amounts ----

namespace print::caratula {

namespace {

// The base of the item's liquidation line of a CODTAX option (Null when none).
rt::Variant BaseLiquidacion(CDataBase& db, const std::string& iddt, const std::string& nart,
                            int16_t opcion, bool& hay) {
    ado::RecordsetPtr rs;
    // The join through PTR turns the option number into the tax code the LQA lines carry; with
    // several matching lines the lowest rowid gives the base.
    hay = db.GetRs(
        "SELECT LQA.MLQABAS FROM LQA INNER JOIN PTR ON LQA.CLQATAX = PTR.CPTRNAT "
        "WHERE LQA.ILIQ = ? AND LQA.NART = ? AND PTR.CTPT = 'CODTAX' AND PTR.APTR = ? "
        "ORDER BY LQA.rowid",

        {rt::Variant(iddt), rt::Variant(nart), rt::Variant(opcion)}, rs);
    // hay tells a missing line from a line whose base is Null, and keeps the recordset from being
    // read when no row was found.
    return hay ? rs->Value("MLQABAS") : rt::Variant(rt::Null);
}

// Box 64: the first non-blank base of the VAT options, in their fixed order.
void BaseIVA(const Hoja& h, const std::string& iddt, const std::string& nart) {
    Cargador(h, "CargarBaseIVA", [&] {
        for (int16_t opcion : {9, 11, 12, 14, 10, 24, 26, 27, 28, 49, 92, 93, 35, 94}) {
            bool hay = false;
            const rt::Variant base = BaseLiquidacion(h.db, iddt, nart, opcion, hay);
            // A Null base lets the search go on, a zero base ends it: with no line for 9, a Null
            // base for 11 and 0 for 12, the box prints the zero of 12. When no option qualifies,
            // box 64 is not added.
            if (hay && !rt::Trim(UtilFnc::NzStr(base)).empty()) {
                h.campos.Add("BaseIVA", Numero(base, "#,##0.00"), "64");
                return;
            }
        }
    });
}

// Box 69: the base of option 13; a zero base prints the digit 0.
void BaseImpuestos(const Hoja& h, const std::string& iddt, const std::string& nart) {
    Cargador(h, "CargarBaseImpuestos", [&] {
        bool hay = false;
        const rt::Variant base = BaseLiquidacion(h.db, iddt, nart, 13, hay);
        std::string valor;
        if (hay && !UtilFnc::NzStr(base).empty())
            valor = UtilFnc::NzDec(base).IsZero() ? "0" : Numero(base, "#,##0.00");
        // The box is added even with an empty value; GuardarHoja then passes over it.
        h.campos.Add("BaseImpuestos", valor, "69");
    });
}

// Box 66: the benefit base of option 39, else of option 142.
void Reintegros(const Hoja& h, const std::string& iddt, const std::string& nart) {
    Cargador(h, "CargarReintegros", [&] {
        std::string valor;
        // Option 142 is consulted only when 39 has no row. A row of 39 with a Null base still wins
        // and prints as zero, since NzDec is applied before formatting.
        for (int16_t opcion : {39, 142}) {
            ado::RecordsetPtr rs;
            if (h.db.GetRs("SELECT BNF.MBNFBAS FROM BNF INNER JOIN PTR ON BNF.CBNFTAX = "
                           "PTR.CPTRNAT WHERE BNF.IBNF = ? AND BNF.NART = ? AND PTR.CTPT = "
                           "'CODTAX' AND PTR.APTR = ? ORDER BY BNF.rowid",
                           {rt::Variant(iddt), rt::Variant(nart), rt::Variant(opcion)}, rs)) {
                valor = rt::Format(UtilFnc::NzDec(rs->Value("MBNFBAS")), "#,##0.00");
                break;
            }
        }
        h.campos.Add("ValorReintegros", valor, "66");
    });
}

// Box 61: the item's documents, then the declaration's own (not those of the kinds box 37
// prints), while the text is at most 180 characters; a longer text is fitted to three
// lines.
void DocumentosAPresentar(const Hoja& h, const std::string& iddt, const std::string& nart) {
    Cargador(h, "CargarDocumentosAPresentar", [&] {
        constexpr long kLargo = 180;
        // Changes the text in place; one of exactly 180 characters stays as it is.
        auto ajusta = [&](std::string& t) {
            if (rt::Len(t) > kLargo) t = UtilFnc::AjustaTexto(MedidaImpresion(), t, 5295, 3);
        };
        std::string texto;
        ado::RecordsetPtr rs;
        // The length is checked before an entry is added, never after, so entries stay whole and
        // the text may pass the limit: 175 characters plus an entry of 20 make 195, and the loop
        // stops there.
        if (h.db.GetRs(
                "SELECT cdvddoc, ldvdrefdoc FROM DVD WHERE idvd = ? AND nart = ? ORDER BY rowid",
                {rt::Variant(iddt), rt::Variant(nart)}, rs))
            for (; !rs->Eof() && rt::Len(texto) <= kLargo; rs->MoveNext())
                texto += UtilFnc::NzStr(rs->Value("cdvddoc")) + " = " +
                         UtilFnc::NzStr(rs->Value("ldvdrefdoc")) + "   ";
        // A continuation sheet fits the item's documents before the declaration's.
        if (!h.caratula) ajusta(texto);
        // Kept to tell afterwards whether the declaration's documents added anything to the item's
        // text.
        const std::string ajustado = texto;
        if (h.db.GetRs("SELECT cdvddoc, ldvdrefdoc FROM DVD WHERE idvd = ? AND nart = '0000' "
                       "AND cdvddoc <> ? AND cdvddoc <> ? AND cdvddoc <> ? AND cdvddoc <> ? "
                       "AND cdvddoc <> ? ORDER BY rowid",

                       {rt::Variant(iddt), rt::Variant(Catalogo::GetCodDoc(1)),
                        rt::Variant(Catalogo::GetCodDoc(2)), rt::Variant(Catalogo::GetCodDoc(4)),
                        rt::Variant(Catalogo::GetCodDoc(5)), rt::Variant(Catalogo::GetCodDoc(6))},
                       rs)) {
            for (bool primera = true; !rs->Eof() && rt::Len(texto) <= kLargo;
                 rs->MoveNext(), primera = false) {
                // The heading goes in with the first entry, so it does not appear when there are
                // no such documents or when the item's own text is already over the limit.
                if (primera) texto += "Docs. Carátula: ";
                texto += UtilFnc::NzStr(rs->Value("cdvddoc")) + " = " +
                         UtilFnc::NzStr(rs->Value("ldvdrefdoc")) + "   ";
            }
        }
        // A text already fitted and left as it was is not fitted again.
        if (h.caratula || texto != ajustado) ajusta(texto);
        h.campos.Add("DocumentosAPresentar", texto, "61");
    });
}

}  // namespace

void CargarMontos(const Hoja& h, const std::string& iddt, const std::string& impExp,
                  ado::Recordset& art) {
    Cargador(h, "CargarMontos", [&] {
        auto texto = [&](const char* c) { return UtilFnc::NzStr(art.Value(c)); };
        auto numero = [&](const char* c) { return UtilFnc::NzDec(art.Value(c)); };
        const std::string nart = texto("nart");
        // This quantity steers boxes 58 to 60, and a Null counts as zero. At 0 they take
        // martpreofi, the currency of cartuntofi and, for IMPEXP option 1 only, martcoefic. At
        // 12.5 they take martvalde, the unit of cartunde and the 12.5 itself.
        const rt::Decimal qartde = numero("qartde");
        Caja(h, "CargarUnitarioDivisa", "UnitarioDivisa", "53", [&] {
            return texto("cartsbitem") == Globales::gCodSi
                       ? std::string("SUBITEM")
                       : rt::Format(numero("martunitar"), "#,##0.00000");
        });
        Caja(h, "CargarUnidadMontos", "UnidadMontos", "54",
             [&] { return Unidad(h.db, texto("cartuntdcl")); });
        Caja(h, "CargarCantidadUnidades", "CantidadUnidades", "55",
             [&] { return Numero(art.Value("qartuntdcl"), "#,##0.00"); });
        // NzDec makes a missing amount print as zero here, while the quantity of box 55 stays
        // blank when Null.
        Caja(h, "CargarFOBTotalDivisa", "FOBTotalDivisa", "56",
             [&] { return rt::Format(numero("martfob"), "#,##0.00"); });
        Caja(h, "CargarFOBTotalDolares", "FOBTotalDolares", "57",
             [&] { return rt::Format(numero("martfobdol"), "#,##0.00"); });
        Caja(h, "CargarPrecioUnit", "PrecioUnit", "58", [&] {
            return rt::Format(numero(qartde.IsZero() ? "martpreofi" : "martvalde"), "#,##0.00");
        });
        // Box 59: the specific unit, or with no specific quantity the official price's
        // currency; no box without a valid row.
        Cargador(h, "CargarUnidadMonto", [&] {
            const std::string codigo = texto(qartde.IsZero() ? "cartuntofi" : "cartunde");
            if (codigo.empty()) return;
            ado::RecordsetPtr rs;
            std::string fecha;
            // Both lookups fill the same recordset, so the column read below must be chosen by the
            // same test as the table.
            const bool hay =
                qartde.IsZero()
                    ? h.db.ValidaRef("DEV", "CDEV", codigo, fecha, "DDEVEFF", "DDEVFIN", rs)
                    : h.db.ValidaRef("UMM", "CUMMUNTMSR", codigo, fecha, "DUMMEFF", "DUMMFIN", rs);
            if (hay)
                h.campos.Add("UnidadMonto",
                             UtilFnc::NzStr(rs->Value(qartde.IsZero() ? "cdevr" : "lummuntmsr")),
                             "59");
        });
        // The return type is spelled out because the branches return both a formatted string and a
        // literal, which a lambda cannot deduce as one type.
        Caja(h, "CargarCoeficiente", "Coeficiente", "60", [&]() -> std::string {
            if (!qartde.IsZero()) return rt::Format(qartde, "#,##0.00");
            if (impExp == h.db.PtrCNat("IMPEXP", 1))
                return rt::Format(numero("martcoefic"), "#,##0.00000");
            return "";
        });
        DocumentosAPresentar(h, iddt, nart);
        Caja(h, "CargarAutoliquidacion", "Autoliquidacion", "145", [&] {
            const std::string marca = texto("cartlman");
            return marca == "S" || marca == "M" ? std::string("<<AUTOLIQUIDACIÓN>>")
                                                : std::string();
        });
        Caja(h, "CargarAjusteDivisa", "AjusteDivisa", "62",
             [&] { return Numero(art.Value("martajuinc"), "#,##0.00"); });
        Caja(h, "CargarValorAduanaDivisa", "ValorAduanaDivisa", "63",
             [&] { return Numero(art.Value("martbasdiv"), "#,##0.00"); });
        BaseIVA(h, iddt, nart);
        BaseImpuestos(h, iddt, nart);
        Caja(h, "CargarInsumosImport", "InsumosImport", "65",
             [&] { return rt::Format(numero("martinstmp"), "#,##0.00"); });
        Reintegros(h, iddt, nart);
        Caja(h, "CargarAjusteDeducir", "AjusteDeducir", "67",
             [&] { return Numero(art.Value("martajuded"), "#,##0.00"); });
        Caja(h, "CargarValorAduanaDolar", "ValorAduanaDolar", "68",
             [&] { return Numero(art.Value("martbasimp"), "#,##0.00"); });
        Caja(h, "CargarInsumos", "InsumosImport", "70", [&]() -> std::string {
            // The cover sheet leaves a zero amount out.
            if (h.caratula && numero("martinscon").IsZero()) return "";
            // On a continuation sheet a zero is printed, but a Null still gives an empty value.
            return Numero(art.Value("martinscon"), "#,##0.00");
        });
    });
}

}  // namespace print::caratula
