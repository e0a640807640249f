// The item's record loaded from its declaration, and the results of a call stored in the
// item's tables and reloaded.
#include <gtest/gtest.h>

#include "tariff/tests/fixture.h"

namespace {

using namespace tarifftest;

// Loads an item's record from its declaration, stores the results of a call in the item's tables
// and reads them back. The tests fill the collections by hand instead of making a call, run an
// Actualiza method, look at the rows with plain SQL and, for concepts, benefits and documents,
// reload them with the matching Carga method. Expected amounts are parsed from text by this
// helper, so they are exact decimals.
rt::Decimal DResultados(const char* t) {
    return rt::Decimal::Parse(t);
}

class ResultadosBase : public Tarifa {
  protected:
    using Tarifa::Tarifa;
    void SetUp() override {
        Tarifa::SetUp();
        // The last argument is the drawback code that InitItem is expected to load into CStaDbk.
        testsupport::TipoDestino(tdb, "IC04", "N", "N", "N", "", "D1");
    }
};

class Resultados : public testsupport::OnEngine<ResultadosBase> {};

TEST_P(Resultados, InitItemLoadsTheCoverFieldsAndTheDrawbackCode) {
    tdb.Exec("UPDATE DDT SET DDDTDJV = ?", {rt::Variant(rt::Date::Parse("05/12/2026"))});
    tariff::CAraCall nuevo;
    std::string id = kIddt;
    ASSERT_TRUE(nuevo.InitItem(id));
    EXPECT_EQ(nuevo.Iddt, kIddt);
    EXPECT_EQ(nuevo.MDDTFOB, DResultados("1000"));
    EXPECT_EQ(nuevo.MDDTFLE, DResultados("100"));
    EXPECT_EQ(nuevo.cddtdevfob, "DOL");
    EXPECT_EQ(nuevo.Dddtdjv, "05/12/2026");
    EXPECT_EQ(nuevo.Dddtarvtrn, "");
    EXPECT_EQ(nuevo.CuitImp, "30111111118");
    EXPECT_EQ(nuevo.PorcAJUINC, DResultados("0.05"));
    EXPECT_EQ(nuevo.PorcAJUDED, DResultados("0.02"));
    // The increase of 50 on a FOB of 1000 is the 0.05 checked above.
    EXPECT_EQ(nuevo.MDdtAjuInc, DResultados("50"));
    EXPECT_EQ(nuevo.CStaDbk, "D1");

    tdb.Exec("DELETE FROM TPR");
    tariff::CAraCall sinTotales;
    // False does not mean untouched: without the totals the cover's FOB is already loaded, but the
    // drawback code is not.
    EXPECT_FALSE(sinTotales.InitItem(id));
    EXPECT_EQ(sinTotales.MDDTFOB, DResultados("1000"));
    EXPECT_EQ(sinTotales.CStaDbk, "");
    std::string otra = "NOEXISTE";
    EXPECT_FALSE(sinTotales.InitItem(otra));
}

TEST_P(Resultados, ConceptsAreStoredRoundedAndReloaded) {
    auto c = r.Conceptos();
    // Amounts are rounded to two decimals with halves going away from zero: 2.125 gives 2.13 and,
    // in the next row, -2.125 gives -2.13. The 1.005 must give 1.01 although its binary value lies
    // just under the half, so it has to be rounded as a decimal.
    c->AddCon("010", 2.125, 1000.005, "P", 10.004, "", 1.005);
    c->AddCon("020", -2.125, 0, "G", 0, "M7", 0);
    ASSERT_TRUE(r.ActualizaLQA());
    auto rs = tdb.Query("SELECT * FROM LQA ORDER BY CLQATAX");
    EXPECT_EQ(rs->Value("MLQA").ToDecimal(), DResultados("2.13"));
    EXPECT_EQ(rs->Value("MLQABAS").ToDecimal(), DResultados("1000.01"));
    EXPECT_EQ(rs->Value("MLQABOC").ToDecimal(), DResultados("1.01"));
    EXPECT_EQ(rs->Value("QLQACOEFIC").ToDecimal(), DResultados("10"));
    // An empty motive is stored as "NULO" and turned back into an empty text on reloading.
    EXPECT_EQ(rs->Value("CLQAMOTGAR").ToString(), "NULO");
    EXPECT_EQ(rs->Value("ILIQ").ToString(), kIddt);
    EXPECT_EQ(rs->Value("NART").ToString(), "0001");
    EXPECT_FALSE(rs->Value("Clqa_").IsNull());
    rs->MoveNext();
    EXPECT_EQ(rs->Value("MLQA").ToDecimal(), DResultados("-2.13"));
    EXPECT_EQ(rs->Value("CLQAMOTGAR").ToString(), "M7");

    ASSERT_TRUE(r.CargaConceptos());
    // Still 2 and not 4: the reload replaces the concepts in memory instead of adding to them.
    ASSERT_EQ(r.Conceptos()->Count(), 2);
    auto primero = r.Conceptos()->FindObjs("010")->Item(rt::Variant(int32_t(0)));
    EXPECT_DOUBLE_EQ(primero->Result(), 2.13);
    EXPECT_EQ(Texto(primero->Motivo()), "");  // "NULO" reloads empty
    EXPECT_EQ(Texto(primero->State()), "P");
}

TEST_P(Resultados, BenefitsKeepTheirAmountsAndDocumentsTheirPresence) {
    // The benefit's result, base and rate go in unrounded (a concept's result is rounded).
    r.Beneficios()->AddCon("B1", 2.125, 100.125, "", 2.5625, "", 0);
    ASSERT_TRUE(r.ActualizaBNF());
    EXPECT_EQ(tdb.Scalar("SELECT MBNF FROM BNF").ToDecimal(), DResultados("2.125"));
    EXPECT_EQ(tdb.Scalar("SELECT MBNFBAS FROM BNF").ToDecimal(), DResultados("100.125"));
    EXPECT_EQ(tdb.Scalar("SELECT MBNFCOEFIC FROM BNF").ToDecimal(), DResultados("2.5625"));
    // Drops the list in memory, so the base checked below can only have come from the table.
    r.SetBeneficios(nullptr);
    ASSERT_TRUE(r.CargaBeneficios());
    EXPECT_DOUBLE_EQ(r.Beneficios()->Item(rt::Variant(int32_t(0)))->Base(), 100.125);

    auto d = r.Documentos();
    // The code is cut to its first 16 characters, which loses "-XX". A document with a reference
    // is stored as present, "S", and one without as "N".
    d->AddVar("CODIGO-DE-VEINTE-XX", "", "REF-1");
    d->AddVar("SINREF", "", "");
    // The accented letter is the 16th character and takes two bytes in UTF-8, so a cut after 16
    // bytes would split it.
    d->AddVar("CONSTANCIA-PREVÍA", "", "REF-2");  // 16 characters kept, not 16 bytes
    ASSERT_TRUE(r.ActualizaDVD());
    auto rs =
        tdb.Query("SELECT CDVDDOC, CDVDPRSDOC, LDVDREFDOC FROM DVD ORDER BY CDVDPRSDOC, CDVDDOC");
    EXPECT_EQ(rs->Value("CDVDDOC").ToString(), "SINREF");
    EXPECT_EQ(rs->Value("CDVDPRSDOC").ToString(), "N");
    rs->MoveNext();
    EXPECT_EQ(rs->Value("CDVDDOC").ToString(), "CODIGO-DE-VEINTE");
    EXPECT_EQ(rs->Value("CDVDPRSDOC").ToString(), "S");
    rs->MoveNext();
    EXPECT_EQ(rs->Value("CDVDDOC").ToString(), "CONSTANCIA-PREVÍ");

    // Reloading keeps a document that holds a value and replaces one that holds none.
    auto nuevos = NuevasVars();
    // The second field decides: SINREF holds a value and keeps its "X", while the other document
    // holds none and takes REF-1 from the table in place of "vieja".
    nuevos->AddVar("SINREF", "con valor", "X");
    nuevos->AddVar("CODIGO-DE-VEINTE", "", "vieja");
    r.SetDocumentos(nuevos);
    ASSERT_TRUE(r.CargaDocumentos());
    auto docs = r.Documentos();
    EXPECT_EQ(Texto(docs->FindObj("SINREF")->Id()), "X");
    EXPECT_EQ(Texto(docs->FindObj("CODIGO-DE-VEINTE")->Id()), "REF-1");
}

TEST_P(Resultados, ComplementaryInformationUpdatesTheCoverRowOrAddsTheItems) {
    // PUERTO already exists on the cover, so its new value goes into this row (NART 0000). Names
    // the cover does not have are stored under the item, 0001.
    tdb.Insert("CPL", {{"ICPL", kIddt}, {"NART", "0000"}, {"CCPL", "PUERTO"}, {"MCPL", "viejo"}});
    auto info = r.InfoCpl();
    info->AddVar("PUERTO", "BUE", "");
    // The decimal point of this amount is stored as a comma, 1234,56. The point in MARCA.X, which
    // comes from the suffixes, stays as it is.
    info->AddVar("SEGURO-TOTAL", "1234.56", "");
    info->AddVar("OTRO", "1.234,56", "");
    r.SufAra()->AddVar("AA00", "MARCA.X", "");
    ASSERT_TRUE(r.ActualizaInfCpl());
    ASSERT_TRUE(r.ActualizaInfCpl());  // stored again: the same rows
    auto rs = tdb.Query("SELECT NART, CCPL, ICPLDIF, MCPL FROM CPL ORDER BY CCPL");
    std::vector<std::string> filas;
    for (; !rs->Eof(); rs->MoveNext())
        filas.push_back(rs->Value("NART").ToString() + " " + rs->Value("CCPL").ToString() + " " +
                        rs->Value("ICPLDIF").ToString() + " " + rs->Value("MCPL").ToString());
    EXPECT_EQ(filas,
              (std::vector<std::string>{"0001 AA00 S MARCA.X", "0001 OTRO D 1.234,56",
                                        "0000 PUERTO D BUE", "0001 SEGURO-TOTAL D 1234,56"}));
    info->RemoveAll();
    // This value already has a decimal comma, so its point is a thousands mark and must stay;
    // replacing it would give 1,234,56.
    info->AddVar("SEGURO-TOTAL", "1.234,56", "");
    ASSERT_TRUE(r.ActualizaInfCpl());
    EXPECT_EQ(tdb.Scalar("SELECT MCPL FROM CPL WHERE CCPL = 'SEGURO-TOTAL'").ToString(),
              "1.234,56");
}

TEST_P(Resultados, ModelsAreStoredWholeOrNotAtAll) {
    auto m = r.Modelos();
    m->AddVar("3", "M03", "");
    m->AddVar("1", "M01", "");
    ASSERT_TRUE(r.ActualizarModelos());
    EXPECT_EQ(tdb.Count("MAPL", "NART = '0001' AND CMOD = 3 AND CMOT = 'M03'"), 1);

    // "x" is no number, and CMOD needs one.
    m->AddVar("x", "MAL", "");  // the third cannot be stored: none of this call is
    rt::Error e = Falla([&] { r.ActualizarModelos(); });
    EXPECT_EQ(e.Number(), 13);
    EXPECT_TRUE(coretest::EndsWith(e.Source(), " - CAraCall.ActualizarModelos"));
    // The two rows of the earlier successful call are still there, so the failed call undid
    // whatever it had changed.
    EXPECT_EQ(tdb.Count("MAPL"), 2);

    // A document the database refuses (a reference longer than its column) after the
    // first was written: no row of the call.
    r.Documentos()->AddVar("BUENO", "", "");
    r.Documentos()->AddVar("MALO", "", std::string(40, 'R'));
    EXPECT_THROW(r.ActualizaDVD(), rt::Error);
    EXPECT_EQ(tdb.Count("DVD"), 0);
}

TEKAL_ON_BOTH_ENGINES(Resultados);

}  // namespace
