// What a broker sees of the tariff control's dialogs: each shown by the Qt host and
// saved as a picture (copied to /tmp/arancel-<dialog>.png for a look).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "arancel/control.h"
#include "arancel/dialogs.h"
#include "qtui/qt_host.h"
#include "testsupport/screenshot.h"
#include "testsupport/temp_root.h"

namespace arancel {
namespace {

class Screens : public ::testing::Test {
  protected:
    // Saves the dialog once it is on screen, then lets `close` close it.
    void OnShown(const std::string& name, std::function<void(forms::Form&)> close) {
        host_.SetShownHook([this, name, close](forms::Form& f) {
            if (f.Name() != name) return;
            forms::DoEvents();
            file_ = (root_.Path() / (name + ".png")).string();
            qtui::SaveScreenshot(f, file_);
            close(f);
        });
    }
    void Check(const std::string& name) {
        ASSERT_FALSE(file_.empty()) << name << " was never shown";
        testsupport::VerificaCaptura(file_, "arancel-" + name + ".png");
    }
    testsupport::TempRoot root_;
    qtui::QtHost host_;
    std::string file_;
};

TEST_F(Screens, CSeleccionDlg) {
    OnShown("CSeleccionDlg",
            [](forms::Form& f) { static_cast<CSeleccionDlg&>(f).btnCancelar.UserClick(); });
    const std::vector<std::vector<std::string>> rows = {
        {"1", "8471.30.12.000 - Máquinas portátiles de peso inferior a 10 kg"},
        {"2", "8471.41.00.000 - Las demás que incluyan en la misma envoltura una unidad"},
        {"3", "8471.50.00.000 - Unidades de proceso"}};
    CSeleccionDlg d(nullptr, 0, true, rows);
    EXPECT_EQ(d.DoModal(), kSelectionCancelled);
    Check("CSeleccionDlg");
}

TEST_F(Screens, CDatoCompDlg) {
    CVedidozCtrl c;
    OnShown("CDatoCompDlg", [](forms::Form& f) {
        auto& d = static_cast<CDatoCompDlg&>(f);
        d.btnTerminar.UserClick();
    });
    CDatoCompDlg d(c, "PESO NETO", nullptr);
    EXPECT_EQ(d.DoModal(), kCancelValue);
    Check("CDatoCompDlg");
}

}  // namespace
}  // namespace arancel
