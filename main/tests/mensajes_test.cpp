// The road's message table (testsupport/camino/fixtures/tablas/ERR.txt, which the road's
// servers and `scripts/try` serve as the download) against the program's sources: every
// number the program gives the catalogue's boxes has its row. A number without one shows
// only "No existe mensaje de error(n)" in the try.
//
// The scan follows a number wherever it reaches the catalogue (MsgError, MsgAdvertencia,
// GetErrMsg, GetMensaje): in any argument of a routine that passes that parameter on to
// them (a service call's title and error numbers among them), written in the call, as a
// named constant, either side of a choice, through the values its variable was given or
// the routines that filled it as an out parameter (a number written into an error text),
// and through the numbers a routine returns for its caller to show.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;
constexpr size_t npos = std::string::npos;

bool EsPalabra(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool EsDigito(char c) {
    return std::isdigit(static_cast<unsigned char>(c));
}

// The index of the quote that closes the literal opening at i (a digit separator, as in
// 1'000, opens none).
size_t FinLiteral(const std::string& t, size_t i) {
    const char q = t[i];
    if (q == '\'' && i > 0 && EsDigito(t[i - 1]) && i + 1 < t.size() && EsDigito(t[i + 1]))
        return i;
    if (q == '"' && i > 0 && t[i - 1] == 'R' && i + 1 < t.size() && t[i + 1] == '(') {
        const size_t fin = t.find(")\"", i);
        return fin == npos ? t.size() - 1 : fin + 1;
    }
    size_t j = i + 1;
    while (j < t.size() && t[j] != q && t[j] != '\n') j += t[j] == '\\' ? 2 : 1;
    return std::min(j, t.size() - 1);
}

struct Fuente {
    std::string ruta;
    std::string texto;  // comments blanked, every offset and line kept
    std::vector<std::pair<size_t, size_t>> anonimos;  // the anonymous namespaces' bodies

    int Linea(size_t pos) const {
        return 1 + static_cast<int>(std::count(texto.begin(), texto.begin() + pos, '\n'));
    }
    bool Local(size_t pos) const {
        for (const auto& [a, b] : anonimos)
            if (pos > a && pos < b) return true;
        return false;
    }
};

bool Abre(char c) {
    return c == '(' || c == '[' || c == '{';
}

bool Cierre(char c) {
    return c == ')' || c == ']' || c == '}';
}

// Walks [a, b) past literals, calling paso(i, level) at each other character (a bracket at
// the level outside it); the first index where it is true, else b.
template <class Paso>
size_t Recorre(const std::string& t, size_t a, size_t b, Paso paso) {
    int nivel = 0;
    for (size_t i = a; i < b; ++i) {
        if (t[i] == '"' || t[i] == '\'') {
            i = FinLiteral(t, i);
            continue;
        }
        if (Cierre(t[i])) --nivel;
        if (paso(i, nivel)) return i;
        if (Abre(t[i])) ++nivel;
    }
    return b;
}

// The closer that matches the bracket at `abre`; npos when there is none.
size_t Cierra(const std::string& t, size_t abre) {
    const size_t i =
        Recorre(t, abre, t.size(), [&](size_t i, int nivel) { return Cierre(t[i]) && nivel == 0; });
    return i == t.size() ? npos : i;
}

Fuente Lee(const std::string& ruta, std::string texto) {
    for (size_t i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        if (c == '"' || c == '\'') {
            i = FinLiteral(texto, i);
        } else if (c == '/' && i + 1 < texto.size() && texto[i + 1] == '/') {
            for (; i < texto.size() && texto[i] != '\n'; ++i) texto[i] = ' ';
        } else if (c == '/' && i + 1 < texto.size() && texto[i + 1] == '*') {
            const size_t fin = std::min(texto.find("*/", i + 2), texto.size() - 2) + 2;
            for (; i < fin; ++i)
                if (texto[i] != '\n') texto[i] = ' ';
            --i;
        }
    }
    Fuente f{ruta, std::move(texto), {}};
    for (size_t p = f.texto.find("namespace"); p != npos; p = f.texto.find("namespace", p + 1)) {
        size_t q = p + 9;
        while (q < f.texto.size() && std::isspace(static_cast<unsigned char>(f.texto[q]))) ++q;
        if (q < f.texto.size() && f.texto[q] == '{' && (p == 0 || !EsPalabra(f.texto[p - 1])))
            f.anonimos.emplace_back(q, Cierra(f.texto, q));
    }
    return f;
}

std::vector<Fuente> Fuentes(const fs::path& raiz) {
    std::vector<Fuente> r;
    for (const auto& e : fs::recursive_directory_iterator(raiz)) {
        if (!e.is_regular_file()) continue;
        const std::string ruta = e.path().string();
        const std::string ext = e.path().extension().string();
        if ((ext != ".cpp" && ext != ".h") || ruta.find("/tests/") != npos ||
            ruta.find("/testing/") != npos)
            continue;
        std::ifstream in(e.path());
        std::stringstream s;
        s << in.rdbuf();
        r.push_back(Lee(fs::relative(e.path(), raiz).string(), s.str()));
    }
    return r;
}

// [a, b) without the blanks around it and the parentheses that wrap it whole.
void Recorta(const std::string& t, size_t& a, size_t& b) {
    for (;;) {
        while (a < b && std::isspace(static_cast<unsigned char>(t[a]))) ++a;
        while (b > a && std::isspace(static_cast<unsigned char>(t[b - 1]))) --b;
        if (a < b && t[a] == '(' && Cierra(t, a) == b - 1) {
            ++a;
            --b;
        } else {
            return;
        }
    }
}

// The top-level parts of [a, b) between commas.
std::vector<std::pair<size_t, size_t>> Partes(const std::string& t, size_t a, size_t b) {
    std::vector<std::pair<size_t, size_t>> r;
    size_t inicio = a;
    Recorre(t, a, b, [&](size_t i, int nivel) {
        if (t[i] == ',' && nivel == 0) {
            r.emplace_back(inicio, i);
            inicio = i + 1;
        }
        return false;
    });
    if (inicio < b) r.emplace_back(inicio, b);
    return r;
}

// The end of an expression starting at a: the first ';', or ',' or closer at its own level.
size_t FinExpresion(const std::string& t, size_t a, size_t hasta) {
    return Recorre(t, a, hasta, [&](size_t i, int nivel) {
        return nivel < 0 || ((t[i] == ';' || t[i] == ',') && nivel == 0);
    });
}

// Each whole-word occurrence of `palabra` in [a, b), outside literals.
std::vector<size_t> Ocurrencias(const std::string& t, const std::string& palabra, size_t a,
                                size_t b) {
    std::vector<size_t> r;
    for (size_t p = t.find(palabra, a); p != npos && p + palabra.size() <= b;
         p = t.find(palabra, p + 1)) {
        const size_t fin = p + palabra.size();
        if ((p > 0 && EsPalabra(t[p - 1])) || (fin < t.size() && EsPalabra(t[fin]))) continue;
        // Inside a literal when an odd count of unescaped quotes precedes it on its line.
        const size_t linea = t.rfind('\n', p) == npos ? 0 : t.rfind('\n', p) + 1;
        int comillas = 0;
        for (size_t i = linea; i < p; ++i)
            if (t[i] == '"' && (i == 0 || t[i - 1] != '\\')) ++comillas;
        if (comillas % 2 == 0) r.push_back(p);
    }
    return r;
}

// The identifier that ends just before `fin` (blanks skipped); its start in `inicio`.
std::string PalabraAntes(const std::string& t, size_t fin, size_t& inicio) {
    while (fin > 0 && std::isspace(static_cast<unsigned char>(t[fin - 1]))) --fin;
    inicio = fin;
    while (inicio > 0 && EsPalabra(t[inicio - 1])) --inicio;
    return t.substr(inicio, fin - inicio);
}

struct Parametro {
    std::string tipo, nombre;
};

struct Rutina {
    std::string nombre;
    std::vector<Parametro> parametros;
    const Fuente* fuente;
    size_t cuerpo, fin;  // the braces of its body
    bool local;          // in an anonymous namespace: seen only by its own file
};

struct Llamada {
    const Rutina* dentro;
    size_t abre;  // its opening parenthesis
};

// Where a number goes: argument `posicion` of routine `nombre` (0 on), its value returned
// (kRetorno), or what it writes into its reference parameter p (kSalida - p). `archivo` is
// set for a routine of an anonymous namespace: only that file's calls reach it.
constexpr int kRetorno = -1;
constexpr int kSalida = -2;
struct Destino {
    std::string nombre;
    int posicion;
    std::string archivo;
    bool operator<(const Destino& o) const {
        return std::tie(nombre, posicion, archivo) < std::tie(o.nombre, o.posicion, o.archivo);
    }
};

const std::set<std::string> kPalabrasClave = {
    "if",     "for",      "while",         "switch",  "catch",   "return",
    "sizeof", "decltype", "static_assert", "alignof", "noexcept"};

// The routines that turn a number or its text into another form of it: the number goes on.
const std::set<std::string> kConversiones = {
    "static_cast", "Val",       "atoi",    "atol",  "stoi",    "stol",    "Trim",
    "TryParse",    "to_string", "Variant", "CLng",  "CInt",    "ToLong",  "ToInteger",
    "ToInt64",     "ToInt",     "c_str",   "value", "int32_t", "int16_t", "long"};

class Escaneo {
  public:
    explicit Escaneo(const std::vector<Fuente>& fuentes) : fuentes_(fuentes) {
        for (const Fuente& f : fuentes_) Rutinas(f);
        for (const Rutina& r : rutinas_) {
            porNombre_[r.nombre].push_back(&r);
            Llamadas(r);
        }
    }

    // Number → the first place that gives it.
    std::map<int, std::string> Numeros() {
        for (const char* n : {"MsgError", "MsgAdvertencia", "GetErrMsg", "GetMensaje"})
            Agrega({n, 0, ""});
        while (!pendientes_.empty()) {
            const Destino d = pendientes_.front();
            pendientes_.pop_front();
            if (d.posicion >= 0) {
                for (const Llamada& l : llamadas_[d.nombre]) {
                    if (!d.archivo.empty() && l.dentro->fuente->ruta != d.archivo) continue;
                    const std::string& t = l.dentro->fuente->texto;
                    const auto args = Partes(t, l.abre + 1, Cierra(t, l.abre));
                    if (static_cast<size_t>(d.posicion) < args.size())
                        Evalua(*l.dentro, args[d.posicion].first, args[d.posicion].second, l.abre,
                               0);
                }
                continue;
            }
            for (const Rutina* r : porNombre_[d.nombre]) {
                if (r->local ? r->fuente->ruta != d.archivo : !d.archivo.empty()) continue;
                const std::string& t = r->fuente->texto;
                if (d.posicion == kRetorno) {
                    for (size_t p : Ocurrencias(t, "return", r->cuerpo, r->fin))
                        Evalua(*r, p + 6, FinExpresion(t, p + 6, r->fin), p, 0);
                } else if (static_cast<size_t>(kSalida - d.posicion) < r->parametros.size()) {
                    Valores(*r, r->parametros[kSalida - d.posicion].nombre, r->fin, 0, false);
                }
            }
        }
        return dados_;
    }

  private:
    // Every routine defined in the file: a name, its parameters in parentheses, then its
    // body (past const, override, noexcept).
    void Rutinas(const Fuente& f) {
        Recorre(f.texto, 0, f.texto.size(), [&](size_t b, int) {
            if (f.texto[b] == '{') Define(f, b);
            return false;
        });
    }

    // The routine whose body opens at b, if it is one.
    void Define(const Fuente& f, size_t b) {
        const std::string& t = f.texto;
        size_t k = b, w;
        for (;;) {
            const std::string p = PalabraAntes(t, k, w);
            if (p != "const" && p != "override" && p != "noexcept" && p != "final" &&
                p != "mutable")
                break;
            k = w;
        }
        while (k > 0 && std::isspace(static_cast<unsigned char>(t[k - 1]))) --k;
        if (k == 0 || t[k - 1] != ')') return;
        size_t abre = k - 1;
        for (int nivel = 0; abre > 0; --abre) {
            if (t[abre] == ')') ++nivel;
            if (t[abre] == '(' && --nivel == 0) break;
        }
        size_t inicio;
        std::string nombre = PalabraAntes(t, abre, inicio);
        if (nombre.empty() || kPalabrasClave.count(nombre) || EsDigito(nombre[0])) return;
        size_t antes = inicio;
        while (antes > 0 && std::isspace(static_cast<unsigned char>(t[antes - 1]))) --antes;
        // A constructor's member initialiser: its body, with no parameters of its own.
        const bool inicializa =
            antes > 0 &&
            (t[antes - 1] == ',' || (t[antes - 1] == ':' && (antes < 2 || t[antes - 2] != ':')));
        Rutina r{inicializa ? std::string() : nombre, {}, &f, b, Cierra(t, b), f.Local(b)};
        if (r.fin == npos) return;
        if (!inicializa)
            for (auto [a, z] : Partes(t, abre + 1, k - 1)) {
                const size_t igual = t.find('=', a);  // a default value
                if (igual < z) z = igual;
                Recorta(t, a, z);
                size_t n;
                const std::string p = PalabraAntes(t, z, n);
                if (n > a)
                    r.parametros.push_back({t.substr(a, n - a), p});
                else
                    r.parametros.push_back({t.substr(a, z - a), ""});
            }
        rutinas_.push_back(std::move(r));
    }

    // Every call in the routine's body: a name followed by its parenthesis.
    void Llamadas(const Rutina& r) {
        const std::string& t = r.fuente->texto;
        Recorre(t, r.cuerpo + 1, r.fin, [&](size_t i, int) {
            size_t inicio;
            const std::string n = t[i] == '(' ? PalabraAntes(t, i, inicio) : "";
            if (!n.empty() && !EsDigito(n[0])) llamadas_[n].push_back({&r, i});
            return false;
        });
    }

    void Agrega(const Destino& d) {
        if (vistos_.insert(d).second) pendientes_.push_back(d);
    }

    // The routine named n as seen from file f: its own file's when it has one.
    std::string Archivo(const std::string& n, const Fuente& f) {
        for (const Rutina* r : porNombre_[n])
            if (r->local && r->fuente == &f) return f.ruta;
        return "";
    }

    // The numbers the expression [a, b) of routine r's body stands for, used at `uso`.
    void Evalua(const Rutina& r, size_t a, size_t b, size_t uso, int prof) {
        const Fuente& f = *r.fuente;
        const std::string& t = f.texto;
        Recorta(t, a, b);
        while (a < b && (t[a] == '*' || t[a] == '&' || t[a] == '+')) ++a;
        if (a >= b || prof > 12 || !evaluados_.emplace(&r, a, b).second) return;
        // Either side of a choice.
        int preguntas = 0;
        size_t pregunta = npos;
        const size_t dos = Recorre(t, a, b, [&](size_t i, int nivel) {
            if (nivel != 0) return false;
            if (t[i] == '?' && preguntas++ == 0) pregunta = i;
            return t[i] == ':' && pregunta != npos && t[i + 1] != ':' && t[i - 1] != ':' &&
                   --preguntas == 0;
        });
        if (dos < b) {
            Evalua(r, pregunta + 1, dos, uso, prof + 1);
            Evalua(r, dos + 1, b, uso, prof + 1);
            return;
        }
        const std::string e = t.substr(a, b - a);
        // A number, or a text of digits.
        size_t digitos = 0;
        while (digitos < e.size() && EsDigito(e[digitos])) ++digitos;
        if (digitos > 0 && e.find_first_not_of("uUlL", digitos) == npos) {
            Da(std::stoi(e.substr(0, digitos)), f, a);
            return;
        }
        if (e.size() > 2 && e.front() == '"' && e.back() == '"' &&
            e.find_first_not_of("0123456789", 1) == e.size() - 1) {
            Da(std::stoi(e.substr(1, e.size() - 2)), f, a);
            return;
        }
        // A call: a conversion passes its first argument on; another routine gives back what
        // it returns.
        if (t[b - 1] == ')') {
            const size_t abre = [&] {
                for (size_t i = b - 1, n = 0;; --i) {
                    if (t[i] == ')') ++n;
                    if (t[i] == '(' && --n == 0) return i;
                    if (i == a) return npos;
                }
            }();
            if (abre == npos || abre == a) return;
            size_t fin = abre, inicio;
            if (t[fin - 1] == '>') {  // a template's arguments
                for (int n = 0; fin > a; --fin) {
                    if (t[fin - 1] == '>') ++n;
                    if (t[fin - 1] == '<' && --n == 0) break;
                }
                --fin;
            }
            const std::string n = PalabraAntes(t, fin, inicio);
            if (kConversiones.count(n)) {
                const auto args = Partes(t, abre + 1, b - 1);
                if (!args.empty()) {
                    Evalua(r, args[0].first, args[0].second, uso, prof + 1);
                } else {  // a method of its object: x.ToLong(), x->c_str()
                    size_t objeto = inicio;
                    if (objeto >= a + 1 && t[objeto - 1] == '.')
                        --objeto;
                    else if (objeto >= a + 2 && t.compare(objeto - 2, 2, "->") == 0)
                        objeto -= 2;
                    if (objeto < inicio) Evalua(r, a, objeto, uso, prof + 1);
                }
            } else if (porNombre_.count(n)) {
                Agrega({n, kRetorno, Archivo(n, f)});
            }
            return;
        }
        // A name: a parameter, a variable or a constant.
        if (!std::all_of(e.begin(), e.end(), [](char c) { return EsPalabra(c) || c == ':'; }))
            return;
        Valores(r, e.substr(e.rfind(':') == npos ? 0 : e.rfind(':') + 1), uso, prof, true);
    }

    // The numbers the name stands for at `uso`: as a parameter of the routine (when
    // `parametro`), what it was given or written into before in the body, else what the
    // file's or any header's constant of that name is given.
    void Valores(const Rutina& r, const std::string& v, size_t uso, int prof, bool parametro) {
        if (v.empty()) return;
        const Fuente& f = *r.fuente;
        bool dado = false;
        for (size_t i = 0; i < r.parametros.size(); ++i)
            if (r.parametros[i].nombre == v) {
                dado = true;
                if (parametro && !r.nombre.empty())
                    Agrega({r.nombre, static_cast<int>(i), r.local ? f.ruta : ""});
            }
        uso = std::min(uso, r.fin);
        dado = Asignaciones(r, v, r.cuerpo, uso, prof) || dado;
        dado = Salidas(r, v, uso) || dado;
        // A constant (kName), a member (name_) or a global (gName) of the file, else of a
        // header; a local's name elsewhere is another variable.
        const bool constante = (v.size() > 1 && (v[0] == 'k' || v[0] == 'g') &&
                                std::isupper(static_cast<unsigned char>(v[1]))) ||
                               v.back() == '_';
        if (dado || !constante) return;
        if (Asignaciones(DeArchivo(f), v, 0, f.texto.size(), prof)) return;
        for (const Fuente& h : fuentes_)
            if (&h != &f && h.ruta.size() > 2 && h.ruta.compare(h.ruta.size() - 2, 2, ".h") == 0)
                Asignaciones(DeArchivo(h), v, 0, h.texto.size(), prof);
    }

    // The file's own scope, where its constants are given: no parameters, no body.
    const Rutina& DeArchivo(const Fuente& f) {
        auto [it, nueva] = archivos_.try_emplace(&f);
        if (nueva) it->second = Rutina{"", {}, &f, 0, 0, false};
        return it->second;
    }

    // What `v` is given in [a, b) of routine r's file ("v = x", "v{x}").
    bool Asignaciones(const Rutina& r, const std::string& v, size_t a, size_t b, int prof) {
        const std::string& t = r.fuente->texto;
        bool alguna = false;
        for (size_t p : Ocurrencias(t, v, a, b)) {
            if (p > 0 && (t[p - 1] == '.' || (p > 1 && t.compare(p - 2, 2, "->") == 0))) continue;
            size_t q = p + v.size();
            while (q < b && std::isspace(static_cast<unsigned char>(t[q]))) ++q;
            if (q >= b) continue;
            size_t desde;
            if (t[q] == '=' && q + 1 < t.size() && t[q + 1] != '=') {
                desde = q + 1;
            } else if (t[q] == '{') {
                desde = q + 1;
            } else {
                continue;
            }
            alguna = true;
            Evalua(r, desde, FinExpresion(t, desde, t.size()), p, prof + 1);
        }
        return alguna;
    }

    // The calls before `uso` that get `v` whole for a reference parameter: what each
    // writes into it.
    bool Salidas(const Rutina& r, const std::string& v, size_t uso) {
        const std::string& t = r.fuente->texto;
        bool alguna = false;
        for (size_t p : Ocurrencias(t, v, r.cuerpo, uso)) {
            size_t antes = p, despues = p + v.size();
            while (antes > r.cuerpo && (std::isspace(static_cast<unsigned char>(t[antes - 1])) ||
                                        t[antes - 1] == '&' || t[antes - 1] == '*'))
                --antes;
            while (despues < uso && std::isspace(static_cast<unsigned char>(t[despues]))) ++despues;
            if ((t[antes - 1] != '(' && t[antes - 1] != ',') ||
                (t[despues] != ',' && t[despues] != ')'))
                continue;
            size_t abre = antes - 1;
            int nivel = 0, coma = 0;
            for (; abre > r.cuerpo; --abre) {
                const char c = t[abre];
                if (c == ')' || c == ']' || c == '}') ++nivel;
                if ((c == '(' || c == '[' || c == '{') && nivel-- == 0) break;
                if (c == ',' && nivel == 0) ++coma;
            }
            if (t[abre] != '(') continue;
            size_t inicio;
            const std::string n = PalabraAntes(t, abre, inicio);
            for (const Rutina* destino : porNombre_[n]) {
                if (static_cast<size_t>(coma) >= destino->parametros.size()) continue;
                const std::string& tipo = destino->parametros[coma].tipo;
                if (tipo.find('&') == npos || tipo.find("const") != npos) continue;
                Agrega({n, kSalida - coma, Archivo(n, *r.fuente)});
                alguna = true;
            }
        }
        return alguna;
    }

    void Da(int n, const Fuente& f, size_t pos) {
        if (n > 0) dados_.emplace(n, f.ruta + ":" + std::to_string(f.Linea(pos)));
    }

    const std::vector<Fuente>& fuentes_;
    std::deque<Rutina> rutinas_;
    std::map<std::string, std::vector<const Rutina*>> porNombre_;
    std::map<std::string, std::vector<Llamada>> llamadas_;
    std::map<const Fuente*, Rutina> archivos_;
    std::set<std::tuple<const Rutina*, size_t, size_t>> evaluados_;
    std::set<Destino> vistos_;
    std::deque<Destino> pendientes_;
    std::map<int, std::string> dados_;
};

std::set<int> Dados(const std::vector<Fuente>& fuentes) {
    std::set<int> r;
    for (const auto& [n, donde] : Escaneo(fuentes).Numeros()) r.insert(n);
    return r;
}

// One file of each way a number reaches the catalogue, and of the numbers that do not.
TEST(MensajesDelCamino, TheScanFollowsEveryWayANumberReachesTheCatalogue) {
    const std::vector<Fuente> fuentes = {
        Lee("srv.h", "constexpr int32_t kTituloServicio = 2100;\n"),
        Lee("srv.cpp", R"(
namespace {
std::string Mensaje(int32_t numero) {
    std::string sufijo;
    return Catalogo::GetErrMsg(numero, sufijo);
}
void Falla(std::string& errOut, bool s, int32_t numero, int32_t titulo) {
    if (s) errOut = std::to_string(numero);
    else forms::MsgBox(Mensaje(numero), 0, Mensaje(titulo));
}
}  // namespace
bool Llama(const std::string& servicio, Buf& buf, int32_t titleNo, int32_t errNo,
           std::string& errOut) {
    if (!buf.Ok()) { errOut = "16"; return false; }
    Falla(errOut, true, errNo, titleNo);
    return false;
}
void Cuenta(int32_t veces) { Otra(veces); }
)"),
        Lee("uso.cpp", R"(
namespace {
constexpr int32_t kFallo = 38;
int32_t Rango(int d, int h) {
    if (d > h) return 5205;  // returned for the caller's box
    return h > 9 ? 5207 : 0;
}
// Another file's routine of the same name: its arguments are no messages.
void Falla(const std::string& fuente, int32_t a, int32_t linea, int32_t col) { Log(linea, col); }
}  // namespace
void Uso(Buf& buf, bool x) {
    std::string err = "0";
    if (!Llama("sd_a", buf, kTituloServicio, x ? kFallo : 44, err))
        Catalogo::MsgError(static_cast<int32_t>(rt::Val(err)));
    if (const int32_t n = Rango(1, 2)) Catalogo::MsgAdvertencia(n);
    Falla("Uso", 1, 7, 8);
    Cuenta(3);
    Catalogo::MsgError(x ? 451 : 9146, " - texto");
}
)"),
    };
    EXPECT_EQ(Dados(fuentes), (std::set<int>{16, 38, 44, 451, 2100, 5205, 5207, 9146}));
}

TEST(MensajesDelCamino, EveryNumberTheProgramGivesTheCatalogueHasItsRow) {
    const fs::path raiz = TEKAL_SOURCE_DIR;
    const std::vector<Fuente> fuentes = Fuentes(raiz / "main");
    ASSERT_GT(fuentes.size(), 100u);
    const std::map<int, std::string> dados = Escaneo(fuentes).Numeros();
    // The table's rows, "NUMERO@MENSAJE@" after the column line.
    std::set<int> filas;
    std::ifstream err(raiz / "testsupport/camino/fixtures/tablas/ERR.txt");
    std::string linea;
    ASSERT_TRUE(std::getline(err, linea));
    EXPECT_EQ(linea, "NUMERO@MENSAJE@");
    while (std::getline(err, linea))
        if (!linea.empty()) filas.insert(std::stoi(linea.substr(0, linea.find('@'))));
    // The numbers a service call is given (1700, the cover's upload) and a routine returns
    // for its caller's box (5207, a date range's end after today) show that the scan
    // reaches the program's routines.
    ASSERT_TRUE(dados.count(1700) && dados.count(5207)) << dados.size();
    std::string faltan;
    for (const auto& [n, donde] : dados)
        if (!filas.count(n)) faltan += std::to_string(n) + " (" + donde + ")\n";
    EXPECT_EQ(faltan, "") << "numbers without a row in ERR.txt";
}

}  // namespace
