// The item database routines of the current declaration and the payment request's
// compensation section.
#include <gtest/gtest.h>

#include "core/Globales.h"
#include "core/later/ItemDb.h"
#include "core/testing/core_db.h"
#include "items/Install.h"
#include "items/ItemDb.h"
#include "items/tests/buffer.h"
#include "melquin/melquin.h"
#include "rt/date.h"
#include "rt/decimal.h"
#include "rt/regional.h"

namespace {

using itemstest::Buffer;

// The engine is the test parameter, so each TEST_P body runs against every engine that the macro
// at the end of the file supplies.
class CargaLCF : public testsupport::OnEngine<coretest::CoreDb> {};

TEST_P(CargaLCF, WritesTheRowsOfTheIdentifierBetweenTwoMarkersFromTheCountersLine) {
    tdb.Insert("LCF", {{"IDDT", "17001LIQ0000012K"},
                       {"ILCF", "C1"},
                       {"CLCFDGI", "D"},
                       {"CLCFTAX", "010"},
                       {"MLCFIMPPAG", rt::Decimal::Parse("1234.5")}});
    tdb.Insert("LCF", {{"IDDT", "17001LIQ0000012K"}, {"ILCF", "C2"}});  // no amount: "0"
    tdb.Insert("LCF", {{"IDDT", "OTRA"}, {"ILCF", "C3"}});
    Buffer buf;
    buf.SetField(2, 0, "LIQ");
    // The counter goes in as the first line to write and comes back as the next free one: 3 +
    // marker + two rows + marker = 7. The row of "OTRA" adds nothing.
    int32_t linea = 3;
    ItemDb::CargaLCF(buf, "17001LIQ0000012K", linea);
    EXPECT_EQ(linea, 7);
    using L = std::vector<std::string>;
    EXPECT_EQ(buf.lineas[3], L{"LCF"});
    // A present amount is written with two decimals and a point, 1234.50. An absent one is written
    // as "0", without decimals, and absent texts become empty fields.
    EXPECT_EQ(buf.lineas[4], (L{"17001LIQ0000012K", "C1", "D", "010", "1234.50"}));
    EXPECT_EQ(buf.lineas[5], (L{"17001LIQ0000012K", "C2", "", "", "0"}));
    EXPECT_EQ(buf.lineas[6], L{"LCF"});
}

TEST_P(CargaLCF, AnIdentifierWithoutRowsGivesTheTwoMarkersAndTheIdentifierTravelsBound) {
    tdb.Insert("LCF", {{"IDDT", "X"}, {"ILCF", "C1"}});
    Buffer buf;
    int32_t linea = 0;
    // The quotes and the OR are part of the value compared with IDDT. Spliced into the SQL text
    // they would select the row of "X"; bound, they match no row and only the two markers are
    // written.
    ItemDb::CargaLCF(buf, "X' OR '1'='1", linea);
    EXPECT_EQ(linea, 2);
    EXPECT_EQ(buf.lineas, (std::vector<std::vector<std::string>>{{"LCF"}, {"LCF"}}));
}

TEST_P(CargaLCF, TheGroupInstallsTheEntryPointsEarlierGroupsCall) {
    const std::vector<const later::EntradaBase*> entradas = {
        &later::ItemDb::CargaLCF, &later::ItemDb::EstadoItems, &later::ItemDb::ExistePtr,
        &later::ItemDb::BorraDatosLiq};
    // The entry points under later:: must be installed before they are called; FaltaAlguna gives
    // nullptr once none of the listed ones is lacking.
    items::Install();
    EXPECT_EQ(later::FaltaAlguna(entradas), nullptr);
    Buffer buf;
    int32_t linea = 0;
    later::ItemDb::CargaLCF(buf, "X", linea);
    EXPECT_EQ(linea, 2);
    // One row is enough for EstadoItems to report that the declaration has items.
    tdb.Insert("ART", {{"IDDT", "X"}, {"NART", "0001"}});
    bool invalido = true;
    EXPECT_TRUE(later::ItemDb::EstadoItems("X", invalido));
    std::string clave;
    EXPECT_FALSE(later::ItemDb::ExistePtr("CANBI", "IC04", "", clave, 0));
    later::ItemDb::BorraDatosLiq("X");
    // The entry points are static and outlive this test, so they are emptied again; otherwise
    // tests run later in the same process would find them installed.
    later::ItemDb::CargaLCF.Install(nullptr);
    later::ItemDb::EstadoItems.Install(nullptr);
    later::ItemDb::ExistePtr.Install(nullptr);
    later::ItemDb::BorraDatosLiq.Install(nullptr);
}

// ---- Item routines of the current declaration ----

constexpr const char* kIddt = "17001IC04000001K";

class ItemDbTestBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    // The base fixture is set up first and the globals are filled after it; TearDown undoes both
    // in the reverse order, so that no test inherits the values of another.
    void SetUp() override {
        coretest::CoreDb::SetUp();
        Globales::gIddt = kIddt;
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        Globales::gCodValido = "V";
        Globales::gCodInvalido = "I";
    }
    void TearDown() override {
        Globales::Reinicia();
        coretest::CoreDb::TearDown();
    }
    // The defaults give an item of type "A" in the current declaration with an empty value; pass
    // iddt to place it in another one.
    void Item(const char* nart, const char* nartext, const char* tipo = "A",
              const rt::Variant& fob = {}, const char* iddt = kIddt) {
        tdb.Insert("ART", {{"IDDT", iddt},
                           {"NART", nart},
                           {"NARTEXT", nartext},
                           {"CARTTYP", tipo},
                           {"MARTFOB", fob}});
    }
};

class ItemDbTest : public testsupport::OnEngine<ItemDbTestBase> {};

TEST_P(ItemDbTest, NewItemNumbersCountTheShownAndTheInternalNumbersApart) {
    std::string nart, nartext;
    // The new number is the highest in use plus one, so a declaration without items starts both
    // numbers at 0001.
    ItemDb::NuevoNart(kIddt, nart, nartext);
    EXPECT_EQ(nart, "0001");
    EXPECT_EQ(nartext, "0001");
    EXPECT_EQ(ItemDb::UltimoItem(kIddt, 0), 0);
    Item("0001", "0001");
    Item("0002", "0002");
    // From here the two series differ: the highest internal number is 3 and the highest shown one
    // is 5, which gives 0004 and 0006. The 0009 of the other declaration must not count.
    Item("0003", "0005");
    Item("0009", "0009", "A", {}, "OTRA");  // another declaration's
    ItemDb::NuevoNart(kIddt, nart, nartext);
    EXPECT_EQ(nartext, "0006");
    EXPECT_EQ(nart, "0004");
    // The second argument picks the series: 0 for the shown number, 1 for the internal one.
    EXPECT_EQ(ItemDb::UltimoItem(kIddt, 0), 5);
    EXPECT_EQ(ItemDb::UltimoItem(kIddt, 1), 3);
}

TEST_P(ItemDbTest, ANumberPastTheFourDigitKeyIsRefusedWithAClearMessage) {
    // Only the internal number is exhausted: 9999 + 1 would need five digits. The shown one could
    // still go on to 0002.
    Item("9999", "0001");
    std::string nart = "x", nartext = "y";
    try {
        ItemDb::NuevoNart(kIddt, nart, nartext);
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), 6);
        EXPECT_NE(e.Description().find("9999"), std::string::npos);
    }
    // Neither output is assigned before the failure, so the caller keeps its own values, including
    // the shown number that could have been formed.
    EXPECT_EQ(nart, "x");
    EXPECT_EQ(nartext, "y");
}

TEST_P(ItemDbTest, SumaItemsComparesTheTotalWithTheLimitCutAtTwoDecimals) {
    // Only this 60.00 is summed from the table; the value under edit is then added. 60 + 40.004 =
    // 100.004 is cut to 100.00 and meets the limit, while 60 + 40.01 exceeds it. Reaching the
    // limit exactly is allowed.
    Item("0001", "0001", "A", rt::Decimal::Parse("60.00"));
    Item("0002", "0002", "G", rt::Decimal::Parse("500"));     // group items never count
    Item("0003", "0003", "A", rt::Decimal::Parse("999.99"));  // the edited item: replaced
    const rt::Variant limite = rt::Decimal::Parse("100.00");
    struct Caso {
        const char* valor;
        const char* tipo;
        bool esperado;
    } casos[] = {
        {"40.004", "A", true},  // 100.004: equal at two decimals
        {"40.01", "A", false},  // 100.01
        {"39.99", "A", true},
        {"900", "G", true},  // a group item's own value is not added
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(ItemDb::SumaItems(rt::Decimal::Parse(c.valor), "MARTFOB", limite, c.tipo, "0003"),
                  c.esperado);
    }
    // A column name cannot travel as a bound parameter. The lower-case name is accepted, and text
    // that is not a column name must end in an rt::Error.
    EXPECT_TRUE(ItemDb::SumaItems(rt::Decimal::Parse("40"), "martfob", limite, "A", "0003"));
    EXPECT_THROW(ItemDb::SumaItems(1, "MARTFOB) FROM ART; --", limite, "A", "0003"), rt::Error);
}

TEST(FormatoDecimal, RoundsHalfAwayFromZeroAndWritesAPointWhateverTheLocale) {
    // Precondition of the test: with a comma as the regional separator, a point in the results
    // proves that the locale is not used.
    ASSERT_EQ(rt::Regional().decimalSeparator, ",");
    struct Caso {
        // 0.125 tells the rounding apart: half to even would give 0.12. With 0 decimals the point
        // is still written, and a result rounded to zero loses its sign, so -0.4 gives "0.".
        const char* valor;
        int16_t decimales;
        const char* texto;
    } casos[] = {
        {"0.125", 2, "0.13"},       {"-0.125", 2, "-0.13"},
        {"1234.5", 2, "1234.50"},   {"1234567.891", 2, "1234567.89"},
        {"0.000015", 5, "0.00002"}, {"2.5", 4, "2.5000"},
        {"-0.4", 0, "0."},          {"12345678901234.123456", 6, "12345678901234.123456"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ItemDb::FormatoDecimal(rt::Decimal::Parse(c.valor), c.decimales), c.texto)
            << c.valor;
}

TEST(FormatoNaladisa, KnowsTheTwoLayouts) {
    // 1 stands for digits grouped 4-2-2 and 2 for 2-2-2-2. The whole text must fit, so a letter,
    // an extra digit or a misplaced point gives 0.
    EXPECT_EQ(ItemDb::FormatoNaladisa("8471.30.00"), 1);
    EXPECT_EQ(ItemDb::FormatoNaladisa("84.71.30.00"), 2);
    for (const char* otro : {"8471.3000", "", "8471.30.0A", "84.71.30.000", "847130.00.0"})
        EXPECT_EQ(ItemDb::FormatoNaladisa(otro), 0) << otro;
}

TEST_P(ItemDbTest, ValidaPaisNaladisaChecksTheCountryAndItsNaladisaMark) {
    tdb.Insert("PAY", {{"CPAY", "200"},
                       {"CPAYALA", "S"},
                       {"DPAYEFF", rt::Date(2000, 1, 1)},
                       {"DPAYFIN", rt::Date(9999, 1, 1)}});
    tdb.Insert("PAY", {{"CPAY", "310"},
                       {"CPAYALA", "N"},
                       {"DPAYEFF", rt::Date(2000, 1, 1)},
                       {"DPAYFIN", rt::Date(9999, 1, 1)}});
    // This row and the global below hold the same code, "E", which switches the country check on.
    // With "I" at the end of the test, the pair that gave 2091 passes.
    Ptr("IMPEXP", 0, "E");
    Globales::gCstaImpExp = "E";
    // 2090 means that the country has no row; 2091 means that it has one but its CPAYALA mark is
    // "N".
    EXPECT_EQ(ItemDb::ValidaPaisNaladisa("999", "8471.30.00"), 2090);
    EXPECT_EQ(ItemDb::ValidaPaisNaladisa("310", "8471.30.00"), 2091);
    EXPECT_EQ(ItemDb::ValidaPaisNaladisa("200", "8471.30.00"), 0);
    EXPECT_EQ(ItemDb::ValidaPaisNaladisa("310", "84.71.30.00"), 0);  // a Gatt code
    // The country's mark matters only for the 4-2-2 layout, so an empty code passes as a Gatt code
    // does.
    EXPECT_EQ(ItemDb::ValidaPaisNaladisa("310", ""), 0);
    Globales::gCstaImpExp = "I";
    EXPECT_EQ(ItemDb::ValidaPaisNaladisa("310", "8471.30.00"), 0);
}

// A tariff result's document: its code and the answer.
class Documento : public melquin::IVar {
  public:
    // Holds just a name and a value, the document's code and its answer. An absent text is stored
    // as empty, and the identifier is always empty because SetId drops what it gets.
    Documento(std::string n, std::string v) : n_(std::move(n)), v_(std::move(v)) {}
    melquin::Text Name() const override { return n_; }
    void SetName(const melquin::Text& v) override { n_ = v.value_or(""); }
    melquin::Text Value() const override { return v_; }
    void SetValue(const melquin::Text& v) override { v_ = v.value_or(""); }
    melquin::Text Id() const override { return ""; }
    void SetId(const melquin::Text&) override {}

  private:
    std::string n_, v_;
};

TEST_P(ItemDbTest, VerifDocumentoTellsWhetherTheDocumentBlocksTheItem) {
    // Makes "P" the moment that counts, which is why D3, with "X", never blocks here.
    Ptr("DOCMOM", 1, "P");
    auto doc = [&](const char* cdoc, const char* mom, const char* gar) {
        tdb.Insert("DOC", {{"CDOC", cdoc},
                           {"CDOCMOM", mom},
                           {"CDOCGAR", gar},
                           {"DDOCINI", rt::Date(2000, 1, 1)},
                           {"DDOCFIN", rt::Date(9999, 1, 1)}});
    };
    doc("D1", "P", "N");  // presented before: required
    doc("D2", "P", "S");  // may be guaranteed
    doc("D3", "X", "N");  // another moment
    // For D1 an empty answer blocks just as "NO" does. For a code without a DOC row the answers
    // work the other way: "SI" blocks and "NO" does not.
    struct Caso {
        const char* codigo;
        const char* respuesta;
        bool bloquea;
    } casos[] = {
        {"D1", "NO", true},  {"D1", "", true},    {"D2", "NO", false}, {"D2", "", false},
        {"D3", "NO", false}, {"ZZ", "NO", false}, {"ZZ", "SI", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " " + c.respuesta);
        EXPECT_EQ(ItemDb::VerifDocumento(Documento(c.codigo, c.respuesta)), c.bloquea);
    }
}

TEST_P(ItemDbTest, EstadoItemsAndGetImportador) {
    // Starts as true to show that the routine clears the flag itself, even when there are no
    // items.
    bool invalido = true;
    EXPECT_FALSE(ItemDb::EstadoItems(kIddt, invalido));
    EXPECT_FALSE(invalido);
    tdb.Insert("ART", {{"IDDT", kIddt}, {"NART", "0001"}, {"CARTETA", "I"}, {"CARTSTUDEV", "V"}});
    EXPECT_TRUE(ItemDb::EstadoItems(kIddt, invalido));
    EXPECT_FALSE(invalido);
    // The result tells whether there are items and the flag whether one of them is invalid; a
    // single invalid item beside a valid one sets it.
    tdb.Insert("ART", {{"IDDT", kIddt}, {"NART", "0002"}, {"CARTETA", "I"}, {"CARTSTUDEV", "I"}});
    EXPECT_TRUE(ItemDb::EstadoItems(kIddt, invalido));
    EXPECT_TRUE(invalido);
    EXPECT_FALSE(ItemDb::EstadoItems("", invalido));
    EXPECT_FALSE(invalido);

    tdb.Insert("DDT",
               {{"IDDT", kIddt}, {"IDDTEXT", "17001IC04000001K"}, {"NDDTIMMIOE", "30123456789"}});
    EXPECT_EQ(ItemDb::GetImportador("17001IC04000001K"), "30123456789");
    // An identifier that matches no row gives an empty text, not an error.
    EXPECT_EQ(ItemDb::GetImportador("' OR ''='"), "");
}

TEST_P(ItemDbTest, ExistePtrModesPairGroupsByTheirKey) {
    tdb.Insert("PTR", {{"ctpt", "CTRLDEF"},
                       {"aptr", int16_t(1)},
                       {"cptrnat", "IC04"},
                       {"lptrnat", "Def"},
                       {"lptrnatobj", "S"},
                       {"cptrgr1", "K1"}});
    tdb.Insert("PTR",
               {{"ctpt", "CTRLTMP"}, {"aptr", int16_t(1)}, {"cptrnat", "IT01"}, {"cptrgr1", "K1"}});
    tdb.Insert("PTR",
               {{"ctpt", "CTRLTMP"}, {"aptr", int16_t(2)}, {"cptrnat", "IT02"}, {"cptrgr1", "K2"}});
    std::string clave = "x";
    // Mode 0 only tells whether the row exists, mode 1 also gives back its cptrgr1, and mode 2
    // requires that key to equal the one passed in.
    EXPECT_TRUE(ItemDb::ExistePtr("CTRLDEF", "IC04", "", clave, 0));
    EXPECT_EQ(clave, "x");  // mode 0 gives nothing back
    // A third argument that is not empty must equal lptrnatobj: the row holds "S", so "N" finds
    // nothing. An empty one does not filter.
    EXPECT_FALSE(ItemDb::ExistePtr("CTRLDEF", "IC04", "N", clave, 0));
    EXPECT_TRUE(ItemDb::ExistePtr("CTRLDEF", "IC04", "S", clave, 1));
    EXPECT_EQ(clave, "K1");
    // Uses the K1 that the mode 1 call left in clave, which is how a row of one group is paired
    // with a row of another. IT02 exists too, but under K2.
    EXPECT_TRUE(ItemDb::ExistePtr("CTRLTMP", "IT01", "", clave, 2));
    EXPECT_FALSE(ItemDb::ExistePtr("CTRLTMP", "IT02", "", clave, 2));  // in the group, other key
    EXPECT_FALSE(ItemDb::ExistePtr("CTRLTMP", "IT09", "", clave, 1));
    // The same search, but by the text in lptrnat and not by the code in cptrnat.
    EXPECT_TRUE(ItemDb::ExistePtrLNat("CTRLDEF", "Def", "", clave, 0));
    EXPECT_FALSE(ItemDb::ExistePtr("CTRLDEF", "' OR '1'='1", "", clave, 0));
}

// Where a group holds the code twice, the key of the first row by code and option is
// given back, also where the server holds that row after the other (rewritten).
TEST_P(ItemDbTest, ExistePtrGivesTheFirstRowsKeyByCodeAndOption) {
    for (auto [aptr, cptrnat, clave] :
         {std::tuple{1, "IC04", "K1"}, {2, "IC04", "K2"}, {3, "IT01", "K3"}})
        tdb.Insert("PTR", {{"ctpt", "CTRLDEF"},
                           {"aptr", int16_t(aptr)},
                           {"cptrnat", cptrnat},
                           {"lptrnat", "Def"},
                           {"cptrgr1", clave}});
    // The two updates leave the content as it was, but a server may now return this row after the
    // one with K2 if the query does not order its rows.
    tdb.Exec("UPDATE PTR SET cptrnat = 'X' WHERE ctpt = 'CTRLDEF' AND aptr = 1");
    tdb.Exec("UPDATE PTR SET cptrnat = 'IC04' WHERE ctpt = 'CTRLDEF' AND aptr = 1");
    std::string clave;
    EXPECT_TRUE(ItemDb::ExistePtr("CTRLDEF", "IC04", "", clave, 1));
    EXPECT_EQ(clave, "K1");
    // Emptied so that the K1 below cannot be left over from the first call. All three rows share
    // the text "Def", so code and then option decide.
    clave.clear();
    EXPECT_TRUE(ItemDb::ExistePtrLNat("CTRLDEF", "Def", "", clave, 1));
    EXPECT_EQ(clave, "K1");
}

TEST_P(ItemDbTest, GetIdalCanbiPairsTheDeclarationWithItsAssociatedOne) {
    // These groups say which type of declaration belongs to which role. The type is the four
    // characters after the first five of an identifier: 17001IC04000001K has IC04.
    Ptr("CANBI", 1, "IC04");
    Ptr("TRCANBI", 1, "TR01");
    Ptr("ECANBI", 1, "EC01");
    // A CANBI type pairs with TRCANBI or ECANBI, a TRCANBI type only with ECANBI, and an ECANBI
    // type with none. "SHORT" has just five characters, so no type can be read from it.
    struct Caso {
        const char* iddt;
        const char* idal;  // nullptr: no DDT row
        bool esperado;
    } casos[] = {
        {"17001IC04000001K", "17001EC01000002K", true},  // CANBI cancels ECANBI
        {"17001IC04000001K", "17001TR01000002K", true},  // and TRCANBI
        {"17001IC04000001K", "17001IC04000002K", false},
        {"17001IC04000001K", "SHORT", false},            // TA empty
        {"17001TR01000001K", "17001EC01000002K", true},  // TRCANBI only ECANBI
        {"17001TR01000001K", "17001TR01000002K", false},
        {"17001EC01000001K", "17001EC01000002K", false},  // not a cancelling type
        {"17001IC04000009K", nullptr, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.iddt) + " " + (c.idal ? c.idal : "-"));
        // The routine takes the declaration from this global and not from an argument, so it must
        // be set before each call.
        Globales::gIddt = c.iddt;
        // Removes the row of the previous case, so that the last case really runs without one.
        tdb.Exec("DELETE FROM DDT");
        if (c.idal) tdb.Insert("DDT", {{"IDDT", c.iddt}, {"IDAL", c.idal}});
        std::string idal = "x";
        EXPECT_EQ(ItemDb::GetIdalCanbi(idal), c.esperado);
        // The output is filled from the row even when the pair is refused: "SHORT" comes back with
        // a false result. It is emptied when there is no row or the current type cannot cancel, so
        // the "x" never survives.
        const bool tipoCancelante = std::string(c.iddt).substr(5, 4) != "EC01";
        EXPECT_EQ(idal, c.idal && tipoCancelante ? c.idal : "");
    }
}

TEST_P(ItemDbTest, BorraDatosLiqRunsTheProcedureOfTheDeclaration) {
    tdb.Insert("LQA", {{"ILIQ", kIddt}, {"NART", "0000"}});
    tdb.Insert("LQA", {{"ILIQ", kIddt}, {"NART", "0001"}});
    tdb.Insert("BNC", {{"IBNC", kIddt}});
    ItemDb::BorraDatosLiq(kIddt);
    // One of the two LQA rows stays and the BNC row goes. The count does not tell which LQA row
    // was kept.
    EXPECT_EQ(tdb.Count("LQA", "ILIQ = ?", {kIddt}), 1);
    EXPECT_EQ(tdb.Count("BNC"), 0);
}

// TEST_P bodies run only once their fixture is instantiated, so a new fixture in this file needs
// its own line here.
TEKAL_ON_BOTH_ENGINES(CargaLCF);
TEKAL_ON_BOTH_ENGINES(ItemDbTest);

}  // namespace
