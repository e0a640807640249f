#include <gtest/gtest.h>
#include <unistd.h>

#include <QFont>
#include <QImage>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>

#include "app.h"
#include "report/backend.h"
#include "report/pictures.h"
#include "rt/error.h"

namespace report {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

class ReportOutput : public ::testing::Test {
  protected:
    void SetUp() override {
        test::App();
        // The window host's application font is condensed; a page takes none of its looks.
        appFont_ = QApplication::font();
        QFont host(QStringLiteral("Liberation Sans"));
        host.setStretch(94);
        host.setItalic(true);
        host.setUnderline(true);
        QApplication::setFont(host);
        // The process id keeps two runs of the suite on one machine apart.
        dir_ = fs::temp_directory_path() /
               ("report_output_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        QApplication::setFont(appFont_);
        fs::remove_all(dir_);
    }

    // Runs a command; false when it fails.
    static bool Shell(const std::string& cmd) { return std::system(cmd.c_str()) == 0; }

    Instance<test::PagedLayout> ThreePages() {
        return Create<test::PagedLayout>(
            std::vector<std::pair<std::string, std::string>>{
                {"Primera", Repeat("uno dos tres cuatro cinco seis siete ocho nueve diez ", 6)},
                {"Segunda", "a\r\nb"},
                {"Tercera", ""}},
            &log_);
    }

    fs::path dir_;
    std::string log_;
    QFont appFont_;
};

struct Word {
    double x0, y0, x1, y1;  // twips
    std::string text;
};

// The words of each page of a PDF file, by pdftotext's boxes.
std::vector<std::vector<Word>> PdfWords(const fs::path& pdf, const fs::path& html) {
    const std::string cmd = "pdftotext -bbox '" + pdf.string() + "' '" + html.string() + "'";
    if (std::system(cmd.c_str()) != 0) return {};
    const std::string text = ReadAll(html);
    std::vector<std::vector<Word>> pages;
    const std::regex token(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), token);
         it != std::sregex_iterator(); ++it) {
        const auto& m = *it;
        if (m[1].length() == 0) {
            pages.emplace_back();
            continue;
        }
        // Points to twips.
        pages.back().push_back({std::stod(m[1]) * 20, std::stod(m[2]) * 20, std::stod(m[3]) * 20,
                                std::stod(m[4]) * 20, m[5]});
    }
    return pages;
}

TEST_F(ReportOutput, SavedPagesPutEachTextInItsBox) {
    auto l = ThreePages();
    l->Run();
    const fs::path pdf = dir_ / "pages.pdf";
    l->GetPages().Save(pdf.string());
    const auto pages = PdfWords(pdf, dir_ / "words.html");
    ASSERT_EQ(pages.size(), 3u);
    const int slack = 40;  // twips, for the glyphs' bounds as the reader gives them
    std::vector<std::string> c4Words;
    std::set<double> c4Rows;
    for (size_t p = 0; p < pages.size(); ++p) {
        const Page& page = l->GetPages().At(static_cast<int>(p));
        for (const Word& w : pages[p]) {
            // Each field word lies in the box of the field whose text holds it.
            const Element* home = nullptr;
            for (const Element& e : page.elements) {
                // A box's last line may show clipped: its top lies in the box.
                if (e.kind == ElementKind::Field && w.x0 >= e.x - slack && w.y0 >= e.y - slack &&
                    w.x1 <= e.x + e.width + slack && w.y0 < e.y + e.height &&
                    (w.y1 <= e.y + e.height + slack || e.height > 400)) {
                    home = &e;
                }
            }
            if (w.y0 > 1100 && w.y1 < 3000) {  // the fields' rows
                ASSERT_NE(home, nullptr) << "page " << p + 1 << ": " << w.text;
                EXPECT_NE(home->text.find(w.text), std::string::npos) << w.text;
                if (p == 0 && home->name == "c4") {
                    c4Words.push_back(w.text);
                    c4Rows.insert(w.y0);
                }
            }
        }
    }
    // The tall box wrapped its words onto the lines it holds and dropped the rest.
    ASSERT_FALSE(c4Words.empty());
    EXPECT_EQ(c4Words.front(), "uno");
    EXPECT_GE(c4Rows.size(), 4u);
    EXPECT_LT(c4Words.size(), 60u);
    // The right-aligned default and the label captions are there too.
    std::vector<std::string> first;
    for (const Word& w : pages[0]) first.push_back(w.text);
    for (const char* word : {"****", "Primera", "Aduana", "OM"}) {
        EXPECT_NE(std::find(first.begin(), first.end(), word), first.end()) << word;
    }
}

// A layout of the sample design whose pages set the fields' texts and the labels'
// captions, the texts staying from page to page.
class EdgeLayout : public Layout {
  public:
    explicit EdgeLayout(std::vector<std::map<std::string, std::string>> pages)
        : Layout(test::Sample()), pages_(std::move(pages)) {}

  protected:
    bool Format() override {
        if (next_ >= pages_.size()) return false;
        for (const auto& [name, text] : pages_[next_]) (*this)[name].text = text;
        ++next_;
        return true;
    }

  private:
    std::vector<std::map<std::string, std::string>> pages_;
    size_t next_ = 0;
};

// FNV-1a over a picture's size and pixels, as "WxH hash".
std::string PictureHash(const QImage& img) {
    uint64_t h = 14695981039346656037ull;
    auto mix = [&](unsigned char b) {
        h ^= b;
        h *= 1099511628211ull;
    };
    for (int v : {img.width(), img.height()})
        for (int i = 0; i < 4; ++i) mix(static_cast<unsigned char>(v >> (8 * i)));
    const int bytes = img.width() * img.depth() / 8;
    for (int y = 0; y < img.height(); ++y) {
        const uchar* line = img.constScanLine(y);
        for (int x = 0; x < bytes; ++x) mix(line[x]);
    }
    char out[64];
    std::snprintf(out, sizeof out, "%dx%d %016llx", img.width(), img.height(),
                  static_cast<unsigned long long>(h));
    return out;
}

// Texts wider and taller than their boxes (each alignment), texts that just fit, wrapped
// and broken lines, a word wider than a wrapping box, turned and grey captions and empty
// boxes: the saved PDF's text (pdftotext -layout) to the character and its pages drawn by
// pdftoppm at 100 dpi, and the page pictures, pixel for pixel (through hashes of them),
// against tests/data/golden_pages.txt (REPORT_GOLDEN=1 writes it anew). The drawing
// pipeline may change; what it draws may not.
TEST_F(ReportOutput, ClippedWrappedAndTurnedTextsDrawAsTheyDid) {
    const std::string wide = "Texto mucho mas ancho que su caja, cortado en el borde: WWWWWWWWWW";
    auto l = Create<EdgeLayout>(std::vector<std::map<std::string, std::string>>{
        {{"c1", wide},
         {"c2", "centrado demasiado ancho para su caja"},
         {"c3", "a la derecha y demasiado ancho para la caja"},
         {"c4", Repeat("uno dos tres cuatro cinco seis siete ocho nueve diez ", 4) +
                    "PALABRAMUYLARGAQUENOCABEENLACAJAYSECORTAENSUBORDEDERECHO fin"},
         {"Label1", "  Aduana con un rotulo largo que no cabe"},
         {"Label2", "OM - 1993 VOR y un rotulo girado muy largo"}},
        {{"c1", "jgpqy ÁÉÍÓÚ Ñ"},
         {"c2", "ok"},
         {"c3", "1.234,56"},
         {"c4", "a\r\nb\nc\rd"},
         {"Label1", ""}},
        {{"c1", ""}, {"c2", ""}, {"c3", ""}, {"c4", ""}, {"lblBig", "8"}}});
    l->Run();
    ASSERT_EQ(l->GetPages().Count(), 3);
    const fs::path pdf = dir_ / "edges.pdf";
    l->GetPages().Save(pdf.string());
    ASSERT_TRUE(
        Shell("pdftotext -layout '" + pdf.string() + "' '" + (dir_ / "edges.txt").string() + "'"));
    std::string made = ReadAll(dir_ / "edges.txt") + "== pictures\n";
    ASSERT_TRUE(Shell("pdftoppm -r 100 -gray -png '" + pdf.string() + "' '" +
                      (dir_ / "edges").string() + "'"));
    for (int i = 0; i < 3; ++i) {
        const QImage pdfPage(
            QString::fromStdString((dir_ / ("edges-" + std::to_string(i + 1) + ".png")).string()));
        ASSERT_FALSE(pdfPage.isNull());
        made += "pdf " + std::to_string(i + 1) + " " +
                PictureHash(pdfPage.convertToFormat(QImage::Format_Grayscale8)) + "\n";
        made += "picture " + std::to_string(i + 1) + " " +
                PictureHash(PagePicture(*l, l->GetPages().At(i), 100)) + "\n";
    }
    const fs::path golden = fs::path(REPORT_TEST_DATA) / "golden_pages.txt";
    if (const char* g = std::getenv("REPORT_GOLDEN"); g && std::string(g) == "1") {
        std::ofstream(golden, std::ios::binary) << made;
    }
    if (const char* keep = std::getenv("REPORT_KEEP"))
        fs::copy(dir_, keep, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    EXPECT_EQ(made, ReadAll(golden)) << "REPORT_KEEP=<folder> keeps the PDF file and its pictures";
}

TEST_F(ReportOutput, ThePdfDrawsWhatThePagePictureDraws) {
    auto l = ThreePages();
    l->Run();
    const fs::path pdf = dir_ / "pages.pdf";
    l->GetPages().Save(pdf.string());
    ASSERT_TRUE(Shell("pdftoppm -r 100 -f 1 -l 1 -gray -png '" + pdf.string() + "' '" +
                      (dir_ / "page").string() + "'"));
    QImage rendered(QString::fromStdString((dir_ / "page-1.png").string()));
    ASSERT_FALSE(rendered.isNull());
    const QImage picture =
        PagePicture(*l, l->GetPages().At(0), 100).convertToFormat(QImage::Format_Grayscale8);
    ASSERT_EQ(rendered.size(), picture.size());
    rendered = rendered.convertToFormat(QImage::Format_Grayscale8);
    auto grey = [](const QImage& img, double xTwips, double yTwips) {
        return qGray(img.pixel(static_cast<int>(xTwips * 100 / 1440),
                               static_cast<int>(yTwips * 100 / 1440)));
    };
    struct Spot {
        int x, y;
        int low, high;  // grey level range
        const char* what;
    };
    const Spot spots[] = {
        {5000, 14400, 0, 80, "thick line"},
        {5000, 13000, 250, 255, "blank paper"},
        {2000, 420, 200, 235, "grey fill of the label"},
        {3500, 600, 0, 80, "thick right border"},
        {9000, 3100, 0, 140, "frame's left side"},
        {9100, 3100, 250, 255, "inside the frame"},
    };
    for (const QImage* img : {static_cast<const QImage*>(&rendered), &picture}) {
        for (const Spot& s : spots) {
            const int g = grey(*img, s.x, s.y);
            EXPECT_GE(g, s.low) << s.what;
            EXPECT_LE(g, s.high) << s.what;
        }
    }
    // Stroke widths: 45 twips for the thick line, 15 for the thin one (about 3 and 1
    // pixels at 100 dpi).
    auto darkRun = [&](const QImage& img, int yTwips) {
        const int x = 5000 * 100 / 1440;
        int run = 0;
        for (int y = (yTwips - 150) * 100 / 1440; y <= (yTwips + 150) * 100 / 1440; ++y) {
            if (qGray(img.pixel(x, y)) < 160) ++run;
        }
        return run;
    };
    for (const QImage* img : {static_cast<const QImage*>(&rendered), &picture}) {
        EXPECT_NEAR(darkRun(*img, 14400), 3, 1);
        EXPECT_NEAR(darkRun(*img, 14800), 1, 1);
    }
    // Both drawings agree: in blocks of 4 x 4 pixels (the rasterisers smooth edges
    // apart), at most 0.5 % of the blocks differ by more than 32 grey levels.
    auto block = [](const QImage& img, int bx, int by) {
        int sum = 0;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) sum += qGray(img.pixel(bx * 4 + x, by * 4 + y));
        }
        return sum / 16;
    };
    // The bar code's bars, a pixel and a half wide here, alias apart: its box is
    // left out (its own test reads it).
    const Element& bar = (*l)["lblCodBar"];
    const QRect skip(bar.x * 100 / 1440 / 4 - 1, bar.y * 100 / 1440 / 4 - 1,
                     bar.width * 100 / 1440 / 4 + 3, bar.height * 100 / 1440 / 4 + 3);
    const int bw = picture.width() / 4, bh = picture.height() / 4;
    long off = 0;
    for (int by = 0; by < bh; ++by) {
        for (int bx = 0; bx < bw; ++bx) {
            if (skip.contains(bx, by)) continue;
            if (std::abs(block(picture, bx, by) - block(rendered, bx, by)) > 32) ++off;
        }
    }
    EXPECT_LE(off, bw * bh / 200);
}

// Reads a Code 39 symbol along a column of the picture, from bottom to top (a
// turned bar code reads upwards); "" when none is there.
std::string DecodeCode39(const QImage& img, int x, int yBottom, int yTop) {
    std::vector<int> runs;  // dark, light, dark, … from the first dark pixel
    bool dark = false;
    for (int y = yBottom; y >= yTop; --y) {
        const bool d = qGray(img.pixel(x, y)) < 128;
        if (runs.empty() && !d) continue;
        if (runs.empty() || d != dark) {
            runs.push_back(0);
            dark = d;
        }
        ++runs.back();
    }
    if (!runs.empty() && !dark) runs.pop_back();  // the quiet zone after the symbol
    if (runs.size() < 9) return "";
    const int lo = *std::min_element(runs.begin(), runs.end());
    const int hi = *std::max_element(runs.begin(), runs.end());
    const int cut = (lo + hi) / 2;
    static const std::map<std::string, char> table = {
        {"000110100", '0'}, {"100100001", '1'}, {"001100001", '2'}, {"101100000", '3'},
        {"000110001", '4'}, {"100110000", '5'}, {"001110000", '6'}, {"000100101", '7'},
        {"100100100", '8'}, {"001100100", '9'}, {"100001001", 'A'}, {"001001001", 'B'},
        {"101001000", 'C'}, {"000011001", 'D'}, {"100011000", 'E'}, {"001011000", 'F'},
        {"000001101", 'G'}, {"100001100", 'H'}, {"001001100", 'I'}, {"000011100", 'J'},
        {"100000011", 'K'}, {"001000011", 'L'}, {"101000010", 'M'}, {"000010011", 'N'},
        {"100010010", 'O'}, {"001010010", 'P'}, {"000000111", 'Q'}, {"100000110", 'R'},
        {"001000110", 'S'}, {"000010110", 'T'}, {"110000001", 'U'}, {"011000001", 'V'},
        {"111000000", 'W'}, {"010010001", 'X'}, {"110010000", 'Y'}, {"011010000", 'Z'},
        {"010000101", '-'}, {"110000100", '.'}, {"011000100", ' '}, {"010010100", '*'},
    };
    std::string out;
    for (size_t i = 0; i + 9 <= runs.size(); i += 10) {  // nine elements and a gap
        std::string pattern;
        for (size_t k = 0; k < 9; ++k) pattern += runs[i + k] > cut ? '1' : '0';
        auto it = table.find(pattern);
        if (it == table.end()) return out + "?";
        out += it->second;
    }
    return out;
}

TEST_F(ReportOutput, TheBarCodeDecodesFromThePrintedPage) {
    auto l = ThreePages();
    l->Run();
    const fs::path pdf = dir_ / "pages.pdf";
    l->GetPages().Save(pdf.string());
    ASSERT_TRUE(Shell("pdftoppm -r 200 -f 1 -l 1 -gray -png '" + pdf.string() + "' '" +
                      (dir_ / "page").string() + "'"));
    const QImage rendered(QString::fromStdString((dir_ / "page-1.png").string()));
    ASSERT_FALSE(rendered.isNull());
    const Element& bar = (*l)["lblCodBar"];
    auto px = [](int twips) { return twips * 200 / 1440; };
    const int x = px(bar.x + bar.width / 2);
    EXPECT_EQ(DecodeCode39(rendered, x, px(bar.y + bar.height) + 5, px(bar.y) - 5),
              "*26001IC04000123K*");
    // The bars fill the box's length: the first and last bars touch its ends.
    EXPECT_LT(qGray(rendered.pixel(x, px(bar.y + bar.height) - 2)), 128);
    EXPECT_LT(qGray(rendered.pixel(x, px(bar.y) + 2)), 128);
}

TEST_F(ReportOutput, PrintRunsTheLayoutOnceAndTakesThePrinterObject) {
    RecordingBackend recorder;
    ScopedBackend scoped(recorder);
    auto l = ThreePages();
    l->GetPrinter().copies = 3;
    l->GetPrinter().offsetX = 120;
    l->GetPrinter().offsetY = -60;
    l->Print(false);
    ASSERT_EQ(recorder.jobs.size(), 1u);
    const PrintJob& job = recorder.jobs[0];
    EXPECT_EQ(job.title, "Sample");
    EXPECT_EQ(job.copies, 3);
    EXPECT_EQ(job.pages.size(), 3u);
    EXPECT_EQ(job.pages[1].elements[3].text, "Segunda");
    EXPECT_EQ((std::vector<int>{job.offsetX, job.offsetY}), (std::vector<int>{120, -60}));
    EXPECT_TRUE(job.raw.empty());
    l->Print(false);  // the pages it has: no second run
    EXPECT_EQ(log_, "IFFFF");
    EXPECT_THROW(l->Print(true), rt::Error);

    auto empty =
        Create<test::PagedLayout>(std::vector<std::pair<std::string, std::string>>{}, &log_);
    empty->Print(false);
    EXPECT_EQ(recorder.jobs.size(), 2u);  // no job for a run without pages
}

TEST_F(ReportOutput, ASavedFileLoadedBackPrintsByteForByte) {
    RecordingBackend recorder;
    ScopedBackend scoped(recorder);
    const fs::path pdf = dir_ / "CL0123456789ABCDE.imp";
    {
        auto l = ThreePages();
        l->Run();
        l->GetPages().Save(pdf.string());
    }
    std::string log;
    auto stored =
        Create<test::PagedLayout>(std::vector<std::pair<std::string, std::string>>{}, &log);
    stored->GetPages().Load(pdf.string());
    stored->GetPrinter().copies = 2;
    stored->Print(false);
    ASSERT_EQ(recorder.jobs.size(), 1u);
    EXPECT_EQ(recorder.jobs[0].raw, ReadAll(pdf));
    EXPECT_TRUE(recorder.jobs[0].pages.empty());
    EXPECT_EQ(recorder.jobs[0].copies, 2);
    EXPECT_EQ(log, "I");  // a loaded file is printed without running the layout

    struct Case {
        const char* content;  // nullptr: no file
        long number;
    };
    for (const Case& c : {Case{nullptr, 53}, Case{"plain text", 321}}) {
        const fs::path bad = dir_ / "bad.imp";
        fs::remove(bad);
        if (c.content) std::ofstream(bad) << c.content;
        try {
            stored->GetPages().Load(bad.string());
            ADD_FAILURE();
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.Number(), c.number);
        }
    }
}

TEST_F(ReportOutput, TheRealBackendPrintsToTheOutputFile) {
    auto l = ThreePages();
    const fs::path out = dir_ / "printed.pdf";
    l->GetPrinter().outputFileName = out.string();
    l->GetPrinter().copies = 2;
    l->Print(false);
    const auto pages = PdfWords(out, dir_ / "printed.html");
    ASSERT_EQ(pages.size(), 6u);  // three pages, twice
    for (size_t p = 0; p < pages.size(); ++p) {
        ASSERT_FALSE(pages[p].empty());
    }

    // A loaded file goes to the output file unchanged.
    const fs::path copy = dir_ / "copy.pdf";
    auto stored =
        Create<test::PagedLayout>(std::vector<std::pair<std::string, std::string>>{}, &log_);
    stored->GetPages().Load(out.string());
    stored->GetPrinter().outputFileName = copy.string();
    stored->Print(false);
    EXPECT_EQ(ReadAll(copy), ReadAll(out));
}

}  // namespace
}  // namespace report
