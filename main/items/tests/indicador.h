#pragma once
// The usage codes of the letters the item form's tests use, as the declaration group's
// BCompartido.CodigoIndicador gives them.
#include <cstdint>
#include <string>

namespace itemstest {

inline int32_t CodigoIndicador(const std::string& l) {
    if (l == "O") return 0;
    if (l == "F") return 1;
    if (l == "V") return -10;
    if (l == "P") return -100;
    return -10000;
}

}  // namespace itemstest
