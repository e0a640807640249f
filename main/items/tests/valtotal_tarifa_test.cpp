// The total validation with the real tariff call record and the real tariff control
// against the test tariff server: a budgeted item is stored and uploaded, an item whose
// taxable moment cannot be worked out is logged with 2217.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arancel/arancel.h"
#include "core/UtilFnc.h"
#include "core/frmErroresComp.h"
#include "core/later/TekalOfic.h"
#include "core/later/frmBatch.h"
#include "core/testing/instalaciones.h"
#include "items/Install.h"
#include "items/frmBatch.h"
#include "melquin/melquin.h"
#include "tariff/Install.h"
#include "tariff/tests/fixture.h"
#include "testsupport/tariff_server.h"

namespace {

using testsupport::TariffServer;

class ValTotalTarifaBase : public tarifftest::Tarifa {
  protected:
    using tarifftest::Tarifa::Tarifa;
    void SetUp() override {
        Tarifa::SetUp();
        arancel::RegisterClasses();
        melquin::RegisterClasses();
        Globales::gCodValido = "V";
        Globales::gCodInvalido = "I";
        // Both work files go under the test database's root, apart from any other batch log or
        // documents file.
        Globales::gPathBatchLog = (tdb.Root().Path() / "BATCHLOG.LOG").string();
        Globales::gPathPresupDoc = (tdb.Root().Path() / "PRESUPDOC.TEKAL").string();
        // Routes the service to the scripted server. The port is read from the running object,
        // which exists by now because fixture members are constructed before SetUp.
        tdb.Insert("SRV", {{"MAINHOST", "NODO1"},
                           {"SERVICE", "arasrv"},
                           {"SRVHOST", TariffServer::kHost},
                           {"PORT", tarifa.PortText()}});
        // T1 has its taxable-moment rule (the fixture's M2); T2 has none.
        tdb.Insert("STR", {{"ISTA", "IC04"},
                           {"CSTRTYPART", "T2"},
                           {"DSTREFF", rt::Date::Parse("01/01/2000")},
                           {"DSTRFIN", rt::Date::Parse("01/01/3001")}});
        tdb.Insert("STA", {{"ISTA", "IC04"},
                           {"DSTAEFF", rt::Date::Parse("01/01/2000")},
                           {"DSTAFIN", rt::Date::Parse("01/01/3001")}});
        // Rule rows without letters: no field check but the always-run ones applies.
        for (const char* t : {"T1", "T2"}) {
            tdb.Insert("GEA", {{"ISTA", "IC04"},
                               {"CARTTYP", t},
                               {"DGEAEFF", rt::Date::Parse("01/01/2000")},
                               {"DGEAFIN", rt::Date::Parse("01/01/3001")}});
        }
        // Both items start with CARTETA "I", so a "V" after the run can only have been written by
        // it.
        for (auto [nart, tipo] : {std::pair{"0001", "T1"}, std::pair{"0002", "T2"}})
            tdb.Insert("ART", {{"IDDT", tarifftest::kIddt},
                               {"NART", nart},
                               {"NARTEXT", nart},
                               {"CARTTYP", tipo},
                               {"CARTETA", "I"},
                               {"CARTSTUDEV", "I"},
                               {"IESPNCE", "8471.30.00.100A"},
                               {"CARTPAYORI", "200"},
                               {"CARTUNTDCL", "07"},
                               {"QARTUNTDCL", rt::Decimal(10)},
                               {"CARTUNTEST", "07"},
                               {"QARTUNTEST", rt::Decimal(10)},
                               {"QARTKGRNET", rt::Decimal(12)},
                               {"MARTFOB", rt::Decimal(100)}});
        items::Install();
        tariff::Install();
        // The comma expression sets the amount to zero and then returns true, so the call counts
        // as answered with nothing suspended.
        in.Instala(later::BatchFnc::MontoSuspension,
                   [](const rt::Decimal&, rt::Decimal& r) { return r = rt::Decimal(), true; });
        // Records the item number instead of sending anything; returning true reports the upload
        // as successful.
        in.Instala(later::TekalOfic::EnviarSegmento,
                   [this](const std::string&, const std::string& nart, int16_t, const std::string&,
                          std::string&, bool, bool) {
                       subidos.push_back(nart);
                       return true;
                   });
        // The default answer for this service, whatever the arguments of the request.
        servicios.PorDefecto("sd_edt", testsupport::Ok({{"12.5", "S"}}));
    }
    void TearDown() override {
        in.Quita();
        // Clears the global factory of tariff call records so that it does not carry over into the
        // next test.
        items::NuevoAraCall.Install(nullptr);
        Tarifa::TearDown();
    }

    TariffServer tarifa;
    coretest::Instalaciones in;
    std::vector<std::string> subidos;
};

class ValTotalTarifa : public testsupport::OnEngine<ValTotalTarifaBase> {};

TEST_P(ValTotalTarifa, OneItemIsBudgetedOnTheServerTheOtherLogs2217) {
    // One session's answers, enough for a single budget: 0002 must stop before it needs any. The
    // NTAX concept is what ends up as the LQA row checked below.
    tarifa.SetScript({TariffServer::Answer("UPOS", {{"CANAL", "R"}, {"VERIF", "S"}}),
                      TariffServer::Answer("NTAX", {{"010", "L", "", "10", "100", "1000", ""}}),
                      TariffServer::Answer("IMSG", {{"x", "MSG1"}})});
    std::vector<std::string> lista;
    // The modal handlers are registered before InitForm, because the form is shown and answered
    // inside that call.
    host.OnModal("frmBatch",
                 [](forms::Form& f) { static_cast<items::frmBatch&>(f).cmdValidar.UserClick(); });
    host.OnEveryModal("frmErroresComp", [&](forms::Form& f) {
        auto& e = static_cast<frmErroresComp&>(f);
        // List rows count from 1. Only the item and the operation are kept, so the comparison
        // below does not depend on the error's text.
        for (int i = 1; i <= e.lstErr.ItemCount(); ++i)
            lista.push_back(e.lstErr.Item(i).Text() + "|" + e.lstErr.Item(i).SubItem(1));
        e.cmdOk.UserClick();
    });
    later::frmBatch::InitForm("RED", tarifftest::kIddt);
    // Any message box fails the test, and its title and prompt are reported.
    for (const auto& b : host.Boxes()) ADD_FAILURE() << b.title << "|" << b.prompt;
    EXPECT_EQ(lista, (std::vector<std::string>{"0002|Presupuestando"}));
    auto s = tarifa.WaitSession();
    // Stops here when fewer than two messages arrived, since Text(1) below reads the second one.
    ASSERT_GE(s.messages.size(), 2u);
    // The item block read from ART: the position without its check letter, the quantity.
    EXPECT_NE(s.Text(1).find("IESPNCE\x02"
                             "8471.30.00.100\x03"),
              std::string::npos)
        << s.Text(1);
    // The literal is split after \x02 because a hex escape takes in every hex digit that follows;
    // joined, the 1 and 0 of the quantity would become part of the escape. The stored 10 travels
    // with two decimals.
    EXPECT_NE(s.Text(1).find("QARTUNTDCL\x02"
                             "10.00\x03"),
              std::string::npos);
    EXPECT_EQ(subidos, (std::vector<std::string>{"0001"}));
    // The server's concept is stored for the budgeted item; its state is valid.
    EXPECT_EQ(tdb.Count("LQA", "ILIQ = ? AND NART = '0001'", {tarifftest::kIddt}), 1);
    EXPECT_EQ(tdb.Scalar("SELECT CARTETA FROM ART WHERE NART = '0001'").ToString(), "V");
    EXPECT_EQ(tdb.Scalar("SELECT CARTETA FROM ART WHERE NART = '0002'").ToString(), "I");
}

}  // namespace

TEKAL_ON_BOTH_ENGINES(ValTotalTarifa);
