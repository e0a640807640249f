// The item amount boxes 53 to 70 and 145 of the cover sheet and of a continuation sheet:
// the same loaders, the VAT base order, the refund base and the documents to present.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "fixture_impresion.h"
#include "print/CaratulaComun.h"
#include "rt/error.h"
#include "testsupport/scripted_host.h"

namespace {

using impresiontest::Dec;
using impresiontest::kIddt;
using MontosCajas = std::map<std::string, std::string>;

// Seeds the code tables and one item, "0001", then runs the amount loaders directly on an empty
// box collection rather than through a whole sheet. The same rows can thus be read as a cover or
// as a continuation sheet and the two results compared.
class CaratulaMontosTestBase : public impresiontest::ImpresionDb {
  protected:
    using impresiontest::ImpresionDb::ImpresionDb;
    void SetUp() override {
        ImpresionDb::SetUp();
        // Options are tied to codes that repeat their number, so a test line with "T14" speaks of
        // option 14. Option 9 is the exception, with code "IVA".
        const struct {
            int opcion;
            const char* codigo;
        } impuestos[] = {{9, "IVA"},  {10, "T10"}, {11, "T11"}, {12, "T12"},  {13, "T13"},
                         {14, "T14"}, {94, "T94"}, {39, "R39"}, {142, "R142"}};
        for (const auto& i : impuestos) Ptr("CODTAX", i.opcion, i.codigo);
        // Option 1 is "E" here, whereas the footer tests in caratula_pie.cpp give option 1 to "I";
        // the letters cannot be carried from one fixture to the other.
        Ptr("IMPEXP", 1, "E");
        Ptr("IMPEXP", 2, "I");
        Ptr("CODDOC", 1, "FAC");
        const rt::Variant desde = rt::Date::Parse("01/01/2020"),
                          hasta = rt::Date::Parse("01/01/2030");
        // Links the internal code FAC to the document code 001, which is how the row "001" in
        // FullItem is recognised as an invoice.
        tdb.Insert("DOC",
                   {{"CDOCINT", "FAC"}, {"CDOC", "001"}, {"DDOCINI", desde}, {"DDOCFIN", hasta}});
        for (auto [c, l] : {std::pair{"07", "KILOGRAMO"}, std::pair{"08", "LITRO"}})
            tdb.Insert(
                "UMM",
                {{"CUMMUNTMSR", c}, {"LUMMUNTMSR", l}, {"DUMMEFF", desde}, {"DUMMFIN", hasta}});
        // Box 59 prints CDEVR, "U$S", and not the name "DOLAR".
        tdb.Insert("DEV", {{"CDEV", "DOL"},
                           {"LDEV", "DOLAR"},
                           {"CDEVR", "U$S"},
                           {"DDEVEFF", desde},
                           {"DDEVFIN", hasta}});
        Ddt();
    }
    void MontosArt(bool lleno) {
        // The full row gives every amount a distinct value, so a box filled from the wrong column
        // shows. The other row sets little more than the keys, which leaves the amounts Null.
        if (lleno)
            tdb.Insert("ART", {{"IDDT", kIddt},
                               {"NART", "0001"},
                               {"NARTEXT", "0001"},
                               {"CARTSBITEM", "N"},
                               {"MARTUNITAR", Dec("12.5")},
                               {"CARTUNTDCL", "07"},
                               {"QARTUNTDCL", Dec("3")},
                               {"MARTFOB", Dec("1234.5")},
                               {"MARTFOBDOL", Dec("1300")},
                               {"QARTDE", Dec("2")},
                               {"MARTVALDE", Dec("7.5")},
                               {"MARTPREOFI", Dec("9")},
                               {"CARTUNDE", "08"},
                               {"CARTUNTOFI", "DOL"},
                               {"MARTCOEFIC", Dec("0.25")},
                               {"CARTLMAN", "S"},
                               {"MARTAJUINC", Dec("10")},
                               {"MARTBASDIV", Dec("1500")},
                               {"MARTBASIMP", Dec("1600")},
                               {"MARTINSCON", Dec("0")}});
        else
            tdb.Insert(
                "ART",
                {{"IDDT", kIddt}, {"NART", "0001"}, {"NARTEXT", "0001"}, {"CARTSBITEM", "S"}});
    }
    void Lqa(const char* tax, rt::Variant base) {
        // Only the taxable base matters to these boxes, so no amount or type is set.
        tdb.Insert("LQA", {{"ILIQ", kIddt}, {"NART", "0001"}, {"CLQATAX", tax}, {"MLQABAS", base}});
    }
    void Bnf(const char* tax, rt::Variant base) {
        tdb.Insert("BNF", {{"IBNF", kIddt}, {"NART", "0001"}, {"CBNFTAX", tax}, {"MBNFBAS", base}});
    }
    void Dvd(const char* nart, rt::Variant doc, const std::string& ref) {
        // Item "0000" holds the documents of the whole declaration, which box 61 lists after the
        // item's own.
        tdb.Insert("DVD", {{"IDVD", kIddt}, {"NART", nart}, {"CDVDDOC", doc}, {"LDVDREFDOC", ref}});
    }
    // The boxes of one sheet kind; a box added twice would show as a failure.
    MontosCajas Montos(bool caratula, const char* impexp = "I") {
        print::CColImp col;
        // The name is what the loaders put into the source of an error, and the flag is what
        // selects the cover's behaviour, as in box 70.
        const print::caratula::Hoja h{*db, col, caratula ? "CImpCaratula" : "CImpCarItem",
                                      caratula};
        // The item is read again on each call, so a test can change it with UPDATE and call again.
        auto art = tdb.Query("SELECT * FROM ART WHERE IDDT = ?", {kIddt});
        print::caratula::CargarMontos(h, kIddt, impexp, *art);
        MontosCajas r;
        for (const auto& imp : col.ColItems()) {
            // Assigning to the map would silently keep the later value of a box added twice, so
            // the count is checked first.
            EXPECT_EQ(r.count(imp->Posicion), 0u) << imp->Posicion;
            r[imp->Posicion] = imp->Valor;
        }
        return r;
    }
    testsupport::ScriptedHost host;
};

class CaratulaMontosTest : public testsupport::OnEngine<CaratulaMontosTestBase> {};

TEST_P(CaratulaMontosTest, FullItem) {
    MontosArt(true);
    Lqa("IVA", rt::Null);  // a null base passes on to the next option
    Lqa("T10", Dec("100"));
    Lqa("T13", Dec("0"));
    Bnf("R39", rt::Null);  // found: option 142 is not read
    Bnf("R142", Dec("55"));
    Dvd("0001", "005", "R5");
    Dvd("0000", "001", "FACTURA");  // the invoice kind is box 37's
    Dvd("0000", rt::Null, "SIN CODIGO");
    Dvd("0000", "099", "REF99");
    // With a quantity of 2 in QARTDE, boxes 58 to 60 show the declared value 7,50, its unit and
    // that quantity. In box 61 the invoice and the document without a code are missing. The zero
    // base of T13 prints as "0" in box 69, not "0,00", and the Null base of R39 gives "0,00" in
    // box 66.
    MontosCajas esperado{{"53", "12,50000"},
                         {"54", "KILOGRAMO"},
                         {"55", "3,00"},
                         {"56", "1.234,50"},
                         {"57", "1.300,00"},
                         {"58", "7,50"},
                         {"59", "LITRO"},
                         {"60", "2,00"},
                         {"61", "005 = R5   Docs. Carátula: 099 = REF99   "},
                         {"145", "<<AUTOLIQUIDACIÓN>>"},
                         {"62", "10,00"},
                         {"63", "1.500,00"},
                         {"64", "100,00"},
                         {"69", "0"},
                         {"65", "0,00"},
                         {"66", "0,00"},
                         {"67", ""},
                         {"68", "1.600,00"},
                         {"70", ""}};
    // MARTINSCON is zero, which the cover leaves blank.
    EXPECT_EQ(Montos(true), esperado);
    esperado["70"] = "0,00";  // a continuation sheet prints the zero amount
    EXPECT_EQ(Montos(false), esperado);
}

TEST_P(CaratulaMontosTest, NullItemWithoutRows) {
    MontosArt(false);
    // Boxes 59 and 64 are not added at all, while others are added blank. Box 66 is blank without
    // a refund row, unlike the "0,00" of a row with a Null base. As this is an export, box 60
    // shows the Null coefficient as zero with five decimals.
    const MontosCajas esperado{
        {"53", "SUBITEM"}, {"54", ""}, {"55", ""},  {"56", "0,00"}, {"57", "0,00"}, {"58", "0,00"},
        {"60", "0,00000"}, {"61", ""}, {"145", ""}, {"62", ""},     {"63", ""},     {"69", ""},
        {"65", "0,00"},    {"66", ""}, {"67", ""},  {"68", ""},     {"70", ""}};
    EXPECT_EQ(Montos(true, "E"), esperado);
    EXPECT_EQ(Montos(false, "E"), esperado);
}

TEST_P(CaratulaMontosTest, OfficialPricePath) {
    MontosArt(true);
    // A zero quantity moves box 58 from MARTVALDE, 7,50, to the official price MARTPREOFI, 9,00.
    // The 4 in MARTINSCON must print on both kinds of sheet, since just the zero is treated
    // differently.
    tdb.Exec("UPDATE ART SET QARTDE = 0, MARTINSCON = 4");
    for (bool caratula : {true, false}) {
        MontosCajas m = Montos(caratula);
        EXPECT_EQ(m["58"], "9,00");
        EXPECT_EQ(m["59"], "U$S");  // the official price's currency
        EXPECT_EQ(m["60"], "");     // not an export
        EXPECT_EQ(m["70"], "4,00");
        EXPECT_EQ(Montos(caratula, "E")["60"], "0,25000");
    }
    // Unknown codes are handled in two ways: the currency makes box 59 disappear, while the unit
    // prints its bare code.
    tdb.Exec("UPDATE ART SET CARTUNTOFI = 'XXX', CARTUNTDCL = '99'");
    MontosCajas m = Montos(true);
    // count() is needed here because operator[] would return an empty string for a missing box and
    // could not tell it from a blank one.
    EXPECT_EQ(m.count("59"), 0u);
    EXPECT_EQ(m["54"], "99");
}

TEST_P(CaratulaMontosTest, VatBaseOrderAndRefundBase) {
    struct Caso {
        const char* nombre;
        std::vector<std::pair<const char*, const char*>> lineas;  // tax, base (nullptr Null)
        const char* c64;                                          // nullptr: no box 64
    };
    // Box 64 takes the first base that is not Null, whatever the order of the rows: options 9, 11,
    // 12 and 14 come before 10, and 94 is last. Zero is a value and ends the search; Null does
    // not. T13 is no part of the search.
    const std::vector<Caso> casos = {
        {"zero base of 9 hides the later ones", {{"T10", "7"}, {"IVA", "0"}}, "0,00"},
        {"14 before 10", {{"T10", "7"}, {"T14", "5"}}, "5,00"},
        {"10 when 9, 11, 12 and 14 give none", {{"T10", "7"}, {"T12", nullptr}}, "7,00"},
        {"94 last", {{"T94", "1"}}, "1,00"},
        {"none", {{"T13", "3"}}, nullptr},
    };
    MontosArt(true);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        tdb.Exec("DELETE FROM LQA");
        for (auto [tax, base] : c.lineas) Lqa(tax, base ? Dec(base) : rt::Variant(rt::Null));
        MontosCajas m = Montos(true);
        if (c.c64)
            EXPECT_EQ(m["64"], c.c64);
        else
            EXPECT_EQ(m.count("64"), 0u);
    }
    // Relies on the row left by the last case, T13 with base 3, so that case must stay at the end
    // of the list.
    EXPECT_EQ(Montos(false)["69"], "3,00");
    // With no row for R39, option 142 is read; in FullItem the R39 row, though Null, prevented
    // that.
    Bnf("R142", Dec("55"));
    EXPECT_EQ(Montos(false)["66"], "55,00");
}

// Item documents past 180 characters: no further document and the text fitted to three
// lines of 5295 twips (78 characters).
TEST_P(CaratulaMontosTest, LongDocumentsAreFitted) {
    MontosArt(true);
    // Each document takes 2 + 3 + 22 + 3 = 30 characters. Six make exactly 180, which is not past
    // the limit, so a seventh is added, and then neither the eighth nor the declaration's document
    // follows.
    const std::string ref(22, 'r');
    for (int i = 1; i <= 8; ++i) Dvd("0001", ("D" + std::to_string(i)).c_str(), ref);
    Dvd("0000", "099", "REF99");
    // Runs from one document number to the next, so the expected text just inserts the digits.
    // Lines break at spaces: after "D3 =" the first line has 64 characters, and 23 more would
    // exceed 78. The third line ends in "..." because the seventh reference does not fit.
    const std::string d = " = " + ref + "   D";
    const std::string esperado =
        "D1" + d + "2" + d + "3 =\n" + ref + "   D4" + d + "5 =\n" + ref + "   D6" + d + "7 =...\n";
    EXPECT_EQ(Montos(true)["61"], esperado);
    EXPECT_EQ(Montos(false)["61"], esperado);
}

TEST_P(CaratulaMontosTest, FailureNamesTheLoader) {
    MontosArt(true);
    // Without its table the refund loader fails inside CargarMontos, so the source must name the
    // inner loader first and the outer one after it, both with the sheet name given in h.
    tdb.Exec("DROP TABLE BNF");
    print::CColImp col;
    // Built by hand instead of through Montos, so that the error source starts at the loader under
    // test.
    const print::caratula::Hoja h{*db, col, "CImpCarItem", false};
    auto art = tdb.Query("SELECT * FROM ART WHERE IDDT = ?", {kIddt});
    const std::string fuente =
        coretest::SourceOf([&] { print::caratula::CargarMontos(h, kIddt, "I", *art); });
    EXPECT_TRUE(
        coretest::EndsWith(fuente, " - CImpCarItem.CargarReintegros - CImpCarItem.CargarMontos"))
        << fuente;
}

TEKAL_ON_BOTH_ENGINES(CaratulaMontosTest);

}  // namespace
