// What a broker sees of the item group: each window shown by the Qt host and saved as a
// picture (copied to /tmp/items-<window>.png for a look).
#include <gtest/gtest.h>

#include "forms/host.h"
#include "items/FItem.h"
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

TEST(Pantallas, FItem) {
    testsupport::TempRoot root;
    qtui::QtHost host;
    std::vector<std::string> archivos;
    host.SetShownHook([&](forms::Form& f) {
        if (f.Name() != "FItem") return;
        auto& item = static_cast<items::FItem&>(f);
        item.AcNartext.SetText("0002");
        item.AcCarttyp.SetText("A");
        item.AcIespnce.SetText("8471.30.00.100A");
        item.AcCartuso.SetText("1");
        item.AcCartpayori.SetText("200");
        item.AcCartpayprc.SetText("203");
        item.LaCartetaDesc.SetCaption("VALIDO");
        item.AcMartfob.SetText("1.234,50");
        item.AcMartass.SetText("12,35");
        item.AcMartfle.SetText("24,69");
        item.AcCartuntdcl.SetText("07");
        item.AcQartuntdcl.SetText("4,00");
        item.AcMartunitar.SetText("308,62500");
        item.LaCartuntestDesc.SetCaption("07");
        for (int tab = 0; tab < 8; ++tab) {
            if (!item.Solapas().TabEnabled(tab)) continue;
            item.Solapas().SetTab(tab);
            forms::DoEvents();
            archivos.push_back((root.Path() / ("FItem-" + std::to_string(tab) + ".png")).string());
            qtui::SaveScreenshot(f, archivos.back());
        }
        item.Unload();
    });
    items::FItem f;
    f.Load();
    f.SetCaption("Item - Modificar");
    f.Show(forms::ShowMode::Modal);
    ASSERT_EQ(archivos.size(), 5u) << "FItem was never shown";
    for (size_t i = 0; i < archivos.size(); ++i)
        testsupport::VerificaCaptura(archivos[i], "items-FItem-" + std::to_string(i) + ".png");
}

TEST(Pantallas, FItemSubitems) {
    testsupport::TempRoot root;
    qtui::QtHost host;
    std::string archivo;
    host.SetShownHook([&](forms::Form& f) {
        if (f.Name() != "FItem") return;
        auto& item = static_cast<items::FItem&>(f);
        item.AcNartext.SetText("0002");
        item.AcCarttyp.SetText("A");
        item.AcIespnce.SetText("8471.30.00.100A");
        item.AcCartuntdcl.SetText("07");
        item.LaCartuntestDesc.SetCaption("07");
        const char* lineas[][4] = {{"10,00000", "3,00", "30,00", " "},
                                   {"50,00000", "2,00", "100,00", " "},
                                   {"12,50000", "8,00", "100,00", " "}};
        for (const auto& l : lineas) {
            forms::ListItem& fila = item.LVSItem.AddItem(l[0]);
            for (int c = 1; c <= 3; ++c) fila.SetSubItem(c, l[c]);
        }
        for (auto [campo, valor] :
             {std::pair{&item.AcSCant, 4}, {&item.acFob, 20}, {&item.dqnQsbtUntEst, 4}}) {
            campo->SetTypeUse(dorquin::CK_TypeUse::TOptional);
            campo->SetValue(rt::Decimal(valor));
        }
        item.lblPunit.SetCaption("5,00000");
        item.LaCantTotDesc.SetCaption("13,00");
        item.lblTOTFOB.SetCaption("230,00");
        item.LaCantEspTotDesc.SetCaption("0,00");
        item.Solapas().SetTab(4);
        forms::DoEvents();
        archivo = (root.Path() / "FItem-subitems.png").string();
        qtui::SaveScreenshot(f, archivo);
        item.Unload();
    });
    items::FItem f;
    f.Load();
    f.SetCaption("Item - Modificar");
    f.Show(forms::ShowMode::Modal);
    ASSERT_FALSE(archivo.empty()) << "FItem was never shown";
    testsupport::VerificaCaptura(archivo, "items-FItem-subitems.png");
}

}  // namespace
