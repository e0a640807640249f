#include "server/Conexion.h"

#include "core/CDataBase.h"
#include "core/FMain.h"
#include "core/Globales.h"
#include "core/Registry.h"
#include "core/Version.h"
#include "forms/host.h"
#include "rt/error.h"
#include "rt/variant.h"

namespace Inicio {

bool ConectaFarlo(const std::string& version) {
    try {
        Version::RegistraVersion();
        if (!GrabaTekalId()) {
            forms::MsgBox("Error al actualizar parámetros del sistema",
                          forms::mb::OKOnly | forms::mb::Critical, Globales::kTitulo);
            return false;
        }
        later::IFarlo& farlo = FMain::Principal().TekalSp();
        farlo.SetConnectionString(Globales::DataBase().GetSConnectAdo("", "", "", ""));
        farlo.SetHost(Globales::gNodoActual);
        Globales::gDescHabil = farlo.Conexion(Globales::gCuit, Globales::gNroSerieTarjeta, version,
                                              "DESP", Globales::gAduanaActual);
        Globales::gApellNom = Globales::gDescHabil;
        if (Globales::gModoTarjeta) Globales::gTipoAgente = farlo.TipoHabilitado();
        return true;
    } catch (const rt::Error& e) {
        forms::MsgBox("[" + std::to_string(e.Number()) + "] " + e.Description(),
                      forms::mb::OKOnly | forms::mb::Critical, Globales::kTitulo);
        return false;
    }
}

bool GrabaTekalId() {
    try {
        const std::string id = FMain::Principal().TekalSp().TekalId();
        const std::string servidor = Registry::RegGetString(Globales::gAppKey, "SRV");
        CDataBase& db = Globales::DataBase();
        ado::RecordsetPtr rs;
        db.GetRs("SELECT * FROM PRM WHERE CPRMPARAM = 'TekalID'", rs, CDataBase::kCmdText,
                 CDataBase::kRsReadWrite);
        const bool nueva = rs->Eof();
        if (nueva) rs->AddNew();
        // On a database shared by several workstations the first one's identifier stays.
        if (nueva || servidor.empty() || servidor == "(local)") {
            rs->SetValue("CPRMPARAM", rt::Variant("TekalID"));
            rs->SetValue("CPRMVAL", rt::Variant(id));
            rs->Update();
            rs->UpdateBatch();
        }
        return true;
    } catch (const rt::Error&) {
        return false;
    }
}

}  // namespace Inicio
