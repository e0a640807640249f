#include "core/CDataBase.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "ado/connection.h"
#include "ado/conntext.h"
#include "ado/errors.h"
#include "ado/sql.h"
#include "brumet/brumet.h"
#include "com/com.h"
#include "core/Globales.h"
#include "core/MarcaPropia.h"
#include "core/Registry.h"
#include "core/UtilFnc.h"
#include "core/later/Farlo.h"
#include "db/database.h"
#include "rt/error.h"
#include "rt/folders.h"
#include "rt/text.h"

namespace {

using rt::Extending;

// The values as unnamed input parameters. They are made in one block that every one of
// them shares, one allocation for all instead of one a value: a statement of many rows
// binds hundreds.
template <class Values, class Take>
ado::ParametersPtr ArgsOf(Values& values, Take take) {
    auto p = std::make_shared<ado::Parameters>();
    if (values.empty()) return p;
    auto block = std::make_shared<std::vector<ado::Parameter>>();
    block->reserve(values.size());  // never grows after: the parameters point into it
    for (auto& v : values)
        block->emplace_back(std::string(), ado::adEmpty, ado::adParamInput, 0, take(v));
    for (ado::Parameter& param : *block) p->Append(ado::ParameterPtr(block, &param));
    return p;
}

ado::ParametersPtr Args(const std::vector<rt::Variant>& values) {
    return ArgsOf(values, [](const rt::Variant& v) -> const rt::Variant& { return v; });
}

ado::ParametersPtr Args(std::vector<rt::Variant>&& values) {
    return ArgsOf(values, [](rt::Variant& v) { return std::move(v); });
}

}  // namespace

CDataBase::CDataBase() {
    Extending("CDataBase.Class_Initialize", [&] {
        brumet::RegisterClasses();
        gDB = com::Create<brumet::IBrumetRW>(brumet::kClsid);
        gParams = std::make_shared<ado::Parameters>();
    });
}

// Releasing the data-access object rolls back an open transaction and closes.
CDataBase::~CDataBase() = default;

// ---- Data-access operations ----

namespace {
rt::Variant AsArgs(const ado::ParametersPtr& args) {
    return args ? rt::Variant(rt::ObjectPtr(args)) : rt::Variant();
}

// The data layer's report of a connection the database server lost.
bool ConexionPerdida(const rt::Error& e) {
    return rt::InStr(e.Description(), "The connection to the database server") > 0 &&
           rt::InStr(e.Description(), "was lost") > 0;
}
}  // namespace

template <class F>
auto CDataBase::Conectado(F&& f) -> decltype(f()) {
    if (perdida_ && !gDB->InTransaction()) {
        // What the lost transaction did is gone; a new connection starts clean.
        try {
            gDB->Close();
        } catch (const rt::Error&) {
            // Already closed: the open below is what matters.
        }
        Abre(texto_);
        perdida_ = false;
    }
    try {
        if constexpr (std::is_void_v<decltype(f())>) {
            f();
            Vuelve();
        } else {
            auto r = f();
            Vuelve();
            return r;
        }
    } catch (const rt::Error& e) {
        if (ConexionPerdida(e)) perdida_ = true;
        throw;
    }
}

namespace {
std::function<bool()>& AccionAlVolver() {
    static std::function<bool()> accion;
    return accion;
}
bool gDebida = false;  // the AlVolver action is owed
}  // namespace

void CDataBase::AlVolver(std::function<bool()> accion) {
    AccionAlVolver() = std::move(accion);
}

void CDataBase::Debe() {
    gDebida = true;
}

void CDataBase::Vuelve() {
    // Nothing owed costs nothing.
    if (!gDebida || volviendo_ || gDB->InTransaction()) return;
    gDebida = false;
    if (!AccionAlVolver()) return;
    // The use that runs it may have an argument list it reads afterwards: the action gets
    // one of its own.
    ado::ParametersPtr argumentos = std::exchange(gParams, std::make_shared<ado::Parameters>());
    volviendo_ = true;
    bool sigue = true;
    try {
        sigue = AccionAlVolver()();
    } catch (...) {
        // The action traps its own failures; nothing of it fails the use that ran it, and
        // it stays owed.
    }
    volviendo_ = false;
    gParams = std::move(argumentos);
    if (sigue) gDebida = true;
}

ado::RecordsetPtr CDataBase::GetRecordSet(const std::string& sql, const ado::ParametersPtr& args,
                                          long type, long rsType) {
    return Conectado([&] { return gDB->GetRecordSet(sql, AsArgs(args), type, rsType); });
}

long CDataBase::Execute(const std::string& sql, const ado::ParametersPtr& args, long type) {
    return Conectado([&] { return gDB->Execute(sql, AsArgs(args), type); });
}

std::pair<std::string, std::string> CDataBase::RequireColumn(const std::string& table,
                                                             const std::string& column) {
    const auto key = std::make_pair(rt::UCase(table), rt::UCase(column));
    if (auto it = names_.find(key); it != names_.end()) return it->second;
    auto spelled = Conectado([&] {
        ado::Connection& conn = *gDB->Connection();
        try {
            return std::make_pair(ado::sql::Table(conn, table),
                                  ado::sql::Column(conn, table, column));
        } catch (const rt::Error&) {
            // The data layer reads the server's catalogue only while it reaches the server: a
            // name it could not find then is the server out of reach, not a missing table,
            // and the server's own error says so (with what to check).
            if (conn.OnServer() && conn.Stamp().engine == 0) conn.Execute("SELECT 1");
            throw;
        }
    });
    names_.emplace(key, spelled);
    return spelled;
}

std::string CDataBase::Column(const std::string& table, const std::string& column) {
    return RequireColumn(table, column).second;
}

// ---- Connection and transactions ----

std::string CDataBase::GetServer() {
    try {
        return Registry::RegGetString(Globales::gAppKey, "SRV");
    } catch (const rt::Error&) {
        return "";
    }
}

namespace {

// A value of the connection text in braces where it needs them (a ";", a brace, blanks at
// its ends), with "}}" for a "}" inside; as it stands otherwise.
std::string ValorDeConexion(const std::string& v) {
    const bool llaves = v.find_first_of(";{}") != std::string::npos ||
                        (!v.empty() && (v.front() == ' ' || v.back() == ' '));
    if (!llaves) return v;
    return "{" + rt::Replace(v, "}", "}}") + "}";
}

}  // namespace

std::string CDataBase::CertificadoDeLaOficina() {
    std::string nombre = rt::Trim(Registry::RegGetString(Globales::gAppKey, kCaSetting));
    if (nombre.empty()) nombre = kCaArchivo;
    const std::filesystem::path ruta(nombre);
    return (ruta.is_absolute() ? ruta : rt::folders::Root() / ruta).string();
}

std::string CDataBase::GetSConnectAdo(const std::string& pServer, const std::string& pBase,
                                      const std::string& pUser, const std::string& pPass) {
    std::string server = pServer;
    if (server.empty()) server = GetServer();
    if (server.empty()) server = "(local)";
    const std::string base = pBase.empty() ? "TekalSQL" : pBase;
    const std::string user = pUser.empty() ? "TEKAL" : pUser;
    const std::string pass =
        pPass.empty() ? Registry::RegGetString(Globales::gAppKey, kPasswordSetting) : pPass;
    std::string text = "Driver={SQL SERVER};Server=" + ValorDeConexion(server) +
                       ";Database=" + ValorDeConexion(base) + "; UID=" + ValorDeConexion(user) +
                       ";PWD=" + ValorDeConexion(pass) + ";";
    if (rt::UCase(rt::Trim(server)) == "(LOCAL)") return text;
    // A database server proves who it is by a certificate of the office's authority,
    // unless the workstation opts out on a trusted network.
    if (rt::LCase(rt::Trim(Registry::RegGetString(Globales::gAppKey, kTlsSetting))) ==
        kTlsSinVerificar)
        text += "Encrypt=no;";
    else
        text += "ServerCA=" + ValorDeConexion(CertificadoDeLaOficina()) + ";";
    // The office's workstations share the server: each connects as its own installation.
    return text + "WSID=" + ValorDeConexion(IdentificadorDelPuesto()) + ";";
}

std::string CDataBase::IdentificadorDelPuesto() {
    try {
        if (later::Farlo::TekalId.Disponible()) return later::Farlo::TekalId();
    } catch (const rt::Error&) {
        // No client to ask (its main window gone): the setting it reads answers.
    }
    return Registry::RegGetString(Globales::gAppKey, kIdSetting);
}

bool CDataBase::OpenDB(const std::string& pStrConn) {
    const std::string text = pStrConn.empty() ? GetSConnectAdo("", "", "", "") : pStrConn;
    const bool abierta = Abre(text);
    texto_ = text;
    perdida_ = false;
    return abierta;
}

namespace {

// A text that already says what to check.
bool YaTienePista(const std::string& desc) {
    return rt::InStr(desc, " Revise ") > 0 || rt::InStr(desc, " Se perdió ") > 0;
}

}  // namespace

std::string CDataBase::PistaDeConexion(const std::string& desc) {
    // Once: a text that already says what to check gets nothing more.
    if (YaTienePista(desc)) return "";
    auto dice = [&](const char* a, const char* b = "") {
        return rt::InStr(desc, a) > 0 && (!*b || rt::InStr(desc, b) > 0);
    };
    // A server that refused the password: the broker is told which setting holds it.
    if (dice("Login failed for user", "refused the password"))
        return " Revise la clave de la base de datos: el valor " + std::string(kPasswordSetting) +
               " de la configuración.";
    // The server proved itself but asks for the password otherwise than by SCRAM: its
    // authentication is what to mend, on the server.
    if (dice("did not ask for the password by SCRAM"))
        return std::string(dice("proved who it is")
                               ? " El servidor de la base de datos probó quién es"
                                 " con el certificado de la oficina, pero"
                               : " El servidor de la base de datos") +
               " pide la clave en claro o como MD5 (o no la pide), y no se le envió. Revise su"
               " autenticación: su pg_hba.conf debe dejar entrar a TEKAL en TekalSQL solo por"
               " TLS y scram-sha-256 (como lo deja sudo scripts/office-db en el servidor).";
    if (dice("did not prove who it is", "its certificate expired on"))
        return " Revise el certificado del servidor de la base de datos: venció, y el servidor"
               " no probó quién es (no se le envió la clave). En el servidor, sudo"
               " scripts/office-db le emite uno nuevo de la autoridad de la oficina.";
    if (dice("did not prove who it is", "its certificate is valid only from"))
        return " Revise la fecha y la hora de este puesto: el certificado del servidor de la base"
               " de datos todavía no vale para ellas, y el servidor no probó quién es (no se le"
               " envió la clave).";
    if (dice("did not prove who it is"))
        return " Revise que el valor SRV de la configuración nombre el servidor de la oficina y"
               " que el certificado de su autoridad (el valor " +
               std::string(kCaSetting) + ", " + CertificadoDeLaOficina() +
               ") sea el que entregó scripts/office-db: el servidor no probó quién es y no se"
               " le envió la clave.";
    // A database a newer program upgraded: this workstation's program is the one to update.
    if (dice("upgraded by a newer version of the program"))
        return " Revise la versión del programa de este puesto: la base de datos ya fue"
               " actualizada por una versión más nueva, y este puesto no la abrió para no"
               " cambiarla. Actualice el programa de este puesto (en una oficina, todos los"
               " puestos se actualizan juntos).";
    // The installation identifier: empty, or in use by another workstation connected now.
    // It is given with the installation: a new one means installing the workstation anew.
    const std::string revise = std::string(
                                   " Revise el identificador de instalación de este puesto (el"
                                   " valor ") +
                               kIdSetting + " de la configuración): ";
    const std::string nuevo =
        "un identificador nuevo llega solo con una instalación nueva: pida a la oficina, que da"
        " a cada puesto el suyo al instalarlo, que instale este puesto de nuevo (cambiarlo a"
        " mano no sirve: la configuración cifrada con él dejaría de valer).";
    if (dice("The workstation identifier is empty"))
        return revise + "está vacío, y cada puesto de la oficina necesita uno propio; " + nuevo;
    if (dice("The workstation identifier", "characters: the database keeps at most"))
        return revise + "tiene más de " + std::to_string(ado::kWorkstationIdLength) +
               " caracteres, los que la base de datos guarda de él; " + nuevo;
    if (dice("The workstation identifier", "is not UTF-8 text"))
        return revise +
               "tiene bytes que no forman texto (cada uno se ve como \\x y su valor), y la base"
               " de datos lo guarda como texto; " +
               nuevo;
    if (dice("The workstation identifier", "holds a control character"))
        return revise +
               "tiene caracteres de control (cada uno se ve como \\x y su valor), que cortan o"
               " cambian el texto donde se lo muestra; " +
               nuevo;
    if (dice("The workstation identifier", "is in use by another workstation"))
        return revise +
               "otro puesto conectado ahora al servidor de la base de datos usa el mismo (una"
               " carpeta de Tekal copiada de otro puesto lleva el de ese). Si el otro era este"
               " mismo puesto, que terminó de golpe o perdió la red, espere un minuto y vuelva a"
               " iniciarlo; si no, este puesto necesita uno propio, y " +
               nuevo;
    if (dice("cannot be reached"))
        return " Revise el valor SRV de la configuración (el nombre del servidor de la base de"
               " datos y su puerto) y que el servidor esté encendido y en la red.";
    if (dice("The connection to the database server", "was lost"))
        return " Se perdió la conexión con el servidor de la base de datos (el valor SRV de la"
               " configuración): revise que siga encendido y en la red.";
    return "";
}

void CDataBase::BloqueaNombre(const std::string& nombre) {
    // Unfenced: taken before any row, the fence's row lock of the declaration open too (it
    // goes with the transaction's next write), so a restore holding the name and rewriting
    // DDT is waited for whole, never met half-way.
    MarcaPropia::SinCerco sinCerco;
    ExecuteSQL(
        "INSERT INTO BLQ (CBLQ) VALUES (?) ON CONFLICT (CBLQ) DO UPDATE SET CBLQ = "
        "excluded.CBLQ",
        {nombre});
}

std::string CDataBase::PistaDe(const std::string& desc) {
    const size_t at = std::min(desc.find(" Revise "), desc.find(" Se perdió "));
    return at != std::string::npos ? desc.substr(at) : PistaDeConexion(desc);
}

bool CDataBase::SinServidor(const rt::Error& e) {
    const std::string& d = e.Description();
    return YaTienePista(d) || !PistaDeConexion(d).empty();
}

bool CDataBase::SinBloqueos(const rt::Error& e) {
    if (e.Number() == ado::err::kTimeout ||
        rt::InStr(e.Description(), std::string(ado::err::kDeadlockText)) > 0)
        return true;
    // On a database server a row read to be written that another workstation changed before
    // the write (a restore of a backup holding it) is no fault of the data: read again, it
    // stores. In the file, one workstation's, nobody else changes it.
    if (e.Number() != ado::err::kRowNotFound || !Globales::HasDataBase()) return false;
    const ado::ConnectionPtr conn = Globales::DataBase().Connection();
    return conn && conn->OnServer();
}

bool CDataBase::FallaPasajera(const rt::Error& e) {
    return SinServidor(e) || SinBloqueos(e);
}

bool CDataBase::Abre(const std::string& text) {
    try {
        gDB->Connection()->SetCommandTimeout(900);
        gDB->Connection()->SetCursorLocation(ado::adUseClient);
        // The file takes no identifier of its own, but its declarations' locks keep it: one
        // too long for them is refused here as a database server refuses it.
        const std::string server = rt::UCase(rt::Trim(ado::ConnectionTextValue(text, "Server")));
        if (server.empty() || server == "(LOCAL)")
            ado::CheckWorkstationId(IdentificadorDelPuesto());
        gDB->Open(text);
        names_.clear();
        return gDB->Connection()->State() == ado::adStateOpen;
    } catch (const rt::Error& e) {
        // The password never leaves the connection text, not even in an error.
        const std::string clave = Registry::RegGetString(Globales::gAppKey, kPasswordSetting);
        std::string desc = e.Description();
        std::string source = e.Source();
        if (!clave.empty()) {
            desc = rt::Replace(desc, clave, "********");
            source = rt::Replace(source, clave, "********");
        }
        // The data layer's own texts (the file's check above) and the server's ("…(80004005)")
        // end with no stop: the hint is a sentence of its own.
        const std::string pista = PistaDeConexion(desc);
        if (!pista.empty() && !desc.empty() && desc.back() != '.') desc += '.';
        desc += pista;
        rt::Error out(e.Number(), source, desc);
        throw out.Extend("CDataBase.Connect");
    }
}

void CDataBase::Disconnect() {
    perdida_ = false;
    Extending("CDataBase.Disconnect", [&] { gDB->Close(); });
}

void CDataBase::BeginTrans() {
    Extending("CDataBase.gDB.BeginTrans", [&] { Conectado([&] { gDB->BeginTransaction(); }); });
}

void CDataBase::CommitTrans() {
    Extending("CDataBase.gDB.CommitTrans",
              [&] { Conectado([&] { gDB->EndTransaction(brumet::E_TRANS_COMMIT); }); });
}

void CDataBase::RollBackTrans() {
    Extending("CDataBase.gDB.RollBackTrans", [&] {
        // A transaction the data layer no longer holds kept none of its work: the server
        // rolled it back when it lost the connection (a write of a record set may have
        // met the loss). It counts as rolled back, and the next use opens anew.
        const bool perdida = gDB->InTransaction() && !gDB->Connection()->InTransaction();
        if (perdida) perdida_ = true;
        try {
            gDB->EndTransaction(brumet::E_TRANS_ROLLBACK);
        } catch (const rt::Error&) {
            if (!perdida) throw;
        }
    });
}

bool CDataBase::EnTransaccion() const {
    return gDB->InTransaction();
}

CDataBase::Transaccion::Transaccion(CDataBase& db) : db_(db) {
    if (db_.gDB->InTransaction()) {
        Extending("CDataBase.Transaccion",
                  [&] { db_.Conectado([&] { db_.gDB->BeginSavepoint(); }); });
        unida_ = true;
    } else {
        db_.BeginTrans();
    }
}

CDataBase::Transaccion::~Transaccion() {
    if (terminada_) return;
    // A failing roll-back is left to the database's own release (which rolls back too).
    try {
        if (unida_)
            db_.gDB->EndSavepoint(brumet::E_TRANS_ROLLBACK);
        else if (db_.gDB->InTransaction())
            db_.RollBackTrans();
    } catch (const rt::Error&) {
    }
}

void CDataBase::Transaccion::Confirma() {
    if (terminada_) return;
    if (unida_)
        Extending("CDataBase.Transaccion.Confirma",
                  [&] { db_.Conectado([&] { db_.gDB->EndSavepoint(brumet::E_TRANS_COMMIT); }); });
    else
        db_.CommitTrans();
    // A commit that failed is rolled back when the scope ends.
    terminada_ = true;
}

ado::ConnectionPtr CDataBase::Connection() {
    return gDB->Connection();
}

// ---- Queries and statements ----

bool CDataBase::GetRs(const std::string& pSQL, ado::RecordsetPtr& pRs, long pType, long pRsType) {
    return Extending("CDataBase.GetRs", [&] {
        pRs = GetRecordSet(pSQL, {}, pType, pRsType);
        return !(pRs->Bof() && pRs->Eof());
    });
}

bool CDataBase::GetRs(const std::string& pSQL, const std::vector<rt::Variant>& args,
                      ado::RecordsetPtr& pRs, long pType, long pRsType) {
    return Extending("CDataBase.GetRs", [&] {
        pRs = GetRecordSet(pSQL, Args(args), pType, pRsType);
        return !(pRs->Bof() && pRs->Eof());
    });
}

void CDataBase::ReadAhead(const std::vector<ado::Connection::Query>& queries) {
    try {
        gDB->Connection()->ReadAhead(queries);
    } catch (const rt::Error&) {
    }
}

bool CDataBase::ExecuteSQL(const std::string& pSQL) {
    return Extending("CDataBase.ExecuteSQL", [&] {
        Execute(pSQL, {}, kCmdText);
        return true;
    });
}

bool CDataBase::ExecuteSQL(const std::string& pSQL, const std::vector<rt::Variant>& args) {
    return Extending("CDataBase.ExecuteSQL", [&] {
        Execute(pSQL, Args(args), kCmdText);
        return true;
    });
}

bool CDataBase::ExecuteSQL(const std::string& pSQL, std::vector<rt::Variant>&& args) {
    return Extending("CDataBase.ExecuteSQL", [&] {
        Execute(pSQL, Args(std::move(args)), kCmdText);
        return true;
    });
}

bool CDataBase::InsertaSiFalta(const std::string& tabla, const Columnas& clave,
                               const Columnas& otros) {
    return Extending("CDataBase.InsertaSiFalta", [&] {
        const std::string t = RequireColumn(tabla, clave.at(0).first).first;
        std::string columnas, marcas, donde;
        std::vector<rt::Variant> args;
        for (const Columnas* grupo : {&clave, &otros}) {
            for (const auto& [columna, valor] : *grupo) {
                columnas += (columnas.empty() ? "" : ", ") + Column(tabla, columna);
                marcas += marcas.empty() ? "?" : ", ?";
                args.push_back(valor);
            }
        }
        for (const auto& [columna, valor] : clave) {
            donde += (donde.empty() ? "" : " AND ") + Column(tabla, columna) + " = ?";
            args.push_back(valor);
        }
        // ON CONFLICT: a workstation sharing the server that adds the row between this
        // one's check and its write makes this one add nothing, not fail on the key.
        return Execute("INSERT INTO " + t + " (" + columnas + ") SELECT " + marcas +
                           " WHERE NOT EXISTS (SELECT 1 FROM " + t + " WHERE " + donde +
                           ") ON CONFLICT DO NOTHING",
                       Args(std::move(args)), kCmdText) > 0;
    });
}

std::string CDataBase::DBDate(std::string& pDate) {
    if (pDate.empty()) {
        pDate = operDate_;
    } else if (rt::Len(pDate) == 8 && rt::InStr(pDate, "/") == 0) {
        pDate = rt::Mid(pDate, 7, 2) + "/" + rt::Mid(pDate, 5, 2) + "/" + rt::Mid(pDate, 1, 4);
    }
    const auto fecha = rt::Date::TryParse(pDate);
    if (!fecha) {
        rt::Raise(rt::err::kTypeMismatch, "CDataBase.DBDate",
                  "Conversion failed when converting '" + pDate + "' to a date");
    }
    return ado::sql::DateLiteral(*fecha);
}

// ---- Stored procedures ----

void CDataBase::AddParamSP(const std::string& pName, long pType, long pDirection, long pSize,
                           const rt::Variant& pValue) {
    Extending("CDataBase.AddParamSP",
              [&] { gParams->Add(pName, pType, pDirection, pSize, pValue); });
}

void CDataBase::ClearParamSP() {
    Extending("CDataBase.ClearParamSP", [&] { gParams->Clear(); });
}

bool CDataBase::ExecSP(const std::string& pSP) {
    return Extending("CDataBase.ExecSP", [&] {
        Execute(pSP, gParams, kCmdSP);
        return true;
    });
}

ado::RecordsetPtr CDataBase::ExecSPRs(const std::string& pSP) {
    return Extending("CDataBase.ExecSPRs", [&] {
        return GetRecordSet(pSP, gParams->Count() > 0 ? gParams : nullptr, kCmdSP, kRsReadOnly);
    });
}

// ---- Parameter-table lookups ----

ado::RecordsetPtr CDataBase::Lookup(const char* sp, const std::string& ctpt, const char* argName,
                                    const rt::Variant& arg) {
    ClearParamSP();
    AddParamSP("RETURN_VALUE", ado::adInteger, ado::adParamReturnValue, 0, {});
    AddParamSP("@CTPT_1", ado::adVarChar, ado::adParamInput, 10, rt::Variant(ctpt));
    const bool porCodigo = std::string_view(argName) == "@CPTRNAT_2";
    AddParamSP(argName, porCodigo ? ado::adVarChar : ado::adInteger, ado::adParamInput,
               porCodigo ? 10 : 0, arg);
    return ExecSPRs(sp);
}

namespace {

// Runs a lookup; any failure empties the argument list and is raised again with the
// member's suffix.
template <class F>
auto Trapping(CDataBase& db, const char* member, F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (rt::Error& e) {
        try {
            db.ClearParamSP();
        } catch (const rt::Error&) {
            // The lookup's own failure is the one to report.
        }
        e.Extend(member);
        throw;
    }
}

bool SinFilas(const ado::RecordsetPtr& rs) {
    return rs->Bof() && rs->Eof();
}

}  // namespace

std::string CDataBase::LookupText(const char* sp, const char* member, const std::string& ctpt,
                                  const char* argName, const rt::Variant& arg) {
    return Trapping(*this, member, [&] {
        auto rs = Lookup(sp, ctpt, argName, arg);
        if (SinFilas(rs)) return std::string();
        std::string r = UtilFnc::NzStr(rs->Fields().Item(0L).Value());
        ClearParamSP();
        return r;
    });
}

std::string CDataBase::NatLNat(const std::string& pCtpt, const std::string& pCptrnat) {
    return LookupText("sp_NatLNat", "CDataBase.NatLNat", pCtpt, "@CPTRNAT_2",
                      rt::Variant(pCptrnat));
}

int16_t CDataBase::NatPtr(const std::string& pCtpt, const std::string& pCptrnat) {
    return Trapping(*this, "CDataBase.gDB.NatPtr", [&] {
        auto rs = Lookup("sp_NatPtr", pCtpt, "@CPTRNAT_2", rt::Variant(pCptrnat));
        if (SinFilas(rs)) return int16_t{-1};
        const int16_t r = rs->Fields().Item(0L).Value().ToInteger();
        ClearParamSP();
        return r;
    });
}

std::string CDataBase::PtrCNat(const std::string& pCtpt, int16_t pAptr) {
    return LookupText("sp_PtrCNat", "CDataBase.PtrCNat", pCtpt, "@APTR_2", rt::Variant(pAptr));
}

std::string CDataBase::PtrLNat(const std::string& pCtpt, int16_t pAptr) {
    return LookupText("sp_PtrLNat", "CDataBase.PtrLNat", pCtpt, "@APTR_2", rt::Variant(pAptr));
}

std::string CDataBase::PtrNat(const std::string& pCtpt, int16_t pAptr, std::string& pCptrnat) {
    pCptrnat.clear();
    return Trapping(*this, "CDataBase.PtrNat", [&] {
        auto rs = Lookup("sp_PtrNat", pCtpt, "@APTR_2", rt::Variant(pAptr));
        if (SinFilas(rs)) return std::string();
        std::string r = UtilFnc::NzStr(rs->Value("LPTRNAT"));
        pCptrnat = UtilFnc::NzStr(rs->Value("CPTRNAT"));
        ClearParamSP();
        return r;
    });
}

// ---- Reference rows valid at a date ----

namespace {

// The columns that order several valid rows (overlapping validity, a key of more columns)
// as the file reads them: the table's key when the columns asked for lead it, else those
// columns and the start, as their own index has them, then the key where the file goes by
// the order stored. "rowid" for a table without a key: as stored.
std::vector<std::string> OrdenVigentes(const std::string& table,
                                       const std::vector<std::pair<std::string, std::string>>& keys,
                                       const std::string& dateIni) {
    const std::vector<std::string> clave = db::SchemaKeyColumns(table);
    if (clave.empty())
        return db::SchemaTableWithoutKey(table) ? std::vector<std::string>{"rowid"}
                                                : std::vector<std::string>{};
    std::vector<std::string> columnas;
    for (const auto& k : keys) columnas.push_back(rt::UCase(k.first));
    if (columnas.size() <= clave.size() &&
        std::is_permutation(columnas.begin(), columnas.end(), clave.begin(),
                            clave.begin() + static_cast<long>(columnas.size())))
        columnas.clear();
    else
        columnas.push_back(rt::UCase(dateIni));
    for (const std::string& c : clave)
        if (std::find(columnas.begin(), columnas.end(), c) == columnas.end()) columnas.push_back(c);
    return columnas;
}

}  // namespace

bool CDataBase::ValidaRefDonde(const char* member, const std::string& pTable,
                               const std::vector<std::pair<std::string, std::string>>& keys,
                               std::string& pDate, const std::string& pDateIni,
                               const std::string& pDateEnd, ado::RecordsetPtr& pRs) {
    return Extending(member, [&] {
        DBDate(pDate);
        const rt::Date fecha = rt::Date::Parse(pDate);
        std::string sql = "SELECT * FROM " + RequireColumn(pTable, pDateIni).first + " WHERE ";
        std::vector<rt::Variant> args;
        for (size_t i = 0; i < keys.size(); ++i) {
            if (i > 0) sql += " AND ";
            sql += Column(pTable, keys[i].first) + " = ?";
            args.emplace_back(keys[i].second);
        }
        sql +=
            " AND " + Column(pTable, pDateIni) + " <= ? AND " + Column(pTable, pDateEnd) + " > ?";
        const std::vector<std::string> orden = OrdenVigentes(pTable, keys, pDateIni);
        for (size_t i = 0; i < orden.size(); ++i)
            sql += (i == 0 ? " ORDER BY " : ", ") +
                   (orden[i] == "rowid" ? orden[i] : Column(pTable, orden[i]));
        args.emplace_back(fecha);
        args.emplace_back(fecha);
        return GetRs(sql, args, pRs, kCmdText, kRsReadOnly);
    });
}

bool CDataBase::ValidaRef(const std::string& pTable, const std::string& pField,
                          const std::string& pFieldValue, std::string& pDate,
                          const std::string& pDateIni, const std::string& pDateEnd,
                          ado::RecordsetPtr& pRs) {
    return ValidaRefDonde("CDataBase.ValidaRef", pTable, {{pField, pFieldValue}}, pDate, pDateIni,
                          pDateEnd, pRs);
}

bool CDataBase::ValidaRefCompuestos(const std::string& pTable, const std::string& pField1,
                                    const std::string& pFieldValue1, const std::string& pField2,
                                    const std::string& pFieldValue2, std::string& pDate,
                                    const std::string& pDateIni, const std::string& pDateEnd,
                                    ado::RecordsetPtr& pRs) {
    return ValidaRefDonde("CDataBase.ValidaRefCompuestos", pTable,
                          {{pField1, pFieldValue1}, {pField2, pFieldValue2}}, pDate, pDateIni,
                          pDateEnd, pRs);
}

bool CDataBase::ValidaRefSimple(const std::string& pTable, const std::string& pField,
                                const std::string& pFieldValue, std::string& pDate,
                                const std::string& pDateIni, const std::string& pDateEnd) {
    ado::RecordsetPtr rs;
    const bool r = ValidaRef(pTable, pField, pFieldValue, pDate, pDateIni, pDateEnd, rs);
    rs.reset();
    return r;
}

// ---- The program's one instance ----

namespace Globales {
namespace {
std::shared_ptr<CDataBase>& Instancia() {
    static std::shared_ptr<CDataBase> db;
    return db;
}
}  // namespace

void SetDataBase(std::shared_ptr<CDataBase> db) {
    Instancia() = std::move(db);
}

CDataBase& DataBase() {
    if (!Instancia()) {
        rt::Raise(91, "Globales.DataBase", "Object variable or With block variable not set");
    }
    return *Instancia();
}

bool HasDataBase() {
    return Instancia() != nullptr;
}
}  // namespace Globales
