#include "fonts.h"

#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace qtui {

namespace {

struct Substitution {
    const char* windows;
    const char* linux;
};

// Arial and Courier New have metric-compatible Liberation twins; the old bitmap
// dialog fonts of Windows are closest to Liberation Sans.
constexpr Substitution kSubstitutions[] = {
    {"Arial", "Liberation Sans"},         {"Helvetica", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"}, {"Microsoft Sans Serif", "Liberation Sans"},
    {"MS Shell Dlg", "Liberation Sans"},  {"MS Shell Dlg 2", "Liberation Sans"},
    {"Tahoma", "Liberation Sans"},        {"Times New Roman", "Liberation Serif"},
    {"MS Serif", "Liberation Serif"},     {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
};

constexpr const char* kDefaultFamily = "Liberation Sans";
constexpr double kDefaultPoints = 8.25;  // the forms' design default

}  // namespace

QString SubstituteFamily(const std::string& windowsName) {
    const QString name = QString::fromStdString(windowsName).trimmed();
    if (name.isEmpty()) return QString::fromLatin1(kDefaultFamily);
    for (const auto& s : kSubstitutions) {
        if (name.compare(QLatin1String(s.windows), Qt::CaseInsensitive) == 0) {
            return QString::fromLatin1(s.linux);
        }
    }
    return name;
}

QFont MakeFont(const std::string& name, double sizePoints, bool bold, bool italic, bool underline,
               bool strikeOut) {
    QFont font(SubstituteFamily(name));
    if (!(sizePoints > 0)) sizePoints = kDefaultPoints;
    // Points to pixels at 96 dpi: the screen the forms were laid out for.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(sizePoints * 96.0 / 72.0))));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    font.setStyleHint(QFont::AnyStyle, QFont::PreferMatch);
    return font;
}

QFont MakeFont(const forms::Font& f) {
    return MakeFont(f.name, f.size, f.bold || f.weight >= 600, f.italic, f.underline,
                    f.strikethrough);
}

void InstallFontSubstitutions() {
    for (const auto& s : kSubstitutions) {
        const QString w = QString::fromLatin1(s.windows);
        const QString l = QString::fromLatin1(s.linux);
        if (!QFont::substitutes(w).contains(l)) QFont::insertSubstitution(w, l);
    }
}

double TextWidthTwips(const QFont& font, const QString& text) {
    return QFontMetricsF(font).horizontalAdvance(text) * kTwipsPerPixel;
}

double TextHeightTwips(const QFont& font) {
    return QFontMetricsF(font).height() * kTwipsPerPixel;
}

}  // namespace qtui
