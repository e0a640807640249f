// The structural phases of a reading: table order, fields against the schema, values
// against the column types and repeated keys.
#include <algorithm>
#include <iterator>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/Globales.h"
#include "forms/controls.h"
#include "interface/Comun.h"
#include "interface/LeeArchivo.h"
#include "rt/encoding.h"
#include "rt/text.h"

namespace LeeArchivo {

namespace {

using detail::kLinea;
using detail::Registro;

bool Entre(const std::string& t, std::initializer_list<const char*> lista) {
    for (const char* x : lista)
        if (t == x) return true;
    return false;
}

// ---- Table order ----

constexpr const char* kFuenteTablas = "Verificación de Tablas.";

// Returns false so that VerificaTablas can log the failure and leave in one statement.
bool FallaTablas(const std::string& descripcion) {
    AgregaError("", kFuenteTablas, "", descripcion);
    return false;
}

bool FueraDeLugar(const Registro& r) {
    return FallaTablas("La tabla " + r.tabla + ", no es válida en esta posición." + kLinea +
                       r.linea);
}

// ---- Fields ----

constexpr const char* kFuenteCampos = "Verificación de Campos.";

// Columns that take no null but whose absence is not reported. NART is excused only in ART; in
// other tables a required NART must be present.
bool ExentoSiFalta(const std::string& tabla, const std::string& c) {
    return Entre(c, {"IDDT", "IDDTEXT", "ICPL", "IDVD", "ISRG", "IDCN", "NBULLIG", "LDVDREFDOC"}) ||
           (tabla == "ART" && c == "NART");
}

// Required columns whose record is deleted once found. The list differs from ExentoSiFalta in two
// names: DDDTOFICIA must be present and is then removed, while LDVDREFDOC may be missing and is
// kept when given.
bool BorradoSiEsta(const std::string& tabla, const std::string& c) {
    return Entre(c, {"IDDT", "IDDTEXT", "ICPL", "IDVD", "ISRG", "IDCN", "DDDTOFICIA", "NBULLIG"}) ||
           (tabla == "ART" && c == "NART");
}

// ---- Values ----

constexpr const char* kFuenteDatos = "Verificación de datos.";

// Signs, blanks and separators all fail, as does an empty text, so VerificaDatos can convert what
// passes with std::stol.
bool EsNumeroPlano(const std::string& v) {
    if (v.empty()) return false;
    for (char c : v)
        if (c < '0' || c > '9') return false;
    return true;
}

// Pads with zeros on the left, 7 becoming 0007; a number of more than four digits is returned
// whole.
std::string Cuatro(long n) {
    std::string s = std::to_string(n);
    while (s.size() < 4) s = "0" + s;
    return s;
}

}  // namespace

// Stops at the first fault. The records must open with a single DDT block, followed by cover
// tables up to the first ART, and then by item tables. DDT, BUL, ART, SRG, ART passes; DDT, SRG,
// ART fails at SRG.
bool VerificaTablas(ado::RecordsetPtr& rs) {
    const auto regs = detail::Registros(rs);
    if (regs.empty() || regs[0].tabla != "DDT")
        return FallaTablas(std::string("La primer tabla debe ser la DDT.") + kLinea +
                           (regs.empty() ? std::string() : regs[0].linea));
    size_t p = 0;
    // Walks the leading DDT records; one with a block number other than 1 belongs to a second DDT.
    for (; p < regs.size() && regs[p].tabla == "DDT"; ++p)
        if (regs[p].bloque != 1)
            return FallaTablas(std::string("La tabla DDT debe existir una sola vez.") + kLinea +
                               regs[p].linea);
    if (p == regs.size()) return FallaTablas("Falta tabla ART.");
    // A DDT further down is looked for before the position checks, so it gets its own message
    // instead of the general one about position.
    for (size_t i = p; i < regs.size(); ++i)
        if (regs[i].tabla == "DDT")
            return FallaTablas(std::string("La tabla DDT debe existir una sola vez.") + kLinea +
                               regs[i].linea);
    // The first ART divides the file. CPL and DVD are accepted on both sides of it, the other
    // tables on one side only.
    size_t a = p;
    while (a < regs.size() && regs[a].tabla != "ART") ++a;
    if (a == regs.size()) return FallaTablas("Falta tabla ART.");
    // The range includes the first ART itself, which is why ART is in this list.
    for (size_t i = p; i <= a; ++i) {
        detail::Avanza();
        if (!Entre(regs[i].tabla, {"CIB", "DIB", "CPL", "DCM", "CCM", "DVD", "BUL", "TRC", "ART"}))
            return FueraDeLugar(regs[i]);
    }
    for (size_t i = a + 1; i < regs.size(); ++i) {
        detail::Avanza();
        if (!Entre(regs[i].tabla,
                   {"ART", "CPL", "DVD", "SRG", "DCN", "SBT", "DSN", "RTL", "AFI", "CID"}))
            return FueraDeLugar(regs[i]);
    }
    return true;
}

// Logs each fault and goes on, so one run reports them all. An unknown field or a missing required
// column makes the result false; a repeated field is corrected and does not. A cancelled run
// returns true whatever was found, so callers must look at gCancelar before relying on the result.
bool VerificaCampos(ado::RecordsetPtr& rs) {
    bool resultado = true;
    // The records are read once: the steps change types (kept in the copies) and delete
    // records (marked here), and nothing adds any, so the copies stay the set's rows.
    auto regs = detail::Registros(rs);
    std::vector<bool> borrado(regs.size(), false);
    const auto borra = [&](const Registro& r) {
        detail::Borra(rs, r);
        // The index comes from the record's address, so borra must be given an element of regs
        // itself, never a copy, and regs must not grow or shrink while it is in use.
        borrado[static_cast<size_t>(&r - regs.data())] = true;
    };
    // Step A: every field a column of its table, typed by the column.
    {
        // This order is also the order in which unknown fields are reported.
        static const char* const kOrden[] = {"DDT", "CIB", "DIB", "AFI", "CID", "CPL",
                                             "DCM", "CCM", "DVD", "BUL", "TRC", "ART",
                                             "SRG", "DCN", "SBT", "DSN", "RTL"};
        // The records of each table in file order, the tables in that order.
        std::unordered_map<std::string_view, size_t> rango;
        for (size_t k = 0; k < std::size(kOrden); ++k) rango.emplace(kOrden[k], k);
        std::vector<std::vector<size_t>> porTabla(std::size(kOrden));
        const bool archivo = detail::EsRsArchivo(*rs);
        // Consecutive records mostly share their table: it is looked up when it changes.
        constexpr size_t kFuera = std::size(kOrden);
        const std::string* ultima = nullptr;
        size_t k = kFuera;
        for (size_t i = 0; i < regs.size(); ++i) {
            if (!ultima || regs[i].tabla != *ultima) {
                const auto it = rango.find(regs[i].tabla);
                // Records of a table outside kOrden get the index kFuera and are left out of this
                // step. VerificaTablas accepts exactly the tables listed in kOrden.
                k = it == rango.end() ? kFuera : it->second;
                ultima = &regs[i].tabla;
            }
            if (k != kFuera) porTabla[k].push_back(i);
        }
        for (const auto& indices : porTabla) {
            for (size_t i : indices) {
                auto& r = regs[i];
                detail::Avanza();
                if (Globales::gCancelar) return true;
                const detail::Columna* c = detail::BuscaColumna(r.tabla, r.campo);
                // A column whose type has no code is reported in the same way as a field that does
                // not exist.
                const int32_t codigo = c ? detail::CodigoTipo(c->tipo) : 0;
                if (!c || codigo == 0) {
                    AgregaError("", kFuenteCampos, "",
                                "El campo " + r.campo + ", no existe en la tabla " + r.tabla + "." +
                                    kLinea + r.linea + ", campo = " + r.campo);
                    resultado = false;
                    continue;
                }
                detail::CambiaTipo(rs, archivo, r, codigo);
            }
        }
        // The type changes of all tables are sent together, once the loop is done.
        rs->UpdateBatch();
    }
    if (Globales::gCancelar) return true;
    // Step B: the columns that take no null, per table and block.
    {
        // The tables in the order of their first record; each table's records by block.
        const int32_t n = regs.empty() ? 0 : regs.back().bloque;
        // One slot more than the number of blocks lets block b be used directly as index; slot 0
        // stays empty.
        const size_t porBloque = static_cast<size_t>(std::max<int32_t>(n, 0)) + 1;
        std::vector<std::string> tablas;
        std::vector<std::vector<std::vector<const Registro*>>> bloques;
        {
            const std::string* ultima = nullptr;
            size_t k = 0;
            for (const auto& r : regs) {
                if (!ultima || r.tabla != *ultima) {
                    k = static_cast<size_t>(std::find(tablas.begin(), tablas.end(), r.tabla) -
                                            tablas.begin());
                    if (k == tablas.size()) {
                        tablas.push_back(r.tabla);
                        bloques.emplace_back(porBloque);
                    }
                    ultima = &r.tabla;
                }
                // A block number outside 1 to n would index past the vector, so such a record is
                // left out of the grouping.
                if (r.bloque >= 1 && r.bloque <= n)
                    bloques[k][static_cast<size_t>(r.bloque)].push_back(&r);
            }
        }
        const std::string leyenda = Run().leyenda ? Run().leyenda->Caption() : std::string();
        const long total = static_cast<long>(n) * static_cast<long>(tablas.size());
        long paso = 0;
        for (size_t k = 0; k < tablas.size(); ++k) {
            const std::string& t = tablas[k];
            // The table's columns that take no null, with their names in upper case.
            std::vector<std::pair<const detail::Columna*, std::string>> requeridas;
            // Record names are compared in upper case, so the schema's names are converted once
            // per table instead of for every block.
            for (const auto& c : detail::ColumnasDe(t))
                if (!c.nula && rt::UCase(c.tabla) == t) requeridas.emplace_back(&c, rt::UCase(c.nombre));
            for (int32_t b = 1; b <= n; ++b) {
                ++paso;
                // The caption changes every 50 steps and at the last one, not on each pass.
                if (Run().leyenda && (paso % 50 == 0 || paso == total))
                    Run().leyenda->SetCaption(leyenda + " " + std::to_string(paso) + " de " +
                                              std::to_string(total));
                detail::Avanza();
                if (Globales::gCancelar) return true;
                const auto& grupo = bloques[k][static_cast<size_t>(b)];
                // A required column is demanded only in blocks where the table has records;
                // without this test every table would be reported as incomplete in the blocks of
                // the others.
                if (grupo.empty()) continue;
                for (const auto& [c, nombre] : requeridas) {
                    const Registro* hallado = nullptr;
                    for (const auto* r : grupo)
                        if (r->campo == nombre) {
                            hallado = r;
                            break;
                        }
                    if (!hallado) {
                        if (!ExentoSiFalta(t, nombre)) {
                            AgregaError("", kFuenteCampos, "",
                                        "El campo " + c->nombre + ", no existe en la tabla " +
                                            c->tabla + ", campo = " + c->nombre);
                            resultado = false;
                        }
                    } else if (BorradoSiEsta(t, nombre)) {
                        borra(*hallado);
                    }
                }
            }
        }
        // Puts back the caption saved before the progress text was added.
        if (Run().leyenda) Run().leyenda->SetCaption(leyenda);
    }
    // Step C: the keys of the parts, always set by the insert.
    for (size_t i = 0; i < regs.size(); ++i)
        if (!borrado[i] && Entre(regs[i].campo, {"ICPL", "IDVD", "ISRG"})) borra(regs[i]);
    if (Globales::gCancelar) return true;
    // Step D: the first operation date given, and every repeat of a field in a block.
    for (size_t i = 0; i < regs.size(); ++i)
        if (!borrado[i] && regs[i].campo == "DDDTOFICIA") {
            borra(regs[i]);
            break;
        }
    {
        // The views point into the field names held by regs. They stay valid because borra only
        // marks a record there and does not remove it.
        std::unordered_set<std::string_view> vistos;
        bool primero = true;
        int32_t bloque = 0;
        for (size_t i = 0; i < regs.size(); ++i) {
            // A record deleted by an earlier step does not count as a first appearance, so a
            // remaining one of the same name is kept.
            if (borrado[i]) continue;
            const Registro& r = regs[i];
            if (primero) {
                bloque = r.bloque;
                primero = false;
            }
            // The names seen are forgotten when the block changes: the same field in two blocks is
            // normal, and only a second one within a block is a repeat.
            if (r.bloque != bloque) {
                bloque = r.bloque;
                vistos.clear();
            }
            if (!vistos.insert(r.campo).second) {
                AgregaError("", "", "",
                            "El campo " + r.campo + ", ya se encuentra en esta tabla." + kLinea +
                                r.linea + ", campo = " + r.campo);
                // The first record stays and the later one is deleted, so the reading can go on;
                // the flag tells that the data was altered, and resultado is left alone.
                Run().conCorrecciones = true;
                borra(r);
            }
        }
    }
    rs->SetFilter("");
    return resultado;
}

// Pass 1 checks item numbers against their position in the file; pass 2 checks each value against
// its column type. Faults are logged and the loops go on. A cancel after pass 1 returns true even
// if faults were found.
bool VerificaDatos(ado::RecordsetPtr& rs) {
    bool resultado = true;
    // Read once: pass 1 writes its corrections into the copies as into the set.
    auto regs = detail::Registros(rs);
    // Pass 1: item numbers in range, at their level and in sequence, with four digits.
    {
        // Last item number accepted. Starting from 0 forces the first ART to be 1.
        long ultimo = 0;
        for (auto& r : regs) {
            if (r.campo != "NART" && r.campo != "NARTEXT") continue;
            detail::Avanza();
            const auto malo = [&](const char* texto) {
                AgregaError("", kFuenteDatos, "", "El ítem " + r.valor + texto + kLinea + r.linea);
                resultado = false;
            };
            if (!EsNumeroPlano(r.valor)) {
                malo(", no es válido.");
                continue;
            }
            const size_t cifra = r.valor.find_first_not_of('0');
            // Leading zeros are dropped before measuring, so 0000123 is 123. More than four
            // remaining digits become 10000 without conversion, which keeps std::stol from
            // overflowing and fails the next test.
            const long v = cifra == std::string::npos   ? 0
                           : r.valor.size() - cifra > 4 ? 10000
                                                        : std::stol(r.valor.substr(cifra));
            if (v > 9999) {
                malo(", no es válido.");
                continue;
            }
            if (r.valor.size() < 4) {
                detail::CambiaValor(rs, r, Cuatro(v));
            }
            // Tables in neither list, such as CPL and DVD, may carry item 0 or a real item number.
            const bool cubierta = Entre(r.tabla, {"DDT", "CIB", "DIB", "BUL", "TRC"});
            const bool deItem =
                Entre(r.tabla, {"ART", "SRG", "DCN", "SBT", "AFI", "CID", "DSN", "RTL"});
            // Only ART may open a new item, and only the next one. With ultimo at 2, ART 3 is
            // accepted, ART 4 leaves a gap and is refused, SRG 2 is accepted, and SRG 3 is refused
            // because its ART has not come yet.
            if ((cubierta && v != 0) || (deItem && v == 0) || (r.tabla != "ART" && v > ultimo) ||
                v - ultimo >= 2) {
                malo(", no es válido en esta posición.");
                continue;
            }
            // Reached only by accepted numbers; after a refused one, the next record is still
            // measured against the last good item.
            ultimo = v;
        }
        detail::Eventos();
        if (Globales::gCancelar) return true;
    }
    // Pass 2: every value against its column.
    {
        for (auto& r : regs) {
            const detail::Columna* c = detail::BuscaColumna(r.tabla, r.campo);
            // Fields without a column are reported by VerificaCampos and are not reported again
            // here.
            if (!c) continue;
            std::string mensaje;
            bool bien = true;
            const std::string& tipo = c->tipo;
            if (tipo == "datetime") {
                bien = ValidaFecha(r.valor, mensaje);
            } else if (tipo == "numeric") {
                // The integer digits are what the scale leaves of the precision: precision 15 with
                // scale 2 allows 13 integer digits and 2 decimals.
                bien = ValidaNumero(r.valor, c->precision - c->escala, c->escala, mensaje);
                // Only after the check is the value stored with a decimal comma, 12.5 becoming
                // 12,5.
                if (bien) detail::CambiaValor(rs, r, rt::Replace(r.valor, ".", ","));
            } else if (tipo == "int") {
                bien = ValidaNumero(r.valor, 10, 0, mensaje);
            } else if (tipo == "smallint") {
                bien = ValidaNumero(r.valor, 5, 0, mensaje);
                // Five digits can still exceed the smallint maximum: 40000 passes the digit count
                // and is refused here.
                if (bien && std::stol(r.valor) > 32767) {
                    bien = false;
                    mensaje = "contiene demasiados números enteros.";
                }
            } else if (tipo == "varchar" || tipo == "char" || tipo == "text" || tipo == "ntext") {
                // The characters are checked before the length, so a text failing both gets the
                // message about characters. A column whose largo is not positive has no length
                // check.
                if (!rt::FitsCp1252(r.valor)) {
                    bien = false;
                    mensaje = "contiene caracteres no válidos.";
                } else if (c->largo > 0 && rt::Len(r.valor) > c->largo) {
                    bien = false;
                    mensaje = "es mayor que lo permitido.";
                }
            }
            if (!bien) {
                AgregaError("", kFuenteDatos, "",
                            "El campo " + r.campo + ", de la tabla " + r.tabla + ", " + mensaje +
                                kLinea + r.linea + ", campo = " + r.campo);
                resultado = false;
            }
        }
    }
    rs->SetFilter("");
    return resultado;
}

// ---- Repeated keys ----

namespace {

// The repeated-keys check of one table over records already read.
void RepetidosEn(const std::vector<Registro>& regs, const std::string& tabla,
                 const std::vector<std::string>& campos, bool& repetido) {
    std::set<std::string> vistas;
    // A key joins the values in the order of the named columns, each ended by a
    // separator, so values that join to the same text stay apart.
    const auto clave = [&](const std::vector<const Registro*>& grupo) {
        // A missing field adds only its separator, so two blocks that both lack it count as equal
        // in that column.
        std::string k;
        for (const auto& campo : campos) {
            for (const auto* r : grupo)
                if (r->campo == campo) {
                    k += r->valor;
                    break;
                }
            k += '\x1f';
        }
        return k;
    };
    std::vector<const Registro*> grupo;
    // Closes the collected block and tells whether its key was already seen. A true result ends
    // the table's search, so at most one repeat is logged per table.
    const auto cierra = [&]() {
        if (grupo.empty()) return false;
        if (!vistas.insert(clave(grupo)).second) {
            // The error is filed under the item number of the block's first key record, written
            // with four digits.
            AgregaError(Cuatro(grupo.front()->item), "Verificación de Registros.", "",
                        "Existen registros repetidos en la tabla " + tabla);
            repetido = true;
            return true;
        }
        grupo.clear();
        return false;
    };
    for (const auto& r : regs) {
        if (r.tabla != tabla || std::find(campos.begin(), campos.end(), r.campo) == campos.end())
            continue;
        // The group is closed before a record of another block joins it. This relies on the
        // records of a block being next to each other in regs.
        if (!grupo.empty() && grupo.front()->bloque != r.bloque && cierra()) return;
        grupo.push_back(&r);
    }
    // No later record closes the last block, so it is checked here.
    cierra();
}

}  // namespace

// repetido is only ever raised to true, so the caller must set it to false first.
void BuscaRepetidos(ado::RecordsetPtr& rs, const std::string& tabla,
                    const std::vector<std::string>& campos, bool& repetido) {
    RepetidosEn(detail::Registros(rs), tabla, campos, repetido);
}

// Runs every table even after a repeat is found, so each can log its own error, and returns true
// when no key is repeated.
bool VerificaRegistros(ado::RecordsetPtr& rs) {
    bool repetido = false;
    // The columns that together must be unique in each table. With CSRG and NART, the same CSRG
    // may appear under two items but not twice under one.
    static const std::pair<const char*, std::vector<std::string>> kPasos[] = {
        {"CPL", {"CCPL", "NART"}},
        {"SRG", {"CSRG", "NART"}},
        {"DVD", {"CDVDDOC", "LDVDREFDOC", "NART"}},
        {"BUL", {"CBULEXT", "NBULLIG"}},
        {"TRC", {"CTRCTIPDOC", "CTRCNUMDOC"}},
        {"ART", {"NART"}},
        {"DCN", {"NDCNART", "IDCNAPU", "NDCNARTAPU", "NDCNSBTAPU"}},
        {"SBT", {"NART", "ISBT"}},
    };
    // The staged records are read once for every table's search.
    const auto regs = detail::Registros(rs);
    for (const auto& [tabla, campos] : kPasos) RepetidosEn(regs, tabla, campos, repetido);
    return !repetido;
}

}  // namespace LeeArchivo
