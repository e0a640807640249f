#pragma once
// Widgets for kinds of control that a module outside the Qt host renders (the web
// browser, by platform/qtweb), so that the host itself links no more of Qt than its
// widgets and other programs and tests do not load such a module's engine.
#include <functional>

#include "forms/control.h"

class QWidget;

namespace qtui {

// Makes the widget of a control under parent. The host places it (the control's
// place inside its container, clipped by the container), shows, hides and enables
// it; the widget follows the rest of the control itself and takes its own mouse and
// keys (except while the program is busy). It is deleted with its window.
using WidgetMaker = std::function<QWidget*(QWidget* parent, forms::Control& control)>;

// Runs a call into the model from a Qt callback of such a widget: an error that
// escapes the program's handlers is shown in a box, so that the event loop survives.
void Guarded(const std::function<void()>& fn);

// Registers the maker for one kind of control, replacing any. A kind without a maker
// has no widget.
void RegisterWidgetMaker(forms::Kind kind, WidgetMaker maker);

}  // namespace qtui
