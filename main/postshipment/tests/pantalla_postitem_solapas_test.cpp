// The post-shipment item form's "Cancelaciones" and "Insumos Comprados en plaza" tabs as
// the Qt host draws them, each with a line in its list, saved as pictures (copied to
// /tmp/postshipment-FPostItem-Cancelaciones.png and /tmp/postshipment-FPostItem-Insumos.png).
#include <gtest/gtest.h>

#include <string>

#include "postshipment/FPostCar.h"
#include "postshipment/FPostItem.h"
#include "postshipment/tests/pantalla_puesto.h"
#include "qtui/qt_host.h"
#include "testsupport/cajas_qt.h"
#include "testsupport/screenshot.h"

namespace {

class PantallaPostItemSolapas : public testsupport::OnEngine<pantallapost::PuestoItem> {};

TEST_P(PantallaPostItemSolapas, CancelacionesEInsumos) {
    qtui::QtHost host;
    testsupport::AceptaCajasQt cajas;  // accepts the reminder box once it is up
    FPostCar cubierta;
    std::vector<std::pair<std::string, std::string>> archivos;
    host.SetShownHook([&](forms::Form& f) {
        if (f.Name() != "FPostItem") return;
        auto& p = static_cast<FPostItem&>(f);
        p.LaIddtextDesc.SetCaption("26001EC01000123R");
        p.LaNartextDesc.SetCaption("0001");
        forms::ListItem& c = p.lstCancel.AddItem("26001IT04000002Y");
        const char* columnas[] = {"0001", "0001", "0101.10.00.000A", "4,500000", "CPP-7",
                                  "3",    "50,00"};
        for (int i = 0; i < 7; ++i) c.SetSubItem(i + 1, columnas[i]);
        p.acIddtApu.SetText("26001IT04000003R");
        p.lblDDDTVenSus.SetCaption("31/12/2026");
        p.lblQARTUNTDSP.SetCaption("54,500000");
        forms::ListItem& i = p.lVInsPlz.AddItem("FAC-1");
        i.SetSubItem(1, "20123456786");
        i.SetSubItem(2, "3920.10.00");
        i.SetSubItem(3, "1.234,50");
        for (auto [solapa, nombre] : {std::pair{2, "Cancelaciones"}, {3, "Insumos"}}) {
            p.StItem.SetTabEnabled(solapa, true);
            const int anterior = p.StItem.Tab();
            p.StItem.SetTab(solapa);
            p.StItem_Click(anterior);
            forms::DoEvents();
            const std::string archivo =
                (root.Path() / (std::string("FPostItem-") + nombre + ".png")).string();
            qtui::SaveScreenshot(f, archivo);
            archivos.emplace_back(archivo,
                                  std::string("postshipment-FPostItem-") + nombre + ".png");
        }
        p.BCancelar.UserClick();
    });
    FPostItem::Abre(cubierta, "SRVEXP0000000123", "26001EC01000123R", "V", "01/12/2026");
    ASSERT_EQ(archivos.size(), 2u);
    for (const auto& [archivo, copia] : archivos) testsupport::VerificaCaptura(archivo, copia);
}

TEKAL_ON_BOTH_ENGINES(PantallaPostItemSolapas);

}  // namespace
