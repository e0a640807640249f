#include "core/Inicio.h"

#include <unistd.h>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "core/BCompartido.h"
#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/FMain.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/InstanciaUnica.h"
#include "core/LocInfo.h"
#include "core/MenuFnc.h"
#include "core/Recursos.h"
#include "core/Registry.h"
#include "core/UtilFnc.h"
#include "core/Version.h"
#include "core/frmSplash.h"
#include "forms/host.h"
#include "forms/tabstrip.h"
#include "rt/error.h"
#include "rt/folders.h"
#include "rt/text.h"

namespace Inicio {
namespace {

constexpr int kFin = 1;

InstanciaUnica& Instancia() {
    static InstanciaUnica instancia;
    return instancia;
}

std::function<void()>& FinSlot() {
    static std::function<void()> fin;
    return fin;
}

forms::Instance<frmSplash>& Splash() {
    static forms::Instance<frmSplash> splash;
    return splash;
}

// The program ends at start-up: no window stays, the database object is released.
int Termina() {
    Splash().Reset();
    Globales::SetDataBase(nullptr);
    Instancia().Suelta();
    return kFin;
}

}  // namespace

bool ServidorLocalInstalado() {
    try {
        const std::filesystem::path datos = rt::folders::Data();
        if (!std::filesystem::is_directory(datos)) return false;
        const std::filesystem::path prueba = datos / (".escritura-" + std::to_string(::getpid()));
        bool escrito = false;
        {
            std::ofstream f(prueba, std::ios::binary | std::ios::trunc);
            escrito = static_cast<bool>(f << 'x' << std::flush);
        }
        std::error_code ec;
        std::filesystem::remove(prueba, ec);
        return escrito;
    } catch (const std::exception&) {
        // No data folder to write in (rt::Error or a file-system failure).
        return false;
    }
}

int Main() {
    try {
        if (!LocInfo::ValidaConfigRegional()) {
            LocInfo::MuestraErrorConfigRegional();
            return kFin;
        }
        Globales::gAppKey = "TekalNovra";

        const std::string srv = Registry::RegGetString(Globales::gAppKey, "SRV");
        if ((srv.empty() || rt::UCase(srv) == "(LOCAL)") && !ServidorLocalInstalado()) {
            forms::MsgBox(Recursos::LoadResString(813), forms::mb::Critical, Globales::kTitulo);
            return kFin;
        }

        auto db = std::make_shared<CDataBase>();
        db->SetOperDate("30/12/3000");
        Globales::SetDataBase(db);
        Globales::gIddt.clear();
        Globales::gAduanaActual.clear();
        Globales::gTipoDest.clear();
        Globales::gErroresCargados = false;

        // A second start must not touch the running program's work files.
        if (!Instancia().Toma()) {
            forms::MsgBox(Recursos::LoadResString(10), forms::mb::Critical,
                          Recursos::LoadResString(Recursos::kSistema));
            return Termina();
        }

        Globales::gPathBatchLog = Registry::RegGetString(Globales::gAppKey, "EXE");
        Globales::gPathPresupDoc = Globales::gPathBatchLog;
        BMain::InitArchivosLog();
        Globales::gVersion = Version::GetVersion();

        if (!Splash()->InitForm()) return Termina();
        CargaInicial();

        BCompartido::AdoptaMarcasAnteriores();
        BCompartido::BorraDdtTerminadas();
        BCompartido::UnlockTodas();
        MenuFnc::MenuDesconectado();

        FMain& principal = FMain::Principal();
        principal.gpParam.clear();
        principal.Show(forms::ShowMode::Modeless);
        return 0;
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
        return Termina();
    }
}

void CargaInicial() {
    frmSplash& splash = *Splash();
    splash.Progreso(10);
    EsperaSplash();
    forms::DoEvents();
    Globales::DataBase().OpenDB("");
    forms::DoEvents();
    for (int p = 20; p <= 60; p += 10) splash.Progreso(p);
    forms::DoEvents();
    FMain& principal = FMain::Principal();
    principal.Load();
    ArmaCaption(principal);
    forms::DoEvents();
    splash.Progreso(70);
    forms::DoEvents();
    MenuFnc::DeshabilitaMenus();
    forms::DoEvents();
    splash.Progreso(100);
    Splash().Reset();  // and with it the hourglass
}

void EsperaSplash() {
    for (int i = 0; i <= 1000; ++i) {
        forms::DoEvents();
        forms::DoEvents();  // the repaint
        forms::DoEvents();
    }
}

namespace {
// The office's description as it was read last, and that office.
std::string gOficinaLeida, gDescripcionLeida;

// The caption with the office's description `descripcion`.
void PoneCaption(forms::Form& form, const std::string& descripcion) {
    std::string caption = Recursos::LoadResString(110) + " " + Version::GetVersionTexto();
    if (!Globales::gAduanaActual.empty()) {
        caption += " - " + Globales::gAduanaActual + " " + descripcion;
        if (!Globales::gIddt.empty()) caption += " - " + Globales::gIddt;
    }
    form.SetCaption(caption);
}

std::string DescripcionLeida() {
    return gOficinaLeida == Globales::gAduanaActual ? gDescripcionLeida : std::string();
}
}  // namespace

void ArmaCaption(forms::Form& form) {
    // With the database out of reach the caption is rebuilt all the same, with the office's
    // description as it was read last (no declaration's identifier left in it), and the
    // failure then goes on to the caller.
    if (Globales::gAduanaActual.empty()) return PoneCaption(form, "");
    try {
        const std::string descripcion = BMain::DescAduana(Globales::gAduanaActual);
        gOficinaLeida = Globales::gAduanaActual;
        gDescripcionLeida = descripcion;
    } catch (const rt::Error&) {
        PoneCaption(form, DescripcionLeida());
        throw;
    }
    PoneCaption(form, gDescripcionLeida);
}

void ArmaCaptionSinLeer(forms::Form& form) {
    PoneCaption(form, DescripcionLeida());
}

void HabilitaControl(forms::Control& control, bool habilitado, int tab) {
    if (tab != -1 && control.GetKind() == forms::Kind::TabStrip)
        static_cast<forms::TabStrip&>(control).SetTabEnabled(tab, habilitado);
    else
        control.SetEnabled(habilitado);
}

void MuestraMensajes(std::string& texto) {
    std::string salida;
    for (char c : texto) {
        if (c == '\n')
            salida += "\r\n";
        else
            salida += c;
    }
    if (!salida.empty() && salida.back() == '\r') salida.pop_back();
    texto = salida;

    FMain& f = FMain::Principal();
    f.TMsgs.SetText(texto);
    UtilFnc::CentrarForm(f.FMsgs);
    f.FMsgs.SetTop(f.FMsgs.Top() - 500);
    f.FMsgs.SetVisible(true);
    f.BMsgOk.SetFocus();
}

void SetFin(std::function<void()> fin) {
    FinSlot() = std::move(fin);
}

void Fin() {
    Instancia().Suelta();
    if (FinSlot()) FinSlot()();
}

}  // namespace Inicio
