// The printed forms' layouts: their elements, how they fill the print table's rows into
// pages, and the pages as they come out of the PDF (pictures against reviewed ones,
// text positions, the bar code).
#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

#include "salida_fixture.h"

namespace {

using namespace salidatest;
using print::Informe;
namespace Informes = print::Informes;

// The result is n copies joined in order, and an n of zero or less gives an empty string. The
// sheet below uses it for a rule of 180 hyphens.
std::string InformesRepite(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Takes the first element whose name matches exactly, case included, so callers must spell the
// name as the layout does. The reference points into the page and is good only while that page
// exists. A missing name throws, which ends the test there instead of comparing against nothing.
const report::Element& InformesCampo(const report::Page& p, const std::string& nombre) {
    for (const report::Element& e : p.elements)
        if (e.name == nombre) return e;
    throw std::runtime_error("no element " + nombre);
}

TEST(InformesDiseno, EachLayoutHoldsTheElementsOfItsForm) {
    // The first five numbers count elements by kind; the last two are the band height and the
    // paper height in twips, 1440 to the inch. So 15840 is an 11 inch sheet, 17280 a 12 inch one,
    // and the common width of 12240 is 8.5 inches.
    struct Caso {
        const char* nombre;
        int campos, etiquetas, lineas, marcos, imagenes, banda, papel;
    };
    const Caso casos[] = {
        {"CaratulaLaser", 149, 96, 15, 0, 1, 15600, 15840},
        {"CaratulaPunto", 149, 0, 0, 0, 0, 17250, 17280},
        {"SubItemLaser", 68, 10, 7, 0, 1, 15600, 15840},
        {"SubItemPunto", 68, 0, 0, 0, 0, 16575, 17280},
        {"ReversoLaser", 0, 86, 16, 4, 0, 15540, 15840},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        report::Layout l(print::DisenoInforme(c.nombre));
        // A kind that the layout lacks is created as zero when it is looked up, so the rows with 0
        // need no separate check.
        std::map<report::ElementKind, int> n;
        for (const report::Element& e : l.Elements()) ++n[e.kind];
        EXPECT_EQ(n[report::ElementKind::Field], c.campos);
        // The bar code is a label drawn in the bar-code font.
        EXPECT_EQ(n[report::ElementKind::Label] + n[report::ElementKind::BarCode], c.etiquetas);
        EXPECT_EQ(n[report::ElementKind::Line], c.lineas);
        EXPECT_EQ(n[report::ElementKind::Frame], c.marcos);
        EXPECT_EQ(n[report::ElementKind::Picture], c.imagenes);
        EXPECT_EQ(l.BandHeight(), c.banda);
        EXPECT_EQ(l.PaperWidth(), 12240);
        EXPECT_EQ(l.PaperHeight(), c.papel);
        // The boxes the sheet builders may write.
        std::vector<std::string> cajas;
        // rfind with position 0 can match only at the start, so this is a prefix test.
        // ReversoLaser matches neither prefix, and its list stays empty because it has no fields.
        if (std::string(c.nombre).rfind("Caratula", 0) == 0) {
            for (int i = 1; i <= 149; ++i) cajas.push_back("c" + std::to_string(i));
        } else if (std::string(c.nombre).rfind("SubItem", 0) == 0) {
            // 66 numbered boxes plus c149 and c150 make the 68 fields that the table above gives
            // for both SubItem layouts.
            for (int i = 1; i <= 66; ++i) cajas.push_back("c" + std::to_string(i));
            cajas.insert(cajas.end(), {"c149", "c150"});
        }
        for (const std::string& caja : cajas) {
            // Find gives null for an unknown name, so the assertion has to stop the test before
            // the kind is read through the pointer.
            const report::Element* e = l.Find(caja);
            ASSERT_NE(e, nullptr) << caja;
            EXPECT_EQ(e->kind, report::ElementKind::Field) << caja;
        }
    }
    // Defaults and places that differ between the two cover layouts.
    report::Layout laser(print::DisenoInforme("CaratulaLaser"));
    report::Layout punto(print::DisenoInforme("CaratulaPunto"));
    EXPECT_EQ(laser["c37"].text, "");
    EXPECT_EQ(punto["c37"].text, std::string(115, '*'));
    EXPECT_EQ(punto["c50"].text, std::string(114, '*') + " " + std::string(114, '*'));
    EXPECT_EQ(laser["c131"].text, "******");
    EXPECT_EQ(punto["c131"].text, "");
    EXPECT_EQ(laser["c20"].align, report::Align::Center);
    EXPECT_EQ(punto["c20"].align, report::Align::Left);
    // x and y are compared as one vector so that a failure shows both. The expected y is written
    // as a first row plus whole rows of 225 twips: 11850 + 9 * 225 = 13875 here, and 12930 + 12 *
    // 225 = 15630 for the other layout.
    EXPECT_EQ((std::vector<int>{laser["c130"].x, laser["c130"].y}),
              (std::vector<int>{9915, 11850 + 225 * 9}));
    EXPECT_EQ((std::vector<int>{punto["c148"].x, punto["c148"].y}),
              (std::vector<int>{9420, 12930 + 225 * 12}));
    EXPECT_TRUE(laser["lblNumCentral"].underlay);
    EXPECT_TRUE(laser["lblDestCodBar"].turned);
    report::Layout sub(print::DisenoInforme("SubItemPunto"));
    EXPECT_EQ(sub["c7"].height, 213);
    EXPECT_EQ(sub["c66"].y, 14010);
    EXPECT_EQ(sub["c5"].fontFamily, "Courier New");
    EXPECT_EQ(sub["c150"].fontFamily, "Arial Narrow");
}

class InformesLlenadoBase : public Salida {
  protected:
    using Salida::Salida;
};

class InformesLlenado : public testsupport::OnEngine<InformesLlenadoBase> {};

TEST_P(InformesLlenado, EachSheetGetsItsRowsOverTheDefaults) {
    // A row stored under sheet 0 belongs to no single sheet: its value is expected on both pages
    // below.
    Imp(0, 0, "c1", "TODAS LAS HOJAS");
    Imp(1, 0, "c4", "1 de 3");
    // The capital C is deliberate input: filling must match box names without regard to case,
    // since the value is looked for in c5 below.
    Imp(1, 0, "C5", "MAYUSCULA");
    Imp(1, 0, "c6", "  con espacios");
    Imp(2, 0, "c4", "2 de 3");
    Imp(4, 0, "c4", "4 de 3");  // after a gap
    // The second argument separates cover rows (0) from complementary ones (1). This row shares
    // sheet 2 and box c5 with the cover run, which must not pick it up.
    Imp(2, 1, "c5", "complementaria");
    // The range is sheets 1 to 4, three of them cover sheets, and the last argument is the copy
    // number that the two number labels must show.
    print::ContextoCorrida c = Corrida(1, 4, 3, 2);
    c.lblDestCodBar = "*26001IC04000123K*";
    c.label96 = "OM - 1993 B VOR";
    report::Layout& l = Informes::Instancia(Informe::CaratulaLaser, &c);
    l.Run();
    ASSERT_EQ(l.GetPages().Count(), 2);  // sheet 3 has no row: the run ends there
    const report::Page& p1 = l.GetPages().At(0);
    const report::Page& p2 = l.GetPages().At(1);
    EXPECT_EQ(InformesCampo(p1, "c1").text, "TODAS LAS HOJAS");
    EXPECT_EQ(InformesCampo(p2, "c1").text, "TODAS LAS HOJAS");
    EXPECT_EQ(InformesCampo(p1, "c5").text, "MAYUSCULA");
    EXPECT_EQ(InformesCampo(p1, "c6").text, "  con espacios");
    // Page 1 wrote c5 and sheet 2 has no cover row for it. The 28 asterisks show that a value does
    // not carry over from one page to the next, and that the complementary row was left out.
    EXPECT_EQ(InformesCampo(p2, "c5").text, std::string(28, '*'));  // back to its default
    EXPECT_EQ(InformesCampo(p2, "c4").text, "2 de 3");
    EXPECT_EQ(InformesCampo(p1, "c37").text, "");
    for (const report::Page* p : {&p1, &p2}) {
        EXPECT_EQ(InformesCampo(*p, "lblNumAngulo").text, "2");
        EXPECT_EQ(InformesCampo(*p, "lblNumCentral").text, "2");
        EXPECT_EQ(InformesCampo(*p, "lblDestCodBar").text, "*26001IC04000123K*");
        EXPECT_EQ(InformesCampo(*p, "Label96").text, "OM - 1993 B VOR");
        // Nothing in the context or the rows names this label, so it must keep the text of its
        // design.
        EXPECT_EQ(InformesCampo(*p, "Label47").text, "  Posición VOR / Código Tarvex");
    }

    // The complementary layout starts after the cover sheets, whatever the range says.
    report::Layout& s = Informes::Instancia(Informe::SubItemPunto, &c);
    // With three cover sheets the run starts at sheet 4. The row stored there is a cover row and
    // the complementary one is on sheet 2, so no page comes out.
    s.Run();
    ASSERT_EQ(s.GetPages().Count(), 0);  // sheet 4 has no complementary row
    // The instance set up with the first context is dropped before the same form is asked for with
    // another. With one cover sheet in c2 the complementary run starts at sheet 2, where the c5
    // row waits.
    Informes::Descarga(Informe::SubItemPunto);
    const print::ContextoCorrida c2 = Corrida(1, 2, 1);
    report::Layout& s2 = Informes::Instancia(Informe::SubItemPunto, &c2);
    s2.Run();
    ASSERT_EQ(s2.GetPages().Count(), 1);
    EXPECT_EQ(InformesCampo(s2.GetPages().At(0), "c5").text, "complementaria");
    // The dot-matrix layouts print no copy number.
    EXPECT_EQ(s2.Find("lblNumAngulo"), nullptr);
}

TEST_P(InformesLlenado, AFieldTheLayoutLacksOrNoDataEndTheRunWithAnError) {
    Imp(1, 1, "c4", "1 de 1");
    Imp(1, 1, "c999", "x");
    // Zero cover sheets make sheet 1 the first complementary sheet, so both rows above are
    // reached.
    const print::ContextoCorrida c = Corrida(1, 1, 0);
    report::Layout& l = Informes::Instancia(Informe::SubItemLaser, &c);
    try {
        l.Run();
        // Reached only when Run returns normally; without it a run that raised nothing would pass
        // unnoticed.
        ADD_FAILURE();
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), 9);
    }
    // The c4 row was good, yet the failed run must not leave a half-filled page behind.
    EXPECT_EQ(l.GetPages().Count(), 0);

    // A layout made to hold a stored file's pages reads nothing.
    print::gOrigen_Impresion = "A";
    // The context is the same as before and does describe a run; the origin set just above is what
    // makes this Run fail.
    report::Layout& vacia = Informes::Instancia(Informe::CaratulaPunto, &c);
    try {
        vacia.Run();
        ADD_FAILURE();
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), 91);
    }
}

// ---- The pages as the PDF shows them

// The complementary sheet of the small fixture: sheet 2 after one cover sheet.
struct InformesFila {
    // A plain pointer that owns nothing: the characters must outlive the row. Literals do, and the
    // tests that build names at run time point it into strings they keep.
    const char* campo;
    std::string valor;
};
std::vector<InformesFila> InformesComplementaria() {
    // Boxes that are not listed, such as c12 to c64, keep their defaults on the printed sheet. The
    // hyphens in c7 form a single word of 180 characters, which exercises the cut-text case of the
    // box check.
    std::vector<InformesFila> filas = {
        {"c149", "IMPORTACION A CONSUMO"},
        {"c1", "ADUANA DE PRUEBA"},
        {"c2", "17/12/2026"},
        {"c3", "26 001 IC04 000123 K"},
        {"c4", "2 de 2"},
        {"c5", "CANCELACIONES"},
        {"c6", "  Item  0001   Documento 26001IC05000045X   Cantidad 12,50"},
        {"c7", InformesRepite("-", 180)},
        {"c8", "SUBITEMS"},
        {"c9", "  Nro  Codigo      Marca        Cantidad        FOB"},
        {"c10", "  001  ABC-123     O'Brien      1.234,500       9.876,54"},
        {"c11", "  002  XYZ-9       Acme         2,000           10,00"},
        {"c65", "ULTIMA LINEA DE LA HOJA"},
        {"c150", "IMPRESIÓN PROVISORIA"},
    };
    return filas;
}

// A layout and the name of its pictures.
struct InformesCaso {
    // Picks the form to run, while nombre serves both for the PDF in the scratch folder and for
    // the golden picture, so the two must agree.
    Informe cual;
    const char* nombre;
};

class InformesPdfBase : public Salida {
  protected:
    using Salida::Salida;
    // The run's pages saved as PDF.
    fs::path Guarda(report::Layout& l, const std::string& nombre) {
        // Run has to come first because Save writes the pages that the run produced. They stay in
        // the layout afterwards, so callers can still count them and read their elements.
        l.Run();
        const fs::path pdf = Scratch("pdf") / (nombre + ".pdf");
        l.GetPages().Save(pdf.string());
        return pdf;
    }

    // Page 1 drawn by pdftoppm at 100 dpi matches the reviewed picture: at most 0.5 % of
    // the pixels differ by more than 32 grey levels. TEKAL_PRINT_GOLDEN=1 writes the
    // pictures anew (to be looked at before they are kept).
    void ComparaConDorada(const fs::path& pdf, const std::string& nombre) {
        // The path carries no extension: with -singlefile pdftoppm appends .png itself and adds no
        // page number, which gives the name used for hecha.
        const fs::path base = pdf.parent_path() / nombre;
        ASSERT_TRUE(Comando("pdftoppm -r 100 -f 1 -l 1 -gray -png -singlefile '" + pdf.string() +
                            "' '" + base.string() + "'"));
        const fs::path hecha = base.string() + ".png";
        const fs::path dorada = fs::path(PRINT_TEST_DATA) / "golden" / (nombre + ".png");
        // The copy is made before the golden picture is read, so under this setting the comparison
        // is of the new picture with itself. Such a run says nothing about whether the drawing
        // changed.
        if (const char* g = std::getenv("TEKAL_PRINT_GOLDEN"); g && std::string(g) == "1") {
            fs::create_directories(dorada.parent_path());
            fs::copy_file(hecha, dorada, fs::copy_options::overwrite_existing);
        }
        const Imagen a = LeeImagen(hecha.string());
        const Imagen b = LeeImagen(dorada.string());
        ASSERT_FALSE(a.Vacia());
        ASSERT_FALSE(b.Vacia()) << dorada;
        // Equal sizes are asserted first because the loop indexes both pictures by the length of
        // a.
        ASSERT_EQ(a.ancho, b.ancho);
        ASSERT_EQ(a.alto, b.alto);
        long distintos = 0;
        for (size_t i = 0; i < a.gris.size(); ++i)
            if (std::abs(int(a.gris[i]) - int(b.gris[i])) > 32) ++distintos;
        // Multiplying by 200 states the 0.5 % limit in whole numbers. A letter sheet at 100 dpi
        // has 850 * 1100 = 935000 pixels, so up to 4675 may differ.
        EXPECT_LE(distintos * 200, static_cast<long>(a.gris.size())) << nombre;
        // The limit above is only an expectation, so a picture that exceeds it still gets its PDF
        // kept here. A missing picture or a wrong size returns earlier, and then nothing is
        // copied.
        if (const char* d = std::getenv("TEKAL_PRINT_KEEP"))
            fs::copy_file(pdf, fs::path(d) / pdf.filename(), fs::copy_options::overwrite_existing);
        // Something is drawn at all.
        EXPECT_TRUE(
            std::any_of(a.gris.begin(), a.gris.end(), [](unsigned char g) { return g < 64; }));
    }

    // Every row's words lie in its field's box on page 1.
    void CadaFilaEnSuCampo(const fs::path& pdf, const report::Layout& l,
                           const std::vector<InformesFila>& filas) {
        // The layout must still hold the pages that were saved to this PDF, since the boxes come
        // from its page and the words from the file. Callers therefore drop the instance only
        // after this check.
        const auto paginas = PalabrasPdf(pdf, pdf.string() + ".html");
        ASSERT_FALSE(paginas.empty());
        const auto& palabras = paginas[0];
        // 40 twips are 2 points. For a box at x 100 with width 1000, a whole word may span 60 to
        // 1140, and a cut one must reach at least 1060.
        const int holgura = 40;  // twips, for the glyph bounds as the reader gives them
        const report::Page& p = l.GetPages().At(0);
        for (const InformesFila& f : filas) {
            const report::Element& e = InformesCampo(p, f.campo);
            // Splitting on white space, line breaks included, leaves the words alone to be
            // checked. The spacing between them is not compared, and an empty or blank value
            // checks nothing.
            std::istringstream tokens(f.valor);
            std::string token;
            while (tokens >> token) {
                // One matching word inside the box is enough, so neither the order of words nor
                // repeated ones are checked. A cut word counts only if it is the beginning of the
                // token and ends near or past the right edge, where its end is not tested any
                // further.
                const bool dentro =
                    std::any_of(palabras.begin(), palabras.end(), [&](const PalabraPdf& w) {
                        // A text wider than its box shows up to the box's edge.
                        const bool cortada = !w.texto.empty() && token.rfind(w.texto, 0) == 0 &&
                                             w.x1 >= e.x + e.width - holgura;
                        return (w.texto == token || cortada) && w.x0 >= e.x - holgura &&
                               (cortada || w.x1 <= e.x + e.width + holgura) &&
                               w.y0 >= e.y - holgura && w.y1 <= e.y + e.height + holgura;
                    });
                EXPECT_TRUE(dentro) << f.campo << ": " << token;
            }
        }
    }
};

class InformesPdf : public testsupport::OnEngine<InformesPdfBase> {};

TEST_P(InformesPdf, TheComplementarySheetsMatchTheReviewedPictures) {
    const auto filas = InformesComplementaria();
    // Every row goes to sheet 2 as a complementary row; the run below has one cover sheet, so its
    // complementary part starts and ends there.
    for (const InformesFila& f : filas) Imp(2, 1, f.campo, f.valor);
    for (const InformesCaso& c : {InformesCaso{Informe::SubItemLaser, "complementaria_laser"},
                                  InformesCaso{Informe::SubItemPunto, "complementaria_punto"}}) {
        SCOPED_TRACE(c.nombre);
        const print::ContextoCorrida corrida = Corrida(1, 2, 1);
        report::Layout& l = Informes::Instancia(c.cual, &corrida);
        const fs::path pdf = Guarda(l, c.nombre);
        ASSERT_EQ(l.GetPages().Count(), 1);
        ComparaConDorada(pdf, c.nombre);
        CadaFilaEnSuCampo(pdf, l, filas);
    }
}

TEST_P(InformesPdf, TheCoverFormsEmptyAndWithEveryBoxNamed) {
    // Sheet 1 holds one empty box only: every other box shows its default.
    Imp(1, 0, "c51", "");
    std::vector<InformesFila> nombres;
    for (int i = 1; i <= 149; ++i) {
        // The field pointer stays null while the vector grows. Growth moves the strings, and short
        // ones keep their characters inside the object, so a pointer taken now could be left
        // dangling.
        nombres.push_back({nullptr, "c" + std::to_string(i)});
        Imp(2, 0, nombres.back().valor, nombres.back().valor);
    }
    // The vector has its final size, so the pointers into the strings hold from here on. Each box
    // has its own name as its value: c17 shows the text c17, and a text in the wrong box is
    // noticed.
    for (InformesFila& f : nombres) f.campo = f.valor.c_str();
    for (const InformesCaso& c : {InformesCaso{Informe::CaratulaLaser, "caratula_laser"},
                                  InformesCaso{Informe::CaratulaPunto, "caratula_punto"}}) {
        SCOPED_TRACE(c.nombre);
        for (int hoja : {1, 2}) {
            // Start and end are the same sheet, which limits the run to one page and gives each
            // sheet a picture of its own.
            const print::ContextoCorrida corrida = Corrida(hoja, hoja, 2);
            report::Layout& l = Informes::Instancia(c.cual, &corrida);
            const std::string nombre = std::string(c.nombre) + (hoja == 1 ? "_vacia" : "_nombres");
            const fs::path pdf = Guarda(l, nombre);
            ASSERT_EQ(l.GetPages().Count(), 1);
            ComparaConDorada(pdf, nombre);
            // The named rows exist on sheet 2 only; sheet 1 is judged by its picture alone.
            if (hoja == 2) CadaFilaEnSuCampo(pdf, l, nombres);
            // Dropped so that the next sheet starts from an instance made with its own range. It
            // comes last because l refers to that instance and the checks above read its page.
            Informes::Descarga(c.cual);
        }
    }
}

// Fixture A as officialised (the golden table the cover builders' tests check): its sheet
// 1 and its first continuation sheet, laser and dot-matrix, against the reviewed pictures,
// each row's words in its box.
TEST_P(InformesPdf, FixtureACoverAndContinuationSheets) {
    std::ifstream in(fs::path(PRINT_TEST_DATA) / "caratula" / "A_oficializacion.txt");
    ASSERT_TRUE(in);
    // Keeps the rows by sheet for the box check later, and owns the field names that the rows
    // built there point to.
    std::map<int, std::vector<std::pair<std::string, std::string>>> hojas;
    for (std::string l; std::getline(in, l);) {
        const size_t a = l.find('|'), b = l.find('|', a + 1);
        std::string valor = l.substr(b + 1);
        // The file writes a line break as a backslash and an n. Each pair shrinks to one
        // character, so the search goes on at i + 1, just after the new break.
        for (size_t i = valor.find("\\n"); i != std::string::npos; i = valor.find("\\n", i + 1))
            valor.replace(i, 2, "\n");
        const int hoja = std::stoi(l.substr(0, a));
        hojas[hoja].push_back({l.substr(a + 1, b - a - 1), valor});
        Imp(hoja, 0, hojas[hoja].back().first, valor);
    }
    for (const InformesCaso& c : {InformesCaso{Informe::CaratulaLaser, "fixtura_a_laser"},
                                  InformesCaso{Informe::CaratulaPunto, "fixtura_a_punto"}}) {
        for (int hoja : {1, 2}) {
            SCOPED_TRACE(std::string(c.nombre) + " " + std::to_string(hoja));
            const print::ContextoCorrida corrida = Corrida(hoja, hoja, 3);
            report::Layout& l = Informes::Instancia(c.cual, &corrida);
            const std::string nombre = std::string(c.nombre) + "_" + std::to_string(hoja);
            const fs::path pdf = Guarda(l, nombre);
            ASSERT_EQ(l.GetPages().Count(), 1);
            ComparaConDorada(pdf, nombre);
            std::vector<InformesFila> filas;
            // The names are bound by reference, so the pointers lead to the strings in hojas,
            // which outlive this list. A copy in the loop would be gone after each turn.
            for (const auto& [campo, valor] : hojas[hoja]) filas.push_back({campo.c_str(), valor});
            CadaFilaEnSuCampo(pdf, l, filas);
            Informes::Descarga(c.cual);
        }
    }
}

TEST_P(InformesPdf, TheReverseSideMatchesTheReviewedPicture) {
    // No context is passed: this form has labels, lines and frames but no fields to fill from
    // rows.
    report::Layout& l = Informes::Instancia(Informe::ReversoLaser);
    const fs::path pdf = Guarda(l, "reverso");
    ASSERT_EQ(l.GetPages().Count(), 1);
    ComparaConDorada(pdf, "reverso");
    l.Run();  // every run is the one page again
    EXPECT_EQ(l.GetPages().Count(), 1);
}

// Reads a Code 39 symbol across the picture's column x, from the bottom up (the turned
// bar code reads upwards): the widths of the bars and gaps, wide against narrow.
std::string InformesLeeCode39(const Imagen& img, int x, int yAbajo, int yArriba) {
    std::vector<std::pair<bool, int>> tramos;  // dark?, length
    // y falls because picture rows count downwards while the symbol is read upwards. Neighbouring
    // pixels of one shade are gathered into runs, so dark and light alternate in the list.
    for (int y = yAbajo; y >= yArriba; --y) {
        const bool oscuro = img.En(x, y) < 128;
        // Light pixels before the first bar are skipped, which makes the first run a bar. Trailing
        // light is removed after the loop, so the last run is a bar too.
        if (tramos.empty() && !oscuro) continue;
        if (tramos.empty() || tramos.back().first != oscuro) tramos.push_back({oscuro, 0});
        ++tramos.back().second;
    }
    while (!tramos.empty() && !tramos.back().first) tramos.pop_back();
    // One Code 39 character takes nine runs, five bars and four gaps; with fewer there is nothing
    // to decode.
    if (tramos.size() < 9) return "";
    int corto = tramos[0].second, largo = tramos[0].second;
    for (const auto& t : tramos) {
        corto = std::min(corto, t.second);
        largo = std::max(largo, t.second);
    }
    // Each character mixes wide and narrow runs, so the shortest and longest runs stand for the
    // two widths and their midpoint divides them. With runs of 3 and 8 pixels the limit is 5.5.
    const double umbral = (corto + largo) / 2.0;
    // Bars and gaps of each character, wide ones as 1.
    static const std::map<std::string, char> kSimbolos = [] {
        const char* const patrones[] = {
            "0000110100", "1100100001", "2001100001", "3101100000", "4000110001", "5100110000",
            "6001110000", "7000100101", "8100100100", "9001100100", "A100001001", "B001001001",
            "C101001000", "D000011001", "E100011000", "F001011000", "G000001101", "H100001100",
            "I001001100", "J000011100", "K100000011", "L001000011", "M101000010", "N000010011",
            "O100010010", "P001010010", "Q000000111", "R100000110", "S001000110", "T000010110",
            "U110000001", "V011000001", "W111000000", "X010010001", "Y110010000", "Z011010000",
            "-010000101", ".110000100", " 011000100", "*010010100"};
        std::map<std::string, char> m;
        // The first character of an entry is the symbol and the other nine are the key: A100001001
        // maps 100001001 to A.
        for (const char* p : patrones) m[p + 1] = p[0];
        return m;
    }();
    std::string leido;
    // The step is ten because a narrow gap follows each character's nine runs. The last character
    // has no such gap, so 18 characters give 18 * 10 - 1 = 179 runs, and the final one starts at
    // 170 and just fits.
    for (size_t i = 0; i + 9 <= tramos.size(); i += 10) {
        std::string patron;
        for (size_t k = i; k < i + 9; ++k) patron += tramos[k].second > umbral ? '1' : '0';
        const auto it = kSimbolos.find(patron);
        // An unknown pattern becomes a question mark, so the other characters keep their places
        // and the failure shows which one was misread.
        leido += it == kSimbolos.end() ? '?' : it->second;
    }
    return leido;
}

TEST_P(InformesPdf, TheBarCodeDecodesFromThePrintedCover) {
    // The value plays no part in the bar code, but the sheet needs a row, since a run ends at a
    // sheet without one.
    Imp(1, 0, "c4", "1 de 1");
    print::ContextoCorrida c = Corrida(1, 1, 1);
    // The asterisks are the start and stop characters of Code 39. They are printed as part of the
    // text, so the decoded string must contain them.
    c.lblDestCodBar = "*26001IC04000123K*";
    report::Layout& l = Informes::Instancia(Informe::CaratulaLaser, &c);
    const fs::path pdf = Guarda(l, "codigo");
    const fs::path base = pdf.parent_path() / "codigo";
    ASSERT_TRUE(Comando("pdftoppm -r 200 -f 1 -l 1 -gray -png -singlefile '" + pdf.string() +
                        "' '" + base.string() + "'"));
    const Imagen img = LeeImagen(base.string() + ".png");
    ASSERT_FALSE(img.Vacia());
    const report::Element& bar = l["lblDestCodBar"];
    // The 200 must equal the resolution given to pdftoppm above. 720 twips, half an inch, become
    // 100 pixels.
    auto px = [](int twips) { return twips * 200 / 1440; };
    // Reads along the middle of the box and starts and ends 4 pixels outside it, so that a bar
    // touching the edge is measured in full. The light margin this adds is dropped by the reader.
    EXPECT_EQ(InformesLeeCode39(img, px(bar.x + bar.width / 2), px(bar.y + bar.height) + 4,
                                px(bar.y) - 4),
              "*26001IC04000123K*");
}

// TEST_P bodies only run once their suite is instantiated, so a new suite in this file needs such
// a line as well.
TEKAL_ON_BOTH_ENGINES(InformesLlenado);
TEKAL_ON_BOTH_ENGINES(InformesPdf);

}  // namespace
