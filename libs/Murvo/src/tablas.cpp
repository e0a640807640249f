// The declaration's work sets: one updatable record set per table of the declaration
// and of its item (or of every item), written back in one transaction.
#include "brumet/brumet.h"
#include "com/com.h"
#include "engine.h"

namespace murvo {

namespace {

// "SELECT * FROM t WHERE k = ?" and, for an item, its item column and order: the text and
// the values a work set opens with.
ado::Connection::Query ConsultaDe(std::string_view tabla, std::string_view clave,
                                  const std::string& valor, const std::string& nart,
                                  std::string_view columnaItem) {
    ado::Connection::Query q;
    q.sql.append("SELECT * FROM ").append(tabla).append(" WHERE ").append(clave).append(" = ?");
    q.values.emplace_back(valor);
    if (!nart.empty()) {
        q.sql.append(" AND ").append(columnaItem).append(" = ? ORDER BY ").append(columnaItem);
        q.values.emplace_back(nart);
    }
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

}  // namespace

// ---- CTablasDdt ------------------------------------------------------------------------

CTablasDdt::CTablasDdt(const Db& db, const std::string& iddt, const std::string& nart) {
    if (!db) return;
    std::vector<ado::Connection::Query> consultas;
    for (const TablaItem& t : kTablasItem)
        consultas.push_back(ConsultaDe(t.nombre, t.clave, iddt, nart, ColumnaItem(t.nombre)));
    LeeAntes(*db, consultas);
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
    // The cover's row, marked and marked back by the operation, is not written: its
    // write-back would send nothing but a savepoint.
    if (DDT->State() != ado::adStateClosed && !DDT->Bof() && !DDT->Eof() &&
        DDT->RecordCount() == 1 && ComoLeida(*DDT))
        DDT->CancelBatch(ado::adAffectCurrent);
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
