// Lookups in PTR by group and code or option, reference rows valid at a date, and the
// route of a service in SRV. Values are bound; table and column names are the engine's.
#include <cstdlib>

#include "brumet/brumet.h"
#include "engine.h"
#include "rt/date.h"
#include "rt/text.h"

namespace murvo {

namespace {

// The status of a failed conversion, for a data-access error raised as a runtime one.
constexpr long kTypeMismatch = -2147352571;  // 0x80020005

// A column read as text; Null cannot be read and fails as a conversion.
std::string Texto(ado::Recordset& rs, std::string_view columna) {
    return rs.Value(columna).ToString();
}

}  // namespace

CConsultaRef::CConsultaRef(Db db) : db_(std::move(db)) {}

int CConsultaRef::Falla(const rt::Error& e) {
    ultimoError_ = e.Description();
    return e.Number() < 0 ? static_cast<int>(e.Number()) : static_cast<int>(kTypeMismatch);
}

int CConsultaRef::DameAptrPtr(std::string_view ctpt, std::string_view cptrnat,
                              std::string& lptrnat) {
    lptrnat.clear();
    try {
        if (!db_) FaltaPuntero();
        Rs rs = Consulta(
            *db_, "SELECT aptr, lptrnat FROM PTR WHERE cptrnat = ? AND ctpt = ? ORDER BY aptr",
            {rt::Variant(cptrnat), rt::Variant(ctpt)});
        if (Vacio(Abierto(rs))) return -1;
        rs->MoveFirst();
        const int ordinal = std::atoi(Texto(*rs, "APTR").c_str());
        lptrnat = Texto(*rs, "LPTRNAT");
        return ordinal;
    } catch (const rt::Error& e) {
        lptrnat.clear();
        return Falla(e);
    }
}

int CConsultaRef::DameAptrPtr(std::string_view ctpt, std::string_view cptrnat) {
    std::string texto;
    return DameAptrPtr(ctpt, cptrnat, texto);
}

int CConsultaRef::DameCodigoPtr(std::string_view ctpt, int aptr, std::string& cptrnat,
                                std::string& lptrnat) {
    cptrnat.clear();
    lptrnat.clear();
    try {
        if (!db_) FaltaPuntero();
        Rs rs = Consulta(*db_, "SELECT cptrnat, lptrnat FROM PTR WHERE ctpt = ? AND aptr = ?",
                         {rt::Variant(ctpt), rt::Variant(static_cast<int32_t>(aptr))});
        if (Vacio(Abierto(rs))) return 1;
        rs->MoveFirst();
        cptrnat = Texto(*rs, "CPTRNAT");
        lptrnat = Texto(*rs, "LPTRNAT");
        return 0;
    } catch (const rt::Error& e) {
        cptrnat.clear();
        lptrnat.clear();
        return Falla(e);
    }
}

int CConsultaRef::DameCodigoPtr(std::string_view ctpt, int aptr, std::string& cptrnat) {
    std::string texto;
    return DameCodigoPtr(ctpt, aptr, cptrnat, texto);
}

int CConsultaRef::LeeRefVigente(std::string_view tabla, std::string_view clave,
                                std::string_view valor, std::string_view fecha,
                                std::string_view desde, std::string_view hasta, Rs& rs) {
    const auto dia = rt::Date::TryParse(fecha);
    if (!dia || fecha.size() != 10) {
        ultimoError_ = "Conversion failed when converting date and/or time from character string.";
        return static_cast<int>(kTypeMismatch);
    }
    std::string sql = "SELECT * FROM ";
    sql.append(tabla).append(" WHERE ").append(clave).append(" = ? AND ");
    // Rows of overlapping validity by their key, code and start, as the file gives them.
    sql.append(desde).append(" <= ? AND ").append(hasta).append(" > ? ORDER BY ").append(desde);
    return AbreConsulta(sql, {rt::Variant(valor), rt::Variant(*dia), rt::Variant(*dia)}, rs);
}

int CConsultaRef::AbreConsulta(std::string_view sql, const std::vector<rt::Variant>& valores,
                               Rs& rs) {
    try {
        if (!db_) FaltaPuntero();
        rs = Consulta(*db_, sql, valores);
        return (rs->Eof() || rs->Bof()) ? 0 : 1;
    } catch (const rt::Error& e) {
        return Falla(e);
    }
}

bool BuscaSrv(const std::string& mainHost, const std::string& servicio, brumet::IBrumetRW& db,
              std::string& host, std::string& workSpace) {
    Rs rs = Consulta(db, "SELECT * FROM SRV WHERE MAINHOST = ? ORDER BY SERVICE, rowid",
                     {rt::Variant(mainHost)});
    if (Vacio(*rs)) return false;
    bool hallada = false;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        const std::string s = Texto(*rs, "SERVICE");
        if (s == servicio) {
            host = Texto(*rs, "SRVHOST");
            workSpace = Texto(*rs, "INSTANCE");
            return true;
        }
        // The fallback row, whatever its case, as the main program's lookup takes it.
        if (rt::UCase(s) == "DEFAULT") {
            host = Texto(*rs, "SRVHOST");
            workSpace = Texto(*rs, "INSTANCE");
            hallada = true;
        }
    }
    return hallada;
}

bool BuscaRutaSrv(const std::string& mainHost, const std::string& servicio, brumet::IBrumetRW& db,
                  std::string& host, std::string& workSpace, std::string& error) {
    try {
        return BuscaSrv(mainHost, servicio, db, host, workSpace);
    } catch (const rt::Error& e) {
        error = e.Description();
        return false;
    }
}

}  // namespace murvo
