// What a broker sees: the message list and one message, shown by the Qt host against the
// test customs server and saved as pictures (copied to /tmp/server-<window>.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "qtui/qt_host.h"
#include "server/frmMsgs.h"
#include "server/frmReadMsg.h"
#include "server/tests/puesto.h"
#include "testsupport/cajas_qt.h"
#include "testsupport/screenshot.h"

namespace {

template <class Base>
class EnQt : public Base {
  protected:
    using Base::Base;
    // Saves each window once it is on screen, then runs its step.
    void AlMostrar(std::map<std::string, std::function<void(forms::Form&)>> pasos) {
        qt.SetShownHook([this, pasos](forms::Form& f) {
            auto it = pasos.find(f.Name());
            if (it == pasos.end()) return;
            forms::DoEvents();
            const std::string archivo = (this->tdb.Root().Path() / (f.Name() + ".png")).string();
            qtui::SaveScreenshot(f, archivo);
            archivos[f.Name()] = archivo;
            it->second(f);
        });
    }
    void Verifica(const std::string& nombre) {
        ASSERT_TRUE(archivos.count(nombre)) << nombre << " was never shown";
        testsupport::VerificaCaptura(archivos[nombre], "server-" + nombre + ".png");
    }
    qtui::QtHost qt;  // the current host while it lives
    std::map<std::string, std::string> archivos;
};

class Pantallas : public testsupport::OnEngine<EnQt<servertest::Servidor>> {};
class PantallasConexion : public testsupport::OnEngine<EnQt<servertest::Puesto>> {};

TEST_P(Pantallas, frmMsgsAndfrmReadMsg) {
    Globales::gTipoUsuario = "E";
    servicios.Responde(
        "sd_gmsg", {Globales::gCuit},
        testsupport::Ok(
            {{"Aduana de Buenos Aires", "Vencimiento de garantía", "", "01/03/2017", "11"},
             {"Dirección General", "Nuevo régimen de pagos",
              "A partir del 1° de abril los pagos de liquidaciones se registran "
              "en línea.\rConsulte las instrucciones en la mesa de ayuda.",
              "02/03/2017", "12"},
             {"Dirección General", "Mantenimiento programado", "", "03/03/2017", "13"}}));
    AlMostrar({
        {"frmMsgs",
         [](forms::Form& f) {
             auto& m = static_cast<frmMsgs&>(f);
             m.lvwMsgs.UserDblClickItem(m.lvwMsgs.Item(2));
             m.cmdOk.UserClick();
         }},
        {"frmReadMsg", [](forms::Form& f) { static_cast<frmReadMsg&>(f).cmdOK.UserClick(); }},
    });
    frmMsgs::InitForm(nullptr, false);
    Verifica("frmMsgs");
    Verifica("frmReadMsg");
}

// A card logon in the Qt host: the card dialogs answered, the reminder box accepted, the
// logon dialog and then the main window with the messages to the declarant saved.
TEST_P(PantallasConexion, FConexionAndTheMainWindowWithTheMessages) {
    testsupport::AceptaCajasQt cajas;
    AlMostrar({
        {"FIngresTarj",
         [](forms::Form& f) { static_cast<trelvin::FIngresTarj&>(f).BOk.UserClick(); }},
        {"FBienvenido",
         [](forms::Form& f) {
             auto& w = static_cast<trelvin::FBienvenido&>(f);
             w.txtPwd.SetText(testsupport::SimCard::kHolderCode);
             w.bt_ok.UserClick();
         }},
        {"FConexion", [](forms::Form& f) { static_cast<FConexion&>(f).BOk.UserClick(); }},
    });
    FMain& principal = FMain::Principal();
    principal.Comando("MnuConex");
    cajas.Detiene();
    ASSERT_TRUE(principal.FMsgs.Visible());
    forms::DoEvents();
    const std::string archivo = (tdb.Root().Path() / "FMain.png").string();
    qtui::SaveScreenshot(principal, archivo);
    archivos["FMain"] = archivo;
    Verifica("FConexion");
    Verifica("FMain");
    EXPECT_EQ(Globales::gAduanaActual, "001");
}

TEKAL_ON_BOTH_ENGINES(Pantallas);
TEKAL_ON_BOTH_ENGINES(PantallasConexion);

}  // namespace
