#pragma once
// What the loader tests share: a block of variables as text, its golden file and one
// variable's value.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "melquin/melquin.h"

namespace tarifftest {

// "NAME=VALUE" per variable, one a line.
inline std::string Lineas(const std::shared_ptr<melquin::IVars>& vars) {
    std::string out;
    for (int32_t i = 0; vars && i < vars->Count(); ++i) {
        auto v = vars->Item(rt::Variant(i));
        out += v->Name().value_or("") + "=" + v->Value().value_or("") + "\n";
    }
    return out;
}

// The golden file's text; TEKAL_UPDATE_GOLDEN=1 writes it from the value instead.
inline std::string Golden(const std::string& nombre, const std::string& valor) {
    const std::filesystem::path ruta = std::filesystem::path(TARIFF_GOLDEN) / nombre;
    if (std::getenv("TEKAL_UPDATE_GOLDEN")) std::ofstream(ruta, std::ios::binary) << valor;
    std::ifstream in(ruta, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The value of the first variable of that name; "<absent>" when there is none.
inline std::string Valor(const std::shared_ptr<melquin::IVars>& vars, const std::string& nombre) {
    auto v = vars ? vars->FindObj(nombre) : nullptr;
    return v ? v->Value().value_or("") : "<absent>";
}

}  // namespace tarifftest
