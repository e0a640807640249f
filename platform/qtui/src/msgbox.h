#pragma once
// Message boxes with the original runtime's button, icon, default-button and modality
// codes, answered with its answer codes.
#include <functional>

#include <QString>

#include "forms/msgbox.h"

class QDialog;
class QWidget;

namespace qtui {

// Shows the box modally over parent (or over the whole application without one) and
// returns the button the user chose. Escape and the close box answer Cancel where the
// buttons have one, OK for a lone OK, and are ignored otherwise, as on Windows.
// onShown, when set, is called with the box once it is on screen.
forms::Answer RunMessageBox(QWidget* parent, const QString& text, int flags, const QString& title,
                            const std::function<void(QDialog&)>& onShown = {});

// Calls onShown (when set) with the dialog once its modal loop runs.
void WhenShown(QDialog& dialog, const std::function<void(QDialog&)>& onShown);

}  // namespace qtui
