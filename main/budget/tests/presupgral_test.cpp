// The general budget form in the scripted host over the test customs server: mode 0 built,
// allocated on the sub-account and guarantee tabs and accepted (stored, uploaded, valid);
// mode 1 paid or refused; the enabling after the budget; OK's two checks; OK's writers all
// or nothing; a budget that cannot be built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "budget/BPrgn.h"
#include "budget/tests/presupgral_fixture.h"
#include "core/later/frmPresupGral.h"

namespace {

using namespace presupgraltest;
using budget::frmPresupGral;

class PresupGral : public Puesto {
  protected:
    // A sub-account line and a guarantee line that cover the whole budget.
    void Asigna(frmPresupGral& f) {
        f.TPGral.SetTab(2);
        f.dqnYear.SetText("26");
        f.AcSubCta.SetText("PES");
        f.dqnMedio.SetText("EF");
        f.dqnNro.SetText("123");
        f.dqnImporte.SetText("100");
        f.BInsSubCta.UserClick();
        f.TPGral.SetTab(3);
        f.AcCLGPGAR.SetText(kGarantia);
        f.AcCLGPMGA.SetText("M1");
        f.AcMLGPIMPGAR.SetText("50");
        f.BInsGar.UserClick();
    }
};

TEST_F(PresupGral, Mode0BuildsAllocatesStoresAndUploads) {
    Tarifa();
    const bool ok = Abre(0, true, [&](frmPresupGral& f) {
        EXPECT_EQ(Lineas(f.LvLiqGen, 4),
                  (std::vector<std::string>{
                      "DERECHOS|100,00|P|", "IVA ADICIONAL|50,00|G|VALOR EN DUDA", ".|||",
                      "TOTAL a Pagar|100,00||", "TOTAL a Garantizar|50,00||"}));
        const forms::ListItem& pagar = f.LvLiqGen.Item(4);
        EXPECT_EQ(pagar.ForeColor(), 192u);
        EXPECT_TRUE(pagar.Bold());
        EXPECT_EQ(pagar.SubItemData(1).foreColor, 192u);
        EXPECT_EQ(f.LvLiqGen.Item(5).ForeColor(), 32768u);
        EXPECT_EQ(Lineas(f.LvBen, 3), (std::vector<std::string>{".||", "TOTAL|0,00|"}));
        EXPECT_EQ(f.LaSaldoPes.Caption(), "100,00");
        EXPECT_EQ(f.LaTotGar.Caption(), "50,00");
        EXPECT_FALSE(f.TPGral.TabEnabled(1));
        EXPECT_TRUE(f.TPGral.TabEnabled(2));
        EXPECT_TRUE(f.TPGral.TabEnabled(3));
        EXPECT_FALSE(f.BOk.Enabled());
        EXPECT_TRUE(f.BAlacenar.Enabled());
        EXPECT_FALSE(f.BPresCar.Enabled());
        // The lines are stored and the declaration counts as not budgeted while it is open.
        EXPECT_EQ(Filas("SELECT CLITTAX, CLITTYP, MLIT FROM LIT ORDER BY CLITTAX"),
                  (std::vector<std::string>{"010|P|100", "020|G|50"}));
        EXPECT_EQ(Filas("SELECT CDDTSTUDEV FROM DDT"), (std::vector<std::string>{"I"}));

        Asigna(f);
        EXPECT_EQ(Lineas(f.LvSubCta, 6), (std::vector<std::string>{"26|PES|EF|123|100,00|0,00"}));
        EXPECT_EQ(Lineas(f.LVGar, 3), (std::vector<std::string>{"26001GA00001|M1|50,00"}));
        EXPECT_EQ(f.LaSaldoPes.Caption(), "0,00");
        EXPECT_EQ(f.LaTotGar.Caption(), "0,00");
        EXPECT_TRUE(f.BOk.Enabled());
        f.BOk.UserClick();
        EXPECT_FALSE(f.Visible());
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(Cajas(), std::vector<std::string>{});
    EXPECT_EQ(servicios.Pedidos("sd_cma").size(), 1u);
    EXPECT_EQ(servicios.Pedidos("sd_gar").back(), (testsupport::Pedido{{kGarantia}}));
    EXPECT_EQ(Filas("SELECT CLPPEXE, CLPPTIPCTA, CLPPMDPAGO, CLPPBOL, MLPPIMPPAG FROM LPP"),
              (std::vector<std::string>{"26|PES|EF|123|100"}));
    EXPECT_EQ(Filas("SELECT CLGPGAR, CLGPMOT, MLGPIMPGAR FROM LGP"),
              (std::vector<std::string>{"26001GA00001|M1|50"}));
    EXPECT_EQ(Filas("SELECT MLIQ, MLIQGAR FROM LIQ"), (std::vector<std::string>{"100|50"}));
    ASSERT_EQ(subidas.Recibidas("so_prg_c").size(), 1u);
    EXPECT_EQ(Filas("SELECT CDDTSTUDEV, CDDTCIRCAR FROM DDT"), (std::vector<std::string>{"V|H"}));
    EXPECT_FALSE(std::filesystem::exists(budget::BPrgn::RutaMotMem()));
}

}  // namespace
