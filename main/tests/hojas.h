#pragma once
// The printed sheets of a stored print file (a PDF under its ".imp" name): each page's
// text read by pdftotext and its picture drawn by pdftoppm, as the output tests of
// main/print read theirs.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace caminotest {

// Where the pictures go: $TEKAL_SCREENSHOT_DIR, else the tests' build folder.
inline std::filesystem::path CarpetaImagenes() {
    const char* dir = std::getenv("TEKAL_SCREENSHOT_DIR");
    std::filesystem::path p = dir && *dir
                                  ? std::filesystem::path(dir)
                                  : std::filesystem::path(TEKAL_ROAD_BUILD_DIR) / "screenshots";
    std::filesystem::create_directories(p);
    return p;
}

struct Hoja {
    std::string texto;          // the page's words as pdftotext lays them out
    std::filesystem::path png;  // the page drawn at 60 dpi in grey
};

// The pages of the print file, their pictures saved into carpeta as
// "<prefijo>-<page>.png"; empty when the tools cannot read it.
inline std::vector<Hoja> Hojas(const std::filesystem::path& archivo,
                               const std::filesystem::path& carpeta, const std::string& prefijo) {
    namespace fs = std::filesystem;
    fs::create_directories(carpeta);
    const fs::path pdf = carpeta / (prefijo + ".pdf");
    fs::copy_file(archivo, pdf, fs::copy_options::overwrite_existing);
    const fs::path txt = carpeta / (prefijo + ".txt");
    const std::string comillas = "'";
    if (std::system(("pdftotext -layout " + comillas + pdf.string() + "' '" + txt.string() + "'")
                        .c_str()) != 0)
        return {};
    std::ifstream in(txt, std::ios::binary);
    const std::string todo{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<Hoja> hojas;
    // pdftotext ends every page with a form feed.
    for (std::size_t d = 0, h; (h = todo.find('\f', d)) != std::string::npos; d = h + 1)
        hojas.push_back({todo.substr(d, h - d), {}});
    for (std::size_t i = 0; i < hojas.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        const fs::path base = carpeta / (prefijo + "-" + n);
        if (std::system(("pdftoppm -r 60 -gray -png -singlefile -f " + n + " -l " + n + " '" +
                         pdf.string() + "' '" + base.string() + "'")
                            .c_str()) == 0)
            hojas[i].png = base.string() + ".png";
    }
    return hojas;
}

}  // namespace caminotest
