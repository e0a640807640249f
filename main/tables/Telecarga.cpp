#include "tables/Telecarga.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <optional>
#include <set>

#include "ado/errors.h"
#include "ado/recordset.h"
#include "ado/sql.h"
#include "ado/types.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Registry.h"
#include "forms/host.h"
#include "forms/listview.h"
#include "rt/date.h"
#include "rt/decimal.h"
#include "rt/error.h"
#include "rt/text.h"
#include "server/TekalSrv.h"
#include "tables/FTelecarga.h"
#include "tables/RestTablas.h"

namespace Telecarga {

namespace {

constexpr int32_t kTitulo = 2100;
constexpr int32_t kErrorServicio = 5;
constexpr int32_t kMsgNovedades = 16;
// Rows between two looks at the event loop while a long table is written.
constexpr size_t kFilasPorPaso = 5000;

std::string gCarpeta;

// The reference tables the program keeps: those the maintenance catalogue lists for
// emptying, forced download and copying, without INI (the download record itself),
// and the logon pages.
const std::set<std::string>& Referencia() {
    static const std::set<std::string> t = [] {
        std::set<std::string> r = {"URLTEKAL"};
        for (const char* tipo : {"R", "T", "C"}) {
            RestTablas::Catalogo catalogo;
            RestTablas::CatalogoTablas(tipo, catalogo);
            for (const auto& entrada : catalogo) r.insert(entrada[RestTablas::kCodigo]);
        }
        r.erase("INI");
        return r;
    }();
    return t;
}
// Tables whose rows the program writes itself: the download never touches them.
const std::set<std::string>& Propias() {
    static const std::set<std::string> t = {"VER", "VIB", "IMP", "SUFVAL"};
    return t;
}
// The installation's own rows of PRM: its identifier and its counters.
const std::vector<std::string>& ParametrosPropios() {
    static const std::vector<std::string> p = {"TEKALID", "NROINT", "NROCTC", "FECULTCX"};
    return p;
}

bool EsPropio(const std::string& parametro) {
    const std::string p = rt::UCase(rt::Trim(parametro));
    return std::find(ParametrosPropios().begin(), ParametrosPropios().end(), p) !=
           ParametrosPropios().end();
}

// Split at "@"; the piece after the last "@" is not a value.
std::vector<std::string> PartesArroba(const std::string& texto) {
    std::vector<std::string> r;
    size_t desde = 0;
    for (size_t p = texto.find('@'); p != std::string::npos; p = texto.find('@', desde)) {
        r.push_back(texto.substr(desde, p - desde));
        desde = p + 1;
    }
    return r;
}

bool Digitos(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A date written dd/mm/yyyy or yyyymmdd (a downloaded value), or only yyyymmdd (the
// version date of the server's list); nullopt for anything else.
std::optional<rt::Date> FechaServidor(std::string_view t, bool soloAaaammdd = false) {
    auto num = [&](size_t desde, size_t n) {
        int v = 0;
        for (size_t i = desde; i < desde + n; ++i) {
            if (t[i] < '0' || t[i] > '9') return -1;
            v = v * 10 + (t[i] - '0');
        }
        return v;
    };
    int d, m, a;
    if (t.size() == 8) {
        a = num(0, 4), m = num(4, 2), d = num(6, 2);
    } else if (!soloAaaammdd && t.size() == 10 && t[2] == '/' && t[5] == '/') {
        d = num(0, 2), m = num(3, 2), a = num(6, 4);
    } else {
        return std::nullopt;
    }
    if (d < 0 || m < 0 || a < 0 || !rt::Date::IsValid(a, m, d)) return std::nullopt;
    return rt::Date(a, m, d);
}

bool EsFecha(long tipo) {
    return tipo == ado::adDate || tipo == ado::adDBDate || tipo == ado::adDBTime ||
           tipo == ado::adDBTimeStamp;
}
bool EsEntero(long tipo) {
    return tipo == ado::adTinyInt || tipo == ado::adSmallInt || tipo == ado::adInteger ||
           tipo == ado::adBigInt || tipo == ado::adUnsignedTinyInt ||
           tipo == ado::adUnsignedSmallInt || tipo == ado::adUnsignedInt ||
           tipo == ado::adUnsignedBigInt;
}

// A statement of one table's update. A row that repeats a key or that a constraint
// refuses is left out and counted; any other failure reaches the caller.
void Ejecuta(CDataBase& db, const std::string& sql, const std::vector<rt::Variant>& args,
             size_t& rehusadas) {
    try {
        db.ExecuteSQL(sql, args);
    } catch (const rt::Error& e) {
        const bool claveRepetida =
            e.Number() == ado::err::kErrorsInCommand &&
            rt::InStr(1, e.Description(), "Violation of PRIMARY KEY constraint", true) > 0;
        if (!claveRepetida && e.Number() != ado::err::kIntegrityViolation) throw;
        ++rehusadas;
    }
}

// The schema's columns of a table, with their types, in table order.
std::vector<Columna> ColumnasLocales(const std::string& tabla) {
    CDataBase& db = Globales::DataBase();
    const std::string nombre = ado::sql::Table(*db.Connection(), tabla);
    ado::RecordsetPtr rs;
    db.GetRs("SELECT * FROM " + nombre + " WHERE 1 = 0", rs);
    std::vector<Columna> r;
    for (long i = 0; i < rs->Fields().Count(); ++i)
        r.push_back({rs->Fields().Item(i).Name(), rs->Fields().Item(i).Type(), false});
    rs->Close();
    return r;
}

struct Pedida {
    std::string codigo;
    std::string fecha;  // dd/mm/yyyy, or the list's text when it is no date
    std::string descripcion;
    std::string tipo;
    std::optional<rt::Date> version;  // the version date listed; none when unreadable
};
std::vector<Pedida> gDescarga;  // the tables to download, in download order

std::string Aduana() {
    return Globales::gAduanaActual;
}

// What a table's INI row says of the version the server lists: whether the table is
// downloaded, and where the list's position flag goes (unset: where it was). A version
// date that cannot be read equals no date recorded.
struct Decision {
    bool baja = false;
    std::optional<bool> alFinal;
};
Decision Decide(const std::string& tipo, const rt::Variant& fecIni, const rt::Variant& aduIni,
                const std::optional<rt::Date>& fecha) {
    const bool sinFecha = fecIni.IsNull();
    const bool otraFecha = sinFecha || !fecha || fecIni.ToDate() != *fecha;
    if (tipo == "P") return {true, true};
    if (tipo == "S") {
        if (aduIni.IsNull() || aduIni.ToString() != Aduana()) return {true, true};
        if (sinFecha) return {true, std::nullopt};
    }
    if (otraFecha) return {true, false};
    return {};
}

// The server's list line of a table to download (an empty one when it is not listed).
const Pedida& Listada(const std::string& tabla) {
    static const Pedida ninguna;
    for (const Pedida& p : gDescarga)
        if (p.codigo == tabla) return p;
    return ninguna;
}

// Inside the table's transaction: locks its INI row (added when missing, so that there is
// always a row to lock) and says whether the download is still wanted. A workstation
// downloading the same table at the same moment waits here until this one's transaction
// has ended, and then finds the version it fetched already in place or replaces the
// table whole: its delete comes after the other's rows are committed.
bool SigueHaciendoFalta(CDataBase& db, const std::string& tabla, const Pedida& listada) {
    const std::string sql = "SELECT fecini, aduini FROM INI WITH (UPDLOCK) WHERE tabini = ?";
    ado::RecordsetPtr rs;
    bool hay = db.GetRs(sql, {tabla}, rs);
    if (!hay) {
        rs->Close();
        // A lock on a missing row locks nothing on a database server: the row is added
        // first (or another workstation's, added meanwhile, is waited for) and then locked.
        db.InsertaSiFalta("INI", {{"tabini", tabla}}, {{"aduini", Aduana()}});
        hay = db.GetRs(sql, {tabla}, rs);
    }
    bool falta = true;
    if (hay) {
        falta = Decide(listada.tipo, rs->Fields().Item("fecini").Value(),
                       rs->Fields().Item("aduini").Value(), listada.version)
                    .baja;
    }
    rs->Close();
    return falta;
}

}  // namespace

const std::string& Carpeta() {
    return gCarpeta;
}

std::string ColumnaAduana(const std::string& tabla) {
    const std::string t = rt::UCase(tabla);
    if (t == "DHA") return "CDHACODBUR";
    if (t == "MAG") return "CMAGCODBUR";
    if (t == "UDD") return "CUDDBUR";
    return "";
}

bool EnAlcance(const std::string& tabla, std::string& motivo) {
    const std::string t = rt::UCase(rt::Trim(tabla));
    if (!Referencia().count(t)) {
        motivo = "no es una tabla de referencia";
        return false;
    }
    if (Propias().count(t)) {
        motivo = "sus filas las escribe el programa";
        return false;
    }
    if (!ado::sql::TableExists(*Globales::DataBase().Connection(), t)) {
        motivo = "no existe en la base local";
        return false;
    }
    return true;
}

void BloqueaTablas(CDataBase& db, const std::vector<std::string>& tablas) {
    std::set<std::string> escritas;
    for (const std::string& t : tablas) {
        std::string motivo;
        if (EnAlcance(t, motivo)) escritas.insert(rt::UCase(rt::Trim(t)));
    }
    if (escritas.empty()) return;
    // Every row of the VALUES list is locked in its order: the one already there by the
    // update of the conflict (which waits for a download holding it), a new one by its
    // insertion (a download adding it at that moment waits on its key).
    std::string filas;
    std::vector<rt::Variant> args;
    for (const std::string& t : escritas) {
        filas += filas.empty() ? "(?, ?)" : ", (?, ?)";
        args.emplace_back(t);
        args.emplace_back(Aduana());
    }
    db.ExecuteSQL("INSERT INTO INI (tabini, aduini) VALUES " + filas +
                      " ON CONFLICT (tabini) DO UPDATE SET fecini = INI.fecini",
                  args);
}

bool Telecargar() {
    forms::Hourglass reloj;
    forms::BusyScope ocupado;
    gCarpeta = Registry::RegGetExe(Globales::gAppKey);
    bool ok = false;
    try {
        ok = TelecargarTablas();
        if (ok && Registry::RegGetString(Globales::gAppKey, "Novedades") == "ON")
            TelecargarNovedades();
    } catch (const rt::Error& e) {
        // The download fails and the connection is undone; nothing half-written stays.
        reloj.Normal();
        Frontera::MuestraError(e);
        ok = false;
    }
    FTelecarga::Oculta();
    return ok;
}

bool ConsultaIni(later::ISrvBuf& buf) {
    buf.Clear();
    buf.SetField(0, 0, "Inicializacion");
    std::string errOut;
    if (!TekalSrv::CallSrv("sd_ini", buf, kTitulo, kErrorServicio, errOut)) return false;
    return buf.MaxLine() > 0 && buf.GetField(0, 0) == "OK";
}

bool TelecargarTablas() {
    auto buf = later::NewSrvBuf();
    if (!ConsultaIni(*buf)) return false;
    DecideTablas(*buf);
    forms::ListView& lista = FTelecarga::lstTele();
    for (size_t i = 0; i < gDescarga.size(); ++i) {
        forms::ListItem& item = lista.Item(static_cast<int>(i) + 1);
        FTelecarga::Estado(item, kTelecargando);
        if (!TelecargarTabla(gDescarga[i].codigo, item)) return false;
    }
    return true;
}

void DecideTablas(later::ISrvBuf& respuesta) {
    CDataBase& db = Globales::DataBase();
    FTelecarga::Vacia();
    gDescarga.clear();
    std::deque<Pedida> orden;
    std::vector<std::pair<Pedida, std::string>> omitidas;
    bool alFinal = false;  // the position flag: top until a deciding line says end
    const std::string aduana = Aduana();
    for (int16_t l = 1; l < respuesta.MaxLine(); ++l) {
        const std::string codigo = respuesta.GetField(l, 0);
        const std::string texto = respuesta.GetField(l, 1);
        const std::string tipo = respuesta.GetField(l, 2);
        const std::string descripcion = respuesta.GetField(l, 3);
        const auto fecha = FechaServidor(texto, true);
        Pedida p{codigo, fecha ? fecha->ToDmy() : texto, descripcion, tipo, fecha};
        std::string motivo;
        if (!EnAlcance(codigo, motivo)) {
            omitidas.push_back({p, motivo});
            continue;
        }
        ado::RecordsetPtr rs;
        const bool hay =
            db.GetRs("SELECT tabini, fecini, aduini FROM INI WHERE tabini = ?", {codigo}, rs);
        bool baja = false;
        if (!hay) {
            // Another workstation may add it meanwhile: its row stays.
            db.InsertaSiFalta("INI", {{"tabini", codigo}}, {{"aduini", aduana}});
            baja = true;
        } else {
            const Decision d = Decide(tipo, rs->Fields().Item("fecini").Value(),
                                      rs->Fields().Item("aduini").Value(), fecha);
            baja = d.baja;
            if (d.alFinal) alFinal = *d.alFinal;
        }
        if (rs) rs->Close();
        if (!baja) continue;
        if (alFinal)
            orden.push_back(p);
        else
            orden.push_front(p);
    }
    gDescarga.assign(orden.begin(), orden.end());
    for (const Pedida& p : gDescarga) FTelecarga::Agrega(p.descripcion, p.codigo, p.fecha, false);
    for (const auto& [p, motivo] : omitidas) {
        forms::ListItem& item = FTelecarga::Agrega(p.descripcion, p.codigo, p.fecha, false);
        item.SetSubItem(1, kOmitida);
        item.SetToolTipText("No se telecarga: " + motivo);
    }
    if (Registry::RegGetString(Globales::gAppKey, "Novedades") == "ON") {
        for (const char* t : {"SECPOS", "NOVPOS", "SECSUF", "NOVSUF"})
            FTelecarga::Agrega(std::string("Tabla ") + t, t, "", false);
    }
    MuestraPanel(static_cast<int>(gDescarga.size() + omitidas.size()));
}

void MuestraPanel(int tablas) {
    forms::PictureBox& panel = FTelecarga::Panel();
    forms::ListView& lista = FTelecarga::lstTele();
    const int alto = std::max(1500 + 200 * tablas, 2500);
    const int altoPanel = alto + 450;
    panel.Move({(forms::ScreenWidth() - 4450) / 2, (forms::ScreenHeight() - altoPanel) / 2 - 500,
                4450, altoPanel});
    lista.Move({200, 200, 4000, alto});
    lista.Column(1).SetWidth(2700);
    lista.Column(2).SetWidth(1300);
    panel.SetVisible(true);
    forms::DoEvents();
}

bool GeneraInsert(const std::string& tabla, const std::string& textoColumnas,
                  std::vector<Columna>& columnas) {
    const std::vector<Columna> locales = ColumnasLocales(tabla);
    columnas.clear();
    std::set<std::string> vistas;
    bool alguna = false;
    for (const std::string& nombre : PartesArroba(textoColumnas)) {
        const std::string clave = rt::UCase(rt::Trim(nombre));
        auto it = std::find_if(locales.begin(), locales.end(),
                               [&](const Columna& c) { return rt::UCase(c.nombre) == clave; });
        if (it == locales.end() || !vistas.insert(clave).second) {
            columnas.push_back({nombre, 0, true});
            continue;
        }
        columnas.push_back(*it);
        alguna = true;
    }
    return alguna;
}

namespace {

// The value of a downloaded text; nombre gives the column's name for the message.
std::string_view SinBlancos(std::string_view t) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
}

template <class Nombre>
rt::Variant Convierte(std::string_view texto, long tipo, const Nombre& nombre) {
    if (texto.empty()) return rt::Null;
    auto noCabe = [&](const char* que) {
        rt::Raise(
            rt::err::kTypeMismatch, "Telecarga.ArmaInsert",
            "El valor '" + std::string(texto) + "' de la columna " + nombre() + " no es " + que);
    };
    if (ado::IsNumericType(tipo)) {
        const auto n = rt::Decimal::TryParse(SinBlancos(texto));
        if (!n) noCabe("un número");
        if (EsEntero(tipo)) {
            const int64_t entero = n->ToInt64();
            if (!(rt::Decimal(entero) == *n)) noCabe("un número entero");
            return rt::Variant(entero);
        }
        return rt::Variant(*n);
    }
    if (EsFecha(tipo)) {
        const auto f = FechaServidor(SinBlancos(texto));
        if (!f) noCabe("una fecha");
        return rt::Variant(*f);
    }
    return rt::Variant(texto);
}

}  // namespace

rt::Variant Valor(const std::string& texto, long tipo, const std::string& columna) {
    return Convierte(texto, tipo, [&] { return columna; });
}

namespace {

// The statement of the columns kept, with a "?" each.
std::string Sentencia(const std::string& tabla, const std::vector<Columna>& columnas) {
    if (!Referencia().count(rt::UCase(tabla))) {
        rt::Raise(ado::err::kNoTable, "Telecarga.ArmaInsert",
                  "Invalid object name '" + tabla + "'.");
    }
    std::string nombres, marcas;
    for (const Columna& c : columnas) {
        if (c.omitida) continue;
        nombres += (nombres.empty() ? "" : ", ") + c.nombre;
        marcas += marcas.empty() ? "?" : ",?";
    }
    return "INSERT INTO " + rt::UCase(tabla) + " (" + nombres + ") VALUES (" + marcas + ")";
}

// The row's values for the columns kept, bound by type.
void Valores(const std::string& tabla, const std::string& fila,
             const std::vector<Columna>& columnas, std::vector<rt::Variant>& valores) {
    // The values as pieces of the row text, each "@"-ended.
    std::vector<std::string_view> partes;
    partes.reserve(columnas.size());
    const std::string_view resto(fila);
    for (size_t desde = 0, p = resto.find('@'); p != std::string_view::npos;
         desde = p + 1, p = resto.find('@', desde))
        partes.push_back(resto.substr(desde, p - desde));
    if (partes.size() != columnas.size()) {
        rt::Raise(rt::err::kTypeMismatch, "Telecarga.ArmaInsert",
                  "La fila '" + fila + "' de la tabla " + tabla + " trae " +
                      std::to_string(partes.size()) + " valores para " +
                      std::to_string(columnas.size()) + " columnas");
    }
    valores.clear();
    for (size_t i = 0; i < columnas.size(); ++i) {
        if (columnas[i].omitida) continue;
        valores.push_back(Convierte(partes[i], columnas[i].tipo,
                                    [&] { return tabla + "." + columnas[i].nombre; }));
    }
}

}  // namespace

std::string ArmaInsert(const std::string& tabla, const std::string& fila,
                       const std::vector<Columna>& columnas, std::vector<rt::Variant>& valores) {
    std::string sql = Sentencia(tabla, columnas);
    Valores(tabla, fila, columnas, valores);
    return sql;
}

bool EsFilaDeAduana(const std::string& tabla, const std::vector<Columna>& columnas,
                    const std::vector<rt::Variant>& valores) {
    const std::string colAduana = ColumnaAduana(tabla);
    const bool esPrm = rt::UCase(tabla) == "PRM";
    if (colAduana.empty() && !esPrm) return true;
    const std::string buscada = esPrm ? "CPRMPARAM" : colAduana;
    size_t v = 0;
    for (const Columna& c : columnas) {
        if (c.omitida) continue;
        if (rt::UCase(c.nombre) == buscada) {
            const std::string valor = valores[v].IsNull() ? "" : valores[v].ToString();
            return esPrm ? !EsPropio(valor) : valor == Aduana();
        }
        ++v;
    }
    return esPrm;  // a PRM row without its name is refused by the key anyway
}

void BorraTabla(const std::string& tabla) {
    CDataBase& db = Globales::DataBase();
    const std::string t = rt::UCase(tabla);
    const std::string colAduana = ColumnaAduana(t);
    if (!colAduana.empty()) {
        db.ExecuteSQL("DELETE FROM " + t + " WHERE " + colAduana + " = ?", {Aduana()});
    } else if (t == "PRM") {
        std::vector<rt::Variant> propios;
        std::string marcas;
        for (const auto& p : ParametrosPropios()) {
            propios.emplace_back(p);
            marcas += marcas.empty() ? "?" : ", ?";
        }
        db.ExecuteSQL("DELETE FROM PRM WHERE UPPER(cprmparam) NOT IN (" + marcas + ")", propios);
    } else {
        db.ExecuteSQL("DELETE FROM " + ado::sql::Table(*db.Connection(), t));
    }
}

namespace {

// The table's reply, page after page: the column line and every row. False when a
// call failed (the call has shown its message).
bool Trae(const std::string& tabla, std::string& columnas, std::vector<std::string>& filas) {
    auto buf = later::NewSrvBuf();
    std::string desde;
    for (;;) {
        buf->Clear();
        buf->SetField(0, 0, tabla);
        if (!desde.empty()) buf->SetField(0, 1, desde);
        std::string errOut;
        if (!TekalSrv::CallSrv("sg_tele2", *buf, kTitulo, kErrorServicio, errOut)) return false;
        const int16_t lineas = buf->MaxLine();
        if (desde.empty() && lineas > 1) columnas = buf->GetField(1, 0);
        for (int16_t l = 2; l < lineas; ++l) filas.push_back(buf->GetField(l, 0));
        // A server that pages names the next row in field 1 of line 0.
        std::string siguiente;
        try {
            siguiente = buf->GetField(0, 1);
        } catch (const rt::Error&) {
        }
        if (siguiente.empty()) return true;
        if (!Digitos(siguiente) || (!desde.empty() && std::stoll(siguiente) <= std::stoll(desde)) ||
            lineas <= 2) {
            rt::Raise(rt::err::kTypeMismatch, "Telecarga.TelecargarTabla",
                      "La tabla " + tabla + " continúa en una fila no válida: " + siguiente);
        }
        desde = siguiente;
    }
}

// Inserts the fetched rows into the emptied table; the left-out columns go to the notes
// and the refused rows to their count.
void Llena(CDataBase& db, const std::string& tabla, const std::string& textoColumnas,
           const std::vector<std::string>& filas, forms::ListItem& item,
           std::vector<std::string>& notas, size_t& rehusadas) {
    if (filas.empty()) return;
    std::vector<Columna> columnas;
    if (!GeneraInsert(tabla, textoColumnas, columnas)) {
        rt::Raise(rt::err::kTypeMismatch, "Telecarga.GeneraInsert",
                  "Ninguna columna de '" + textoColumnas + "' está en la tabla " + tabla);
    }
    std::string omitidas;
    for (const Columna& c : columnas)
        if (c.omitida) omitidas += (omitidas.empty() ? "" : ", ") + c.nombre;
    if (!omitidas.empty()) notas.push_back("columnas omitidas: " + omitidas);
    std::vector<rt::Variant> valores;
    const std::string sql = Sentencia(tabla, columnas);
    for (size_t i = 0; i < filas.size(); ++i) {
        Valores(tabla, filas[i], columnas, valores);
        if (EsFilaDeAduana(tabla, columnas, valores)) Ejecuta(db, sql, valores, rehusadas);
        if ((i + 1) % kFilasPorPaso == 0) {
            FTelecarga::Estado(item, std::string(kActualizando) + " " +
                                         std::to_string((i + 1) * 100 / filas.size()) + " %");
        }
    }
}

}  // namespace

bool TelecargarTabla(const std::string& tabla, forms::ListItem& item) {
    CDataBase& db = Globales::DataBase();
    std::string textoColumnas;
    std::vector<std::string> filas;
    std::vector<std::string> notas;
    size_t rehusadas = 0;
    try {
        forms::Hourglass reloj;
        if (!Trae(tabla, textoColumnas, filas)) return false;
        FTelecarga::Estado(item, kActualizando);
        const Pedida& listada = Listada(tabla);
        CDataBase::Transaccion tx(db);
        // Another workstation that has just downloaded this version leaves the table
        // current: nothing to replace.
        if (SigueHaciendoFalta(db, tabla, listada)) {
            BorraTabla(tabla);
            Llena(db, tabla, textoColumnas, filas, item, notas, rehusadas);
            // A version date that cannot be read is recorded as none, so that the next
            // connection downloads the table again.
            const rt::Variant dia = listada.version ? rt::Variant(*listada.version) : rt::Null;
            Ejecuta(db, "UPDATE INI SET fecini = ?, aduini = ? WHERE tabini = ?",
                    {dia, Aduana(), tabla}, rehusadas);
        }
        tx.Confirma();
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        forms::MsgBox("Descripción: " + e.Description(), forms::mb::Critical, "ERROR");
        return false;
    }
    // Left-out rows and columns show in the state (short, for its column) and in full
    // in the row's tool tip.
    if (rehusadas > 0) notas.push_back(std::to_string(rehusadas) + " filas rehusadas");
    std::string estado = kOk;
    if (rehusadas > 0)
        estado += ", " + std::to_string(rehusadas) + " rehusadas";
    else if (!notas.empty())
        estado += ", con omisiones";
    std::string texto;
    for (const auto& n : notas) texto += (texto.empty() ? "" : "; ") + n;
    item.SetToolTipText(texto);
    item.SetTag(std::to_string(rehusadas));
    FTelecarga::Estado(item, estado);
    return true;
}

bool TelecargarNovedades() {
    if (Novedades("SECPOS", "NSECPOS", "P")) Novedades("SECSUF", "NSECSUF", "S");
    return true;
}

bool Novedades(const std::string& tabla, const std::string& columnaSecuencia,
               const std::string& tipo) {
    CDataBase& db = Globales::DataBase();
    forms::ListItem* item = FTelecarga::Fila(tabla);
    if (item) FTelecarga::Estado(*item, kTelecargando);
    auto falla = [&](const std::string& texto) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        forms::MsgBox(texto, forms::mb::Critical, "Servicio Novedades");
        if (item) item->SetSubItem(1, "");
        return false;
    };
    std::string previa = "-1";
    try {
        ado::RecordsetPtr rs;
        if (db.GetRs("SELECT " + columnaSecuencia + " FROM " + tabla, rs)) {
            const rt::Variant v = rs->Fields().Item(0L).Value();
            if (!v.IsNull()) previa = v.ToString();
        }
        rs->Close();
    } catch (const rt::Error& e) {
        return falla("Descripción: " + e.Description());
    }
    auto buf = later::NewSrvBuf();
    buf->SetField(0, 0, previa);
    buf->SetField(0, 1, tipo);
    std::string errOut;
    if (!TekalSrv::SendSrv("sd_novara", *buf, errOut) || buf->MaxLine() == 0 ||
        buf->GetField(0, 0) == "!OK") {
        std::string sufijo;
        return falla(Catalogo::GetErrMsg(kMsgNovedades, sufijo));
    }
    if (buf->GetField(0, 0) == "OK" && buf->MaxLine() > 1) {
        try {
            AplicaNovedades(previa, tabla, columnaSecuencia, *buf);
        } catch (const rt::Error& e) {
            return falla("Descripción: " + e.Description());
        }
    }
    const std::string novedad = tabla == "SECPOS" ? "NOVPOS" : "NOVSUF";
    for (const std::string& t : {tabla, novedad})
        if (forms::ListItem* i = FTelecarga::Fila(t)) FTelecarga::Estado(*i, kOk);
    return true;
}

namespace {

// Inside a batch's transaction: the sequence number applied ("-1" for none), read under
// the lock of the sequence table's row, so that two workstations applying novelties at
// once go one after the other and the second sees what the first applied. An empty table
// has no row to lock: its lock by name is taken first and the table read again under it.
std::string SecuenciaBloqueada(CDataBase& db, const std::string& tabla, const std::string& columna,
                               bool& hay) {
    const std::string sql = "SELECT " + columna + " FROM " + tabla + " WITH (UPDLOCK)";
    auto lee = [&] {
        ado::RecordsetPtr rs;
        hay = db.GetRs(sql, rs);
        std::optional<int64_t> mayor;
        for (; hay && !rs->Eof(); rs->MoveNext()) {
            const rt::Variant v = rs->Fields().Item(0L).Value();
            if (!v.IsNull()) mayor = std::max(mayor.value_or(v.ToInt64()), v.ToInt64());
        }
        rs->Close();
        return mayor ? std::to_string(*mayor) : std::string("-1");
    };
    std::string actual = lee();
    if (!hay) {
        db.BloqueaNombre(tabla);
        actual = lee();
    }
    return actual;
}

}  // namespace

void AplicaNovedades(const std::string& previa, const std::string& tabla,
                     const std::string& columnaSecuencia, later::ISrvBuf& respuesta) {
    CDataBase& db = Globales::DataBase();
    const std::string novedad = tabla == "SECPOS" ? "NOVPOS" : "NOVSUF";
    for (const std::string& t : {tabla, novedad})
        if (forms::ListItem* i = FTelecarga::Fila(t)) FTelecarga::Estado(*i, kActualizando);
    const std::vector<Columna> columnas = ColumnasLocales(novedad);
    std::string marcas;
    for (size_t i = 0; i < columnas.size(); ++i) marcas += i ? ",?" : "?";
    const std::string sql = "INSERT INTO " + novedad + " VALUES (" + marcas + ")";
    constexpr size_t kColSecuencia = 4;  // the fifth column carries each line's number
    CDataBase::Transaccion tx(db);
    bool hay = false;
    const std::string actual = SecuenciaBloqueada(db, tabla, columnaSecuencia, hay);
    // Another workstation applied novelties since this one asked: the lines it applied
    // (numbered up to its sequence number) are left out, the rest applied.
    const bool otroAplico = actual != previa;
    const int64_t aplicada = std::stoll(actual);
    std::string secuencia;
    for (int16_t l = 1; l < respuesta.MaxLine(); ++l) {
        forms::DoEvents();
        std::vector<rt::Variant> valores;
        for (size_t c = 0; c < columnas.size(); ++c) {
            std::string campo;
            try {
                campo = respuesta.GetField(l, static_cast<int16_t>(c));
            } catch (const rt::Error&) {
                rt::Raise(rt::err::kTypeMismatch, "Telecarga.AplicaNovedades",
                          "La novedad de la línea " + std::to_string(l) + " trae menos de " +
                              std::to_string(columnas.size()) + " campos");
            }
            valores.push_back(Valor(campo, columnas[c].tipo, novedad + "." + columnas[c].nombre));
        }
        bool demas = true;
        try {
            respuesta.GetField(l, static_cast<int16_t>(columnas.size()));
        } catch (const rt::Error&) {
            demas = false;
        }
        if (demas) {
            rt::Raise(rt::err::kTypeMismatch, "Telecarga.AplicaNovedades",
                      "La novedad de la línea " + std::to_string(l) + " trae más de " +
                          std::to_string(columnas.size()) + " campos");
        }
        if (l == respuesta.MaxLine() - 1)
            secuencia = respuesta.GetField(l, static_cast<int16_t>(kColSecuencia));
        const bool yaAplicada = otroAplico && columnas.size() > kColSecuencia &&
                                !valores[kColSecuencia].IsNull() &&
                                valores[kColSecuencia].ToInt64() <= aplicada;
        if (!yaAplicada) db.ExecuteSQL(sql, valores);
    }
    const rt::Variant nueva = Valor(secuencia, ado::adInteger, tabla + "." + columnaSecuencia);
    if (nueva.IsNull()) {
        rt::Raise(rt::err::kTypeMismatch, "Telecarga.AplicaNovedades",
                  "El último número de novedad está vacío");
    }
    // A number another workstation has already taken further stays.
    if (!otroAplico || nueva.ToInt64() > aplicada) {
        if (hay)
            db.ExecuteSQL("UPDATE " + tabla + " SET " + columnaSecuencia + " = ?", {nueva});
        else
            db.ExecuteSQL("INSERT INTO " + tabla + " (" + columnaSecuencia + ") VALUES (?)",
                          {nueva});
    }
    tx.Confirma();
    for (const std::string& t : {tabla, novedad})
        if (forms::ListItem* i = FTelecarga::Fila(t)) FTelecarga::Estado(*i, kOk);
}

void BorraTmp(const std::string& nombre) {
    std::error_code ec;
    const std::filesystem::path archivo = gCarpeta + nombre + ".TMP";
    if (std::filesystem::is_regular_file(archivo, ec)) std::filesystem::remove(archivo, ec);
}

}  // namespace Telecarga
