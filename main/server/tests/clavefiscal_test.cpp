// The fiscal-password logon in the scripted host: the pages of URLTEKAL walked from a
// table of addresses, the logon box placed in the viewport, the final page's signed
// token (made by the test logon site with its run-time key pair) and each way the
// attempt fails; the token check itself.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/Catalogo.h"
#include "core/testing/lanza_sin_servidor.h"
#include "rt/encoding.h"
#include "server/Conexion.h"
#include "server/FConexionLDAP.h"
#include "server/TokenWebTekal.h"
#include "server/tests/puesto.h"
#include "testsupport/logon_site.h"

namespace {

using testsupport::LogonSite;

constexpr const char* kBase = "https://clave.test";
const std::string kErrorFirma =
    "VOR|Se Produjo un Error con la firma y no se pudo realizar la conexion. Intente nuevamente "
    "en unos minutos.";
const std::string kErrorGeneral =
    "VOR|Se Produjo un Error y no se pudo realizar la conexion. Intente nuevamente en unos "
    "minutos.";

std::string Url(const std::string& path) {
    return kBase + path;
}

std::filesystem::path CarpetaPrograma() {
    const std::filesystem::path exe = Registry::RegGetExe(Globales::gAppKey);
    std::filesystem::create_directories(exe);
    return exe;
}

class ClaveFiscalBase : public servertest::Puesto {
  protected:
    using servertest::Puesto::Puesto;
    void SetUp() override {
        Puesto::SetUp();
        site = std::make_unique<LogonSite>(CarpetaPrograma());
        for (const char* tipo : {"T", "E", "P", "C", "S"}) Fila(tipo);
        tdb.Insert("ERR", {{"NUMERO", 9213}, {"MENSAJE", "Debe ingresar el código"}});
        host.AddPage(Url(LogonSite::kPagConex), "Redirigiendo", Url(LogonSite::kPagIni));
        host.AddPage(Url(LogonSite::kPagIni), "Ingreso con clave fiscal\nCUIT Clave Ingresar");
        Globales::gModoTarjeta = false;
        Globales::gTipoUsuario = "T";
    }
    void Fila(const char* tipo, rt::Date desde = rt::Date(2000, 1, 1),
              rt::Date hasta = rt::Date(3000, 1, 1), const std::string& ini = LogonSite::kPagIni,
              const std::string& captcha = LogonSite::kPagCaptcha,
              const std::string& fin = LogonSite::kPagFin) {
        tdb.Insert("URLTEKAL", {{"curltiptrj", tipo},
                                {"curlpagconex", Url(LogonSite::kPagConex)},
                                {"curlpagini", ini},
                                {"curlpagcaptcha", captcha},
                                {"curlpagfin", fin},
                                {"npageposx", -2500},
                                {"npageposy", -1200},
                                {"nbrowseralto", 4000},
                                {"nbrowserancho", 6000},
                                {"fdesde", desde},
                                {"fhasta", hasta}});
    }
    // The web logon opened by the identification; `usuario` is the user's part once
    // the logon page is up (the pages load as the engine reports them).
    bool Identifica(std::function<void(FConexionLDAP&)> usuario) {
        host.OnModal("FConexionLDAP", [this, usuario](forms::Form& f) {
            auto& w = static_cast<FConexionLDAP&>(f);
            host.LoadPages();
            if (w.IsLoaded()) usuario(w);
            if (w.IsLoaded()) host.LoadPages();
        });
        std::string cmd = "Conexion", tipo = "T", a, b, c, d;
        return Inicio::CallTrj(cmd, tipo, a, b, c, d, true, &FMain::Principal());
    }
    // The site's answer to the logon: the browser goes to where the post leads.
    void Entra(FConexionLDAP& w, const std::string& query) {
        const std::string fin = Url(std::string(LogonSite::kPagFin) + "?" + query);
        host.AddPage(fin, "Ingreso correcto.");
        w.WebBrowser1.Navigate(fin);
    }
    // A token of the given XML signed with the site's key.
    std::string Firmado(const std::string& xml) {
        const std::string bytes = rt::Utf8ToCp1252(xml);
        return "token=" + rt::Base64Encode(bytes) + "&sign=" + site->Keys().SignBase64(bytes);
    }

    std::unique_ptr<LogonSite> site;
};

class ClaveFiscal : public testsupport::OnEngine<ClaveFiscalBase> {};

TEST_P(ClaveFiscal, AValidTokenGivesTheIdentityAndTheLogonGoesOn) {
    const std::string id =
        "LDAP20123456786DESPC20123456786"
        "2026-12-17T10:30:00";
    farlos.Fixture().despachantes[servertest::kCuitTarjeta] = {id, "PEREZ JUAN", "X", "", "", {}};
    host.OnModal("FConexionLDAP", [this](forms::Form& f) {
        auto& w = static_cast<FConexionLDAP&>(f);
        EXPECT_EQ(w.Caption(), "Conexión con clave fiscal");
        host.LoadPages();
        // The logon page: its box at the row's offsets, the smallest text for "C".
        EXPECT_EQ(w.Picture1.Width(), 6000);
        EXPECT_EQ(w.Picture1.Height(), 4000);
        EXPECT_EQ(w.Height(), 4650);
        EXPECT_EQ(w.Width(), 6110);
        EXPECT_EQ(w.WebBrowser1.Left(), -2500);
        EXPECT_EQ(w.WebBrowser1.Top(), -1200);
        EXPECT_EQ(w.WebBrowser1.Width(), 20000);
        EXPECT_EQ(w.WebBrowser1.TextZoom(), forms::WebBrowser::kSmallestZoom);
        EXPECT_EQ(w.StbStatus.Panel(1).text, "Listo.");
        Entra(w, site->FinalQuery());
        host.LoadPages();
    });
    AceptaOficina();
    FMain::Principal().Comando("MnuConexClaveComp");

    EXPECT_EQ(host.Navigations(),
              (std::vector<std::string>{
                  Url(LogonSite::kPagConex), Url(LogonSite::kPagIni),
                  Url(std::string(LogonSite::kPagFin) + "?" + site->FinalQuery())}));
    EXPECT_FALSE(Globales::gModoTarjeta);
    EXPECT_EQ(Globales::gNroSerieTarjeta, id);
    EXPECT_EQ(Globales::gCuit, servertest::kCuitTarjeta);
    EXPECT_EQ(Globales::gTipoUsuario, "C");
    EXPECT_EQ(Globales::gTipoAgente, "DESP");  // the token's, kept at logon
    EXPECT_EQ(server.Calls("sd_conexion"), 1);
    EXPECT_TRUE(FMain::Principal().FMsgs.Visible());
    EXPECT_TRUE(host.Boxes().empty());  // no card reminder in password mode
    FMain::Principal().BMsgOk.UserClick();
    EXPECT_EQ(Estado(), "Fecha de Operación NOVRA: 17/12/2026");
    EXPECT_FALSE(Habilitado("MnuClave"));  // card mode only
}

// Each way an attempt ends without an identity: its message, and the logon fails.
TEST_P(ClaveFiscal, EachFailedAttemptShowsWhyAndIdentifiesNoOne) {
    LogonSite& s = *site;
    struct Caso {
        const char* nombre;
        std::function<void(FConexionLDAP&)> usuario;
        std::vector<std::string> cajas;
    };
    auto conQuery = [this](std::function<std::string()> query) {
        return [this, query](FConexionLDAP& w) { Entra(w, query()); };
    };
    const std::vector<Caso> casos = {
        {"forged signature",
         conQuery([&] {
             s.SetOutcome(testsupport::LogonOutcome::ForgedSignature);
             return s.FinalQuery();
         }),
         {kErrorFirma}},
        {"token not base64",
         conQuery([&] {
             std::string q = Firmado(s.TokenXml());
             q.replace(6, 1, "*");
             return q;
         }),
         {kErrorFirma}},
        {"no signature", conQuery([] { return std::string("token=QUJD"); }), {kErrorFirma}},
        {"no cuil in a signed token",
         conQuery([this] {
             return Firmado(
                 "<tokenTekal><cuit>20123456786</cuit><tage>DESP</tage>"
                 "<tipoTarjeta>T</tipoTarjeta><timestamp>1</timestamp></tokenTekal>");
         }),
         {kErrorGeneral}},
        {"signed text that is no XML",
         conQuery([this] { return Firmado("<tokenTekal><cuit>"); }),
         {kErrorGeneral}},
        {"check-code page",
         [this](FConexionLDAP& w) {
             host.AddPage(Url(LogonSite::kPagCaptcha), "Ingrese el código de verificación");
             w.WebBrowser1.Navigate(Url(LogonSite::kPagCaptcha));
         },
         {"Sistema Informático Novra - Error|9213 - Debe ingresar el código"}},
        {"refused",
         [this](FConexionLDAP& w) {
             const std::string denegado = Url(std::string(LogonSite::kPagIni) + "?error=1");
             host.AddPage(denegado, "  Acceso Denegado al sistema. Verifique su clave.  ");
             w.WebBrowser1.Navigate(denegado);
         },
         {"VOR|Acceso Denegado al sistema. Verifique su clave."}},
        {"window closed", [](FConexionLDAP& w) { w.Unload(); }, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        host.ClearRecord();
        s.SetOutcome(testsupport::LogonOutcome::Token);
        Globales::gCuit = "antes";
        Globales::gNroSerieTarjeta = "anterior";
        EXPECT_FALSE(Identifica([&](FConexionLDAP& w) { c.usuario(w); }));
        EXPECT_EQ(Cajas(), c.cajas);
        EXPECT_EQ(Globales::gNroSerieTarjeta, "");
        EXPECT_EQ(Globales::gCuit, "antes");
        EXPECT_EQ(forms::LoadedForms().size(), 1u);
    }
}

TEST_P(ClaveFiscal, AddressesCompareWithoutCaseAndTheFinalPageOnlyBeforeTheQuery) {
    tdb.Exec("DELETE FROM URLTEKAL");
    Fila("T", rt::Date(2000, 1, 1), rt::Date(3000, 1, 1), "/CLAVEFISCAL/LOGON",
         "/ClaveFiscal/Codigo", "/CLAVEFISCAL/FINAL");
    // The final page's text in the query of another page is not the final page.
    const std::string otra = Url("/otra?volver=/clavefiscal/final");
    host.AddPage(otra, "Otra página");
    EXPECT_FALSE(Identifica([&](FConexionLDAP& w) {
        EXPECT_EQ(w.WebBrowser1.Left(), -2500);  // the logon page found, in another case
        w.WebBrowser1.Navigate(otra);
        host.LoadPages();
        ASSERT_TRUE(w.IsLoaded());
        // A page of the flow other than the logon page is shown whole.
        EXPECT_EQ(w.WebBrowser1.Left(), -5400);
        EXPECT_EQ(w.WebBrowser1.Top(), -1820);
        EXPECT_EQ(w.WebBrowser1.Width(), 6000 + 11000);
        EXPECT_EQ(w.WebBrowser1.Height(), 4000 + 2500);
        // The check-code test looks at the whole address.
        const std::string codigo = Url("/otra?siguiente=/clavefiscal/codigo");
        host.AddPage(codigo, "Código");
        w.WebBrowser1.Navigate(codigo);
    }));
    EXPECT_EQ(Cajas(), (std::vector<std::string>{
                           "Sistema Informático Novra - Error|9213 - Debe ingresar el código"}));
    host.ClearRecord();
    EXPECT_TRUE(Identifica([&](FConexionLDAP& w) { Entra(w, site->FinalQuery()); }));
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_P(ClaveFiscal, OnlyCheckUsersGetTheSmallestText) {
    for (const char* tipo : {"T", "E", "P", "C", "S"}) {
        SCOPED_TRACE(tipo);
        Globales::gTipoUsuario = tipo;
        const bool chica = std::string(tipo) == "C" || std::string(tipo) == "S";
        EXPECT_FALSE(Identifica([&](FConexionLDAP& w) {
            EXPECT_EQ(w.WebBrowser1.TextZoom(),
                      chica ? forms::WebBrowser::kSmallestZoom : forms::WebBrowser::kNormalZoom);
            w.Unload();
        }));
    }
}

TEST_P(ClaveFiscal, WithoutAValidRowNothingOpens) {
    tdb.Exec("DELETE FROM URLTEKAL");
    const rt::Date hoy = rt::Date::Today();
    Fila("T", rt::Date(2000, 1, 1), hoy);                         // ended before now
    Fila("E", rt::Date::FromSeconds(hoy.Seconds() + 2 * 86400));  // from tomorrow on
    for (const char* tipo : {"T", "E", "P"}) {
        SCOPED_TRACE(tipo);
        Globales::gTipoUsuario = tipo;
        host.OnModal("FConexionLDAP", [](forms::Form& f) {
            EXPECT_EQ(static_cast<FConexionLDAP&>(f).Row().conex, "");
            f.Unload();
        });
        std::string cmd = "Conexion", t = "T", a, b, c, d;
        EXPECT_FALSE(Inicio::CallTrj(cmd, t, a, b, c, d, true, nullptr));
    }
    EXPECT_TRUE(host.Navigations().empty());
}

// The logon's pages read with the database server out of reach: the identification raises
// the server's error for the gesture's box (the connection command shows it) and the
// program goes on; once the server is back the logon opens. Before, the fatal-error path
// ended the program.
class ClaveFiscalEnElServidor : public testsupport::ServerOnly<ClaveFiscalBase> {};

TEST_F(ClaveFiscalEnElServidor, TheServerAwayAtTheLogonsPagesIsRaisedNotFatal) {
    Catalogo::SetFinPrograma([] { throw std::runtime_error("fin del programa"); });
    bool abierta = false;
    host.OnEveryModal("FConexionLDAP", [&](forms::Form& f) {
        abierta = true;
        f.Unload();
    });
    std::string cmd = "Conexion", t = "T", a, b, c, d;
    coretest::LanzaSinServidor(host, [&] { Inicio::CallTrj(cmd, t, a, b, c, d, true, nullptr); });
    abierta = false;
    EXPECT_FALSE(Inicio::CallTrj(cmd, t, a, b, c, d, true, nullptr));
    EXPECT_TRUE(abierta);
    host.ClearScript();
    Catalogo::SetFinPrograma(nullptr);
}

// The user type is bound, not built into the query.
TEST_P(ClaveFiscal, AUserTypeWithAQuoteFindsNoRow) {
    Globales::gTipoUsuario = "T' OR 'a'='a";
    host.OnModal("FConexionLDAP", [](forms::Form& f) { f.Unload(); });
    std::string cmd = "Conexion", t = "T", a, b, c, d;
    EXPECT_FALSE(Inicio::CallTrj(cmd, t, a, b, c, d, true, nullptr));
    EXPECT_TRUE(host.Navigations().empty());
}

TEST_P(ClaveFiscal, EscapesInTheAddressAreNotDecoded) {
    // A token whose base64 holds "+", sent escaped: the escape reaches the check as it
    // stands, so the signature does not match.
    testsupport::LogonIdentity ident;
    std::string query;
    for (int n = 0; query.find('+') == std::string::npos || query.find('+') > query.find("&sign=");
         ++n) {
        ident.timestamp = "2026-12-17T10:30:" + std::to_string(n);
        site->SetIdentity(ident);
        query = site->FinalQuery();
    }
    std::string escapado = query;
    escapado.replace(escapado.find('+'), 1, "%2B");
    EXPECT_FALSE(Identifica([&](FConexionLDAP& w) { Entra(w, escapado); }));
    EXPECT_EQ(Cajas(), std::vector<std::string>{kErrorFirma});
    host.ClearRecord();
    EXPECT_TRUE(Identifica([&](FConexionLDAP& w) { Entra(w, query); }));
    EXPECT_EQ(Globales::gNroSerieTarjeta.substr(Globales::gNroSerieTarjeta.size() - 2),
              ident.timestamp.substr(ident.timestamp.size() - 2));
}

// ---- The token check -------------------------------------------------------------

class Token : public ::testing::Test {
  protected:
    testsupport::TempRoot root;
    LogonSite site{root.Path()};
    std::string clave = (root.Path() / "pubkey.pem").string();

    void Carga(TokenWebTekal& tk, const std::string& xml) {
        const std::string bytes = rt::Utf8ToCp1252(xml);
        tk.SetTokenBase64(rt::Base64Encode(bytes));
        tk.SetSignBase64(site.Keys().SignBase64(bytes));
    }
};

TEST_F(Token, AValidSignatureFillsTheFiveElementsOnce) {
    TokenWebTekal tk;
    Carga(tk,
          "<?xml version=\"1.0\" encoding=\"windows-1252\"?><tokenTekal><cuit>1</cuit>"
          "<cuil>2</cuil><tage>DESP</tage><tipoTarjeta>T</tipoTarjeta>"
          "<timestamp></timestamp><otro>x</otro></tokenTekal>");
    EXPECT_EQ(tk.Cuit(), "");
    ASSERT_TRUE(tk.FirmaValida(clave));
    EXPECT_EQ(tk.Cuit(), "1");
    EXPECT_EQ(tk.Cuil(), "2");
    EXPECT_EQ(tk.TipoAgente(), "DESP");
    EXPECT_EQ(tk.TipoTarjeta(), "T");
    EXPECT_EQ(tk.TimeStamp(), "");
    // A true result is not checked again: the key file is no longer needed.
    std::filesystem::remove(clave);
    EXPECT_TRUE(tk.FirmaValida(clave));
}

TEST_F(Token, ASignatureOverOtherBytesOrAMissingKeyGivesFalse) {
    TokenWebTekal tk;
    Carga(tk, site.TokenXml());
    std::string otro = tk.TokenBase64();
    otro[10] = otro[10] == 'A' ? 'B' : 'A';
    tk.SetTokenBase64(otro);
    EXPECT_FALSE(tk.FirmaValida(clave));
    EXPECT_EQ(tk.Cuit(), "");

    TokenWebTekal sinClave;
    Carga(sinClave, site.TokenXml());
    EXPECT_FALSE(sinClave.FirmaValida((root.Path() / "no-hay.pem").string()));
    // A false result is checked again.
    EXPECT_TRUE(sinClave.FirmaValida(clave));
    EXPECT_EQ(sinClave.Cuit(), "20123456786");

    TokenWebTekal larga;
    Carga(larga, site.TokenXml());
    larga.SetSignBase64(rt::Base64Encode(std::string(3073, 'x')));
    EXPECT_FALSE(larga.FirmaValida(clave));
}

TEKAL_ON_BOTH_ENGINES(ClaveFiscal);

}  // namespace
