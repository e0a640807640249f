#include "convert.h"

#include "fonts.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <mutex>

namespace qtui {

int Px(double twips) {
    return static_cast<int>(std::lround(twips / forms::kTwipsPerPixel));
}

int Twips(int pixels) {
    return pixels * forms::kTwipsPerPixel;
}

QRect PxRect(const forms::Rect& r) {
    const int left = Px(r.left);
    const int top = Px(r.top);
    return QRect(left, top, std::max(0, Px(r.left + r.width) - left),
                 std::max(0, Px(r.top + r.height) - top));
}

namespace {

// The standard values of the system colours, by index. A colour a form may draw text in
// is dark enough to be read on the button face and the scroll bar: the captions and the
// highlight keep their classic dark values (the program writes in the active-caption and
// highlight colours; their light modern values could not be read).
constexpr uint32_t kSystemColors[] = {
    0xC8C8C8,  // 0 scroll bar
    0x000000,  // 1 desktop
    0x6A240A,  // 2 active caption
    0x808080,  // 3 inactive caption
    0xF0F0F0,  // 4 menu
    0xFFFFFF,  // 5 window
    0x646464,  // 6 window frame
    0x000000,  // 7 menu text
    0x000000,  // 8 window text
    0x000000,  // 9 caption text
    0xB4B4B4,  // 10 active border
    0xFCF7F4,  // 11 inactive border
    0xABABAB,  // 12 application workspace
    0x6A240A,  // 13 highlight
    0xFFFFFF,  // 14 highlight text
    0xF0F0F0,  // 15 button face
    0xA0A0A0,  // 16 button shadow
    0x6D6D6D,  // 17 grey text
    0x000000,  // 18 button text
    0x544E43,  // 19 inactive caption text
    0xFFFFFF,  // 20 button highlight
    0x696969,  // 21 3D dark shadow
    0xE3E3E3,  // 22 3D light
    0x000000,  // 23 tool tip text
    0xE1FFFF,  // 24 tool tip back
};

QColor FromBgr(uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

}  // namespace

double Contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

namespace {

// How text in `pen` reads where it is painted on `back` in the forms' font: the darkest
// pixels (those farthest from the colour) of each text a disabled box typically holds (a
// code, a number, an amount, a word), the text that reads worst. The font's thin strokes
// cover few pixels whole, so a text's darkest pixels are lighter than the pen.
double PaintedContrast(const QColor& pen, const QColor& back) {
    static const char* const kTexts[] = {"IC04",        "001",      "DOL",
                                         "30712345674", "1.000,00", "Destinación"};
    constexpr int kRow = 24;
    const int rows = static_cast<int>(std::size(kTexts));
    QImage image(160, kRow * rows, QImage::Format_RGB32);
    image.fill(back);
    {
        QPainter p(&image);
        p.setFont(MakeFont(forms::Font{}));
        p.setPen(pen);
        for (int r = 0; r < rows; ++r)
            p.drawText(QPoint(2, r * kRow + 17), QString::fromUtf8(kTexts[r]));
    }
    // A grey pen blended on one colour paints few distinct pixels: each is measured once.
    std::map<QRgb, double> measured;
    const QRgb plain = image.pixel(0, 0);
    double worst = 21;
    for (int r = 0; r < rows; ++r) {
        double best = 1;
        for (int y = r * kRow; y < (r + 1) * kRow; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (line[x] == plain) continue;
                auto [it, fresh] = measured.try_emplace(line[x], 0.0);
                if (fresh) it->second = Contrast(QColor::fromRgb(line[x]), back);
                best = std::max(best, it->second);
            }
        }
        worst = std::min(worst, best);
    }
    return worst;
}

}  // namespace

QColor DisabledTextOn(const QColor& back) {
    constexpr double kReadable = 4.5;
    static std::mutex mutex;
    static std::map<QRgb, QColor> chosen;
    std::lock_guard lock(mutex);
    if (auto it = chosen.find(back.rgb()); it != chosen.end()) return it->second;
    const QColor system = ToQColor(kSysGrayText);
    QColor grey = system;
    if (PaintedContrast(system, back) < kReadable) {
        // Towards black on a light colour, towards white on a dark one (one of them always
        // reads at 4.5:1): the grey nearest the system's whose painted text does.
        const bool darker = Contrast(Qt::black, back) >= Contrast(Qt::white, back);
        int near = system.red(), far = darker ? 0 : 255;
        while (std::abs(far - near) > 1) {
            const int mid = (near + far) / 2;
            (PaintedContrast(QColor(mid, mid, mid), back) >= kReadable ? far : near) = mid;
        }
        grey = QColor(far, far, far);
    }
    chosen.emplace(back.rgb(), grey);
    return grey;
}

QColor DisabledTextOnFace(const QPalette& palette) {
    QStyle* style = QApplication::style();
    const QRect box(0, 0, 120, 22);
    QImage image(box.size(), QImage::Format_RGB32);
    const QColor system = ToQColor(kSysGrayText);
    QColor worst = palette.color(QPalette::Disabled, QPalette::Button);
    const auto scan = [&](const QRect& text) {
        for (int y = text.top(); y <= text.bottom(); ++y) {
            for (int x = text.left(); x <= text.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (Contrast(system, c) < Contrast(system, worst)) worst = c;
            }
        }
    };
    // The box of a drop-down list, where its text goes.
    QStyleOptionComboBox combo;
    combo.rect = box;
    combo.palette = palette;
    combo.palette.setCurrentColorGroup(QPalette::Disabled);
    combo.state = QStyle::State_None;
    combo.editable = false;
    combo.subControls = QStyle::SC_All;
    image.fill(palette.color(QPalette::Disabled, QPalette::Window));
    {
        QPainter p(&image);
        style->drawComplexControl(QStyle::CC_ComboBox, &combo, &p);
    }
    scan(style->subControlRect(QStyle::CC_ComboBox, &combo, QStyle::SC_ComboBoxEditField)
             .adjusted(1, 2, -1, -2));
    // A column header, within its border.
    QStyleOptionHeader header;
    header.rect = box;
    header.palette = combo.palette;
    header.state = QStyle::State_None;
    image.fill(palette.color(QPalette::Disabled, QPalette::Window));
    {
        QPainter p(&image);
        style->drawControl(QStyle::CE_HeaderSection, &header, &p);
    }
    scan(box.adjusted(2, 2, -2, -2));
    return DisabledTextOn(worst);
}

QColor ToQColor(forms::Color c) {
    if (forms::color::IsSystem(c)) {
        const uint32_t index = c & 0xFF;
        if (index < std::size(kSystemColors)) return FromBgr(kSystemColors[index]);
        return FromBgr(kSystemColors[15]);
    }
    return FromBgr(c & 0xFFFFFF);
}

QPixmap LoadPicture(const forms::Picture& picture) {
    if (picture.empty()) return {};
    const QString path = Q(picture);
    const QFileInfo info(path);
    if (!info.isFile()) return {};
    // Rows of a list view name the same few icons over and over.
    const QString key =
        QStringLiteral("tekal:%1:%2").arg(path).arg(info.lastModified().toMSecsSinceEpoch());
    QPixmap cached;
    if (QPixmapCache::find(key, &cached)) return cached;
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull()) return {};
    cached = QPixmap::fromImage(image);
    QPixmapCache::insert(key, cached);
    return cached;
}

QString Q(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string S(const QString& text) {
    return text.toStdString();
}

QString PlainToolTip(const std::string& utf8) {
    const QString text = Q(utf8);
    if (!Qt::mightBeRichText(text)) return text;
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

QString ToEditorText(const std::string& modelText, bool multiLine) {
    QString s = Q(modelText);
    if (multiLine) {
        s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    return s;
}

namespace {

// Walks the model's text one character at a time, counting characters of the model
// and UTF-16 units of the editor, until stop(model, editor) says so.
template <class Stop>
std::pair<int, int> Walk(const std::string& modelText, bool multiLine, Stop stop) {
    const QString s = Q(modelText);
    int model = 0;
    int editor = 0;
    for (qsizetype i = 0; i < s.size() && !stop(model, editor);) {
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            i += 2;
            editor += 2;
            model += 1;
        } else if (multiLine && s[i] == QLatin1Char('\r') && i + 1 < s.size() &&
                   s[i + 1] == QLatin1Char('\n')) {
            // CR LF: two characters of the model, one "\n" of the editor.
            i += 2;
            editor += 1;
            model += 2;
        } else {
            i += 1;
            editor += 1;
            model += 1;
        }
    }
    return {model, editor};
}

}  // namespace

int ToEditorPos(const std::string& modelText, int modelPos, bool multiLine) {
    return Walk(modelText, multiLine, [&](int m, int) { return m >= modelPos; }).second;
}

int FromEditorPos(const std::string& modelText, int editorPos, bool multiLine) {
    return Walk(modelText, multiLine, [&](int, int e) { return e >= editorPos; }).first;
}

}  // namespace qtui
