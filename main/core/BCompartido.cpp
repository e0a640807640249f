#include "core/BCompartido.h"

#include <algorithm>
#include <vector>

#include "ado/connection.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/MarcaPropia.h"
#include "core/Recursos.h"
#include "core/TekalInfo.h"
#include "core/UtilFnc.h"
#include "forms/host.h"
#include "rt/error.h"
#include "rt/text.h"

namespace BCompartido {

std::string TextoBloqueo(const std::string& iddtext, const std::string& titular) {
    return std::string(kLaDestinacion) + iddtext + kEnUso + "\r\n" + kTekalId + titular + "\r\n" +
           kElPuesto + titular + kLaTieneAbierta;
}

void MuestraBloqueo(const std::string& iddtext, const std::string& titular) {
    forms::MsgBox(TextoBloqueo(iddtext, titular), forms::mb::Critical, Globales::kTitulo);
}

void MuestraAusente(const std::string& iddtext) {
    forms::MsgBox(std::string(kLaDestinacion) + iddtext + kYaNoExiste, forms::mb::Critical,
                  Globales::kTitulo);
}

std::string TitularPresente(const std::string& marca) {
    if (marca.empty() || ado::SameWorkstation(marca, TekalInfo::GetTekalId())) return {};
    ado::Connection& conn = *Globales::DataBase().Connection();
    if (!conn.OnServer() || !conn.WorkstationConnected(marca)) return {};
    return marca;
}

void AdoptaMarcasAnteriores() {
    try {
        CDataBase& db = Globales::DataBase();
        if (db.Connection()->OnServer()) return;
        const std::string id = TekalInfo::GetTekalId();
        db.ExecuteSQL(
            "UPDATE DDT SET CDDTTEKALID = ? WHERE CDDTTEKALID IS NOT NULL AND CDDTTEKALID <> ?",
            {rt::Variant(id), rt::Variant(id)});
    } catch (const rt::Error&) {
        // Left as they are: they stay free to this installation's takes (TitularPresente).
    }
}

void UnlockDDT(const std::string& iddtext) {
    try {
        CDataBase& db = Globales::DataBase();
        const std::string id = TekalInfo::GetTekalId();
        CDataBase::Transaccion tx(db);
        // The row is locked by its identifier, so that a mark being written meanwhile is
        // waited for and read as it ends.
        ado::RecordsetPtr rs;
        if (db.GetRs("SELECT IDDT, CDDTTEKALID FROM DDT WITH (UPDLOCK) WHERE IDDTEXT = ?",
                     {rt::Variant(iddtext)}, rs, CDataBase::kCmdText, CDataBase::kRsReadWrite) &&
            UtilFnc::NzStr(rs->Value("CDDTTEKALID")) == id) {
            rs->SetValue("CDDTTEKALID", rt::Variant(rt::Null));
            rs->Update();
            rs->UpdateBatch();
            tx.Confirma();
        }
    } catch (const rt::Error&) {
        // A lock that cannot be released stays; the next start-up releases it.
    }
    MarcaPropia::Descerca(iddtext);
}

namespace {
// An owed delete, by external identifier, and when it may be tried again.
struct Debida {
    std::string iddtext;
    std::chrono::steady_clock::time_point desde;  // min(): at the database's next answer
};
std::vector<Debida> gPendientes;
std::function<std::chrono::steady_clock::time_point()> gReloj;

std::chrono::steady_clock::time_point Ahora() {
    return gReloj ? gReloj() : std::chrono::steady_clock::now();
}

void Salda(const std::string& iddtext) {
    std::erase_if(gPendientes, [&](const Debida& d) { return d.iddtext == iddtext; });
}
}  // namespace

bool BorraPropia(const std::string& iddtext) {
    try {
        // It checks the mark itself under the row's update lock: unfenced (as
        // Catalogo::BorraDetallado).
        MarcaPropia::SinCerco sinCerco;
        CDataBase& db = Globales::DataBase();
        CDataBase::Transaccion tx(db);
        // As every delete: a restore on another workstation is waited for whole first, and
        // the row is read with its update lock, so a take under way is waited for too.
        db.BloqueaNombre(Catalogo::kBloqueoDeclaraciones);
        ado::RecordsetPtr rs;
        if (db.GetRs("SELECT IDDT, CDDTTEKALID FROM DDT WITH (UPDLOCK) WHERE IDDTEXT = ?",
                     {rt::Variant(iddtext)}, rs) &&
            ado::SameWorkstation(UtilFnc::NzStr(rs->Value("CDDTTEKALID")),
                                 TekalInfo::GetTekalId())) {
            const std::string iddt = UtilFnc::NzStr(rs->Value("IDDT"));
            rs->Close();
            Catalogo::BorraFilasDeclaracion(iddt);
        }
        tx.Confirma();
    } catch (const rt::Error& e) {
        DebeBorrar(iddtext, e);
        return false;
    }
    Salda(iddtext);
    MarcaPropia::Descerca(iddtext);
    return true;
}

void DebeBorrar(const std::string& iddtext, const rt::Error& e) {
    // Refused while the database answered, it waits; with the database away, it goes with
    // the first answer.
    const auto desde = CDataBase::SinServidor(e) ? std::chrono::steady_clock::time_point::min()
                                                 : Ahora() + kEsperaRechazada;
    const auto d = std::find_if(gPendientes.begin(), gPendientes.end(),
                                [&](const Debida& p) { return p.iddtext == iddtext; });
    if (d == gPendientes.end())
        gPendientes.push_back({iddtext, desde});
    else
        d->desde = desde;
    CDataBase::Debe();
}

bool BorraPendientes() {
    const std::vector<Debida> debidas = gPendientes;
    for (const Debida& d : debidas) {
        if (d.iddtext == Globales::gIddt || Ahora() < d.desde) continue;
        if (BorraPropia(d.iddtext)) continue;
        // The database away again: those after it wait for its next answer.
        const auto sigue = std::find_if(gPendientes.begin(), gPendientes.end(),
                                        [&](const Debida& p) { return p.iddtext == d.iddtext; });
        if (sigue != gPendientes.end() &&
            sigue->desde == std::chrono::steady_clock::time_point::min())
            break;
    }
    return !gPendientes.empty();
}

void RelojDeDebidas(std::function<std::chrono::steady_clock::time_point()> reloj) {
    gReloj = std::move(reloj);
}

std::string TextoDebida(const std::string& iddtext, const rt::Error& e) {
    if (CDataBase::SinServidor(e))
        return std::string(kLaCopiaDe) + iddtext + kSeBorraraSola +
               CDataBase::PistaDe(e.Description());
    return std::string(kLaCopiaDe) + iddtext + kRechazada + e.Description() +
           kSeIntentaraCadaMinuto;
}

void BorraODebe(const std::string& iddtext, const std::string& iddt) {
    Catalogo::BorraDetallado(iddtext, iddt, [&iddtext](const rt::Error& e) {
        DebeBorrar(iddtext, e);
        // The loss of the declaration keeps its own box; any other failure is told in the
        // program's words.
        Frontera::MuestraError(MarcaPropia::EsRechazo(e)
                                   ? e
                                   : rt::Error(e.Number(), e.Source(), TextoDebida(iddtext, e)));
    });
}

void UnlockTodas() {
    try {
        CDataBase& db = Globales::DataBase();
        const std::string id = TekalInfo::GetTekalId();
        CDataBase::Transaccion tx(db);
        db.ExecuteSQL("UPDATE DDT SET CDDTTEKALID = NULL WHERE CDDTTEKALID = ?", {rt::Variant(id)});
        tx.Confirma();
    } catch (const rt::Error&) {
        // No database or no installation identifier: nothing to release.
    }
}

void BorraDdtTerminadas() {
    try {
        CDataBase& db = Globales::DataBase();
        const std::string id = TekalInfo::GetTekalId();
        const char* kWhere = " FROM DDT WHERE CDDTETA IS NOT NULL AND CDDTTEKALID = ?";
        ado::RecordsetPtr rs;
        if (!db.GetRs(std::string("SELECT *") + kWhere, {rt::Variant(id)}, rs)) return;
        CDataBase::Transaccion tx(db);
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            if (!Catalogo::BorraDetallado(UtilFnc::NzStr(rs->Value("IDDTEXT")),
                                          UtilFnc::NzStr(rs->Value("IDDT"))))
                return;
        }
        db.ExecuteSQL(std::string("DELETE") + kWhere, {rt::Variant(id)});
        tx.Confirma();
    } catch (const rt::Error&) {
        // Declarations that cannot be deleted now are deleted at a later start-up.
    }
}

bool RequiereIngBrutos(const std::string& iddtext) {
    ado::RecordsetPtr rs;
    std::string fecha;
    const bool found = Globales::DataBase().ValidaRef("STA", "ISTA", rt::Mid(iddtext, 6, 4), fecha,
                                                      "DSTAEFF", "DSTAFIN", rs);
    const bool requiere = found && UtilFnc::NzStr(rs->Value("CSTAINGBT")) == Globales::gCodSi;
    rs.reset();
    return requiere;
}

bool GetNodoAduana(const std::string& aduana, std::string& nodo) {
    return rt::Extending("BCompartido.GetNodoAduana", [&] {
        CDataBase& db = Globales::DataBase();
        std::string fecha;
        ado::RecordsetPtr rs;
        auto falla = [](int32_t numero) {
            std::string sufijo;
            forms::MsgBox(Catalogo::GetErrMsg(numero, sufijo),
                          forms::mb::OKOnly | forms::mb::Critical,
                          Recursos::LoadResString(Recursos::kSistema));
            return false;
        };
        if (!db.ValidaRef("BUR", "CBUR", aduana, fecha, "DBUREFF", "DBURFIN", rs)) return falla(1);
        const rt::Variant v = rs->Value("CBURNODO");
        rs.reset();
        if (v.IsNull()) return falla(2);
        nodo = v.ToString();
        return true;
    });
}

bool GrabaFecUltCx() {
    try {
        CDataBase& db = Globales::DataBase();
        const rt::Variant fecha(db.OperDate());
        if (!db.InsertaSiFalta("PRM", {{"CPRMPARAM", "FecUltCx"}}, {{"CPRMVAL", fecha}}))
            db.ExecuteSQL("UPDATE PRM SET CPRMVAL = ? WHERE CPRMPARAM = 'FecUltCx'", {fecha});
        return true;
    } catch (const rt::Error&) {
        return false;
    }
}

}  // namespace BCompartido
