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
    int stretch;  // percent of the stand-in's width
};

// Arial, Times New Roman and Courier New have metric-compatible Liberation twins. The
// old dialog font of Windows (MS Sans Serif, its TrueType twin and the dialog alias that
// names it) has none: Liberation Sans at the same pixel size has its height, and
// condensed to 94 % its widths, the widest at which every text of the program's forms,
// laid out for that font, fits its box.
constexpr int kDialogStretch = 94;
constexpr Substitution kSubstitutions[] = {
    {"Arial", "Liberation Sans", 100},
    {"Helvetica", "Liberation Sans", 100},
    {"MS Sans Serif", "Liberation Sans", kDialogStretch},
    {"Microsoft Sans Serif", "Liberation Sans", kDialogStretch},
    {"MS Shell Dlg", "Liberation Sans", kDialogStretch},
    {"MS Shell Dlg 2", "Liberation Sans", 100},
    {"Tahoma", "Liberation Sans", 100},
    {"Times New Roman", "Liberation Serif", 100},
    {"MS Serif", "Liberation Serif", 100},
    {"Courier New", "Liberation Mono", 100},
    {"Courier", "Liberation Mono", 100},
};

// An empty name is the forms' default font, MS Sans Serif.
constexpr const char* kDefaultName = "MS Sans Serif";
constexpr double kDefaultPoints = 8.25;  // the forms' design default

const Substitution* Find(const std::string& windowsName) {
    QString name = QString::fromStdString(windowsName).trimmed();
    if (name.isEmpty()) name = QString::fromLatin1(kDefaultName);
    for (const auto& s : kSubstitutions) {
        if (name.compare(QLatin1String(s.windows), Qt::CaseInsensitive) == 0) return &s;
    }
    return nullptr;
}

}  // namespace

QString SubstituteFamily(const std::string& windowsName) {
    if (const Substitution* s = Find(windowsName)) return QString::fromLatin1(s->linux);
    return QString::fromStdString(windowsName).trimmed();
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
    const Substitution* s = Find(name);
    font.setStretch(s ? s->stretch : 100);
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
