// The item header boxes 38 to 50 of the cover sheet's item "0001" and of a continuation
// sheet: the same loaders, the values of reference rows valid at the operation date, and
// box 50 fitted in the print dialog's font (the scripted host: 67.5 twips a character).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/Registry.h"
#include "fixture_impresion.h"
#include "print/CImpCarItem.h"
#include "print/CImpCaratula.h"
#include "rt/error.h"
#include "testsupport/scripted_host.h"

namespace {

using impresiontest::Dec;
using impresiontest::kIddt;
using CabItemCajas = std::map<std::string, std::string>;

rt::Variant CabItemFecha(const char* d) {
    return rt::Date::Parse(d);
}

// The code a test gives the item picks the outcome of the lookup: AR, BR and 07 have valid rows,
// PR is valid among the provinces alone, XX has run out, and 9 and 99 have no row at all.
class CaratulaCabItemTestBase : public impresiontest::ImpresionDb {
  protected:
    using impresiontest::ImpresionDb::ImpresionDb;
    void SetUp() override {
        ImpresionDb::SetUp();
        ASSERT_EQ(Registry::InstallDefaults(Globales::gAppKey), 0);
        Ddt();
        tdb.Insert("EST", {{"CESTCOD", "1"}, {"LDESCRI", "NUEVO"}});
        const rt::Variant desde = CabItemFecha("01/01/2020"), hasta = CabItemFecha("01/01/2030");
        // A row that exists but has run out: a lookup by code alone would find XX and print VIEJO
        // or VIEJA, which the tests expect not to see.
        const rt::Variant vencio = CabItemFecha("01/01/2024");
        tdb.Insert("PAY",
                   {{"CPAY", "AR"}, {"LPAYABR", "ARG"}, {"DPAYEFF", desde}, {"DPAYFIN", hasta}});
        tdb.Insert("PAY",
                   {{"CPAY", "BR"}, {"LPAYABR", "BRA"}, {"DPAYEFF", desde}, {"DPAYFIN", hasta}});
        tdb.Insert("PAY",
                   {{"CPAY", "XX"}, {"LPAYABR", "VIEJO"}, {"DPAYEFF", desde}, {"DPAYFIN", vencio}});
        tdb.Insert("PRV",
                   {{"CPRV", "AR"}, {"LPRV", "PROV AR"}, {"DPRVEFF", desde}, {"DPRVFIN", hasta}});
        // PR has no PAY row, so box 45 can show PROVINCIA only through this table. AR is in both,
        // and the expected ARG shows that the country comes first.
        tdb.Insert("PRV",
                   {{"CPRV", "PR"}, {"LPRV", "PROVINCIA"}, {"DPRVEFF", desde}, {"DPRVFIN", hasta}});
        tdb.Insert("PRV",
                   {{"CPRV", "XX"}, {"LPRV", "VIEJA"}, {"DPRVEFF", desde}, {"DPRVFIN", vencio}});
        tdb.Insert("UMM", {{"CUMMUNTMSR", "07"},
                           {"LUMMUNTMSR", "KILOGRAMO"},
                           {"DUMMEFF", desde},
                           {"DUMMFIN", hasta}});
    }
    // An item with every header column, or (lleno false) with Nulls and codes without rows.
    void CabItemArt(const char* nart, const char* nartext, bool lleno) {
        // The trailing blank in CARTPRO has to reach box 42 as it is, and the quantities have more
        // or fewer decimals than their boxes print: 1234.5 becomes 1.234,5000 and 1234567.891
        // becomes 1.234.567,89.
        if (lleno)
            tdb.Insert("ART", {{"IDDT", kIddt},
                               {"NART", nart},
                               {"NARTEXT", nartext},
                               {"CARTTYP", "A"},
                               {"IESPNCE", "8471.30.12.000A"},
                               {"IESPNALGAT", "84713012"},
                               {"LISTA", "L1"},
                               {"CARTPRO", "P9 "},
                               {"CARTUSO", "1"},
                               {"QARTKGRNET", Dec("1234.5")},
                               {"CARTPAYORI", "AR"},
                               {"CARTPAYPRC", "BR"},
                               {"CARTUNTEST", "07"},
                               {"QARTUNTEST", Dec("1234567.891")},
                               {"CARTCODEAN", "7790001"}});
        else
            tdb.Insert("ART", {{"IDDT", kIddt},
                               {"NART", nart},
                               {"NARTEXT", nartext},
                               {"CARTPRO", "  "},
                               {"LISTA", "L2"},
                               {"CARTUSO", "9"},
                               {"QARTKGRNET", Dec("0")},
                               {"CARTPAYORI", "PR"},
                               {"CARTPAYPRC", "XX"},
                               {"CARTUNTEST", "99"}});
    }
    void Cpl(const char* nart, const char* ccpl, const char* mcpl, const char* dif = "D") {
        tdb.Insert(
            "CPL",
            {{"ICPL", kIddt}, {"NART", nart}, {"CCPL", ccpl}, {"MCPL", mcpl}, {"ICPLDIF", dif}});
    }
    // The header boxes 38 to 50 among the item's boxes.
    static CabItemCajas Cajas(const print::CColImp& col) {
        // The map keeps one value per box, so of two boxes with the same number the later one
        // stands. Box 49 lies within the range and no expected map has it, so comparing whole maps
        // also fails if a builder adds one.
        CabItemCajas r;
        for (const auto& imp : col.ColItems()) {
            const int caja = std::stoi(imp->Posicion);
            if (caja >= 38 && caja <= 50) r[imp->Posicion] = imp->Valor;
        }
        return r;
    }
    CabItemCajas Caratula() {
        print::CImpCaratula c;
        c.BaseDeDatos(*db);
        bool presup = true;
        c.CargarDatosItem(kIddt, "I", 1, "V", presup);
        return Cajas(c.Campos());
    }
    CabItemCajas CarItem(const char* nart) {
        print::CImpCarItem c;
        c.BaseDeDatos(*db);
        // The continuation builder takes an item row already read, so unlike the cover it prints
        // whichever item the caller picks.
        auto art = tdb.Query("SELECT * FROM ART WHERE IDDT = ? AND NART = ?", {kIddt, nart});
        c.CargarDatosItem(kIddt, "I", *art, false, 2);
        return Cajas(c.ColCampos());
    }
    testsupport::ScriptedHost host;
};

class CaratulaCabItemTest : public testsupport::OnEngine<CaratulaCabItemTestBase> {};

TEST_P(CaratulaCabItemTest, FullItemOnBothSheets) {
    CabItemArt("0001", "0001", true);
    CabItemArt("0002", "0002", true);
    Cpl("0001", "ABCD", "x");
    // This row differs from ABCD's in code and value but not in ICPLDIF, and still has to stay out
    // of box 50.
    Cpl("0001", "VNME1", "no");
    Cpl("0001", "EFGH", "no", "S");
    Cpl("0002", "IJKL", "z");
    CabItemCajas esperado{{"38", "0001"},
                          {"39", "A"},
                          {"40", "8471.30.12.000A"},
                          {"41", "84713012"},
                          {"42", "L1 / P9 "},
                          {"43", "NUEVO"},
                          {"44", "1.234,5000"},
                          {"45", "ARG"},
                          {"46", "BRA"},
                          {"47", "KILOGRAMO"},
                          {"48", "1.234.567,89"},
                          {"50", "Cód. Prod. = 7790001     ABCD = x\n"}};
    EXPECT_EQ(Caratula(), esperado);
    esperado["38"] = "0002";
    esperado["50"] = "Cód. Prod. = 7790001     IJKL = z\n";
    EXPECT_EQ(CarItem("0002"), esperado);
}

TEST_P(CaratulaCabItemTest, NullsAndCodesWithoutRows) {
    CabItemArt("0001", "0001", false);
    Cpl("0001", "ABCD", "y");
    // Each empty source has its own result: a blank CARTPRO drops the " / " of box 42, a zero
    // weight prints 0,0000 while a Null quantity prints nothing, and unit 99, without a row,
    // prints as the code itself. Without CARTCODEAN, box 50 starts at the first CPL line.
    const CabItemCajas esperado{{"38", "0001"},   {"39", ""},          {"40", ""},
                                {"41", ""},       {"42", "L2"},        {"43", ""},
                                {"44", "0,0000"}, {"45", "PROVINCIA"}, {"46", ""},
                                {"47", "99"},     {"48", ""},          {"50", "ABCD = y\n"}};
    EXPECT_EQ(Caratula(), esperado);
    EXPECT_EQ(CarItem("0001"), esperado);
}

TEST_P(CaratulaCabItemTest, ListBoxAndOrigin) {
    CabItemArt("0001", "0001", false);
    // With LISTA Null the separator stays in front of CARTPRO, the reverse of the case where
    // CARTPRO is blank. XX has a row in both PAY and PRV, so box 45 is empty only if both lookups
    // check the dates.
    tdb.Exec("UPDATE ART SET LISTA = NULL, CARTPRO = 'P9', CARTPAYORI = 'XX'");
    const CabItemCajas cajas = CarItem("0001");
    EXPECT_EQ(cajas.at("42"), " / P9");
    EXPECT_EQ(cajas.at("45"), "");  // neither row valid at the operation date
}

TEST_P(CaratulaCabItemTest, NoItem0001GivesNoItemBoxes) {
    // The row has NART "0001" but NARTEXT "0002", and the cover does not find it: the cover's item
    // is the one whose NARTEXT is "0001".
    CabItemArt("0001", "0002", true);
    print::CImpCaratula c;
    c.BaseDeDatos(*db);
    bool presup = true;
    EXPECT_FALSE(c.CargarDatosItem(kIddt, "I", 1, "V", presup));
    EXPECT_EQ(c.Campos().Count(), 0);
}

// Box 50 takes two lines of 10765 twips (159 characters) on a continuation sheet and
// after a laser print on the cover, else 10000 (148) on the cover.
TEST_P(CaratulaCabItemTest, InfoBoxWidthByPrinterKind) {
    CabItemArt("0001", "0001", true);
    tdb.Exec("UPDATE ART SET CARTCODEAN = NULL");
    // At 67.5 twips a character the 154 characters measure 10395 twips: more than 10000, less than
    // 10765. The same text therefore breaks or stays whole by the box width alone.
    const std::string valor(150, 'v');
    Cpl("0001", "C", valor.c_str());  // "C = " and 150 characters: 154
    const std::string una = "C = " + valor + "\n";
    const std::string dos = "C =\n" + valor + "\n";
    EXPECT_EQ(Caratula().at("50"), dos);
    ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, "IMP", "L"));
    EXPECT_EQ(Caratula().at("50"), una);
    ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, "IMP", "P"));
    EXPECT_EQ(CarItem("0001").at("50"), una);
}

TEST_P(CaratulaCabItemTest, LookupFailureNamesTheLoaders) {
    CabItemArt("0001", "0001", true);
    // The country lookup is the first to need PAY, so the boxes before it are already in the list
    // when the error is raised. Each loader adds its name on the way out, innermost first.
    tdb.Exec("DROP TABLE PAY");
    print::CImpCaratula c;
    c.BaseDeDatos(*db);
    bool presup = true;
    const std::string fuente =
        coretest::SourceOf([&] { c.CargarDatosItem(kIddt, "I", 1, "V", presup); });
    EXPECT_TRUE(coretest::EndsWith(fuente,
                                   " - CImpCaratula.CargarPaisOrigen - CImpCaratula.CargarCabItem"
                                   " - CImpCaratula.CargarDatosItem"))
        << fuente;
    EXPECT_EQ(c.Campos().Count(), 7);  // boxes 38 to 44 stay
}

TEKAL_ON_BOTH_ENGINES(CaratulaCabItemTest);

}  // namespace
