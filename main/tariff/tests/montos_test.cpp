// The item's amounts in the liquidation currency over the test customs server's rates,
// the cover totals, and the taxable-moment rules.
#include <gtest/gtest.h>

#include "tariff/tests/fixture.h"

namespace {

using namespace tarifftest;
using testsupport::Ok;

// Checks the conversion of an item's amounts and of the cover's totals, and the choice of the
// taxable moment. The fixture scripts the exchange answers and fills the record's declared
// amounts. The conversion tests write the currencies into the declaration's row, run the record's
// method and read back what it left in its fields. The log of sd_impco requests is checked along
// with the amounts, because it shows whether a rate was asked for or reused.
rt::Decimal D(const char* t) {
    return rt::Decimal::Parse(t);
}

class MontosBase : public Tarifa {
  protected:
    using Tarifa::Tarifa;
    void SetUp() override {
        Tarifa::SetUp();
        // An answer row holds the converted amount first and the rate second. The converted amount
        // is the same whatever amount is sent, so a 2000.00 in a result came from the server and
        // not from a multiplication by 2.
        servicios.Responde("sd_impco", {"EUR", "DOL"}, Ok({{"2000.00", "2"}}));
        servicios.Responde("sd_impco", {"BRL", "DOL"}, Ok({{"5.00", "0.5"}}));
        r.MARTFOB = D("100");
        r.MARTFLE = D("10");
        r.MARTASS = D("1");
        r.MARTAJUINC = D("4");
        r.MArtAjuDed = D("2");
        r.MDDTFLE = D("100");
        r.MDdtAss = D("10");
    }
    // The update has no condition and so reaches each stored declaration. An empty freight or
    // insurance currency means that the component follows the rate before it.
    void Monedas(const char* fob, const char* fle, const char* ass) {
        tdb.Exec("UPDATE DDT SET CDDTDEVFOB = ?, CDDTDEVFLE = ?, CDDTDEVASS = ?",
                 {rt::Variant(fob), rt::Variant(fle), rt::Variant(ass)});
    }
    // The log grows for the whole test, so a caller that converts several times has to skip the
    // entries it has already seen.
    std::vector<std::string> Consultadas() {
        // This local hides the fixture's record of the same name inside the function.
        std::vector<std::string> r;
        for (const auto& p : servicios.Pedidos("sd_impco")) r.push_back(p[0][0] + ">" + p[0][1]);
        return r;
    }
};

class Montos : public testsupport::OnEngine<MontosBase> {};

TEST_P(Montos, EachComponentReusesTheRateBeforeItOrAsksItsOwn) {
    struct Caso {
        const char *fob, *fle, *ass;
        std::vector<std::string> consultas;
        const char *cot, *fle_, *ass_, *mddtfle, *mddtass;
    };
    // In the last row the empty freight takes the fob's rate, but insurance that names EUR after
    // it asks again. ConvMARTASS is then 1 * 2 = 2, while MDdtAss becomes the 2000.00 of the
    // answer. In the first row all are in the liquidation currency, so the rate is 1 and nothing
    // is asked.
    const std::vector<Caso> casos = {
        {"DOL", "DOL", "DOL", {}, "1", "10", "1", "100", "10"},
        {"EUR", "", "", {"EUR>DOL"}, "2", "20", "2", "100", "10"},
        {"EUR", "EUR", "BRL", {"EUR>DOL", "BRL>DOL"}, "2", "20", "0.5", "100", "5.00"},
        {"EUR", "", "EUR", {"EUR>DOL", "EUR>DOL"}, "2", "20", "2", "100", "2000.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.fob) + "/" + c.fle + "/" + c.ass);
        Monedas(c.fob, c.fle, c.ass);
        const size_t antes = servicios.Pedidos("sd_impco").size();
        // A component that asks for its own rate overwrites its cover amount with the server's, so
        // both are put back before each row.
        r.MDDTFLE = D("100");
        r.MDdtAss = D("10");
        ASSERT_TRUE(r.MontosVedidoz());
        auto todas = Consultadas();
        EXPECT_EQ(std::vector<std::string>(todas.begin() + antes, todas.end()), c.consultas);
        const rt::Decimal tasa = D(c.cot);
        EXPECT_EQ(r.CotDivisa, tasa);
        EXPECT_EQ(r.ConvMARTFOB, D("100") * tasa);
        EXPECT_EQ(r.ConvMARTAJUINC, D("4") * tasa);
        EXPECT_EQ(r.ConvMARTFLE, D(c.fle_));
        EXPECT_EQ(r.ConvMARTASS, D(c.ass_));
        EXPECT_EQ(r.MDDTFLE, D(c.mddtfle));
        EXPECT_EQ(r.MDdtAss, D(c.mddtass));
        // For the second row the sum before the deduction is 2 + 20 + 200 + 8 = 230. Freight and
        // insurance are dereferenced because they can be unset.
        EXPECT_EQ(r.MArtBasImp, *r.ConvMARTASS + *r.ConvMARTFLE + r.ConvMARTFOB + r.ConvMARTAJUINC -
                                    r.ConvMARTJUDED);
        EXPECT_EQ(r.MArtBasDiv, r.MArtBasImp / tasa);
    }
}

TEST_P(Montos, TheCoefficientFormulaTakesOneForACoefficientOfZero) {
    Globales::gCstaImpExp = "E";
    // A default decimal is zero. The call writes the 1 back into the record, and freight and
    // insurance stay out of this base.
    r.Martcoefic = rt::Decimal();
    r.Martinstmp = D("3");
    ASSERT_TRUE(r.MontosVedidoz());
    EXPECT_EQ(r.Martcoefic, D("1"));
    EXPECT_EQ(r.MArtBasImp, D("99"));  // 100 + 4 - 2 - 3
}

TEST_P(Montos, FailuresNameTheirComponentAndLeaveTheStepsBefore) {
    // The fob step succeeds first with 100 * 2 = 200; the freight step then gets no row, only a
    // message.
    Monedas("EUR", "XXX", "DOL");
    servicios.Responde("sd_impco", {"XXX", "DOL"}, Ok({}, {"Moneda sin cotización"}));
    rt::Error e = Falla([&] { r.MontosVedidoz(); });
    EXPECT_EQ(e.Number(), -9999);
    EXPECT_EQ(e.Source(), "CalculoCotizacion[FLETE] - CAraCall.MontosVedidoz");
    EXPECT_EQ(e.Description(), "Moneda sin cotización [FLETE]");
    EXPECT_EQ(r.ConvMARTFOB, D("200"));
    EXPECT_FALSE(r.ConvMARTFLE) << "the freight step never set it";

    Monedas("DOL", "DOL", "DOL");
    later::BatchFnc::MontoSuspension.Install(
        [](const rt::Decimal&, rt::Decimal&) { return false; });
    e = Falla([&] { r.MontosVedidoz(); });
    EXPECT_EQ(e.Source(), "CalculaMartmondsp - CAraCall.MontosVedidoz");
    EXPECT_EQ(e.Description(), "Error al calcular el monto disponible.");

    // The suspension hook still returns false here, yet the missing declaration is what is
    // reported: the row is read before that step.
    tdb.Exec("DELETE FROM DDT");
    e = Falla([&] { r.MontosVedidoz(); });
    EXPECT_EQ(e.Source(), "GetRs - CAraCall.MontosVedidoz");
    EXPECT_EQ(e.Description(), "No se encuentra la declaración");
}

TEST_P(Montos, AFobRateOfZeroIsADivisionByZero) {
    Monedas("EUR", "", "");
    // MArtBasDiv is the base divided by the fob rate, so a zero rate surfaces as runtime error 11
    // and not as the -9999 of a failed lookup.
    servicios.Responde("sd_impco", {"EUR", "DOL"}, Ok({{"0.00", "0"}}));
    rt::Error e = Falla([&] { r.MontosVedidoz(); });
    EXPECT_EQ(e.Number(), 11);
    EXPECT_EQ(e.Description(), "Division by zero");
}

TEST_P(Montos, TheTaxableMomentFollowsTheDestinationAndItemTypeRule) {
    struct Caso {
        const char* regla;
        const char* arribo;
        const char* djv;
        const char* esperado;
    };
    // M4 falls back to 17/12/2026 when there is no arrival date, but M5 has no such fallback and
    // leaves the field empty. A rule text that is not recognised keeps the earlier value.
    const std::vector<Caso> casos = {
        {"M1", "", "", ""},           {"M2", "", "", "17/12/2026"},
        {"M3", "", "", ""},           {"M4", "01/12/2026", "", "01/12/2026"},
        {"M4", "", "", "17/12/2026"}, {"M5", "", "05/12/2026", "05/12/2026"},
        {"M5", "", "", ""},           {"OTRA", "", "", "previa"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regla);
        Str(c.regla);
        // The marker tells a rule that clears the field from one that leaves it alone.
        r.Dartimponi = "previa";
        r.Dddtarvtrn = c.arribo;
        r.Dddtdjv = c.djv;
        r.CalcMomentoImponible();
        EXPECT_EQ(r.Dartimponi, c.esperado);
    }
    r.Carttyp = "T9";  // no rule: unchanged
    r.CalcMomentoImponible();
    EXPECT_EQ(r.Dartimponi, "previa");
}

TEST_P(Montos, TheCoverTotalsConvertFobFreightAndInsurance) {
    tdb.Insert("ART", {{"IDDT", kIddt}, {"NART", "0001"}, {"MARTBASIMP", D("10.5")}});
    tdb.Insert("ART", {{"IDDT", kIddt}, {"NART", "0002"}, {"MARTBASIMP", D("4.5")}});
    Monedas("EUR", "BRL", "EUR");
    // The number 0000 selects the cover instead of an item; its base is the sum of the items'
    // bases, 10.5 + 4.5 = 15.
    r.Nart = "0000";
    ASSERT_TRUE(r.MontosVedidozPrg());
    EXPECT_EQ(r.MDdtBasImp, D("15"));
    EXPECT_EQ(r.ConvMDDTFOB, D("2000.00"));
    EXPECT_EQ(r.CotDivisa, D("2"));
    EXPECT_EQ(r.ConvMARTFLE, D("5.00"));
    EXPECT_EQ(r.ConvMARTASS, D("10"));       // as declared
    EXPECT_EQ(r.ConvMDDTASS, D("2000.00"));  // converted
    EXPECT_EQ(Consultadas(), (std::vector<std::string>{"EUR>DOL", "BRL>DOL", "EUR>DOL"}));
    EXPECT_EQ(servicios.Pedidos("sd_impco")[0][0][3], "1000.00");
}

TEST_P(Montos, ACoverCallRunsTheSharedStepsAndAFailedFobLookupStopsIt) {
    r.Nart = "0000";
    r.MDDTFOB = D("1000");
    Respuesta a;
    a.lqa = {{"010", 30, 1000, "P", 3, "", 0}};
    control->respuestas.push_back(a);
    EXPECT_TRUE(r.PresupuestarCaratula().ToBool());
    EXPECT_EQ(r.CotDivisa, D("1"));
    EXPECT_EQ(r.Conceptos()->Count(), 1);
    // A cancelled load gives an Empty variant, which is neither true nor an error.
    anfitrion.cancela = {"LoadDDTData"};
    EXPECT_TRUE(r.PresupuestarCaratula().IsEmpty());

    Monedas("XXX", "", "");
    servicios.Responde("sd_impco", {"XXX", "DOL"}, Ok({}, {"Sin cotización"}));
    rt::Error e = Falla([&] { r.PresupuestarCaratula(); });
    // Each level appends its own name to the source, so the step that failed reads first.
    EXPECT_EQ(e.Source(),
              "CalculoCotizacion[FOB] - CAraCall.MontosVedidozPrg - CAraCall.PresupuestarCaratula");
    EXPECT_EQ(e.Description(), "Sin cotización");
}

TEKAL_ON_BOTH_ENGINES(Montos);

}  // namespace
