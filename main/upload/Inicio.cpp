#include "upload/Inicio.h"

#include "core/BCompartido.h"
#include "core/CDataBase.h"
#include "core/FMain.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Inicio.h"
#include "core/MarcaPropia.h"
#include "core/MenuFnc.h"
#include "core/Recursos.h"
#include "core/Registry.h"
#include "core/TekalInfo.h"
#include "core/UtilFnc.h"
#include "core/later/Impresion.h"
#include "core/later/TekalOfic.h"
#include "forms/host.h"
#include "rt/error.h"
#include "rt/text.h"
#include "server/Conexion.h"
#include "tables/TipoDest.h"
#include "upload/GenerarInterfaz.h"

namespace Inicio {
namespace {

constexpr long kDeclaracionOficializada = 671;  // "Declaración Oficializada: "
constexpr long kEstado = 313;                   // "Estado"
constexpr int16_t kEtapaOficializada = 2;
constexpr const char* kTituloTarjeta = "Tarjeta del Despachante";

// One step after the connection client's answer: the declaration is officialised by then,
// so a failure is shown and the sequence goes on.
template <class F>
void Paso(F&& paso) {
    try {
        paso();
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Frontera::MuestraError(e);
    }
}

void Caja(const rt::Error& e, const std::string& titulo) {
    forms::SetScreenMousePointer(forms::MousePointer::Default);
    forms::MsgBox(std::to_string(e.Number()) + " - " + e.Description(),
                  forms::mb::OKOnly | forms::mb::Critical, titulo);
}

}  // namespace

void MnuOfic_Click() {
    if (later::TekalOfic::EnviarPAC()) OficializarDec();
}

bool OficializarDec() {
    std::string idOficial, canal, morado, ramo, fecha;
    if (!OficializarFarlo(idOficial, canal, morado, ramo, fecha)) {
        MenuFnc::MenuDeclaracionLista();
        return false;
    }
    const std::string iddt = Globales::gIddt;
    Paso([] { MarcaOficializada(kEtapaOficializada); });
    Paso([&] {
        if (!Registry::RegGenInter(Globales::gAppKey)) return;
        const forms::MousePointer antes = forms::ScreenMousePointer();
        GenerarInterfaz(iddt, true, idOficial, canal, ramo);
        forms::SetScreenMousePointer(antes);
    });
    // The agency of the destination type and the auxiliary state label the print.
    std::string organismo = " ";
    std::string estadoAux;
    Paso([&] {
        if (!TipoDest::GetOrganismo(rt::Mid(iddt, 6, 4), Globales::DataBase().OperDate(),
                                    organismo))
            organismo.clear();
    });
    Paso([&] { estadoAux = Globales::DataBase().PtrCNat("ESTAAUX", 1); });
    // The print reads the local tables, so it comes before the delete.
    Paso([&] {
        later::Impresion::ImprimirDeclaracion(1, canal, ramo, morado, idOficial, iddt, fecha,
                                              organismo, estadoAux);
    });
    // A delete that fails (the database lost during the print, or any other failure) is
    // owed, told so, and done once the database answers: the officialised copy never stays
    // in the way, held by this workstation, until a restart.
    Paso([&] { BCompartido::BorraODebe(iddt); });
    // Officialised, the declaration is no longer open, whatever its local copy's delete did:
    // menus that cannot be set are then left as for no declaration.
    Globales::gIddt.clear();
    MarcaPropia::Descerca(iddt);
    Paso([] { MenuFnc::MenuConectado(); });
    Paso([] { ArmaCaption(FMain::Principal()); });

    std::string tipo = TekalInfo::GetTekalTipo();
    if (tipo == "D") return true;
    Paso([&] {
        std::string cmd = "Hist";
        std::string serie = rt::Left(Globales::gNroSerieTarjeta, 16);
        std::string numero = idOficial;
        std::string dia = Globales::DataBase().OperDate();
        std::string version;
        if (!CallTrj(cmd, tipo, serie, numero, dia, version, false, nullptr))
            forms::MsgBox("Error al registrar el Nro. de oficializacion en la tarjeta",
                          forms::mb::OKOnly | forms::mb::Critical, kTituloTarjeta);
    });
    return true;
}

bool OficializarFarlo(std::string& idOficial, std::string& canal, std::string& morado,
                      std::string& ramo, std::string& fecha) {
    forms::SetScreenMousePointer(forms::MousePointer::Hourglass);
    const std::string iddt = Globales::gIddt;
    int32_t items = 0;
    try {
        ado::RecordsetPtr rs;
        if (Globales::DataBase().GetRs("SELECT COUNT(*) FROM ART WHERE IDDT = ?",
                                       {rt::Variant(iddt)}, rs))
            items = rs->Fields().Item(0L).Value().ToLong();
        rs->Close();
    } catch (const rt::Error& e) {
        Caja(e, kTituloTarjeta);
        return false;
    }
    try {
        later::IFarlo& cliente = FMain::Principal().TekalSp();
        cliente.SetHost(Globales::gNodoActual);
        std::string c, r, m, f;
        idOficial = cliente.Oficializar(iddt, items, c, r, m, f);
        canal = c;
        ramo = r;
        morado = m;
        fecha = f;
    } catch (const rt::Error& e) {
        Caja(e, "Oficializando");
        return false;
    }
    forms::SetScreenMousePointer(forms::MousePointer::Default);
    forms::MsgBox(Recursos::LoadResString(kDeclaracionOficializada) + idOficial,
                  forms::mb::OKOnly | forms::mb::Information, Recursos::LoadResString(kEstado));
    Globales::gIdOficial = idOficial;
    return true;
}

void MarcaOficializada(int16_t opcion) {
    CDataBase& db = Globales::DataBase();
    ado::RecordsetPtr rs;
    if (db.GetRs("SELECT IDDT, CDDTETA FROM DDT WHERE IDDT = ?", {rt::Variant(Globales::gIddt)}, rs,
                 CDataBase::kCmdText, CDataBase::kRsReadWrite)) {
        rs->SetValue("CDDTETA", rt::Variant(db.PtrCNat("ETADDT", opcion)));
        rs->UpdateBatch();
    }
    rs->Close();
}

bool PostOficFarlo(const std::string& iddt, int16_t items) {
    try {
        later::IFarlo& cliente = FMain::Principal().TekalSp();
        cliente.SetHost(Globales::gNodoActual);
        cliente.PostOfic(iddt, items);
        return true;
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        forms::MsgBox(e.Description(), forms::mb::OKOnly | forms::mb::Critical, Globales::kTitulo);
        return false;
    }
}

}  // namespace Inicio
