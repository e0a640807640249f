// The gross-income control of concept "900": the condition, the aliquot that applies, the
// sum against the typed percentage within 0.001, the amount, the jurisdictions counted.
#include <gtest/gtest.h>

#include <string>

#include "budget/FrmLManReglas.h"
#include "budget/tests/lman_fixture.h"

namespace {

// Runs coNtrolo_IIBB against rows written to CIB and DIB, and checks its return value together
// with the error number, the detail text and the amount it hands back. A case normally writes the
// header row first and then the jurisdictions with their coefficients, all under the same iddt.
// The aliquots themselves come from the fixture's data, so the expected sums change if that data
// does. A refusal comes back as false with nmerror set, while missing data raises rt::Error.
class LManIIBBTestBase : public lmantest::LManDb {
  protected:
    using lmantest::LManDb::LManDb;
    const char* iddt = "04001IC04000001A";
};

class LManIIBBTest : public testsupport::OnEngine<LManIIBBTestBase> {};

TEST_P(LManIIBBTest, ControlTable) {
    // Follows the expected sum when the typed percentage is too low, as with 3,19 against 3,2.
    // When it is too high, as with 3,21, the sum stands alone.
    const std::string leyenda = "\r [Sumatoria (Coeficiente x Alícuota) de cada Jurisdicción]";
    struct Caso {
        const char* nombre;
        const char* exento;
        const char* convenio;
        const char* coeficiente;
        const char* base;
        bool pasa;
        int16_t nmerror;
        std::string adicional;
        const char* importe;
    } casos[] = {
        {"exempt", "E", "S", "3,2", "1000", false, 303, "900", ""},
        {"not registered", "N", "N", "3,2", "1000", false, 303, "900", ""},
        {"local aliquots: 0,6 x 3 + 0,4 x 3,5", "S", "N", "3,2", "1000", true, 0, "", "32"},
        {"typed above the sum", "S", "N", "3,21", "1000", false, 302, "3,2", ""},
        {"typed below the sum", "S", "N", "3,19", "1000", false, 302, "3,2" + leyenda, ""},
        {"within the tolerance", "S", "N", "3,2009", "1000", true, 0, "", "32"},
        {"the amount is from the sum", "S", "N", "3,201", "10", true, 0, "", "0,32"},
        {"agreement: 0,6 x 4 + 0,4 x 5", "S", "S", "4,4", "1000", true, 0, "", "44"},
        {"other condition takes the local ones", "X", "S", "3,2", "1000", true, 0, "", "32"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The cases share one database, so jurisdictions left by the previous case would add to
        // the next one's sum.
        tdb.Exec("DELETE FROM CIB");
        tdb.Exec("DELETE FROM DIB");
        testsupport::IngresosBrutos(tdb, iddt, c.exento, c.convenio);
        testsupport::JurisdiccionIB(tdb, iddt, "901", "0.6");
        testsupport::JurisdiccionIB(tdb, iddt, "902", "0.4");
        int16_t nmerror = 0;
        std::string adicional;
        // A value no case expects as a result, so a refusal that wrote to importe would show.
        rt::Decimal importe = rt::Decimal::Parse("-1");
        // The limit itself passes: 3,201 is exactly 0,001 away from 3,2, and the amount is then 10
        // x 3,2 / 100 = 0,32.
        EXPECT_EQ(FrmLManReglas::coNtrolo_IIBB(iddt, "900", c.coeficiente, c.base, nmerror,
                                               adicional, importe),
                  c.pasa);
        EXPECT_EQ(nmerror, c.nmerror);
        EXPECT_EQ(adicional, c.adicional);
        if (c.pasa)
            EXPECT_EQ(rt::Variant(importe).ToString(), c.importe);
        else
            EXPECT_EQ(importe, rt::Decimal::Parse("-1"));  // untouched
    }
}

// The remaining coefficients are not scaled back up to 1: they stay at 0,5 + 0,2 = 0,7, and the
// ended 0,3 simply drops out.
TEST_P(LManIIBBTest, OnlyJurisdictionsEndingAfterTheDateCount) {
    testsupport::IngresosBrutos(tdb, iddt, "S", "N");
    testsupport::JurisdiccionIB(tdb, iddt, "901", "0.5");
    testsupport::JurisdiccionIB(tdb, iddt, "903", "0.3");  // ended on the operation date
    testsupport::JurisdiccionIB(tdb, iddt, "904", "0.2");  // starts later, ends later: counts
    int16_t nmerror = 0;
    std::string adicional;
    rt::Decimal importe;
    // 0,5 x 3 + 0,2 x 1 = 1,7
    EXPECT_TRUE(
        FrmLManReglas::coNtrolo_IIBB(iddt, "900", "1,7", "100", nmerror, adicional, importe));
    EXPECT_EQ(rt::Variant(importe).ToString(), "1,7");
}

TEST_P(LManIIBBTest, MissingDataIsAnError) {
    int16_t nmerror = 0;
    std::string adicional;
    rt::Decimal importe;
    auto llama = [&] {
        FrmLManReglas::coNtrolo_IIBB(iddt, "900", "3,2", "100", nmerror, adicional, importe);
    };
    EXPECT_THROW(llama(), rt::Error);  // no CIB row
    testsupport::IngresosBrutos(tdb, iddt, "S", "N");
    EXPECT_THROW(llama(), rt::Error);  // no jurisdiction
    testsupport::JurisdiccionIB(tdb, iddt, "903", "1");
    EXPECT_THROW(llama(), rt::Error);  // only an ended one
    // The exception leaves nmerror alone, so a caller can't detect missing data by looking at it.
    EXPECT_EQ(nmerror, 0);
}

TEKAL_ON_BOTH_ENGINES(LManIIBBTest);

}  // namespace
