// The cover sheet builder: the box list of sheet 1, the item's boxes and the declaration
// side of the liquidation grid, its storage and the print table's clearing. The general
// boxes are in CaratulaCabecera.cpp, the footer in CaratulaPie.cpp.
#include "print/CImpCaratula.h"

#include "ado/recordset.h"
#include "core/CDataBase.h"
#include "core/TekalInfo.h"
#include "core/UtilFnc.h"
#include "print/CaratulaComun.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"

namespace print {

CImpCaratula::CImpCaratula() = default;

CImpCaratula::~CImpCaratula() = default;

// Null until a database has been set; the methods below reach it through this check.
CDataBase& CImpCaratula::Db() {
    return caratula::Requiere(db_, "CImpCaratula");
}

bool CImpCaratula::CargarDatosItem(const std::string& pIddt, const std::string& pImpExp,
                                   int16_t pTipoOp, const std::string& pEstado, bool& pPresupGral) {
    return rt::Extending("CImpCaratula.CargarDatosItem", [&] {
        ado::RecordsetPtr art;
        // Without item "0001" the sheet has no item boxes.
        if (!Db().GetRs("SELECT * FROM ART WHERE IDDT = ? AND NARTEXT = '0001'",
                        {rt::Variant(pIddt)}, art))
            return false;
        const caratula::Hoja h{Db(), campos_, "CImpCaratula", true};
        caratula::CargarCabItem(h, pIddt, *art, caratula::ImpresoraLaser() ? 10765 : 10000);
        const std::string nart = UtilFnc::NzStr(art->Value("NART"));
        caratula::CargarSufijos(h, pIddt, nart, 8000);
        CargarInfoCpl(pIddt, nart);
        caratula::CargarMontos(h, pIddt, pImpExp, *art);
        // This call must come before CargarLiqItem: it fills colLiq_, the declaration lines that
        // the item's lines are matched against, and it may turn pPresupGral off, which changes
        // where those lines go.
        CargarLiquidaciones(pIddt, nart, pTipoOp, pEstado, pPresupGral);
        CargarLiqItem(pIddt, pPresupGral, nart);
        return false;
    });
}

namespace {

// Whether two tax codes name one tax: compared as numbers when both are, else as texts.
bool CaratulaMismoImpuesto(const std::string& a, const std::string& b) {
    const std::string x = rt::Trim(a), y = rt::Trim(b);
    if (rt::IsNumeric(x) && rt::IsNumeric(y)) return rt::Val(x) == rt::Val(y);
    return x == y;
}

}  // namespace

bool CImpCaratula::CargarLiquidaciones(const std::string& pIddt, const std::string& pNart,
                                       int16_t pTipoOp, const std::string& pEstado,
                                       bool& pPresupGral) {
    return rt::Extending("CImpCaratula.CargarLiquidacion", [&] {
        (void)pNart;
        // Lines left from an earlier load would otherwise be matched with this item's taxes.
        colLiq_.clear();
        CDataBase& db = Db();
        // The jurisdiction taxes are used as an SQL list twice: the first query leaves them out,
        // and the second adds them up by motive and type. Two of them with the same motive and
        // type, of 30 and 20, print as one "900" line of 50.
        const std::string jrd = caratula::ImpuestosJurisdiccion(db);
        const rt::Variant iddt(pIddt);
        ado::RecordsetPtr lit, jur, bnf;
        const bool hayLit = db.GetRs(
            "SELECT CLITTAX, CLITMOT, CLITTYP, MLIT FROM LIT WHERE ILIQ = ? AND CLITTAX NOT IN (" +
                jrd + ") ORDER BY rowid",
            {iddt}, lit);
        const bool hayJur = db.GetRs(
            "SELECT CLITMOT, CLITTYP, SUM(MLIT) AS MLIT FROM LIT WHERE ILIQ = ? AND CLITTAX IN (" +
                jrd + ") GROUP BY CLITMOT, CLITTYP",
            {iddt}, jur);
        const bool hayBnf = db.GetRs(
            "SELECT CBNFTAX, MBNF FROM BNF WHERE IBNF = ? AND NART = '0000' ORDER BY rowid", {iddt},
            bnf);

        // With no declaration lines at all, in this state and for kind 0, there is nothing to
        // print beside. Clearing the flag makes CargarLiqItem place the item's lines as on a sheet
        // without a general budget.
        if (!hayLit && !hayJur && !hayBnf && pEstado == db.PtrCNat("STADDT", 2) && pTipoOp == 0) {
            pPresupGral = false;
            return true;
        }
        // Box number of the next line's concept. Lines are 6 boxes apart and stop at 146, so
        // twelve fit: 74, 80, and so on up to 140.
        int p = 74;
        auto linea = [&](const std::string& impuesto, const std::string& concepto,
                         const std::string& tipo, const rt::Variant& monto) {
            // The code has a fixed field of 10 characters in colLiq_; a longer one would run into
            // the box number.
            if (impuesto.size() > 10)
                rt::Raise(5, "CImpCaratula", "Invalid procedure call or argument");
            std::string entrada = impuesto;
            entrada.resize(10, ' ');
            // Tax "010" on the first line becomes "010", seven spaces and "74". CargarLiqItem
            // splits it again at character 10.
            colLiq_.push_back(entrada + std::to_string(p));
            // Three boxes in a row: concept, type and amount, so 74, 75 and 76 on the first line.
            // A null or empty amount prints as blank, not as zero.
            for (int k = 0; k < 3; ++k) {
                const std::string pos = std::to_string(p + k);
                const std::string valor =
                    k == 0   ? concepto
                    : k == 1 ? tipo
                             : (UtilFnc::NzStr(monto).empty() ? std::string()
                                                              : rt::Format(monto, "#,##0.00"));
                campos_.Add("Conceptos" + pos, valor, pos);
            }
            p += 6;
        };
        for (; hayLit && !lit->Eof() && p < 146; lit->MoveNext()) {
            const std::string impuesto = UtilFnc::NzStr(lit->Value("CLITTAX"));
            const std::string motivo = UtilFnc::NzStr(lit->Value("CLITMOT"));
            // The text "NULO" counts as no motive, like an empty value, and the concept is then
            // looked up by tax alone.
            const bool conMotivo = !(motivo == "NULO" || motivo.empty());
            linea(impuesto, caratula::ConceptoLiq(db, impuesto, conMotivo ? &motivo : nullptr),
                  UtilFnc::NzStr(lit->Value("CLITTYP")), lit->Value("MLIT"));
        }
        for (; hayJur && !jur->Eof() && p < 146; jur->MoveNext()) {
            const std::string motivo = UtilFnc::NzStr(jur->Value("CLITMOT"));
            linea("900", caratula::ConceptoLiq(db, "900", motivo.empty() ? nullptr : &motivo),
                  UtilFnc::NzStr(jur->Value("CLITTYP")), jur->Value("MLIT"));
        }
        const std::string tipoBeneficio = db.PtrCNat("TIPTAX", 2);
        for (; hayBnf && !bnf->Eof() && p < 146; bnf->MoveNext()) {
            const std::string impuesto = UtilFnc::NzStr(bnf->Value("CBNFTAX"));
            linea(impuesto, caratula::ConceptoLiq(db, impuesto, nullptr), tipoBeneficio,
                  bnf->Value("MBNF"));
        }
        ado::RecordsetPtr dbk;
        // The drawback lines are read only if the earlier groups left a free line.
        if (p < 146 && db.GetRs("SELECT CDBKTAX, MDBKTAX FROM DBK WHERE IDBK = ? AND NDBKARTE = "
                                "'0000' AND CDBKTAX IN ('630', '632') ORDER BY rowid",
                                {iddt}, dbk)) {
            for (; !dbk->Eof() && p < 146; dbk->MoveNext()) {
                const std::string impuesto = UtilFnc::NzStr(dbk->Value("CDBKTAX"));
                linea(impuesto, caratula::ConceptoLiq(db, impuesto, nullptr), tipoBeneficio,
                      dbk->Value("MDBKTAX"));
            }
        }
        if (p >= 146) {
            campos_.Add("Conceptos146", "............................", "146");
            campos_.Add("Conceptos147", "...", "147");
            campos_.Add("Conceptos148", "...", "148");
        }
        return true;
    });
}

bool CImpCaratula::CargarLiqItem(const std::string& pIddt, bool pPresupGral,
                                 const std::string& pNart) {
    return rt::Extending("CImpCaratula.CargarLiqItem", [&] {
        CDataBase& db = Db();
        const caratula::Hoja h{db, campos_, "CImpCaratula", true};
        caratula::TotalesLiqItem(h, pIddt, pNart);
        // The gross-income condition chooses the listing and whether "900" shows its
        // coefficient; a condition outside the table takes the plain listing.
        bool agrupadas = false, sinCoef900 = true;
        ado::RecordsetPtr cib;
        // Only the first combination found is used; without a CIB row the defaults above stay.
        if (db.GetRs("SELECT CCIBEXENTO, CCIBINSCON FROM CIB WHERE IDDT = ? GROUP BY CCIBEXENTO, "
                     "CCIBINSCON",
                     {rt::Variant(pIddt)}, cib)) {
            const std::string exento = UtilFnc::NzStr(cib->Value("CCIBEXENTO"));
            const std::string inscripto = UtilFnc::NzStr(cib->Value("CCIBINSCON"));
            // "N" and "E" keep the plain listing. For other values, registration "N" lets "900"
            // show its coefficient, and "S" groups the lines while "900" still goes without one.
            if (exento != "N" && exento != "E") {
                if (inscripto == "N") sinCoef900 = false;
                if (inscripto == "S") agrupadas = true;
            }
        }
        std::vector<caratula::LineaLiq> lineas;
        caratula::LineasConceptos(db, pIddt, pNart, agrupadas, sinCoef900, true, true, lineas);
        caratula::LineasBeneficios(db, pIddt, pNart, lineas);
        caratula::LineasDrawback(db, pIddt, pNart, lineas);
        if (!pPresupGral) {
            caratula::ColocarLiqPropia(h, lineas);
            return true;
        }
        // Beside the declaration line of the same tax, rows 1 to 10 only.
        bool fuera = false;
        for (const caratula::LineaLiq& l : lineas) {
            auto it = colLiq_.begin();
            // Takes the first declaration line of the same tax that is still free. An item line
            // whose tax has none is not printed.
            while (it != colLiq_.end() && !CaratulaMismoImpuesto(it->substr(0, 10), l.impuesto))
                ++it;
            if (it == colLiq_.end()) continue;
            const int c = static_cast<int>(rt::Val(rt::Trim(it->substr(10))));
            // 128 is the tenth line's box (74 + 9 * 6). Matches on lines eleven and twelve, at 134
            // and 140, are only noted for the "..." marks below.
            if (c > 128) {
                fuera = true;
                continue;
            }
            // A used line is removed, so a second item line of the same tax goes beside the next
            // declaration line of that tax.
            colLiq_.erase(it);
            const std::string valores[] = {l.coeficiente, l.tipo, l.monto};
            for (int k = 0; k < 3; ++k) {
                // The item's three boxes sit just left of the declaration's: for a line at 74 they
                // are 71 (coefficient), 72 (type) and 73 (amount).
                const std::string pos = std::to_string(c - 3 + k);
                campos_.Add("LiqItem" + pos, valores[k], pos);
            }
        }
        if (fuera)
            for (const char* pos : {"125", "126", "127"})
                campos_.Add(std::string("LiqItem") + pos, "...", pos);
        return true;
    });
}

// Deletes only the rows stored under the current TEKALID; those of others in the shared print
// table stay.
void CImpCaratula::ClearImp() {
    rt::Extending("CImpCaratula.ClearImp", [&] {
        Db().ExecuteSQL("DELETE FROM IMP WHERE TEKALID = ?",
                        {rt::Variant(TekalInfo::GetTekalId())});
    });
}

bool CImpCaratula::GuardarDatos() {
    return rt::Extending("CImpCaratula.GuardarDatos", [&] {
        // The cover is always stored as sheet 1, whereas the continuation builder receives its
        // sheet number from the caller.
        caratula::GuardarHoja(Db(), campos_, 1);
        return true;
    });
}

}  // namespace print
