#pragma once
// Report layouts: one band (`Detail`) of elements at twips positions, read from a
// JSON data file, filled page by page by the layout's steps and drawn to PDF, to the
// printer or to pictures. Callers need no Qt header.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace report {

// A bar code is a Code 39 symbol of its text (start and stop "*" included by the
// caller), its bars across the whole box and the symbol fitted to the box's length
// (its height when turned).
enum class ElementKind { Field, Label, Line, Frame, Picture, BarCode };
enum class Align { Left, Center, Right };

// Border codes of a label side: none, thin solid, thick solid.
constexpr int kBorderNone = 0;
constexpr int kBorderThin = 1;
constexpr int kBorderThick = 7;

// Stroke widths in twips of thin (border 1, line weight 1) and thick strokes.
constexpr int kThinStroke = 15;
constexpr int kThickStroke = 45;

struct Element {
    ElementKind kind = ElementKind::Field;
    std::string name;
    // Box of fields, labels, frames and pictures; a line runs from (x, y) to (x2, y2).
    int x = 0, y = 0, width = 0, height = 0;
    int x2 = 0, y2 = 0;
    int weight = 1;    // lines: 1 thin, 3 thick
    std::string text;  // a field's text, a label's caption
    std::string fontFamily;
    double fontSize = 10;
    bool bold = false;
    Align align = Align::Left;
    int borderTop = 0, borderLeft = 0, borderRight = 0, borderBottom = 0;
    bool greyFill = false;  // E0E0E0 background
    bool greyText = false;  // E0E0E0 text
    bool turned = false;    // text turned 90 degrees, reading upwards
    bool underlay = false;  // drawn beneath everything else (the large copy digit)
    std::string picture;    // a picture's image file, absolute
};

// One emitted page: the band's elements as they stood when it was emitted.
struct Page {
    std::vector<Element> elements;
};

// The printer object of a layout.
struct Printer {
    // While not empty, a print goes to this file (as PDF, or the loaded file's bytes)
    // and not to paper.
    std::string outputFileName;
    int copies = 1;
    // Where the printer's sheet lies from the page: added to every position, twips.
    int offsetX = 0, offsetY = 0;
};

class Layout;
struct Release;
class Steps;

// The pages of a layout: emitted by a run, or loaded from a saved file.
class Pages {
  public:
    int Count() const { return static_cast<int>(pages_.size()); }
    const Page& At(int index) const;  // 0-based; raises 9 outside
    const std::vector<Page>& All() const { return pages_; }
    // Saves the pages as a PDF file of the layout's paper size; raises 75 when the
    // file cannot be written.
    void Save(const std::string& path) const;
    // Loads a saved file: the layout then holds its bytes, printed unchanged, and no
    // pages of its own. Raises 53 when missing, 321 when it is no PDF file.
    void Load(const std::string& path);
    bool IsLoaded() const { return !loaded_.empty(); }
    const std::string& LoadedBytes() const { return loaded_; }
    void Clear();

  private:
    friend class Layout;
    explicit Pages(const Layout& owner) : owner_(&owner) {}
    const Layout* owner_;
    std::vector<Page> pages_;
    std::string loaded_;
};

// A layout instance. Derived layouts override the steps; create them with Create so
// that Initialize runs on creation and Terminate on release.
class Layout {
  public:
    // Reads the design from a JSON data file; raises 53 when missing, 321 when it is
    // not a valid layout.
    explicit Layout(const std::string& designFile);
    virtual ~Layout();
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    const std::string& Name() const { return name_; }
    int PaperWidth() const { return paperWidth_; }
    int PaperHeight() const { return paperHeight_; }
    int BandHeight() const { return bandHeight_; }

    // The band's elements in stored order.
    std::vector<Element>& Elements() { return elements_; }
    const std::vector<Element>& Elements() const { return elements_; }
    // The element of that name (compared without regard to case); raises 9 when the
    // band has none.
    Element& operator[](const std::string& name);
    Element* Find(const std::string& name);

    Printer& GetPrinter() { return printer_; }
    Pages& GetPages() { return pages_; }
    const Pages& GetPages() const { return pages_; }

    // Generates the pages: Format runs before each page until it emits none. Pages
    // of an earlier run are replaced. An error of Format ends the run with it; the
    // pages emitted before it stay.
    void Run();
    // Prints to the printer backend with no dialog (showDialog must be false):
    // a loaded file's bytes unchanged, else the pages, running the layout first
    // when it has none; a run without pages prints nothing.
    void Print(bool showDialog);

  protected:
    // The initialisation: once, when the instance is created.
    virtual void Initialize() {}
    // Detail_Format: sets the texts for the next page; true emits the band as the
    // next page, false emits nothing and ends the run.
    virtual bool Format() { return false; }
    // The termination: when the instance is released.
    virtual void Terminate() {}

  private:
    friend struct Release;
    friend class Steps;

    std::string name_;
    int paperWidth_ = 12240;
    int paperHeight_ = 15840;
    int bandHeight_ = 0;
    std::vector<Element> elements_;
    // Upper-cased names to their elements' places in elements_.
    std::unordered_map<std::string, size_t> byName_;
    Printer printer_;
    Pages pages_{*this};
};

// Releases an instance: Terminate (an error of it is dropped), then delete.
struct Release {
    void operator()(Layout* layout) const noexcept;
};

template <class T>
using Instance = std::unique_ptr<T, Release>;

// Runs a layout's steps for Create and Release.
class Steps {
  public:
    static void Initialize(Layout& layout) { layout.Initialize(); }
    static void Terminate(Layout& layout) { layout.Terminate(); }
};

// Creates an instance and runs its Initialize; an error of Initialize deletes it
// (without Terminate) and is raised.
template <class T, class... A>
Instance<T> Create(A&&... args) {
    auto* raw = new T(std::forward<A>(args)...);
    try {
        Steps::Initialize(*raw);
    } catch (...) {
        delete raw;
        throw;
    }
    return Instance<T>(raw);
}

// The text lines of a box: CR LF, LF and CR break lines; a box with room for two
// lines or more also wraps at blanks. Spaces are kept. width(text) measures a piece of one
// line in twips; lineHeight is the font's line height in twips. Lines beyond the box
// are dropped (the last partly shown line stays, clipped when drawn).
std::vector<std::string> BreakLines(const std::string& text, int boxWidth, int boxHeight,
                                    int lineHeight,
                                    const std::function<double(const std::string&)>& width);

}  // namespace report
