#pragma once
// Conversions between the model's values and Qt's: twips and pixels, colours,
// pictures, texts and the character positions inside them.
#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <string>

#include "forms/control.h"
#include "forms/types.h"

namespace qtui {

// Twips to pixels (15 to a pixel), to the nearest pixel; and back.
int Px(double twips);
int Twips(int pixels);
// A rectangle with each edge rounded on its own, so that controls placed edge to edge
// stay so. Give it positions on the form (FormBounds): rounding offsets inside
// containers one by one would add up their errors.
QRect PxRect(const forms::Rect& r);

inline constexpr forms::Color kSysGrayText = 0x80000011;  // the system grey-text colour

// A colour &HBBGGRR, or a system colour (&H800000nn) with the standard value of
// that system colour.
QColor ToQColor(forms::Color c);
// The contrast ratio of two colours (1 to 21), by their relative luminance.
double Contrast(const QColor& a, const QColor& b);
// The colour a disabled control writes its text in on its colour: the system grey text,
// or, on a colour where that text as painted in the forms' font (its darkest pixels, not
// the pen) reads under 4.5:1, the nearest grey whose painted text does.
QColor DisabledTextOn(const QColor& back);
// The colour a disabled control writes its text in on the style's button face (a drop-down
// list's box, a list view's column headers): as DisabledTextOn, on the face's colour
// under the text that reads worst, as the style paints it for the palette.
QColor DisabledTextOnFace(const QPalette& palette);

// The picture a control names: an image file (PNG, BMP, JPEG, GIF, ICO) read from
// that path. A null pixmap when there is none or it cannot be read.
QPixmap LoadPicture(const forms::Picture& picture);

QString Q(const std::string& utf8);
// A tool tip that shows its text as written: Qt would take a text that looks like
// markup for rich text.
QString PlainToolTip(const std::string& utf8);
std::string S(const QString& text);

// Texts of the model count characters (code points) and, in multi-line boxes, keep
// line breaks as CR LF; a Qt editor counts UTF-16 units and shows "\n".
QString ToEditorText(const std::string& modelText, bool multiLine);
int ToEditorPos(const std::string& modelText, int modelPos, bool multiLine);
int FromEditorPos(const std::string& modelText, int editorPos, bool multiLine);

}  // namespace qtui
