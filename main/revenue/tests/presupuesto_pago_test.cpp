// The main window's payment of a pending liquidation with this group installed: the picker
// downloads the liquidation from "sd_liq" on the test customs server and hands it to the
// general budget's payment mode, which shows its lines; afterwards nothing of it is left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "budget/tests/presupgral_fixture.h"
#include "core/Catalogo.h"
#include "core/FMain.h"
#include "revenue/Install.h"
#include "revenue/frmLiqMan.h"
#include "testsupport/customs_recaudacion.h"

namespace {

using budget::frmPresupGral;
using presupgraltest::kImportador;

class PagoPendienteBase : public presupgraltest::Puesto {
  protected:
    using presupgraltest::Puesto::Puesto;
    void SetUp() override {
        Puesto::SetUp();
        revenue::Install();
        liq = "26001LQMA000001" + Catalogo::LetraControl("26001LQMA000001");
        declaracion = "26001IC04000123" + Catalogo::LetraControl("26001IC04000123");
        recaudacion.Pendiente(declaracion, liq);
        recaudacion.Liquidacion(
            liq, {{liq, "EXE", "001", "IC04", "1", "", liq, kImportador, Globales::gCuit, "", declaracion,
                   "", "I", "", "", "", "", "", "", "DOL", "", "100", "50"},
                  {liq, "010", "P", "100", "", "", "", ""},
                  {liq, "020", "G", "50", "", "", "M1", ""}});
    }
    void TearDown() override {
        later::frmLiqMan::InitForm.Install(nullptr);
        Puesto::TearDown();
    }
    std::string liq, declaracion;
    testsupport::Recaudacion recaudacion{server};
};

class PagoPendiente : public testsupport::OnEngine<PagoPendienteBase> {};

TEST_P(PagoPendiente, ThePickedLiquidationReachesThePaymentModeAndIsDroppedAfter) {
    host.OnModal("frmLiqMan", [&](forms::Form& f) {
        auto& p = static_cast<frmLiqMan&>(f);
        p.dqnIddt.SetText(declaracion);
        p.cmdOk.UserClick();
    });
    int16_t modo = -1;
    std::string cuit, iddt;
    long lineas = -1;
    host.OnModal("frmPresupGral", [&](forms::Form& f) {
        auto& b = static_cast<frmPresupGral&>(f);
        modo = b.gModo;
        cuit = b.gCuitImpExp;
        iddt = Globales::gIddt;
        lineas = tdb.Count("LIT", "ILIQ = ?", {liq});
        b.BCancel.UserClick();
    });
    // "&Recaudación" > "&Pagar/Garantizar una liquidación pendiente", as the user clicks it.
    FMain::Principal().Show();
    forms::Menu* menu = FMain::Principal().FindMenu("MnuPagGar");
    ASSERT_NE(menu, nullptr);
    for (forms::Menu* m = menu; m; m = m->Parent()) m->SetEnabled(true);
    ASSERT_TRUE(menu->UserClick());
    EXPECT_EQ(Cajas(), std::vector<std::string>{});
    EXPECT_EQ(modo, 1);
    EXPECT_EQ(cuit, kImportador);
    EXPECT_EQ(iddt, liq);
    EXPECT_EQ(lineas, 2);
    EXPECT_EQ(Globales::gIddt, "");
    EXPECT_EQ(tdb.Count("LIQ"), 0);
    EXPECT_EQ(tdb.Count("LIT"), 0);
    EXPECT_EQ(recaudacion.Pedidos("sd_liq"),
              (std::vector<testsupport::Pedido>{{{declaracion, "1"}}, {{liq, "0"}}}));
}

}  // namespace

TEKAL_ON_BOTH_ENGINES(PagoPendiente);
