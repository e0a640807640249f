// A small declaration printed as the print job prints it, laser and dot-matrix: its cover
// form sheets and its complementary sheet to PDF, read back with pdftotext -layout (the
// text to the character) and drawn by pdftoppm at 100 dpi (each page's grey levels pixel
// for pixel, through a hash of them), against the golden files in tests/data/paginas.
#include <cstdint>
#include <cstdlib>
#include <iomanip>
#include <map>
#include <sstream>

#include "salida_fixture.h"

namespace {

using namespace salidatest;
using print::Informe;
namespace Informes = print::Informes;

const fs::path kDorados = fs::path(PRINT_TEST_DATA) / "paginas";

bool EscribeDorados() {
    const char* g = std::getenv("TEKAL_PRINT_GOLDEN");
    return g && std::string(g) == "1";
}

// FNV-1a over the picture's size and grey levels.
std::string Huella(const Imagen& img) {
    uint64_t h = 14695981039346656037ull;
    auto mezcla = [&](unsigned char b) {
        h ^= b;
        h *= 1099511628211ull;
    };
    for (int v : {img.ancho, img.alto})
        for (int i = 0; i < 4; ++i) mezcla(static_cast<unsigned char>(v >> (8 * i)));
    for (unsigned char g : img.gris) mezcla(g);
    std::ostringstream s;
    s << img.ancho << "x" << img.alto << " " << std::hex << std::setw(16) << std::setfill('0') << h;
    return s.str();
}

class PaginasBase : public Salida {
  protected:
    using Salida::Salida;

    // Sheets 1 to 3 of fixture A as officialised (the cover form, the table the cover
    // builders' tests keep) and a complementary sheet 4 with lines wider than its boxes.
    void LlenaDeclaracion() {
        std::ifstream in(fs::path(PRINT_TEST_DATA) / "caratula" / "A_oficializacion.txt");
        ASSERT_TRUE(in);
        for (std::string l; std::getline(in, l);) {
            const size_t a = l.find('|'), b = l.find('|', a + 1);
            std::string valor = l.substr(b + 1);
            for (size_t i = valor.find("\\n"); i != std::string::npos; i = valor.find("\\n", i + 1))
                valor.replace(i, 2, "\n");
            Imp(std::stoi(l.substr(0, a)), 0, l.substr(a + 1, b - a - 1), valor);
        }
        const std::pair<const char*, std::string> complementaria[] = {
            {"c149", "EXPORTACION A CONSUMO"},
            {"c1", "ADUANA DE PRUEBA"},
            {"c2", "20/03/2024"},
            {"c3", "24   001   IC04   000123   K"},
            {"c4", "4 de 4"},
            {"c5", "SUBITEMS"},
            {"c6", "  Nro  Codigo      Marca        Cantidad        FOB"},
            {"c7", std::string(180, '-')},
            {"c8", "  001  ABC-123     O'Brien      1.234,500       9.876,54"},
            {"c9", "  002  XYZ-9       Ñandú        2,000           10,00"},
            {"c10", std::string(60, ' ') + "TEXTO QUE SIGUE MAS ALLA DEL BORDE DE SU CAJA " +
                        std::string(120, 'W')},
            {"c11", "jgpqy ÁÉÍÓÚ fijfij ||| ___ ~~~"},
            {"c150", "IMPRESIÓN OFICIALIZADA"},
        };
        for (const auto& [campo, valor] : complementaria) Imp(4, 1, campo, valor);
    }

    // The run of one layout saved as PDF: its text and its pages' hashes, one per line.
    std::string Imprime(Informe cual, const std::string& nombre, int paginas) {
        const print::ContextoCorrida corrida = Corrida(1, 4, 3);
        report::Layout& l = Informes::Instancia(cual, &corrida);
        l.Run();
        EXPECT_EQ(l.GetPages().Count(), paginas) << nombre;
        const fs::path carpeta = Scratch("paginas");
        const fs::path pdf = carpeta / (nombre + ".pdf");
        l.GetPages().Save(pdf.string());
        Informes::Descarga(cual);
        const fs::path txt = carpeta / (nombre + ".txt");
        EXPECT_TRUE(Comando("pdftotext -layout '" + pdf.string() + "' '" + txt.string() + "'"));
        texto_ += "== " + nombre + "\n" + LeeTodo(txt);
        EXPECT_TRUE(Comando("pdftoppm -r 100 -gray -png '" + pdf.string() + "' '" +
                            (carpeta / nombre).string() + "'"));
        if (const char* d = std::getenv("TEKAL_PRINT_KEEP"))
            fs::copy_file(pdf, fs::path(d) / pdf.filename(), fs::copy_options::overwrite_existing);
        std::string huellas;
        for (int i = 1; i <= paginas; ++i) {
            const fs::path png = carpeta / (nombre + "-" + std::to_string(i) + ".png");
            const Imagen img = LeeImagen(png.string());
            EXPECT_FALSE(img.Vacia()) << png;
            huellas += nombre + "-" + std::to_string(i) + " " + Huella(img) + "\n";
            if (const char* d = std::getenv("TEKAL_PRINT_KEEP"))
                fs::copy_file(png, fs::path(d) / png.filename(),
                              fs::copy_options::overwrite_existing);
        }
        return huellas;
    }

    // The text and the hashes against their golden files (written anew under
    // TEKAL_PRINT_GOLDEN=1).
    void Compara(const std::string& huellas) {
        const fs::path texto = kDorados / "fixtura_a.txt";
        const fs::path dibujos = kDorados / "fixtura_a_paginas.txt";
        if (EscribeDorados()) {
            fs::create_directories(kDorados);
            std::ofstream(texto, std::ios::binary) << texto_;
            std::ofstream(dibujos, std::ios::binary) << huellas;
        }
        EXPECT_EQ(texto_, LeeTodo(texto));
        EXPECT_EQ(huellas, LeeTodo(dibujos))
            << "TEKAL_PRINT_KEEP=<folder> keeps the PDF files and the pictures";
    }

    std::string texto_;
};

class Paginas : public testsupport::OnEngine<PaginasBase> {};

// The drawing of the pages stays as it was: what the broker has printed and stored reads
// and looks the same, to the character and to the pixel.
TEST_P(Paginas, TheDeclarationPrintsTheSameTextAndPictures) {
    LlenaDeclaracion();
    std::string huellas;
    huellas += Imprime(Informe::CaratulaLaser, "caratula_laser", 3);
    huellas += Imprime(Informe::SubItemLaser, "complementaria_laser", 1);
    huellas += Imprime(Informe::CaratulaPunto, "caratula_punto", 3);
    huellas += Imprime(Informe::SubItemPunto, "complementaria_punto", 1);
    Compara(huellas);
}

TEKAL_ON_BOTH_ENGINES(Paginas);

}  // namespace
