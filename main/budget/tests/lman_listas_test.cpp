// The manual liquidation's three lists and their collections: the fillers' golden rows,
// the converters back ("*" ↔ 100, duplicate codes, the documents' indicators), and the
// manual-liquidation control driven over the test tariff server on loopback.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "budget/LMan.h"
#include "budget/tests/lman_fixture.h"
#include "pendrix/pendrix.h"
#include "reg/registry.h"
#include "rt/folders.h"
#include "tariff/CAraCall.h"
#include "testsupport/liquidacion_manual.h"
#include "testsupport/tariff_server.h"

namespace {

using lmantest::Fila;
using lmantest::Filas;

// Checks both directions between the on-screen lists and their collections, then the call that
// joins them to the tariff server. The fillers turn numbers into text with decimal commas, and the
// converters parse that text back, so the tests compare whole rows flattened to strings joined by
// "|". Filling or converting replaces what the target held, which several tests prove by seeding
// an "OLD" entry. The second fixture adds a scripted loopback server and a control connected to
// it, so a test can check both what was sent and what ended up in the collections.
class LManListasTestBase : public lmantest::LManDb {
  protected:
    using lmantest::LManDb::LManDb;
};
class LManListasTest : public testsupport::OnEngine<LManListasTestBase> {};

// The concept's values as "name|result|base|state|percent|motive".
std::string ListasConcepto(const melquin::IConcept& c) {
    // Going through Decimal gives the plain form with a dot, such as 1234.5, independent of the
    // list's comma format.
    auto n = [](double d) { return rt::Decimal::FromDouble(d).ToString(); };
    // A missing text and an empty one look the same here, so these rows can't tell them apart.
    return c.Name().value_or("") + "|" + n(c.Result()) + "|" + n(c.Base()) + "|" +
           c.State().value_or("") + "|" + n(c.Percent()) + "|" + c.Motivo().value_or("");
}
std::vector<std::string> ListasConceptos(melquin::IConcepts& cs) {
    std::vector<std::string> v;
    for (int32_t i = 0; i < cs.Count(); ++i) v.push_back(ListasConcepto(*cs.Item(rt::Variant(i))));
    return v;
}
std::vector<std::string> ListasDocumentos(melquin::IVars& vs) {
    std::vector<std::string> v;
    for (int32_t i = 0; i < vs.Count(); ++i) {
        auto d = vs.Item(rt::Variant(i));
        v.push_back(d->Name().value_or("") + "|" + d->Value().value_or("") + "|" +
                    d->Id().value_or(""));
    }
    return v;
}

// The columns are description, percentage, base, amount, state, motive and code, while AddCon
// takes the amount before the base. A percentage of 0 or -1 shows as "*". Code 011 has a TAX row
// but shows a blank description; the default text appears only for 777, which has no row.
TEST_P(LManListasTest, ConceptListGoldenRowsByType) {
    auto c = lmantest::Conceptos();
    c->AddCon("010", 1234.5, 9876.54, "P", 12.5, "", 0);
    c->AddCon("011", 50, 50, "G", 0, "M01", 0);    // no percentage: "*"
    c->AddCon("777", 3, 1000000, "P", -1, "", 0);  // no TAX row
    lmantest::Lista lst("lstLiq", 7);
    LMan::LlenarLstLQA(lst, *c, "LIQM");
    EXPECT_EQ(Filas(lst, 7), (std::vector<std::string>{
                                 "Derechos|12,5000|9.876,54|1.234,50|P||010",
                                 "|*|50,00|50,00|G|M01|011",
                                 "Sin descripción|*|1.000.000,00|3,00|P||777",
                             }));
    LMan::LlenarLstLQA(lst, *c, "LMAN");  // refilled: the base column stays empty
    EXPECT_EQ(Filas(lst, 7)[0], "Derechos|12,5000||1.234,50|P||010");
    // Still three rows after the second fill: the filler clears the list rather than appending to
    // it.
    ASSERT_EQ(lst.ItemCount(), 3);
}

TEST_P(LManListasTest, ConceptListBackToTheCollection) {
    lmantest::Lista lst("lstLiq", 7);
    // The base sits in the third column and the amount in the fourth, so they swap places on the
    // way back: result 1234.5, base 9876.54.
    Fila(lst, {"Derechos", "12,5000", "9.876,54", "1.234,50", "P", " ", "010"});
    Fila(lst, {"x", "*", "50,00", "50,00", "G", " M01 ", "011"});
    Fila(lst, {"x", "10,0000", " ", " ", "P", " ", "020"});  // blanks read as 0
    auto c = lmantest::Conceptos();
    // Not in the list, so it must be gone after the conversion.
    c->AddCon("OLD", 1, 1, "", 1, "", 0);
    LMan::Lst2LqaItem(lst, *c);
    EXPECT_EQ(ListasConceptos(*c), (std::vector<std::string>{
                                       "010|1234.5|9876.54|P|12.5|",
                                       "011|50|50|G|100|M01",
                                       "020|0|0|P|10|",
                                   }));
}

// The round trip is not neutral: 0 is shown as "*", and "*" is read back as 100. Filling a list
// and converting it therefore changes a stored zero.
TEST_P(LManListasTest, AStoredZeroPercentRoundTripsAsAHundred) {
    auto c = lmantest::Conceptos();
    c->AddCon("011", 50, 50, "P", 0, "", 0);
    lmantest::Lista lst("lstLiq", 7);
    LMan::LlenarLstLQA(lst, *c, "LIQM");
    LMan::Lst2LqaItem(lst, *c);
    EXPECT_EQ(ListasConceptos(*c), (std::vector<std::string>{"011|50|50|P|100|"}));
}

// Benefits show the percentage with two decimals, not the four of the concept list, and have no
// state or motive column. For 999 the arguments 1, 2 and 3 appear as 3,00, 2,00 and 1,00:
// percentage, base, amount.
TEST_P(LManListasTest, BenefitsListGoldenRowsAndBackWithDuplicates) {
    auto b = lmantest::Conceptos();
    b->AddCon("050", 1234.56, 12345.6, "", 12.5, "", 0);
    b->AddCon("051", 7, 7, "", 0, "", 0);
    b->AddCon("999", 1, 2, "", 3, "", 0);  // no DEOCON text
    lmantest::Lista lst("lstBNF", 5);
    LMan::LlenarLstBNF(lst, *b);
    EXPECT_EQ(Filas(lst, 5), (std::vector<std::string>{
                                 "Beneficio 050|12,50|12.345,60|1.234,56|050",
                                 "Beneficio 051|*|7,00|7,00|051",
                                 "|3,00|2,00|1,00|999",
                             }));
    // The same code again: one benefit of the later row's values, at its first place.
    Fila(lst, {"Beneficio 050", "*", "10,00", "10,00", "050"});
    LMan::Lst2BnfItem(lst, *b);
    EXPECT_EQ(ListasConceptos(*b), (std::vector<std::string>{
                                       "050|10|10||100|",
                                       "051|7|7||100|",
                                       "999|1|2||3|",
                                   }));
}

// Only the name and the reference reach the list. The indicator, the second argument of AddVar, is
// not shown, so the way back has to work it out again.
TEST_P(LManListasTest, DocumentsListsFromCollectionAndRows) {
    auto d = lmantest::Variables();
    d->AddVar("FAC", "S", "F-0001");
    d->AddVar("CER", "N", "");
    lmantest::Lista lst("lstDVD", 2);
    Fila(lst, {"OLD", "x"});
    LMan::LlenarLstDVD(lst, *d);
    EXPECT_EQ(Filas(lst, 2), (std::vector<std::string>{"FAC|F-0001", "CER|"}));

    tdb.Insert("DVD",
               {{"IDVD", "I1"}, {"NART", "0001"}, {"CDVDDOC", "GAR"}, {"LDVDREFDOC", "G-9"}});
    // Inserted without a reference, which must come out as an empty cell and not as an error.
    tdb.Insert("DVD", {{"IDVD", "I1"}, {"NART", "0001"}, {"CDVDDOC", "CER"}});
    auto rs = tdb.Query("SELECT CDVDDOC, LDVDREFDOC FROM DVD WHERE IDVD = ? ORDER BY CDVDDOC DESC",
                        {"I1"});
    LMan::LlenarLstDVDRs(lst, *rs);
    EXPECT_EQ(Filas(lst, 2), (std::vector<std::string>{"GAR|G-9", "CER|"}));
    // A query with no rows still clears what the previous fill left.
    auto vacio = tdb.Query("SELECT CDVDDOC, LDVDREFDOC FROM DVD WHERE IDVD = ?", {"NADA"});
    LMan::LlenarLstDVDRs(lst, *vacio);
    EXPECT_EQ(lst.ItemCount(), 0);
}

// The indicator depends on the code's kind, on whether there is a reference and on what the
// collection held before. An existing "S" is kept even without a reference, as for GARN. The
// result follows the order of the list, so CER comes first although it was not in the collection.
TEST_P(LManListasTest, DocumentsBackWithTheirIndicators) {
    auto d = lmantest::Variables();
    d->AddVar("GAR", "N", "");  // guaranteed: stays no
    d->AddVar("FAC", "N", "");  // not guarantee-able: yes once listed
    d->AddVar("GARN", "S", "");
    lmantest::Lista lst("lstDVD", 2);
    Fila(lst, {"CER", ""});     // moment 2 without reference: no
    Fila(lst, {"CER", "C-1"});  // the same code again, now with a reference (a new one: yes)
    Fila(lst, {"GAR", "G-1"});
    Fila(lst, {"FAC", "F-1"});
    Fila(lst, {"GARN", ""});
    Fila(lst, {"SIN", ""});  // new, tested with an empty indicator: yes
    LMan::Lst2DvdItem(lst, *d);
    EXPECT_EQ(ListasDocumentos(*d), (std::vector<std::string>{
                                        "CER|S|C-1",
                                        "GAR|N|G-1",
                                        "FAC|S|F-1",
                                        "GARN|S|",
                                        "SIN|S|",
                                    }));
}

// Empty input is not a reason to return early: in both directions the target must end up empty
// too.
TEST_P(LManListasTest, EmptyListsAndCollections) {
    auto c = lmantest::Conceptos();
    lmantest::Lista lst("lstLiq", 7);
    Fila(lst, {"a", "1", "1", "1", "P", "", "010"});
    LMan::LlenarLstLQA(lst, *c, "LIQM");
    EXPECT_EQ(lst.ItemCount(), 0);
    c->AddCon("010", 1, 1, "P", 1, "", 0);
    LMan::Lst2LqaItem(lst, *c);
    EXPECT_EQ(c->Count(), 0);
}

TEST_P(LManListasTest, FailuresNameTheRoutine) {
    // The filler looks up descriptions in TAX, so dropping the table makes it fail in the middle
    // of its work.
    tdb.Exec("DROP TABLE TAX");
    auto c = lmantest::Conceptos();
    c->AddCon("010", 1, 1, "P", 1, "", 0);
    lmantest::Lista lst("lstLiq", 7);
    const std::string fuente = coretest::SourceOf([&] { LMan::LlenarLstLQA(lst, *c, "LIQM"); });
    EXPECT_TRUE(coretest::EndsWith(fuente, " - LMan.LlenarLstLQA")) << fuente;
}

// ---- the control over the test tariff server --------------------------------------------

class LManPendrixTestBase : public lmantest::LManDb {
  protected:
    using lmantest::LManDb::LManDb;
    // The base SetUp comes first because the inserts below need its database. The control's
    // classes must be registered before com::Create can find one by its program id.
    void SetUp() override {
        lmantest::LManDb::SetUp();
        ::setenv("VASK", VOSTRIN_TEST_HOME, 1);
        reg::ResetForTests();
        rt::folders::Reset();
        pendrix::RegisterClasses();
        control = com::Create<pendrix::IPendrix>(pendrix::kProgId);
        control->SetHost(testsupport::TariffServer::kHost);
        // The server is a member, so it already exists here and can give the port the control has
        // to use.
        control->SetPort(server.PortText());
        control->SetPathDebug("");
        auto gen = lmantest::Variables();
        gen->AddVar("DDDTOFICIA", "20250615");
        control->SetGen(gen);
        item.Iddt = "04001IC04000001A";
        item.Nart = "0001";
        item.nartext = "0001";
        item.InfoCpl()->AddVar("CPL1", "uno", "");
        item.SufAra()->AddVar("SUF1", "A", "");
        // Benefit 050 is neither in the benefits list nor in the scripted answer. When it turns up
        // in the working benefits as 050|5|50||10|, it can only have come from this row.
        tdb.Insert("BNF", {{"IBNF", item.Iddt},
                           {"NART", "0001"},
                           {"CBNFTAX", "050"},
                           {"MBNF", rt::Decimal::Parse("5")},
                           {"MBNFBAS", rt::Decimal::Parse("50")},
                           {"MBNFCOEFIC", rt::Decimal::Parse("10")}});
        // As in an LMAN fill, the base column is empty and the figure to send is in the amount
        // column.
        Fila(lstLiq, {"Derechos", "*", "", "1.234,56", "P", "", "010"});
        Fila(lstLiq, {"x", "10,0000", "", " ", "P", "", "011"});  // inserted for LMAN: blank
        Fila(lstBNF, {"Beneficio 051", "*", "", "", "051"});
        // The old entries show two things: a successful call replaces them and a failed one keeps
        // them.
        conceptos->AddCon("OLD", 1, 1, "P", 1, "", 0);
        beneficios->AddCon("OLDB", 1, 1, "", 1, "", 0);
    }
    // Clears the process-wide registry and folder state first, so the next test does not inherit
    // it, and leaves the database to the base class.
    void TearDown() override {
        reg::ResetForTests();
        rt::folders::Reset();
        lmantest::LManDb::TearDown();
    }

    // Declared before the control, so it is destroyed after it.
    testsupport::TariffServer server;
    std::shared_ptr<pendrix::IPendrix> control;
    tariff::CAraCall item;
    lmantest::Lista lstLiq{"lstLiq", 7}, lstBNF{"lstBNF", 5};
    std::shared_ptr<melquin::IConcepts> conceptos = lmantest::Conceptos();
    std::shared_ptr<melquin::IConcepts> beneficios = lmantest::Conceptos();
};

class LManPendrixTest : public testsupport::OnEngine<LManPendrixTestBase> {};

using testsupport::TariffServer;

// The answer mixes lines to keep with lines to drop, so the filter is tested on each ground: a
// zero concept, a code absent from the list and a zero benefit. State "C" decides which collection
// a line goes to.
TEST_P(LManPendrixTest, AnLmanLiquidationReachesTheWorkingCollections) {
    // name, state, -, percent, result, base, motive; state "C" is a benefit.
    server.SetScript({testsupport::RespuestaLiqManual({
        {"010", "P", "21", "259.26", "1234.56", ""},
        {"011", "P", "10", "0", "0", ""},   // zero: not counted
        {"777", "P", "5", "9", "180", ""},  // not in the list
        {"051", "C", "100", "12.5", "12.5", ""},
        {"052", "C", "100", "0", "0", ""},  // zero benefit
    })});
    ASSERT_TRUE(
        LMan::CallPendrix(*control, item, nullptr, lstLiq, lstBNF, *conceptos, *beneficios));
    EXPECT_EQ(ListasConceptos(*conceptos), (std::vector<std::string>{"010|259.26|1234.56|P|21|"}));
    EXPECT_EQ(ListasConceptos(*beneficios), (std::vector<std::string>{
                                                "050|5|50||10|",
                                                "051|12.5|12.5|C|100|",
                                            }));
    // The concepts handed over are the control's result objects themselves.
    EXPECT_EQ(conceptos->Item(rt::Variant(int32_t(0))),
              control->RLqa()->Item(rt::Variant(int32_t(0))));
    // What went to the server: the concepts (code, amount) and benefits (code, percentage)
    // of the lists, the item's complementary data and suffixes.
    const auto sesion = server.WaitSession(1);
    // Each block as sent, its separators (bytes of the code page) left out.
    auto bloque = [&](const std::string& nombre) {
        for (const auto& m : sesion.messages) {
            if (m.rfind(nombre + "(", 0) != 0) continue;
            std::string visible;
            for (unsigned char ch : m)
                if (ch >= 0x20 && ch < 0x80) visible += static_cast<char>(ch);
            return visible;
        }
        return std::string("<none>");
    };
    // Without separators the fields run together: 010 with 1234.56, then 011 with 0 for its blank
    // amount.
    EXPECT_EQ(bloque("ULMCON"), "ULMCON(IFS=,MOD=B,EOB=,EOL=):0101234.560110");
    // The "*" of the list goes out as 100.
    EXPECT_EQ(bloque("ULMBNF"), "ULMBNF(IFS=,MOD=B,EOB=,EOL=):051100");
    EXPECT_EQ(bloque("UC"), "UC(IFS=,MOD=B,EOB=,EOL=):CPL1uno");
    EXPECT_EQ(bloque("US"), "US(IFS=,MOD=B,EOB=,EOL=):SUF1A");
    EXPECT_EQ(control->InfCom(), item.InfoCpl());
}

TEST_P(LManPendrixTest, AFailedCallRaisesMinus9999AndChangesNothing) {
    server.SetScript({TariffServer::Answer("IERROR")});
    try {
        LMan::CallPendrix(*control, item, nullptr, lstLiq, lstBNF, *conceptos, *beneficios);
        // Without this, a call that returned normally would skip every check on the error.
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), -9999);
        EXPECT_EQ(e.Source(), "ExeAra - LMan.CallPendrix");
        EXPECT_EQ(e.Description(), control->MsgErr());
        // Needed next to the comparison above, which two empty texts would also satisfy.
        EXPECT_FALSE(e.Description().empty());
    }
    // The collections may be replaced only after a good answer, so the user's earlier figures
    // survive a failed call.
    EXPECT_EQ(ListasConceptos(*conceptos), (std::vector<std::string>{"OLD|1|1|P|1|"}));
    EXPECT_EQ(ListasConceptos(*beneficios), (std::vector<std::string>{"OLDB|1|1||1|"}));
}

TEKAL_ON_BOTH_ENGINES(LManListasTest);
// A TEST_P runs only once its suite is instantiated, so each of the two fixtures needs its own
// line.
TEKAL_ON_BOTH_ENGINES(LManPendrixTest);

}  // namespace
