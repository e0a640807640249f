// The liquidation grid: the cover sheet's declaration side and its item beside it or in a
// grid of its own, and a continuation sheet's item grid with the totals.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "fixture_impresion.h"
#include "print/CImpCarItem.h"
#include "print/CImpCaratula.h"
#include "rt/text.h"

namespace {

using impresiontest::Dec;
using impresiontest::kIddt;
using LiqCajas = std::map<int, std::string>;
using LiqFila = std::array<std::string, 4>;  // coefficient, type, amount, concept

// Box → value as stored: the later non-blank value wins.
LiqCajas LiqGuardadas(const print::CColImp& col) {
    // Blank values are dropped, so a box written with spaces alone reads as absent; the count()
    // checks and whole-map comparisons below rely on that. Integer keys let the tests compute box
    // numbers, and std::stoi throws if a position does not start with a number.
    LiqCajas r;
    for (const auto& imp : col.ColItems())
        if (!rt::Trim(imp->Valor).empty()) r[std::stoi(imp->Posicion)] = imp->Valor;
    return r;
}

// Seeds the code tables and inserts liquidation rows for one declaration, kIddt. Item rows belong
// to "0002", while benefit and drawback rows under "0000" belong to the declaration as a whole.
// The tests load a sheet from these rows and compare its boxes by number.
class CaratulaLiqTestBase : public impresiontest::ImpresionDb {
  protected:
    using impresiontest::ImpresionDb::ImpresionDb;
    void SetUp() override {
        ImpresionDb::SetUp();
        // Each CODTAX row gives an option number, a tax code and the text printed after the code,
        // as in "( 010 ) DERECHOS". A tax without a row here prints its code with no text, as in
        // "( 903 ) ".
        Ptr("CODTAX", 1, "010", "DERECHOS");
        Ptr("CODTAX", 2, "011", "TASA");
        // Jurisdiction taxes that are still valid are merged under this code: 901 with 10 and 902
        // with 20 print as one "( 900 )" line of 30,00.
        Ptr("CODTAX", 3, "900", "INGRESOS BRUTOS");
        Ptr("CODTAX", 4, "R39", "BENEF");
        Ptr("CODTAX", 5, "630", "DRAWBACK");
        // Benefit and drawback lines print this type; the rows that Bnf and Dbk insert carry none
        // of their own.
        Ptr("TIPTAX", 2, "C");
        // The provisional test passes this state to CargarLiquidaciones; the other cover tests
        // pass "V", which has no option here.
        Ptr("STADDT", 2, "X");
        const rt::Variant desde = rt::Date::Parse("01/01/2020");
        // The three rows differ in their end date alone. 903 ends on 01/01/2024, which keeps it
        // out of the "900" line, so it prints under its own code.
        for (auto [tax, fin] : {std::pair{"901", "01/01/2030"}, std::pair{"902", "01/01/2030"},
                                std::pair{"903", "01/01/2024"}})
            tdb.Insert("JRD", {{"CJRD", tax},
                               {"CJRDTAX", tax},
                               {"DJRDEFF", desde},
                               {"DJRDFIN", rt::Date::Parse(fin)}});
    }
    void Lqa(const char* tax, const char* tipo, const char* monto, rt::Variant coef = rt::Null,
             const char* motivo = "NULO") {
        // One liquidation line of item "0002". The default reason "NULO" prints nothing, while
        // another one follows the concept in brackets: "M1" gives "( 011 ) TASA (M1)".
        tdb.Insert("LQA", {{"ILIQ", kIddt},
                           {"NART", "0002"},
                           {"CLQATAX", tax},
                           {"CLQATYP", tipo},
                           {"MLQA", Dec(monto)},
                           {"QLQACOEFIC", coef},
                           {"CLQAMOTGAR", motivo}});
    }
    void Lit(const char* tax, const char* tipo, const char* monto, const char* motivo = "NULO") {
        // A declaration line, the counterpart of Lqa: it has no item number and no coefficient, so
        // it can fill just the concept, type and amount boxes.
        tdb.Insert("LIT", {{"ILIQ", kIddt},
                           {"CLITTAX", tax},
                           {"CLITTYP", tipo},
                           {"MLIT", Dec(monto)},
                           {"CLITMOT", motivo}});
    }
    void Dbk(const char* nart, const char* tax, const char* monto) {
        // Two rows of the same item and tax add up to one printed line: 4 and 6 under "630" give
        // 10,00.
        tdb.Insert(
            "DBK",
            {{"IDBK", kIddt}, {"NDBKARTE", nart}, {"CDBKTAX", tax}, {"MDBKTAX", Dec(monto)}});
    }
    void Bnf(const char* nart, const char* tax, const char* monto, const char* coef) {
        tdb.Insert("BNF", {{"IBNF", kIddt},
                           {"NART", nart},
                           {"CBNFTAX", tax},
                           {"MBNF", Dec(monto)},
                           {"MBNFCOEFIC", Dec(coef)}});
    }
    // An item with its concepts, a benefit and drawback of two listed taxes and another.
    void ItemCompleto() {
        // The totals follow from these rows. Type P adds 100 + 10 + 20 + 5 = 135, type G is 50,
        // and benefit plus drawback is 7 + 4 + 6 + 1 = 18. Changing an amount here changes boxes
        // 131 to 133 in two tests.
        Lqa("010", "P", "100", Dec("1.5"));
        Lqa("011", "G", "50", Dec("2"), "M1");
        Lqa("901", "P", "10", Dec("9"));
        Lqa("902", "P", "20", Dec("9"));
        Lqa("903", "P", "5", Dec("1"));  // its jurisdiction is no longer valid
        Bnf("0002", "R39", "7", "3");
        Dbk("0002", "630", "4");
        Dbk("0002", "630", "6");
        Dbk("0002", "640", "1");  // counts in 133 only
    }
    // The rows of an item grid of its own, in row order.
    static std::vector<LiqFila> Filas(const LiqCajas& c) {
        std::vector<LiqFila> r;
        for (int fila = 1; fila <= 10; ++fila) {
            // k is the concept box of the row, with coefficient, type and amount in the three
            // boxes before it. Row 1 uses boxes 71 to 74 and row 10 uses 125 to 128.
            const int k = 68 + 6 * fila;
            // A missing box becomes an empty string, because at() would throw for it.
            auto v = [&](int caja) { return c.count(caja) ? c.at(caja) : std::string(); };
            // A row counts as used when it has a concept or an amount, so a stray coefficient or
            // type by itself does not make a row.
            if (v(k).empty() && v(k - 1).empty()) continue;
            r.push_back({v(k - 3), v(k - 2), v(k - 1), v(k)});
        }
        return r;
    }
    LiqCajas CarItem() {
        // A new sheet for each call, so that no box of an earlier load can show up in the result.
        print::CImpCarItem c;
        c.BaseDeDatos(*db);
        EXPECT_TRUE(c.CargarLiqItem(kIddt, "0002"));
        return LiqGuardadas(c.ColCampos());
    }
};

// The helpers stay in the plain base class; this wrapper turns it into the parameterised fixture
// that TEST_P needs.
class CaratulaLiqTest : public testsupport::OnEngine<CaratulaLiqTestBase> {};

TEST_P(CaratulaLiqTest, ContinuationGridAndTotals) {
    ItemCompleto();
    for (const char* inscripto : {"N", "S"}) {
        SCOPED_TRACE(inscripto);
        // The row of the previous pass must go first, or the second pass would run with two
        // registration rows for the declaration.
        tdb.Exec("DELETE FROM CIB");
        tdb.Insert("CIB", {{"IDDT", kIddt}, {"CCIBINSCON", inscripto}, {"CCIBEXENTO", "X"}});
        const LiqCajas c = CarItem();
        std::vector<LiqFila> filas = Filas(c);
        // Sorting by concept takes the print order out of the comparison. The concepts are all
        // different, so the result is fully determined, with digits before "R39".
        std::sort(filas.begin(), filas.end(), [](auto& a, auto& b) { return a[3] < b[3]; });
        // The merged "900" line does not print the stored coefficient 9: it shows "0,00" when
        // CCIBINSCON is "N" and stays blank when it is "S". Tax 640 has no CODTAX row and so gets
        // no line, though its 1 is part of box 133.
        const std::vector<LiqFila> esperado = {
            {"1,50", "P", "100,00", "( 010 ) DERECHOS"},
            {"2,00", "G", "50,00", "( 011 ) TASA (M1)"},
            {"", "C", "10,00", "( 630 ) DRAWBACK"},
            {std::string(inscripto) == "S" ? "" : "0,00", "P", "30,00", "( 900 ) INGRESOS BRUTOS"},
            {"1,00", "P", "5,00", "( 903 ) "},
            {"3,00", "C", "7,00", "( R39 ) BENEF"},
        };
        EXPECT_EQ(filas, esperado);
        EXPECT_EQ(c.at(131), "135,00");
        EXPECT_EQ(c.at(132), "50,00");
        EXPECT_EQ(c.at(133), "18,00");
        // Boxes 75 and 76 hold the declaration's type and amount on the cover, which this sheet
        // lacks. Boxes 134 and 137 would belong to rows 11 and 12, past the end of the grid.
        for (int caja : {75, 76, 134, 137}) EXPECT_EQ(c.count(caja), 0u) << caja;
    }
}

// A drawback tax whose amounts are all Null prints "0,00" on the continuation sheet.
TEST_P(CaratulaLiqTest, ContinuationDrawbackOfNullAmountsReadsZero) {
    tdb.Insert("DBK",
               {{"IDBK", kIddt}, {"NDBKARTE", "0002"}, {"CDBKTAX", "630"}, {"MDBKTAX", rt::Null}});
    // The row survives although it has no amount to add up, and its coefficient is blank as for
    // other drawback lines.
    EXPECT_EQ(Filas(CarItem()), (std::vector<LiqFila>{{"", "C", "0,00", "( 630 ) DRAWBACK"}}));
}

TEST_P(CaratulaLiqTest, TenLinesPrintAllElevenShowTheMarker) {
    // Taxes 021 to 029 take nine rows and the benefit takes the tenth, whose boxes are 125 to 128.
    for (int i = 1; i <= 9; ++i) Lqa(("0" + std::to_string(20 + i)).c_str(), "P", "1");
    Bnf("0002", "R39", "7", "3");
    LiqCajas c = CarItem();
    EXPECT_EQ(Filas(c).size(), 10u);
    EXPECT_EQ(c.at(125), "3,00");
    EXPECT_EQ(c.at(128), "( R39 ) BENEF");
    // The eleventh line has no row. The marker then replaces the coefficient, type and amount of
    // row 10 but leaves its concept, so "( R39 ) BENEF" still shows.
    Dbk("0002", "630", "4");
    c = CarItem();
    EXPECT_EQ(c.at(125), "...");
    EXPECT_EQ(c.at(126), "...");
    EXPECT_EQ(c.at(127), "...");
    EXPECT_EQ(c.at(128), "( R39 ) BENEF");
    EXPECT_EQ(c.count(131 + 6), 0u);
}

TEST_P(CaratulaLiqTest, CoverDeclarationSide) {
    Lit("010", "P", "1234.5");
    Lit("011", "G", "2", "M1");
    // Two valid jurisdictions with the same reason merge into one line, 10 + 20 = 30,00, and the
    // reason M2 stays after the "900" text.
    Lit("901", "P", "10", "M2");
    Lit("902", "P", "20", "M2");
    Bnf("0000", "R39", "7", "0");
    Dbk("0000", "630", "3");
    Dbk("0000", "640", "9");
    print::CImpCaratula c;
    c.BaseDeDatos(*db);
    // An entry left from before the load; the exact comparison at the end shows that loading
    // empties the list first.
    c.GetColLiq().push_back("stale     74");
    bool presup = true;
    EXPECT_TRUE(c.CargarLiquidaciones(kIddt, "0001", 1, "V", presup));
    EXPECT_TRUE(presup);
    // On the cover the concept comes first: row n has its concept in box 74 + 6(n - 1), then type
    // and amount. Comparing the whole map also proves that the item boxes 71 to 73 stay empty and
    // that the unlisted tax 640 gets no line.
    const LiqCajas esperado{{74, "( 010 ) DERECHOS"},
                            {75, "P"},
                            {76, "1.234,50"},
                            {80, "( 011 ) TASA (M1)"},
                            {81, "G"},
                            {82, "2,00"},
                            {86, "( 900 ) INGRESOS BRUTOS (M2)"},
                            {87, "P"},
                            {88, "30,00"},
                            {92, "( R39 ) BENEF"},
                            {93, "C"},
                            {94, "7,00"},
                            {98, "( 630 ) DRAWBACK"},
                            {99, "C"},
                            {100, "3,00"}};
    EXPECT_EQ(LiqGuardadas(c.Campos()), esperado);
    // One entry per printed line: the tax padded to ten characters, then the number of its concept
    // box.
    EXPECT_EQ(c.GetColLiq(),
              (std::vector<std::string>{"010       74", "011       80", "900       86",
                                        "R39       92", "630       98"}));
}

// The declaration's drawback lines print as stored, also on a server that holds the
// later one ahead.
TEST_P(CaratulaLiqTest, CoverDrawbackLinesAsStored) {
    Lit("010", "P", "1");
    tdb.InFreedSpace(
        "DBK", "IDBK", [&] { Dbk("0000", "632", "5"); }, [&] { Dbk("0000", "630", "3"); });
    print::CImpCaratula c;
    c.BaseDeDatos(*db);
    bool presup = true;
    EXPECT_TRUE(c.CargarLiquidaciones(kIddt, "0001", 1, "V", presup));
    // 632 comes before 630, so the lines are not sorted by tax.
    EXPECT_EQ(c.GetColLiq(),
              (std::vector<std::string>{"010       74", "632       80", "630       86"}));
}

TEST_P(CaratulaLiqTest, CoverTwelveLinesAndTheMarker) {
    // With 12 lines the declaration fills every row and the benefit is the one that overflows;
    // with 13 the declaration lines overflow by themselves. Both must end the same way.
    for (int n : {12, 13}) {
        SCOPED_TRACE(n);
        tdb.Exec("DELETE FROM LIT");
        for (int i = 0; i < n; ++i) Lit(std::to_string(100 + i).c_str(), "P", "1");
        Bnf("0000", "R39", "7", "0");
        print::CImpCaratula c;
        c.BaseDeDatos(*db);
        bool presup = true;
        c.CargarLiquidaciones(kIddt, "0001", 1, "V", presup);
        const LiqCajas cajas = LiqGuardadas(c.Campos());
        // Row 12 has its concept in box 74 + 66 = 140 and holds tax 100 + 11 = 111. The marker
        // goes into the next three boxes, 146 to 148, and gets no entry in the list of lines.
        EXPECT_EQ(cajas.at(140), "( 111 ) ");
        EXPECT_EQ(cajas.at(146), "............................");
        EXPECT_EQ(cajas.at(147), "...");
        EXPECT_EQ(cajas.at(148), "...");
        EXPECT_EQ(c.GetColLiq().size(), 12u);
        // Each pass inserts its own benefit, so this one must not remain for the next.
        tdb.Exec("DELETE FROM BNF");
    }
}

TEST_P(CaratulaLiqTest, CoverItemBesideTheDeclaration) {
    // Rows 1 and 2 both hold tax 010, and rows 3 to 10 hold 102 to 109.
    for (int i = 0; i < 10; ++i)
        Lit(i == 0 || i == 1 ? "010" : std::to_string(100 + i).c_str(), "P", "1");
    Lit("011", "G", "1");  // row 11: no item boxes
    Lqa("010", "P", "100", Dec("1.5"));
    Lqa("010", "G", "60", Dec("1.5"));
    Lqa("010", "X", "1");  // no third line of its tax
    Lqa("109", "P", "5");  // row 10
    print::CImpCaratula c;
    c.BaseDeDatos(*db);
    bool presup = true;
    // The declaration must be loaded before the item, since the item's lines go on the rows that
    // the declaration's lines of the same tax already occupy.
    c.CargarLiquidaciones(kIddt, "0001", 1, "V", presup);
    EXPECT_TRUE(c.CargarLiqItem(kIddt, presup, "0002"));
    LiqCajas cajas = LiqGuardadas(c.Campos());
    // The two item lines of tax 010 take the two declaration rows of that tax: P in boxes 71 to 73
    // and G one row down, in 77 to 79.
    EXPECT_EQ(cajas.at(71), "1,50");
    EXPECT_EQ(cajas.at(72), "P");
    EXPECT_EQ(cajas.at(73), "100,00");
    EXPECT_EQ(cajas.at(78), "G");
    EXPECT_EQ(cajas.at(79), "60,00");
    EXPECT_EQ(cajas.at(126), "P");  // exactly ten rows: no marker
    EXPECT_EQ(cajas.at(127), "5,00");
    // The total of type P is 100 + 5. The unmatched line of type X enters neither this total nor
    // the next.
    EXPECT_EQ(cajas.at(131), "105,00");
    EXPECT_EQ(cajas.at(132), "60,00");
    // An item line whose declaration line is on row 11 is left out: the marker.
    Lqa("011", "G", "9");
    print::CImpCaratula d;
    d.BaseDeDatos(*db);
    d.CargarLiquidaciones(kIddt, "0001", 1, "V", presup);
    d.CargarLiqItem(kIddt, presup, "0002");
    cajas = LiqGuardadas(d.Campos());
    // Item boxes end at row 10 because those of row 11 would be 131 to 133, the boxes of the
    // totals. The marker overwrites the line of tax 109, yet the total of type G still includes
    // the omitted 9: 60 + 9 = 69. The declaration's own line stays in box 134.
    EXPECT_EQ(cajas.at(125), "...");
    EXPECT_EQ(cajas.at(127), "...");
    EXPECT_EQ(cajas.at(131), "105,00");
    EXPECT_EQ(cajas.at(132), "69,00");
    EXPECT_EQ(cajas.at(134), "( 011 ) TASA");
}

TEST_P(CaratulaLiqTest, CoverProvisionalWithoutDeclarationLinesListsTheItemAlone) {
    ItemCompleto();
    Dbk("0000", "630", "3");  // declaration drawback alone does not count
    print::CImpCaratula c;
    c.BaseDeDatos(*db);
    bool presup = true;
    c.CargarLiquidaciones(kIddt, "0001", 0, "X", presup);
    // The load clears the flag and writes no box, which leaves the whole grid to the item.
    EXPECT_FALSE(presup);
    EXPECT_EQ(c.Campos().Count(), 0);
    c.CargarLiqItem(kIddt, presup, "0002");
    // No CIB row: the plain listing by tax, "900" coefficients blank (none here).
    const std::vector<LiqFila> esperado = {
        {"1,50", "P", "100,00", "( 010 ) DERECHOS"}, {"2,00", "G", "50,00", "( 011 ) TASA (M1)"},
        {"9,00", "P", "10,00", "( 901 ) "},          {"9,00", "P", "20,00", "( 902 ) "},
        {"1,00", "P", "5,00", "( 903 ) "},           {"3,00", "C", "7,00", "( R39 ) BENEF"},
        {"", "C", "10,00", "( 630 ) DRAWBACK"}};
    EXPECT_EQ(Filas(LiqGuardadas(c.Campos())), esperado);
    print::CImpCaratula d;
    d.BaseDeDatos(*db);
    // The first load set the flag to false, so it has to be raised again before the second one.
    presup = true;
    d.CargarLiquidaciones(kIddt, "0001", 1, "X", presup);
    EXPECT_TRUE(presup);
    d.CargarLiqItem(kIddt, presup, "0002");
    // The totals cover the whole item although one of its lines is printed.
    const LiqCajas cajas = LiqGuardadas(d.Campos());
    // Officialised, the flag stays: only the declaration's drawback line is there, and
    // the item's drawback of its tax goes beside it.
    EXPECT_EQ(cajas, (LiqCajas{{72, "C"},
                               {73, "10,00"},
                               {74, "( 630 ) DRAWBACK"},
                               {75, "C"},
                               {76, "3,00"},
                               {131, "135,00"},
                               {132, "50,00"},
                               {133, "18,00"}}));
}

// A TEST_P suite does nothing until it is instantiated, so this line is what makes the tests above
// run.
TEKAL_ON_BOTH_ENGINES(CaratulaLiqTest);

}  // namespace
