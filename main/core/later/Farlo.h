#pragma once
// The connection client's installation identity, read from the main window's
// connection control. Installed at start-up by the main window.
#include <functional>
#include <string>

namespace later::Farlo {

struct Services {
    std::function<std::string()> TekalId;    // installation identifier, empty when none
    std::function<std::string()> TekalTipo;  // installation kind, one letter
};

void Install(Services services);
// Each raises 429 while not installed; a failure of the client raises to the reader.
std::string TekalId();
std::string TekalTipo();

}  // namespace later::Farlo
