// What a broker sees of the item group: each window shown by the Qt host and saved as a
// picture (copied to /tmp/items-<window>.png for a look).
#include <gtest/gtest.h>

#include "forms/host.h"
#include "items/frmDescrip.h"
#include "items/tests/buffer.h"
#include "qtui/qt_host.h"
#include "testsupport/screenshot.h"
#include "testsupport/temp_root.h"

namespace {

TEST(Pantallas, frmDescrip) {
    testsupport::TempRoot root;
    qtui::QtHost host;
    std::string archivo;
    host.SetShownHook([&](forms::Form& f) {
        if (f.Name() != "frmDescrip") return;
        forms::DoEvents();
        archivo = (root.Path() / "frmDescrip.png").string();
        qtui::SaveScreenshot(f, archivo);
        static_cast<frmDescrip&>(f).cmdOk.UserClick();
    });
    frmDescrip w;
    w.Load();
    itemstest::Buffer desc({{"OK"},
                            {"Máquinas automáticas para tratamiento o procesamiento de datos, "
                             "portátiles,\nde peso inferior o igual a 10 kg, que estén "
                             "constituidas, al menos, por una unidad central de proceso,\nun "
                             "teclado y un visualizador."}});
    ASSERT_TRUE(w.InitDesc(desc));
    itemstest::Buffer sufijos(
        {{"OK"}, {"AA(00)", "Marca"}, {"AB(00)", "Modelo"}, {"AF(00)", "Número de serie"}});
    ASSERT_TRUE(w.InitSuf(sufijos));
    std::string texto = w.txtDescrip.Text();
    w.InitDescGral(texto, nullptr);
    EXPECT_FALSE(w.Visible());
    ASSERT_FALSE(archivo.empty()) << "frmDescrip was never shown";
    testsupport::VerificaCaptura(archivo, "items-frmDescrip.png");
}

}  // namespace
