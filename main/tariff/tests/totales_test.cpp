// The item's value-control totals over the test customs server's "sd_edt" and "sd_impco".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "forms/listview.h"
#include "server/tests/servidor.h"
#include "tariff/AraCallFnc.h"
#include "tariff/CalculaCotiz.h"

namespace {

using testsupport::Ok;

rt::Decimal D(const char* t) {
    return rt::Decimal::Parse(t);
}

class TotalesBase : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    void SetUp() override {
        servertest::Servidor::SetUp();
        melquin::RegisterClasses();
        // The tests script different rates for the same EUR to DOL pair (1.2, 0 and 2), so rates
        // are cleared here and again in TearDown to keep one test's rate out of the next.
        CalculaCotiz::LimpiaCotizaciones();
        db->SetOperDate("15/06/2025");
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        Globales::gCstaImpExp = "I";
        Ptr("IMPEXP", 0, "I");
        Ptr("IMPEXP", 1, "E");
        Ptr("DEVLIQ", 1, "DOL");
        call.Iddt = "04001IC04000001A";
        call.Nart = "0001";
        call.Iespnce = "8471.30.12.000A";
        call.Cartpayori = "212";
        call.Cartpayprc = "203";
        call.Cartuso = "01";
        call.CartPagReg = "N";
        call.CartCalDst = "N";
        call.cddtdevfob = "EUR";
        for (int i = 0; i < 12; ++i) lista->AddColumn("C" + std::to_string(i));
    }
    void TearDown() override {
        CalculaCotiz::LimpiaCotizaciones();
        servertest::Servidor::TearDown();
    }
    // "sd_edt" for the suffix given (sent with its "-"): the unit value and the indicator.
    void Edt(const std::string& sufijos, const std::string& valor, const std::string& indicador) {
        // The fixed arguments repeat the call's fields and gCstaImpExp as SetUp leaves them; a
        // change there has to be made here too, or the scripted request no longer matches.
        servicios.Responde("sd_edt",
                           {call.Iespnce, sufijos + "-", "212", "203", "01", "N", "N", "I"},
                           Ok({{valor, indicador}}));
    }
    // A sub-item line: FOB, converted FOB, quantity, unit value, indicator, suffixes, marker.
    void Linea(const char* fob, const char* fobLiq, const char* cantidad, const char* valst,
               const char* ind, const char* suf, const char* marca) {
        // The index in cols is the sub-item's index: 2 FOB, 6 converted FOB, 7 quantity, 8 unit
        // value, 9 indicator, 10 suffixes, 11 marker. Marker "S" keeps a line from being sent to
        // "sd_edt"; "N" has it checked.
        auto& l = lista->AddItem("x");
        const char* cols[] = {"", "", fob, "", "", "", fobLiq, cantidad, valst, ind, suf, marca};
        for (int i = 2; i < 12; ++i) l.SetSubItem(i, cols[i]);
    }
    size_t Llamadas(const char* servicio) { return servicios.Pedidos(servicio).size(); }

    items::CAraCallCampos call;
    std::unique_ptr<forms::ListView> lista = std::make_unique<forms::ListView>("LVSItem", 0);
};

class Totales : public testsupport::OnEngine<TotalesBase> {};

TEST_P(Totales, AnItemWithoutSubItems) {
    struct Caso {
        const char* impExp;
        const char *fob, *cantidad, *servidor;
        const char *unst, *valst, *garst, *recom, *estadistico;
    };
    // With quantity 10 the declared unit value is 100 / 10 = 10. An import is flagged when the
    // server's 12 is above it, an export when 8 is below it; garst is then the FOB and recom is
    // cantidad * valst, 10 * 12 = 120. An export with server value 0 takes its own 10 instead. An
    // import with quantity 0 is still flagged, with recom 0.
    const Caso casos[] = {
        {"I", "100", "10", "12", "10", "12", "100", "120", "120"},
        {"I", "100", "0", "5", "0", "5", "100", "0", "0"},
        {"E", "100", "10", "0", "10", "10", "0", "0", "100"},
        {"E", "100", "10", "8", "10", "8", "100", "80", "80"},
        {"E", "100", "10", "12", "10", "12", "0", "0", "120"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.impExp) + c.cantidad + "/" + c.servidor);
        Globales::gCstaImpExp = c.impExp;
        // A default answer is scripted because Edt ties its answer to "I", and impExp changes from
        // case to case.
        servicios.PorDefecto("sd_edt", Ok({{c.servidor, "S"}}));
        call.ConvMARTFOB = D(c.fob);
        call.QartuntEst = D(c.cantidad);
        call.CotDivisa = D("7");
        ASSERT_TRUE(AraCallFnc::TotalARANoSBT(call));
        EXPECT_EQ(call.QartUnst, D(c.unst));
        EXPECT_EQ(call.QartValst, D(c.valst));
        EXPECT_EQ(call.gTotFobgarst, D(c.garst));
        EXPECT_EQ(call.gTotFobRecom, D(c.recom));
        EXPECT_EQ(call.MontoFOBEstadistico, D(c.estadistico));
        EXPECT_TRUE(call.InvalidARA);
        EXPECT_EQ(call.CotDivisa, D("7")) << "no conversion here";
    }
    // The caller sees error 15 with that number's message; the server's own text "caido" does not
    // reach the description.
    servicios.PorDefecto("sd_edt", testsupport::Err("caido"));
    try {
        AraCallFnc::TotalARANoSBT(call);
        FAIL();
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), 15);
        EXPECT_EQ(e.Source(), "CallEdt - AraCallFnc.TotalARANoSBT");
        EXPECT_EQ(e.Description(), "Mensaje 15");
    }
}

TEST_P(Totales, ScreenLinesCheckOnlyWhatChangedAndFlagByTheReferenceValue) {
    Linea("", "100,00", "10", "12", "S", "", "S");  // already checked
    Linea("50", "", "6", "", "", "S2", "N");
    Edt("S2", "0", "N");
    servicios.Responde("sd_impco", {"EUR", "DOL"}, Ok({{"60", "1.2"}}));
    ASSERT_TRUE(AraCallFnc::TotalAraSBT(*lista, call));
    EXPECT_EQ(Llamadas("sd_edt"), 1u);
    const forms::ListItem& l2 = lista->Item(2);
    EXPECT_EQ(l2.SubItem(11), "S");
    EXPECT_EQ(l2.SubItem(6), "60,00");
    EXPECT_EQ(l2.SubItem(8), "0");
    EXPECT_EQ(l2.SubItem(9), "N");
    EXPECT_EQ(call.CotDivisa, D("1.2"));
    EXPECT_EQ(call.MontoFOBEstadistico, D("180"));
    EXPECT_EQ(call.QartUnst, D("10"));
    EXPECT_EQ(call.QartValst, D("12"));
    EXPECT_EQ(call.gTotFobgarst, D("100"));
    EXPECT_EQ(call.gTotFobRecom, D("120"));
    EXPECT_TRUE(call.InvalidARA) << "the last indicator that is not N";

    // Nothing flagged: both unit values are A / (B / A), no server call.
    lista->Clear();
    Linea("", "100,00", "4", "0", "N", "", "S");
    Linea("", "50,00", "3", "0", "N", "", "S");
    ASSERT_TRUE(AraCallFnc::TotalAraSBT(*lista, call));
    EXPECT_EQ(Llamadas("sd_edt"), 1u);
    // A adds the converted FOBs, B each quantity times its unit value. 50 / 3 has no exact decimal
    // form, so B repeats the divisions and products instead of being written as 150, and the
    // comparison can be exact.
    const rt::Decimal A = D("150"), B = D("4") * (D("100") / D("4")) + D("3") * (D("50") / D("3"));
    EXPECT_EQ(call.QartUnst, A / (B / A));
    EXPECT_EQ(call.QartValst, call.QartUnst);
    EXPECT_EQ(call.MontoFOBEstadistico, rt::Decimal());
    EXPECT_EQ(call.gTotFobgarst, rt::Decimal());
    EXPECT_FALSE(call.InvalidARA);
}

TEST_P(Totales, ScreenFailuresLeaveTheResultsAsTheyWere) {
    // 99 is a mark: finding it after both failures shows that a run stores this total only once
    // its lines have gone through.
    call.QartUnst = D("99");
    Linea("50", "", "6", "", "", "S2", "N");
    Edt("S2", "0", "N");
    servicios.Responde("sd_impco", {"EUR", "DOL"}, Ok({{"60", "0"}}));
    EXPECT_EQ(coretest::SourceOf([&] { AraCallFnc::TotalAraSBT(*lista, call); }),
              "CalculoCotizacion - AraCallFnc.TotalAraSBT")
        << "a rate of 0 is no rate";
    EXPECT_EQ(call.CotDivisa, rt::Decimal());
    EXPECT_EQ(call.QartUnst, D("99"));
    lista->Clear();
    // The marker "S" and an amount already converted leave nothing to ask the server, so the
    // failure comes from 60 / 0.
    Linea("", "60,00", "0", "0", "N", "", "S");
    try {
        AraCallFnc::TotalAraSBT(*lista, call);
        FAIL();
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), 11) << "a line without quantity";
    }
    EXPECT_EQ(call.QartUnst, D("99"));
}

TEST_P(Totales, DatabaseRowsAreAllCheckedAndStored) {
    auto sbt = [&](const char* isbt, const char* fob, const char* cant, const char* suf) {
        tdb.Insert("SBT", {{"IDDT", call.Iddt},
                           {"NART", "0001"},
                           {"ISBT", isbt},
                           {"MSBTFOB", D(fob)},
                           {"QSBTUNTEST", D(cant)},
                           {"CSBTSVL", suf}});
    };
    // Runs before any SBT row is inserted: having no rows is an error, not a total of zero.
    EXPECT_EQ(coretest::SourceOf([&] { AraCallFnc::TotalAraSBT_DB(call); }),
              "GetRs - AraCallFnc.TotalAraSBT_DB");
    sbt("0000", "0", "0", "OWN");  // the item's own suffixes, not a sub-item
    sbt("0001", "50", "10", "S1");
    sbt("0002", "50", "5", "S2");
    Edt("S1", "12", "S");
    Edt("S2", "0", "N");
    servicios.Responde("sd_impco", {"EUR", "DOL"}, Ok({{"100", "2"}}));
    ASSERT_TRUE(AraCallFnc::TotalAraSBT_DB(call));
    EXPECT_EQ(Llamadas("sd_edt"), 2u);
    // Each FOB of 50 is converted to 100. Row 0001 gives 10 * 12 = 120 and is flagged, as 12 is
    // above 100 / 10. Row 0002 has reference value 0 and counts as 5 * (100 / 5) = 100, in all
    // 220; only row 0001 enters the totals below.
    EXPECT_EQ(call.MontoFOBEstadistico, D("220"));
    EXPECT_EQ(call.QartUnst, D("10"));
    EXPECT_EQ(call.QartValst, D("12"));
    EXPECT_EQ(call.gTotFobgarst, D("100"));
    EXPECT_EQ(call.gTotFobRecom, D("120"));
    // Here the later "N" replaces the earlier "S", unlike the screen list, where the "S" stands.
    EXPECT_FALSE(call.InvalidARA) << "the last row's indicator";
    EXPECT_EQ(tdb.Count("SBT", "MSBTFOBDOL = 100"), 2);
    EXPECT_EQ(tdb.Scalar("SELECT QSBTVALST FROM SBT WHERE ISBT = '0001'").ToDecimal(), D("12"));
    ASSERT_TRUE(AraCallFnc::TotalAraSBT_DB(call));
    EXPECT_EQ(Llamadas("sd_edt"), 4u) << "every row on every run";
}

TEKAL_ON_BOTH_ENGINES(Totales);

}  // namespace
