// Exchange rates over the test customs server's "sd_impco": one conversion, the two held
// rates and the four conversions that fetch them only while they are not held above 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/later/CruceExpo.h"
#include "core/later/Presupuesto.h"
#include "server/tests/servidor.h"
#include "tariff/CalculaCotiz.h"
#include "tariff/Install.h"

namespace {

using testsupport::Ok;

// Runs the rate functions against a scripted customs server. The held rates belong to the whole
// program, so they are dropped before and after each test; otherwise a rate from one test would
// save a call that the next one counts.
class CotizacionBase : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    void SetUp() override {
        servertest::Servidor::SetUp();
        CalculaCotiz::LimpiaCotizaciones();
        // These three rows name the currencies used throughout: liquidation DOL, dollar USD and
        // local PES.
        Ptr("DEVLIQ", 1, "DOL");
        Ptr("DEVDOL", 1, "USD");
        Ptr("DEVLOC", 1, "PES");
    }
    void TearDown() override {
        CalculaCotiz::LimpiaCotizaciones();
        servertest::Servidor::TearDown();
    }
    // "OK" with the converted amount and the rate.
    void Tasa(const std::string& desde, const std::string& hacia, const std::string& monto,
              const std::string& tasa) {
        // The answer is tied to the pair of currencies, so the two held rates can be scripted
        // separately. Calling this again for the same pair replaces the answer.
        servicios.Responde("sd_impco", {desde, hacia}, Ok({{monto, tasa}}));
    }
    // Counting the requests is how the tests tell a fetched rate from a held one.
    size_t Llamadas() { return servicios.Pedidos("sd_impco").size(); }
    static rt::Decimal D(const char* t) { return rt::Decimal::Parse(t); }
};

class Cotizacion : public testsupport::OnEngine<CotizacionBase> {};

// The amount is rounded to 2 decimals before it is sent: 100.005 leaves as "100.01". The error
// text stays "0" on success.
TEST_P(Cotizacion, OneConversionSendsItsEightFieldsAndReadsAmountAndRate) {
    Tasa("EUR", "DOL", "108.5", "1.085");
    rt::Decimal convertido, tasa;
    std::string error = "0";
    ASSERT_TRUE(CruceExpo::CalculoCotizacion("EUR", "DOL", "17/12/2026", D("100.005"), "LIQ", "I",
                                             convertido, tasa, error));
    EXPECT_EQ(convertido, D("108.5"));
    EXPECT_EQ(tasa, D("1.085"));
    EXPECT_EQ(error, "0");
    ASSERT_EQ(Llamadas(), 1u);
    EXPECT_EQ(
        servicios.Pedidos("sd_impco")[0][0],
        (std::vector<std::string>{"EUR", "DOL", "17/12/2026", "100.01", "LIQ", "I", "P", "001"}));
}

TEST_P(Cotizacion, FailuresAreSilentWithTheirMessageOrShownInBoxes) {
    struct Caso {
        testsupport::Respuesta respuesta;
        std::string silencioso;  // the error text of a silent call
        std::string caja;        // "title|prompt" of a call that shows
    };
    // The same failure can read differently by mode. When the server answers with an error text, a
    // silent call receives only message 30, while the box shows the server's text. When an
    // accepted answer carries a message, both modes pass that message on.
    const std::vector<Caso> casos = {
        {testsupport::NoOk(), "30 - Mensaje 30", "2100 - Mensaje 2100|30 - Mensaje 30"},
        {testsupport::Err("Moneda inexistente"), "30 - Mensaje 30",
         "2100 - Mensaje 2100|Moneda inexistente"},
        {Ok({}, {"Sin cotización"}), "Sin cotización", "30 - Mensaje 30|Sin cotización"},
    };
    tdb.Insert("ERR", {{"NUMERO", 30}, {"MENSAJE", "Mensaje 30"}});
    for (const Caso& c : casos) {
        servicios.PorDefecto("sd_impco", c.respuesta);
        // The 7 is a marker: finding it afterwards proves that the failed call wrote neither
        // result.
        rt::Decimal convertido = D("7"), tasa = D("7");
        std::string error = "0";
        EXPECT_FALSE(CruceExpo::CalculoCotizacion("EUR", "DOL", "17/12/2026", D("1"), "LIQ", "I",
                                                  convertido, tasa, error));
        EXPECT_EQ(error, c.silencioso);
        EXPECT_EQ(convertido, D("7"));
        EXPECT_EQ(tasa, D("7"));
        EXPECT_TRUE(host.Boxes().empty());

        // An empty error text switches the same call to message boxes, and the text must still be
        // empty afterwards.
        error.clear();
        EXPECT_FALSE(CruceExpo::CalculoCotizacion("EUR", "DOL", "17/12/2026", D("1"), "LIQ", "I",
                                                  convertido, tasa, error));
        EXPECT_EQ(error, "");
        ASSERT_EQ(Cajas().size(), 1u);
        EXPECT_EQ(Cajas()[0], c.caja);
        // Clearing the record lets the next case expect exactly one box again.
        host.ClearRecord();
    }
}

TEST_P(Cotizacion, NoAnswerGivesMessage16) {
    servicios.PorDefecto("sd_impco", testsupport::Vacia());
    server.Stop();
    rt::Decimal convertido, tasa;
    std::string error = "0";
    EXPECT_FALSE(CruceExpo::CalculoCotizacion("EUR", "DOL", "17/12/2026", D("1"), "LIQ", "I",
                                              convertido, tasa, error));
    EXPECT_EQ(error, "16 - Mensaje 16");
}

TEST_P(Cotizacion, HeldRatesAreFetchedOnceAndUsedWhateverTheDate) {
    // The scripted amounts are for 100 units, the quantity a rate fetch sends, so 95000.00 goes
    // with a rate of 950.
    Tasa("DOL", "PES", "95000.00", "950");
    Tasa("DOL", "USD", "100.00", "1");
    EXPECT_TRUE(CalculaCotiz::GetCotLiq().IsEmpty());
    rt::Decimal r;
    std::string error = "0";
    ASSERT_TRUE(CalculaCotiz::ConvLocal(D("2.5"), r, "I", error));
    // 2.5 times 950 is 2375. The second conversion uses the held rate, so the count stays at one
    // request.
    EXPECT_EQ(r, D("2375"));
    ASSERT_TRUE(CalculaCotiz::ConvLocal(D("1"), r, "I", error));
    EXPECT_EQ(Llamadas(), 1u);
    EXPECT_EQ(CalculaCotiz::GetCotLiq().ToDecimal(), D("950"));
    EXPECT_EQ(
        servicios.Pedidos("sd_impco")[0][0],
        (std::vector<std::string>{"DOL", "PES", "30/12/3000", "100.00", "PAG", "I", "P", "001"}));

    // Both rates take part: 3 dollars at 1 dollar per unit and 950 local per unit give 2850, and
    // back, 1900 gives 2. The two dates differ, yet no new request is made, because a held rate is
    // not tied to its date.
    ASSERT_TRUE(CalculaCotiz::ConvLiqDolar(D("3"), r, "01/01/2020", "I"));
    EXPECT_EQ(r, D("2850"));
    ASSERT_TRUE(CalculaCotiz::ConvDolarLiq(D("1900"), r, "01/01/2021", "I"));
    EXPECT_EQ(r, D("2"));
    EXPECT_EQ(Llamadas(), 2u);  // the dollar rate once, the liquidation rate still held

    // A fresh fetch replaces the held rate even while one is held.
    Tasa("DOL", "PES", "97000.00", "970");
    ASSERT_TRUE(CalculaCotiz::CotizacionLiq("30/12/3000", "I", error));
    EXPECT_EQ(CalculaCotiz::GetCotLiq().ToDecimal(), D("970"));
}

TEST_P(Cotizacion, EqualCodesHoldOneWithoutACallAndRoundHalfAwayFromZero) {
    // All three codes are now DOL. A rate between equal currencies is 1 and needs no request,
    // which the final count of zero confirms.
    tdb.Exec("UPDATE PTR SET CPTRNAT = 'DOL' WHERE CTPT IN ('DEVDOL', 'DEVLOC')");
    rt::Decimal r;
    std::string error = "0";
    // ConvDolar keeps 2.345 as it is, while ConvLiqDolar rounds it to 2.35, and -2.345 to -2.35,
    // away from zero.
    ASSERT_TRUE(CalculaCotiz::ConvDolar(D("2.345"), r, "", "I", error));
    EXPECT_EQ(r, D("2.345"));
    for (auto [monto, esperado] : {std::pair{"2.345", "2.35"}, {"-2.345", "-2.35"}}) {
        ASSERT_TRUE(CalculaCotiz::ConvLiqDolar(D(monto), r, "", "I"));
        EXPECT_EQ(r, D(esperado));
    }
    EXPECT_EQ(Llamadas(), 0u);
}

TEST_P(Cotizacion, ARateOfZeroFailsAndIsAskedForAgain) {
    tdb.Insert("ERR", {{"NUMERO", 30}, {"MENSAJE", "Mensaje 30"}});
    Tasa("DOL", "PES", "95000.00", "950");
    Tasa("DOL", "USD", "0.00", "0");
    rt::Decimal r = D("5");
    std::string error = "0";
    // A rate of 0 is reported as message 30 and leaves the result at 5. It does not count as held,
    // so the next conversion asks again.
    EXPECT_FALSE(CalculaCotiz::ConvDolar(D("10"), r, "", "I", error));
    EXPECT_EQ(error, "30 - Mensaje 30");
    EXPECT_EQ(r, D("5"));
    // This call fetches the liquidation rate first, which succeeds, and then fails on the dollar
    // rate.
    EXPECT_FALSE(CalculaCotiz::ConvLiqDolar(D("10"), r, "", "I"));  // shown
    EXPECT_EQ(Cajas(), (std::vector<std::string>{"2100 - Mensaje 2100|30 - Mensaje 30"}));
    EXPECT_EQ(r, D("5"));
    Tasa("DOL", "USD", "80.00", "0.8");
    error = "0";
    ASSERT_TRUE(CalculaCotiz::ConvDolar(D("10"), r, "", "I", error));
    // The new rate of 0.8 is accepted at once: 10 times 0.8 is 8.
    EXPECT_EQ(r, D("8"));
    EXPECT_EQ(Llamadas(), 4u);  // dollar, liquidation, dollar, dollar
}

TEST_P(Cotizacion, InstalledEntriesReachTheRatesAndAreDroppedOnReconnection) {
    tariff::Install();
    Tasa("DOL", "PES", "95000.00", "950");
    Tasa("DOL", "USD", "100.00", "1");
    rt::Decimal r;
    std::string error;
    // Goes through the installed slot, which passes no error text on; the result, 1 times 950,
    // shows that it reaches the real conversion.
    ASSERT_TRUE(later::CalculaCotiz::ConvLiqDolar(D("1"), r, "30/12/3000", error));
    EXPECT_EQ(r, D("950"));
    later::CalculaCotiz::LimpiaCotizaciones();
    // Clearing through the slot must empty the same held rate that the direct functions read.
    EXPECT_TRUE(CalculaCotiz::GetCotLiq().IsEmpty());
    rt::Decimal c, t;
    error = "0";
    ASSERT_TRUE(
        later::CruceExpo::CalculoCotizacion("DOL", "USD", "", D("1"), "LIQ", "I", c, t, error));
    EXPECT_EQ(t, D("1"));
    // The slots are global and outlive the fixture, so they are emptied for the tests that follow.
    later::CruceExpo::CalculoCotizacion.Install(nullptr);
    later::CalculaCotiz::LimpiaCotizaciones.Install(nullptr);
    later::CalculaCotiz::ConvLiqDolar.Install(nullptr);
}

TEKAL_ON_BOTH_ENGINES(Cotizacion);

}  // namespace
