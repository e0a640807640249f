// The engine's module loaded on demand, in a process that does not link the engine: it
// is loaded when the first browser control gets its widget (its form's window is made),
// and a module that cannot be loaded is a clear error.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdlib>
#include <string>

#include "forms/forms.h"
#include "qtui/qt_host.h"
#include "qtweb/qtweb.h"
#include "rt/error.h"
#include "testsupport/logon_site.h"
#include "testsupport/mapped.h"
#include "testsupport/process.h"
#include "testsupport/temp_root.h"

namespace {

using testsupport::LibraryMapped;
using testsupport::LogonSite;

class frmPagina : public forms::Form {
  public:
    frmPagina() : Form("frmPagina") {
        SetClientSize(9015, 4500);
        WebBrowser1.OnDocumentComplete.Connect([this](const std::string&) { ++completed; });
    }
    forms::WebBrowser& WebBrowser1 = Add<forms::WebBrowser>("WebBrowser1", {0, 0, 9015, 4500});
    int completed = 0;
};

// Set in the environment of the process this test runs alone in.
constexpr const char* kSolo = "TEKAL_QTWEB_SOLO";

// Once the module is loaded, later loads do nothing: after a test that loaded it, this one
// runs alone, in a process started anew.
TEST(WebModule, AModuleThatCannotBeLoadedIsAClearError) {
    if (LibraryMapped("libtekal_qtweb_engine") && !std::getenv(kSolo)) {
        EXPECT_EQ(testsupport::process::RunTestAnew({std::string(kSolo) + "=1"}), 0);
        return;
    }
    EXPECT_EQ(qtweb::ModulePath().filename(), "libtekal_qtweb_engine.so");
    EXPECT_TRUE(std::filesystem::exists(qtweb::ModulePath())) << qtweb::ModulePath();
    const std::filesystem::path missing = "/nonexistent/libtekal_qtweb_engine.so";
    try {
        qtweb::LoadModule(missing);
        FAIL() << "loaded";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), 429);
        EXPECT_NE(e.Description().find("The web browser cannot be shown: its module " +
                                       missing.string() + " cannot be loaded ("),
                  std::string::npos)
            << e.Description();
    }
}

TEST(WebModule, TheEngineIsLoadedWithTheFirstBrowserControl) {
    testsupport::TempRoot root;
    LogonSite site(root.Path());
    qtui::QtHost host;
    qtweb::Install();
    EXPECT_FALSE(LibraryMapped("libQt6WebEngineCore"));
    EXPECT_FALSE(LibraryMapped("libtekal_qtweb_engine"));

    frmPagina form;
    form.Show();
    EXPECT_TRUE(LibraryMapped("libtekal_qtweb_engine"));
    EXPECT_TRUE(LibraryMapped("libQt6WebEngineCore"));
    ASSERT_NE(host.WidgetOf(form.WebBrowser1), nullptr);
    form.WebBrowser1.Navigate(site.Server().Url(LogonSite::kPagIni));
    QElapsedTimer t;
    t.start();
    while (form.completed == 0 && t.elapsed() < 60000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    ASSERT_GT(form.completed, 0);
    EXPECT_NE(form.WebBrowser1.DocumentText().find("Ingreso con clave fiscal"), std::string::npos)
        << form.WebBrowser1.DocumentText();
    form.Unload();
}

}  // namespace
