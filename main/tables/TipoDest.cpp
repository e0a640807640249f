#include "tables/TipoDest.h"

#include <array>

#include "ado/sql.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "rt/decimal.h"
#include "rt/error.h"
#include "rt/text.h"
#include "tables/TiposDestino.h"

namespace {

constexpr int16_t kSi = 1;  // "TABON" option 1

// The STA row of the type valid at the date; true when there is one.
bool FilaSta(const std::string& tipo, const std::string& fecha, ado::RecordsetPtr& rs) {
    std::string f = fecha;
    return Globales::DataBase().ValidaRef("STA", "ISTA", tipo, f, "DSTAEFF", "DSTAFIN", rs);
}

// A code column as the attribute questions read it: trimmed, Null as "".
std::string Codigo(const ado::RecordsetPtr& rs, const char* columna) {
    return rt::Trim(UtilFnc::NzStr(rs->Value(columna)));
}

// Only the first character of a one-character code reaches the lookup; empty is a blank.
std::string PrimerCaracter(const std::string& codigo) {
    return codigo.empty() ? std::string(" ") : codigo.substr(0, 1);
}

// The valid row's code column, as `lee` reads it, is option `opcion` of the group.
template <class Lee>
bool Atributo(const std::string& tipo, const std::string& fecha, const char* grupo, int16_t opcion,
              Lee lee) {
    ado::RecordsetPtr rs;
    const bool hay = FilaSta(tipo, fecha, rs);
    bool si = false;
    if (hay) si = Globales::DataBase().NatPtr(grupo, lee(rs)) == opcion;
    if (rs) rs->Close();
    return si;
}

bool EsTabonSi(const std::string& tipo, const std::string& fecha, const char* columna) {
    return Atributo(tipo, fecha, "TABON", kSi,
                    [columna](const ado::RecordsetPtr& rs) { return Codigo(rs, columna); });
}

bool EsTabonSiPrimero(const std::string& tipo, const std::string& fecha, const char* columna) {
    return Atributo(tipo, fecha, "TABON", kSi, [columna](const ado::RecordsetPtr& rs) {
        return PrimerCaracter(Codigo(rs, columna));
    });
}

bool EsZFTipo(const std::string& tipo, const std::string& fecha, int16_t opcion) {
    return Globales::DataBase().NatPtr("TIPEMS", TipoDest::TipoZF(tipo, fecha)) == opcion;
}

// ---- Conditions ----

constexpr std::array<const char*, 8> kOperadores = {"=", "<>", "!=", "<", "<=", ">", ">=", "LIKE"};

std::string Operador(const std::string& operador) {
    const std::string op = rt::UCase(rt::Trim(operador));
    for (const char* permitido : kOperadores)
        if (op == permitido) return op == "LIKE" ? " LIKE " : op;
    rt::Raise(5, "TipoDest.Condicion", "Invalid condition operator: " + operador);
}

// The caller's literal: 'text' (apostrophes doubled inside) or a number.
rt::Variant Literal(const std::string& valor) {
    const std::string v = rt::Trim(valor);
    if (v.size() >= 2 && v.front() == '\'' && v.back() == '\'') {
        std::string texto;
        bool ok = true;
        for (size_t i = 1; i + 1 < v.size(); ++i) {
            if (v[i] == '\'') {
                if (i + 2 < v.size() && v[i + 1] == '\'') {
                    texto += '\'';
                    ++i;
                    continue;
                }
                ok = false;
                break;
            }
            texto += v[i];
        }
        if (ok) return rt::Variant(texto);
    } else if (!v.empty() && v.find_first_not_of("0123456789.+-") == std::string::npos) {
        if (auto n = rt::Decimal::TryParse(v)) return rt::Variant(*n);
    }
    rt::Raise(5, "TipoDest.Condicion", "Invalid condition value: " + valor);
}

// The literal rendered back, so that nothing of the caller's text but the value
// reaches the statement. A number goes in quotes ('5'): the embedded engine compares it
// with whole-number, text and amount columns as the bare number, and the database server
// takes it as the column's type (a bare number meets no text column there).
std::string LiteralSql(const rt::Variant& valor) {
    if (valor.IsString()) return "'" + UtilFnc::DobleComilla(valor) + "'";
    return "'" + ado::sql::NumberLiteral(valor.ToDecimal()) + "'";
}

// A name as the schema spells it, without the quotes a plain name needs not.
std::string Nombre(std::string n) {
    if (n.size() > 2 && n.front() == '"' && n.back() == '"') {
        const std::string dentro = n.substr(1, n.size() - 2);
        bool simple = !dentro.empty() && !(dentro[0] >= '0' && dentro[0] <= '9');
        for (char c : dentro)
            simple = simple && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '_');
        if (simple) return dentro;
    }
    return n;
}

std::string Col(const std::string& tabla, const std::string& columna) {
    return Nombre(Globales::DataBase().RequireColumn(tabla, columna).second);
}

std::string ArmaLista(const std::string& tabla, const std::string& colCodigo,
                      const std::string& colDesc, std::string& fecha, const std::string& desde,
                      const std::string& hasta, const std::string& condicion) {
    CDataBase& db = Globales::DataBase();
    const std::string t = Nombre(db.RequireColumn(tabla, colCodigo).first);
    const std::string codigo = Col(tabla, colCodigo);
    const std::string desc = Col(tabla, colDesc);
    const std::string d = Col(tabla, desde);
    const std::string h = Col(tabla, hasta);
    const std::string f = db.DBDate(fecha);
    return "SELECT " + desc + "," + codigo + " FROM " + t + " WHERE " + d + " <= " + f + " AND " +
           h + " > " + f + condicion + " ORDER BY " + codigo;
}

void Columnas(dorquin::Dorquin& control, int16_t& colSel, int16_t& colDescOut,
              std::vector<dorquin::HFColList>& cols, int32_t anchoCodigo, int32_t anchoDesc,
              int16_t idxCodigo, int16_t idxDesc) {
    colSel = idxCodigo;
    colDescOut = idxDesc;
    if (idxCodigo < 0 || idxDesc < 0)
        rt::Raise(9, "TipoDest.ListaVigentes", "Subscript out of range");
    const size_t n = static_cast<size_t>(std::max(idxCodigo, idxDesc)) + 1;
    if (cols.size() < n) cols.resize(n);
    const std::string codigo = Recursos::LoadResString(Recursos::kColCodigo);
    const std::string desc = Recursos::LoadResString(Recursos::kColDescripcion);
    auto& c = cols[static_cast<size_t>(idxCodigo)];
    c.ColCaption = codigo;
    c.ColDescription = codigo;
    c.ColWidth = anchoCodigo;
    auto& dsc = cols[static_cast<size_t>(idxDesc)];
    dsc.ColCaption = desc;
    dsc.ColDescription = desc;
    dsc.ColWidth = anchoDesc;
    control.SetConnection(Globales::DataBase().Connection());
}

}  // namespace

namespace UtilFnc {

bool EsTipoStatd(const std::string& tipo, const std::string& fecha, int16_t opcion) {
    return Atributo(tipo, fecha, "STATD", opcion, [](const ado::RecordsetPtr& rs) {
        return PrimerCaracter(Codigo(rs, "CSTATD"));
    });
}

bool EsDestEntrada(const std::string& tipo, const std::string& fecha) {
    return EsTabonSi(tipo, fecha, "CSTAENT");
}

bool EsDestSalida(const std::string& tipo, const std::string& fecha) {
    return EsTabonSiPrimero(tipo, fecha, "CSTASAL");
}

bool EsZFTipo1(const std::string& tipo, const std::string& fecha) {
    return EsZFTipo(tipo, fecha, 1);
}

}  // namespace UtilFnc

namespace TipoDest {

bool EsStatd1(const std::string& tipo, const std::string& fecha) {
    return UtilFnc::EsTipoStatd(tipo, fecha, 1);
}
bool EsStatd2(const std::string& tipo, const std::string& fecha) {
    return UtilFnc::EsTipoStatd(tipo, fecha, 2);
}
bool EsStatd3(const std::string& tipo, const std::string& fecha) {
    return UtilFnc::EsTipoStatd(tipo, fecha, 3);
}
bool EsStatd5(const std::string& tipo, const std::string& fecha) {
    return UtilFnc::EsTipoStatd(tipo, fecha, 5);
}

bool EsGoper(const std::string& tipo, const std::string& fecha) {
    return EsTabonSiPrimero(tipo, fecha, "CSTAGOPER");
}

bool EsRegimenZF(const std::string& tipo, const std::string& fecha) {
    return EsTabonSi(tipo, fecha, "CSTAREGZF");
}

std::string TipoZF(const std::string& tipo, const std::string& fecha) {
    ado::RecordsetPtr rs;
    std::string zf;
    if (FilaSta(tipo, fecha, rs) &&
        Globales::DataBase().NatPtr("TABON", Codigo(rs, "CSTAREGZF")) == kSi)
        zf = Codigo(rs, "CSTATIPZF");
    if (rs) rs->Close();
    return zf;
}

bool EsZFTipo2(const std::string& tipo, const std::string& fecha) {
    return EsZFTipo(tipo, fecha, 2);
}
bool EsZFTipo3(const std::string& tipo, const std::string& fecha) {
    return EsZFTipo(tipo, fecha, 3);
}

bool HabilitadoAgente(const std::string& tipoAgente, const std::string& tipo,
                      const std::string& fecha) {
    CDataBase& db = Globales::DataBase();
    ado::RecordsetPtr rs;
    const bool libre = db.GetRs("SELECT * FROM PTR WHERE ctpt = 'SINCTRLZF' AND cptrnat = ?",
                                {rt::Variant(tipo)}, rs);
    rs->Close();
    if (libre) return true;
    const std::string zf = db.PtrCNat("TYPAGR", 13);
    const std::string otro = db.PtrCNat("TYPAGR", 7);
    if (tipoAgente == zf) return UtilFnc::EsZFTipo1(tipo, fecha) || EsZFTipo2(tipo, fecha);
    if (tipoAgente == otro) return !EsRegimenZF(tipo, fecha) || EsZFTipo3(tipo, fecha);
    return false;
}

int16_t IndicadoresDescRotulo(const std::string& tipo, const std::string& tipoItem,
                              const std::string& fecha, bool& descripcion, bool& rotulo) {
    descripcion = false;
    rotulo = false;
    if (!UtilFnc::EsDestEntrada(tipo, fecha)) return -1;
    CDataBase& db = Globales::DataBase();
    ado::RecordsetPtr rs;
    std::string f = fecha;
    int16_t resultado = -1;
    if (db.ValidaRefCompuestos("GEA", "ISTA", tipo, "CARTTYP", tipoItem, f, "DGEAEFF", "DGEAFIN",
                               rs)) {
        if (db.NatPtr("TABON", UtilFnc::NzStr(rs->Value("CGEADESC"))) == kSi) {
            descripcion = true;
            resultado = static_cast<int16_t>(
                rt::Variant(UtilFnc::NzDec(rs->Value("CGEAQBLQ"))).ToInteger());
        }
        if (db.NatPtr("TABON", UtilFnc::NzStr(rs->Value("CGEAROTU"))) == kSi) rotulo = true;
    }
    if (rs) rs->Close();
    return resultado;
}

bool GetOrganismo(const std::string& tipo, const std::string& fecha, std::string& organismo) {
    CDataBase& db = Globales::DataBase();
    ado::RecordsetPtr rs;
    if (!FilaSta(tipo, fecha, rs)) {
        if (rs) rs->Close();
        return false;
    }
    const std::string ent = UtilFnc::NzStr(rs->Value("CSTAENT"));
    const std::string org = UtilFnc::NzStr(rs->Value("CSTAORG"));
    rs->Close();
    if (db.NatPtr("TABON", ent) != kSi || org.empty()) {
        organismo.clear();
        return false;
    }
    if (!organismo.empty()) {
        ado::RecordsetPtr rsOrg;
        organismo = db.GetRs("SELECT LAGE FROM ORG WHERE CAGE = ?", {rt::Variant(org)}, rsOrg)
                        ? UtilFnc::NzStr(rsOrg->Value("LAGE"))
                        : std::string();
        rsOrg->Close();
    }
    return true;
}

namespace {

bool Suspensivo(ado::RecordsetPtr& rs, int16_t esperada) {
    CDataBase& db = Globales::DataBase();
    const bool si = db.NatPtr("ESN", UtilFnc::NzStr(rs->Value("CSTASUSTRS"))) == 1 &&
                    db.NatPtr("ESN", UtilFnc::NzStr(rs->Value("CSTASUSPEN"))) == esperada;
    rs->Close();
    return si;
}

}  // namespace

bool EsSuspensivo(const std::string& tipo, const std::string&) {
    ado::RecordsetPtr rs;
    if (FilaSta(tipo, "", rs)) return Suspensivo(rs, 2);
    if (rs) rs->Close();
    if (FilaSta(Globales::gTipoDest, "", rs)) return Suspensivo(rs, 3);
    if (rs) rs->Close();
    return false;
}

bool EsSuspensivoActual(const std::string&, const std::string&) {
    ado::RecordsetPtr rs;
    if (FilaSta(Globales::gTipoDest, "", rs)) return Suspensivo(rs, 3);
    if (rs) rs->Close();
    return false;
}

void ListaVigentes(dorquin::Dorquin& control, const std::string& tabla,
                   const std::string& colCodigo, const std::string& colDesc, std::string& fecha,
                   const std::string& desde, const std::string& hasta, std::string& commandSql,
                   int16_t& colSel, int16_t& colDescOut, std::vector<dorquin::HFColList>& cols,
                   int32_t anchoCodigo, int32_t anchoDesc, int16_t idxCodigo, int16_t idxDesc) {
    commandSql = ArmaLista(tabla, colCodigo, colDesc, fecha, desde, hasta, "");
    Columnas(control, colSel, colDescOut, cols, anchoCodigo, anchoDesc, idxCodigo, idxDesc);
}

void ListaVigentesCond(dorquin::Dorquin& control, const std::string& tabla,
                       const std::string& colCodigo, const std::string& colDesc, std::string& fecha,
                       const std::string& desde, const std::string& hasta,
                       const std::string& colCond, const std::string& operador,
                       const std::string& valor, std::string& commandSql, int16_t& colSel,
                       int16_t& colDescOut, std::vector<dorquin::HFColList>& cols,
                       int32_t anchoCodigo, int32_t anchoDesc, int16_t idxCodigo, int16_t idxDesc) {
    const std::string cond =
        " AND " + Col(tabla, colCond) + Operador(operador) + LiteralSql(Literal(valor));
    commandSql = ArmaLista(tabla, colCodigo, colDesc, fecha, desde, hasta, cond);
    Columnas(control, colSel, colDescOut, cols, anchoCodigo, anchoDesc, idxCodigo, idxDesc);
}

bool ValidaRefCond(const std::string& tabla, const std::string& colClave, const std::string& clave,
                   std::string& fecha, const std::string& desde, const std::string& hasta,
                   const std::string& colCond, const std::string& operador,
                   const std::string& valor, ado::RecordsetPtr& rs) {
    try {
        CDataBase& db = Globales::DataBase();
        const std::string t = db.RequireColumn(tabla, colClave).first;
        const std::string k = db.RequireColumn(tabla, colClave).second;
        const std::string d = db.RequireColumn(tabla, desde).second;
        const std::string h = db.RequireColumn(tabla, hasta).second;
        const std::string c = db.RequireColumn(tabla, colCond).second;
        const std::string op = Operador(operador);
        const rt::Variant literal = Literal(valor);
        db.DBDate(fecha);
        const rt::Date dia = rt::Date::Parse(fecha);
        const std::string sql = "SELECT * FROM " + t + " WHERE " + k + " = ? AND " + d +
                                " <= ? AND " + h + " > ? AND " + c + op + "?";
        return db.GetRs(sql, {rt::Variant(clave), rt::Variant(dia), rt::Variant(dia), literal}, rs);
    } catch (rt::Error& e) {
        e.Extend("CDataBase.ValidaRef");
        throw;
    }
}

}  // namespace TipoDest
