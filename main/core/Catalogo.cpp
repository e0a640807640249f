#include "core/Catalogo.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "ado/connection.h"
#include "core/BCompartido.h"
#include "core/CDataBase.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/MarcaPropia.h"
#include "core/Recursos.h"
#include "core/Registry.h"
#include "core/TekalInfo.h"
#include "core/UtilFnc.h"
#include "core/frmError.h"
#include "core/later/frmDescrip.h"
#include "db/declaration_tables.h"
#include "forms/form.h"
#include "forms/host.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"

namespace Catalogo {

// ---- Declaration identifiers and CUIT ----

std::string LetraControl(const std::string& text) {
    long suma = 0;
    for (char32_t c : rt::ToU32(text)) suma += rt::Asc(rt::FromCodePoint(c));
    char letra = static_cast<char>('A' + suma % 23);
    switch (letra) {
        case 'I':
            letra = 'X';
            break;
        case 'O':
            letra = 'Y';
            break;
        case 'Q':
            letra = 'Z';
            break;
        default:
            break;
    }
    return std::string(1, letra);
}

std::string ArmaIddtext(const std::string& anio, const std::string& aduana, const std::string& tipo,
                        int32_t numero, const std::string& control) {
    return anio + aduana + tipo + rt::Format(rt::Variant(numero), "000000") + control;
}

namespace {
bool EsDigito(char32_t c) {
    return c >= U'0' && c <= U'9';
}
}  // namespace

bool EsIdNumerico(const std::string& text) {
    const std::u32string s = rt::ToU32(text);
    return s.size() == 16 && EsDigito(s.back());
}

bool ValidaCuit(const std::string& text) {
    if (text.size() != 11) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    static constexpr int kPesos[10] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
    int suma = 0;
    for (int i = 0; i < 10; ++i) suma += (text[i] - '0') * kPesos[i];
    const int r = suma % 11;
    const int esperado = r <= 1 ? r : 11 - r;
    return text[10] - '0' == esperado;
}

// ---- Table lists and value forms ----

namespace {

struct Entrada {
    const char* tabla;
    const char* clave;
};

// Model tables first, then the declaration tables they pair with; the keys of the
// last five stay empty (callers take them from entries 0-6).
constexpr Entrada kModelo[] = {
    {"DDT_MOD", "IDDT"}, {"ART_MOD", "IDDT"}, {"CPL_MOD", "ICPL"}, {"SRG_MOD", "ISRG"},
    {"SBT_MOD", "IDDT"}, {"DDT", "IDDT"},     {"ART", "IDDT"},     {"CPL", ""},
    {"SRG", ""},         {"SBT", ""},         {"CIB", ""},         {"DIB", ""},
};

// What the backup adds after the declaration tables.
constexpr Entrada kResguardo[] = {
    {"DDT_MOD", "IDDT"}, {"ART_MOD", "IDDT"}, {"CPL_MOD", "ICPL"}, {"SRG_MOD", "ISRG"},
    {"SBT_MOD", "IDDT"}, {"DDT", "IDDT"},     {"PRM", ""},         {"CID", "IDDT"},
    {"AFI", "IDDT"},     {"KETI", ""},        {"KIIM", ""},
};

template <class Lista>
void Pone(std::vector<std::string>& tablas, std::vector<std::string>& claves, size_t desde,
          const Lista& entradas) {
    size_t i = desde;
    for (const auto& [tabla, clave] : entradas) {
        tablas[i] = tabla;
        claves[i] = clave;
        ++i;
    }
}

}  // namespace

void ListaTablas(std::vector<std::string>& tablas, std::vector<std::string>& claves,
                 int32_t grupo) {
    const auto& declaracion = db::DeclarationTables();
    const size_t nDecl = declaracion.size();
    switch (grupo) {
        case 0:
        case 1:
            tablas.resize(nDecl);
            claves.resize(nDecl);
            Pone(tablas, claves, 0, declaracion);
            break;
        case 2:
            tablas.resize(std::size(kModelo));
            claves.resize(std::size(kModelo));
            Pone(tablas, claves, 0, kModelo);
            break;
        case 3:
            tablas.resize(nDecl + std::size(kResguardo));
            claves.resize(nDecl + std::size(kResguardo));
            Pone(tablas, claves, 0, declaracion);
            Pone(tablas, claves, nDecl, kResguardo);
            break;
        default:
            break;
    }
}

std::string FormatoValor(const rt::Variant& valor, int32_t modo) {
    static constexpr const char* kDecimales[] = {"0.00", "0.000", "0.0000", "0.000000"};
    const bool vacio =
        valor.IsNull() || valor.IsEmpty() || (valor.IsString() && valor.StringPtr()->empty());
    if (vacio) {
        if (modo >= 2 && modo <= 6) return "0";
        return "";
    }
    switch (modo) {
        case 0:
            return valor.ToString();
        case 1:
            return rt::Format(valor.ToDate(), "ddmmyyyy");
        case 2:
            return std::to_string(valor.ToLong());
        case 3:
        case 4:
        case 5:
        case 6:
            return UtilFnc::NumeroSql(rt::Format(valor.ToDecimal(), kDecimales[modo - 3]));
        default:
            return "";
    }
}

std::string FormatoValor(const ado::Field& columna, int32_t modo) {
    return FormatoValor(columna.Value(), modo);
}

rt::Decimal ValorDecimal(const std::string& texto) {
    if (rt::Trim(texto).empty() || !rt::IsNumeric(texto)) return rt::Decimal(0);
    return rt::ParseRegionalNumber(texto);
}

namespace {
// The value's text, cut after the comma and `decimales` places.
std::string Cortado(const rt::Variant& v, int16_t decimales) {
    const std::string texto = v.ToString();
    const long coma = rt::InStr(texto, ",");
    if (coma == 0) return texto;
    return rt::Left(texto, coma + decimales);
}
}  // namespace

bool ComparaDecimales(const rt::Variant& a, const rt::Variant& b, int16_t decimales) {
    const rt::Decimal da = rt::Variant(Cortado(a, decimales)).ToDecimal();
    const rt::Decimal db = rt::Variant(Cortado(b, decimales)).ToDecimal();
    return da == db;
}

std::string AlineaDerecha(const std::string& izquierda, const std::string& izquierda2,
                          const std::string& derecha) {
    const std::string izq = izquierda + izquierda2;
    const long blancos = 39 - rt::Len(izq) - rt::Len(derecha);
    if (blancos < 0) {
        rt::Raise(rt::err::kInvalidProcedureCall, "Catalogo.AlineaDerecha",
                  "Invalid procedure call or argument");
    }
    return izq + rt::Space(blancos) + derecha;
}

// ---- Declaration deletion ----

bool BorraDetallado(const std::string& iddtext, const std::string& iddt) {
    return BorraDetallado(iddtext, iddt,
                          [](const rt::Error& e) { Frontera::MuestraErrorGuion(e, "VOR"); });
}

bool BorraDetallado(const std::string& iddtext, const std::string& iddt,
                    const std::function<void(const rt::Error&)>& falla) {
    std::string externo = iddtext, titular;
    try {
        // The delete reads the cover with its update lock and checks its mark itself: the
        // fence asks nothing of it, so a declaration a restore put back (free, or a gone
        // holder's) is this delete's, never a loss of the broker's own.
        MarcaPropia::SinCerco sinCerco;
        CDataBase& db = Globales::DataBase();
        // The row is read with its update lock in the delete's own transaction: an
        // installation taking the declaration at this moment is waited for and its mark
        // read (on the file the transaction holds the write lock from its start).
        CDataBase::Transaccion tx(db);
        // First the lock by name that every run emptying or restoring whole application
        // tables takes with its others, before any row: a restore or an emptying on another
        // workstation is waited for whole, and the read below sees what it left.
        db.BloqueaNombre(kBloqueoDeclaraciones);
        const bool porClave = !iddt.empty();
        ado::RecordsetPtr rs;
        const bool hay = db.GetRs(
            std::string("SELECT IDDT, IDDTEXT, CDDTTEKALID FROM DDT WITH (UPDLOCK) WHERE ") +
                (porClave ? "IDDT = ?" : "IDDTEXT = ?"),
            {rt::Variant(porClave ? iddt : iddtext)}, rs);
        // A key without a cover still has its rows deleted: nobody holds them.
        if (!hay && !porClave) return false;
        const std::string id = porClave ? iddt : UtilFnc::NzStr(rs->Value("IDDT"));
        if (hay) {
            titular = BCompartido::TitularPresente(UtilFnc::NzStr(rs->Value("CDDTTEKALID")));
            externo = UtilFnc::NzStr(rs->Value("IDDTEXT"));
        }
        rs->Close();
        if (titular.empty()) {
            BorraFilasDeclaracion(id);
            tx.Confirma();
            MarcaPropia::Descerca(externo);
            return true;
        }
    } catch (const rt::Error& e) {
        falla(e);
        return false;
    }
    // Another installation holds it: rolled back by now, so the box holds nothing up.
    BCompartido::MuestraBloqueo(externo, titular);
    return false;
}

void BorraFilasDeclaracion(const std::string& iddt) {
    CDataBase& db = Globales::DataBase();
    db.ClearParamSP();
    db.AddParamSP("RETURN_VALUE", ado::adInteger, ado::adParamReturnValue, 0, {});
    db.AddParamSP("@IDDT_1", ado::adVarChar, ado::adParamInput, 16, rt::Variant(iddt));
    db.ExecSP("sp_BorraDetallado");
}

bool HayDeclaracion(const std::string& iddtext) {
    ado::RecordsetPtr rs;
    return Globales::DataBase().GetRs("SELECT IDDT FROM DDT WHERE IDDTEXT = ?",
                                      {rt::Variant(iddtext)}, rs);
}

bool BorraRegistros(const std::string& tabla, const std::string& clave, const std::string& valor) {
    CDataBase& db = Globales::DataBase();
    db.RequireColumn(tabla, clave);
    return db.ExecuteSQL("DELETE FROM " + tabla + " WHERE " + clave + " = ?", {rt::Variant(valor)});
}

void MuestraDescGral(std::string& texto, const std::string& caption, forms::Form* parent,
                     forms::Form& ventana) {
    forms::PointerScope normal(forms::MousePointer::Default);
    ventana.SetCaption(caption);
    auto* desc = dynamic_cast<later::IDescGral*>(&ventana);
    if (desc == nullptr) {
        rt::Raise(438, "Catalogo.MuestraDescGral",
                  "Object doesn't support this property or method");
    }
    desc->InitDescGral(texto, parent);
    ventana.Unload();
}

// ---- Destination-type attributes and document codes ----

namespace {

// The STA row of the destination type valid at the date, or nullptr.
ado::RecordsetPtr FilaSta(std::string& fecha, const std::string& tipo) {
    ado::RecordsetPtr rs;
    if (!Globales::DataBase().ValidaRef("STA", "ISTA", tipo, fecha, "DSTAEFF", "DSTAFIN", rs)) {
        return nullptr;
    }
    return rs;
}

// Exact text equality of a column with a code; Null equals no code.
bool Igual(const ado::RecordsetPtr& rs, const char* columna, const std::string& codigo) {
    const rt::Variant v = rs->Value(columna);
    return !v.IsNull() && v.ToString() == codigo;
}

std::string Codigo(const char* grupo, int16_t opcion) {
    return Globales::DataBase().PtrCNat(grupo, opcion);
}

}  // namespace

bool StaSuspensiva(std::string& fecha, const std::string& tipo, bool conSalida) {
    const std::string esn3 = Codigo("ESN", 3);
    const std::string tipems2 = Codigo("TIPEMS", 2);
    const std::string tipems3 = Codigo("TIPEMS", 3);
    const std::string si = Codigo("TABON", 1);
    const auto rs = FilaSta(fecha, tipo);
    if (!rs) return false;
    bool r = Igual(rs, "CSTASUSPEN", esn3) || Igual(rs, "CSTASUSTRS", esn3) ||
             (Igual(rs, "CSTAREGZF", si) &&
              (Igual(rs, "CSTATIPZF", tipems2) || Igual(rs, "CSTATIPZF", tipems3)));
    if (conSalida && Igual(rs, "CSTASAL", si)) r = true;
    return r;
}

bool StaRctc(std::string& fecha, const std::string& tipo) {
    const std::string si = Codigo("TABON", 1);
    const auto rs = FilaSta(fecha, tipo);
    return rs && Igual(rs, "CSTARCTC", si);
}

bool StaEcnc(std::string& fecha, const std::string& tipo, int16_t opcion) {
    const std::string codigo = Codigo("ELECAN", opcion);
    const auto rs = FilaSta(fecha, tipo);
    return rs && Igual(rs, "CSTAECNC", codigo);
}

bool StaQItemc(std::string& fecha, const std::string& tipo, int16_t opcion) {
    const std::string codigo = Codigo("QITEMC", opcion);
    if (codigo.empty()) return false;
    const auto rs = FilaSta(fecha, tipo);
    return rs && UtilFnc::NzStr(rs->Value("CSTAQITEMC")) == codigo;
}

bool StaDbk(const std::string& tipo, std::string& fecha, int16_t opcion) {
    const auto rs = FilaSta(fecha, tipo);
    if (!rs) return false;
    return Globales::DataBase().NatPtr("ESN", UtilFnc::NzStr(rs->Value("CSTADBK"))) == opcion;
}

namespace {
bool EsSi(const char* columna, const std::string& tipo, std::string& fecha) {
    const auto rs = FilaSta(fecha, tipo);
    if (!rs) return false;
    const std::string codigo = rt::Trim(UtilFnc::NzStr(rs->Value(columna)));
    return Globales::DataBase().NatPtr("TABON", codigo) == 1;
}
}  // namespace

bool StaFac(const std::string& tipo, std::string& fecha) {
    return EsSi("CSTAFAC", tipo, fecha);
}
bool StaTit(const std::string& tipo, std::string& fecha) {
    return EsSi("CSTATIT", tipo, fecha);
}

std::string GetCodDoc(int16_t opcion) {
    CDataBase& db = Globales::DataBase();
    const std::string interno = db.PtrCNat("CODDOC", opcion);
    std::string fecha = db.OperDate();
    ado::RecordsetPtr rs;
    if (!db.ValidaRef("DOC", "CDOCINT", interno, fecha, "DDOCINI", "DDOCFIN", rs)) return "";
    return UtilFnc::NzStr(rs->Value("CDOC"));
}

std::string CodDoc1() {
    return GetCodDoc(1);
}
std::string CodDoc2() {
    return GetCodDoc(2);
}
std::string CodDoc4() {
    return GetCodDoc(4);
}
std::string CodDoc5() {
    return GetCodDoc(5);
}
std::string CodDoc6() {
    return GetCodDoc(6);
}

// ---- Message catalogue ----

namespace {

// The query of a catalogue row; true with the text when the number has one.
bool Mensaje(int32_t numero, std::string& texto) {
    ado::RecordsetPtr rs;
    if (!Globales::DataBase().GetRs("SELECT * FROM ERR WHERE NUMERO = ?", {rt::Variant(numero)},
                                    rs)) {
        return false;
    }
    texto = UtilFnc::NzStr(rs->Value("MENSAJE"));
    return true;
}

std::string SinMensaje(int32_t numero) {
    return Recursos::LoadResString(Recursos::kSinMensaje) + "(" + std::to_string(numero) + ")";
}

}  // namespace

std::string GetErrMsg(int32_t numero, std::string& sufijo, std::string* bare) {
    try {
        std::string texto;
        if (!Mensaje(numero, texto)) {
            // The program's own words still say what happened, after the missing number.
            const std::string dicho = SinMensaje(numero) + sufijo;
            sufijo.clear();
            return dicho;
        }
        if (bare != nullptr) *bare = texto;
        return std::to_string(numero) + " - " + texto + sufijo;
    } catch (const rt::Error& e) {
        // The database out of reach is no message: it travels on to the caller's action, which
        // shows it once with what to check (a field's check then lets the broker go on).
        if (CDataBase::SinServidor(e)) throw;
        return Frontera::TextoError(e);
    }
}

std::string GetMensaje(int32_t numero) {
    std::string texto;
    if (!Mensaje(numero, texto)) return SinMensaje(numero);
    return texto;
}

void MsgError(int32_t numero, std::string& sufijo) {
    forms::MsgBox(GetErrMsg(numero, sufijo), forms::mb::OKOnly | forms::mb::Critical,
                  Recursos::LoadResString(Recursos::kSistema) + " - Error");
}

void MsgAdvertencia(int32_t numero, std::string& sufijo) {
    forms::MsgBox(GetErrMsg(numero, sufijo), forms::mb::OKOnly | forms::mb::Information,
                  Recursos::LoadResString(Recursos::kSistema) + " - Advertencia");
}

void MsgError(int32_t numero, const std::string& sufijo) {
    std::string s = sufijo;
    MsgError(numero, s);
}

void MsgAdvertencia(int32_t numero, const std::string& sufijo) {
    std::string s = sufijo;
    MsgAdvertencia(numero, s);
}

// ---- Service host ----

namespace {

// The SRV rows of one node as the last lookup read them, kept while the database is
// unchanged (no write of this connection, no commit of another one): every service
// call looks its route up, and the rows change only when the tables are edited.
struct FilaSrv {
    std::string service, instance, port, srvhost;
};
struct RutasSrv {
    std::weak_ptr<ado::Connection> conexion;
    ado::ChangeStamp sello;
    std::string nodo;
    std::vector<FilaSrv> filas;
};

const std::vector<FilaSrv>& FilasSrv() {
    static RutasSrv cache;
    CDataBase& db = Globales::DataBase();
    const ado::ConnectionPtr conn = db.Connection();
    const ado::ChangeStamp sello = conn ? conn->Stamp() : ado::ChangeStamp{};
    if (conn && sello.engine != 0 && cache.conexion.lock() == conn && cache.sello == sello &&
        cache.nodo == Globales::gNodoActual)
        return cache.filas;
    cache = RutasSrv{};
    ado::RecordsetPtr rs;
    db.GetRs("SELECT * FROM SRV WHERE MAINHOST = ? ORDER BY SERVICE, rowid",
             {rt::Variant(Globales::gNodoActual)}, rs);
    std::vector<FilaSrv> filas;
    for (; !rs->Eof(); rs->MoveNext())
        filas.push_back({UtilFnc::NzStr(rs->Value("service")),
                         UtilFnc::NzStr(rs->Value("instance")), UtilFnc::NzStr(rs->Value("port")),
                         UtilFnc::NzStr(rs->Value("srvhost"))});
    rs.reset();
    if (conn) {
        cache.conexion = conn;
        cache.sello = sello;
        cache.nodo = Globales::gNodoActual;
    }
    cache.filas = std::move(filas);
    return cache.filas;
}

}  // namespace

bool GetSrvHost(const std::string& servicio, std::string& host, std::string& workSpace,
                std::string& puerto, std::string& errorMode) {
    try {
        const auto& filas = FilasSrv();
        auto toma = [&](const FilaSrv& f) {
            workSpace = f.instance;
            if (workSpace.empty()) workSpace = "PRUEBA";
            puerto = rt::Trim(f.port);
            host = rt::Trim(f.srvhost);
        };
        for (const auto& f : filas) {
            if (f.service == servicio) {
                toma(f);
                break;
            }
            if (rt::UCase(f.service) == "DEFAULT") toma(f);
        }
        if (!host.empty()) return true;
        if (!errorMode.empty()) {
            errorMode = "14";
        } else {
            forms::MsgBox(Recursos::LoadResString(Recursos::kSinDatosSrv), forms::mb::Critical,
                          Recursos::LoadResString(Recursos::kSistema));
        }
        return false;
    } catch (const rt::Error& e) {
        // The database out of reach is no missing route: the caller's action shows it (a
        // service call would refuse its value with "no communication" otherwise).
        if (CDataBase::SinServidor(e)) throw;
        if (!errorMode.empty()) {
            errorMode = "14";
        } else {
            Frontera::MuestraError(e);
        }
        return false;
    }
}

// ---- Fatal errors ----

namespace {

constexpr const char* kCrLf = "\r\n";

std::function<void()>& Fin() {
    static std::function<void()> fin = [] { std::exit(EXIT_FAILURE); };
    return fin;
}

std::string Ejecutable() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("Tekal") : exe.stem().string();
}

std::string Carpeta() {
    return Registry::RegGetExe(Globales::gAppKey);
}

std::string Linea(long recurso, const std::string& texto) {
    return Recursos::LoadResString(recurso) + texto + kCrLf;
}

std::string ParametrosYFin(const std::string& funcion, const std::vector<rt::Variant>& ps) {
    std::string d = Linea(5, funcion);
    for (size_t i = 0; i < ps.size(); ++i) {
        const std::string valor = ps[i].IsNull() ? std::string() : ps[i].ToString();
        d += Linea(7, " " + std::to_string(i) + ": " + valor);
    }
    d += kCrLf;
    d += "Errores en " + Carpeta() + "DbgError.dbg" + kCrLf;
    return d;
}

// Keeps the installation's database password out of every text the path shows or writes.
std::string SinClave(std::string texto) {
    const std::string clave =
        Registry::RegGetString(Globales::gAppKey, CDataBase::kPasswordSetting);
    if (!clave.empty()) texto = rt::Replace(texto, clave, "********");
    return texto;
}

[[noreturn]] void Termina(const std::string& descripcion, const std::string& detalle,
                          const std::string& titulo, forms::Form* owner) {
    {
        frmError dlg;
        try {
            dlg.InitError(owner, descripcion, detalle, titulo);
        } catch (...) {
            // No user to tell (no host): the report and the ending still follow.
        }
    }
    try {
        UtilFnc::WriteLogFile(detalle);
    } catch (...) {
        // The report could not be written; the program still ends cleanly.
    }
    UtilFnc::CierraForms();
    try {
        if (Globales::HasDataBase()) {
            CDataBase& db = Globales::DataBase();
            if (db.Connection()->State() == ado::adStateOpen) db.Disconnect();
        }
    } catch (...) {
    }
    Fin()();
    std::abort();  // an ending that returned
}

}  // namespace

std::string DetalleFatalError(const rt::Error& error, const std::string& funcion,
                              const std::vector<rt::Variant>& parametros) {
    std::string d = Linea(1, Ejecutable());
    d += Linea(3, std::to_string(error.Number()));
    d += Linea(4, error.Description());
    d += Linea(2, error.Source());
    d += kCrLf;
    d += ParametrosYFin(funcion, parametros);
    return SinClave(d);
}

std::string DetalleFatalDataError(const rt::Error& error, const std::string& funcion,
                                  const std::vector<rt::Variant>& parametros) {
    std::string d = Linea(1, Ejecutable());
    d += Linea(4, error.Description());
    d += Linea(2, error.Source());
    d += kCrLf;
    d += kCrLf;
    d += std::string("Errores de la capa de Datos: ") + kCrLf;
    if (Globales::HasDataBase()) {
        const ado::Errors& errores = Globales::DataBase().Connection()->Errors();
        for (long i = 0; i < errores.Count(); ++i) {
            const ado::ErrorInfo& e = errores.Item(i);
            d += Linea(3, std::to_string(e.number));
            d += Linea(4, e.description);
            d += Linea(2, e.source);
        }
    }
    d += kCrLf;
    d += ParametrosYFin(funcion, parametros);
    return SinClave(d);
}

void FatalError(const rt::Error& error, const std::string& funcion, forms::Form* owner,
                const std::vector<rt::Variant>& parametros) {
    const std::string detalle = DetalleFatalError(error, funcion, parametros);
    Termina(SinClave(error.Description() + CDataBase::PistaDeConexion(error.Description()) + " [" +
                     error.Description() + "]"),
            detalle, "Error Fatal de en la Aplicación", owner);
}

void FatalDataError(const rt::Error& error, forms::Form* owner, const std::string& funcion,
                    const std::vector<rt::Variant>& parametros) {
    const std::string detalle = DetalleFatalDataError(error, funcion, parametros);
    Termina(SinClave(error.Description() + CDataBase::PistaDeConexion(error.Description()) + "[" +
                     error.Source() + "]"),
            detalle, "Error Fatal de Acceso a Datos", owner);
}

void SetFinPrograma(std::function<void()> fin) {
    Fin() = fin ? std::move(fin) : [] { std::exit(EXIT_FAILURE); };
}

}  // namespace Catalogo
