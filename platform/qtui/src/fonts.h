#pragma once
// Fonts of the forms on Linux: the Windows font names map to the metric-compatible
// Liberation families, and sizes in points become pixel sizes at 96 dots per inch so
// that text keeps its place among controls laid out at 15 twips a pixel.
#include <QFont>
#include <string>

#include "forms/types.h"

namespace qtui {

inline constexpr int kTwipsPerPixel = 15;

// The Linux family that stands in for a Windows font name (case-insensitive); names
// without a stand-in are returned unchanged. An empty name means the default font.
QString SubstituteFamily(const std::string& windowsName);

// A font of that Windows name and size in points.
QFont MakeFont(const std::string& name, double sizePoints, bool bold = false, bool italic = false,
               bool underline = false, bool strikeOut = false);

// The font of a control or form of the model.
QFont MakeFont(const forms::Font& font);

// Registers the substitutions with Qt, so that a family set by name elsewhere (style
// sheets, rich text) resolves the same way. Safe to call more than once.
void InstallFontSubstitutions();

// Width and height of a one-line text in twips, measured as the font renders.
double TextWidthTwips(const QFont& font, const QString& text);
double TextHeightTwips(const QFont& font);

}  // namespace qtui
