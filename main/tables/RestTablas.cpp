/*
 * Three static code lists and one richer list of application tables feed everything here.
 * CatalogoTablas turns the list of the asked kind into entries of strings, joining the reference
 * lists with the text found by Descripcion. BloqueaTablas draws its set of lockable names from the
 * application list plus the backup's tables, and leaves the downloaded tables to Telecarga. The
 * dependency runs both ways: Telecarga builds its own scope from kinds R, T and C, so a code added
 * to one of those lists also enters that scope. InvalidaEstados stands apart and only runs fixed
 * UPDATE statements on the global database.
 */
#include "tables/RestTablas.h"

#include <set>

#include "ado/sql.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "rt/text.h"
#include "tables/Telecarga.h"

namespace RestTablas {

namespace {

// One application table as written in the source; the pointers refer to string literals, so they
// stay valid for the whole run.
struct Fila {
    const char* codigo;
    const char* descripcion;
    const char* grupo;
    // May be empty; CatalogoTablas then adds a single "" so that element kHijos exists in the
    // entry.
    std::vector<const char*> hijos;
};

// The order here is the order of kind A. Codes and children alike become lockable names in
// BloqueaTablas, so a child needs no row of its own: DBK, TDB and SBT_MOD appear only as children.
const std::vector<Fila>& Aplicativas() {
    static const std::vector<Fila> k = {
        {"APL", "Aplicaciones", "0", {}},
        {"APT", "Aplicaciones (renglones)", "0", {}},
        {"ARL", "Artículos en litigio", "0", {}},
        {"ART",
         "Artículos",
         "A",
         {"LQA", "SBT", "SRG", "CPL", "DVD", "BNF", "SVL", "DBK", "TDB", "RGD", "MRK", "LMSG",
          "MAPL", "AFI", "CID", "DCP", "RTL", "ICT", "DSN"}},
        {"AFI", "Afectacion informativas", "I", {}},
        {"BNC", "Beneficios-Caratula", "P", {}},
        {"BNF", "Beneficios-Reintegros", "I", {}},
        {"BUL", "Bultos", "B", {}},
        {"CIB", "Ingresos Brutos", "A", {}},
        {"CID", "Certificados de tipificacion", "I", {}},
        {"ICT", "Información catalogada de ítem/subitem", "I", {}},
        {"CPL", "Informacion Complementaria y adicional", "A", {}},
        {"DCN", "Detalle de Cancelaciones", "I", {}},
        {"RTL", "Descripción por Rótulo", "I", {}},
        {"DDT", "Declaración detallada", "0", {"ART",  "SRG",  "CPL", "LQA", "TPR", "APT",
                                               "APL",  "BUL",  "SBT", "ARL", "DVD", "LIT",
                                               "TRC",  "LPP",  "LIQ", "LGP", "LCF", "BNF",
                                               "BNC",  "SVL",  "DBK", "TDB", "RGD", "MRK",
                                               "LMSG", "MAPL", "DCP", "RTL", "ICT", "DSN"}},
        {"DDT_MOD", "Modelos", "0", {"SBT_MOD", "SRG_MOD", "CPL_MOD", ""}},
        {"DEP", "Devoluciones", "0", {}},
        {"DIB", "Distribución Ingresos", "A", {}},
        {"DSC", "Descripción Mercadería", "I", {}},
        {"DVD", "Documentos", "A", {}},
        {"LCF", "Líneas de cred. fiscales", "P", {}},
        {"KETI", "Caratula certificado de tipificacion y clasificacion", "N", {"KIIM"}},
        {"KIIM", "Renglones insumos certificado de tipificacion y clasificacion", "N", {}},
        {"LGP", "Líneas de garantías", "P", {}},
        {"LIQ", "Liquidación gral.", "P", {}},
        {"LIT", "Líneas de liq. gral.", "P", {}},
        {"LPP", "Líneas de pago", "P", {}},
        {"LQA", "Liquidación del ítem", "I", {}},
        {"TPR", "Información temporaria", "A", {}},
        {"TRC", "Terceros", "A", {}},
        {"SBT", "Subítems/Sufijos de valor", "I", {}},
        {"SRG", "Ventajas", "I", {}},
        {"SVL", "Descripcion de Sufijos", "I", {}},
        {"MRK", "Marcas", "I", {}},
        {"RGD", "Reglas", "I", {}},
        {"LMSG", "Log de mensajes generado automaticamente", "I", {}},
        {"MAPL", "Modelos", "I", {}},
        {"DCP", "Descripcion de los cupos de una declaracion", "I", {}},
        {"DSN", "Descripción", "I", {}},
    };
    return k;
}

struct Referencia {
    const char* codigo;
    const char* descripcion;
};

// The descriptions of the reference tables that kinds R, T and C draw on.
const char* Descripcion(const std::string& codigo) {
    static const Referencia k[] = {
        {"ADG", "Agencias"},
        {"BUR", "Aduanas"},
        {"CMT", "Combinaciones Garantía-Motivo"},
        {"CTM", "Combinaciones Garantía-Moneda"},
        {"DEV", "Divisas"},
        {"DHA", "Días Feriados"},
        {"DOC", "Documentos"},
        {"ERR", "Errores"},
        {"EST", "Estados de mercaderías"},
        {"GEA", "Validaciones Dests.-Item"},
        {"GEN", "Validaciones Dests."},
        {"IMP", "Impresión"},
        {"INC", "Condición de venta"},
        {"INI", "Ini"},
        {"JRD", "Jurisdicciones"},
        {"LST", "Acuerdos"},
        {"MAG", "Depósitos"},
        {"MGA", "Motivos de garantía"},
        {"MPA", "Medios de depósito"},
        {"MOT", "Motivos de temporales"},
        {"NEB", "Embalajes"},
        {"PAY", "Países"},
        {"PLZ", "Plazos de Tránsitos"},
        {"PRV", "Provincias"},
        {"PRM", "Tabla de Parametros"},
        {"PTR", "Opciones para tratamientos"},
        {"STA", "Destinaciones"},
        {"STR", "Destinaciones-Item"},
        {"SRV", "Servicios"},
        {"TAX", "Conceptos o tasas"},
        {"SUFVAL", "Sufijos temporarios"},
        {"SWT", "Switchs"},
        {"UDD", "Relación Usuario Directo - Depósito"},
        {"UMM", "Unidades"},
        {"VEN", "Ventajas"},
        {"VER", "Versiones"},
        {"VIB", "Reg. Local ing. br."},
        {"ORG", "Organismos"},
        {"ZCP", "Datos Complementarios"},
        {"MDES", "Marcas"},
        {"RSR", "Rótulos de Subrégimen"},
        {"KSCA", "Parametrizaciones segunda corrida"},
        {"TIN", "Tipo de intervención"},
        {"DPS", "Dato Posible"},
        {"DCS", "Datos a Controlar en una Solicitud"},
        {"SCT", "Subregímenes habilitados para cancelaciones ITO"},
        {"POR", "Puertos"},
        {"CIE", "Compañías Aéreas"},
    };
    // Compares by content and case, so the code must be given in upper case as listed.
    for (const auto& r : k)
        if (codigo == r.codigo) return r.descripcion;
    // An unlisted code gives an empty description and no error; a code added to one of the lists
    // below needs its row above to show a text.
    return "";
}

// A kind's list in catalogue order: the code, and whether it carries the download mark.
struct Lista {
    const char* codigo;
    // Belongs to the list and not to the table: ORG and SCT are unmarked in kind R and marked in
    // kind T.
    bool marca;
};

// Kind R. PRM stands in this list alone of the three, so it is this list that brings PRM into
// Telecarga's scope.
const std::vector<Lista>& Referencias() {
    static const std::vector<Lista> k = {
        {"ADG", false},    {"BUR", true},  {"CMT", true},  {"CTM", true},  {"DEV", true},
        {"DHA", true},     {"DOC", true},  {"ERR", true},  {"EST", true},  {"GEA", true},
        {"GEN", true},     {"IMP", false}, {"INC", true},  {"INI", false}, {"JRD", true},
        {"LST", true},     {"MAG", true},  {"MGA", true},  {"MPA", true},  {"MOT", true},
        {"NEB", true},     {"PAY", true},  {"PLZ", true},  {"PRV", true},  {"PRM", true},
        {"PTR", true},     {"STA", true},  {"STR", true},  {"SRV", true},  {"TAX", true},
        {"SUFVAL", false}, {"SWT", true},  {"UDD", true},  {"UMM", true},  {"VEN", true},
        {"VER", false},    {"VIB", false}, {"ORG", false}, {"ZCP", true},  {"MDES", true},
        {"RSR", true},     {"KSCA", true}, {"TIN", true},  {"DPS", true},  {"DCS", true},
        {"SCT", false},
    };
    return k;
}

// Kind T. Shares its name with the namespace Telecarga: a plain call reaches this function, while
// the name before "::" still finds the namespace.
const std::vector<Lista>& Telecarga() {
    static const std::vector<Lista> k = {
        {"ADG", false}, {"BUR", true},  {"CMT", true}, {"CTM", true},  {"DEV", true},
        {"DHA", true},  {"DOC", true},  {"EST", true}, {"ERR", true},  {"GEA", true},
        {"GEN", true},  {"IMP", false}, {"INC", true}, {"INI", false}, {"JRD", true},
        {"LST", true},  {"MAG", true},  {"MGA", true}, {"MPA", true},  {"MOT", true},
        {"NEB", true},  {"PAY", true},  {"PLZ", true}, {"PRV", true},  {"PTR", true},
        {"POR", false}, {"STA", true},  {"STR", true}, {"SRV", true},  {"SUFVAL", false},
        {"TAX", true},  {"UMM", true},  {"SWT", true}, {"VEN", true},  {"VER", false},
        {"ORG", true},  {"VIB", false}, {"UDD", true}, {"ZCP", true},  {"MDES", true},
        {"RSR", true},  {"KSCA", true}, {"TIN", true}, {"DPS", true},  {"DCS", true},
        {"SCT", true},
    };
    return k;
}

// Kind C. CIE stands only here, and POR only here and in kind T.
const std::vector<Lista>& Copia() {
    static const std::vector<Lista> k = {
        {"ADG", false}, {"BUR", true}, {"CMT", true},  {"CIE", true}, {"CTM", true},
        {"DEV", true},  {"DHA", true}, {"DOC", true},  {"EST", true}, {"INC", true},
        {"INI", false}, {"JRD", true}, {"MAG", true},  {"MGA", true}, {"MOT", true},
        {"MPA", true},  {"LST", true}, {"NEB", true},  {"PAY", true}, {"PLZ", true},
        {"PTR", true},  {"PRV", true}, {"TAX", true},  {"UMM", true}, {"VEN", true},
        {"POR", false}, {"UDD", true}, {"VIB", false}, {"ZCP", true},
    };
    return k;
}

// Gives each entry its five elements, with group "0" and one empty child. For example {"BUR",
// true} becomes "BUR", "Aduanas", "0", "T", "", and {"ADG", false} becomes "ADG", "Agencias", "0",
// "", "".
Catalogo DeLista(const std::vector<Lista>& lista) {
    Catalogo c;
    c.reserve(lista.size());
    for (const auto& l : lista)
        c.push_back({l.codigo, Descripcion(l.codigo), "0", l.marca ? "T" : "", ""});
    return c;
}

// One statement of the reset; for the declaration in course, restricted to the rows of
// the declaration open in the main window (known there by its external identifier).
void Ejecuta(CDataBase& db, const char* sql, bool deLaDeclaracion) {
    // The condition is appended as text, so the statement passed must have no WHERE of its own and
    // its table must have an IDDT column. When no declaration has the external identifier, the
    // subquery is empty and no row changes.
    if (deLaDeclaracion)
        db.ExecuteSQL(std::string(sql) + " WHERE IDDT IN (SELECT IDDT FROM DDT WHERE IDDTEXT = ?)",
                      {rt::Variant(Globales::gIddt)});
    else
        db.ExecuteSQL(sql);
}

// Resets the three statuses of a declaration together; codes "B" and "P" need just one of them and
// so carry their own statement.
constexpr const char* kDdt = "UPDATE DDT SET cddtstusgg = 'I', cddtstubul = 'I', cddtstudev = 'I'";
constexpr const char* kArt = "UPDATE ART SET carteta = 'I', cartstudev = 'I'";
constexpr const char* kCib = "UPDATE CIB SET CCIBSTUIB = 'I'";

}  // namespace

// The list passed in is replaced, never appended to.
void CatalogoTablas(const std::string& tipo, Catalogo& catalogo) {
    if (tipo == "C") {
        catalogo = DeLista(Copia());
    } else if (tipo == "R") {
        catalogo = DeLista(Referencias());
    } else if (tipo == "T") {
        catalogo = DeLista(Telecarga());
    } else if (tipo == "A") {
        // Built aside and moved in at the end, so an exception while building leaves the caller's
        // list untouched.
        Catalogo c;
        for (const auto& f : Aplicativas()) {
            Entrada e = {f.codigo, f.descripcion, f.grupo, ""};
            // Keeps element kHijos present: APL gives "APL", "Aplicaciones", "0", "", "", while
            // KETI has "KIIM" in that last place.
            if (f.hijos.empty()) e.emplace_back();
            for (const char* h : f.hijos) e.emplace_back(h);
            c.push_back(std::move(e));
        }
        catalogo = std::move(c);
    }
}

// The INI rows come first and the names second, each group in sorted order, which gives all runs
// one common order. The locks last until the caller's transaction ends, so one must be open.
void BloqueaTablas(CDataBase& db, const std::vector<std::string>& tablas) {
    Telecarga::BloqueaTablas(db, tablas);
    // Computed on the first call and kept; if building it throws, the next call tries again.
    static const std::set<std::string> aplicativas = [] {
        std::set<std::string> a;
        for (const auto& f : Aplicativas()) {
            a.insert(f.codigo);
            a.insert(f.hijos.begin(), f.hijos.end());
        }
        // The call below needs its leading "::", because inside this namespace Catalogo is the
        // alias for a list of entries.
        std::vector<std::string> resguardo, claves;
        ::Catalogo::ListaTablas(resguardo, claves, 3);
        a.insert(resguardo.begin(), resguardo.end());
        // DDT_MOD lists "" among its children; left in, a blank table name would count as an
        // application table.
        a.erase("");
        return a;
    }();
    // Sorts the names and drops repeats: " art" and "ART" give one "TABLA ART". Repeats matter
    // because PostgreSQL, for one, refuses an ON CONFLICT DO UPDATE that meets the same row twice
    // in a statement.
    std::set<std::string> nombres;
    for (const std::string& tabla : tablas) {
        const std::string t = rt::UCase(rt::Trim(tabla));
        // Required by EnAlcance for its reason; only the result is used here.
        std::string motivo;
        // A downloaded table (PRM) is locked by its INI row above.
        if (aplicativas.count(t) && !Telecarga::EnAlcance(t, motivo) &&
            ado::sql::TableExists(*db.Connection(), t))
            nombres.insert("TABLA " + t);
    }
    // Without a name the VALUES list below would not be valid SQL, and its first "(?)" would have
    // no argument.
    if (nombres.empty()) return;
    // Locked in the order of the list, as CDataBase::BloqueaNombre locks one name.
    std::vector<rt::Variant> args(nombres.begin(), nombres.end());
    // One group per name: "TABLA ART" and "TABLA DDT" give "(?), (?)".
    std::string filas = "(?)";
    for (size_t k = 1; k < args.size(); ++k) filas += ", (?)";
    // Writing CBLQ over itself changes no data, but the update locks a row that is already there,
    // which DO NOTHING would not do. A new name is held by its insertion.
    db.ExecuteSQL("INSERT INTO BLQ (CBLQ) VALUES " + filas +
                      " ON CONFLICT (CBLQ) DO UPDATE SET CBLQ = excluded.CBLQ",
                  args);
}

// Opens no transaction, so the three statements of "A" succeed or fail as one only within a
// transaction of the caller.
void InvalidaEstados(const std::string& codigo) {
    CDataBase& db = Globales::DataBase();
    if (codigo == "A") {
        Ejecuta(db, kDdt, false);
        Ejecuta(db, kArt, false);
        Ejecuta(db, kCib, false);
    } else if (codigo == "IB") {
        Ejecuta(db, kCib, true);
    } else if (codigo == "I") {
        // Touches the items alone; the statuses in DDT stay as they are.
        Ejecuta(db, kArt, true);
    } else if (codigo == "G") {
        Ejecuta(db, kDdt, true);
    } else if (codigo == "B") {
        // Of the declaration's statuses only cddtstubul is reset, together with those of its
        // items.
        Ejecuta(db, "UPDATE DDT SET cddtstubul = 'I'", true);
        Ejecuta(db, kArt, true);
    } else if (codigo == "P") {
        // Resets cddtstudev alone and leaves the items' own cartstudev untouched.
        Ejecuta(db, "UPDATE DDT SET cddtstudev = 'I'", true);
    }
}

}  // namespace RestTablas
