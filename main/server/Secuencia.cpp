#include "server/Secuencia.h"

#include <string>

#include "core/BCompartido.h"
#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/FMain.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Inicio.h"
#include "core/LocInfo.h"
#include "core/MenuFnc.h"
#include "core/TekalInfo.h"
#include "core/Version.h"
#include "core/later/Presupuesto.h"
#include "core/later/Telecarga.h"
#include "forms/host.h"
#include "rt/error.h"
#include "server/Conexion.h"
#include "server/FConexion.h"

namespace Secuencia {
namespace {

constexpr const char* kNoDisponible = "Funcionalidad no disponible";
constexpr const char* kTituloNovra = "TEKAL NOVRA";

bool Ofrecido(const char* codigo) {
    return Globales::DataBase().NatPtr("MNLDAP", codigo) == 1;
}

void Habilita(const char* menu, bool habilitado) {
    FMain::Principal().FindMenu(menu)->SetEnabled(habilitado);
}

void NoDisponible() {
    forms::MsgBox(kNoDisponible, forms::mb::Information, kTituloNovra);
}

}  // namespace

void MnuConex_Click() {
    Habilita("MnuConex", true);
    if (Ofrecido("O")) {
        Habilita("MnuConex", false);
        NoDisponible();
        return;
    }
    Globales::gModoTarjeta = true;
    Conectar();
}

void ConectarClaveFiscal() {
    Habilita("MnuConexClave", false);
    Habilita("MnuConexUsuEsp", false);
    if (Ofrecido("F")) {
        Habilita("MnuConexClave", true);
        Habilita("MnuConexUsuEsp", true);
    } else if (Ofrecido("O")) {
        Habilita("MnuConexClave", true);
        Habilita("MnuConexUsuEsp", true);
        Habilita("MnuConex", false);
    } else {
        NoDisponible();
        return;
    }
    Globales::gModoTarjeta = false;
    Conectar();
}

void Conectar() {
    FMain& principal = FMain::Principal();
    if (!LocInfo::ValidaConfigRegional()) {
        Globales::DataBase().Disconnect();
        principal.Unload();
        LocInfo::MuestraErrorConfigRegional();
        Inicio::Fin();
        return;
    }
    MenuFnc::DeshabilitaMenus();
    std::string tipo = TekalInfo::GetTekalTipo();
    std::string serieAnt, nroOfic, fechaOfic, ver;
    std::string cmd = "Conexion";
    if (!Inicio::CallTrj(cmd, tipo, serieAnt, nroOfic, fechaOfic, ver, true, &principal)) {
        MnuDescon_Click();
        return;
    }
    if (Globales::gModoTarjeta)
        forms::MsgBox(kTarjetaEnLector, forms::mb::Information, kTituloAdvertencia);
    std::string mensajes;
    {
        FConexion dialogo;
        dialogo.Show(forms::ShowMode::Modal, &principal);
        if (!dialogo.gOk) {
            MnuDescon_Click();
            return;
        }
        mensajes = dialogo.gMsg;
    }  // the dialog is unloaded here
    if (mensajes.empty()) {
        ConectarTekal();
        return;
    }
    // The sequence goes on with "&Ok" of the messages panel.
    Inicio::MuestraMensajes(mensajes);
}

void ConectarTekal() {
    bool bajadas = false;
    try {
        bajadas = later::Telecarga::Telecargar();
    } catch (const rt::Error& e) {
        // The download not built yet: said, and the workstation stays disconnected.
        Frontera::MuestraError(e);
    }
    if (!bajadas) {
        MnuDescon_Click();
        return;
    }
    BMain::CargaCodigos();
    if (later::CalculaCotiz::LimpiaCotizaciones.Disponible())
        later::CalculaCotiz::LimpiaCotizaciones();
    Inicio::ArmaCaption(FMain::Principal());
    MenuFnc::MenuConectado();
}

void BMsgOk_Click() {
    FMain& principal = FMain::Principal();
    principal.FMsgs.SetVisible(false);
    forms::DoEvents();  // the main window repainted
    ConectarTekal();
}

void MnuDescon_Click() {
    // The menus first: when their state cannot be read the workstation stays connected.
    MenuFnc::MenuDesconectado();
    Globales::gDescHabil.clear();
    Globales::gNodoActual.clear();
    Globales::gAduanaActual.clear();
    if (!Globales::gIddt.empty()) {
        BCompartido::UnlockDDT(Globales::gIddt);
        Globales::gIddt.clear();
    }
    Globales::DataBase().SetOperDate("30/12/3000");
    if (later::CalculaCotiz::LimpiaCotizaciones.Disponible())
        later::CalculaCotiz::LimpiaCotizaciones();
    Globales::gVersion = Version::GetVersion();
    Inicio::ArmaCaption(FMain::Principal());
    FMain::Principal().StatusNovra("");
}

void MnuClave_Click() {
    Globales::gModoTarjeta = true;
    forms::Hourglass reloj;
    std::string tipo = TekalInfo::GetTekalTipo();
    std::string cmd = "ChkPass", serieAnt, nroOfic, fechaOfic, ver;
    Inicio::CallTrj(cmd, tipo, serieAnt, nroOfic, fechaOfic, ver, false, nullptr);
}

}  // namespace Secuencia
