#include "render.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QMap>
#include <QPageSize>
#include <QPdfWriter>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "report/pictures.h"
#include "rt/error.h"

namespace report {

namespace {

const QColor kGrey(0xE0, 0xE0, 0xE0);

// The fonts the layouts name, by their Liberation stand-ins.
QString Family(const std::string& name) {
    struct Stand {
        std::string_view name;
        const char* family;
    };
    static constexpr Stand kStands[] = {
        {"Arial", "Liberation Sans"},
        {"Trebuchet MS", "Liberation Sans"},
        {"Arial Narrow", "Liberation Sans Narrow"},
        {"Courier New", "Liberation Mono"},
        {"Times New Roman", "Liberation Serif"},
    };
    for (const auto& s : kStands) {
        if (QString::fromStdString(name).compare(QLatin1String(s.name.data(), s.name.size()),
                                                 Qt::CaseInsensitive) == 0) {
            return QString::fromLatin1(s.family);
        }
    }
    return QStringLiteral("Liberation Sans");
}

Qt::Alignment HAlign(Align a) {
    switch (a) {
        case Align::Center:
            return Qt::AlignHCenter;
        case Align::Right:
            return Qt::AlignRight;
        case Align::Left:
            break;
    }
    return Qt::AlignLeft;
}

int Stroke(int code) {
    return code == kBorderThick ? kThickStroke : kThinStroke;
}

void DrawStroke(QPainter& p, QPointF a, QPointF b, int width) {
    QPen pen(Qt::black);
    pen.setWidth(width);
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    p.drawLine(a, b);
}

QRectF Box(const Element& e) {
    return QRectF(e.x, e.y, e.width, e.height);
}

// Code 39: per character its nine elements, bar first, bars and spaces alternating;
// 1 marks a wide one.
struct Code39 {
    char c;
    const char* pattern;
};
constexpr Code39 kCode39[] = {
    {'0', "000110100"}, {'1', "100100001"}, {'2', "001100001"}, {'3', "101100000"},
    {'4', "000110001"}, {'5', "100110000"}, {'6', "001110000"}, {'7', "000100101"},
    {'8', "100100100"}, {'9', "001100100"}, {'A', "100001001"}, {'B', "001001001"},
    {'C', "101001000"}, {'D', "000011001"}, {'E', "100011000"}, {'F', "001011000"},
    {'G', "000001101"}, {'H', "100001100"}, {'I', "001001100"}, {'J', "000011100"},
    {'K', "100000011"}, {'L', "001000011"}, {'M', "101000010"}, {'N', "000010011"},
    {'O', "100010010"}, {'P', "001010010"}, {'Q', "000000111"}, {'R', "100000110"},
    {'S', "001000110"}, {'T', "000010110"}, {'U', "110000001"}, {'V', "011000001"},
    {'W', "111000000"}, {'X', "010010001"}, {'Y', "110010000"}, {'Z', "011010000"},
    {'-', "010000101"}, {'.', "110000100"}, {' ', "011000100"}, {'*', "010010100"},
    {'$', "010101000"}, {'/', "010100010"}, {'+', "010001010"}, {'%', "000101010"},
};
constexpr int kWide = 3;  // a wide element is three narrow ones

const char* Code39Pattern(char c) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const auto& k : kCode39) {
        if (k.c == upper) return k.pattern;
    }
    return nullptr;
}

// The symbol along the box's width (the painter turned for a turned box), each bar
// the box's full height; characters Code 39 lacks are left out.
void DrawCode39(QPainter& p, const std::string& text, const QRectF& box) {
    std::vector<const char*> chars;
    for (char c : text) {
        if (const char* pattern = Code39Pattern(c)) chars.push_back(pattern);
    }
    if (chars.empty()) return;
    // 6 narrow and 3 wide elements per character, a narrow gap between characters.
    const int units = static_cast<int>(chars.size()) * (6 + 3 * kWide + 1) - 1;
    const double module = box.width() / units;
    double x = box.left();
    for (size_t i = 0; i < chars.size(); ++i) {
        for (int k = 0; k < 9; ++k) {
            const double w = module * (chars[i][k] == '1' ? kWide : 1);
            if (k % 2 == 0) p.fillRect(QRectF(x, box.top(), w, box.height()), Qt::black);
            x += w;
        }
        x += module;
    }
}

void DrawBarCode(QPainter& p, const Element& e) {
    const QRectF box = Box(e);
    if (e.turned) {
        // Reads upwards, as a turned text.
        p.save();
        p.translate(box.left(), box.bottom());
        p.rotate(-90);
        DrawCode39(p, e.text, QRectF(0, 0, box.height(), box.width()));
        p.restore();
    } else {
        DrawCode39(p, e.text, box);
    }
}

const QImage& Picture(const std::string& file) {
    static QMap<QString, QImage> cache;
    const QString key = QString::fromStdString(file);
    auto it = cache.find(key);
    if (it == cache.end()) {
        QImage img(key);
        if (img.isNull()) rt::Raise(481, "Report", "Invalid picture: " + file);
        it = cache.insert(key, img);
    }
    return *it;
}

}  // namespace

// How far inside its box a text's ink must stay to be drawn without the clip, in twips,
// so that no rasteriser down to 72 dpi would see the clip cut anything: a glyph may be
// moved to the quarter pixel across (5 twips at 72 dpi) and to the whole pixel down
// (20 twips), and a clip to the box would cut what that brings past its edge.
constexpr double kInkMarginX = 5;
constexpr double kInkMarginY = 20;

// A font of the layouts with its metrics, and the ink of its Latin-1 characters.
struct PageDrawer::Face {
    explicit Face(QFont f) : font(std::move(f)), metrics(font), lineHeight(metrics.height()) {
        for (char16_t c = 0x20; c <= 0xFF; ++c) {
            // Controls and the soft hyphen (which shaping hides) are left out.
            if ((c >= 0x7F && c < 0xA0) || c == 0xAD) continue;
            const QChar ch(c);
            if (!metrics.inFont(ch)) continue;
            // Glyph bounds from the glyph's pixels: whole twips, never smaller than its ink.
            const QRectF box = metrics.boundingRect(ch);
            ink[c] = {true,
                      metrics.horizontalAdvance(ch),
                      metrics.leftBearing(ch),
                      metrics.rightBearing(ch),
                      box.top(),
                      box.bottom()};
        }
    }

    // The advance of a piece of one line, as Qt's shaping gives it: the sum of the
    // characters' own advances where no pair can change it (kerning is off; "f" may
    // start a ligature), else measured.
    double Advance(const QString& s) const {
        double sum = 0;
        for (const QChar ch : s) {
            const char16_t c = ch.unicode();
            if (c > 0xFF || !ink[c].known || c == u'f') return metrics.horizontalAdvance(s);
            sum += ink[c].advance;
        }
        return sum;
    }

    // Whether the lines, drawn from the box's top one line height apart, keep their ink
    // the margins inside the box, so that a clip to it would change no pixel. A character
    // outside the table (a fallback font's, a control) calls for the clip.
    bool Fits(const std::vector<QString>& lines, const QRectF& box, Align align) const {
        const double ascent = metrics.ascent();
        for (size_t i = 0; i < lines.size(); ++i) {
            const QString& line = lines[i];
            int first = -1, last = -1;
            double top = 0, bottom = 0;
            for (int k = 0; k < line.size(); ++k) {
                const char16_t c = line[k].unicode();
                if (c > 0xFF || !ink[c].known) return false;
                if (c == u' ') continue;
                if (first < 0) first = k;
                last = k;
                top = std::min(top, ink[c].top);
                bottom = std::max(bottom, ink[c].bottom);
            }
            if (first < 0) continue;  // blanks only: no ink
            const double baseline = box.top() + lineHeight * static_cast<double>(i) + ascent;
            if (baseline + top < box.top() + kInkMarginY ||
                baseline + bottom > box.bottom() - kInkMarginY)
                return false;
            // Across: the room the line leaves (Qt aligns it by its advance, trailing blanks
            // left out or not, so by this advance or less), the blanks at its ends and the
            // bearings of its first and last glyphs.
            const double room = box.width() - Advance(line);
            if (room < 0) return false;
            const double lead = first * ink[u' '].advance;
            const double trail = static_cast<double>(line.size() - 1 - last) * ink[u' '].advance;
            double before = lead + ink[line[first].unicode()].left;
            double after = ink[line[last].unicode()].right;
            switch (align) {
                case Align::Left:
                    after += room + trail;
                    break;
                case Align::Right:
                    before += room;
                    break;
                case Align::Center:
                    before += room / 2;
                    after += room / 2;
                    break;
            }
            if (before < kInkMarginX || after < kInkMarginX) return false;
        }
        return true;
    }

    struct Ink {
        bool known = false;  // in the font
        double advance = 0;
        double left = 0;             // left bearing: from the origin to the ink
        double right = 0;            // right bearing: from the ink to the advance
        double top = 0, bottom = 0;  // from the baseline, downwards
    };

    QFont font;
    QFontMetricsF metrics;
    double lineHeight;
    std::array<Ink, 256> ink{};
};

PageDrawer::PageDrawer(QPainter& painter) : p_(painter) {}
PageDrawer::~PageDrawer() = default;

const PageDrawer::Face& PageDrawer::FaceOf(const Element& e) {
    auto& slot = faces_[{e.fontFamily, e.fontSize, e.bold}];
    if (!slot) {
        QFont f(Family(e.fontFamily));
        // Points to twips: 20 twips to the point, the painter's unit.
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(e.fontSize * 20))));
        f.setBold(e.bold);
        // Every look the layouts do not name set too: the application's own font (a
        // window host sets one, condensed) never leaks into a page.
        f.setItalic(false);
        f.setUnderline(false);
        f.setStrikeOut(false);
        f.setStretch(QFont::AnyStretch);
        f.setStyleHint(QFont::AnyStyle, QFont::PreferDefault);
        f.setHintingPreference(QFont::PreferNoHinting);
        f.setKerning(false);
        slot = std::make_unique<Face>(f);
    }
    return *slot;
}

// Top-aligned lines of text in box (in the painter's current frame), clipped to it where
// their ink would leave it (always when turned).
void PageDrawer::Text(const Element& e, const QRectF& box, const QColor& colour, bool turned) {
    if (e.text.empty()) return;
    const Face& face = FaceOf(e);
    const double lh = face.lineHeight;
    const auto broken =
        BreakLines(e.text, static_cast<int>(box.width()), static_cast<int>(box.height()),
                   static_cast<int>(std::lround(lh)),
                   [&](const std::string& s) { return face.Advance(QString::fromStdString(s)); });
    std::vector<QString> lines;
    lines.reserve(broken.size());
    for (const std::string& l : broken) lines.push_back(QString::fromStdString(l));
    const bool clip = turned || !face.Fits(lines, box, e.align);
    if (clip) {
        p_.save();
        p_.setClipRect(box, Qt::IntersectClip);
        p_.setFont(face.font);
        p_.setPen(colour);
    } else {
        if (font_ != &face) {
            p_.setFont(face.font);
            font_ = &face;
        }
        // Text is filled with the pen's colour alone: a stroke's pen of that colour serves.
        const QPen& pen = p_.pen();
        if (pen.style() == Qt::NoPen || pen.brush().style() != Qt::SolidPattern ||
            pen.color() != colour)
            p_.setPen(colour);
    }
    const int flags = static_cast<int>(HAlign(e.align) | Qt::AlignTop | Qt::TextDontClip);
    for (size_t i = 0; i < lines.size(); ++i) {
        const QRectF line(box.left(), box.top() + lh * static_cast<double>(i), box.width(), lh);
        p_.drawText(line, flags, lines[i]);
    }
    // The restore puts back the font this drawer set before, if any.
    if (clip) p_.restore();
}

void PageDrawer::Label(const Element& e) {
    const QRectF box = Box(e);
    if (e.greyFill) p_.fillRect(box, kGrey);
    const QColor colour = e.greyText ? kGrey : QColor(Qt::black);
    if (e.turned) {
        // Reads upwards: the box's bottom-left corner becomes the text's origin.
        p_.save();
        p_.translate(box.left(), box.bottom());
        p_.rotate(-90);
        Text(e, QRectF(0, 0, box.height(), box.width()), colour, true);
        p_.restore();
    } else {
        Text(e, box, colour, false);
    }
    if (e.borderTop) DrawStroke(p_, box.topLeft(), box.topRight(), Stroke(e.borderTop));
    if (e.borderLeft) DrawStroke(p_, box.topLeft(), box.bottomLeft(), Stroke(e.borderLeft));
    if (e.borderRight) DrawStroke(p_, box.topRight(), box.bottomRight(), Stroke(e.borderRight));
    if (e.borderBottom) {
        DrawStroke(p_, box.bottomLeft(), box.bottomRight(), Stroke(e.borderBottom));
    }
}

void PageDrawer::One(const Element& e) {
    switch (e.kind) {
        case ElementKind::Label:
            Label(e);
            break;
        case ElementKind::Line:
            DrawStroke(p_, QPointF(e.x, e.y), QPointF(e.x2, e.y2),
                       e.weight >= 3 ? kThickStroke : kThinStroke);
            break;
        case ElementKind::Frame: {
            QPen pen(Qt::black);
            pen.setWidth(kThinStroke);
            p_.setPen(pen);
            p_.setBrush(Qt::NoBrush);
            p_.drawRect(Box(e));
            break;
        }
        case ElementKind::Picture:
            // Stretched into its rectangle.
            p_.drawImage(Box(e), Picture(e.picture));
            break;
        case ElementKind::Field:
            Text(e, Box(e), Qt::black, false);
            break;
        case ElementKind::BarCode:
            DrawBarCode(p_, e);
            break;
    }
}

void PageDrawer::Draw(const Page& page) {
    // The font is the painter's own again on a new page (a print restores it around each).
    font_ = nullptr;
    p_.setRenderHint(QPainter::Antialiasing, true);
    p_.setRenderHint(QPainter::TextAntialiasing, true);
    auto pass = [&](auto wanted) {
        for (const Element& e : page.elements) {
            if (wanted(e)) One(e);
        }
    };
    pass([](const Element& e) { return e.kind == ElementKind::Label && e.underlay; });
    // A bar code stands among the labels.
    pass([](const Element& e) {
        return (e.kind == ElementKind::Label && !e.underlay) || e.kind == ElementKind::BarCode;
    });
    for (ElementKind k :
         {ElementKind::Line, ElementKind::Frame, ElementKind::Picture, ElementKind::Field}) {
        pass([k](const Element& e) { return e.kind == k; });
    }
}

QImage PagePicture(const Layout& layout, const Page& page, double dpi) {
    const QSize size(static_cast<int>(std::lround(layout.PaperWidth() * dpi / 1440)),
                     static_cast<int>(std::lround(layout.PaperHeight() * dpi / 1440)));
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.scale(dpi / 1440, dpi / 1440);
    PageDrawer(p).Draw(page);
    return img;
}

void Pages::Save(const std::string& path) const {
    const QString name = QString::fromStdString(path);
    {
        QPdfWriter writer(name);
        writer.setCreator(QStringLiteral("Tekal"));
        writer.setTitle(QString::fromStdString(owner_->Name()));
        writer.setResolution(1440);  // device units are twips
        writer.setPageSize(
            QPageSize(QSizeF(owner_->PaperWidth() / 20.0, owner_->PaperHeight() / 20.0),
                      QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p;
        if (!p.begin(&writer)) rt::Raise(75, "Report", "Path/File access error: " + path);
        PageDrawer drawer(p);
        for (int i = 0; i < Count(); ++i) {
            if (i > 0) writer.newPage();
            drawer.Draw(pages_[static_cast<size_t>(i)]);
        }
        p.end();
    }
    if (!QFile::exists(name)) rt::Raise(75, "Report", "Path/File access error: " + path);
}

}  // namespace report
