#pragma once
// Shared declaration routines that the core calls. Installed at start-up by the group
// that builds them.
#include <cstdint>
#include <functional>
#include <string>

namespace later::BCompartido {

struct Services {
    // (indicator letter) → usage code of a field.
    std::function<int32_t(const std::string&)> CodigoIndicador;
    // (text) → the segment of the line before its first "|".
    std::function<std::string(const std::string&)> TextoAntesDeBarra;
};

void Install(Services services);
// Each raises 429 while not installed.
int32_t CodigoIndicador(const std::string& indicator);
std::string TextoAntesDeBarra(const std::string& text);

}  // namespace later::BCompartido
