/*
 * Answers how much the other items of a declaration add up to, either with one SQL sum or from
 * totals held in memory. A TotalesItems reads the amounts once and registers itself in gActivos,
 * where SumaOtros finds it through De. After that, Cambiara notes an item before its write and
 * Relee replaces its amounts, so Relee has to run after the writes and before the next sum is
 * asked for.
 */
#include "items/TotalesItems.h"

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "rt/text.h"

namespace ItemDb {

namespace {

// The null test is needed because in SQL a null type compared with 'G' is not true, and the item
// would drop out of the sum.
constexpr const char* kNoGrupo = "(CARTTYP IS NULL OR CARTTYP <> 'G')";
constexpr const char* kColumnas[] = {"MARTFOB", "MARTASS", "MARTFLE"};
constexpr const char* kMontos = "SUM(MARTFOB) AS FOB, SUM(MARTASS) AS ASS, SUM(MARTFLE) AS FLE";

// Top of a chain linked through anterior_; the objects must be destroyed in the reverse order of
// their creation.
TotalesItems* gActivos = nullptr;

// The items of the declaration that count in the sums, with the amounts of each.
std::string Contados(const char* donde) {
    return std::string("SELECT NART, MARTFOB, MARTASS, MARTFLE FROM ART WHERE IDDT = ? AND ") +
           kNoGrupo + donde;
}

}  // namespace

rt::Decimal SumaOtros(const std::string& columna, const std::string& nartext) {
    CDataBase& db = Globales::DataBase();
    // Only a column of ART is ever summed: the name is checked against the schema.
    const std::string col = db.RequireColumn("ART", columna).second;
    // Columns other than the three amounts, or another declaration, get null here and go on to the
    // query.
    size_t indice = 0;
    if (TotalesItems* t = TotalesItems::De(Globales::gIddt, columna, indice))
        return t->Otros(indice, nartext);
    ado::RecordsetPtr rs;
    db.GetRs("SELECT SUM(" + col + ") AS TOTAL FROM ART WHERE IDDT = ? AND " + kNoGrupo +
                 " AND (NARTEXT IS NULL OR NARTEXT <> ?)",
             {rt::Variant(Globales::gIddt), rt::Variant(nartext)}, rs);
    return rs->Eof() ? rt::Decimal() : UtilFnc::NzDec(rs->Value("TOTAL"));
}

TotalesItems::TotalesItems(const std::string& iddt) : iddt_(iddt), anterior_(gActivos) {
    ado::RecordsetPtr rs;
    if (Globales::DataBase().GetRs(Contados(""), {rt::Variant(iddt_)}, rs))
        for (; !rs->Eof(); rs->MoveNext()) Suma(*rs);
    // Registered only once the reading is complete, so a constructor that raises leaves the
    // previous object answering.
    gActivos = this;
}

void TotalesItems::Suma(ado::Recordset& fila) {
    Montos m;
    for (size_t i = 0; i < m.size(); ++i) m[i] = UtilFnc::NzDec(fila.Value(kColumnas[i]));
    Cuenta(m, 1);
    // Kept so that Relee can later take out exactly what was added to the total.
    items_[UtilFnc::NzStr(fila.Value("NART"))] = m;
}

TotalesItems::~TotalesItems() {
    gActivos = anterior_;
}

void TotalesItems::Cuenta(const Montos& montos, int signo) {
    for (size_t i = 0; i < montos.size(); ++i)
        total_[i] = signo > 0 ? total_[i] + montos[i] : total_[i] - montos[i];
}

// The text must match the one NART gives as a map key; otherwise Relee would add the new amounts
// without removing the old. Noting an item twice is harmless.
void TotalesItems::Cambiara(const std::string& nart) {
    cambiados_.push_back(nart);
}

void TotalesItems::Relee() {
    CDataBase& db = Globales::DataBase();
    for (const std::string& nart : cambiados_) {
        // Old amounts out, new ones in: a total of 100 with an item going from 30 to 45 becomes
        // 115. An item deleted or now of type "G" returns no row and stays out.
        if (auto viejo = items_.find(nart); viejo != items_.end()) {
            Cuenta(viejo->second, -1);
            items_.erase(viejo);
        }
        ado::RecordsetPtr rs;
        if (db.GetRs(Contados(" AND NART = ?"), {rt::Variant(iddt_), rt::Variant(nart)}, rs))
            Suma(*rs);
    }
    cambiados_.clear();
    // The own amounts may have changed with the write, so the next Otros queries them again.
    propios_.reset();
}

ado::Connection::Query TotalesItems::ConsultaPropios(const std::string& nartext) const {
    return {std::string("SELECT ") + kMontos + " FROM ART WHERE IDDT = ? AND " + kNoGrupo +
                " AND NARTEXT = ?",
            {rt::Variant(iddt_), rt::Variant(nartext)}};
}

rt::Decimal TotalesItems::Otros(size_t columna, const std::string& nartext) {
    // The items of that shown number as the table holds them, read once until a write.
    if (!propios_ || nartext_ != nartext) {
        const ado::Connection::Query q = ConsultaPropios(nartext);
        ado::RecordsetPtr rs;
        Globales::DataBase().GetRs(q.sql, q.values, rs);
        Montos m;
        const char* alias[] = {"FOB", "ASS", "FLE"};
        for (size_t i = 0; i < m.size(); ++i)
            m[i] = rs->Eof() ? rt::Decimal() : UtilFnc::NzDec(rs->Value(alias[i]));
        propios_ = m;
        nartext_ = nartext;
    }
    // Items with a null shown number are in the total but never in the own amounts, so they count
    // as others, as in the query of SumaOtros.
    return total_[columna] - (*propios_)[columna];
}

TotalesItems* TotalesItems::De(const std::string& iddt, const std::string& columna,
                               size_t& indice) {
    if (!gActivos || gActivos->iddt_ != iddt) return nullptr;
    for (size_t i = 0; i < std::size(kColumnas); ++i)
        if (rt::UCase(columna) == kColumnas[i]) {
            indice = i;
            return gActivos;
        }
    return nullptr;
}

}  // namespace ItemDb
