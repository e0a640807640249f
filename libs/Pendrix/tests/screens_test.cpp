// The complementary-datum dialog as a broker sees it, shown by the Qt host and saved as a
// picture (copied to /tmp/pendrix-CDatoCompDlg.png for a look).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "forms/host.h"
#include "pendrix/dialog.h"
#include "qtui/qt_host.h"
#include "testsupport/screenshot.h"
#include "testsupport/temp_root.h"

namespace {

TEST(PendrixScreens, CDatoCompDlg) {
    testsupport::TempRoot root;
    qtui::QtHost host;
    std::string file;
    host.SetShownHook([&](forms::Form& f) {
        if (f.Name() != "CDatoCompDlg") return;
        auto& d = static_cast<pendrix::CDatoCompDlg&>(f);
        d.txt208.SetText("1250,75");
        forms::DoEvents();
        file = (root.Path() / "CDatoCompDlg.png").string();
        qtui::SaveScreenshot(f, file);
        d.cmd210.UserClick();
    });
    forms::Event<bool&, const std::string&, std::string&> event;
    pendrix::CDatoCompDlg dlg(event, "PESO NETO");
    dlg.DoModal(nullptr);
    ASSERT_FALSE(file.empty()) << "the dialog was never shown";
    testsupport::VerificaCaptura(file, "pendrix-CDatoCompDlg.png");
    EXPECT_EQ(dlg.Value(), std::nullopt);
}

}  // namespace
