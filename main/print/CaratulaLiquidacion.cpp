// The item side of the liquidation grid that the cover sheet and the continuation sheets
// share: the item's totals, its concept, benefit and drawback lines, and the grid of its
// own in which a continuation sheet (and a cover sheet without declaration side) lists them.
#include "ado/recordset.h"
#include "core/CDataBase.h"
#include "core/UtilFnc.h"
#include "print/CaratulaComun.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"

namespace print::caratula {

namespace {

constexpr const char* kMonto = "#,##0.00";

// NzDec comes first, so a Null amount prints as a zero in the pattern and not as a blank.
std::string MontoLiq(const rt::Variant& v) {
    return rt::Format(UtilFnc::NzDec(v), kMonto);
}

// The statement must name its sum "s". A SUM over no rows yields one row holding Null, so an item
// without lines prints zero, the same as when GetRs finds nothing.
std::string SumaLiq(CDataBase& db, const std::string& sql, const std::vector<rt::Variant>& args) {
    ado::RecordsetPtr rs;
    if (!db.GetRs(sql, args, rs)) return MontoLiq(rt::Null);
    return MontoLiq(rs->Value("s"));
}

}  // namespace

// Returns the text of a SELECT, not its result, for use inside an IN ( ). The date is already
// written into it, so it adds no parameters to the statement around it.
std::string ImpuestosJurisdiccion(CDataBase& db) {
    std::string fecha;
    const std::string d = db.DBDate(fecha);
    return "SELECT CJRDTAX FROM JRD WHERE DJRDEFF <= " + d + " AND DJRDFIN > " + d;
}

std::string ConceptoLiq(CDataBase& db, const std::string& impuesto, const std::string* motivo) {
    std::string texto = "( " + impuesto + " ) " + db.NatLNat("CODTAX", impuesto);
    // A null pointer leaves the parentheses out; an empty motive still prints " ()".
    if (motivo) texto += " (" + *motivo + ")";
    return texto;
}

void TotalesLiqItem(const Hoja& h, const std::string& iddt, const std::string& nart) {
    rt::Extending(std::string(h.clase) + ".TotalesLiqItem", [&] {
        const std::vector<rt::Variant> clave{rt::Variant(iddt), rt::Variant(nart)};
        // Ends in an open comparison that the two calls below complete with 'P' or 'G'.
        const char* tipo =
            "SELECT SUM(MLQA) AS s FROM LQA WHERE ILIQ = ? AND NART = ? AND CLQATYP = ";
        h.campos.Add("PagadoLiq", SumaLiq(h.db, std::string(tipo) + "'P'", clave), "131");
        h.campos.Add("GarantizadoLiq", SumaLiq(h.db, std::string(tipo) + "'G'", clave), "132");
        // Benefits and drawbacks are added into one figure: 100 and 50 print as 150, and a source
        // without rows adds nothing. The drawback sum takes the item's rows of every tax, not only
        // the two LineasDrawback lists.
        rt::Decimal cobrar;
        ado::RecordsetPtr rs;
        if (h.db.GetRs("SELECT SUM(MBNF) AS s FROM BNF WHERE IBNF = ? AND NART = ?", clave, rs))
            cobrar = UtilFnc::NzDec(rs->Value("s"));
        if (h.db.GetRs("SELECT SUM(MDBKTAX) AS s FROM DBK WHERE IDBK = ? AND NDBKARTE = ?", clave,
                       rs))
            cobrar = cobrar + UtilFnc::NzDec(rs->Value("s"));
        h.campos.Add("ACobrarLiq", rt::Format(cobrar, kMonto), "133");
    });
}

void LineasConceptos(CDataBase& db, const std::string& iddt, const std::string& nart,
                     bool agrupadas, bool sinCoef900, bool ordenadas, bool motivoNulo,
                     std::vector<LineaLiq>& lineas) {
    const std::string jrd = ImpuestosJurisdiccion(db);
    // Grouping folds jurisdiction lines that share motive and type: amounts of 10 and 5 become one
    // line of 15 with tax '900' and a Null coefficient. The union takes its column names from the
    // first SELECT, so the loop reads both kinds of line by the same names.
    std::string sql =
        agrupadas
            ? "SELECT QLQACOEFIC, CLQATYP, MLQA, CLQATAX, CLQAMOTGAR FROM LQA WHERE ILIQ = ? AND "
              "NART = ? AND CLQATAX NOT IN (" +
                  jrd +
                  ") UNION SELECT NULL, CLQATYP, SUM(MLQA), '900', CLQAMOTGAR FROM LQA WHERE "
                  "ILIQ = ? AND NART = ? AND CLQATAX IN (" +
                  jrd + ") GROUP BY CLQAMOTGAR, CLQATYP"
            : "SELECT QLQACOEFIC, CLQATYP, MLQA, CLQATAX, CLQAMOTGAR FROM LQA WHERE ILIQ = ? AND "
              "NART = ?";
    // Unsorted, the lines of the union come by their columns in turn, the summed line (no
    // coefficient) first, as the embedded file gave them; a server gives them in no order.
    if (ordenadas)
        sql += " ORDER BY 4";
    else if (agrupadas)
        sql += " ORDER BY 1 NULLS FIRST, 2, 3, 4, 5";
    else
        sql += " ORDER BY rowid";

    std::vector<rt::Variant> args{rt::Variant(iddt), rt::Variant(nart)};
    // The grouped statement has a second pair of placeholders, in the same order, for the summed
    // half.
    if (agrupadas) args.insert(args.end(), {rt::Variant(iddt), rt::Variant(nart)});
    ado::RecordsetPtr rs;
    if (!db.GetRs(sql, args, rs)) return;
    for (; !rs->Eof(); rs->MoveNext()) {
        const std::string impuesto = UtilFnc::NzStr(rs->Value("CLQATAX"));
        const std::string motivo = UtilFnc::NzStr(rs->Value("CLQAMOTGAR"));
        LineaLiq l;
        // Without this test the Null coefficient of the summed line would print as zero.
        if (!(sinCoef900 && impuesto == "900")) l.coeficiente = MontoLiq(rs->Value("QLQACOEFIC"));
        l.tipo = UtilFnc::NzStr(rs->Value("CLQATYP"));
        l.monto = MontoLiq(rs->Value("MLQA"));
        // With motivoNulo set, the motive "NULO" is passed as a null pointer, which drops the
        // parentheses.
        l.concepto = ConceptoLiq(db, impuesto, motivoNulo && motivo == "NULO" ? nullptr : &motivo);
        l.impuesto = impuesto;
        // Lines are appended to whatever the list already holds, so the order in which the caller
        // runs the line loaders is the order of the grid.
        lineas.push_back(std::move(l));
    }
}

void LineasBeneficios(CDataBase& db, const std::string& iddt, const std::string& nart,
                      std::vector<LineaLiq>& lineas) {
    ado::RecordsetPtr rs;
    if (!db.GetRs(
            "SELECT MBNFCOEFIC, MBNF, CBNFTAX FROM BNF WHERE IBNF = ? AND NART = ? ORDER BY rowid",

            {rt::Variant(iddt), rt::Variant(nart)}, rs))
        return;
    // The type is the same for every benefit line, so it is looked up once, and only when there
    // are rows.
    const std::string tipo = db.PtrCNat("TIPTAX", 2);
    for (; !rs->Eof(); rs->MoveNext()) {
        const std::string impuesto = UtilFnc::NzStr(rs->Value("CBNFTAX"));
        // The values are matched to the fields of LineaLiq by position, so their order must follow
        // the struct.
        lineas.push_back({MontoLiq(rs->Value("MBNFCOEFIC")), tipo, MontoLiq(rs->Value("MBNF")),
                          ConceptoLiq(db, impuesto, nullptr), impuesto});
    }
}

void LineasDrawback(CDataBase& db, const std::string& iddt, const std::string& nart,
                    std::vector<LineaLiq>& lineas, bool nuloComoCero) {
    ado::RecordsetPtr rs;
    if (!db.GetRs("SELECT CDBKTAX, SUM(MDBKTAX) AS s FROM DBK WHERE IDBK = ? AND NDBKARTE = ? "
                  "AND CDBKTAX IN ('630', '632') GROUP BY CDBKTAX",
                  {rt::Variant(iddt), rt::Variant(nart)}, rs))
        return;
    const std::string tipo = db.PtrCNat("TIPTAX", 2);
    for (; !rs->Eof(); rs->MoveNext()) {
        const std::string impuesto = UtilFnc::NzStr(rs->Value("CDBKTAX"));
        const rt::Variant suma = rs->Value("s");
        // Drawback lines have no coefficient; the empty text leaves that box blank.
        lineas.push_back({"", tipo, suma.IsNull() && !nuloComoCero ? "" : MontoLiq(suma),
                          ConceptoLiq(db, impuesto, nullptr), impuesto});
    }
}

void ColocarLiqPropia(const Hoja& h, const std::vector<LineaLiq>& lineas) {
    auto add = [&](int caja, const std::string& valor) {
        const std::string pos = std::to_string(caja);
        h.campos.Add("LiqItem" + pos, valor, pos);
    };
    for (size_t i = 0; i < lineas.size() && i < 10; ++i) {
        // c is the last box of the row: the first line gives 74 and fills 71 to 74, the tenth
        // gives 128 and fills 125 to 128.
        const int c = 68 + 6 * static_cast<int>(i + 1);
        add(c - 3, lineas[i].coeficiente);
        add(c - 2, lineas[i].tipo);
        add(c - 1, lineas[i].monto);
        add(c, lineas[i].concepto);
    }
    // Lines left out: row 10's values give way to the marker.
    if (lineas.size() > 10)
        for (int caja : {125, 126, 127}) add(caja, "...");
}

}  // namespace print::caratula
