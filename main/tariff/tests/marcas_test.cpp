// The marks and rules of an item: store, reload, the Mercosur check and the declaration's
// marks derived from its items' marks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/com.h"
#include "core/Globales.h"
#include "core/later/FItem.h"
#include "core/testing/core_db.h"
#include "items/CAraCall.h"
#include "items/FItem.h"
#include "rt/error.h"
#include "tariff/CAraCall.h"
#include "tariff/CMarcarDesp.h"
#include "tariff/Install.h"
#include "testsupport/scripted_host.h"

namespace {

// Gives a null text a visible form, so a comparison can tell it from an empty one. `Valor` adds
// "<missing>" for a mark that is not in the collection.
std::string T(const melquin::Text& t) {
    return t.value_or("<null>");
}

class MarcasTestBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        coretest::CoreDb::SetUp();
        melquin::RegisterClasses();
        Globales::gIddt = iddt;
        Globales::gCodInvalido = "I";
        // The marks under the Mercosur check are known by the last argument: the tests store PAC
        // and ROM in MARCA, not "1" and "2".
        Ptr("MRCMER", 1, "1", "PAC");
        Ptr("MRCMER", 2, "2", "ROM");
        const char* estadisticas[] = {"SUMA",  "MINI", "MAXI",  "PROME", "MODA",
                                      "DESES", "VAR",  "MEDIA", "QMRKS", "SINAC"};
        // The place in the array fixes the statistic number that `Mdes` takes as `tipo`: SUMA is
        // 1, QMRKS 9 and SINAC 10. Reordering the names would change what the numbers in the tests
        // mean.
        for (int i = 0; i < 10; ++i) Ptr("TIPOMARCA", i + 1, estadisticas[i]);
        // The items start as "V" in both state columns, so the "I" that the Mercosur check writes
        // shows up as a change. Item 0004, used further down, has no row here.
        for (const char* nart : {"0001", "0002", "0003"})
            tdb.Insert("ART",
                       {{"IDDT", iddt}, {"NART", nart}, {"CARTETA", "V"}, {"CARTSTUDEV", "V"}});
    }
    void TearDown() override {
        Globales::gIddt.clear();
        coretest::CoreDb::TearDown();
    }
    // A stored mark of an item (VALOR null for nullptr).
    void Mrk(const char* nart, const char* marca, const char* valor) {
        // For nullptr the VALOR column is left out of the insert, which is how the row comes to
        // hold null instead of 0.
        if (valor)
            tdb.Insert("MRK", {{"IDDT", iddt},
                               {"NART", nart},
                               {"MARCA", marca},
                               {"VALOR", rt::Decimal::Parse(valor)},
                               {"KRGLID", "R"}});
        else
            tdb.Insert("MRK", {{"IDDT", iddt}, {"NART", nart}, {"MARCA", marca}, {"KRGLID", "R"}});
    }
    // A mark code valued by statistic number tipo from 01/01/2020 to fin.
    void Mdes(const char* codigo, int tipo, const char* fin = "3001-01-01",
              const char* ini = "2020-01-01") {
        tdb.Insert("MDES", {{"CMDESCOD", codigo},
                            {"CMDESTIP", int16_t(tipo)},
                            {"DMDESINI", ini},
                            {"DMDESFIN", fin}});
    }
    std::string Valor(const std::string& marca) {
        auto v = marcas.Marcas()->FindObj(marca);
        return v ? T(v->Value()) : "<missing>";
    }

    std::string iddt = "04001IC04000001A";
    CMarcarDesp marcas;
    testsupport::ScriptedHost host;
};

class MarcasTest : public testsupport::OnEngine<MarcasTestBase> {};

TEST_P(MarcasTest, CollectionsAreMadeOnFirstReadAndSharedOnAssignment) {
    auto m = marcas.Marcas();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Count(), 0);
    EXPECT_EQ(marcas.Marcas(), m);
    auto otra = com::Create<melquin::IVars>(melquin::kProgIdVars);
    marcas.SetReglas(otra);
    EXPECT_EQ(marcas.Reglas(), otra) << "assignment shares, never copies";
    marcas.SetMarcas(nullptr);
    // `m` still keeps the old collection alive, so a new one cannot land at the same address and
    // the pointer comparison is reliable.
    EXPECT_NE(marcas.Marcas(), m) << "after none, a new empty collection";
    EXPECT_EQ(marcas.Marcas()->Count(), 0);
}

TEST_P(MarcasTest, MarksAndRulesAreStoredAndLoadedBack) {
    auto m = marcas.Marcas();
    m->AddVar("M1", "12.5", "R1");
    m->AddVar("M2", "*", "R2");
    m->AddVar("M3", "", "R3");
    m->AddVar("M4", "abc", "R4");
    auto r = marcas.Reglas();
    r->AddVar("REG1", "0.37", "1");
    r->AddVar("REG2", "*", "2");
    ASSERT_TRUE(marcas.ActualizaMarcas(iddt, "0002"));
    ASSERT_TRUE(marcas.ActualizaReglas(iddt, "0002"));
    EXPECT_EQ(tdb.Count("MRK", "IDDT = ? AND NART = '0002' AND VALOR IS NULL", {iddt}), 2);
    EXPECT_EQ(tdb.Scalar("SELECT VALOR FROM MRK WHERE MARCA = 'M1'").ToDecimal(),
              rt::Decimal::Parse("12.5"));
    // Text that is not a number is stored as 0, whereas the "*" of M2 is stored as null. After
    // loading, M4 therefore reads "0" and "abc" is lost.
    EXPECT_EQ(tdb.Scalar("SELECT VALOR FROM MRK WHERE MARCA = 'M4'").ToDecimal(), rt::Decimal(0));
    EXPECT_TRUE(tdb.Scalar("SELECT AZAR FROM RGD WHERE KRGLID = 'REG2'").IsNull());

    CMarcarDesp otra;
    ASSERT_TRUE(otra.LoadMarcas(iddt, "0002"));
    ASSERT_TRUE(otra.LoadReglas(iddt, "0002"));
    std::vector<std::string> leidas;
    for (int32_t i = 0; i < otra.Marcas()->Count(); ++i) {
        auto v = otra.Marcas()->Item(rt::Variant(i));
        leidas.push_back(T(v->Name()) + "=" + T(v->Value()) + "/" + T(v->Id()));
    }
    // Loaded marks show a decimal comma, "12,5" for the stored 12.5, while the rule checked below
    // keeps its point, "0.37". Code that compares such texts has to know which of the two it
    // holds.
    EXPECT_EQ(leidas, (std::vector<std::string>{"M1=12,5/R1", "M2=/R2", "M3=/R3", "M4=0/R4"}));
    auto reg = otra.Reglas()->FindObj("REG1");
    ASSERT_TRUE(reg);
    EXPECT_EQ(T(reg->Value()), "0.37");
    EXPECT_EQ(T(reg->Id()), "1");
    EXPECT_EQ(T(otra.Reglas()->FindObj("REG2")->Value()), "");
}

TEST_P(MarcasTest, LoadingAnItemWithoutRowsKeepsTheCollection) {
    marcas.Marcas()->AddVar("KEEP", "1", "");
    marcas.Reglas()->AddVar("KEEPR", "1", "1");
    EXPECT_TRUE(marcas.LoadMarcas(iddt, "0003"));
    EXPECT_TRUE(marcas.LoadReglas(iddt, "0003"));
    EXPECT_EQ(marcas.Marcas()->Count(), 1);
    EXPECT_EQ(marcas.Reglas()->Count(), 1);
}

TEST_P(MarcasTest, TheMercosurRuleMarksTheFirstOffendingItemAndKeepsItsMarks) {
    // Item 0001 passes with a PAC of 1, since the 9 of X is left out. Item 0003 holds PAC and ROM
    // at 1 each, which adds up to 2 and would break the rule too, but the check stops at item
    // 0002.
    Mrk("0001", "PAC", "1");
    Mrk("0001", "X", "9");  // not a Mercosur mark
    Mrk("0003", "PAC", "1");
    Mrk("0003", "ROM", "1");
    // Item 2 stored now: one mark of value 2 breaks the rule as two of value 1 do.
    marcas.Marcas()->AddVar("ROM", "2", "R9");
    // A broken rule is reported by returning false, not by raising an error, and it does not undo
    // the store. The caller finds the new mark in MRK and the item set to "I".
    EXPECT_FALSE(marcas.ActualizaMarcas(iddt, "0002"));
    EXPECT_EQ(tdb.Count("MRK", "NART = '0002'"), 1) << "the marks written stay";
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().title, "Errores en la declaracion");
    EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
    EXPECT_EQ(host.LastBox().prompt,
              "Error en la declaracion de las marcas de mercosur para el Item:0002.Si Certifica "
              "PAC no debería Certificar ROM y viceversa en el mismo item");
    EXPECT_EQ(tdb.Count("ART", "NART = '0002' AND CARTETA = 'I' AND CARTSTUDEV = 'I'"), 1);
    EXPECT_EQ(tdb.Count("ART", "CARTETA = 'I'"), 1) << "later items are not examined";

    // Without the offender the check passes over two items with one mark each.
    tdb.Exec("DELETE FROM MRK WHERE NART IN ('0002', '0003')");
    marcas.SetMarcas(nullptr);
    // PAC now stands on item 0001 and ROM on item 0003. The rule looks at one item at a time, so
    // this pair across two items is allowed.
    Mrk("0003", "ROM", "1");
    EXPECT_TRUE(marcas.ActualizaMarcas(iddt, "0004")) << "no marks: nothing written, check run";
    EXPECT_EQ(host.Boxes().size(), 1u);
}

TEST_P(MarcasTest, AFailedStoreLeavesTheTablesAsTheyWereAndNamesTheItem) {
    Mrk("0001", "OLD", "1");
    marcas.Marcas()->AddVar("M1", "1", "R1");
    // M1 comes first and is acceptable, so the store fails part-way. The count of 1 checked below
    // equals the count before the call: what was done up to the failure has been undone.
    marcas.Marcas()->AddVar(std::string(40, 'L'), "1", "R2");  // longer than MARCA takes
    try {
        marcas.ActualizaMarcas(iddt, "0001");
        FAIL() << "a refused row reported success";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Source(), "CMarcarDesp:ActualizaMarcas[" + iddt + ",0001]");
    }
    EXPECT_EQ(tdb.Count("MRK"), 1);
    marcas.Reglas()->AddVar(std::string(40, 'K'), "", "1");
    EXPECT_EQ(coretest::SourceOf([&] { marcas.ActualizaReglas(iddt, "0001"); }),
              "CMarcarDesp:ActualizaReglas[" + iddt + ",0001]");
    EXPECT_EQ(tdb.Count("RGD"), 0);
}

// One declaration mark per statistic over the items' values 1, 2 and 4.
TEST_P(MarcasTest, EachStatisticValuesTheDeclarationMark) {
    struct Caso {
        const char* codigo;
        int tipo;  // 0: no MDES row
        const char* esperado;
    };
    // The values add up to 7, so the average is 7/3, shown with six decimals. The squared
    // deviations add up to 14/3; divided by 2, one less than the number of values, they give the
    // variance 2,33333333333333, whose root is the deviation 1,52752523165195. No value repeats,
    // so there is no mode. Number 11 lies past the ten statistics in TIPOMARCA.
    const Caso casos[] = {
        {"SU", 1, "7"},
        {"MI", 2, "1"},
        {"MA", 3, "4"},
        {"PR", 4, "2,333333"},
        {"MO", 5, ""},
        {"DE", 6, "1,52752523165195"},
        {"VA", 7, "2,33333333333333"},
        {"ME", 8, "2"},
        {"QM", 9, "3"},
        {"SI", 10, ""},
        {"XX", 11, ""},
    };
    for (const Caso& c : casos) {
        Mrk("0001", c.codigo, "1");
        Mrk("0002", c.codigo, "2");
        Mrk("0003", c.codigo, "4");
        // A cover row of 100 would show at once if it were read: the sum would be 107 and the
        // count 4.
        Mrk("0000", c.codigo, "100");  // the cover's own rows never count
        Mdes(c.codigo, c.tipo);
    }
    marcas.Marcas()->AddVar("GONE", "1", "");
    ASSERT_TRUE(marcas.TransfMarcas(iddt, ""));
    // Eleven marks for eleven cases means that GONE, added just before the call, was dropped.
    EXPECT_EQ(marcas.Marcas()->Count(), 11) << "the collection is rebuilt";
    for (const Caso& c : casos) EXPECT_EQ(Valor(c.codigo), c.esperado) << c.codigo;
    EXPECT_TRUE(Globales::gMarcasValidas);
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_P(MarcasTest, NullValuesModeMedianAndEmptyDeclarations) {
    // All values null: 0 for the aggregates, the rows for the count.
    for (const char* c : {"SU", "MI", "MA", "PR", "DE", "VA", "QM", "ME"}) {
        Mrk("0001", c, nullptr);
        Mrk("0002", c, nullptr);
    }
    Mdes("SU", 1), Mdes("MI", 2), Mdes("MA", 3), Mdes("PR", 4), Mdes("DE", 6), Mdes("VA", 7);
    Mdes("QM", 9), Mdes("ME", 8);
    // Mode: 5, 5, 7 gives 5; 5, 6, 7 none. Median of one value, of two, unsorted.
    Mrk("0001", "MO1", "7"), Mrk("0002", "MO1", "5"), Mrk("0003", "MO1", "5"), Mdes("MO1", 5);
    Mrk("0001", "MO2", "5"), Mrk("0002", "MO2", "6"), Mrk("0003", "MO2", "7"), Mdes("MO2", 5);
    Mrk("0001", "ME1", "3.5"), Mdes("ME1", 8);
    Mrk("0001", "ME2", "9"), Mrk("0002", "ME2", "1"), Mdes("ME2", 8);
    // Stored as 9, 1, 4 and sorted as 1, 4, 9, so the middle is 4; without sorting it would be 1.
    // For the pair 9 and 1 above, the median is the mean of the two, 5.
    Mrk("0001", "ME3", "9"), Mrk("0002", "ME3", "1"), Mrk("0003", "ME3", "4"), Mdes("ME3", 8);
    // The deviation divides by one less than the number of values, which is 0 here, so a lone
    // value needs its own answer.
    Mrk("0001", "DE1", "8"), Mdes("DE1", 6);
    // Average: the nulls left out, the decimals of the finest value kept past six.
    Mrk("0001", "PR1", "1.1234567"), Mrk("0002", "PR1", "2"), Mrk("0003", "PR1", nullptr);
    Mdes("PR1", 4);
    ASSERT_TRUE(marcas.TransfMarcas(iddt, ""));
    for (const char* c : {"SU", "MI", "MA", "PR", "DE", "VA", "ME"}) EXPECT_EQ(Valor(c), "0") << c;
    EXPECT_EQ(Valor("QM"), "2");
    EXPECT_EQ(Valor("MO1"), "5");
    EXPECT_EQ(Valor("MO2"), "");
    EXPECT_EQ(Valor("ME1"), "3,5");
    EXPECT_EQ(Valor("ME2"), "5");
    EXPECT_EQ(Valor("ME3"), "4") << "the median of the sorted values";
    EXPECT_EQ(Valor("DE1"), "0") << "a single value has no deviation";
    // 3.1234567 / 2 is 1.56172835, rounded to the seven decimals of the finest value. Had the null
    // counted as a zero, the divisor would be 3 and the result about 1.04.
    EXPECT_EQ(Valor("PR1"), "1,5617284");

    // Only cover rows, or none: true and the collection stays.
    CMarcarDesp otra;
    // The collection is rebuilt only when there are item rows to derive from. Here the cover's row
    // is the only one, so KEEP survives, unlike GONE in the test above.
    otra.Marcas()->AddVar("KEEP", "1", "");
    tdb.Exec("DELETE FROM MRK WHERE NART <> '0000'");
    Mrk("0000", "SU", "1");
    EXPECT_TRUE(otra.TransfMarcas(iddt, ""));
    EXPECT_EQ(otra.Marcas()->Count(), 1);
}

TEST_P(MarcasTest, AMarkWithoutAValidRowIsReportedAndClearsTheFlag) {
    // Validity at 15/06/2025: a row ending that day is no longer valid, one starting it is.
    Mrk("0001", "FIN", "1"), Mdes("FIN", 1, "2025-06-15");
    // Together with FIN this pins down both ends: a row is valid from its start date, inclusive,
    // up to its end date, exclusive.
    Mrk("0001", "INI", "1"), Mdes("INI", 1, "3001-01-01", "2025-06-15");
    Mrk("0001", "OTRA", "3"), Mdes("OTRA", 3);
    ASSERT_TRUE(marcas.TransfMarcas(iddt, "20250615"));
    EXPECT_EQ(Valor("FIN"), "");
    EXPECT_EQ(Valor("INI"), "1");
    // Number 3 is the maximum, and the maximum of the single value 3 is 3: the marks after the
    // rejected one are still derived.
    EXPECT_EQ(Valor("OTRA"), "3");
    EXPECT_FALSE(Globales::gMarcasValidas) << "a later valid mark does not set it back";
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt, "TransformarMarca - CMarcarDesp.TransformarMarca");
    EXPECT_EQ(host.LastBox().title, "MARCAS");
    // The next derivation starts afresh.
    tdb.Exec("DELETE FROM MRK WHERE MARCA = 'FIN'");
    // The same day as before, now written with slashes: both forms are accepted. The flag left
    // false by the previous call turns true again, so it is reset on each derivation and does not
    // add up over calls.
    ASSERT_TRUE(marcas.TransfMarcas(iddt, "15/06/2025"));
    EXPECT_TRUE(Globales::gMarcasValidas);
}

TEST_P(MarcasTest, TheInstalledEntriesMakeMarksAndLoadTheItemFormsOnes) {
    // The `later::` entries and factories used below are filled in here, so this has to come
    // before them.
    tariff::Install();
    Mrk("0002", "M1", "3");
    tdb.Insert("RGD",
               {{"IDDT", iddt}, {"NART", "0002"}, {"KRGLID", "REG"}, {"corrida", int32_t(2)}});
    later::CMarcarDesp::LoadMarcas(iddt, "0002");
    later::CMarcarDesp::LoadReglas(iddt, "0002");
    // The entries load into the one object that `MarcasDelItem` hands out, not into the fixture's
    // `marcas`.
    EXPECT_EQ(T(tariff::MarcasDelItem().Marcas()->FindObj("M1")->Value()), "3");
    EXPECT_EQ(T(tariff::MarcasDelItem().Reglas()->FindObj("REG")->Id()), "2");
    auto nueva = items::NuevoMarcarDesp();
    ASSERT_TRUE(std::dynamic_pointer_cast<CMarcarDesp>(nueva));
    // The factory returns a fresh object: it has no marks although `MarcasDelItem` has just loaded
    // M1.
    EXPECT_EQ(nueva->Marcas()->Count(), 0);
    // The installed entries outlive the test, so they are taken out for the tests that follow.
    items::NuevoMarcarDesp.Install(nullptr);
    later::CMarcarDesp::LoadMarcas.Install(nullptr);
    later::CMarcarDesp::LoadReglas.Install(nullptr);
}

// With the group installed, an item form holds the group's tariff call record, and the
// item store's entries reach it; a bare record's tariff operations are not available.
TEST_P(MarcasTest, TheItemFormHoldsTheGroupsRecordAndItsEntriesReachIt) {
    tariff::Install();
    {
        // The inner block destroys the form before the factories are removed at the end of the
        // test.
        items::FItem f;
        auto* llamada = dynamic_cast<tariff::CAraCall*>(&f.gAraCall);
        ASSERT_NE(llamada, nullptr);
        EXPECT_EQ(later::CAraCall::DocumentosCount(f.gAraCall), 0);
        auto marca = com::Create<melquin::IVar>(melquin::kProgIdVar);
        marca->SetName("M9");
        marca->SetValue("7");
        // The mark is added through the cast pointer but stored through `f.gAraCall`. Finding M9
        // in the table shows that both reach the same record and the same collection.
        llamada->MarcaDesp()->Marcas()->Add(marca);
        EXPECT_TRUE(later::CMarcarDesp::ActualizaMarcas(f.gAraCall, iddt, "0004"));
        EXPECT_EQ(tdb.Count("MRK", "IDDT = ? AND NART = '0004' AND MARCA = 'M9'", {iddt}), 1);
    }
    // This record is made directly, not by the factory, so it stays the plain base even while the
    // group is installed, and the entry refuses it with error 429.
    items::CAraCallCampos solo;
    try {
        later::CAraCall::ActualizaBNF(solo);
        ADD_FAILURE() << "a bare record has no tariff operations";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), 429);
    }
    items::NuevoAraCall.Install(nullptr);
    items::NuevoMarcarDesp.Install(nullptr);
}

TEKAL_ON_BOTH_ENGINES(MarcasTest);

}  // namespace
