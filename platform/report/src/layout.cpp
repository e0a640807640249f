/*
 * Turns a JSON design into a band of elements, emits copies of that band as pages and hands them
 * to the print backend. Elements are kept in stored order, with an index of upper-cased names
 * beside them that Find repairs when the band was changed from outside. Run fills the pages by
 * calling Format until it returns false; Print calls Run when there is neither a page nor a loaded
 * file, then builds one job from either source. BreakLines stands apart and splits text into the
 * lines of a box, measuring through the caller's function.
 */
#include "report/layout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>

#include "report/backend.h"
#include "rt/error.h"

namespace report {

namespace {

constexpr const char* kSource = "Report";

// Goes through unsigned char because toupper is undefined for negative values, which bytes above
// 127 may be as plain char.
std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// The second name must be upper-cased already; just the first is converted, which spares a copy
// for each element compared.
bool SameName(const std::string& a, const std::string& upper) {
    return a.size() == upper.size() &&
           std::equal(a.begin(), a.end(), upper.begin(),
                      [](unsigned char x, unsigned char y) { return std::toupper(x) == y; });
}

[[noreturn]] void BadDesign(const std::string& file, const std::string& why) {
    rt::Raise(321, kSource, "Invalid file format: " + file + ": " + why);
}

// A missing key or a value that is no number gives the fallback.
int Int(const QJsonObject& o, const char* key, int fallback = 0) {
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isDouble() ? v.toInt() : fallback;
}

int BorderCode(const QJsonValue& v, const std::string& file) {
    // A missing or non-numeric entry becomes -1, which is no border code and so is rejected below.
    const int code = v.toInt(-1);
    if (code != kBorderNone && code != kBorderThin && code != kBorderThick) {
        BadDesign(file, "border code");
    }
    return code;
}

Element ReadElement(const QJsonObject& o, const QString& folder, const std::string& file) {
    Element e;
    const QString kind = o.value(QLatin1String("kind")).toString();
    if (kind == QLatin1String("field")) {
        e.kind = ElementKind::Field;
    } else if (kind == QLatin1String("label")) {
        e.kind = ElementKind::Label;
        e.fontFamily = "Arial";  // the layouts' base style
    } else if (kind == QLatin1String("line")) {
        e.kind = ElementKind::Line;
    } else if (kind == QLatin1String("frame")) {
        e.kind = ElementKind::Frame;
    } else if (kind == QLatin1String("picture")) {
        e.kind = ElementKind::Picture;
    } else if (kind == QLatin1String("barcode")) {
        e.kind = ElementKind::BarCode;
    } else {
        BadDesign(file, "element kind \"" + kind.toStdString() + "\"");
    }
    e.name = o.value(QLatin1String("name")).toString().toStdString();
    if (e.name.empty()) BadDesign(file, "element without a name");
    e.x = Int(o, "x");
    e.y = Int(o, "y");
    e.width = Int(o, "w");
    e.height = Int(o, "h");
    e.x2 = Int(o, "x2");
    e.y2 = Int(o, "y2");
    e.weight = Int(o, "weight", 1);
    e.text = o.value(QLatin1String("text")).toString().toStdString();
    // Tested with contains so that a label keeps its Arial when the design names no font.
    if (o.contains(QLatin1String("font"))) {
        e.fontFamily = o.value(QLatin1String("font")).toString().toStdString();
    }
    e.fontSize = o.value(QLatin1String("size")).toDouble(10);
    e.bold = o.value(QLatin1String("bold")).toBool(false);
    const QString align = o.value(QLatin1String("align")).toString(QStringLiteral("left"));
    if (align == QLatin1String("left")) {
        e.align = Align::Left;
    } else if (align == QLatin1String("center")) {
        e.align = Align::Center;
    } else if (align == QLatin1String("right")) {
        e.align = Align::Right;
    } else {
        BadDesign(file, "alignment \"" + align.toStdString() + "\"");
    }
    if (o.contains(QLatin1String("borders"))) {
        // top, left, right, bottom
        const QJsonArray b = o.value(QLatin1String("borders")).toArray();
        if (b.size() != 4) BadDesign(file, "borders of " + e.name);
        e.borderTop = BorderCode(b[0], file);
        e.borderLeft = BorderCode(b[1], file);
        e.borderRight = BorderCode(b[2], file);
        e.borderBottom = BorderCode(b[3], file);
    }
    e.greyFill = o.value(QLatin1String("greyFill")).toBool(false);
    e.greyText = o.value(QLatin1String("greyText")).toBool(false);
    e.turned = o.value(QLatin1String("turned")).toBool(false);
    e.underlay = o.value(QLatin1String("underlay")).toBool(false);
    if (e.kind == ElementKind::Picture) {
        const QString pic = o.value(QLatin1String("file")).toString();
        if (pic.isEmpty()) BadDesign(file, "picture without a file");
        // A relative name is resolved against the design file's folder, so the working directory
        // does not matter.
        e.picture = QDir(folder).absoluteFilePath(pic).toStdString();
    }
    return e;
}

}  // namespace

Layout::Layout(const std::string& designFile) {
    QFile f(QString::fromStdString(designFile));
    if (!f.open(QIODevice::ReadOnly)) rt::Raise(53, kSource, "File not found: " + designFile);
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) {
        BadDesign(designFile, err.errorString().toStdString());
    }
    const QJsonObject root = doc.object();
    name_ = root.value(QLatin1String("name")).toString().toStdString();
    paperWidth_ = Int(root, "paperWidth", paperWidth_);
    paperHeight_ = Int(root, "paperHeight", paperHeight_);
    // Without a height of its own the band fills the paper, using the height just read.
    bandHeight_ = Int(root, "bandHeight", paperHeight_);
    if (paperWidth_ <= 0 || paperHeight_ <= 0) BadDesign(designFile, "paper size");
    const QString folder = QFileInfo(f).absolutePath();
    for (const QJsonValue& v : root.value(QLatin1String("elements")).toArray()) {
        Element e = ReadElement(v.toObject(), folder, designFile);
        // Stores the place the element is about to take, so this must come before the push_back.
        // Names differing just in case, such as "Title" and "TITLE", collide and reject the
        // design.
        if (!byName_.emplace(Upper(e.name), elements_.size()).second)
            BadDesign(designFile, "two elements named " + e.name);
        elements_.push_back(std::move(e));
    }
}

Layout::~Layout() = default;

// Looks in the index first and falls back to a scan. The pointer refers into elements_, so adding
// or removing elements can invalidate it.
Element* Layout::Find(const std::string& name) {
    const std::string key = Upper(name);
    auto hit = [&]() -> Element* {
        const auto it = byName_.find(key);
        // The index may be stale, as Elements() lets callers change the vector: the place can lie
        // past the end or hold an element with another name. Both count as a miss.
        if (it == byName_.end() || it->second >= elements_.size()) return nullptr;
        Element& e = elements_[it->second];
        return SameName(e.name, key) ? &e : nullptr;
    };
    if (Element* e = hit()) return e;
    // The band was changed through Elements(): index it again (the first of a name wins,
    // as a search in stored order finds).
    if (std::none_of(elements_.begin(), elements_.end(),
                     [&](const Element& e) { return SameName(e.name, key); }))
        return nullptr;
    // Rebuilt from nothing, since old entries may point to wrong places; emplace ignores a name
    // that is already there, which keeps the first.
    byName_.clear();
    for (size_t i = 0; i < elements_.size(); ++i) byName_.emplace(Upper(elements_[i].name), i);
    return hit();
}

Element& Layout::operator[](const std::string& name) {
    Element* e = Find(name);
    if (!e) rt::Raise(9, kSource, "Subscript out of range: " + name_ + " has no " + name);
    return *e;
}

// Each page is a full copy of the band, so texts set for the next page leave emitted ones alone.
// The band is not reset between calls: what Format does not set again carries over to the next
// page.
void Layout::Run() {
    pages_.pages_.clear();
    while (Format()) pages_.pages_.push_back(Page{elements_});
}

void Layout::Print(bool showDialog) {
    if (showDialog) rt::Raise(5, kSource, "Invalid procedure call or argument");
    if (!pages_.IsLoaded() && pages_.Count() == 0) {
        Run();
        if (pages_.Count() == 0) return;  // nothing to print: no blank sheet
    }
    PrintJob job;
    job.title = name_;
    job.paperWidth = paperWidth_;
    job.paperHeight = paperHeight_;
    // Zero or a negative count still prints one copy.
    job.copies = std::max(1, printer_.copies);
    job.outputFileName = printer_.outputFileName;
    job.offsetX = printer_.offsetX;
    job.offsetY = printer_.offsetY;
    // Fills either raw or pages; the Qt backend chooses its path by whether raw is empty.
    if (pages_.IsLoaded()) {
        job.raw = pages_.LoadedBytes();
    } else {
        job.pages = pages_.All();
    }
    Backend().Print(job);
}

void Release::operator()(Layout* layout) const noexcept {
    if (!layout) return;
    // A release has no caller to report to: an error of Terminate ends only Terminate.
    try {
        // Has to run before the delete: by the time the base destructor runs, the derived part is
        // gone and a virtual call would reach just the empty base version.
        Steps::Terminate(*layout);
    } catch (...) {
    }
    delete layout;
}

const Page& Pages::At(int index) const {
    if (index < 0 || index >= Count()) {
        rt::Raise(9, kSource, "Subscript out of range: page " + std::to_string(index));
    }
    return pages_[static_cast<size_t>(index)];
}

void Pages::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) rt::Raise(53, kSource, "File not found: " + path);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Checked before anything is changed, so a failed load leaves the earlier pages or bytes in
    // place. A file shorter than five bytes fails as well, so loaded_ is not empty after a
    // success, which IsLoaded relies on.
    if (bytes.compare(0, 5, "%PDF-") != 0) {
        rt::Raise(321, kSource, "Invalid file format: " + path);
    }
    pages_.clear();
    loaded_ = std::move(bytes);
}

// Drops both sources, so the next Print runs the layout again.
void Pages::Clear() {
    pages_.clear();
    loaded_.clear();
}

std::vector<std::string> BreakLines(const std::string& text, int boxWidth, int boxHeight,
                                    int lineHeight,
                                    const std::function<double(const std::string&)>& width) {
    // Paragraphs: CR LF, a lone LF or a lone CR ends one.
    std::vector<std::string> paragraphs(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // Skips the LF of a CR LF pair, which would otherwise add an empty line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            paragraphs.emplace_back();
        } else {
            paragraphs.back() += c;
        }
    }
    // Rounds up so that a partly visible line counts: a box 500 high with lines of 240 has room
    // for (500 + 239) / 240 = 3. A box 470 high has room for 2 but does not wrap, since 470 is
    // less than 480.
    const int room = lineHeight > 0 ? std::max(1, (boxHeight + lineHeight - 1) / lineHeight) : 1;
    const bool wrap = lineHeight > 0 && boxHeight >= 2 * lineHeight;
    std::vector<std::string> lines;
    for (const std::string& p : paragraphs) {
        if (!wrap || width(p) <= boxWidth) {
            lines.push_back(p);
            continue;
        }
        // Greedy wrap at blanks: a line ends after the last blank that still fits; a
        // word wider than the box stands alone, clipped.
        std::string line;
        size_t i = 0;
        while (i < p.size()) {
            size_t end = p.find(' ', i);
            end = end == std::string::npos ? p.size() : end + 1;  // word with its blank
            const std::string word = p.substr(i, end - i);
            std::string trimmed = line + word;
            while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
            // Measured without the trailing blanks, so a blank at the edge does not push a word
            // down. The test for an empty line lets a too wide word start a line without an empty
            // one before it. With room for five equal characters, "aa bb cc" gives "aa bb " and
            // "cc".
            if (!line.empty() && width(trimmed) > boxWidth) {
                lines.push_back(line);
                line = word;
            } else {
                line += word;
            }
            i = end;
        }
        lines.push_back(line);
    }
    // Cuts after all paragraphs are split, so the limit holds for the box as a whole.
    if (static_cast<int>(lines.size()) > room) lines.resize(static_cast<size_t>(room));
    return lines;
}

}  // namespace report
