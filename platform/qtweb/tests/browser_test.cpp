// The browser control in the Qt host against the loopback logon pages: the real
// engine loads them, follows the redirect and reports each document with its address
// and text (a picture of the logon page is copied to /tmp/qtweb-logon.png).
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <filesystem>
#include <fstream>

#include "forms/forms.h"
#include "qtui/qt_host.h"
#include "qtweb/qtweb.h"
#include "testsupport/logon_site.h"
#include "testsupport/temp_root.h"

namespace {

using testsupport::LogonSite;

class frmWeb : public forms::Form {
  public:
    frmWeb() : Form("frmWeb") {
        SetCaption("Conexión con clave fiscal");
        SetClientSize(9015, 4785);
        WebBrowser1.OnDownloadBegin.Connect([this] { ++begins; });
        WebBrowser1.OnDocumentComplete.Connect(
            [this](const std::string& url) { completed.push_back(url); });
    }
    forms::PictureBox& Picture1 = Add<forms::PictureBox>("Picture1", {0, 0, 9015, 4500});
    forms::WebBrowser& WebBrowser1 =
        AddTo<forms::WebBrowser>(Picture1, "WebBrowser1", {-150, -300, 10000, 5000});
    forms::StatusBar& StbStatus = Add<forms::StatusBar>("StbStatus", {0, 4500, 9015, 285});
    int begins = 0;
    std::vector<std::string> completed;
};

// Runs the event loop until pred holds or the seconds are up.
bool WaitFor(const std::function<bool()>& pred, int seconds = 60) {
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > seconds * 1000) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// What a script in the page answers.
QVariant RunScript(QWebEngineView& view, const QString& script) {
    QVariant result;
    bool done = false;
    view.page()->runJavaScript(script, [&](const QVariant& v) {
        result = v;
        done = true;
    });
    EXPECT_TRUE(WaitFor([&] { return done; }, 30)) << script.toStdString();
    return result;
}

bool Contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

class QtBrowser : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { qtweb::Install(); }

    void SetUp() override {
        form_.Show();
        view_ = qobject_cast<QWebEngineView*>(host_.WidgetOf(form_.WebBrowser1));
        ASSERT_NE(view_, nullptr);
    }
    void TearDown() override { form_.Unload(); }

    // Submits the logon form, as the user's "Ingresar" does.
    void Submit() {
        RunScript(*view_,
                  "document.forms[0].usuario.value = '20123456786';"
                  "document.forms[0].clave.value = 'secreta';"
                  "document.forms[0].submit(); true");
    }
    std::string Location() const { return form_.WebBrowser1.LocationURL(); }

    testsupport::TempRoot root_;
    LogonSite site_{root_.Path()};
    qtui::QtHost host_;
    frmWeb form_;
    QWebEngineView* view_ = nullptr;
};

TEST_F(QtBrowser, WalksTheLogonPagesToTheFinalAddressWithTheToken) {
    forms::WebBrowser& web = form_.WebBrowser1;
    web.Navigate(site_.FirstUrl());
    ASSERT_TRUE(WaitFor([&] { return Contains(Location(), LogonSite::kPagIni); }))
        << "at " << Location();
    // The first page completed, then forwarded to the logon page.
    ASSERT_GE(form_.completed.size(), 2u);
    EXPECT_EQ(form_.completed.front(), site_.FirstUrl());
    EXPECT_EQ(form_.completed.back(), site_.Server().Url(LogonSite::kPagIni));
    EXPECT_GE(form_.begins, 2);
    EXPECT_TRUE(Contains(web.DocumentText(), "Ingreso con clave fiscal")) << web.DocumentText();

    // The logon box placed in the viewport: the model keeps the offsets, the widget
    // lies partly outside its container, which clips it.
    web.Move({-300, -300, 20000, 20000});
    QWidget* viewport = host_.WidgetOf(form_.Picture1);
    ASSERT_NE(viewport, nullptr);
    EXPECT_EQ(view_->mapTo(viewport, QPoint(0, 0)), QPoint(-20, -20));
    EXPECT_EQ(view_->size(), QSize(20000 / 15, 20000 / 15));
    EXPECT_LT(view_->visibleRegion().boundingRect().width(), viewport->width() + 1);
    QThread::msleep(300);
    QApplication::processEvents();
    const std::string picture = (root_.Path() / "logon.png").string();
    qtui::SaveScreenshot(form_, picture);
    EXPECT_GT(std::filesystem::file_size(picture), 1000u);
    std::error_code ec;
    std::filesystem::copy_file(picture, "/tmp/qtweb-logon.png",
                               std::filesystem::copy_options::overwrite_existing, ec);

    Submit();
    ASSERT_TRUE(WaitFor([&] { return Contains(Location(), LogonSite::kPagFin); }))
        << "at " << Location();
    // The redirect's address as it stands: the raw base64 of token and signature.
    const std::string final = LogonSite::kPagFin;
    EXPECT_EQ(Location(), site_.Server().Url(final + "?" + site_.FinalQuery()));
    EXPECT_EQ(form_.completed.back(), Location());
    EXPECT_TRUE(Contains(web.DocumentText(), "Ingreso correcto.")) << web.DocumentText();
    const auto posts = site_.Server().RequestsTo(LogonSite::kPagIni);
    ASSERT_FALSE(posts.empty());
    EXPECT_EQ(posts.back().method, "POST");
    EXPECT_EQ(posts.back().body, "usuario=20123456786&clave=secreta");
}

TEST_F(QtBrowser, ShowsTheRefusalAndTheCheckCodePage) {
    forms::WebBrowser& web = form_.WebBrowser1;
    site_.SetOutcome(testsupport::LogonOutcome::Refused);
    web.Navigate(site_.Server().Url(LogonSite::kPagIni));
    ASSERT_TRUE(WaitFor([&] { return Contains(Location(), LogonSite::kPagIni); }));
    const size_t before = form_.completed.size();
    Submit();
    ASSERT_TRUE(WaitFor([&] { return form_.completed.size() > before; }));
    EXPECT_TRUE(Contains(Location(), LogonSite::kPagIni));
    EXPECT_TRUE(Contains(web.DocumentText(), LogonSite::kRefusal)) << web.DocumentText();

    site_.SetOutcome(testsupport::LogonOutcome::CheckCode);
    Submit();
    ASSERT_TRUE(WaitFor([&] { return Contains(Location(), LogonSite::kPagCaptcha); }));
    EXPECT_TRUE(Contains(web.DocumentText(), "código de verificación")) << web.DocumentText();
}

TEST_F(QtBrowser, APageTheServerDoesNotHaveStillCompletesAtItsAddress) {
    form_.WebBrowser1.Navigate(site_.Server().Url("/nada?x=a+b%20c"));
    ASSERT_TRUE(WaitFor([&] { return !form_.completed.empty(); }));
    EXPECT_EQ(Location(), site_.Server().Url("/nada?x=a+b%20c"));  // escapes kept as sent
    EXPECT_TRUE(Contains(form_.WebBrowser1.DocumentText(), "No encontrado"));
}

TEST_F(QtBrowser, OpensNoWindowShowsNoContextMenuAndFollowsTheZoom) {
    forms::WebBrowser& web = form_.WebBrowser1;
    web.Navigate(site_.Server().Url(LogonSite::kPagIni));
    ASSERT_TRUE(WaitFor([&] { return Contains(Location(), LogonSite::kPagIni); }));
    const auto topLevels = QApplication::topLevelWidgets().size();
    // Even where scripts may open windows, none opens and nothing is loaded for it.
    view_->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
    RunScript(*view_, "window.open('/otra', '_blank'); true");
    QThread::msleep(300);
    QApplication::processEvents();
    EXPECT_TRUE(site_.Server().RequestsTo("/otra").empty());
    EXPECT_TRUE(Contains(Location(), LogonSite::kPagIni));
    EXPECT_EQ(QApplication::topLevelWidgets().size(), topLevels);
    EXPECT_EQ(view_->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_DOUBLE_EQ(view_->zoomFactor(), 1.0);
    web.SetTextZoom(forms::WebBrowser::kSmallestZoom);
    EXPECT_DOUBLE_EQ(view_->zoomFactor(), 0.7);
}

}  // namespace
