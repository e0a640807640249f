#pragma once
// Message boxes with the original runtime's button, icon, default-button and modality
// codes, answered with its answer codes.
#include <QString>

#include "forms/msgbox.h"

class QWidget;

namespace qtui {

// Shows the box modally over parent (or over the whole application without one) and
// returns the button the user chose. Escape and the close box answer Cancel where the
// buttons have one, OK for a lone OK, and are ignored otherwise, as on Windows.
forms::Answer RunMessageBox(QWidget* parent, const QString& text, int flags, const QString& title);

}  // namespace qtui
