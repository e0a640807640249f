#pragma once
// The output tests' workstation: a fresh database and Tekal folder with the installation's
// settings and an output folder, a scripted user, a recording printer, the layouts read
// from the program's design files and printing from the print table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "core/Globales.h"
#include "core/Registry.h"
#include "core/testing/core_db.h"
#include "core/testing/instalaciones.h"
#include "imagenes.h"
#include "print/CImpresion.h"
#include "print/Reportes.h"
#include "report/backend.h"
#include "testsupport/scripted_host.h"

namespace salidatest {

namespace fs = std::filesystem;

inline std::string LeeTodo(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline bool Comando(const std::string& cmd) {
    return std::system(cmd.c_str()) == 0;
}

class Salida : public coretest::CoreDb {
  protected:
    coretest::PuestoPrueba puesto;
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        coretest::CoreDb::SetUp();
        AplicacionGrafica();
        Globales::gCodSi = "S";
        ASSERT_EQ(Registry::InstallDefaults(Globales::gAppKey), 0);
        salida = tdb.Root().Path() / "salida";
        ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, "TekalOut", salida.string()));
        print::gOrigen_Impresion = "B";
    }
    void TearDown() override {
        print::Informes::DescargaTodas();
        print::gOrigen_Impresion.clear();
        Globales::gCodSi.clear();
        coretest::CoreDb::TearDown();
    }

    // One row of the print table.
    void Imp(int hoja, int tipo, const std::string& campo, const std::string& valor) {
        tdb.Insert("IMP", {{"nro_hoja", int32_t(hoja)},
                           {"tipo", int32_t(tipo)},
                           {"NRO_CAMPO", campo},
                           {"valor", valor},
                           {"TEKALID", coretest::kPuestoPrueba}});
    }

    // A run context of sheets desde..hasta with the cover form up to caratula.
    static print::ContextoCorrida Corrida(int desde, int hasta, int caratula, int copia = 1) {
        print::ContextoCorrida c;
        c.desde = int16_t(desde);
        c.hasta = int16_t(hasta);
        c.caratulaHasta = int16_t(caratula);
        c.copiaNro = int16_t(copia);
        return c;
    }

    // A scratch folder of the test's own.
    fs::path Scratch(const std::string& nombre) {
        const fs::path p = tdb.Root().Path() / nombre;
        fs::create_directories(p);
        return p;
    }

    testsupport::ScriptedHost host;
    report::RecordingBackend impresora;
    report::ScopedBackend conectada{impresora};
    fs::path salida;
};

// The words of each page of a PDF file by pdftotext's boxes, in twips.
struct PalabraPdf {
    double x0, y0, x1, y1;
    std::string texto;
};
inline std::vector<std::vector<PalabraPdf>> PalabrasPdf(const fs::path& pdf, const fs::path& html) {
    if (!Comando("pdftotext -bbox '" + pdf.string() + "' '" + html.string() + "'")) return {};
    const std::string text = LeeTodo(html);
    std::vector<std::vector<PalabraPdf>> paginas;
    const std::regex token(
        R"re(<page |<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), token);
         it != std::sregex_iterator(); ++it) {
        const auto& m = *it;
        if (m[1].length() == 0) {
            paginas.emplace_back();
            continue;
        }
        std::string texto = m[5];
        for (const auto& [de, a] : {std::pair<std::string, std::string>{"&apos;", "'"},
                                    {"&#39;", "'"},
                                    {"&quot;", "\""},
                                    {"&lt;", "<"},
                                    {"&gt;", ">"},
                                    {"&amp;", "&"}}) {
            for (size_t i = texto.find(de); i != std::string::npos; i = texto.find(de, i + 1))
                texto.replace(i, de.size(), a);
        }
        paginas.back().push_back({std::stod(m[1]) * 20, std::stod(m[2]) * 20, std::stod(m[3]) * 20,
                                  std::stod(m[4]) * 20, texto});
    }
    return paginas;
}

}  // namespace salidatest
