#include "retrieval/Reimpresion.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <vector>

#include "ado/connection.h"
#include "core/BCompartido.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/FMain.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/MarcaPropia.h"
#include "core/Recursos.h"
#include "core/TekalInfo.h"
#include "core/UtilFnc.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "retrieval/Mapas.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"
#include "server/TekalSrv.h"

namespace Reimpresion {
namespace {

constexpr long kServicio = 672;     // "Servicio de Reimpresión de Declaraciones"
constexpr long kReimpresion = 673;  // "Reimpresión de Declaraciones"
constexpr long kNoActualiza = 676;  // "No se han podido actualizar las tablas locales."
constexpr long kErrorOrden = -9999;
constexpr const char* kFuenteOrden = "Serv. de Reimpresión de Declaraciones";
constexpr const char* kTextoOrden = "Orden incorrecto de las tablas.";

std::string gUltimoIddt;
bool gEnCurso = false;

void Caja(const std::string& texto, const std::string& titulo) {
    forms::SetScreenMousePointer(forms::MousePointer::Default);
    forms::MsgBox(texto, forms::mb::OKOnly | forms::mb::Critical, titulo);
}

// The buffer addresses its lines by a 16-bit number: a row beyond it overflows.
int16_t Linea(int32_t fila) {
    if (fila > std::numeric_limits<int16_t>::max() || fila < std::numeric_limits<int16_t>::min())
        rt::Raise(rt::err::kOverflow, "Reimpresion", "Overflow");
    return static_cast<int16_t>(fila);
}

std::string Celda(later::ISrvBuf& buf, int32_t fila, int16_t columna) {
    return buf.GetField(Linea(fila), columna);
}

rt::Variant Valor(const std::string& texto, Conversion c) {
    switch (c) {
        case Conversion::Texto:
            return texto;
        case Conversion::Numero:
            return NumeroONull(texto);
        case Conversion::Fecha:
            return FechaONull(texto);
        case Conversion::Ceros:
            return NroConCeros(texto);
        case Conversion::Formato:
            return Formato0000(texto);
        case Conversion::NuloVacio:
            return texto.empty() ? rt::Variant(rt::Null) : rt::Variant(texto);
        case Conversion::Nulo:
            return texto.empty() ? std::string("NULO") : texto;
    }
    return texto;
}

// The values of one data row, in the map's order.
std::vector<rt::Variant> LeeFila(const Mapa& m, later::ISrvBuf& buf, int32_t fila) {
    std::vector<rt::Variant> v;
    v.reserve(m.columnas.size());
    for (const Columna& c : m.columnas)
        v.push_back(Valor(Celda(buf, fila, c.posicion), c.conversion));
    return v;
}

size_t Indice(const Mapa& m, std::string_view columna) {
    for (size_t i = 0; i < m.columnas.size(); ++i)
        if (rt::TextEquals(m.columnas[i].nombre, columna)) return i;
    rt::Raise(rt::err::kSubscriptOutOfRange, "Reimpresion", std::string(columna));
}

bool EsTexto(long tipo) {
    switch (tipo) {
        case ado::adBSTR:
        case ado::adChar:
        case ado::adWChar:
        case ado::adVarChar:
        case ado::adLongVarChar:
        case ado::adVarWChar:
        case ado::adLongVarWChar:
            return true;
        default:
            return false;
    }
}

// A text as the database compares it: case-blind, without trailing blanks.
std::string Comparable(const rt::Variant& v) {
    return rt::UCase(rt::RTrim(UtilFnc::NzStr(v)));
}

// At most 999 parameters a statement, the smallest limit the engines have had.
constexpr size_t kParametros = 999;

// The statements of `insercion` ("INSERT INTO T (a, b)") over `valores`, `columnas` a row,
// as many rows a statement as the parameters allow.
void InsertaFilas(const std::string& insercion, size_t columnas,
                  std::vector<rt::Variant>& valores) {
    const size_t porSentencia = std::max<size_t>(1, kParametros / columnas);
    std::string fila = "(?";
    for (size_t c = 1; c < columnas; ++c) fila += ", ?";
    fila += ")";
    CDataBase& db = Globales::DataBase();
    for (size_t desde = 0; desde < valores.size(); desde += porSentencia * columnas) {
        const size_t hasta = std::min(valores.size(), desde + porSentencia * columnas);
        std::string sql = insercion + " VALUES ";
        for (size_t i = desde; i < hasta; i += columnas) sql += (i == desde ? "" : ", ") + fila;
        db.ExecuteSQL(sql,
                      std::vector<rt::Variant>(
                          std::make_move_iterator(valores.begin() + static_cast<long>(desde)),
                          std::make_move_iterator(valores.begin() + static_cast<long>(hasta))));
    }
}

// `DELETE FROM T WHERE IDDT = ? AND <columna> IN (…)` for each iddt's keys, as many keys a
// statement as the parameters allow.
void BorraClaves(const std::string& tabla, const char* columna,
                 const std::vector<std::pair<std::string, std::string>>& claves) {
    std::vector<std::string> iddts;
    for (const auto& [iddt, clave] : claves)
        if (std::find(iddts.begin(), iddts.end(), iddt) == iddts.end()) iddts.push_back(iddt);
    CDataBase& db = Globales::DataBase();
    for (const std::string& iddt : iddts) {
        std::vector<rt::Variant> valores;
        for (const auto& [i, clave] : claves)
            if (i == iddt) valores.emplace_back(clave);
        for (size_t desde = 0; desde < valores.size(); desde += kParametros - 1) {
            const size_t hasta = std::min(valores.size(), desde + kParametros - 1);
            std::string sql = "DELETE FROM " + tabla + " WHERE IDDT = ? AND " + columna + " IN (";
            std::vector<rt::Variant> args{rt::Variant(iddt)};
            for (size_t k = desde; k < hasta; ++k) {
                sql += k == desde ? "?" : ", ?";
                args.push_back(valores[k]);
            }
            db.ExecuteSQL(sql + ")", std::move(args));
        }
    }
}

// The values of one data row of a marked block, read before any is held.
void LeeMarcado(const Mapa& m, later::ISrvBuf& buf, int32_t& fila, Copia& copia) {
    if (Celda(buf, fila, 0) != m.tabla) rt::Raise(kErrorOrden, kFuenteOrden, kTextoOrden);
    ++fila;
    std::vector<std::vector<rt::Variant>> filas;
    while (Celda(buf, fila, 0) != m.tabla) {
        filas.push_back(LeeFila(m, buf, fila));
        ++fila;
    }
    ++fila;
    // A replace block's rows drop the item's rows that earlier blocks brought, not each other.
    if (m.forma == Forma::Reemplaza)
        for (const auto& v : filas) copia.Reemplaza(m, UtilFnc::NzStr(v[0]), UtilFnc::NzStr(v[1]));
    for (auto& v : filas) copia.Agrega(m, std::move(v));
}

// Marks a retrieval in progress for its lifetime.
struct EnCurso {
    EnCurso() { gEnCurso = true; }
    ~EnCurso() { gEnCurso = false; }
};

}  // namespace

// ---- The declaration in memory ----

// One table's rows: a record set of the table's shape that converts each row as its new
// rows do, never written itself; the rows go out by multi-row inserts.
struct Copia::Tabla {
    const Mapa* mapa = nullptr;
    ado::RecordsetPtr rs;
    std::vector<std::string> campos;
    std::vector<bool> texto;
    std::vector<std::string> claves;  // a replace block's rows: IDDT and NART as compared
    std::vector<bool> fuera;          // rows a later block replaced
    std::vector<std::pair<std::string, std::string>> borrar;  // (IDDT, NART) in the database
    long filas = 0;
};

// The declaration's quota lines, one a code, in the order the codes came.
struct Copia::Cupos {
    std::vector<std::array<std::string, 3>> filas;            // IDDT, CCUP, CCUPDESC
    std::vector<std::pair<std::string, std::string>> borrar;  // (IDDT, CCUP) in the database
};

Copia::Copia() : cupos_(std::make_unique<Cupos>()) {}

Copia::~Copia() {
    for (const auto& t : tablas_) {
        try {
            if (t->rs && t->rs->State() != 0) {
                t->rs->CancelBatch();
                t->rs->Close();
            }
        } catch (...) {
        }
    }
}

Copia::Tabla& Copia::De(const Mapa& m, const char* ademas) {
    for (const auto& t : tablas_)
        if (t->mapa == &m) return *t;
    auto t = std::make_unique<Tabla>();
    t->mapa = &m;
    Globales::DataBase().GetRs(std::string("SELECT * FROM ") + m.tabla + " WHERE 1 = 0", t->rs,
                               CDataBase::kCmdText, CDataBase::kRsReadWrite);
    for (const Columna& c : m.columnas) {
        t->campos.emplace_back(c.nombre);
        t->texto.push_back(EsTexto(t->rs->Fields().Item(c.nombre).Type()));
    }
    if (ademas) {
        t->campos.emplace_back(ademas);
        t->texto.push_back(true);
    }
    tablas_.push_back(std::move(t));
    return *tablas_.back();
}

void Copia::Agrega(const Mapa& m, std::vector<rt::Variant> valores, const char* ademas) {
    Tabla& t = De(m, ademas);
    for (size_t i = 0; i < valores.size(); ++i)
        if (!t.texto[i] && valores[i].IsString() && valores[i].StringPtr()->empty())
            valores[i] = rt::Null;
    t.rs->AddNew(t.campos, valores);
    if (m.forma == Forma::Reemplaza)
        t.claves.push_back(Comparable(valores[0]) + '\x1f' + Comparable(valores[1]));
    t.fuera.push_back(false);
    ++t.filas;
}

void Copia::Reemplaza(const Mapa& m, const std::string& iddt, const std::string& nart) {
    Tabla& t = De(m, nullptr);
    const std::string clave = Comparable(iddt) + '\x1f' + Comparable(nart);
    for (size_t i = 0; i < t.claves.size(); ++i)
        if (!t.fuera[i] && t.claves[i] == clave) {
            t.fuera[i] = true;
            --t.filas;
        }
    for (const auto& [i, n] : t.borrar)
        if (Comparable(i) + '\x1f' + Comparable(n) == clave) return;
    t.borrar.emplace_back(iddt, nart);
}

void Copia::Cupo(const std::string& iddt, const std::string& cupo, const std::string& desc) {
    auto& filas = cupos_->filas;
    const auto igual = [&](const auto& f) {
        return Comparable(f[0]) == Comparable(iddt) && Comparable(f[1]) == Comparable(cupo);
    };
    filas.erase(std::remove_if(filas.begin(), filas.end(), igual), filas.end());
    filas.push_back({iddt, cupo, desc});
    cupos_->borrar.emplace_back(iddt, cupo);
}

long Copia::Filas() const {
    long n = static_cast<long>(cupos_->filas.size());
    for (const auto& t : tablas_) n += t->filas;
    return n;
}

void Copia::Graba() {
    CDataBase::Transaccion tx(Globales::DataBase());
    // The DDT row first: of two retrievals of the declaration at once, the second stops
    // there, at its key.
    std::vector<Tabla*> orden;
    for (const auto& t : tablas_)
        if (std::string_view(t->mapa->tabla) == "DDT") orden.push_back(t.get());
    for (const auto& t : tablas_)
        if (std::string_view(t->mapa->tabla) != "DDT") orden.push_back(t.get());
    for (Tabla* t : orden) {
        if (!t->borrar.empty()) BorraClaves(t->mapa->tabla, "NART", t->borrar);
        if (t->filas == 0) continue;
        ado::Fields& f = t->rs->Fields();
        std::vector<long> indices;
        std::string insercion = std::string("INSERT INTO ") + t->mapa->tabla + " (";
        for (size_t i = 0; i < t->campos.size(); ++i) {
            indices.push_back(*f.IndexOf(t->campos[i]));
            insercion += (i ? ", " : "") + t->campos[i];
        }
        insercion += ")";
        std::vector<rt::Variant> valores;
        valores.reserve(static_cast<size_t>(t->filas) * indices.size());
        size_t n = 0;
        t->rs->ForEachRow(indices, [&](const rt::Variant&, const rt::Variant* const* v) {
            if (!t->fuera[n++])
                for (size_t i = 0; i < indices.size(); ++i) valores.push_back(*v[i]);
        });
        InsertaFilas(insercion, indices.size(), valores);
    }
    if (!cupos_->borrar.empty()) BorraClaves("DCP", "CCUP", cupos_->borrar);
    std::vector<rt::Variant> cupos;
    for (const auto& c : cupos_->filas)
        for (const std::string& v : c) cupos.emplace_back(v);
    if (!cupos.empty()) InsertaFilas("INSERT INTO DCP (IDDT, CCUP, CCUPDESC)", 3, cupos);
    tx.Confirma();
}

// ---- Converters ----

rt::Variant FechaONull(const std::string& texto) {
    if (texto.empty()) return rt::Null;
    const auto d = rt::Date::TryParse(texto);
    if (!d) return rt::Null;
    return *d;
}

rt::Variant NumeroONull(const std::string& texto) {
    if (texto.empty() || !rt::IsNumeric(texto)) return rt::Null;
    return rt::ParseRegionalNumber(rt::Replace(texto, ".", ","));
}

std::string NroConCeros(const std::string& texto) {
    return rt::Right("0000" + texto, 4);
}

std::string Formato0000(const std::string& texto) {
    if (texto.empty() || !rt::IsNumeric(texto)) return texto;
    return rt::Format(rt::Variant(texto), "0000");
}

// ---- Identifier check ----

bool ValidaIddtExt(const std::string& iddtext) {
    if (iddtext.size() != 16) {
        Catalogo::MsgError(7031);
        return false;
    }
    if (iddtext.substr(15, 1) != Catalogo::LetraControl(iddtext.substr(0, 15))) {
        Catalogo::MsgError(402);
        return false;
    }
    if (iddtext.substr(2, 3) != Globales::gAduanaActual) {
        std::string sufijo;
        forms::MsgBox(Catalogo::GetErrMsg(9106, sufijo), forms::mb::OKOnly | forms::mb::Critical,
                      Recursos::LoadResString(kReimpresion));
        return false;
    }
    return true;
}

// ---- Readers ----

bool LeeBloque(const char* tabla, later::ISrvBuf& buf, int32_t& fila, Copia& copia) {
    const Mapa& m = MapaDe(tabla);
    return rt::Extending(std::string("Reimpresion.") + m.lector, [&] {
        if (m.forma != Forma::FilaUnica) {
            LeeMarcado(m, buf, fila, copia);
            return true;
        }
        // LIQ stands one row after the DDT row, on which the DDT reader leaves the cursor.
        if (std::string_view(m.tabla) == "LIQ") ++fila;
        copia.Agrega(m, LeeFila(m, buf, fila));
        ++fila;
        return true;
    });
}

bool GetDDT(later::ISrvBuf& buf, int32_t& fila, Copia& copia, std::string& iddt, std::string& canal,
            std::string& ramo, std::string& fecha, std::string& estadoAux) {
    return rt::Extending("Reimpresion.GetDDT", [&] {
        const Mapa& m = MapaDe("DDT");
        std::vector<rt::Variant> v;
        v.reserve(m.columnas.size() + 1);
        for (const Columna& c : m.columnas) {
            v.push_back(Valor(Celda(buf, fila, c.posicion), c.conversion));
            // Each output as soon as its column is read.
            if (c.posicion == 1) iddt = UtilFnc::NzStr(v.back());
            if (c.posicion == 23) canal = UtilFnc::NzStr(v.back());
            if (c.posicion == 24) ramo = UtilFnc::NzStr(v.back());
            if (c.posicion == 69) {
                const std::string oficial = Celda(buf, 0, 1);
                FechaONull(oficial).ToDate();  // no date: invalid use of Null
                fecha = oficial;
            }
            if (c.posicion == 92) estadoAux = UtilFnc::NzStr(v.back());
        }
        // Stored held by this installation, with the row: no other one takes or deletes the
        // copy while this workstation's action works on it.
        v.emplace_back(TekalInfo::GetTekalId());
        copia.Agrega(m, std::move(v), "CDDTTEKALID");
        return true;
    });
}

bool GetART(later::ISrvBuf& buf, int32_t& fila, Copia& copia, std::string& nart) {
    return rt::Extending("Reimpresion.GetART", [&] {
        const Mapa& m = MapaDe("ART");
        nart = NroConCeros(Celda(buf, fila, 0));
        std::vector<rt::Variant> v = LeeFila(m, buf, fila);
        const std::string iddt = UtilFnc::NzStr(v[Indice(m, "iddt")]);
        const std::string cupo = UtilFnc::NzStr(v[Indice(m, "NARTCUPO")]);
        const std::string otroCupo = UtilFnc::NzStr(v[Indice(m, "NARTOCUPO")]);
        copia.Agrega(m, std::move(v));
        const std::string desc1 = Celda(buf, fila, 64);
        const std::string desc2 = Celda(buf, fila, 65);
        if (!cupo.empty()) copia.Cupo(iddt, cupo, desc1);
        if (!otroCupo.empty()) copia.Cupo(iddt, otroCupo, desc2);
        ++fila;
        return true;
    });
}

// ---- Requests and sequences ----

void ErrorTabla(const std::string& tabla) {
    Caja("Error al recuperar la información de la tabla " + tabla + ".", Globales::kTitulo);
}

bool LlamaNrec(later::ISrvBuf& buf, const std::string& c0, const std::string& c1,
               const std::string& c2, const std::string& c3, const std::string& c4) {
    try {
        buf.SetField(0, 0, c0);
        buf.SetField(0, 1, c1);
        buf.SetField(0, 2, c2);
        if (!c3.empty()) buf.SetField(0, 3, c3);
        if (!c4.empty()) buf.SetField(0, 4, c4);
        std::string err;
        if (!TekalSrv::SendSrv("sd_nrec", buf, err)) return false;
        if (buf.GetField(0, 0) == "ERR") {
            Caja(buf.GetField(0, 1), Recursos::LoadResString(kServicio));
            return false;
        }
        if (buf.MaxLine() > 1) return true;
        std::string sufijo;
        Caja(Catalogo::GetErrMsg(17, sufijo), Recursos::LoadResString(kServicio));
        return false;
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Frontera::MuestraError(e);
        return false;
    }
}

namespace {

// The header blocks after the DDT row, in the reply's order.
bool LeeCabecera(later::ISrvBuf& buf, int32_t& fila, const std::string& modo, Copia& copia) {
    static const char* const kPrimeros[] = {"LIQ"};
    static const char* const kNoReimpresion[] = {"LCF", "APT", "APL", "ARL", "TDB"};
    static const char* const kResto[] = {"TPR", "LIT", "TRC", "BUL", "LPP", "LGP", "CPL", "DVD",
                                         "BNF", "DIB", "CIB", "DBK", "MRK", "RGD", "LMSG"};
    auto lee = [&](const char* t) {
        if (LeeBloque(t, buf, fila, copia)) return true;
        ErrorTabla(t);
        return false;
    };
    for (const char* t : kPrimeros)
        if (!lee(t)) return false;
    if (modo != "1")
        for (const char* t : kNoReimpresion)
            if (!lee(t)) return false;
    for (const char* t : kResto)
        if (!lee(t)) return false;
    return true;
}

// A local declaration whose key the retrieved copy would take.
struct Local {
    std::string iddt, externo, marca, etapa;
};

// The local declarations of that identifier or iddt; `bloquea`: read with their update
// locks, in the write's transaction.
std::vector<Local> Locales(const std::string& iddtext, const std::string& iddt, bool bloquea) {
    ado::RecordsetPtr rs;
    std::vector<Local> locales;
    if (Globales::DataBase().GetRs(
            std::string("SELECT IDDT, IDDTEXT, CDDTTEKALID, CDDTETA FROM DDT") +
                (bloquea ? " WITH (UPDLOCK)" : "") +
                " WHERE IDDTEXT = ? OR IDDT = ? OR IDDTEXT = ?",
            {rt::Variant(iddtext), rt::Variant(iddt), rt::Variant(iddt)}, rs))
        for (; !rs->Eof(); rs->MoveNext())
            locales.push_back(
                {UtilFnc::NzStr(rs->Value("IDDT")), UtilFnc::NzStr(rs->Value("IDDTEXT")),
                 UtilFnc::NzStr(rs->Value("CDDTTEKALID")), UtilFnc::NzStr(rs->Value("CDDTETA"))});
    rs->Close();
    return locales;
}

// Whether a mark is nobody else's: none, this installation's, or on a database server one
// whose workstation is not connected. On the embedded file another identifier's mark is
// another process's of this installation, working on the copy now.
bool Libre(const std::string& marca) {
    if (marca.empty() || ado::SameWorkstation(marca, TekalInfo::GetTekalId())) return true;
    return Globales::DataBase().Connection()->OnServer() &&
           BCompartido::TitularPresente(marca).empty();
}

// Whether the retrieved copy replaces a local declaration in its way. A reprint ("1") and a
// post-shipment load ("0") replace the local copy of the identifier this installation
// holds (the caller took it and kept it until the retrieved one is written) and a finished
// copy (stage class 2 or 3: its officialisation's end, say, owed after a lost print) whose
// mark is nobody else's; any other refuses, and so does every local declaration for the
// other retrievals.
bool Reemplazable(const std::string& iddtext, const std::string& modo, const Local& l) {
    if (modo != "0" && modo != "1") return false;
    if (!Libre(l.marca)) return false;
    if (rt::TextEquals(l.externo, iddtext) &&
        ado::SameWorkstation(l.marca, TekalInfo::GetTekalId()))
        return true;
    if (l.etapa.empty()) return false;
    const int16_t clase = Globales::DataBase().NatPtr("ETADDT", l.etapa);
    return clase == 2 || clase == 3;
}

// Refuses the retrieval of a declaration the local database holds: the holder's box when a
// workstation that is there holds it, else the copy's own refusal.
void Rehusa(const std::string& iddtext, const std::string& iddt, const Local& l) {
    const std::string titular = BCompartido::TitularPresente(l.marca);
    forms::SetScreenMousePointer(forms::MousePointer::Default);
    if (!titular.empty()) {
        BCompartido::MuestraBloqueo(l.externo.empty() ? iddtext : l.externo, titular);
        return;
    }
    Caja("La declaración " + (iddt.empty() ? iddtext : iddt) +
             " ya existe en la base local: no se recupera.",
         Recursos::LoadResString(kServicio));
}

// The first of the local declarations in the way that the copy may not replace.
std::optional<Local> EnElCamino(const std::string& iddtext, const std::string& modo,
                                const std::vector<Local>& locales) {
    for (const Local& l : locales)
        if (!Reemplazable(iddtext, modo, l)) return l;
    return std::nullopt;
}

// A local declaration in the way, refused as Rehusa refuses: checked without locks before
// the items are asked for (the write checks again).
bool Existente(const std::string& iddtext, const std::string& iddt, const std::string& modo) {
    const std::optional<Local> l = EnElCamino(iddtext, modo, Locales(iddtext, iddt, false));
    if (!l) return false;
    Rehusa(iddtext, iddt, *l);
    return true;
}

// The copy written whole, in one transaction, replacing the local declarations it may
// (deleted in the same transaction); refused as Existente refuses, also when another
// retrieval stored it meanwhile. Shows its own failures, once the transaction has ended.
bool Almacena(const std::string& iddtext, const std::string& iddt, const std::string& modo,
              Copia& copia) {
    CDataBase& db = Globales::DataBase();
    std::optional<Local> rehusada;
    try {
        {
            CDataBase::Transaccion tx(db);
            // First the lock by name that every restore and emptying of whole application
            // tables takes with its others, before any row (those write the item tables
            // before DDT, this copy DDT first): one under way on another workstation is
            // waited for whole, and the read below sees what it left. Then the rows in the
            // way with their update locks: of two retrievals at once, the second reads the
            // first one's copy.
            db.BloqueaNombre(Catalogo::kBloqueoDeclaraciones);
            const std::vector<Local> locales = Locales(iddtext, iddt, true);
            rehusada = EnElCamino(iddtext, modo, locales);
            if (!rehusada) {
                for (const Local& l : locales) Catalogo::BorraFilasDeclaracion(l.iddt);
                copia.Graba();
                tx.Confirma();
                // Held under this installation's mark from this commit: a load or reprint
                // opening it fences its writes from here on.
                MarcaPropia::Escrita(iddtext);
                return true;
            }
        }
        Rehusa(iddtext, iddt, *rehusada);
        return false;
    } catch (const rt::Error& e) {
        // Rolled back: nothing of the copy stays, and what it replaced is there still.
        try {
            if (Existente(iddtext, iddt, modo)) return false;
        } catch (const rt::Error&) {
        }
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Frontera::MuestraError(e);
        return false;
    }
}

}  // namespace

bool TraeCabecera(const std::string& iddtext, const std::string& nart, const std::string& modo,
                  const std::string& cuit, int16_t& items, std::string& iddt, std::string& canal,
                  std::string& ramo, std::string& fecha, std::string& estadoAux, Copia& copia) {
    try {
        later::IFarlo& cliente = FMain::Principal().TekalSp();
        cliente.SetHost(Globales::gNodoActual);
        const std::string texto = cliente.Reimpresion(iddtext, nart, modo, cuit);
        std::unique_ptr<later::ISrvBuf> buf = later::NewSrvBuf();
        buf->Clear();
        buf->FromStr(texto);
        items = rt::Variant(buf->GetField(1, 0)).ToInteger();
        // Checked before the items are asked for; the write checks again.
        if (Existente(iddtext, buf->GetField(2, 1), modo)) return false;
        int32_t fila = 2;
        GetDDT(*buf, fila, copia, iddt, canal, ramo, fecha, estadoAux);
        return LeeCabecera(*buf, fila, modo, copia);
    } catch (const rt::Error& e) {
        Caja(e.Description(), Recursos::LoadResString(kServicio));
        return false;
    }
}

bool TraeITEM(const std::string& tabla, const std::string& iddt, const std::string& nart,
              std::string& nartGuardado, const std::string& modo, Copia& copia) {
    static const char* const kBloques[] = {"LQA",  "CPL", "DVD", "SRG", "BNF", "SVL", "DSC",
                                           "DCN",  "DBK", "MRK", "RGD", "MMC", "CCM", "DCM",
                                           "LMSG", "ICT", "AFI", "CID", "RTL", "DSN"};
    std::unique_ptr<later::ISrvBuf> buf = later::NewSrvBuf();
    if (!LlamaNrec(*buf, tabla, iddt, nart, modo, "")) return false;
    int32_t fila = 1;
    if (!GetART(*buf, fila, copia, nartGuardado)) {
        ErrorTabla("ART");
        return false;
    }
    for (const char* t : kBloques) {
        if (!LeeBloque(t, *buf, fila, copia)) {
            ErrorTabla(t);
            return false;
        }
    }
    return true;
}

bool TraeSubITEM(const std::string& tabla, const std::string& iddt, const std::string& nart,
                 Copia& copia) {
    return rt::Extending("Reimpresion.TraeSubITEM", [&] {
        std::unique_ptr<later::ISrvBuf> buf = later::NewSrvBuf();
        if (!LlamaNrec(*buf, tabla, iddt, nart, "", "")) return false;
        int32_t fila = 1;
        if (!LeeBloque("SBT", *buf, fila, copia)) {
            Caja(Recursos::LoadResString(kNoActualiza), Recursos::LoadResString(kServicio));
            return false;
        }
        return true;
    });
}

bool TraeDeclaracion(const std::string& iddtext, const std::string& modo, std::string& canal,
                     std::string& ramo, std::string& fecha, std::string& estadoAux) {
    // Empty after every call that stored nothing, a refused one included.
    gUltimoIddt.clear();
    if (gEnCurso) {
        Caja("Ya hay una recuperación de declaración en curso.",
             Recursos::LoadResString(kServicio));
        return false;
    }
    EnCurso enCurso;
    forms::Hourglass reloj;
    // Every reply first, held in memory: no transaction is open while a request is out.
    Copia copia;
    int16_t items = 0;
    std::string iddt;
    if (!TraeCabecera(iddtext, "0000", modo, Globales::gCuit, items, iddt, canal, ramo, fecha,
                      estadoAux, copia))
        return false;
    try {
        for (int32_t i = 1; i <= items; ++i) {
            std::string nart;
            if (!TraeITEM("ART", iddt, NroConCeros(std::to_string(i)), nart, modo, copia) ||
                !TraeSubITEM("SBT", iddt, nart, copia)) {
                reloj.Normal();
                return false;
            }
        }
    } catch (const rt::Error& e) {
        reloj.Normal();
        Frontera::MuestraError(e);
        return false;
    }
    // Then the whole declaration at once: a retrieval that dies leaves nothing or all of it.
    if (!Almacena(iddtext, iddt, modo, copia)) {
        reloj.Normal();
        return false;
    }
    gUltimoIddt = iddt;
    return true;
}

const std::string& UltimoIddt() {
    return gUltimoIddt;
}

namespace {

// The kept copy of a reprint that stored nothing deleted, and its fence taken off.
void Suelta(const std::string& iddtext) {
    BCompartido::BorraPropia(iddtext);
    MarcaPropia::Descerca(iddtext);
}

}  // namespace

bool ReimprimirDeclaracion(const std::string& iddtext, std::string& canal, std::string& ramo,
                           std::string& fecha, std::string& estadoAux) {
    bool conservada = false;
    try {
        CDataBase& db = Globales::DataBase();
        ado::RecordsetPtr rs;
        if (db.GetRs("SELECT IDDT, CDDTETA FROM DDT WHERE IDDTEXT = ?", {rt::Variant(iddtext)},
                     rs)) {
            estadoAux = UtilFnc::NzStr(rs->Value("CDDTETA"));
            rs->Close();
            const int16_t clase = db.NatPtr("ETADDT", estadoAux);
            if (clase != 2 && clase != 3) {
                Catalogo::MsgError(405);
                return false;
            }
            // The copy is kept, held by this installation, until the retrieved one replaces
            // it in the write's own transaction: the declaration never is without its row
            // meanwhile. Held by a workstation that is there: refused naming it; gone
            // meanwhile (deleted, or left out of another workstation's restore): nothing
            // in the way.
            std::string titular;
            conservada = BCompartido::LockDDT(iddtext, TekalInfo::GetTekalId(), titular);
            if (!conservada && !titular.empty()) {
                forms::SetScreenMousePointer(forms::MousePointer::Default);
                BCompartido::MuestraBloqueo(iddtext, titular);
                return false;
            }
        } else {
            rs->Close();
        }
        if (TraeDeclaracion(iddtext, "1", canal, ramo, fecha, estadoAux)) return true;
        // Not retrieved: the kept copy goes, as the reprint deleted it before (quietly; once
        // the database answers again when it is out of reach now), and with it its fence.
        if (conservada) Suelta(iddtext);
        return false;
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Frontera::MuestraError(e);
        if (conservada) Suelta(iddtext);
        return false;
    }
}

}  // namespace Reimpresion
