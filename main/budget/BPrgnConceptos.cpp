// The cover budget view's lists from the cover-level tariff result: concepts and benefits
// into lstLQA and the LQA/BNC rows at the declaration level, the documents into lstDVD,
// and the form's inspection-certificate list from the stored certificate documents.
#include "budget/BPrgnCalculo.h"
#include "budget/frmPresupLQA.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "forms/listview.h"
#include "melquin/melquin.h"
#include "rt/format.h"

namespace budget::BPrgn {

namespace {

// Item number that marks declaration-level rows. The SQL texts repeat it as a literal, here and in
// PrgnAraCalcula, so a change has to reach them too.
const char* const kNivelCaratula = "0000";

std::string Texto(const melquin::Text& t) {
    return t.value_or("");
}

// Result values arrive as doubles and are turned into decimals before they are rounded, compared
// or formatted.
rt::Decimal Dec(double d) {
    return rt::Decimal::FromDouble(d);
}

// What a column of numeric(16,2) keeps of a result value.
rt::Variant Columna(double d) {
    return rt::Variant(UtilFnc::Redondea(rt::Variant(Dec(d)), 2));
}

std::string Formato(double d, const char* mascara) {
    return rt::Format(rt::Variant(Dec(d)), mascara);
}

// "*" for 0, the amount for a positive one, nothing for a negative one.
std::string Importe(double d, const char* mascara) {
    const rt::Decimal v = Dec(d);
    // Zero is tested on the unrounded value, so a tiny positive amount such as 0.004 is formatted
    // as a number and does not become "*".
    if (v.IsZero()) return "*";
    return v > rt::Decimal() ? Formato(d, mascara) : std::string();
}

// Needs the cover row open and positioned, as the id is read from it at each call.
std::string Iddt(later::IPresupGral& presup) {
    return UtilFnc::NzStr(presup.gRsDDT().Value("IDDT"));
}

// The tax's short name valid at the operation date; "Sin descripción" without a row.
std::string DescripcionTax(const std::string& tax) {
    ado::RecordsetPtr rs;
    std::string fecha = Globales::DataBase().OperDate();
    // This text stands only when no valid row is found; a row whose LTAXABR is Null gives an empty
    // description instead.
    std::string texto = "Sin descripción";
    if (Globales::DataBase().ValidaRef("TAX", "CTAX", tax, fecha, "DTAXEFF", "DTAXFIN", rs))
        texto = UtilFnc::NzStr(rs->Value("LTAXABR"));
    if (rs) rs->Close();
    return texto;
}

// An updatable record set on the table with no row, for appending.
ado::RecordsetPtr ParaAgregar(const char* tabla) {
    // The false condition brings the table's columns without loading its rows. The caller closes
    // the set.
    ado::RecordsetPtr rs;
    Globales::DataBase().GetRs(std::string("SELECT * FROM ") + tabla + " WHERE 1 = 0", rs,
                               CDataBase::kCmdText, CDataBase::kRsReadWrite);
    return rs;
}

// One line of lstLQA: the tax's description, then the amount, base, rate, obligation and
// motive.
void Linea(forms::ListView& lista, const melquin::IConcept& c, const std::string& obligacion,
           const char* mascaraImporte, const char* mascara) {
    forms::ListItem& fila = lista.AddItem(DescripcionTax(Texto(c.Name())));
    // Only the amount goes through Importe. Base and rate are printed as numbers even when they
    // are zero or negative.
    fila.SetSubItem(1, Importe(c.Result(), mascaraImporte));
    fila.SetSubItem(2, Formato(c.Base(), mascara));
    fila.SetSubItem(3, Formato(c.Percent(), mascara));
    fila.SetSubItem(4, obligacion);
    fila.SetSubItem(5, Texto(c.Motivo()));
}

}  // namespace

void CargaConceptos(later::IPresupGral& presup, budget::frmPresupLQA& vista) {
    auto conceptos = presup.gAraCall().Conceptos();
    // Without a collection the routine leaves before opening the record set, so neither LQA nor
    // the list is touched.
    if (!conceptos) return;
    CDataBase& db = Globales::DataBase();
    const std::string iddt = Iddt(presup);
    auto rs = ParaAgregar("LQA");
    for (int32_t i = 0; i < conceptos->Count(); ++i) {
        auto c = conceptos->Item(rt::Variant(i));
        const std::string motivo = Texto(c->Motivo());
        rs->AddNew();
        rs->SetValue("ILIQ", rt::Variant(iddt));
        rs->SetValue("NART", rt::Variant(kNivelCaratula));
        rs->SetValue("CLQATAX", rt::Variant(Texto(c->Name())));
        rs->SetValue("MLQA", Columna(c->Result()));
        rs->SetValue("MLQABAS", Columna(c->Base()));
        rs->SetValue("CLQATYP", rt::Variant(Texto(c->State())));
        rs->SetValue("QLQACOEFIC", Columna(c->Percent()));
        // A concept without a motive is stored as "NULO", while its list line shows the motive
        // empty. CargaLqaLit later groups by the stored text, so such rows fall together under
        // "NULO".
        rs->SetValue("CLQAMOTGAR", rt::Variant(motivo.empty() ? std::string("NULO") : motivo));
        rs->SetValue("MLQABOC", Columna(c->Bocrex()));
        rs->Update();
        // Each row is sent before the next one is begun. If the third concept raises, the first
        // two have already been sent, and only a transaction around the call can take them back.
        rs->UpdateBatch();
        Linea(vista.lstLQA, *c, db.NatLNat("TIPTAX", Texto(c->State())), "#,##0.00", "#,##0.00");
    }
    rs->Close();
}

void CargaBeneficios(later::IPresupGral& presup, budget::frmPresupLQA& vista) {
    auto beneficios = presup.gAraCall().Beneficios();
    if (!beneficios) return;
    const std::string iddt = Iddt(presup);
    // Benefits carry no state of their own in the list: every line shows the text of TIPTAX code
    // "2", so it is looked up once, before the loop. Concepts look theirs up line by line.
    const std::string obligacion = Globales::DataBase().NatLNat("TIPTAX", "2");
    auto rs = ParaAgregar("BNC");
    for (int32_t i = 0; i < beneficios->Count(); ++i) {
        auto b = beneficios->Item(rt::Variant(i));
        rs->AddNew();
        rs->SetValue("IBNC", rt::Variant(iddt));
        rs->SetValue("CBNCTAX", rt::Variant(Texto(b->Name())));
        rs->SetValue("MBNC", Columna(b->Result()));
        rs->SetValue("MBNCBAS", Columna(b->Base()));
        rs->SetValue("MBNCCOEFIC", Columna(b->Percent()));
        rs->Update();
        rs->UpdateBatch();
        // This mask has no thousands separator, unlike the one for concepts: 1234.5 appears
        // ungrouped here and grouped there, although both share one list.
        Linea(vista.lstLQA, *b, obligacion, "0.00", "0.00");
    }
    rs->Close();
}

void CargaDocumentos(later::IPresupGral& presup, budget::frmPresupLQA& vista) {
    auto documentos = presup.gAraCall().Documentos();
    // Assigned before the null test, so a result without documents also replaces whatever the view
    // held from an earlier one.
    vista.gDoc = documentos;
    if (!documentos) return;
    CDataBase& db = Globales::DataBase();
    // Runs once there is a collection, even one with no elements. The invoice and transport title
    // rows survive because FacturaPresentada and DocTransportePresentado look for them. The
    // certificate codes are not exempted, so CargaCertInsp finds those rows afterwards only if
    // they are stored again.
    db.ExecuteSQL(
        "DELETE FROM DVD WHERE IDVD = ? AND NART = '0000' AND CDVDDOC <> ? AND CDVDDOC <> ?",
        {rt::Variant(Iddt(presup)), rt::Variant(Catalogo::CodDoc2()),
         rt::Variant(Catalogo::CodDoc1())});
    for (int32_t i = 0; i < documentos->Count(); ++i) {
        const std::string codigo = Texto(documentos->Item(rt::Variant(i))->Name());
        // Defaults for a document without a valid reference row: it is still listed, with this
        // text and moment "1".
        std::string descripcion = "No hay descripción";
        std::string momento = "1";
        ado::RecordsetPtr rs;
        std::string fecha = db.OperDate();
        if (db.ValidaRef("DOC", "CDOC", codigo, fecha, "DDOCINI", "DDOCFIN", rs)) {
            descripcion = UtilFnc::NzStr(rs->Value("LDOCDESC"));
            momento = UtilFnc::NzStr(rs->Value("CDOCMOM"));
        }
        if (rs) rs->Close();
        forms::ListItem& fila = vista.lstDVD.AddItem(descripcion);
        fila.SetSubItem(1, db.NatLNat("DOCMOM", momento));
        fila.SetSubItem(2, "");
        fila.SetSubItem(3, "");
        // The code goes in the last column because the first shows only the description, which
        // cannot identify the document when the default text is used.
        fila.SetSubItem(4, codigo);
    }
}

void CargaCertInsp(const std::string& iddt, later::IPresupGral& presup) {
    const std::string opcion4 = Catalogo::CodDoc4();
    ado::RecordsetPtr rs;
    // The return comes before Clear, so certificates already in the form's list survive when none
    // is stored. Once a row is found, the stored ones replace the whole list.
    if (!Globales::DataBase().GetRs(
            "SELECT * FROM DVD WHERE IDVD = ? AND NART = '0000' AND (CDVDDOC = ? OR CDVDDOC = ?) "
            "ORDER BY rowid",

            {rt::Variant(iddt), rt::Variant(opcion4), rt::Variant(Catalogo::CodDoc6())}, rs)) {
        rs->Close();
        return;
    }
    forms::ListView& lista = presup.LstCertInsp();
    lista.Clear();
    for (; !rs->Eof(); rs->MoveNext()) {
        forms::ListItem& fila = lista.AddItem(UtilFnc::NzStr(rs->Value("LDVDREFDOC")));
        // The query admits just two codes, so anything other than option 4 is option 6 and gets
        // "1", the value HayCertInspValor looks for.
        fila.SetSubItem(1, UtilFnc::NzStr(rs->Value("CDVDDOC")) == opcion4 ? "0" : "1");
    }
    rs->Close();
}

}  // namespace budget::BPrgn
