// What a broker sees: the table chooser, the progress form and the main window's restore
// panel shown by the Qt host and saved as pictures (copied to /tmp/tables-<window>.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/FMain.h"
#include "core/Globales.h"
#include "core/Registry.h"
#include "core/testing/core_db.h"
#include "forms/host.h"
#include "qtui/qt_host.h"
#include "tables/FrmPrgAux.h"
#include "tables/frmTablas.h"
#include "testsupport/screenshot.h"

namespace {

// Shows the forms in real Qt windows and checks a picture of each. The host's shown hook tells
// when a window is on screen: the chooser is ticked, saved and closed inside the hook, while the
// progress form and the main window only set a flag there and are saved afterwards by the test.
// Guarda writes each picture to the test's own folder, has it checked and notes its name.
class PantallasTablas : public coretest::CoreDb {
  protected:
    void Guarda(const forms::Form& f, const std::string& nombre) {
        const std::string archivo = (tdb.Root().Path() / (nombre + ".png")).string();
        qtui::SaveScreenshot(f, archivo);
        testsupport::VerificaCaptura(archivo, "tables-" + nombre + ".png");
        guardadas.push_back(nombre);
    }
    qtui::QtHost host;
    std::vector<std::string> guardadas;
};

// Saves a window once it is on screen, then lets `cierra` close it.
TEST_F(PantallasTablas, ChooserAndProgressForm) {
    host.SetShownHook([this](forms::Form& f) {
        if (f.Name() != "frmTablas") return;
        auto& t = static_cast<frmTablas&>(f);
        t.lstTablas.UserToggleCheck(0);
        t.lstTablas.UserToggleCheck(2);
        // Lets the window repaint, so that the picture shows the two ticks.
        forms::DoEvents();
        Guarda(f, "frmTablas");
        t.cmdCancel.Press();
    });
    forms::Form dueno("Dueno");
    frmTablas::Abre("T", dueno);
    host.SetShownHook(nullptr);

    FrmPrgAux p;
    bool mostrada = false;
    // Compares addresses, so another form being shown does not count.
    host.SetShownHook([&](forms::Form& f) { mostrada = mostrada || &f == &p; });
    p.Load();
    p.lblProgreso.SetCaption("BUR - Aduanas");
    p.barra.SetValue(33);
    p.lblPorc.SetCaption("33,33333 %");
    p.Show();
    // Bounded, so a window that never appears fails the assertion below instead of hanging the
    // test.
    for (int i = 0; i < 200 && !mostrada; ++i) forms::DoEvents();
    host.SetShownHook(nullptr);
    ASSERT_TRUE(mostrada);
    Guarda(p, "FrmPrgAux");
    p.Unload();
    // Also proves that the chooser's hook ran; without it the first name would be missing.
    EXPECT_EQ(guardadas, (std::vector<std::string>{"frmTablas", "FrmPrgAux"}));
}

TEST_F(PantallasTablas, RestorePanelOverTheMainWindow) {
    FMain& f = FMain::Principal();
    f.Load();
    bool mostrada = false;
    host.SetShownHook([&](forms::Form& forma) { mostrada = mostrada || &forma == &f; });
    f.Show();
    for (int i = 0; i < 200 && !mostrada; ++i) forms::DoEvents();
    ASSERT_TRUE(mostrada);
    host.SetShownHook(nullptr);
    // Centres the panel across and leaves a third of the free height above it: 900 high with a
    // panel of 300 gives a top of 200.
    f.picImp.Move({(f.Width() - f.picImp.Width()) / 2, (f.Height() - f.picImp.Height()) / 3,
                   f.picImp.Width(), f.picImp.Height()});
    f.lblImp.SetCaption("Recuperando Backup:  respaldo.zip ... Tabla:  DDT - Reg.: 120");
    f.pgrImp.SetValue(33);
    f.picImp.SetVisible(true);
    for (int i = 0; i < 20; ++i) forms::DoEvents();
    Guarda(f, "picImp");
    FMain::Reinicia();
    Globales::Reinicia();
}

}  // namespace
