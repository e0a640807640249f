// The cover sheet's general boxes 5 to 35 and the declaration's complementary information
// (36, 37): a declaration filling every source, one of Nulls and missing reference rows,
// the guarantees-and-payments box and the widths of boxes 36 and 37 (the scripted host
// measures 67.5 twips a character).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/Registry.h"
#include "fixture_impresion.h"
#include "print/CImpCaratula.h"
#include "print/frmNewImpresion.h"
#include "rt/error.h"
#include "testsupport/scripted_host.h"

namespace {

using impresiontest::Dec;
using impresiontest::kIddt;
using CabCajas = std::map<std::string, std::string>;

// Returns a Variant so that a date can stand in an insert list beside strings, numbers and Nulls.
// The day comes first, as in 20/04/2024.
rt::Variant CabDia(const char* d) {
    return rt::Date::Parse(d);
}

// Holds the reference rows, the sample declaration and the reader of the finished boxes. OnEngine
// wraps it below, and the tests add or alter rows on top of what SetUp leaves. SetUp inserts no
// declaration, so each test must add its own DDT row before it calls Cabecera.
class CaratulaCabeceraTestBase : public impresiontest::ImpresionDb {
  protected:
    using impresiontest::ImpresionDb::ImpresionDb;
    void SetUp() override {
        ImpresionDb::SetUp();
        ASSERT_EQ(Registry::InstallDefaults(Globales::gAppKey), 0);
        const rt::Variant desde = CabDia("01/01/2020"), hasta = CabDia("01/01/2030");
        // Transport mode 4 and tax condition 1 are the codes CabDdtLleno uses. The two updates
        // give them the texts expected in box 12 and inside the brackets of box 5.
        Ptr("MODTRN", 1, "4");
        Ptr("CONTRI", 1, "1");
        tdb.Exec("UPDATE PTR SET LPTRNAT = 'MARITIMO' WHERE CTPT = 'MODTRN'");
        tdb.Exec("UPDATE PTR SET LPTRNAT = 'RESP. INSCRIPTO' WHERE CTPT = 'CONTRI'");
        // Country codes print as these abbreviations: BR gives BRA in box 16 and AR gives ARG in
        // box 17. A destination without a row, such as XX, prints as asterisks.
        for (auto [c, l] : {std::pair{"AR", "ARG"}, std::pair{"BR", "BRA"}})
            tdb.Insert("PAY",
                       {{"CPAY", c}, {"LPAYABR", l}, {"DPAYEFF", desde}, {"DPAYFIN", hasta}});
        tdb.Insert("NEB", {{"TNEBNATEMB", "01"},
                           {"LNEBNATEMB", "CAJAS"},
                           {"DNEBEFF", desde},
                           {"DNEBFIN", hasta}});
        tdb.Insert("MAG", {{"CMAGCODBUR", "001"},
                           {"CMAG", "D01"},
                           {"LMAG", "DEPOSITO FISCAL"},
                           {"DMAGEFF", desde},
                           {"DMAGFIN", hasta}});
        // DOL is the one currency inserted here. A declaration that uses EUR finds no DEV row and
        // gets no currency box at all, which is why box 32 is missing from the expected map of the
        // full declaration.
        tdb.Insert("DEV", {{"CDEV", "DOL"},
                           {"LDEV", "DOLAR"},
                           {"CDEVR", "U$S"},
                           {"DDEVEFF", desde},
                           {"DDEVFIN", hasta}});
        // The document kinds of options 1, 4 and 5.
        for (auto [o, i, c] : {std::tuple{1, "FAC", "099"}, std::tuple{4, "CER", "CERT"},
                               std::tuple{5, "OTR", "OTRO"}}) {
            // Two steps lead from an option to a document: PTR gives the internal code of the
            // option, and DOC turns it into the code stored in DVD. Option 1, for example, goes
            // through FAC to 099, whose references are listed as invoices in box 37.
            Ptr("CODDOC", o, i);
            tdb.Insert("DOC",
                       {{"CDOCINT", i}, {"CDOC", c}, {"DDOCINI", desde}, {"DDOCFIN", hasta}});
        }
    }
    // Fills one declaration so that the general boxes have a source, with values that show the
    // formatting: 30712345678 becomes 30-71234567-8 and 1234.5 becomes 1.234,500. The insurance
    // amount is zero and not Null because the two print differently: 0,00 against an empty box 33.
    void CabDdtLleno() {
        tdb.Insert("DDT", {{"IDDT", kIddt},
                           {"IDDTEXT", impresiontest::kIddtext},
                           {"CDDTMDETRN", "4"},
                           {"CDDTIVA", "1"},
                           {"LDDTNOMIOE", "IMPORTADORA SA"},
                           {"NDDTIMMIOE", "30712345678"},
                           {"CDDTAGR", "20123456789"},
                           {"CDDTTRANSP", "27000000011"},
                           {"LDDTNOMFOD", "SELLER INC"},
                           {"ITIT", "HBL123"},
                           {"IDSO", "24001MANI000001X"},
                           {"NDDTIMMTRN", "MSC ANA"},
                           {"CDDTPAYTRN", "BR"},
                           {"CDDTPAIDST", "AR"},
                           {"DDDTARVTRN", CabDia("10/03/2024")},
                           {"CDDTMRQNUM", "S/M"},
                           {"QDDTBULTOS", Dec("1234")},
                           {"QDDTPDSBRT", Dec("1234.5")},
                           {"CDDTBUR", "001"},
                           {"CDDTDEP", "D01"},
                           {"DDDTVENEMB", CabDia("20/04/2024")},
                           {"QDDTREGSUS", Dec("90")},
                           {"NDDTNUMCVT", "A123"},
                           {"CDDTMOT", "M1"},
                           {"CDDTBURDST", "001"},
                           {"CDDTINCOTE", "FOB"},
                           {"MDDTFOB", Dec("12345.6")},
                           {"CDDTDEVFOB", "DOL"},
                           {"MDDTFLE", Dec("100")},
                           {"CDDTDEVFLE", "EUR"},
                           {"MDDTASS", Dec("0")},
                           {"CDDTDEVASS", "DOL"}});
        // This row feeds several boxes: the carrier's agent in 9, the bracketed suffix of 14, the
        // exchange rate in 36 and the weight in 37.
        tdb.Insert("TPR", {{"IDDT", kIddt},
                           {"LTPRTRANSP", "AGENTE SRL"},
                           {"CTPRTLD", "T1"},
                           {"MTPRCOTIZ", Dec("850.123456")},
                           {"NLDSMSRBRT", Dec("1500.25")}});
        tdb.Insert("BUL", {{"IDDT", kIddt}, {"NBULLIG", int16_t(1)}, {"CBULNATEMB", "01"}});
        for (const char* g : {"G1", "G2"}) tdb.Insert("LGP", {{"IDDT", kIddt}, {"CLGPGAR", g}});
        Lpp("E1", "B1", "CC", "EF");
        tdb.Insert("CPL", {{"ICPL", kIddt},
                           {"NART", "0000"},
                           {"ICPLDIF", "D"},
                           {"CCPL", "CODE1"},
                           {"MCPL", "V1"}});
        // Two invoices check that references of one kind are joined. CERT and OTRO share the
        // inspection heading in box 37, and ZZZ, which belongs to none of the options, must not
        // appear.
        for (auto [c, r] :
             {std::pair{"099", "F-1"}, std::pair{"099", "F-2"}, std::pair{"CERT", "C-9"},
              std::pair{"OTRO", "X-1"}, std::pair{"ZZZ", "NO"}})
            tdb.Insert("DVD",
                       {{"IDVD", kIddt}, {"NART", "0000"}, {"CDVDDOC", c}, {"LDVDREFDOC", r}});
    }
    // The arguments are Variants so that a test can pass Null for one part. Box 35 joins the four
    // with hyphens in this order, and a Null leaves its place empty, as in E1--CC-EF.
    void Lpp(rt::Variant exe, rt::Variant bol, rt::Variant cta, rt::Variant pago) {
        tdb.Insert("LPP", {{"IDDT", kIddt},
                           {"CLPPEXE", exe},
                           {"CLPPBOL", bol},
                           {"CLPPTIPCTA", cta},
                           {"CLPPMDPAGO", pago}});
    }
    // The general boxes: box → value; each box once.
    CabCajas Cabecera() {
        // A new object for each call keeps the boxes of an earlier call out of the result, so a
        // test can change rows and read the header again.
        print::CImpCaratula c;
        c.BaseDeDatos(*db);
        auto ddt = tdb.Query("SELECT * FROM DDT WHERE IDDT = ?", {kIddt});
        EXPECT_TRUE(c.CargarCabecera(*ddt, 1));
        CabCajas r;
        for (const auto& imp : c.Campos().ColItems()) {
            // The map would silently keep the last of two values for the same box, so repeats are
            // caught before the assignment.
            EXPECT_EQ(r.count(imp->Posicion), 0u) << imp->Posicion;
            r[imp->Posicion] = imp->Valor;
        }
        return r;
    }
    testsupport::ScriptedHost host;
};

class CaratulaCabeceraTest : public testsupport::OnEngine<CaratulaCabeceraTestBase> {};

TEST_P(CaratulaCabeceraTest, EverySourceFilled) {
    CabDdtLleno();
    Globales::gDescHabil = "PEREZ JUAN";
    // Comparing whole maps also checks which boxes are absent: an extra box fails the test just as
    // a wrong value does. Box 7 comes from the global set above, not from the tables.
    const CabCajas esperado{
        {"5", "IMPORTADORA SA    (IVA INS: RESP. INSCRIPTO)"},
        {"6", "30-71234567-8"},
        {"7", "PEREZ JUAN"},
        {"8", "20-12345678-9"},
        {"9", "AGENTE SRL"},
        {"10", "27-00000001-1"},
        {"11", "SELLER INC"},
        {"12", "MARITIMO"},
        {"13", "HBL123"},
        {"14", "24001MANI000001X[T1]"},
        {"15", "MSC ANA"},
        {"16", "BRA"},
        {"17", "Pais dest.: ARG"},
        {"18", "10 / 03 / 2024"},
        {"19", "S/M"},
        {"20", "CAJAS"},
        {"21", "1.234"},
        {"22", "1.234,500"},
        {"23", "DEPOSITO FISCAL"},
        {"24", "20/04/2024"},
        {"25", "90"},
        {"26", "M1 | A123"},
        {"27", impresiontest::kAduana},
        {"28", "FOB"},
        {"29", "12.345,60"},
        {"30", "U$S"},
        {"31", "100,00"},
        {"33", "0,00"},
        {"34", "U$S"},
        {"35", "G1   G2   Pagos: E1-B1-CC-EF   "},
        {"36", "Cotiz = 850,123456   CODE1 = V1   "},
        {"37", "Peso Guía = 1.500,250    Nros. Facturas:   F-1  F-2  Certif. Inspec.:   C-9  X-1"},
    };
    EXPECT_EQ(Cabecera(), esperado);
}

// Nulls read as empty and codes without rows take their fallbacks; without the PTR rows
// the boxes still print.
TEST_P(CaratulaCabeceraTest, NullsAndMissingRows) {
    // XX and EUR are codes without PAY and DEV rows, while the other columns stay Null. An empty
    // box and an absent one are different results here: boxes 9, 12, 30, 32 and 34 are not
    // produced, and the others are present even when their text is empty.
    tdb.Insert("DDT", {{"IDDT", kIddt}, {"CDDTPAIDST", "XX"}, {"CDDTDEVFOB", "EUR"}});
    const CabCajas esperado{
        {"5", "    (IVA INS: )"},
        {"6", ""},
        {"7", ""},
        {"8", ""},
        {"10", ""},
        {"11", ""},
        {"13", ""},
        {"14", ""},
        {"15", ""},
        {"16", ""},
        {"17", "Pais dest.: ******"},
        {"18", ""},
        {"19", ""},
        {"20", ""},
        {"21", ""},
        {"22", ""},
        {"23", ""},
        {"24", ""},
        {"25", ""},
        {"26", ""},
        {"27", ""},
        {"28", ""},
        {"29", ""},
        {"31", ""},
        {"33", ""},
        {"35", ""},
        {"36", "Cotiz = xxxx   "},
        {"37", "Peso Guía = 0,000"},
    };
    EXPECT_EQ(Cabecera(), esperado);
}

TEST_P(CaratulaCabeceraTest, SmallRulesOfSingleBoxes) {
    CabDdtLleno();
    // Each change touches one rule of the full declaration. Zero days empty box 25, a Null number
    // drops the bar from box 26, a Null country prints like an unknown one, and mode 9 has no PTR
    // row.
    tdb.Exec(
        "UPDATE DDT SET QDDTREGSUS = 0, NDDTNUMCVT = NULL, CDDTPAIDST = NULL, "
        "CDDTMDETRN = '9'");
    // The TPR row still exists, so this checks its values and not its absence: a blank suffix
    // loses its brackets, a Null rate prints as xxxx and a zero weight as 0,000.
    tdb.Exec("UPDATE TPR SET CTPRTLD = '  ', MTPRCOTIZ = NULL, NLDSMSRBRT = 0");
    // The second package has the same kind as the first, yet box 20 turns to VARIOS: the number of
    // rows decides, not whether the kinds differ.
    tdb.Insert("BUL", {{"IDDT", kIddt}, {"NBULLIG", int16_t(2)}, {"CBULNATEMB", "01"}});
    CabCajas c = Cabecera();
    EXPECT_EQ(c.count("12"), 0u);  // no transport mode text
    EXPECT_EQ(c["14"], "24001MANI000001X");
    EXPECT_EQ(c["17"], "Pais dest.: ******");
    EXPECT_EQ(c["20"], "VARIOS");
    EXPECT_EQ(c["25"], "");
    EXPECT_EQ(c["26"], "M1");
    EXPECT_EQ(c["36"], "Cotiz = xxxx   CODE1 = V1   ");
    // The length counts bytes: the accented letter takes two in UTF-8, so 23 bytes are 22
    // characters and end at the N of the invoice heading.
    EXPECT_EQ(c["37"].substr(0, 23), "Peso Guía = 0,000    N");

    tdb.Exec("DELETE FROM TPR");
    tdb.Exec("UPDATE DDT SET CDDTMOT = NULL, NDDTNUMCVT = 'A9'");
    tdb.Exec("UPDATE BUL SET CBULNATEMB = '77'");
    tdb.Exec("DELETE FROM BUL WHERE NBULLIG = 2");
    c = Cabecera();
    // Presence is asked with count because reading a missing key with brackets would insert it as
    // an empty text.
    EXPECT_EQ(c.count("9"), 0u);
    // The bar goes with the number, so it stays when only the reason is missing. With only the
    // reason, as above, there is none.
    EXPECT_EQ(c["26"], " | A9");
    EXPECT_EQ(c["20"], "");  // one package without its NEB row
}

// Box 35: guarantees appended while the text is at most 67 characters, a longer text fitted
// to one line of 6590 twips (97 characters here) and ended with a line break, then
// "Pagos: " and the payments under the same test.
TEST_P(CaratulaCabeceraTest, GuaranteesAndPayments) {
    tdb.Insert("DDT", {{"IDDT", kIddt}});
    // A box that is not produced would also read as an empty text here, since the brackets create
    // the missing key.
    auto caja35 = [&] { return Cabecera()["35"]; };
    Lpp("E1", rt::Null, "CC", "EF");
    EXPECT_EQ(caja35(), "Pagos: E1--CC-EF   ");

    // Nine guarantees of 5 characters: the ninth passes 67 and stops the list.
    for (int i = 1; i <= 12; ++i) {
        // Each guarantee takes 8 characters with its three spaces. Eight make 64, still within 67,
        // so the ninth is added and brings the text to 72, which stops the list.
        char g[8];
        std::snprintf(g, sizeof g, "GAR%02d", i);
        tdb.Insert("LGP", {{"IDDT", kIddt}, {"CLGPGAR", g}});
    }
    std::string nueve;
    for (int i = 1; i <= 9; ++i) nueve += (i > 1 ? "   " : "") + ("GAR0" + std::to_string(i));
    // The nine guarantees are 69 characters once trimmed. With the line break and the payments
    // heading the text is at 77, past 67, so the payment inserted above is not added and the
    // heading stands alone.
    EXPECT_EQ(caja35(), nueve + "\nPagos:\n");
    tdb.Exec("DELETE FROM LPP");
    EXPECT_EQ(caja35(), nueve + "\n");  // fitted once

    // A guarantee wider than the box is cut with "...".
    tdb.Exec("DELETE FROM LGP");
    tdb.Insert("LGP", {{"IDDT", kIddt}, {"CLGPGAR", std::string(120, 'g')}});
    // At 67.5 twips a character, 97 fit in 6590. The cut keeps two fewer than fit and then adds
    // the dots: 95 and "...". The cuts in the other boxes follow the same count.
    EXPECT_EQ(caja35(), std::string(95, 'g') + "...\n");

    // Within 67 characters the payments follow on the same line.
    tdb.Exec("DELETE FROM LGP");
    tdb.Insert("LGP", {{"IDDT", kIddt}, {"CLGPGAR", std::string(40, 'g')}});
    for (int i = 0; i < 3; ++i) Lpp("E" + std::to_string(i), "B", "C", "P");
    // The text is 50 characters with the heading, 60 after the first payment and 70 after the
    // second, so the third is left out. Being past 67, the line is then trimmed and ended with a
    // break.
    EXPECT_EQ(caja35(), std::string(40, 'g') + "   Pagos: E0-B-C-P   E1-B-C-P\n");
}

// Box 36 is fitted to one line (8000 twips, 9000 after a laser print) only past 97
// characters; box 37 always to 11100 twips.
TEST_P(CaratulaCabeceraTest, WidthsOfTheComplementaryBoxes) {
    tdb.Insert("DDT", {{"IDDT", kIddt}});
    auto dato = [&](const std::string& valor) {
        tdb.Exec("DELETE FROM CPL");
        tdb.Insert(
            "CPL",
            {{"ICPL", kIddt}, {"NART", "0000"}, {"ICPLDIF", "D"}, {"CCPL", "C"}, {"MCPL", valor}});
    };
    // "Cotiz = xxxx   " (15) + "C = " (4) + value + "   " (3).
    dato(std::string(75, 'a'));
    // 15 + 4 + 75 + 3 is exactly 97, so the text is not fitted and keeps its trailing spaces.
    EXPECT_EQ(Cabecera()["36"], "Cotiz = xxxx   C = " + std::string(75, 'a') + "   ");
    dato(std::string(76, 'a'));
    EXPECT_EQ(Cabecera()["36"], "Cotiz = xxxx   C = " + std::string(76, 'a'));  // 98: trimmed
    dato(std::string(140, 'a'));
    // 8000 twips hold 118 characters, so 116 are kept: the 19 before the value and 97 of the
    // value.
    EXPECT_EQ(Cabecera()["36"], "Cotiz = xxxx   C = " + std::string(97, 'a') + "...");
    // The last print now counts as laser, and the setting holds for the rest of this test. 9000
    // twips hold 133 characters, of which 131 are kept: 19 and 112.
    ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, "IMP", "L"));
    EXPECT_EQ(Cabecera()["36"], "Cotiz = xxxx   C = " + std::string(112, 'a') + "...");

    // Rows are appended while the text is at most 200 characters.
    tdb.Exec("DELETE FROM CPL");
    // Ten rows of 9 characters and ten of 10 bring the text from 15 to 205 before it is fitted.
    for (int i = 0; i < 20; ++i)
        tdb.Insert("CPL", {{"ICPL", kIddt},
                           {"NART", "0000"},
                           {"ICPLDIF", "D"},
                           {"CCPL", "C" + std::to_string(i)},
                           {"MCPL", "v"}});
    EXPECT_EQ(Cabecera()["36"].size(), 134u);  // fitted in 9000 twips: 131 and "..."

    tdb.Insert("DVD", {{"IDVD", kIddt},
                       {"NART", "0000"},
                       {"CDVDDOC", "099"},
                       {"LDVDREFDOC", std::string(200, 'f')}});
    const std::string c37 = Cabecera()["37"];
    // 11100 twips hold 164 characters, so 162 are kept: 39 up to the first reference and 123 of
    // it.
    EXPECT_EQ(c37, "Peso Guía = 0,000    Nros. Facturas:   " + std::string(123, 'f') + "...");
}

// The texts are measured with the print dialog's font: the loaded dialog's when it is
// open, else the one a new dialog takes (Arial 6.75).
TEST_P(CaratulaCabeceraTest, FittingMeasuresWithThePrintDialog) {
    tdb.Insert("DDT", {{"IDDT", kIddt}});
    tdb.Insert("CPL", {{"ICPL", kIddt},
                       {"NART", "0000"},
                       {"ICPLDIF", "D"},
                       {"CCPL", "C"},
                       {"MCPL", std::string(140, 'a')}});
    EXPECT_EQ(Cabecera()["36"], "Cotiz = xxxx   C = " + std::string(97, 'a') + "...");
    print::frmNewImpresion dialogo;
    dialogo.Load();
    dialogo.SetFont({.name = "Arial", .size = 13.5});  // twice as wide: 59 characters
    // Each character now takes 135 twips, so 59 fit in 8000 and 57 are kept: 19 and 38.
    EXPECT_EQ(Cabecera()["36"], "Cotiz = xxxx   C = " + std::string(38, 'a') + "...");
    dialogo.Unload();
    // The dialog object is still in scope, so it is being loaded that makes its font count, not
    // its existence.
    EXPECT_EQ(Cabecera()["36"], "Cotiz = xxxx   C = " + std::string(97, 'a') + "...");
}

TEST_P(CaratulaCabeceraTest, FailureNamesTheLoaderAndTheHeader) {
    tdb.Insert("DDT", {{"IDDT", kIddt}});
    // Box 20 is the first to need BUL, so the failure comes after the boxes before it have been
    // stored.
    tdb.Exec("DROP TABLE BUL");
    print::CImpCaratula c;
    c.BaseDeDatos(*db);
    auto ddt = tdb.Query("SELECT * FROM DDT WHERE IDDT = ?", {kIddt});
    const std::string fuente = coretest::SourceOf([&] { c.CargarCabecera(*ddt, 0); });
    // Each level appends its own name as the error passes, the inner loader first. Only this
    // ending is compared, so the start of the source may differ between engines.
    EXPECT_TRUE(
        coretest::EndsWith(fuente, " - CImpCaratula.CargarEmbalaje - CImpCaratula.CargarCabecera"))
        << fuente;
    EXPECT_EQ(c.Campos().Count(), 13);  // boxes 5 to 19 (no 9, no 12) stay
}

TEKAL_ON_BOTH_ENGINES(CaratulaCabeceraTest);

}  // namespace
