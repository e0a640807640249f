#pragma once
// The value-suffix picker window of the item group: the owner of the input dialog
// while it is shown. Referring to it creates it (hidden) when it does not exist yet;
// the item group installs that reference at start-up.
#include <functional>

namespace forms {
class Form;
}

namespace later::frmSufijos {

using VentanaFn = std::function<forms::Form&()>;

void Install(VentanaFn fn);
// Raises 429 while not installed.
forms::Form& Ventana();

}  // namespace later::frmSufijos
