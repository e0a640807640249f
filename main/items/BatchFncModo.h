#pragma once
// The two modes of the item field rules: an empty message-number text (blanks count as
// empty) shows the catalogue message, any other receives the number.
#include <cstdint>
#include <string>

#include "core/Catalogo.h"
#include "rt/text.h"

namespace BatchFnc::modo {

inline bool Interactivo(const std::string& codigo) {
    return rt::Trim(codigo).empty();
}

// Reports the refusal by the mode and answers false.
inline bool Rechaza(int32_t numero, std::string& codigo) {
    if (Interactivo(codigo))
        Catalogo::MsgError(numero);
    else
        codigo = std::to_string(numero);
    return false;
}

}  // namespace BatchFnc::modo
