// The gross-income section's lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Globales.h"
#include "rt/date.h"
#include "rt/decimal.h"
#include "secciones_fixture.h"

namespace {

using seccionestest::kIddtSecciones;

// Checks the gross-income section line by line: the statement, the distribution rows per
// jurisdiction and the closing line. Small helpers insert the condition, the jurisdictions with
// their rates and dates, and the distribution shares; liquidation amounts and rates go in directly
// where a test needs them. The loader then joins these by declaration, jurisdiction code and tax.
// A test has to insert its rows before it calls the loader, and the set-up also sets a global that
// the tear-down empties again.
const std::string kIBrutosFin =
    std::string(38, '-') + "FIN IMPRESION INGRESOS BRUTOS" + std::string(41, '-');

class IBrutosSeccionBase : public seccionestest::Seccion {
  protected:
    using seccionestest::Seccion::Seccion;
    void SetUp() override {
        Seccion::SetUp();
        // This global outlives the fixture object, so TearDown has to reset it or later tests in
        // the same process would see it.
        Globales::gCodSi = "S";
    }
    void TearDown() override {
        Globales::gCodSi.clear();
        Seccion::TearDown();
    }
    // The first three characters of numins are printed as the seat: "901-123456" gives 901 and
    // "903999" gives 903.
    void Condicion(const char* exento, const char* inscon, const char* numins) {
        tdb.Insert("CIB", {{"IDDT", kIddtSecciones},
                           {"CCIBEXENTO", exento},
                           {"CCIBINSCON", inscon},
                           {"CCIBNUMINS", numins}});
    }
    // The rates come as text and are parsed to decimals, so 12.5 is stored without passing through
    // a binary float. The two dates bound the period in which the row applies; a row that has
    // ended is not printed.
    void Jurisdiccion(const char* cjrd, const char* nombre, const char* tax, const char* local,
                      const char* nolocal, rt::Date desde, rt::Date hasta) {
        tdb.Insert("JRD", {{"CJRD", cjrd},
                           {"LJRDDESC", nombre},
                           {"CJRDTAX", tax},
                           {"QJRDALILOC", rt::Decimal::Parse(local)},
                           {"QJRDALINOLOC", rt::Decimal::Parse(nolocal)},
                           {"DJRDEFF", desde},
                           {"DJRDFIN", hasta}});
    }
    // juris has to match a jurisdiction's code for a line to print. "S" in ven adds the note about
    // jurisdictions after the name.
    void Distribucion(const char* juris, const char* coef, const char* ven) {
        tdb.Insert("DIB", {{"IDDT", kIddtSecciones},
                           {"CDIBJURIS", juris},
                           {"QDIBCOEFIC", rt::Decimal::Parse(coef)},
                           {"CDIBVEN", ven}});
    }
    const rt::Date desde{2000, 1, 1};
    const rt::Date siempre{3001, 1, 1};
};

class IBrutosSeccion : public testsupport::OnEngine<IBrutosSeccionBase> {};

TEST_P(IBrutosSeccion, StatementAndDistributionFromTheFixture) {
    Condicion("S", "N", "901-123456");
    Jurisdiccion("901", "CAPITAL FEDERAL", "IB901", "2", "3", desde, siempre);
    // An expired row of the same jurisdiction and tax is left out.
    Jurisdiccion("901", "VIEJA", "IB901", "9", "9", rt::Date(1990, 1, 1), desde);
    Jurisdiccion("902", "BUENOS AIRES", "IB902", "1.5", "4", desde, siempre);
    // No liquidation line, and only an expired row: not printed.
    Jurisdiccion("902", "BUENOS AIRES VIEJA", "IB902", "7", "7", rt::Date(1990, 1, 1), desde);
    Jurisdiccion("903", "CORDOBA", "IB903", "1", "1", rt::Date(1990, 1, 1), desde);
    Distribucion("901", "0.25", "N");
    Distribucion("902", "1", "S");
    Distribucion("903", "0.5", "N");
    // The amount is tied to the jurisdiction by its tax code, IB901, and not by the number 901.
    tdb.Insert(
        "LIT",
        {{"ILIQ", kIddtSecciones}, {"CLITTAX", "IB901"}, {"MLIT", rt::Decimal::Parse("1234.5")}});
    tdb.Insert("LQA", {{"ILIQ", kIddtSecciones},
                       {"CLQATAX", "IB901"},
                       {"QLQACOEFIC", rt::Decimal::Parse("3.5")}});
    // A second rate row for the same tax must not produce a second line. The one printed shows
    // 3,500, from the row stored first, and not the jurisdiction's own local rate of 2.
    tdb.Insert(
        "LQA",
        {{"ILIQ", kIddtSecciones}, {"CLQATAX", "IB901"}, {"QLQACOEFIC", rt::Decimal::Parse("1")}});

    comp.CargarIBrutos(kIddtSecciones);
    const std::vector<std::string> esperadas{
        "DECLARACION PARA LA PERCEPCION DE INGRESOS BRUTOS",
        "Condicion frente a los Ingresos Brutos (S/N/E):  S",
        "Inscripto en Convenio Multilateral (S/N):  N",
        "Jurisdicción Sede:  901",
        "COEFICIENTES DE DISTRIBUCION",
        "Concepto        Alícuota        Coeficiente        Importe                  Jurisdicción",
        std::string(120, '-'),
        // 3.5 / 0.25 / 1234.5, not flagged: the amount and 35 blanks make 43 characters.
        "IB9                   3,500                   0,2500             1.234,50" +
            std::string(35, ' ') + "901 - CAPITAL FEDERAL",
        // No liquidation line: amount 0, the local rate (condition S outside the agreement);
        // flagged: 23 blanks and the note.
        "IB9                   1,500                   1,0000             0,00" +
            std::string(23, ' ') +
            "902 - BUENOS AIRES- Inscripto en jurisdiciones adheridas y no adheridas",
        kIBrutosFin,
    };
    // Two lines are printed out of five jurisdiction rows: the expired ones drop out, and 903 goes
    // altogether as it has no other row.
    EXPECT_EQ(Lineas(comp.IBrutos()), esperadas);
    // The unflagged line's columns: rate from 23, coefficient from 47, amount from 66,
    // jurisdiction code from 109.
    const std::string& l = esperadas[7];
    // substr counts from 0, so offset 22 is column 23. These checks guard the blanks typed into
    // the expected text itself.
    EXPECT_EQ(l.substr(22, 5), "3,500");
    EXPECT_EQ(l.substr(46, 6), "0,2500");
    EXPECT_EQ(l.substr(65, 8), "1.234,50");
    EXPECT_EQ(l.substr(108, 3), "901");
    // 38 + 29 + 41 = 108.
    EXPECT_EQ(kIBrutosFin.size(), 108u);
}

TEST_P(IBrutosSeccion, NonLocalRateOutsideConditionSAndNullAmountPrintsEmpty) {
    Condicion("E", "S", "902");
    Jurisdiccion("902", "BUENOS AIRES", "IB902", "1.5", "12.5", desde, siempre);
    Jurisdiccion("904", "MENDOZA", "IB904", "1", "2", desde, siempre);
    Distribucion("902", "1", "N");
    Distribucion("904", "0.5", "N");
    // The row exists but its amount is Null, which is a different case from 902, which has no row
    // at all.
    tdb.Insert("LIT", {{"ILIQ", kIddtSecciones}, {"CLITTAX", "IB904"}, {"MLIT", rt::Null}});
    comp.CargarIBrutos(kIddtSecciones);
    const auto l = Lineas(comp.IBrutos());
    // Seven heading lines, two rows and the closing line. ASSERT stops here on a shorter list,
    // before the indexes below could run past its end.
    ASSERT_EQ(l.size(), 10u);
    // The rows with a liquidation line come first: its condition heads the statement.
    EXPECT_EQ(l[1], "Condicion frente a los Ingresos Brutos (S/N/E):  E");
    // The Null amount leaves its 43 columns blank. The rate is blank too, as there is no
    // liquidation rate row and the jurisdiction's rate isn't used once a liquidation line exists.
    EXPECT_EQ(l[7], "IB9" + std::string(19, ' ') + std::string(19, ' ') + "0,5000" +
                        std::string(13, ' ') + std::string(43, ' ') + "904 - MENDOZA");
    // Without a liquidation line the amount is 0,00 and the rate is the non-local 12,50. 4
    // characters and 39 blanks again fill the 43 columns.
    EXPECT_EQ(l[8], "IB9" + std::string(19, ' ') + "12,50" + std::string(19, ' ') + "1,0000" +
                        std::string(13, ' ') + "0,00" + std::string(39, ' ') +
                        "902 - BUENOS AIRES");
}

struct IBrutosSoloCondicion {
    const char* exento;
    std::vector<std::string> lineas;
};

TEST_P(IBrutosSeccion, ConditionWithoutJurisdictions) {
    // With no distribution to print, the condition line has one blank after the colon where the
    // full statement has two. S stops after that line, while E goes on with the agreement and the
    // seat.
    const std::vector<IBrutosSoloCondicion> casos{
        {"S",
         {"DECLARACION PARA LA PERCEPCION DE INGRESOS BRUTOS",
          "Condicion frente a los Ingresos Brutos (S/N/E): S", kIBrutosFin}},
        {"E",
         {"DECLARACION PARA LA PERCEPCION DE INGRESOS BRUTOS",
          "Condicion frente a los Ingresos Brutos (S/N/E): E",
          "Inscripto en Convenio Multilateral (S/N):  N", "Jurisdicción Sede:  903", kIBrutosFin}},
    };
    for (const auto& c : casos) {
        // Leaves one condition row per case, since the cases share the database and the
        // declaration number.
        db->ExecuteSQL("DELETE FROM CIB");
        Condicion(c.exento, "N", "903999");
        print::CImpComp otro;
        otro.BaseDeDatos(*db);
        otro.CargarIBrutos(kIddtSecciones);
        EXPECT_EQ(Lineas(otro.IBrutos()), c.lineas) << c.exento;
    }
}

TEST_P(IBrutosSeccion, NoConditionRowNothingAppended) {
    comp.CargarIBrutos(kIddtSecciones);
    // Without a condition row even the title and the closing line are left out.
    EXPECT_EQ(comp.IBrutos().lineas.Count(), 0);
}

TEKAL_ON_BOTH_ENGINES(IBrutosSeccion);

}  // namespace
