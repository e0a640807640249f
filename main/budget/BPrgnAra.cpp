// The cover tariff request's inputs: the items' liquidation totals, the packaging kind,
// whether the invoice, the origin documents and the transport title are presented, and
// the transfer kind.
#include <vector>

#include "budget/BPrgnCalculo.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "rt/error.h"
#include "tables/TipoDest.h"

namespace budget::BPrgn {

namespace {

// The statement's single sum, rounded to 2 decimals, as a number with "." for decimals.
std::string Suma(const char* sql, const std::string& iliq) {
    // The statement has to be an aggregate with one placeholder, filled by iliq. SUM over no rows
    // still returns one row holding Null, which counts as 0, so the caller gets "0" and not an
    // empty text.
    ado::RecordsetPtr rs;
    Globales::DataBase().GetRs(sql, {rt::Variant(iliq)}, rs);
    rt::Decimal suma;
    if (!rs->Eof()) suma = UtilFnc::NzDec(rs->Fields()[0L].Value());
    rs->Close();
    return UtilFnc::NumeroSql(rt::Variant(UtilFnc::Redondea(rt::Variant(suma), 2)).ToString());
}

// The first value of the statement's first column; "" with no row or Null.
std::string Primero(const char* sql, const std::vector<rt::Variant>& args, bool* hay = nullptr) {
    ado::RecordsetPtr rs;
    // The set is closed whether or not a row came back. An empty result is ambiguous, since a
    // missing row and a Null both give it, so callers that must tell them apart pass hay.
    const bool fila = Globales::DataBase().GetRs(sql, args, rs);
    const std::string valor = fila ? UtilFnc::NzStr(rs->Fields()[0L].Value()) : std::string();
    rs->Close();
    if (hay) *hay = fila;
    return valor;
}

}  // namespace

// All three outputs hold "0" before the first query. If a statement raises, the error goes on to
// the caller and the outputs not yet reached keep that value.
void PrgnAraCalcula(const std::string& iliq, std::string& totalOpcion1, std::string& totalOpcion0,
                    std::string& totalBeneficios) {
    totalOpcion1 = "0";
    totalOpcion0 = "0";
    totalBeneficios = "0";
    rt::Extending("BPrgn.PrgnAraCalcula", [&] {
        // The inner SELECT turns the TIPTAX option number into the code stored in CLQATYP. Item
        // '0000' is left out because CargaConceptos stores the cover's own concepts there;
        // counting them would feed the result of one cover calculation into the next.
        totalOpcion0 = Suma(
            "SELECT SUM(MLQA) FROM LQA WHERE ILIQ = ? AND NART <> '0000' AND "
            "CLQATYP = (SELECT CPTRNAT FROM PTR WHERE CTPT = 'TIPTAX' AND APTR = 0)",
            iliq);
        totalOpcion1 = Suma(
            "SELECT SUM(MLQA) FROM LQA WHERE ILIQ = ? AND NART <> '0000' AND "
            "CLQATYP = (SELECT CPTRNAT FROM PTR WHERE CTPT = 'TIPTAX' AND APTR = 1)",
            iliq);
        // Item benefits are summed from BNF, whereas CargaBeneficios writes the cover's benefits
        // to BNC, so the two do not mix.
        totalBeneficios = Suma("SELECT SUM(MBNF) FROM BNF WHERE IBNF = ? AND NART <> '0000'", iliq);
    });
}

std::string NatEmbalaje(const std::string& iddt) {
    CDataBase& db = Globales::DataBase();
    ado::RecordsetPtr rs;
    // This setting chooses between two rules. With "S" the kinds of all packages are compared:
    // "A", "A" gives "A", while "A", "B" gives "VS", and no packages give an empty text. Otherwise
    // the first package decides.
    if (db.PtrCNat("CODEMBVS", 1) == "S") {
        std::string kind;
        if (db.GetRs("SELECT DISTINCT CBULNATEMB FROM BUL WHERE IDDT = ?", {rt::Variant(iddt)},
                     rs)) {
            kind = UtilFnc::NzStr(rs->Value("CBULNATEMB"));
            // DISTINCT has already merged equal kinds, so a second row is enough to prove that the
            // packages differ.
            rs->MoveNext();
            if (!rs->Eof()) kind = "VS";
        }
        rs->Close();
        return kind;
    }
    bool hay = false;
    // The lowest NBULLIG decides and later packages are ignored. The hay flag keeps a package with
    // an empty kind, returned as empty, apart from a declaration with no packages, returned as
    // "VAR".
    const std::string kind = Primero("SELECT CBULNATEMB FROM BUL WHERE IDDT = ? ORDER BY NBULLIG",
                                     {rt::Variant(iddt)}, &hay);

    return hay ? kind : "VAR";
}

bool EsDocOrigen(const std::string& codigo) {
    CDataBase& db = Globales::DataBase();
    const std::string origen = db.PtrCNat("CODDOC", 3);
    ado::RecordsetPtr rs;
    std::string fecha = db.OperDate();
    bool es = false;
    // A code without a reference row valid at the operation date is not an origin document.
    if (db.ValidaRef("doc", "cdoc", codigo, fecha, "ddocini", "ddocfin", rs))
        es = UtilFnc::NzStr(rs->Value("CDOCINT")) == origen;
    if (rs) rs->Close();
    return es;
}

// The yes code means that nothing is missing, which is also the answer when there are no
// documents. The query has no NART condition, so item documents count as well as the cover's.
std::string DocsNoPresentados(const std::string& iddt) {
    std::string resultado = Globales::gCodSi;
    ado::RecordsetPtr rs;
    Globales::DataBase().GetRs("SELECT * FROM DVD WHERE IDVD = ?", {rt::Variant(iddt)}, rs);
    for (; !rs->Eof() && resultado == Globales::gCodSi; rs->MoveNext()) {
        // The presented flag is tested first, so the reference lookups in EsDocOrigen run only for
        // documents marked as not presented.
        if (UtilFnc::NzStr(rs->Value("CDVDPRSDOC")) == Globales::gCodNo &&
            EsDocOrigen(UtilFnc::NzStr(rs->Value("CDVDDOC"))))
            resultado = Globales::gCodNo;
    }
    rs->Close();
    return resultado;
}

std::string DocPresentado(const std::string& iddt, const std::string& codigo) {
    bool hay = false;
    // Only the existence of a row matters here; the value Primero returns is dropped.
    Primero(
        "SELECT * FROM DVD WHERE IDVD = ? AND NART = '0000' AND CDVDDOC = ? AND "
        "CDVDPRSDOC = ?",
        {rt::Variant(iddt), rt::Variant(codigo), rt::Variant(Globales::gCodSi)}, &hay);
    return hay ? Globales::gCodSi : Globales::gCodNo;
}

std::string FacturaPresentada(const std::string& tipo, const std::string& iddt,
                              const std::string& fecha) {
    std::string f = fecha;
    // Where StaFac does not ask for the invoice, the answer is the yes code without a look at DVD,
    // so yes means presented or not required.
    return Catalogo::StaFac(tipo, f) ? DocPresentado(iddt, Catalogo::CodDoc1()) : Globales::gCodSi;
}

std::string DocTransportePresentado(const std::string& tipo, const std::string& iddt,
                                    const std::string& fecha) {
    std::string f = fecha;
    return Catalogo::StaTit(tipo, f) ? DocPresentado(iddt, Catalogo::CodDoc2()) : Globales::gCodSi;
}

std::string TipoTraslado(const std::string& iddt) {
    const std::string traslado =
        Primero("SELECT CTPRTLD FROM TPR WHERE IDDT = ? AND CTPRTLD IS NOT NULL ORDER BY rowid",
                {rt::Variant(iddt)});
    // The destination type starts at the sixth character: "00000ABCD99" gives "ABCD". Shorter
    // texts hold none of it, and substr would throw on those under five characters.
    if (traslado.size() < 6) return {};
    const std::string tipo = traslado.substr(5, 4);
    if (TipoDest::EsStatd1(tipo, "")) return "T";
    if (TipoDest::EsStatd3(tipo, "")) return "C";
    return {};
}

}  // namespace budget::BPrgn
