// The officialisation of a post-shipment declaration: the lines' balances cleared, the
// items the broker changed since the cover loaded them listed, the packages corrected
// to their fulfilled counts and weights, all stored in one save; and its end, the
// package totals recomputed from the packages as stored.
#include <span>

#include "brumet/brumet.h"
#include "engine.h"
#include "rt/decimal.h"
#include "rt/text.h"

namespace murvo {

namespace {

// The numeric columns of an item and of a sub-item, in the order they are compared.
constexpr const char* kColumnasArt[] = {"martfob",    "martass",    "martfle",    "martajuinc",
                                        "martajuded", "martinstmp", "martinscon", "qartuntdcl",
                                        "qartuntest", "qartde",     "qartkgrnet"};
// What the comparison takes of a caller's sub-item: its number, then those columns.
constexpr const char* kFilaSbt[] = {"isbt", "qsbtuntdcl", "msbtfob", "qsbtde"};
constexpr const char* const* kColumnasSbt = kFilaSbt + 1;
constexpr size_t kNumerosSbt = 3;
// Of a cancellation and of an input: the key columns, then the columns compared.
constexpr const char* kFilaDcn[] = {"NDCNART", "IDCNAPU",    "NDCNARTAPU", "NDCNSBTAPU",
                                    "QDCNAPU", "CDCNEXPAPU", "NDCNORDEN",  "CDCNRESOL"};
constexpr size_t kClavesDcn = 4;
constexpr const char* kFilaAfi[] = {"NART", "CAFIPARA", "IAFIDOC", "CAFICVEN", "QAFICANC"};
constexpr size_t kClavesAfi = 3;

// A table of a cancellation's or an input's lines: its declaration column, and the
// caller's row as its table names the columns (the item's first, then the other keys,
// then the columns compared).
struct OficTablaLineas {
    const char* tabla;
    const char* declaracion;
    std::span<const char* const> fila;
    size_t claves;
};
constexpr OficTablaLineas kLineasDcn{"DCN", "IDCN", kFilaDcn, kClavesDcn};
constexpr OficTablaLineas kLineasAfi{"AFI", "IDDT", kFilaAfi, kClavesAfi};

// The scale of a numeric column of the set; -1 when the column is not exact.
int OficEscala(ado::Recordset& rs, std::string_view columna) {
    const ado::Field f = rs.Fields().Item(columna);
    return f.Type() == ado::adNumeric || f.Type() == ado::adDecimal ? f.NumericScale() : -1;
}

// " AND col = ?" with the value bound, or " AND col IS NULL" for an empty value; for
// the key columns of a cancellation or an input.
void OficCondicionClave(std::string& sql, std::vector<rt::Variant>& valores,
                        std::string_view columna, const rt::Variant& valor) {
    sql.append(" AND ").append(columna);
    if (valor.IsNull() || valor.IsEmpty()) {
        sql.append(" IS NULL");
        return;
    }
    sql.append(" = ?");
    valores.push_back(valor);
}

enum class OficClase { Vacio, Numero, Texto, Fecha, Booleano, Otra };

OficClase OficClaseDe(const rt::Variant& v) {
    switch (v.Type()) {
        case rt::VarType::Empty:
        case rt::VarType::Null:
            return OficClase::Vacio;
        case rt::VarType::Integer:
        case rt::VarType::Long:
        case rt::VarType::Single:
        case rt::VarType::Double:
        case rt::VarType::Currency:
        case rt::VarType::Decimal:
        case rt::VarType::Byte:
        case rt::VarType::LongLong:
            return OficClase::Numero;
        case rt::VarType::String:
            return OficClase::Texto;
        case rt::VarType::Date:
            return OficClase::Fecha;
        case rt::VarType::Boolean:
            return OficClase::Booleano;
        default:
            return OficClase::Otra;
    }
}

// A number at the column's scale (as it is exact when the scale is unknown).
rt::Decimal OficAEscala(const rt::Variant& v, int escala) {
    const rt::Decimal d = v.ToDecimal();
    return escala >= 0 ? d.Rescaled(escala) : d;
}

// Whether a value handed in equals the stored one: both empty or Null; numbers of any
// kind equal at the column's scale; texts of the same bytes (case and trailing blanks
// count); dates and booleans of the same value. Values of different kinds differ;
// values of another kind cannot be compared and raise.
bool OficIguales(const rt::Variant& a, const rt::Variant& b, int escala) {
    const OficClase ca = OficClaseDe(a), cb = OficClaseDe(b);
    if (ca == OficClase::Otra || cb == OficClase::Otra)
        rt::Raise(rt::err::kTypeMismatch, kProgId, "Type mismatch");
    if (ca != cb) return false;
    switch (ca) {
        case OficClase::Vacio:
            return true;
        case OficClase::Numero:
            return OficAEscala(a, escala) == OficAEscala(b, escala);
        case OficClase::Texto:
            return a.ToString() == b.ToString();
        case OficClase::Fecha:
            return a.ToDate() == b.ToDate();
        default:
            return a.ToBool() == b.ToBool();
    }
}

// The rows of a caller's set by item number, each row the values of the columns asked
// for, in the set's order. The set is read once per comparison (a filter per item would
// read it once per item) and is left past its last row.
template <size_t N>
OficGrupos OficAgrupa(ado::Recordset& rs, std::string_view columnaItem,
                      const char* const (&columnas)[N]) {
    OficGrupos grupos;
    if (Vacio(rs)) return grupos;
    std::vector<ado::Field> campos;
    for (const char* c : columnas) campos.push_back(rs.Fields().Item(c));
    const ado::Field item = rs.Fields().Item(columnaItem);
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        const rt::Variant n = item.Value();
        std::vector<rt::Variant> fila;
        fila.reserve(campos.size());
        for (const ado::Field& f : campos) fila.push_back(f.Value());
        grupos[n.IsNull() ? std::string() : rt::RTrim(n.ToString())].push_back(std::move(fila));
    }
    return grupos;
}

const std::vector<std::vector<rt::Variant>>& OficFilasDe(const OficGrupos& g,
                                                         const std::string& nart) {
    static const std::vector<std::vector<rt::Variant>> ninguna;
    const auto it = g.find(rt::RTrim(nart));
    return it == g.end() ? ninguna : it->second;
}

// Whether a query finds a row; its set is closed once examined.
bool OficHayFila(brumet::IBrumetRW& db, const std::string& sql,
                 const std::vector<rt::Variant>& valores) {
    Rs rs = Consulta(db, sql, valores);
    const bool hay = !Vacio(*rs);
    rs->Close();
    return hay;
}

long OficCuenta(brumet::IBrumetRW& db, const std::string& sql,
                const std::vector<rt::Variant>& valores) {
    Rs rs = Consulta(db, sql, valores);
    const long n = Vacio(*rs) ? 0 : rs->Fields().Item(0L).Value().ToLong();
    rs->Close();
    return n;
}

// Whether the caller's lines of the item differ from those stored: another count, a line
// not found by its keys, or one of its compared columns changed.
bool OficLineasCambio(brumet::IBrumetRW& db, const std::string& iddt, const std::string& nart,
                      const OficGrupos& grupos, const OficTablaLineas& t) {
    const auto& filas = OficFilasDe(grupos, nart);
    const std::string donde = std::string(" FROM ") + t.tabla + " WHERE " + t.declaracion + " = ?";
    const long guardadas = OficCuenta(db, "SELECT COUNT(*)" + donde + " AND " + t.fila[0] + " = ?",
                                      {rt::Variant(iddt), rt::Variant(nart)});
    if (guardadas != static_cast<long>(filas.size())) return true;
    std::string columnas;
    for (size_t i = t.claves; i < t.fila.size(); ++i)
        columnas.append(i == t.claves ? "" : ", ").append(t.fila[i]);
    for (const auto& linea : filas) {
        std::string sql = "SELECT " + columnas + donde;
        std::vector<rt::Variant> valores{rt::Variant(iddt)};
        for (size_t i = 0; i < t.claves; ++i) OficCondicionClave(sql, valores, t.fila[i], linea[i]);
        // Rows that share the keys: the first stored is the one compared, as the file gives
        // them (the tables have no key of their own).
        sql += " ORDER BY rowid";
        Rs rs = Consulta(db, sql, valores);
        bool cambio = Vacio(*rs);
        for (size_t i = t.claves; !cambio && i < t.fila.size(); ++i)
            cambio = !OficIguales(linea[i], rs->Value(t.fila[i]), OficEscala(*rs, t.fila[i]));
        rs->Close();
        if (cambio) return true;
    }
    return false;
}

}  // namespace

std::string AgregarCondicionNumerica(const std::string& texto, std::string_view columna,
                                     const rt::Variant& valor, int escala,
                                     std::vector<rt::Variant>& valores) {
    std::string r = texto;
    r.append(" AND ").append(columna);
    if (valor.IsNull() || valor.IsEmpty()) return r + " IS NULL";
    valores.emplace_back(OficAEscala(valor, escala));
    return r + " = ?";
}

// ---- The comparison --------------------------------------------------------------------

bool CPostEngine::OficArticuloCambio(const std::string& nart) {
    ado::Recordset& art = Abierto(RecArt);
    ado::Recordset& local = Abierto(Decl->Articulos->RsArt);
    std::vector<rt::Variant> valores{rt::Variant(Iddt), rt::Variant(nart)};
    std::string sql = "SELECT nart FROM ART WHERE IDDT = ? AND nart = ?";
    for (const char* c : kColumnasArt)
        sql = AgregarCondicionNumerica(sql, c, art.Value(c), OficEscala(local, c), valores);
    return !OficHayFila(*Dbo, sql, valores);
}

bool CPostEngine::OficSubitemsCambio(const std::string& nart, const OficGrupos& subitems) {
    ado::Recordset& local = Abierto(Decl->Articulos->RsSbt);
    for (const auto& sub : OficFilasDe(subitems, nart)) {
        std::vector<rt::Variant> valores{rt::Variant(Iddt), rt::Variant(nart), sub[0]};
        std::string sql = "SELECT isbt FROM SBT WHERE IDDT = ? AND nart = ? AND isbt = ?";
        for (size_t i = 0; i < kNumerosSbt; ++i)
            sql = AgregarCondicionNumerica(sql, kColumnasSbt[i], sub[i + 1],
                                           OficEscala(local, kColumnasSbt[i]), valores);
        if (!OficHayFila(*Dbo, sql, valores)) return true;
    }
    return false;
}

int CPostEngine::CompararItems() {
    try {
        if (!Decl || !Decl->Articulos || !Dbo) FaltaPuntero();
        ado::Recordset& art = Abierto(RecArt);
        ado::Recordset& lista = Abierto(ListaItems);
        int cuenta = 0;
        // Each caller's set grouped by item, read when an item first needs it.
        std::optional<OficGrupos> subitems, cancelaciones, insumos;
        auto grupos = [](std::optional<OficGrupos>& g, const Rs& rs, const char* item,
                         const auto& columnas) -> const OficGrupos& {
            if (!g) g = OficAgrupa(Abierto(rs), item, columnas);
            return *g;
        };
        if (!Vacio(art)) {
            for (art.MoveFirst(); !art.Eof(); art.MoveNext()) {
                const std::string nart = CampoTexto(RecArt, "NART");
                // Every item must be of the declaration the operation loaded.
                const std::string iddt = CampoTexto(RecArt, "iddt");
                if (iddt != Iddt) {
                    Mensaje("El item " + nart + " es de la declaracion " + iddt + " y no de " +
                            Iddt);
                    return -1;
                }
                // The first difference lists the item; the later checks are skipped.
                if (OficArticuloCambio(nart) ||
                    OficSubitemsCambio(nart, grupos(subitems, RecSbt, "nart", kFilaSbt)) ||
                    OficLineasCambio(*Dbo, Iddt, nart,
                                     grupos(cancelaciones, RecDcn, "NDCNART", kFilaDcn),
                                     kLineasDcn) ||
                    OficLineasCambio(*Dbo, Iddt, nart, grupos(insumos, RecAfi, "NART", kFilaAfi),
                                     kLineasAfi)) {
                    lista.AddNew();
                    lista.SetValue("NART", rt::Variant(nart));
                    ++cuenta;
                }
            }
        }
        lista.UpdateBatch(ado::adAffectAll);
        return cuenta;
    } catch (const std::exception& e) {
        Falla(e);
        return -1;
    }
}

// ---- The bookkeeping and the end -------------------------------------------------------

namespace {

// The declaration row's package totals (pending until the save).
void OficTotales(CDatosDeclaracion& decl, double bultos, double peso) {
    ado::Recordset& ddt = Abierto(decl.DDT);
    ddt.MoveFirst();
    ddt.SetValue("qddtbultos", rt::Variant(rt::Decimal::FromDouble(bultos)));
    ddt.SetValue("qddtpdsbrt", rt::Variant(rt::Decimal::FromDouble(peso)));
}

}  // namespace

int CPostEngine::RegistrarOficializacion() {
    try {
        if (!Decl) FaltaPuntero();
        CDatosDeclaracion& decl = *Decl;
        ado::Recordset& lit = Abierto(decl.LIT);
        if (!Vacio(lit))
            for (lit.MoveFirst(); !lit.Eof(); lit.MoveNext())
                lit.SetValue("mlitsal", rt::Variant(int32_t{0}));
        if (CompararItems() == -1) return 1;
        ado::Recordset& bul = Abierto(decl.BUL);
        double bultos = 0, peso = 0;
        if (!Vacio(bul)) {
            for (bul.MoveFirst(); !bul.Eof(); bul.MoveNext()) {
                bul.SetValue("qbuldeclar", bul.Value("qbulcancum"));
                bul.SetValue("qbulummbrt", bul.Value("qbulpescum"));
                bultos += CampoNumero(decl.BUL, "qbuldeclar");
                peso += CampoNumero(decl.BUL, "qbulummbrt");
            }
        }
        OficTotales(decl, bultos, peso);
        bul.SetFilter(rt::Variant(""));
        decl.Graba(*Dbo);
        decl.CierraRecordsets();
        return 0;
    } catch (const std::exception& e) {
        return Falla(e);
    }
}

int CPostEngine::TotalizarBultos() {
    try {
        if (!Decl || !Decl->Articulos) FaltaPuntero();
        CDatosDeclaracion& decl = *Decl;
        Abierto(decl.Articulos->RsArt);
        ado::Recordset& bul = Abierto(decl.BUL);
        double bultos = 0, peso = 0;
        if (!Vacio(bul)) {
            for (bul.MoveFirst(); !bul.Eof(); bul.MoveNext()) {
                bultos += CampoNumero(decl.BUL, "qbuldeclar");
                peso += CampoNumero(decl.BUL, "qbulummbrt");
            }
        }
        OficTotales(decl, bultos, peso);
        bul.SetFilter(rt::Variant(""));
        decl.Graba(*Dbo);
        decl.CierraRecordsets();
        return 0;
    } catch (const std::exception& e) {
        Falla(e);
        return 1;
    }
}

}  // namespace murvo
