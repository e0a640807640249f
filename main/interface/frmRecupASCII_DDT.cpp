/*
 * Lets the user pick the text file that a reading loads and hands back its full path in gArchivo.
 * Loading the form proposes the folder of the last accepted file, or the home folder when that one
 * is unset or has no files. The browse button fills the folder label and the name field; a name
 * can also be typed. Accepting completes the extension, checks the length, finds the file
 * regardless of case, and only then sets gArchivo, stores the folder and hides the form.
 * Cancelling hides it with gArchivo empty, so the caller reads the outcome there.
 */
#include "interface/frmRecupASCII_DDT.h"

#include <cstdlib>
#include <filesystem>

#include "core/Campos.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Registry.h"
#include "forms/host.h"
#include "rt/error.h"
#include "rt/text.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kTitulo = "Carga de un despacho";
constexpr const char* kError = "Error";
constexpr const char* kNoEncuentra = "No se encuentra el archivo";
constexpr const char* kLargo = "La longitud del nombre de archivo permite hasta 100 caracteres";
constexpr long kCancelError = 32755;
constexpr long kOfnHideReadOnly = 0x4;

// The user's home folder, where the original opened on "C:\".
std::string Inicio() {
    const char* home = std::getenv("HOME");
    // HOME may be unset or empty; "/" then keeps d non-empty, which back() needs. "/home/user"
    // becomes "/home/user/".
    std::string d = home && *home ? home : "/";
    if (d.back() != '/') d += '/';
    return d;
}

// The folder holds at least one ordinary file.
bool TieneArchivos(const std::string& carpeta) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(carpeta, ec))
        if (e.is_regular_file(ec)) return true;
    return false;
}

// The file of the folder whose name equals `nombre` regardless of case.
std::string BuscaSinCaso(const std::string& carpeta, const std::string& nombre) {
    std::error_code ec;
    const fs::path exacto = fs::path(carpeta) / nombre;
    // The exact name wins. The walk below serves the field's upper case: DESP.TXT finds desp.txt.
    // If several names differ only by case, the first one the folder yields is taken, in no fixed
    // order.
    if (fs::is_regular_file(exacto, ec)) return exacto.string();
    const std::string buscado = rt::UCase(nombre);
    for (const auto& e : fs::directory_iterator(carpeta, ec))
        if (e.is_regular_file(ec) && rt::UCase(e.path().filename().string()) == buscado)
            return e.path().string();
    return "";
}

void Critico(const char* texto) {
    forms::MsgBox(texto, forms::mb::Critical, kError);
}

}  // namespace

namespace LeeArchivo {

// Either slash counts, whichever comes last. "/datos/in/a.txt" gives "/datos/in/" and "a.txt";
// joining the two parts restores the path.
void SeparaCamino(const std::string& camino, std::string& carpeta, std::string& nombre) {
    const size_t corte = camino.find_last_of("/\\");
    if (corte == std::string::npos) {
        carpeta.clear();
        nombre = camino;
        return;
    }
    carpeta = camino.substr(0, corte + 1);
    nombre = camino.substr(corte + 1);
}

}  // namespace LeeArchivo

frmRecupASCII_DDT::frmRecupASCII_DDT() : Form("frmRecupASCII_DDT") {
    SetCaption(kTitulo);
    SetBorderStyle(forms::FormBorder::FixedDialog);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetClientSize(6495, 2055);
    Frame1.SetCaption("");
    Label1.SetCaption("Directorio actual:");
    LACaminoArchCompl.SetCaption("Archivo del despacho:");
    ACCaminoArchCompl.SetTypeMask(dorquin::CK_TIPOS::TText);
    ACCaminoArchCompl.SetTypeUse(dorquin::CK_TypeUse::TObligatory);
    ACCaminoArchCompl.SetUpperCase(true);
    ACCaminoArchCompl.SetTypeOfList(dorquin::CK_List::TButton);
    cmdCarga.DialogTitle = kTitulo;
    cmdCarga.Filter = "Archivos de despacho (*.txt)|*.txt";
    BAceptar.SetCaption("&Aceptar");
    // The button can be pressed without the obligatory field being validated, so BAceptar_Click
    // has to check the name itself.
    BAceptar.SetCausesValidation(false);
    BCancel.SetCaption("&Cancelar");
    BCancel.SetCancel(true);
    BCancel.SetCausesValidation(false);
    OnLoad.Connect([this] { Form_Load(); });
    Campos::Conecta(ACCaminoArchCompl);
    ACCaminoArchCompl.OnClickButton.Connect([this] { ACCaminoArchCompl_ClickButton(); });
    BAceptar.OnClick.Connect([this] { BAceptar_Click(); });
    BCancel.OnClick.Connect([this] { BCancel_Click(); });
}

void frmRecupASCII_DDT::Form_Load() {
    std::string carpeta;
    try {
        carpeta = Registry::RegGetString(Globales::gAppKey, "DirInterfaz");
    } catch (const rt::Error&) {
        carpeta.clear();
    }
    if (!carpeta.empty()) {
        if (carpeta.back() != '/') carpeta += '/';
        if (!TieneArchivos(carpeta)) carpeta = Inicio();
    } else {
        carpeta = Inicio();
    }
    lblDirectorio.SetCaption(carpeta);
    ACCaminoArchCompl.SetMaxLength(104);
}

void frmRecupASCII_DDT::ACCaminoArchCompl_ClickButton() {
    cmdCarga.FileName.clear();
    cmdCarga.InitDir = lblDirectorio.Caption();
    cmdCarga.Flags |= kOfnHideReadOnly;
    cmdCarga.CancelError = true;
    try {
        cmdCarga.ShowOpen();
    } catch (const rt::Error& e) {
        if (e.Number() == kCancelError) {
            ACCaminoArchCompl.SetFocus();
            ACCaminoArchCompl.SetSelStart(static_cast<int16_t>(rt::Len(ACCaminoArchCompl.Text())));
            ACCaminoArchCompl.SetSelLength(0);
        }
        return;
    }
    std::string carpeta, nombre;
    LeeArchivo::SeparaCamino(cmdCarga.FileName, carpeta, nombre);
    lblDirectorio.SetCaption(carpeta);
    // The 4 characters of ".txt" do not count: a name of 104 passes, one of 105 is refused. The
    // label already shows the new folder by then.
    if (rt::Len(nombre) - 4 > 100) {
        Critico(kLargo);
        ACCaminoArchCompl.SetFocus();
        return;
    }
    ACCaminoArchCompl.SetText(rt::UCase(nombre));
    ACCaminoArchCompl.SetSelStart(0);
    ACCaminoArchCompl.SetSelLength(static_cast<int16_t>(rt::Len(ACCaminoArchCompl.Text()) - 1));
    ACCaminoArchCompl.SetFocus();
}

void frmRecupASCII_DDT::BAceptar_Click() {
    std::string nombre;
    try {
        nombre = ACCaminoArchCompl.Text();
        if (nombre.empty()) {
            Critico(kNoEncuentra);
            ACCaminoArchCompl.SetFocus();
            return;
        }
        // Only a final .TXT, in upper or lower case, counts as the extension: "DESP" becomes
        // "DESP.TXT" and "A.DAT" becomes "A.DAT.TXT".
        if (rt::UCase(rt::Right(nombre, 4)) != ".TXT") {
            nombre += ".TXT";
            ACCaminoArchCompl.SetText(nombre);
        }
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
        return;
    }
    // The extension is in place here, so a dot is found. The length counts up to the first dot:
    // "A.B.TXT" gives 1, and ".TXT" gives 0 and is refused.
    const size_t punto = nombre.find('.');
    const long base = rt::Len(nombre.substr(0, punto));
    if (base < 1 || base > 100) {
        Critico(kLargo);
        ACCaminoArchCompl.SetFocus();
        return;
    }
    const std::string carpeta = lblDirectorio.Caption();
    const std::string ruta = BuscaSinCaso(carpeta, nombre);
    if (ruta.empty()) {
        Critico(kNoEncuentra);
        ACCaminoArchCompl.SetFocus();
        return;
    }
    // Takes the spelling found on disk, not the typed one. A refused name returns before this and
    // leaves gArchivo as it was.
    gArchivo = ruta;
    if (!carpeta.empty()) Registry::RegSetString(Globales::gAppKey, "DirInterfaz", carpeta);
    Hide();
}

void frmRecupASCII_DDT::BCancel_Click() {
    gArchivo.clear();
    Hide();
}
