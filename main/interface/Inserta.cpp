// Storing a checked interface file as a new declaration, in one transaction.
#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "declaration/BCompartido.h"
#include "interface/Comun.h"
#include "interface/LeeArchivo.h"
#include "rt/date.h"
#include "rt/error.h"
#include "rt/text.h"

namespace LeeArchivo {

namespace {

using detail::Registro;

enum class Grupo { Texto, Fecha, Numero, Ninguno };

Grupo GrupoDe(int32_t codigo) {
    switch (codigo) {
        case 8:
        case 129:
        case 130:
        case 200:
        case 201:
        case 202:
        case 203:
            return Grupo::Texto;
        case 7:
        case 134:
        case 135:
            return Grupo::Fecha;
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 14:
        case 16:
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
        case 131:
            return Grupo::Numero;
        default:
            return Grupo::Ninguno;
    }
}

std::string Quoted(const std::string& nombre) {
    if (nombre.find('"') == std::string::npos) return "\"" + nombre + "\"";
    return "\"" + rt::Replace(nombre, "\"", "\"\"") + "\"";
}

// The value of a record bound by its column's type.
rt::Variant ValorInserta(const std::string& tabla, const std::string& campo,
                         const std::string& valor, int32_t codigo) {
    switch (GrupoDe(codigo)) {
        case Grupo::Texto: {
            std::string limpio = valor;
            detail::Limpia(limpio);
            return rt::Variant(std::move(limpio));
        }
        case Grupo::Fecha:
            return rt::Variant(rt::Date::Parse(valor));
        case Grupo::Numero: {
            const std::string n = rt::Replace(valor, ",", ".");
            if (codigo == 131) return rt::Variant(rt::Decimal::Parse(n));
            // Whole, so that a value past its column's range is refused, never wrapped.
            return rt::Variant(static_cast<int64_t>(std::stoll(n)));
        }
        case Grupo::Ninguno:
            break;
    }
    rt::Raise(13, "LeeArchivo.ArmaInsert",
              "La columna " + campo + " de la tabla " + tabla + " no tiene un tipo conocido.");
}

// The records' positions in block order (file order within a block).
std::vector<size_t> PorBloque(const std::vector<Registro>& regs) {
    std::vector<size_t> orden(regs.size());
    for (size_t i = 0; i < orden.size(); ++i) orden[i] = i;
    std::stable_sort(orden.begin(), orden.end(),
                     [&](size_t a, size_t b) { return regs[a].bloque < regs[b].bloque; });
    return orden;
}

// What the insert of a block needs besides its values: the statement and the type code of
// each record's column, the same for every block of the same table and fields.
struct Forma {
    std::string sql;
    std::vector<int32_t> codigos;
    bool referencia = false;
};
using Formas = std::unordered_map<std::string, Forma>;

std::string ArmaInsertDe(const std::vector<const Registro*>& bloque,
                         std::vector<rt::Variant>& valores, Forma* forma = nullptr) {
    valores.clear();
    if (bloque.empty()) return "";
    valores.reserve(bloque.size() + 1);
    const std::string& t = bloque.front()->tabla;
    const detail::Columna* primera = detail::BuscaColumna(t, bloque.front()->campo);
    std::string sql = "INSERT INTO " + Quoted(primera ? primera->tabla : t) + " (";
    std::string marcas;
    bool referencia = false;
    for (const Registro* p : bloque) {
        const Registro& r = *p;
        const detail::Columna* c = detail::BuscaColumna(t, r.campo);
        if (!c)
            rt::Raise(13, "LeeArchivo.ArmaInsert",
                      "La columna " + r.campo + " no existe en la tabla " + t + ".");
        if (r.campo == "LDVDREFDOC") referencia = true;
        sql += Quoted(c->nombre);
        sql += ", ";
        marcas += "?, ";
        const int32_t codigo = detail::CodigoTipo(c->tipo);
        if (forma) forma->codigos.push_back(codigo);
        valores.push_back(ValorInserta(t, r.campo, r.valor, codigo));
    }
    if (t == "DVD" && !referencia) {
        sql += "\"LDVDREFDOC\", ";
        marcas += "?, ";
        valores.push_back(rt::Variant(std::string()));
    }
    sql.resize(sql.size() - 2);
    marcas.resize(marcas.size() - 2);
    sql += ") VALUES (" + marcas + ")";
    if (forma) {
        forma->sql = sql;
        forma->referencia = referencia;
    }
    return sql;
}

// ArmaInsertDe through the statements already made for blocks of the same fields.
const std::string& InsertDe(const std::vector<const Registro*>& bloque,
                            std::vector<rt::Variant>& valores, Formas& formas) {
    static const std::string kVacio;
    if (bloque.empty()) {
        valores.clear();
        return kVacio;
    }
    std::string clave = bloque.front()->tabla;
    for (const Registro* r : bloque) clave.append(1, '\x1f').append(r->campo);
    if (const auto it = formas.find(clave); it != formas.end()) {
        const Forma& f = it->second;
        valores.clear();
        valores.reserve(bloque.size() + 1);
        const std::string& t = bloque.front()->tabla;
        for (size_t i = 0; i < bloque.size(); ++i)
            valores.push_back(ValorInserta(t, bloque[i]->campo, bloque[i]->valor, f.codigos[i]));
        if (t == "DVD" && !f.referencia) valores.push_back(rt::Variant(std::string()));
        return f.sql;
    }
    Forma f;
    ArmaInsertDe(bloque, valores, &f);
    return formas.emplace(std::move(clave), std::move(f)).first->second.sql;
}

}  // namespace

std::string ArmaInsert(ado::RecordsetPtr& rs, std::vector<rt::Variant>& valores) {
    std::vector<Registro> bloque;
    if (rs->RecordCount() > 0) {
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            Registro r;
            r.tabla = UtilFnc::NzStr(rs->Value("TABLA"));
            r.campo = UtilFnc::NzStr(rs->Value("CAMPO"));
            r.valor = UtilFnc::NzStr(rs->Value("VALOR"));
            bloque.push_back(std::move(r));
        }
    }
    std::vector<const Registro*> punteros;
    for (const auto& r : bloque) punteros.push_back(&r);
    return ArmaInsertDe(punteros, valores);
}

void InsertaDeclaracion(ado::RecordsetPtr& rs, std::string& iddt, const std::string& ruta,
                        std::string* error) {
    iddt.clear();
    const std::string nuevo = BCompartido::NuevoIddtExt();
    if (nuevo.empty()) return;
    try {
        // The keys that tie every row to the new declaration, from the last block to the
        // first so that an item sees the sub-tables that follow it.
        auto regs = detail::Registros(rs);
        const std::vector<size_t> orden = PorBloque(regs);
        const int32_t bloques = orden.empty() ? 0 : regs[orden.back()].bloque;
        std::vector<std::vector<size_t>> porBloque(static_cast<size_t>(bloques) + 1);
        for (size_t i : orden) porBloque[static_cast<size_t>(regs[i].bloque)].push_back(i);
        // The keys added to each block, as the set holds them after the block's records.
        std::vector<std::vector<Registro>> nuevos(porBloque.size());
        const bool archivo = detail::EsRsArchivo(*rs);
        const auto agrega = [&](const Registro& de, const char* campo, const std::string& valor,
                                int32_t tipo = 200) {
            detail::Agrega(*rs, archivo, de.tabla, campo, valor, de.bloque, de.item, "", tipo);
            Registro& n = nuevos[static_cast<size_t>(de.bloque)].emplace_back();
            n.tabla = de.tabla;
            n.campo = campo;
            n.valor = valor;
            n.bloque = de.bloque;
            n.item = de.item;
            n.tipo = tipo;
        };
        bool srg = false, cpl = false, dvd = false;
        for (int32_t b = bloques; b >= 1; --b) {
            const auto& indices = porBloque[static_cast<size_t>(b)];
            if (indices.empty()) continue;
            const Registro& r = regs[indices.front()];
            const std::string& t = r.tabla;
            if (t == "SRG") {
                agrega(r, "ISRG", nuevo);
                srg = true;
            } else if (t == "CPL") {
                agrega(r, "ICPL", nuevo);
                cpl = true;
            } else if (t == "DVD") {
                agrega(r, "IDVD", nuevo);
                dvd = true;
            } else if (t == "DCN") {
                agrega(r, "IDCN", nuevo);
            } else if (t == "ART") {
                agrega(r, "IDDT", nuevo);
                if (srg) agrega(r, "ISRG", nuevo);
                if (cpl) agrega(r, "ICPL", nuevo);
                if (dvd) agrega(r, "IDVD", nuevo);
                srg = cpl = dvd = false;
            } else if (t == "DDT") {
                agrega(r, "CDDTIMPEXP", Globales::gCstaImpExp);
                agrega(r, "IDDT", nuevo);
                agrega(r, "IDDTEXT", nuevo);
                agrega(r, "DDDTOFICIA", Globales::DataBase().OperDate(), 135);
                if (cpl) agrega(r, "ICPL", nuevo);
                if (dvd) agrega(r, "IDVD", nuevo);
                cpl = dvd = false;
            } else if (t == "TRC" || t == "BUL" || t == "CIB" || t == "DIB" || t == "DCM" ||
                       t == "CCM" || t == "SBT" || t == "DSN" || t == "RTL" || t == "AFI" ||
                       t == "CID") {
                agrega(r, "IDDT", nuevo);
            }
        }
        // One insert per block, in block order: the block's records in file order, then
        // its keys.
        CDataBase& db = Globales::DataBase();
        CDataBase::Transaccion tx(db);
        std::vector<const Registro*> bloque;
        Formas formas;
        for (size_t b = 0; b < porBloque.size(); ++b) {
            bloque.clear();
            for (size_t i : porBloque[b]) bloque.push_back(&regs[i]);
            for (const Registro& n : nuevos[b]) bloque.push_back(&n);
            if (bloque.empty()) continue;
            std::vector<rt::Variant> valores;
            const std::string& sql = InsertDe(bloque, valores, formas);
            db.ExecuteSQL(sql, std::move(valores));
        }
        BCompartido::InvalidaItems(nuevo);
        BCompartido::InvalidaIngBrutos(nuevo);
        BCompartido::ActualizaStuSgg(nuevo, false);
        BCompartido::ActualizaStuBul(nuevo, false);
        BCompartido::ActualizaStuDev(nuevo, false);
        tx.Confirma();
        iddt = nuevo;
    } catch (const rt::Error& e) {
        // Rolled back by the transaction: nothing of the declaration is stored.
        iddt.clear();
        if (error)
            *error = e.Description().empty()
                         ? "Error " + std::to_string(e.Number()) + " (" + e.Source() + ")"
                         : e.Description();
        return;
    }
    std::error_code ec;
    std::filesystem::remove(ruta, ec);
}

}  // namespace LeeArchivo
