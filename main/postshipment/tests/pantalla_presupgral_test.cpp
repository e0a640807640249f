// What a broker sees of the post-shipment general budget: fPresupPost shown by the Qt host
// with a difference of liquidation to pay, on each of its three tabs, saved as pictures
// (copied to /tmp/postshipment-fPresupPost-<tab>.png).
#include <gtest/gtest.h>

#include <string>

#include "core/testing/core_db.h"
#include "forms/host.h"
#include "postshipment/fPresupPost.h"
#include "qtui/qt_host.h"
#include "testsupport/screenshot.h"
#include "testsupport/temp_root.h"

namespace {

class PantallaGralPostBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    testsupport::TempRoot root;
};

class PantallaGralPost : public testsupport::OnEngine<PantallaGralPostBase> {};

TEST_P(PantallaGralPost, fPresupPostEnSusSolapas) {
    qtui::QtHost host;
    fPresupPost p;
    std::vector<std::string> archivos;
    host.SetShownHook([&](forms::Form& f) {
        if (f.Name() != "fPresupPost") return;
        p.LaIddtextDesc.SetCaption("26001EC01000123R");
        const auto fila = [](forms::ListView& l, std::vector<std::string> t, bool total) {
            auto& it = l.AddItem(t[0]);
            for (size_t i = 1; i < t.size(); ++i) it.SetSubItem(static_cast<int>(i), t[i]);
            if (total) {
                it.SetBold(true);
                it.SetForeColor(192);
                it.SetSubItemBold(1, true);
                it.SetSubItemForeColor(1, 192);
            }
        };
        fila(p.LvLiqGen, {"Derecho de exportación", "1.234,50", "P", ""}, false);
        p.LvLiqGen.AddItem(".").SetBold(true);
        fila(p.LvLiqGen, {"TOTAL de la nueva liquidación ", "1.234,50"}, true);
        p.LvLiqGen.AddItem("Saldos a pagar por diferencia en la liquidación").SetBold(true);
        fila(p.LvLiqGen, {"Derecho de exportación", "34,50", "P", ""}, false);
        p.LvLiqGen.AddItem(".").SetBold(true);
        fila(p.LvLiqGen, {"TOTAL a Pagar", "34,50"}, true);
        fila(p.LvBen, {"Reintegro", "2,50", "PAG1"}, false);
        p.LvBen.AddItem(".").SetBold(true);
        fila(p.LvBen, {"TOTAL a Favor", "2,50"}, true);
        fila(p.LvSubCta, {"2026", "CTA", "EFE", "123", "34,50", "34,50"}, false);
        fila(p.LVGar, {"GAR000000001", "M1", "10,00", "10"}, false);
        p.LaSaldoPes.SetCaption(",00");
        p.LaTotSubCta.SetCaption(",00");
        p.LaTotGar.SetCaption("0,00");
        for (int tab = 0; tab < 3; ++tab) {
            p.TPGral.SetTabEnabled(tab, true);
            p.TPGral.SetTab(tab);
            forms::DoEvents();
            archivos.push_back(
                (root.Path() / ("fPresupPost-" + std::to_string(tab) + ".png")).string());
            qtui::SaveScreenshot(f, archivos.back());
        }
        f.Unload();
    });
    p.Show(forms::ShowMode::Modal);
    ASSERT_EQ(archivos.size(), 3u);
    for (size_t i = 0; i < archivos.size(); ++i)
        testsupport::VerificaCaptura(archivos[i],
                                     "postshipment-fPresupPost-" + std::to_string(i) + ".png");
}

TEKAL_ON_BOTH_ENGINES(PantallaGralPost);

}  // namespace
