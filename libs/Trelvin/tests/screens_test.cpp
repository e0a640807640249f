// What the broker sees: the four card dialogs shown by the Qt host and saved as
// pictures (copied to /tmp/trelvin-<form>.png for a look).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "qtui/qt_host.h"
#include "testsupport/screenshot.h"
#include "testsupport/temp_root.h"
#include "trelvin/card_forms.h"

namespace {

class Pantallas : public ::testing::Test {
  protected:
    // Saves the form once it is on screen, then lets `cierra` close it.
    void AlMostrar(const std::string& nombre, std::function<void(forms::Form&)> cierra) {
        host.SetShownHook([this, nombre, cierra](forms::Form& f) {
            if (f.Name() != nombre) return;
            forms::DoEvents();
            archivo = (root.Path() / (nombre + ".png")).string();
            qtui::SaveScreenshot(f, archivo);
            cierra(f);
        });
    }
    void Verifica(const std::string& nombre) {
        ASSERT_FALSE(archivo.empty()) << nombre << " was never shown";
        testsupport::VerificaCaptura(archivo, "trelvin-" + nombre + ".png");
    }
    static trelvin::Despachante Perez() {
        return {"20123456786",     "PEREZ JUAN CARLOS                  ", "T", "01", "15032003",
                "000AFF1002030405"};
    }
    testsupport::TempRoot root;
    qtui::QtHost host;
    std::string archivo;
};

TEST_F(Pantallas, CardRequestAndExtensionWarning) {
    AlMostrar("FIngresTarj",
              [](forms::Form& f) { static_cast<trelvin::FIngresTarj&>(f).BCancel.UserClick(); });
    trelvin::FIngresTarj ingreso;
    ingreso.Show(forms::ShowMode::Modal);
    EXPECT_FALSE(ingreso.G_Ok);
    Verifica("FIngresTarj");

    archivo.clear();
    AlMostrar("FTarjExt",
              [](forms::Form& f) { static_cast<trelvin::FTarjExt&>(f).BOk.UserClick(); });
    trelvin::FTarjExt aviso;
    aviso.Show(forms::ShowMode::Modal);
    EXPECT_TRUE(aviso.G_Ok);
    Verifica("FTarjExt");
}

TEST_F(Pantallas, PersonalCodeAndItsChange) {
    AlMostrar("FBienvenido", [](forms::Form& f) {
        auto& w = static_cast<trelvin::FBienvenido&>(f);
        EXPECT_EQ(w.lblCUIT.Caption(), "20-12345678-6");
        w.bt_cancel.UserClick();
    });
    trelvin::FBienvenido bienvenido;
    bienvenido.InitForm(Perez(), "D");
    Verifica("FBienvenido");

    archivo.clear();
    AlMostrar("FChkPasswd", [](forms::Form& f) {
        auto& w = static_cast<trelvin::FChkPasswd&>(f);
        w.bt_cancel.UserClick();
    });
    trelvin::FChkPasswd cambio;
    cambio.InitForm(Perez());
    Verifica("FChkPasswd");
}

}  // namespace
