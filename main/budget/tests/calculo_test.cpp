// The cover budget lists (the cover-level result into lstLQA, lstDVD, LQA, BNC and the
// certificate list) and the cover tariff request's inputs, on the test database.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "budget/BPrgnCalculo.h"
#include "budget/Install.h"
#include "budget/frmPresupLQA.h"
#include "com/com.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/testing/core_db.h"
#include "forms/form.h"
#include "forms/listview.h"
#include "melquin/melquin.h"
#include "rt/date.h"
#include "testsupport/scripted_host.h"

namespace {
namespace BPrgn = budget::BPrgn;

// The one declaration the tests work on: it keys DDT, DVD, BUL and TPR as well as the LQA, BNC and
// BNF rows.
constexpr const char* kId = "26001IC04000001X";

// The cover's tariff result and the budget form's members the loaders read.
class AraCall : public later::IAraCall {
  public:
    // Does nothing: the tests assign the result collections themselves, and one left null stands
    // for a result without that part.
    void PresupuestarCaratula() override {}
    rt::Variant CertifInsp() const override { return rt::Variant(true); }
    std::shared_ptr<melquin::IConcepts> Conceptos() const override { return conceptos; }
    std::shared_ptr<melquin::IConcepts> Beneficios() const override { return beneficios; }
    std::shared_ptr<melquin::IVars> Documentos() const override { return documentos; }
    std::shared_ptr<melquin::IConcepts> conceptos, beneficios;
    std::shared_ptr<melquin::IVars> documentos;
};

class Presup : public later::IPresupGral {
  public:
    // Dereferences ddt, so SetUp opens the recordset before a loader can ask for it.
    ado::Recordset& gRsDDT() override { return *ddt; }
    rt::Variant gVedidoz() const override { return rt::Variant(true); }
    later::IAraCall& gAraCall() override { return ara; }
    forms::ListView& LstCertInsp() override { return certificados; }
    ado::RecordsetPtr ddt;
    AraCall ara;
    forms::Form forma{"frmPresupGral"};
    forms::ListView& certificados = forma.Add<forms::ListView>("LstCertInsp", {0, 0, 100, 100});
};

class CalculoBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        coretest::CoreDb::SetUp();
        // The operation date falls inside the 2000-3000 validity of the rows below and after 2010,
        // when VIEJ ends.
        db->SetOperDate("15/03/2024");
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        Ptr("TABON", 1, "S", "SI");
        Ptr("TABON", 2, "N", "NO");
        Ptr("TIPTAX", 0, "0", "GARANTIA");
        Ptr("TIPTAX", 1, "1", "PAGO");
        Ptr("TIPTAX", 2, "2", "BENEFICIO");
        Ptr("DOCMOM", 1, "1", "ANTES");
        Ptr("DOCMOM", 2, "2", "DESPUES");
        // CODDOC ties the option numbers to the internal kinds in CDOCINT. OTRO gets kind X, which
        // has no pointer here, so it stands for a document that is none of the special ones.
        for (auto [opcion, interno] : {std::pair{1, "F"}, {2, "T"}, {3, "O"}, {4, "C4"}, {6, "C6"}})
            Ptr("CODDOC", opcion, interno);
        // Document code, internal kind, description, moment.
        for (auto [cdoc, cint, desc, mom] : {std::tuple{"FACT", "F", "Factura", "1"},
                                             {"TITU", "T", "Titulo", "1"},
                                             {"ORIG", "O", "Origen", "2"},
                                             {"CER4", "C4", "Cert 4", "2"},
                                             {"CER6", "C6", "Cert 6", "2"},
                                             {"OTRO", "X", "Otro", "2"}})
            tdb.Insert("DOC", {{"CDOC", cdoc},
                               {"CDOCINT", cint},
                               {"LDOCDESC", desc},
                               {"CDOCMOM", mom},
                               {"DDOCINI", rt::Date(2000, 1, 1)},
                               {"DDOCFIN", rt::Date(3000, 1, 1)}});
        // A row that is no longer valid is not used.
        tdb.Insert("DOC", {{"CDOC", "VIEJ"},
                           {"CDOCINT", "O"},
                           {"LDOCDESC", "Viejo"},
                           {"DDOCINI", rt::Date(2000, 1, 1)},
                           {"DDOCFIN", rt::Date(2010, 1, 1)}});
        for (auto [ctax, abr] : {std::pair{"010", "Derechos"}, {"020", "Tasa"}})
            tdb.Insert("TAX", {{"ctax", ctax},
                               {"ltaxabr", abr},
                               {"dtaxeff", rt::Date(2000, 1, 1)},
                               {"dtaxfin", rt::Date(3000, 1, 1)}});
        // 030 has a valid row without ltaxabr, which lists as an empty text, unlike 099, which has
        // no row and lists as "Sin descripción".
        tdb.Insert("TAX", {{"ctax", "030"},
                           {"dtaxeff", rt::Date(2000, 1, 1)},
                           {"dtaxfin", rt::Date(3000, 1, 1)}});
        tdb.Insert("DDT", {{"IDDT", kId}, {"IDDTEXT", kId}});
        db->GetRs("SELECT * FROM DDT", presup.ddt);
        vista.Load();
        presup.certificados.AddColumn("Garantia");
        presup.certificados.AddColumn("valor");
    }
    // Closes the recordset while the base's database is still up, and resets the globals so gCodSi
    // and gCodNo do not carry over into other tests.
    void TearDown() override {
        presup.ddt->Close();
        Globales::Reinicia();
        coretest::CoreDb::TearDown();
    }
    static std::shared_ptr<melquin::IConcepts> Conceptos() {
        return com::Create<melquin::IConcepts>(melquin::kProgIdConcepts);
    }
    // NART "0000" is the cover and other values are items; the tests use both, since the routines
    // treat them apart.
    void Dvd(const char* nart, const char* doc, const char* presente, const char* ref = "") {
        tdb.Insert("DVD", {{"IDVD", kId},
                           {"NART", nart},
                           {"CDVDDOC", doc},
                           {"CDVDPRSDOC", presente},
                           {"LDVDREFDOC", ref}});
    }
    // Each line of the list as "text|sub1|sub2|…".
    static std::vector<std::string> Lineas(const forms::ListView& lista, int columnas) {
        std::vector<std::string> r;
        for (int i = 1; i <= lista.ItemCount(); ++i) {
            std::string t = lista.Item(i).Text();
            for (int c = 1; c < columnas; ++c) t += "|" + lista.Item(i).SubItem(c);
            r.push_back(t);
        }
        return r;
    }
    // The rows of the statement as "a|b|…".
    std::vector<std::string> Filas(const std::string& sql) {
        ado::RecordsetPtr rs;
        std::vector<std::string> r;
        db->GetRs(sql, rs);
        for (; !rs->Eof(); rs->MoveNext()) {
            std::string t;
            for (long c = 0; c < rs->Fields().Count(); ++c)
                t += (c ? "|" : "") + UtilFnc::NzStr(rs->Fields()[c].Value());
            r.push_back(t);
        }
        rs->Close();
        return r;
    }

    // Built before the forms below and destroyed after them, as members follow declaration order.
    testsupport::ScriptedHost host;
    Presup presup;
    budget::frmPresupLQA vista;
};

class Calculo : public testsupport::OnEngine<CalculoBase> {};

// Follows concepts from the tariff result into the list and into LQA, and benefits into the same
// list and BNC. The list formats what the table keeps raw: -4 shows blank and 0 shows *, while LQA
// stores -4 and 0. The percentage 12.345 is rounded to 12,35 in both.
TEST_P(Calculo, ConceptsAndBenefitsAreStoredAndListed) {
    auto& c = presup.ara.conceptos = Conceptos();
    c->AddCon("010", 1234.5, 10000, "1", 12.345, "", 0);
    c->AddCon("020", 0, 50, "0", 0, "M01", 3.5);
    c->AddCon("030", -4, 1234.5, "1", 1, "", 0);
    c->AddCon("099", 7, 0, "1", 0, "", 0);
    auto& b = presup.ara.beneficios = Conceptos();
    b->AddCon("010", 1234.5, 1234.5, "", 2.5, "M02", 0);
    b->AddCon("020", 0, 0, "", 0, "", 0);
    // Benefits go after concepts in lstLQA, so the expected lines depend on this call order.
    BPrgn::CargaConceptos(presup, vista);
    BPrgn::CargaBeneficios(presup, vista);
    EXPECT_EQ(Lineas(vista.lstLQA, 6), (std::vector<std::string>{
                                           "Derechos|1.234,50|10.000,00|12,35|PAGO|",
                                           "Tasa|*|50,00|0,00|GARANTIA|M01",
                                           "||1.234,50|1,00|PAGO|",
                                           "Sin descripción|7,00|0,00|0,00|PAGO|",
                                           "Derechos|1234,50|1234,50|2,50|BENEFICIO|M02",
                                           "Tasa|*|0,00|0,00|BENEFICIO|",
                                       }));
    EXPECT_EQ(Filas("SELECT ILIQ, NART, CLQATAX, MLQA, MLQABAS, CLQATYP, QLQACOEFIC, CLQAMOTGAR, "
                    "MLQABOC FROM LQA"),
              (std::vector<std::string>{
                  std::string(kId) + "|0000|010|1234,5|10000|1|12,35|NULO|0",
                  std::string(kId) + "|0000|020|0|50|0|0|M01|3,5",
                  std::string(kId) + "|0000|030|-4|1234,5|1|1|NULO|0",
                  std::string(kId) + "|0000|099|7|0|1|0|NULO|0",
              }));
    EXPECT_EQ(Filas("SELECT IBNC, CBNCTAX, MBNC, MBNCBAS, MBNCCOEFIC FROM BNC"),
              (std::vector<std::string>{std::string(kId) + "|010|1234,5|1234,5|2,5",
                                        std::string(kId) + "|020|0|0|0"}));
}

// With null collections the loaders write nothing, yet gDoc is still replaced: the collection set
// beforehand must end as null. The OTRO row stays in DVD, so a result without documents does not
// clear the cover rows.
TEST_P(Calculo, AbsentCollectionsWriteAndListNothing) {
    Dvd("0000", "OTRO", "S");
    vista.gDoc = com::Create<melquin::IVars>(melquin::kProgIdVars);
    BPrgn::CargaConceptos(presup, vista);
    BPrgn::CargaBeneficios(presup, vista);
    BPrgn::CargaDocumentos(presup, vista);
    EXPECT_EQ(vista.lstLQA.ItemCount() + vista.lstDVD.ItemCount(), 0);
    EXPECT_EQ(tdb.Count("LQA") + tdb.Count("BNC"), 0);
    EXPECT_EQ(vista.gDoc, nullptr);
    EXPECT_EQ(tdb.Count("DVD"), 1);
}

// Of the cover rows, FACT and TITU survive and ORIG and CER4 go; the ORIG row of item 0001 is
// untouched. The new documents are listed but not written to DVD.
TEST_P(Calculo, DocumentsReplaceTheCoverRowsButTheInvoiceAndTitle) {
    Dvd("0000", "FACT", "S", "F-1");
    Dvd("0000", "TITU", "N");
    Dvd("0000", "ORIG", "S");
    Dvd("0000", "CER4", "S");
    Dvd("0001", "ORIG", "N");
    auto docs = presup.ara.documentos = com::Create<melquin::IVars>(melquin::kProgIdVars);
    // ORIG has a valid DOC row with moment 2, hence DESPUES. NADA has none and VIEJ ended in 2010,
    // so both fall back to "No hay descripción" and ANTES.
    docs->AddVar("ORIG", "SI");
    docs->AddVar("NADA", "NO");
    docs->AddVar("VIEJ", "SI");
    BPrgn::CargaDocumentos(presup, vista);
    EXPECT_EQ(vista.gDoc, docs);
    EXPECT_EQ(Lineas(vista.lstDVD, 5), (std::vector<std::string>{
                                           "Origen|DESPUES|||ORIG",
                                           "No hay descripción|ANTES|||NADA",
                                           "No hay descripción|ANTES|||VIEJ",
                                       }));
    EXPECT_EQ(Filas("SELECT NART, CDVDDOC FROM DVD ORDER BY NART, CDVDDOC"),
              (std::vector<std::string>{"0000|FACT", "0000|TITU", "0001|ORIG"}));
}

// An item's certificate leaves the old list as it was. Once the cover has certificates the list is
// replaced, and the second cell tells the kinds apart: 1 for CER6 and 0 for CER4. OTRO is left
// out.
TEST_P(Calculo, CertificatesReplaceTheListOnlyWhenStored) {
    presup.certificados.AddItem("antiguo").SetSubItem(1, "0");
    Dvd("0001", "CER4", "S", "item");
    BPrgn::CargaCertInsp(kId, presup);
    EXPECT_EQ(Lineas(presup.certificados, 2), (std::vector<std::string>{"antiguo|0"}));
    Dvd("0000", "CER6", "S", "1-97-000003-0");
    Dvd("0000", "CER4", "S", "1-97-000001-8");
    Dvd("0000", "OTRO", "S", "otro");
    BPrgn::CargaCertInsp(kId, presup);
    EXPECT_EQ(Lineas(presup.certificados, 2),
              (std::vector<std::string>{"1-97-000003-0|1", "1-97-000001-8|0"}));
}

// Adds up item rows only, by type: payments are 1000.56 + 234.007 = 1234.567, given as 1234.57,
// and guarantees 12.5. The cover's 5 and 3 and the type 2 row of 99 count in none of the totals.
TEST_P(Calculo, ItemTotalsOfEachKind) {
    auto lqa = [&](const char* nart, const char* tipo, const char* monto) {
        tdb.Insert("LQA", {{"ILIQ", kId},
                           {"NART", nart},
                           {"CLQATYP", tipo},
                           {"MLQA", rt::Decimal::Parse(monto)}});
    };
    auto bnf = [&](const char* nart, const char* monto) {
        tdb.Insert("BNF", {{"IBNF", kId}, {"NART", nart}, {"MBNF", rt::Decimal::Parse(monto)}});
    };
    std::string p, g, c;
    BPrgn::PrgnAraCalcula(kId, p, g, c);
    EXPECT_EQ(p + ";" + g + ";" + c, "0;0;0");
    lqa("0001", "1", "1000.56");
    lqa("0002", "1", "234.007");
    lqa("0000", "1", "5");
    lqa("0001", "0", "12.5");
    lqa("0001", "2", "99");
    bnf("0000", "3");
    BPrgn::PrgnAraCalcula(kId, p, g, c);
    EXPECT_EQ(p + ";" + g + ";" + c, "1234.57;12.5;0");
    // 2.125 becomes 2.13, so a half is rounded up; rounding to even would give 2.12.
    bnf("0001", "2.125");
    BPrgn::PrgnAraCalcula(kId, p, g, c);
    EXPECT_EQ(c, "2.13");
    // An error keeps the totals already computed and names the routine in its source.
    tdb.Exec("DROP TABLE BNF");
    // c was 2.13 before this call and ends as 0, so the routine resets it before the query that
    // fails.
    const std::string fuente = coretest::SourceOf([&] { BPrgn::PrgnAraCalcula(kId, p, g, c); });
    EXPECT_TRUE(coretest::EndsWith(fuente, " - BPrgn.PrgnAraCalcula")) << fuente;
    EXPECT_EQ(p + ";" + g + ";" + c, "1234.57;12.5;0");
}

// With the switch at S, equal lines give their code, mixed ones VS and none an empty string. At N
// the first line decides, so PAL then CAJ gives PAL, and no lines give VAR.
TEST_P(Calculo, PackagingKind) {
    struct Caso {
        const char* conmutador;
        std::vector<const char*> bultos;
        const char* clase;
    } casos[] = {
        {"S", {"CAJ", "CAJ"}, "CAJ"}, {"S", {"CAJ", "PAL"}, "VS"}, {"S", {}, ""}, {"N", {}, "VAR"},
        {"N", {"PAL", "CAJ"}, "PAL"},
    };
    for (const Caso& caso : casos) {
        tdb.Exec("DELETE FROM PTR WHERE CTPT = 'CODEMBVS'");
        tdb.Exec("DELETE FROM BUL");
        Ptr("CODEMBVS", 1, caso.conmutador);
        int16_t linea = 0;
        for (const char* b : caso.bultos)
            tdb.Insert("BUL", {{"IDDT", kId}, {"NBULLIG", ++linea}, {"CBULNATEMB", b}});
        EXPECT_EQ(BPrgn::NatEmbalaje(kId), caso.clase) << caso.conmutador << caso.bultos.size();
    }
}

// IC04 asks for the invoice and the transport title and EC01 for neither, so EC01 answers S
// without a row.
TEST_P(Calculo, PresentedDocuments) {
    auto sta = [&](const char* ista, const char* fac, const char* tit) {
        tdb.Insert("STA", {{"ISTA", ista},
                           {"CSTAFAC", fac},
                           {"CSTATIT", tit},
                           {"DSTAEFF", rt::Date(2000, 1, 1)},
                           {"DSTAFIN", rt::Date(3000, 1, 1)}});
    };
    sta("IC04", "S", "S");
    sta("EC01", "N", "N");
    const std::string fecha = "15/03/2024";
    // Five letters in a fixed order: invoice and transport document for IC04, the same two for
    // EC01, then DocsNoPresentados.
    auto estado = [&] {
        return BPrgn::FacturaPresentada("IC04", kId, fecha) +
               BPrgn::DocTransportePresentado("IC04", kId, fecha) +
               BPrgn::FacturaPresentada("EC01", kId, fecha) +
               BPrgn::DocTransportePresentado("EC01", kId, fecha) + BPrgn::DocsNoPresentados(kId);
    };
    EXPECT_EQ(estado(), "NNSSS");
    Dvd("0001", "FACT", "S");  // an item's invoice does not count
    Dvd("0000", "TITU", "N");
    Dvd("0000", "OTRO", "N");
    Dvd("0001", "ORIG", "S");
    EXPECT_EQ(estado(), "NNSSS");
    // The cover invoice turns the first letter to S; with the origin document of item 0002 at N,
    // the last one ends as N.
    Dvd("0000", "FACT", "S");
    Dvd("0002", "ORIG", "N");
    EXPECT_EQ(estado(), "SNSSN");
    // The origin kind needs a DOC row valid at the operation date: VIEJ has kind O but ended in
    // 2010, and NADA has no row.
    EXPECT_TRUE(BPrgn::EsDocOrigen("ORIG"));
    EXPECT_FALSE(BPrgn::EsDocOrigen("VIEJ"));
    EXPECT_FALSE(BPrgn::EsDocOrigen("NADA"));
}

// The kind comes out of the transfer number: characters 6 to 9 name the regime, its CSTATD is
// looked up in STATD, and the pointer found decides the answer. 26001TR01000001 gives TR01, then
// A, option 1 and T; CO01 gives C, option 3 and C.
TEST_P(Calculo, TransferKind) {
    Ptr("STATD", 1, "A");
    Ptr("STATD", 3, "C");
    // Q has no STATD pointer, so OT01 yields an empty kind, as do a number too short to hold a
    // regime and a null.
    for (auto [ista, td] : {std::pair{"TR01", "A"}, {"CO01", "C"}, {"OT01", "Q"}})
        tdb.Insert("STA", {{"ISTA", ista},
                           {"CSTATD", td},
                           {"DSTAEFF", rt::Date(2000, 1, 1)},
                           {"DSTAFIN", rt::Date(3000, 1, 1)}});
    struct Caso {
        rt::Variant tld;
        const char* clase;
    } casos[] = {
        {rt::Variant("26001TR01000001"), "T"}, {rt::Variant("26001CO01000001"), "C"},
        {rt::Variant("26001OT01000001"), ""},  {rt::Variant("26001"), ""},
        {rt::Variant(rt::Null), ""},
    };
    for (const Caso& c : casos) {
        tdb.Exec("DELETE FROM TPR");
        tdb.Insert("TPR", {{"IDDT", kId}, {"CTPRTLD", c.tld}});
        EXPECT_EQ(BPrgn::TipoTraslado(kId), c.clase) << c.tld.ToString();
    }
}

// Runs the routines through the later:: entries, which Install has to connect first. "000" is the
// three zero totals joined.
TEST_P(Calculo, InstalledEntriesReachTheRoutines) {
    budget::Install();
    tdb.Insert("BUL", {{"IDDT", kId}, {"NBULLIG", int16_t(1)}, {"CBULNATEMB", "CAJ"}});
    EXPECT_EQ(later::BPrgn::NatEmbalaje(kId), "CAJ");
    std::string p, g, c;
    later::BPrgn::PrgnAraCalcula(kId, p, g, c);
    EXPECT_EQ(p + g + c, "000");
    presup.ara.conceptos = Conceptos();
    presup.ara.conceptos->AddCon("010", 1, 1, "1", 1, "", 0);
    forms::Form& comoVista = vista;
    later::BPrgn::CargaConceptos(presup, comoVista);
    EXPECT_EQ(vista.lstLQA.ItemCount(), 1);
}

// Runs the tests once per engine, so an expectation has to hold on both databases.
TEKAL_ON_BOTH_ENGINES(Calculo);

}  // namespace
