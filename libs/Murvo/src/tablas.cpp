// The declaration's work sets: one updatable record set per table of the declaration
// and of its item (or of every item), written back in one transaction.
#include <set>
#include <string>
#include <vector>

#include "brumet/brumet.h"
#include "com/com.h"
#include "engine.h"
#include "rt/action.h"

namespace murvo {

namespace {

// The order a work set's rows come in, the embedded file's: by the key where the table has
// one, else as stored (rowid), which a database server keeps only when asked (a row written
// into space a vacuum freed comes back before older ones). The budget makes its lines in
// the order it meets the concepts and applies the payments in the order of their lines.
std::string_view Orden(std::string_view tabla) {
    if (tabla == "DDT") return "IDDT";
    if (tabla == "ART") return "NART";
    if (tabla == "SBT") return "NART, ISBT";
    if (tabla == "BUL") return "NBULLIG";
    return "rowid";
}

// "SELECT * FROM t WHERE k = ?" and, for an item, its item column, in the table's order:
// the text and the values a work set opens with.
ado::Connection::Query ConsultaDe(std::string_view tabla, std::string_view clave,
                                  const std::string& valor, const std::string& nart,
                                  std::string_view columnaItem) {
    ado::Connection::Query q;
    q.sql.append("SELECT * FROM ").append(tabla).append(" WHERE ").append(clave).append(" = ?");
    q.values.emplace_back(valor);
    if (!nart.empty()) {
        q.sql.append(" AND ").append(columnaItem).append(" = ?");
        q.values.emplace_back(nart);
    }
    q.sql.append(" ORDER BY ").append(Orden(tabla));
    return q;
}

Rs AbreConsulta(brumet::IBrumetRW& db, std::string_view tabla, std::string_view clave,
                const std::string& valor, const std::string& nart, std::string_view columnaItem) {
    const ado::Connection::Query q = ConsultaDe(tabla, clave, valor, nart, columnaItem);
    return Consulta(db, q.sql, q.values);
}

std::string_view ColumnaItem(std::string_view tabla) {
    return tabla == "DCN" ? "NDCNART" : "NART";
}

// The item's tables in their opening order, with the key column each is read by.
struct TablaItem {
    const char* nombre;
    const char* clave;
    Rs CTablasDdt::*miembro;
};
constexpr TablaItem kTablasItem[] = {
    {"ART", "iddt", &CTablasDdt::RsArt}, {"BNF", "ibnf", &CTablasDdt::RsBnf},
    {"CPL", "icpl", &CTablasDdt::RsCpl}, {"DVD", "idvd", &CTablasDdt::RsDvd},
    {"LQA", "iliq", &CTablasDdt::RsLqa}, {"SBT", "iddt", &CTablasDdt::RsSbt},
    {"SRG", "isrg", &CTablasDdt::RsSrg}, {"SVL", "iddt", &CTablasDdt::RsSvl},
    {"DSC", "iddt", &CTablasDdt::RsDsc}, {"AFI", "iddt", &CTablasDdt::RsAfi},
    {"DCN", "idcn", &CTablasDdt::RsDcn},
};

// Whether the current row holds the values it was read with (Null and Empty alike, texts
// to the character).
bool ComoLeida(ado::Recordset& rs) {
    ado::Fields& campos = rs.Fields();
    for (long i = 0; i < campos.Count(); ++i) {
        const ado::Field f = campos.Item(i);
        const rt::Variant a = f.Value(), b = f.OriginalValue();
        const bool na = a.IsNull() || a.IsEmpty(), nb = b.IsNull() || b.IsEmpty();
        if (na || nb) {
            if (na != nb) return false;
        } else if (a.Type() != b.Type() ||
                   (a.IsString() ? *a.StringPtr() != *b.StringPtr() : !(a == b))) {
            return false;
        }
    }
    return true;
}

// Closes the set when it is open; a failure is dropped.
void Cierra(const Rs& rs) {
    if (!rs) return;
    try {
        if (rs->State() != ado::adStateClosed) rs->Close();
    } catch (const std::exception&) {
        com::GetErrorInfo();
    }
}

// Batch update of every pending row; the failure's description (string 105 when it has
// none) goes into `texto` and the failure passes on.
void Escribe(const Rs& rs, std::string& texto) {
    try {
        Abierto(rs).UpdateBatch(ado::adAffectAll);
    } catch (const rt::Error& e) {
        texto = e.Description().empty() ? Cadena(kStrErrorGrabar) : e.Description();
        throw;
    }
}

// A set of one row that holds the values it was read with (marked and marked back, or
// given the amounts it held) has its pending change dropped: its write-back would send
// nothing but a savepoint, which costs a round trip on a database server.
void SinCambio(const Rs& rs) {
    if (rs && rs->State() != ado::adStateClosed && !rs->Bof() && !rs->Eof() &&
        rs->RecordCount() == 1 && ComoLeida(*rs))
        rs->CancelBatch(ado::adAffectCurrent);
}

// Items whose tables are asked for in one round trip, from the first of them on.
constexpr size_t kItemsAdelante = 32;

// The items of a declaration whose tables the action in course asked for ahead.
struct Adelantados {
    uint64_t accion = 0;
    std::string donde, iddt;
    std::set<std::string> items;

    // The items to ask for with nart, nart first: none when it was asked for already in
    // this action, or outside an action or on the file, where nothing is kept; else nart and
    // the declaration's items after it (at most kItemsAdelante in all), taken as asked for.
    std::vector<std::string> Siguientes(brumet::IBrumetRW& db, const std::string& iddtItem,
                                        const std::string& nart) {
        const uint64_t ahora = rt::CurrentUserAction();
        const ado::ConnectionPtr conn = db.Connection();
        if (ahora == 0 || nart.empty() || !conn || !conn->OnServer()) return {};
        if (accion != ahora || iddt != iddtItem || donde != conn->DatabaseLocation()) {
            accion = ahora;
            iddt = iddtItem;
            donde = conn->DatabaseLocation();
            items.clear();
        }
        if (items.count(nart)) return {};
        // The declaration's items in order; those after nart that were not asked for yet.
        std::vector<std::string> r{nart};
        Rs rs =
            Consulta(db, "SELECT NART FROM ART WHERE IDDT = ? ORDER BY NART", {rt::Variant(iddt)});
        for (bool despues = false; !rs->Eof() && r.size() < kItemsAdelante; rs->MoveNext()) {
            std::string item = CampoTexto(rs, "NART");
            if (despues && !items.count(item))
                r.push_back(std::move(item));
            else if (item == nart)
                despues = true;
        }
        rs->Close();
        items.insert(r.begin(), r.end());
        return r;
    }
};

std::vector<ado::Connection::Query> ConsultasItem(const std::string& iddt,
                                                  const std::string& nart) {
    std::vector<ado::Connection::Query> q;
    for (const TablaItem& t : kTablasItem)
        q.push_back(ConsultaDe(t.nombre, t.clave, iddt, nart, ColumnaItem(t.nombre)));
    return q;
}

}  // namespace

// ---- CTablasDdt ------------------------------------------------------------------------

CTablasDdt::CTablasDdt(const Db& db, const std::string& iddt, const std::string& nart) {
    if (!db) return;
    // Those of the items from this one on, the first time the action reaches it.
    thread_local Adelantados adelantados;
    std::vector<ado::Connection::Query> siguientes;
    try {
        for (const std::string& item : adelantados.Siguientes(*db, iddt, nart))
            for (auto& q : ConsultasItem(iddt, item)) siguientes.push_back(std::move(q));
    } catch (const std::exception&) {
        // The item's own tables are asked for below, and fail there with their own text.
        com::GetErrorInfo();
    }
    if (!siguientes.empty()) LeeAntes(*db, siguientes);
    // What is not held (an item asked for earlier, or rows a write changed since).
    LeeAntes(*db, ConsultasItem(iddt, nart));
    for (const TablaItem& t : kTablasItem)
        TraeTabla(*db, t.nombre, t.clave, iddt, nart, this->*t.miembro);
}

bool CTablasDdt::TraeTabla(brumet::IBrumetRW& db, std::string_view tabla, std::string_view clave,
                           const std::string& valor, const std::string& nart, Rs& rs) {
    try {
        rs = AbreConsulta(db, tabla, clave, valor, nart, ColumnaItem(tabla));
        return true;
    } catch (const rt::Error& e) {
        ErrText = e.Description();
        return false;
    }
}

void CTablasDdt::GrabarTabla(const Rs& rs) {
    Escribe(rs, ErrText);
}

void CTablasDdt::Grabar(brumet::IBrumetRW&) {
    if (!RsArt) return;
    for (const Rs* rs :
         {&RsArt, &RsBnf, &RsCpl, &RsDvd, &RsLqa, &RsSbt, &RsSrg, &RsSvl, &RsDsc, &RsDcn, &RsAfi})
        GrabarTabla(*rs);
}

void CTablasDdt::Cerrar() {
    for (const Rs* rs :
         {&RsArt, &RsBnf, &RsCpl, &RsDvd, &RsLqa, &RsSbt, &RsSrg, &RsSvl, &RsDsc, &RsDcn, &RsAfi})
        Cierra(*rs);
}

bool CTablasDdt::TieneSubitems(const Rs& rs) {
    ado::Recordset& r = Abierto(rs);
    if (Vacio(r)) return false;
    r.MoveFirst();
    return CampoTexto(rs, "isbt") != "0000";
}

// ---- CDatosDeclaracion -----------------------------------------------------------------

const std::vector<CDatosDeclaracion::Tabla>& CDatosDeclaracion::Tablas() {
    using C = CDatosDeclaracion;
    static const std::vector<Tabla> tablas = {
        {"DDT", "iddt", "", &C::DDT},     {"APL", "iliq", "", &C::APL},
        {"APT", "iliq", "", &C::APT},     {"ARL", "irvi", "", &C::ARL},
        {"BNF", "ibnf", "0000", &C::BNF}, {"BNC", "ibnc", "", &C::BNC},
        {"BUL", "iddt", "", &C::BUL},     {"CPL", "icpl", "0000", &C::CPL},
        {"DEP", "iliq", "", &C::DEP},     {"DVD", "idvd", "0000", &C::DVD},
        {"LCF", "iddt", "", &C::LCF},     {"LGP", "iddt", "", &C::LGP},
        {"LIQ", "iliq", "", &C::LIQ},     {"LIT", "iliq", "", &C::LIT},
        {"LPP", "iddt", "", &C::LPP},     {"LQA", "iliq", "0000", &C::LQA},
        {"SBT", "iddt", "0000", &C::SBT}, {"SRG", "isrg", "0000", &C::SRG},
        {"TPR", "iddt", "", &C::TPR},     {"TRC", "iddt", "", &C::TRC},
        {"CIB", "iddt", "", &C::CIB},     {"DIB", "iddt", "", &C::DIB},
    };
    return tablas;
}

CDatosDeclaracion::CDatosDeclaracion(const Db& db, const std::string& iddt,
                                     const std::string& nart) {
    Carga(db, iddt);
    Articulos = std::make_shared<CTablasDdt>(db, iddt, nart);
}

void CDatosDeclaracion::Carga(const Db& db, const std::string& iddt) {
    for (const Tabla& t : Tablas()) {
        Rs& miembro = this->*t.miembro;
        miembro.reset();
        if (db) AbreTabla(*db, t.nombre, t.clave, iddt, t.nart, miembro);
    }
    ImporteFob = ImporteFlete = ImporteSeguro = 0;
}

bool CDatosDeclaracion::AbreTabla(brumet::IBrumetRW& db, std::string_view tabla,
                                  std::string_view clave, const std::string& valor,
                                  const std::string& nart, Rs& miembro) {
    try {
        miembro = AbreConsulta(db, tabla, clave, valor, nart, "NART");
        return true;
    } catch (const rt::Error& e) {
        TextoError = e.Description();
        return false;
    }
}

void CDatosDeclaracion::GrabaTabla(const Rs& rs) {
    Escribe(rs, TextoError);
}

void CDatosDeclaracion::Graba(brumet::IBrumetRW& db) {
    if (!DDT) return;
    // The cover's row, marked and marked back by the operation, and the item's row given
    // the amounts it held, are not written.
    for (const Tabla& t : Tablas()) SinCambio(this->*t.miembro);
    if (Articulos) SinCambio(Articulos->RsArt);
    db.BeginTransaction();
    try {
        for (const Tabla& t : Tablas()) GrabaTabla(this->*t.miembro);
        if (Articulos) {
            try {
                Articulos->Grabar(db);
            } catch (const rt::Error&) {
                TextoError = Articulos->ErrText;
                throw;
            }
        }
        db.EndTransaction(brumet::E_TRANS_COMMIT);
    } catch (...) {
        try {
            db.EndTransaction(brumet::E_TRANS_ROLLBACK);
        } catch (const std::exception&) {
            com::GetErrorInfo();
        }
        throw;
    }
}

void CDatosDeclaracion::CierraRecordsets() {
    for (const Tabla& t : Tablas()) Cierra(this->*t.miembro);
    if (Articulos) Articulos->Cerrar();
}

}  // namespace murvo
