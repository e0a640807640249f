/*
 * Drives a web logon by watching which page the browser has finished loading. Activation reads the
 * page addresses and sizes from the database and opens the first page; each completed document is
 * then matched against those addresses to end the flow, report a refusal or position the browser.
 * The final page's query goes to ProcesaToken, which writes the identity globals only after the
 * signature check succeeds. CallTrj learns the result from gNroSerieTarjeta, not from this form.
 */
#include "server/FConexionLDAP.h"

#include <filesystem>

#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/Registry.h"
#include "core/UtilFnc.h"
#include "forms/host.h"
#include "rt/date.h"
#include "rt/error.h"
#include "rt/text.h"
#include "server/TokenWebTekal.h"

namespace {

constexpr const char* kErrorGeneral =
    "Se Produjo un Error y no se pudo realizar la conexion. Intente nuevamente en unos minutos.";
constexpr const char* kErrorFirma =
    "Se Produjo un Error con la firma y no se pudo realizar la conexion. Intente nuevamente en "
    "unos minutos.";
constexpr const char* kAccesoDenegado = "Acceso Denegado al sistema";

// Ignores letter case. An empty part would match every text, so callers test for an empty address
// first.
bool Contiene(const std::string& texto, const std::string& parte) {
    return rt::UCase(texto).find(rt::UCase(parte)) != std::string::npos;
}

}  // namespace

FConexionLDAP::FConexionLDAP() : Form("FConexionLDAP") {
    SetCaption("Conexión con clave fiscal");
    SetBorderStyle(forms::FormBorder::FixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    SetClientSize(9015, 4785);
    OnActivate.Connect([this] { Form_Activate(); });
    WebBrowser1.OnDownloadBegin.Connect([this] { WebBrowser1_DownloadBegin(); });
    WebBrowser1.OnDocumentComplete.Connect(
        [this](const std::string& url) { WebBrowser1_DocumentComplete(url); });
}

void FConexionLDAP::CargaPaginas() {
    // Emptied first, so that without a valid row the addresses are blank and the sizes zero. The
    // row is valid from fdesde up to, but not including, fhasta.
    paginas_ = {};
    ado::RecordsetPtr rs;
    // The validity is compared with the program's clock; the user type is bound.
    const rt::Variant ahora(rt::Date::Now());
    if (!Globales::DataBase().GetRs(
            "SELECT curlpagconex, curlpagini, curlpagcaptcha, curlpagfin, npageposx, npageposy, "
            "nbrowseralto, nbrowserancho FROM URLTEKAL WHERE curltiptrj = ? AND fdesde <= ? AND "
            "fhasta > ?",
            {rt::Variant(Globales::gTipoUsuario), ahora, ahora}, rs))
        return;
    paginas_.conex = UtilFnc::NzStr(rs->Value("curlpagconex"));
    paginas_.ini = UtilFnc::NzStr(rs->Value("curlpagini"));
    paginas_.captcha = UtilFnc::NzStr(rs->Value("curlpagcaptcha"));
    paginas_.fin = UtilFnc::NzStr(rs->Value("curlpagfin"));
    // Null or empty columns count as zero.
    auto numero = [&](const char* columna) -> int32_t {
        const rt::Variant v = rs->Value(columna);
        return v.IsNull() || v.IsEmpty() ? 0 : v.ToLong();
    };
    paginas_.posX = numero("npageposx");
    paginas_.posY = numero("npageposy");
    paginas_.alto = numero("nbrowseralto");
    // The width is held in 16 bits, so the column must not exceed 32767.
    paginas_.ancho = rt::Variant(numero("nbrowserancho")).ToInteger();
}

void FConexionLDAP::Form_Activate() {
    CargaPaginas();
    Picture1.SetHeight(paginas_.alto);
    Picture1.SetWidth(paginas_.ancho);
    // The status bar sits right below the viewport, and the form adds room for its frame: a height
    // of 4500 and a width of 9015 give a form of 5150 by 9125.
    StbStatus.SetTop(paginas_.alto);
    SetHeight(Picture1.Height() + 650);
    SetWidth(Picture1.Width() + 110);
    Move({(forms::ScreenWidth() - Width()) / 2, (forms::ScreenHeight() - Height()) / 2, Width(),
          Height()});
    // Without a valid row nothing is opened; the user closes the window.
    if (!paginas_.conex.empty()) WebBrowser1.Navigate(paginas_.conex);
}

void FConexionLDAP::WebBrowser1_DownloadBegin() {
    StbStatus.SetPanelText(1, "Cargando...");
}

void FConexionLDAP::WebBrowser1_DocumentComplete(const std::string& url) {
    StbStatus.SetPanelText(1, "Listo.");
    // Splits at the first question mark: "/fin?token=A&sign=B" gives "/fin" and "token=A&sign=B".
    const size_t q = url.find('?');
    const std::string direccion = q == std::string::npos ? url : url.substr(0, q);
    const std::string query = q == std::string::npos ? "" : url.substr(q + 1);

    // Compared without the query, so a page that merely carries the final address as a parameter
    // does not end the flow. The captcha and logon pages are compared with the whole address.
    if (!paginas_.fin.empty() && Contiene(direccion, paginas_.fin)) {
        Hide();
        try {
            ProcesaToken(query);
        } catch (const rt::Error&) {
            // An error while handling the token ends here in a box, and the form is unloaded as
            // after a success.
            forms::MsgBox(kErrorGeneral, forms::mb::OKOnly, Globales::kTitulo);
        }
        Unload();
        return;
    }
    if (paginas_.ini.empty()) return;
    // The captcha page ends the attempt with a catalogue message; it is not shown for the user to
    // solve.
    if (!paginas_.captcha.empty() && Contiene(url, paginas_.captcha)) {
        Hide();
        Catalogo::MsgError(9213);
        Unload();
        return;
    }
    if (!Contiene(url, paginas_.ini)) {
        // A page of the flow other than the logon page: shown whole.
        WebBrowser1.Move({-5400, -1820, Picture1.Width() + 11000, Picture1.Height() + 2500});
        return;
    }
    // A denial can arrive under the logon page's own address, so only the page text reveals it.
    // This search is case-sensitive, and the page's text becomes the message.
    const std::string texto = WebBrowser1.DocumentText();
    if (texto.find(kAccesoDenegado) != std::string::npos) {
        Hide();
        forms::MsgBox(rt::Trim(texto), forms::mb::OKOnly, Globales::kTitulo);
        Unload();
        return;
    }
    // The logon page: its logon box placed in the viewport.
    WebBrowser1.Move({paginas_.posX, paginas_.posY, 20000, 20000});
    if (Globales::gTipoUsuario == "C" || Globales::gTipoUsuario == "S")
        WebBrowser1.SetTextZoom(forms::WebBrowser::kSmallestZoom);
}

void FConexionLDAP::ProcesaToken(const std::string& query) {
    // Token and signature as they stand in the address, escapes not decoded.
    std::string token, firma;
    // For "token=AB&sign=CD" the token starts at 6 and "&sign=" is found at 8, giving "AB" and,
    // from 14, "CD". Without "&sign=" the token runs to the end and the signature stays empty;
    // without "token=" both are empty.
    const size_t t = query.find("token=");
    if (t != std::string::npos) {
        const size_t desde = t + 6;
        const size_t s = query.find("&sign=", desde);
        token = query.substr(desde, s == std::string::npos ? std::string::npos : s - desde);
        if (s != std::string::npos) firma = query.substr(s + 6);
    }
    TokenWebTekal tk;
    tk.SetTokenBase64(token);
    tk.SetSignBase64(firma);
    const std::string clave =
        (std::filesystem::path(Registry::RegGetExe(Globales::gAppKey)) / "pubkey.pem").string();
    // Nothing of the token reaches the globals before this check. On refusal gNroSerieTarjeta
    // stays empty, as CallTrj left it, and the logon counts as failed.
    if (!tk.FirmaValida(clave)) {
        forms::MsgBox(kErrorFirma, forms::mb::OKOnly, Globales::kTitulo);
        return;
    }
    Globales::gCuit = tk.Cuit();
    Globales::gTipoAgente = tk.TipoAgente();
    Globales::gTipoUsuario = tk.TipoTarjeta();
    // The fixed prefix makes the identifier non-empty, which is what CallTrj takes as success.
    Globales::gNroSerieTarjeta =
        "LDAP" + tk.Cuil() + tk.TipoAgente() + tk.TipoTarjeta() + tk.Cuit() + tk.TimeStamp();
}
