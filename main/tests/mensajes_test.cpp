// The road's message table (testsupport/camino/fixtures/tablas/ERR.txt, which the road's
// servers and `scripts/try` serve as the download) against the program's sources: every
// number the program gives the catalogue's boxes (MsgError, MsgAdvertencia, GetErrMsg,
// GetMensaje), written in the call, as a named constant of its file, either side of a
// choice, a number its variable was given just before, or the same through a routine that
// passes its number parameter on to them, has its row. A number without one shows only
// "No existe mensaje de error(n)" in the try.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Fuente {
    std::string ruta;
    std::vector<std::string> lineas;
};

std::vector<Fuente> Fuentes(const fs::path& raiz) {
    std::vector<Fuente> r;
    for (const auto& e : fs::recursive_directory_iterator(raiz)) {
        if (!e.is_regular_file()) continue;
        const std::string ruta = e.path().string();
        const std::string ext = e.path().extension().string();
        if ((ext != ".cpp" && ext != ".h") || ruta.find("/tests/") != std::string::npos ||
            ruta.find("/testing/") != std::string::npos)
            continue;
        std::ifstream in(e.path());
        Fuente f{fs::relative(e.path(), raiz).string(), {}};
        for (std::string l; std::getline(in, l);) f.lineas.push_back(l);
        r.push_back(std::move(f));
    }
    return r;
}

bool Tiene(const std::string& l, const char* texto) {
    return l.find(texto) != std::string::npos;
}

// The first argument of each call of one of `nombres` in the line (up to its first comma
// or closing parenthesis outside parentheses).
std::vector<std::string> Argumentos(const std::string& l, const std::set<std::string>& nombres) {
    std::vector<std::string> r;
    if (l.find('(') == std::string::npos) return r;
    const auto palabra = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    };
    for (size_t p = l.find('('); p != std::string::npos; p = l.find('(', p + 1)) {
        size_t inicio = p;
        while (inicio > 0 && palabra(l[inicio - 1])) --inicio;
        if (inicio == p || !nombres.count(l.substr(inicio, p - inicio))) continue;
        int nivel = 0;
        std::string arg;
        for (size_t i = p + 1; i < l.size(); ++i) {
            const char c = l[i];
            if (nivel == 0 && (c == ',' || c == ')')) break;
            if (c == '(') ++nivel;
            if (c == ')') --nivel;
            arg += c;
        }
        if (!arg.empty()) r.push_back(arg);
    }
    return r;
}

// The routines that give their number parameter to the catalogue, directly or through
// another such routine.
std::set<std::string> Rutinas(const std::vector<Fuente>& fuentes) {
    std::set<std::string> nombres = {"MsgError", "MsgAdvertencia", "GetErrMsg", "GetMensaje"};
    const std::regex definicion(
        R"((\w+)\s*\([^()]*\b(?:int32_t|int16_t|int|long)\s+(\w+)[^()]*\)\s*(?:const\s*)?\{)");
    const std::regex conversion(R"(^\s*(?:static_cast<int32_t>\()?\s*(\w+)[\s)]*$)");
    struct Definicion {
        std::string nombre, parametro;
        const Fuente* fuente;
        size_t linea;
    };
    std::vector<Definicion> definiciones;
    for (const Fuente& f : fuentes)
        for (size_t i = 0; i < f.lineas.size(); ++i) {
            const std::string& l = f.lineas[i];
            std::smatch m;
            if (Tiene(l, "{") && Tiene(l, ")") &&
                (Tiene(l, "int32_t ") || Tiene(l, "int16_t ") || Tiene(l, "int ") ||
                 Tiene(l, "long ")) &&
                std::regex_search(l, m, definicion))
                definiciones.push_back({m[1], m[2], &f, i});
        }
    for (size_t cambios = 1; cambios != 0;) {
        cambios = 0;
        for (const Definicion& d : definiciones) {
            if (nombres.count(d.nombre)) continue;
            const std::vector<std::string>& lineas = d.fuente->lineas;
            bool pasa = false;
            for (size_t j = d.linea; j < lineas.size() && j < d.linea + 40 && !pasa; ++j)
                for (const std::string& arg : Argumentos(lineas[j], nombres)) {
                    std::smatch m;
                    if (std::regex_match(arg, m, conversion) && m[1] == d.parametro) pasa = true;
                }
            if (pasa) {
                nombres.insert(d.nombre);
                ++cambios;
            }
        }
    }
    return nombres;
}

// The numbers an argument stands for: a number, a named constant, either side of a choice,
// or the numbers its variable is given in the lines before.
std::vector<int> Numeros(std::string arg, const std::map<std::string, int>& constantes,
                         const std::string& antes) {
    std::vector<std::string> partes;
    if (arg.find('?') != std::string::npos) {
        std::stringstream s(arg.substr(arg.find('?') + 1));
        for (std::string p; std::getline(s, p, ':');) partes.push_back(p);
    } else {
        partes.push_back(arg);
    }
    std::vector<int> r;
    static const std::regex limpio(R"(^[\s(]*(?:static_cast<\w+>\()?\s*(\w+)[\s)]*$)");
    for (const std::string& p : partes) {
        std::smatch m;
        if (!std::regex_match(p, m, limpio)) continue;
        const std::string v = m[1];
        if (std::isdigit(static_cast<unsigned char>(v[0]))) {
            r.push_back(std::stoi(v));
        } else if (auto c = constantes.find(v); c != constantes.end()) {
            r.push_back(c->second);
        } else {
            const std::regex dado("\\b" + v + R"(\s*=\s*(\d+|k[A-Z]\w*)\b)");
            for (std::sregex_iterator it(antes.begin(), antes.end(), dado), fin; it != fin; ++it) {
                const std::string d = (*it)[1];
                if (std::isdigit(static_cast<unsigned char>(d[0])))
                    r.push_back(std::stoi(d));
                else if (auto k = constantes.find(d); k != constantes.end())
                    r.push_back(k->second);
            }
        }
    }
    return r;
}

TEST(MensajesDelCamino, EveryNumberTheProgramGivesTheCatalogueHasItsRow) {
    const fs::path raiz = TEKAL_SOURCE_DIR;
    const std::vector<Fuente> fuentes = Fuentes(raiz / "main");
    ASSERT_GT(fuentes.size(), 100u);
    const std::set<std::string> rutinas = Rutinas(fuentes);
    const std::regex constante(R"(\b(k[A-Z]\w*)\s*=\s*(\d+)\s*;)");
    std::map<int, std::string> dados;
    for (const Fuente& f : fuentes) {
        std::map<std::string, int> constantes;
        for (const std::string& l : f.lineas) {
            if (!Tiene(l, " k") || !Tiene(l, "=")) continue;
            for (std::sregex_iterator it(l.begin(), l.end(), constante), fin; it != fin; ++it)
                constantes[(*it)[1]] = std::stoi((*it)[2]);
        }
        for (size_t i = 0; i < f.lineas.size(); ++i) {
            for (const std::string& arg : Argumentos(f.lineas[i], rutinas)) {
                std::string antes;
                if (!std::isdigit(
                        static_cast<unsigned char>(arg.find_first_not_of(' ') == std::string::npos
                                                       ? ' '
                                                       : arg[arg.find_first_not_of(' ')])))
                    for (size_t j = i > 60 ? i - 60 : 0; j <= i; ++j) antes += f.lineas[j] + "\n";
                for (int n : Numeros(arg, constantes, antes))
                    if (n > 0) dados.emplace(n, f.ruta + ":" + std::to_string(i + 1));
            }
        }
    }
    // The table's rows, "NUMERO@MENSAJE@" after the column line.
    std::set<int> filas;
    std::ifstream err(raiz / "testsupport/camino/fixtures/tablas/ERR.txt");
    std::string linea;
    ASSERT_TRUE(std::getline(err, linea));
    EXPECT_EQ(linea, "NUMERO@MENSAJE@");
    while (std::getline(err, linea))
        if (!linea.empty()) filas.insert(std::stoi(linea.substr(0, linea.find('@'))));
    // A number a routine is known to give (message 1700, the existing identifier's refusal)
    // shows that the scan finds them.
    ASSERT_TRUE(dados.count(1700)) << dados.size();
    std::string faltan;
    for (const auto& [n, donde] : dados)
        if (!filas.count(n)) faltan += std::to_string(n) + " (" + donde + ")\n";
    EXPECT_EQ(faltan, "") << "numbers without a row in ERR.txt";
}

}  // namespace
