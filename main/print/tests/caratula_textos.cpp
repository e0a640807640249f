// Boxes 51 (description and value suffixes) and 52 (options and benefits) of the cover
// sheet's item "0001" and of a continuation sheet (the scripted host measures 67.5 twips a
// character: 8000 twips hold 118 characters, 8265 hold 122).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/Registry.h"
#include "fixture_impresion.h"
#include "print/CImpCarItem.h"
#include "print/CImpCaratula.h"
#include "testsupport/scripted_host.h"

namespace {

using impresiontest::kIddt;

class CaratulaTextosTestBase : public impresiontest::ImpresionDb {
  protected:
    using impresiontest::ImpresionDb::ImpresionDb;
    void SetUp() override {
        ImpresionDb::SetUp();
        ASSERT_EQ(Registry::InstallDefaults(Globales::gAppKey), 0);
        Ddt();
        Art("0001", "0001");
    }
    std::map<std::string, std::string> TextosCajas(const print::CColImp& col) {
        std::map<std::string, std::string> r;
        for (const auto& imp : col.ColItems()) r[imp->Posicion] = imp->Valor;
        return r;
    }
    // Box `caja` of the cover (hoja 1) or of a continuation sheet (hoja 2).
    std::string Caja(int hoja, const char* caja) {
        if (hoja == 1) {
            print::CImpCaratula c;
            c.BaseDeDatos(*db);
            bool presup = true;
            c.CargarDatosItem(kIddt, "I", 1, "V", presup);
            return TextosCajas(c.Campos()).at(caja);
        }
        print::CImpCarItem c;
        c.BaseDeDatos(*db);
        auto art = tdb.Query("SELECT * FROM ART WHERE IDDT = ? AND NART = '0001'", {kIddt});
        c.CargarDatosItem(kIddt, "I", *art, false, 2);
        return TextosCajas(c.ColCampos()).at(caja);
    }
    void Dsc(int linea, const std::string& texto) {
        tdb.Insert("DSC",
                   {{"IDDT", kIddt}, {"NART", "0001"}, {"CDSCLIN", linea}, {"LDSCDESC", texto}});
    }
    void Svl(const char* codigo, rt::Variant texto) {
        tdb.Insert("SVL",
                   {{"IDDT", kIddt}, {"NART", "0001"}, {"CSVLSVL", codigo}, {"LSVLSVL", texto}});
    }
    void Opcion(const char* nart, const std::string& codigo, const char* valor) {
        tdb.Insert(
            "CPL",
            {{"ICPL", kIddt}, {"NART", nart}, {"ICPLDIF", "S"}, {"CCPL", codigo}, {"MCPL", valor}});
    }
    void Srg(const std::string& codigo) {
        tdb.Insert("SRG", {{"ISRG", kIddt}, {"NART", "0001"}, {"CSRG", codigo}});
    }
    testsupport::ScriptedHost host;
};

class CaratulaTextosTest : public testsupport::OnEngine<CaratulaTextosTestBase> {};

TEST_P(CaratulaTextosTest, EmptyItemHoldsThreeLineBreaks) {
    for (int hoja : {1, 2}) EXPECT_EQ(Caja(hoja, "51"), "\n\n\n") << hoja;
    EXPECT_EQ(Caja(1, "52"), "c) Opciones a nivel general\n");
    EXPECT_EQ(Caja(2, "52"), "");
}

// The description's lines and blanks become one paragraph; the suffixes follow after two
// empty lines: "00" without lookup, "A"/"Z" by their first two characters, an empty piece
// skipped, a code without its row "Sin descripción".
TEST_P(CaratulaTextosTest, DescriptionAndSuffixLines) {
    Dsc(2, "SEGUNDA   LINEA");
    Dsc(1, "PRIMERA  LINEA ");
    Svl("AB99", "GRUPO AB");
    Svl("C1", "CODIGO C1");
    Svl("Z100", "NO SE LEE");
    Svl("D1", rt::Null);
    Sbt("0001", "0000", "AB01-Z100--C1-X9-D1- ");
    const std::string esperado =
        "PRIMERA LINEA  SEGUNDA LINEA   \n\n\nAB01 = GRUPO AB\nZ100 = Ninguno\nC1 = CODIGO C1\n"
        "X9 = Sin descripción\nD1 = \n";
    for (int hoja : {1, 2}) EXPECT_EQ(Caja(hoja, "51"), esperado) << hoja;
}

// 12 suffixes print in full; 13 and 30 print the first 10 and "...".
TEST_P(CaratulaTextosTest, SuffixCounts) {
    auto lista = [](int n) {
        std::string r;
        for (int i = 1; i <= n; ++i) r += "S" + std::to_string(i) + "-";
        return r;
    };
    auto lineas = [](int n, bool corte) {
        std::string r = "\n\n\n";
        for (int i = 1; i <= n; ++i) r += "S" + std::to_string(i) + " = Sin descripción\n";
        if (corte) r += "...";
        return r;
    };
    for (auto [n, esperado] : {std::pair{12, lineas(12, false)}, std::pair{13, lineas(10, true)},
                               std::pair{30, lineas(10, true)}}) {
        tdb.Exec("DELETE FROM SBT");
        Sbt("0001", "0000", lista(n));
        for (int hoja : {1, 2}) EXPECT_EQ(Caja(hoja, "51"), esperado) << n << " " << hoja;
    }
}

// A description of more than five fitted lines is cut inside its paragraph; the cover
// fits it in 8000 twips, a continuation sheet in 8265.
TEST_P(CaratulaTextosTest, DescriptionWidthOfEachSheet) {
    std::string palabras;
    for (int i = 0; i < 60; ++i) palabras += std::string(11, static_cast<char>('a' + i % 26)) + " ";
    Dsc(1, palabras);
    for (int hoja : {1, 2}) {
        const std::string c = Caja(hoja, "51");
        EXPECT_EQ(c.substr(c.size() - 8), "...  \n\n\n") << hoja;
        EXPECT_EQ(c.find('\n'), c.size() - 3) << hoja;  // one paragraph
    }
    tdb.Exec("DELETE FROM DSC");
    // 120 characters fit in 8265 twips only; the line's own break stays until the
    // paragraph is made, so three blanks end it.
    Dsc(1, std::string(120, 'w') + " fin");
    EXPECT_EQ(Caja(1, "51"), std::string(116, 'w') + "... fin   \n\n\n");
    EXPECT_EQ(Caja(2, "51"), std::string(120, 'w') + " fin   \n\n\n");
}

// Box 52 of the cover: the heading, the declaration's options, the benefits, the item's
// options, 17 lines and "..." when the rows pass them.
TEST_P(CaratulaTextosTest, CoverOptionsAndBenefits) {
    Opcion("0000", "OPD1", "1");
    Opcion("0000", "OPD2", "2");
    Opcion("0001", "OPI1", "x");
    Opcion("0002", "OTRO", "no");
    tdb.Insert("CPL", {{"ICPL", kIddt}, {"NART", "0000"}, {"ICPLDIF", "D"}, {"CCPL", "DAT"}});
    Srg("B1");
    Srg("B2");
    EXPECT_EQ(Caja(1, "52"),
              "c) Opciones a nivel general\nc) OPD1 = 1\n   OPD2 = 2\nb) B1\n   B2\na) OPI1 = x\n");

    // 16 declaration options fill the 17 lines: "..." and no further block.
    tdb.Exec("DELETE FROM CPL WHERE NART = '0000'");
    for (int i = 1; i <= 20; ++i) Opcion("0000", "O" + std::to_string(i), "v");
    std::string esperado = "c) Opciones a nivel general\n";
    for (int i = 1; i <= 16; ++i)
        esperado += (i == 1 ? "c) O" : "   O") + std::to_string(i) + " = v\n";
    EXPECT_EQ(Caja(1, "52"), esperado + "...");
}

// Box 52 of a continuation sheet: the item's options (a), then its benefits (b); 17 lines
// in full, "..." on the 18th when rows are left out.
TEST_P(CaratulaTextosTest, ContinuationOptionsAndBenefits) {
    Srg("B1");
    Srg("B2");
    EXPECT_EQ(Caja(2, "52"), "b) B1\n   B2\n");

    for (int i = 1; i <= 17; ++i) Opcion("0001", "O" + std::to_string(i), "v");
    std::string diecisiete;
    for (int i = 1; i <= 17; ++i)
        diecisiete += (i == 1 ? "a) O" : "   O") + std::to_string(i) + " = v\n";
    EXPECT_EQ(Caja(2, "52"), diecisiete);  // no benefit, no "..."
    Opcion("0001", "O18", "v");
    EXPECT_EQ(Caja(2, "52"), diecisiete + "...");
}

// A complementary code of NOIMPRICPL prints that row's text in place of its value.
TEST_P(CaratulaTextosTest, PrintedValueOfTheOptions) {
    tdb.Insert("PTR", {{"CTPT", "NOIMPRICPL"},
                       {"APTR", 1},
                       {"CPTRNAT", "1"},
                       {"LPTRNAT", "OPI1"},
                       {"LPTRNATOBJ", "OCULTO"}});
    Opcion("0001", "OPI1", "x");
    EXPECT_EQ(Caja(2, "52"), "a) OPI1 = OCULTO\n");
    EXPECT_EQ(Caja(1, "52"), "c) Opciones a nivel general\na) OPI1 = OCULTO\n");
}

TEKAL_ON_BOTH_ENGINES(CaratulaTextosTest);

}  // namespace
