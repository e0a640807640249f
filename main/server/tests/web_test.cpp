// The fiscal-password web logon in the Qt host: the web engine walks the loopback logon
// pages of URLTEKAL, the user's logon is posted from the logon page, and the final
// page's signed token gives the identity. The logon page is saved as a picture (copied
// to /tmp/server-FConexionLDAP.png).
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/Registry.h"
#include "qtui/qt_host.h"
#include "qtweb/qtweb.h"
#include "server/Conexion.h"
#include "server/FConexionLDAP.h"
#include "server/tests/servidor.h"
#include "testsupport/logon_site.h"
#include "testsupport/process.h"

namespace {

using testsupport::LogonSite;

class WebLogonBase : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    static void SetUpTestSuite() { qtweb::Install(); }

    void SetUp() override {
        Servidor::SetUp();
        ASSERT_EQ(Registry::InstallDefaults(Globales::gAppKey), 0);
        const std::filesystem::path exe = Registry::RegGetExe(Globales::gAppKey);
        std::filesystem::create_directories(exe);
        site = std::make_unique<LogonSite>(exe);
        tdb.Insert("URLTEKAL", {{"curltiptrj", "T"},
                                {"curlpagconex", site->FirstUrl()},
                                {"curlpagini", LogonSite::kPagIni},
                                {"curlpagcaptcha", LogonSite::kPagCaptcha},
                                {"curlpagfin", LogonSite::kPagFin},
                                {"npageposx", -300},
                                {"npageposy", -300},
                                {"nbrowseralto", 4500},
                                {"nbrowserancho", 9015},
                                {"fdesde", rt::Date(2000, 1, 1)},
                                {"fhasta", rt::Date(3000, 1, 1)}});
        Globales::gModoTarjeta = false;
        Globales::gTipoUsuario = "T";
    }

    std::unique_ptr<LogonSite> site;
    qtui::QtHost qt;  // the current host while it lives
};

class WebLogon : public testsupport::OnEngine<WebLogonBase> {};

// Set in the environment of the process the logon runs alone in.
constexpr const char* kSolo = "TEKAL_WEB_SOLO";

TEST_P(WebLogon, TheEngineWalksThePagesAndTheSignedTokenGivesTheIdentity) {
    // The program starts one web engine in its process; a second one in the same process
    // leaves some of the engine's own memory unreachable. A logon after another one in
    // this process runs alone, in a process started anew.
    static bool motorUsado = false;
    if (motorUsado && !std::getenv(kSolo)) {
        EXPECT_EQ(testsupport::process::RunTestAnew({std::string(kSolo) + "=1"}), 0);
        return;
    }
    motorUsado = true;
    const std::string foto = (tdb.Root().Path() / "FConexionLDAP.png").string();
    FConexionLDAP* web = nullptr;
    bool enviado = false;
    int listo = 0;
    QElapsedTimer reloj;
    reloj.start();
    QTimer paso;  // the user's part, once the logon page is placed
    QObject::connect(&paso, &QTimer::timeout, [&] {
        if (!web || enviado) return;
        if (reloj.elapsed() > 90000) {  // never reached: give up, the test fails
            enviado = true;
            web->Unload();
            return;
        }
        const forms::WebBrowser& b = web->WebBrowser1;
        if (b.LocationURL().find(LogonSite::kPagIni) == std::string::npos || b.Left() != -300)
            return;
        if (++listo < 5) return;  // let it paint
        enviado = true;
        EXPECT_EQ(b.TextZoom(), forms::WebBrowser::kNormalZoom);
        EXPECT_EQ(web->StbStatus.Panel(1).text, "Listo.");
        qtui::SaveScreenshot(*web, foto);
        auto* view = qobject_cast<QWebEngineView*>(qt.WidgetOf(web->WebBrowser1));
        ASSERT_NE(view, nullptr);
        view->page()->runJavaScript(
            "document.forms[0].usuario.value = '20123456786';"
            "document.forms[0].clave.value = 'secreta';"
            "document.forms[0].submit();");
    });
    qt.SetShownHook([&](forms::Form& f) {
        if (f.Name() != "FConexionLDAP") return;
        web = static_cast<FConexionLDAP*>(&f);
        paso.start(100);
    });
    std::string cmd = "Conexion", tipo = "T", a, b, c, d;
    const bool ok = Inicio::CallTrj(cmd, tipo, a, b, c, d, true, nullptr);
    paso.stop();
    qt.SetShownHook(nullptr);

    EXPECT_TRUE(ok);
    EXPECT_EQ(Globales::gNroSerieTarjeta,
              "LDAP20123456786DESPC20123456786"
              "2026-12-17T10:30:00");
    EXPECT_EQ(Globales::gCuit, "20123456786");
    EXPECT_EQ(Globales::gTipoUsuario, "C");
    EXPECT_EQ(Globales::gTipoAgente, "DESP");
    EXPECT_FALSE(site->Server().RequestsTo(LogonSite::kPagFin).empty());
    ASSERT_TRUE(std::filesystem::exists(foto));
    EXPECT_GT(std::filesystem::file_size(foto), 1000u);
    std::error_code ec;
    std::filesystem::copy_file(foto, "/tmp/server-FConexionLDAP.png",
                               std::filesystem::copy_options::overwrite_existing, ec);
}

TEKAL_ON_BOTH_ENGINES(WebLogon);

}  // namespace
