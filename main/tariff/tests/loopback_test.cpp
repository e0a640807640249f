// An item budget through the real tariff control against the test tariff server, the
// totals asked of "sd_edt" on the test customs server: what the server receives and
// what lands in the record.
#include <gtest/gtest.h>

#include "arancel/arancel.h"
#include "forms/form.h"
#include "server/TekalSrv.h"
#include "tariff/tests/fixture.h"
#include "testsupport/tariff_server.h"

namespace {

using namespace tarifftest;
using testsupport::Ok;
using testsupport::TariffServer;

class LoopbackBase : public Tarifa {
  protected:
    using Tarifa::Tarifa;
    void SetUp() override {
        Tarifa::SetUp();
        arancel::RegisterClasses();
        // The service row leads to the test server. `tarifa` is a member, built before `SetUp`
        // runs, so its port can be read here.
        tdb.Insert("SRV", {{"MAINHOST", "NODO1"},
                           {"SERVICE", "arasrv"},
                           {"SRVHOST", TariffServer::kHost},
                           {"PORT", tarifa.PortText()}});
        real = com::Create<arancel::IVedidoz>(arancel::kProgId);
        // Takes the place of the scripted control set by `Tarifa::SetUp`. The actions below put
        // their blocks on `real`, so the inherited item action, which fills `control`, has to be
        // replaced as well.
        r.Melquin = real;
        r.hWndForm = &ventana;
        r.CartPagReg = "N";
        r.CartCalDst = "N";
        r.Cartpayori = "200";
        // The loaders as the item form answers them: totals from "sd_edt", the blocks.
        anfitrion.acciones["LoadTotals"] = [this] {
            std::string indicador, error = "0";
            rt::Decimal valor;
            // A failed assertion leaves only this lambda, not the test: the record carries on and
            // `QartValst` keeps its earlier value.
            ASSERT_TRUE(TekalSrv::ConsultaEdt(r.Iespnce, "", r.Cartpayori, r.Cartpayori, "N",
                                              r.CartPagReg, r.CartCalDst, "I", valor, indicador,
                                              error));
            r.QartValst = valor;
        };
        anfitrion.acciones["LoadDDTData"] = [this] {
            auto gen = NuevasVars();
            gen->AddVar("DDDTOFICIA", "17122026", "");
            real->PutGen(gen);
        };
        anfitrion.acciones["LoadItemData"] = [this] {
            auto art = NuevasVars();
            art->AddVar("IESPNCE", r.Iespnce, "");
            // Sends the total that the "LoadTotals" action stored, so that event has to come
            // first. The 12.5 answered by "sd_edt" goes through `r.QartValst` and leaves as the
            // text "12.5".
            art->AddVar("QARTVALPST", r.QartValst.ToString(), "");
            real->PutArt(art);
        };
    }

    TariffServer tarifa;
    forms::Form ventana{"frmItem"};
    std::shared_ptr<arancel::IVedidoz> real;
};

class Loopback : public testsupport::OnEngine<LoopbackBase> {};

TEST_P(Loopback, TheServerGetsTheBlocksAndTheAnswersLandInTheRecord) {
    servicios.PorDefecto("sd_edt", Ok({{"12.5", "S"}}));
    int vueltas = 0;
    host.OnDoEvents([&] { ++vueltas; });
    tarifa.SetScript({[] {
                          auto s = TariffServer::Answer("UPOS", {{"CANAL", "R"}, {"VERIF", "S"}});
                          // The pause gives the waiting loop time to turn; with an immediate
                          // answer `vueltas` might still be 0 at the end of the test.
                          s.delay = std::chrono::milliseconds(300);
                          return s;
                      }(),
                      TariffServer::Answer("NTAX", {{"010", "L", "", "10", "100", "1000", ""}}),
                      TariffServer::Answer("IMSG", {{"x", "MSG1"}})});
    ASSERT_TRUE(r.PresupuestarItem()) << real->MsgError();
    auto s = tarifa.WaitSession();
    ASSERT_GE(s.messages.size(), 2u);
    const std::string ud = s.Text(1);
    // Byte 2 parts a name from its value and byte 3 parts one variable from the next. The literals
    // are split because a hex escape takes in all hex digits after it: "\x02" joined to "17122026"
    // would be read as one oversized character.
    EXPECT_NE(ud.find("DDDTOFICIA\x02"
                      "17122026\x03"
                      "IESPNCE\x02"
                      "8471.30.00.100A\x03"
                      "QARTVALPST\x02"
                      "12.5"),
              std::string::npos)
        << ud;
    EXPECT_EQ(servicios.Pedidos("sd_edt").size(), 1u);
    EXPECT_EQ(r.CArtCirvis, "R");
    EXPECT_EQ(r.CArtVerif, "S");
    EXPECT_EQ(r.LArtTXT, "MSG1@");
    ASSERT_EQ(r.Conceptos()->Count(), 1);
    // The single NTAX row yields one concept: its fifth field, 100, is the result, and its sixth,
    // 1000, becomes `MArtBasDiv`.
    EXPECT_DOUBLE_EQ(r.Conceptos()->Item(rt::Variant(int32_t(0)))->Result(), 100);
    EXPECT_EQ(r.MArtBasDiv, rt::Decimal(1000));
    EXPECT_GT(vueltas, 0);  // the host's loop ran while the server delayed
}

TEST_P(Loopback, ARefusalOfTheServerIsRaisedWithTheControlsText) {
    servicios.PorDefecto("sd_edt", Ok({{"12.5", "S"}}));
    tarifa.SetPriced({});  // STOP "Posicion sin tarifa"
    try {
        r.PresupuestarItem();
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), -9999);
        // The source reads from the inside out: the step that failed comes first, and the callers
        // follow in the order the error passed through them.
        EXPECT_EQ(e.Source(), "ExecAra - CAraCall.ExecVedidoz - CAraCall.PresupuestarItem");
        EXPECT_EQ(e.Description(), real->MsgError());
        EXPECT_FALSE(e.Description().empty());
    }
}

TEKAL_ON_BOTH_ENGINES(Loopback);

}  // namespace
