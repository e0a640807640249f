// Setting up the suffix validator for a tariff position, and the batch error log.
#include <filesystem>

#include "ado/recordset.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/later/SufVal.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "rt/error.h"
#include "rt/text.h"

namespace BCompartido {

namespace {

// The batch error log's fields: name and declared size.
struct CampoLog {
    const char* nombre;
    long largo;
};
constexpr CampoLog kCamposLog[] = {{"ID", 16}, {"OPERAC", 100}, {"ERRNRO", 25}, {"ERRDESC", 150}};

}  // namespace

bool IniciaSufijos(later::ISufVal& validador, const std::string& posicion, std::string& error) {
    try {
        validador.SetCodAdu(Globales::gNodoActual);
        // The validator opens its own connection, which on a database server needs the
        // password; its errors never show the text or the password.
        validador.SetConnectionString(Globales::DataBase().GetSConnectAdo("", "", "", ""));
        validador.SetFechaOper(ConvierteFecha(Globales::DataBase().OperDate()));
        validador.SetPosVedidozaria(posicion);
        validador.Inicio();
        return true;
    } catch (const rt::Error& e) {
        const std::string texto = e.Description() + "[" + std::to_string(e.Number()) + "]";
        if (rt::Trim(error).empty())
            forms::MsgBox(texto, forms::mb::OKOnly);
        else
            error = texto;
        return false;
    }
}

bool ProcesarSufijos(std::string& sufijos, later::ISufVal& validador, std::string& error) {
    try {
        validador.SetSufijos(sufijos);
        sufijos = validador.ProcesarSufijos();
        return true;
    } catch (const rt::Error& e) {
        if (rt::Trim(error).empty())
            forms::MsgBox(e.Description(), forms::mb::Critical);
        else
            error = e.Description();
        return false;
    }
}

namespace {

// The batch log kept in memory while a lot is open (see LoteErrores).
struct Lote {
    int abiertos = 0;
    ado::RecordsetPtr rs;
    std::string ruta;
};
Lote& ElLote() {
    static Lote lote;
    return lote;
}

ado::RecordsetPtr AbreLog(const std::string& ruta) {
    auto rs = ado::Recordset::Create();
    std::error_code ec;
    if (std::filesystem::exists(ruta, ec)) {
        rs->Open(ruta, nullptr, ado::adOpenStatic, ado::adLockBatchOptimistic, ado::adCmdFile);
    } else {
        for (const CampoLog& c : kCamposLog) rs->Fields().Append(c.nombre, ado::adBSTR, c.largo);
        rs->SetCursorLocation(ado::adUseClient);
        rs->Open({}, nullptr, ado::adOpenStatic, ado::adLockBatchOptimistic);
    }
    return rs;
}

void GuardaLog(ado::Recordset& rs, const std::string& ruta) {
    rs.UpdateBatch();
    rs.Save(ruta, ado::adPersistADTG);
}

}  // namespace

void GrabaErrorRs(const std::string& id, const std::string& operacion, const std::string& numero,
                  const std::string& texto, const std::string& carpeta,
                  const std::string& archivo) {
    std::string ruta = rt::Trim(carpeta + archivo);
    Lote& lote = ElLote();
    const bool enLote = ruta.empty() && lote.abiertos > 0;
    if (ruta.empty()) ruta = Globales::gPathBatchLog;
    ado::RecordsetPtr rs;
    if (enLote) {
        if (!lote.rs || lote.ruta != ruta) {
            lote.rs = AbreLog(ruta);
            lote.ruta = ruta;
        }
        rs = lote.rs;
    } else {
        rs = AbreLog(ruta);
    }
    const long barra = rt::InStr(id, "|");
    const std::string valores[] = {barra > 0 ? rt::Left(id, barra - 1) : id, operacion, numero,
                                   texto};
    std::vector<std::string> nombres;
    std::vector<rt::Variant> datos;
    for (size_t i = 0; i < std::size(kCamposLog); ++i) {
        nombres.emplace_back(kCamposLog[i].nombre);
        // A text longer than its field is cut, so that the error is still logged; a log
        // written before OPERAC held 100 characters keeps its own sizes.
        datos.emplace_back(rt::Left(valores[i], rs->Fields()[static_cast<long>(i)].DefinedSize()));
    }
    rs->AddNew(nombres, datos);
    rs->Update();
    if (enLote) return;
    GuardaLog(*rs, ruta);
    rs->Close();
}

LoteErrores::LoteErrores() {
    ++ElLote().abiertos;
}

LoteErrores::~LoteErrores() {
    Lote& lote = ElLote();
    if (--lote.abiertos > 0) return;
    try {
        Guarda();
    } catch (...) {
    }
    lote.rs.reset();
}

void LoteErrores::Guarda() {
    Lote& lote = ElLote();
    if (!lote.rs) return;
    GuardaLog(*lote.rs, lote.ruta);
    lote.rs->Close();
    lote.rs.reset();
}

}  // namespace BCompartido
