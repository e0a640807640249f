#include "interface/Comun.h"

#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/ICaratula.h"

namespace LeeArchivo::detail {

bool Vigente(const std::string& tabla, const std::string& clave, const std::string& valor,
             const std::string& desde, const std::string& hasta, ado::RecordsetPtr& rs) {
    std::string fecha;
    return Globales::DataBase().ValidaRef(tabla, clave, valor, fecha, desde, hasta, rs);
}

void Rechaza(int32_t numero, const std::string& sufijo, bool& cancel, ICaratula* form,
             std::string& mensaje) {
    cancel = true;
    if (form) {
        Catalogo::MsgError(numero, sufijo);
    } else if (!mensaje.empty()) {
        std::string s = sufijo;
        mensaje = Catalogo::GetErrMsg(numero, s);
    }
}

void Modifica(ICaratula* form) {
    if (form) form->gDDTModif = true;
}

std::string TextoCatalogo(int32_t numero) {
    std::string sufijo;
    return Catalogo::GetErrMsg(numero, sufijo);
}

}  // namespace LeeArchivo::detail

// ---- Staging records and the column catalogue ----

#include <algorithm>
#include <chrono>
#include <memory>
#include <unordered_map>

#include "ado/connection.h"
#include "core/UtilFnc.h"
#include "forms/controls.h"
#include "forms/host.h"
#include "interface/LeeArchivo.h"
#include "rt/text.h"

namespace LeeArchivo::detail {

namespace {

// The columns of each table asked for, by the table's name in upper case, and each
// table's columns by their names in upper case.
struct TablaCatalogo {
    std::vector<Columna> columnas;
    std::unordered_map<std::string, size_t> indice;
};
std::unordered_map<std::string, TablaCatalogo> gTablas;
// The names as asked (staged names are in upper case already), to what they found.
std::unordered_map<std::string, const Columna*> gVistos;
bool gLeido = false;
// The schema the tables were read from: a reading asks for it anew (LiberaCatalogo),
// and the tables are read again only when the schema has changed since.
std::weak_ptr<ado::Connection> gConexion;
ado::SchemaStamp gEsquema;
bool gVigente = false;

int32_t Entero(const rt::Variant& v) {
    return v.IsNull() ? 0 : static_cast<int32_t>(v.ToLong());
}

}  // namespace

std::vector<Registro> Registros(ado::RecordsetPtr& rs) {
    rs->SetFilter("");
    rs->SetSort("");
    std::vector<Registro> r;
    const long n = rs->RecordCount();
    if (n == 0) return r;
    r.reserve(static_cast<size_t>(n));
    auto& f = rs->Fields();
    const auto indice = [&](const char* nombre) {
        const auto i = f.IndexOf(nombre);
        if (!i) f.Item(nombre);  // raises as a read of a missing field does
        return *i;
    };
    std::vector<long> campos = {0, 1, 2, 3, 4, 5, 6};
    if (!EsRsArchivo(*rs))
        for (size_t i = 0; i < campos.size(); ++i) campos[i] = indice(kCamposArchivo[i]);
    const auto texto = [](const rt::Variant& v, std::string& a) {
        if (v.IsString())
            a = *v.StringPtr();
        else if (!v.IsNull())
            a = v.ToString();
    };
    // Read in place (no copy of each value through the cursor), then the cursor left at
    // the end, where a walk over the set leaves it.
    rs->ForEachRow(campos, [&](const rt::Variant& marca, const rt::Variant* const* v) {
        Registro& x = r.emplace_back();
        x.marca = marca;
        texto(*v[0], x.tabla);
        texto(*v[1], x.campo);
        texto(*v[2], x.valor);
        texto(*v[3], x.linea);
        x.bloque = Entero(*v[4]);
        x.item = Entero(*v[5]);
        x.tipo = Entero(*v[6]);
    });
    rs->MoveLast();
    rs->MoveNext();
    return r;
}

std::vector<Registro> DeTabla(const std::vector<Registro>& regs, const std::string& tabla,
                              int32_t item, int32_t bloque) {
    std::vector<Registro> r;
    for (const auto& x : regs)
        if (x.tabla == tabla && (item < 0 || x.item == item) && (bloque < 0 || x.bloque == bloque))
            r.push_back(x);
    return r;
}

const Registro* Busca(const std::vector<Registro>& regs, const std::string& tabla,
                      const std::string& campo, int32_t bloque) {
    for (const auto& x : regs)
        if (x.tabla == tabla && x.campo == campo && (bloque < 0 || x.bloque == bloque)) return &x;
    return nullptr;
}

std::vector<int32_t> Bloques(const std::vector<Registro>& regs) {
    std::vector<int32_t> r;
    for (const auto& x : regs)
        if (r.empty() ||
            (r.back() != x.bloque && std::find(r.begin(), r.end(), x.bloque) == r.end()))
            r.push_back(x.bloque);
    return r;
}

void CambiaValor(ado::RecordsetPtr& rs, Registro& r, const std::string& valor) {
    rs->SetBookmark(r.marca);
    if (EsRsArchivo(*rs))
        rs->Fields().Item(2).SetValue(rt::Variant(valor));
    else
        rs->SetValue("VALOR", rt::Variant(valor));
    rs->Update();
    rs->UpdateBatch(ado::adAffectCurrent);
    r.valor = valor;
}

void CambiaTipo(ado::RecordsetPtr& rs, Registro& r, int32_t tipo) {
    CambiaTipo(rs, EsRsArchivo(*rs), r, tipo);
}

void CambiaTipo(ado::RecordsetPtr& rs, bool archivo, Registro& r, int32_t tipo) {
    rs->SetBookmark(r.marca);
    if (archivo)
        rs->Fields().Item(6).SetValue(rt::Variant(tipo));
    else
        rs->SetValue("TIPO", rt::Variant(tipo));
    rs->Update();
    r.tipo = tipo;
}

void Borra(ado::RecordsetPtr& rs, const Registro& r) {
    rs->SetBookmark(r.marca);
    rs->Delete();
    rs->UpdateBatch(ado::adAffectCurrent);
}

void Limpia(std::string& texto) {
    for (const char c : texto)
        if (c == '\'' || c == '`' || static_cast<unsigned char>(c) >= 0x80) {
            UtilFnc::LimpiaTexto(texto);
            return;
        }
}

void Eventos() {
    auto& ultima = Run().ultimoEvento;
    // The clock is read at one call in sixteen (the calls come microseconds apart).
    static unsigned llamadas = 0;
    if (ultima != 0 && (++llamadas & 15u) != 0) return;
    const long long ahora = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::steady_clock::now().time_since_epoch())
                                .count();
    if (ultima != 0 && ahora - ultima < 20'000'000) return;
    ultima = ahora;
    forms::DoEvents();
}

void Avanza() {
    if (auto* b = Run().barra) {
        int v = b->Value();
        if (v >= 100) v = 1;
        ++v;
        if (v >= 100) v = 1;
        b->SetValue(v);
    }
    Eventos();
}

namespace {

// Once per reading: the tables read stay while the schema is the one they were read from.
void CompruebaCatalogo() {
    if (gLeido) return;
    const ado::ConnectionPtr conn = Globales::DataBase().Connection();
    const ado::SchemaStamp esquema = conn ? conn->Schema() : ado::SchemaStamp{};
    if (!(gVigente && conn && esquema.engine != 0 && gConexion.lock() == conn &&
          gEsquema == esquema)) {
        gTablas.clear();
        gVistos.clear();
    }
    gLeido = true;
    gVigente = conn != nullptr;
    if (conn) {
        gConexion = conn;
        gEsquema = esquema;
    }
}

}  // namespace

const std::vector<Columna>& ColumnasDe(const std::string& tabla) {
    CompruebaCatalogo();
    std::string clave = rt::UCase(tabla);
    if (const auto it = gTablas.find(clave); it != gTablas.end()) return it->second.columnas;
    ado::RecordsetPtr rs;
    Globales::DataBase().GetRs(
        "SELECT COLUMN_NAME, TABLE_NAME, IS_NULLABLE, DATA_TYPE, NUMERIC_PRECISION, "
        "NUMERIC_SCALE, CHARACTER_MAXIMUM_LENGTH FROM INFORMATION_SCHEMA.COLUMNS "
        "WHERE TABLE_NAME = ? ORDER BY TABLE_NAME, ORDINAL_POSITION",
        {rt::Variant(tabla)}, rs);
    TablaCatalogo t;
    if (rs->RecordCount() > 0) {
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            Columna c;
            c.nombre = UtilFnc::NzStr(rs->Value("COLUMN_NAME"));
            c.tabla = UtilFnc::NzStr(rs->Value("TABLE_NAME"));
            // The catalogue's comparison also ignores trailing blanks: the table is the
            // one whose name in upper case is the one asked for.
            if (rt::UCase(c.tabla) != clave) continue;
            c.nula = rt::UCase(UtilFnc::NzStr(rs->Value("IS_NULLABLE"))) != "NO";
            c.tipo = rt::LCase(UtilFnc::NzStr(rs->Value("DATA_TYPE")));
            c.precision = Entero(rs->Value("NUMERIC_PRECISION"));
            c.escala = Entero(rs->Value("NUMERIC_SCALE"));
            c.largo = Entero(rs->Value("CHARACTER_MAXIMUM_LENGTH"));
            t.indice.emplace(rt::UCase(c.nombre), t.columnas.size());
            t.columnas.push_back(std::move(c));
        }
    }
    return gTablas.emplace(std::move(clave), std::move(t)).first->second.columnas;
}

const Columna* BuscaColumna(const std::string& tabla, const std::string& nombre) {
    CompruebaCatalogo();
    std::string visto;
    visto.reserve(tabla.size() + nombre.size() + 1);
    visto.append(tabla).append(1, '\x1f').append(nombre);
    if (const auto v = gVistos.find(visto); v != gVistos.end()) return v->second;
    ColumnasDe(tabla);
    const TablaCatalogo& t = gTablas.find(rt::UCase(tabla))->second;
    const auto it = t.indice.find(rt::UCase(nombre));
    const Columna* c = it == t.indice.end() ? nullptr : &t.columnas[it->second];
    gVistos.emplace(std::move(visto), c);
    return c;
}

void LiberaCatalogo() {
    // Kept for the next reading when the schema is unchanged (checked at its first use).
    gLeido = false;
}

int32_t CodigoTipo(const std::string& tipo) {
    static const std::unordered_map<std::string, int32_t> kCodigos = {
        {"varchar", 200}, {"char", 129}, {"text", 201},   {"ntext", 203},
        {"numeric", 131}, {"int", 3},    {"smallint", 2}, {"datetime", 135}};
    // The catalogue's types are already in lower case.
    if (const auto exacto = kCodigos.find(tipo); exacto != kCodigos.end()) return exacto->second;
    const auto it = kCodigos.find(rt::LCase(tipo));
    return it == kCodigos.end() ? 0 : it->second;
}

}  // namespace LeeArchivo::detail
