#include "render.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QMap>
#include <QPageSize>
#include <QPdfWriter>
#include <cctype>
#include <cmath>
#include <string_view>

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

QFont MakeFont(const Element& e) {
    QFont f(Family(e.fontFamily));
    // Points to twips: 20 twips to the point, the painter's unit.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(e.fontSize * 20))));
    f.setBold(e.bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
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

// Top-aligned lines of text in box (in the painter's current frame), clipped to it.
void DrawText(QPainter& p, const Element& e, const QRectF& box, const QColor& colour) {
    if (e.text.empty()) return;
    const QFont font = MakeFont(e);
    const QFontMetricsF fm(font);
    const double lh = fm.height();
    const auto lines = BreakLines(
        e.text, static_cast<int>(box.width()), static_cast<int>(box.height()),
        static_cast<int>(std::lround(lh)),
        [&](const std::string& s) { return fm.horizontalAdvance(QString::fromStdString(s)); });
    p.save();
    p.setClipRect(box, Qt::IntersectClip);
    p.setFont(font);
    p.setPen(colour);
    for (size_t i = 0; i < lines.size(); ++i) {
        const QRectF line(box.left(), box.top() + lh * static_cast<double>(i), box.width(), lh);
        p.drawText(line, static_cast<int>(HAlign(e.align) | Qt::AlignTop | Qt::TextDontClip),
                   QString::fromStdString(lines[i]));
    }
    p.restore();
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

void DrawLabel(QPainter& p, const Element& e) {
    const QRectF box = Box(e);
    if (e.greyFill) p.fillRect(box, kGrey);
    const QColor colour = e.greyText ? kGrey : QColor(Qt::black);
    if (e.turned) {
        // Reads upwards: the box's bottom-left corner becomes the text's origin.
        p.save();
        p.translate(box.left(), box.bottom());
        p.rotate(-90);
        DrawText(p, e, QRectF(0, 0, box.height(), box.width()), colour);
        p.restore();
    } else {
        DrawText(p, e, box, colour);
    }
    if (e.borderTop) DrawStroke(p, box.topLeft(), box.topRight(), Stroke(e.borderTop));
    if (e.borderLeft) DrawStroke(p, box.topLeft(), box.bottomLeft(), Stroke(e.borderLeft));
    if (e.borderRight) DrawStroke(p, box.topRight(), box.bottomRight(), Stroke(e.borderRight));
    if (e.borderBottom) {
        DrawStroke(p, box.bottomLeft(), box.bottomRight(), Stroke(e.borderBottom));
    }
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

void DrawElement(QPainter& p, const Element& e) {
    switch (e.kind) {
        case ElementKind::Label:
            DrawLabel(p, e);
            break;
        case ElementKind::Line:
            DrawStroke(p, QPointF(e.x, e.y), QPointF(e.x2, e.y2),
                       e.weight >= 3 ? kThickStroke : kThinStroke);
            break;
        case ElementKind::Frame: {
            QPen pen(Qt::black);
            pen.setWidth(kThinStroke);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(Box(e));
            break;
        }
        case ElementKind::Picture:
            // Stretched into its rectangle.
            p.drawImage(Box(e), Picture(e.picture));
            break;
        case ElementKind::Field:
            DrawText(p, e, Box(e), Qt::black);
            break;
        case ElementKind::BarCode:
            DrawBarCode(p, e);
            break;
    }
}

}  // namespace

void DrawPage(QPainter& p, const Page& page) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    auto pass = [&](auto wanted) {
        for (const Element& e : page.elements) {
            if (wanted(e)) DrawElement(p, e);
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
    DrawPage(p, page);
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
        for (int i = 0; i < Count(); ++i) {
            if (i > 0) writer.newPage();
            DrawPage(p, pages_[static_cast<size_t>(i)]);
        }
        p.end();
    }
    if (!QFile::exists(name)) rt::Raise(75, "Report", "Path/File access error: " + path);
}

}  // namespace report
