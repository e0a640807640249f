// What a broker sees: the query of officialised declarations with its reply listed, shown
// by the Qt host against the test customs server and saved as a picture (copied to
// /tmp/upload-frmDecOfic.png).
#include <gtest/gtest.h>

#include <QApplication>

#include "qtui/qt_host.h"
#include "testsupport/screenshot.h"
#include "upload/tests/consulta.h"

namespace {

class PantallasBase : public uploadtest::Consulta {
  protected:
    using uploadtest::Consulta::Consulta;
    qtui::QtHost qt;  // the current host while it lives
};
class Pantallas : public testsupport::OnEngine<PantallasBase> {};

TEST_P(Pantallas, frmDecOficWithItsList) {
    const std::string archivo = (tdb.Root().Path() / "frmDecOfic.png").string();
    bool guardada = false;
    qt.SetShownHook([&](forms::Form& f) {
        if (f.Name() != "frmDecOfic") return;
        auto& d = static_cast<frmDecOfic&>(f);
        d.dqnDde.SetText("01/12/2026");
        d.cmdCons.UserClick();
        d.lstDec.UserClickItem(d.lstDec.Item(2));
        forms::DoEvents();
        qtui::SaveScreenshot(f, archivo);
        guardada = true;
        d.cmdExit.UserClick();
    });
    later::frmDecOfic::InitForm(principal);
    ASSERT_TRUE(guardada);
    testsupport::VerificaCaptura(archivo, "upload-frmDecOfic.png");
    EXPECT_EQ(later::frmDecOfic::gDeclaracion(), "26001IC04000001X");
}

TEKAL_ON_BOTH_ENGINES(Pantallas);

}  // namespace
