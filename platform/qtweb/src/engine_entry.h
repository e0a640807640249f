#pragma once
// The one entry of the web engine's module, which the loader looks up by name.
class QWidget;
namespace forms {
class Control;
}

// Makes the widget of a browser control under parent.
extern "C" __attribute__((visibility("default"))) QWidget* tekal_qtweb_widget(
    QWidget* parent, forms::Control& control);

namespace qtweb::detail {
inline constexpr const char* kEntryName = "tekal_qtweb_widget";
using Entry = QWidget* (*)(QWidget*, forms::Control&);
}  // namespace qtweb::detail
