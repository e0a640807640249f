/*
 * Establishes who the user is and then opens the session with the customs system. CallTrj fills
 * the identity globals from the card control or the web logon; ConectaFarlo later sends the fiscal
 * number and logon identifier from those globals, with the current node and office, which must be
 * set by then. GrabaTekalId stores the identifier that the connection client reports, and
 * ConectaFarlo stops if that fails.
 */
#include "server/Conexion.h"

#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/FMain.h"
#include "core/Globales.h"
#include "core/Registry.h"
#include "core/Version.h"
#include "forms/host.h"
#include "rt/error.h"
#include "rt/text.h"
#include "rt/variant.h"
#include "server/FConexionLDAP.h"

namespace Inicio {
namespace {

// The control works on its own copy of the identity, so the globals are loaded into it before the
// command and copied back only when it succeeds. After a refused command they keep their former
// values.
bool CallTarjeta(std::string& pCmd, std::string& pTipoTekal, std::string& pNroSerieAnt,
                 std::string& pNroOfic, std::string& pFechaOfic, std::string& pVer) {
    auto* tarjeta =
        dynamic_cast<later::IRalvecTrjChipM*>(&FMain::Principal().Componente("RalvecTrjChipM1"));
    if (!tarjeta) later::NotAvailable("RalvecTrjChipM1");
    tarjeta->SetApellNom(Globales::gApellNom);
    tarjeta->SetFechPers(Globales::gFechPers);
    tarjeta->SetNroSerieTarjeta(Globales::gNroSerieTarjeta);
    tarjeta->SetNumOrden(Globales::gNumOrden);
    tarjeta->SetCUIT(Globales::gCuit);
    tarjeta->SetTipoTarj(Globales::gTipoUsuario);
    if (!tarjeta->CallTarjeta(pCmd, pTipoTekal, pNroSerieAnt, &pNroOfic, &pFechaOfic, &pVer))
        return false;
    // The name is the connection's, not read back.
    Globales::gFechPers = tarjeta->FechPers();
    Globales::gNroSerieTarjeta = tarjeta->NroSerieTarjeta();
    Globales::gNumOrden = tarjeta->NumOrden();
    Globales::gCuit = tarjeta->CUIT();
    Globales::gTipoUsuario = tarjeta->TipoTarj();
    return true;
}

}  // namespace

bool CallTrj(std::string& pCmd, std::string& pTipoTekal, std::string& pNroSerieAnt,
             std::string& pNroOfic, std::string& pFechaOfic, std::string& pVer, bool pWeb,
             forms::Form* pOwner) {
    try {
        if (Globales::gModoTarjeta)
            return CallTarjeta(pCmd, pTipoTekal, pNroSerieAnt, pNroOfic, pFechaOfic, pVer);
        // Card-only commands are skipped without notice in password mode.
        if (!pWeb) return true;
        // This global doubles as the outcome of the web logon, which fills it only after accepting
        // the signature. Without clearing it, an identifier left from an earlier logon would count
        // as success when the user just closes the window.
        Globales::gNroSerieTarjeta.clear();
        FConexionLDAP web;
        web.Show(forms::ShowMode::Modal, pOwner);
        // The form unloads itself when its flow ends, so this covers the case where it is still
        // loaded after the modal show returns.
        if (web.IsLoaded()) web.Unload();
        return !Globales::gNroSerieTarjeta.empty();
    } catch (const rt::Error& e) {
        // The server or the network away is no fault of the program: the gesture's box.
        if (CDataBase::FallaPasajera(e)) throw;
        Catalogo::FatalError(e, "CallTrj", nullptr, {rt::Variant(e.Description())});
    }
}

bool ConectaFarlo(const std::string& version) {
    try {
        Version::RegistraVersion();
        if (!GrabaTekalId()) {
            forms::MsgBox("Error al actualizar parámetros del sistema",
                          forms::mb::OKOnly | forms::mb::Critical, Globales::kTitulo);
            return false;
        }
        later::IFarlo& farlo = FMain::Principal().TekalSp();
        // The client needs the database and the node before Conexion is called.
        farlo.SetConnectionString(Globales::DataBase().GetSConnectAdo("", "", "", ""));
        farlo.SetHost(Globales::gNodoActual);
        Globales::gDescHabil = farlo.Conexion(Globales::gCuit, Globales::gNroSerieTarjeta, version,
                                              "DESP", Globales::gAduanaActual);
        Globales::gApellNom = Globales::gDescHabil;
        // In password mode the agent type already came from the signed token and is kept.
        if (Globales::gModoTarjeta) Globales::gTipoAgente = farlo.TipoHabilitado();
        return true;
    } catch (const rt::Error& e) {
        forms::MsgBox("[" + std::to_string(e.Number()) + "] " + e.Description(),
                      forms::mb::OKOnly | forms::mb::Critical, Globales::kTitulo);
        return false;
    }
}

// InsertaSiFalta tells whether it created the row. With the row present, an empty SRV or "(local)"
// in any letter case updates it, while a server name such as "SRV1" leaves it alone.
bool GrabaTekalId() {
    try {
        const std::string id = FMain::Principal().TekalSp().TekalId();
        const std::string servidor = Registry::RegGetString(Globales::gAppKey, "SRV");
        CDataBase& db = Globales::DataBase();
        const bool nueva = db.InsertaSiFalta("PRM", {{"CPRMPARAM", "TekalID"}}, {{"CPRMVAL", id}});
        // On a database shared by several workstations the first one's identifier stays.
        if (!nueva && (servidor.empty() || rt::UCase(servidor) == "(LOCAL)"))
            db.ExecuteSQL("UPDATE PRM SET CPRMVAL = ? WHERE CPRMPARAM = 'TekalID'", {id});
        return true;
    } catch (const rt::Error&) {
        return false;
    }
}

}  // namespace Inicio
