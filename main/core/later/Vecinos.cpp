// The makers of the main window's components that later subsystems install.
#include "later/Vecinos.h"

#include <map>
#include <utility>

namespace later {
namespace {

std::map<std::string, FabricaComponente>& Fabricas() {
    static std::map<std::string, FabricaComponente> fabricas;
    return fabricas;
}

}  // namespace

void InstallComponente(const std::string& control, FabricaComponente fabrica) {
    if (fabrica)
        Fabricas()[control] = std::move(fabrica);
    else
        Fabricas().erase(control);
}

FabricaComponente Componente(const std::string& control) {
    auto it = Fabricas().find(control);
    return it == Fabricas().end() ? FabricaComponente() : it->second;
}

}  // namespace later
