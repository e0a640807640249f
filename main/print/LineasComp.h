#pragma once
// Small text helpers of the complementary section loaders.
#include <cstdint>
#include <string>

#include "rt/error.h"
#include "rt/text.h"

namespace print::lineas {

// n hyphens.
inline std::string Guiones(long n) {
    return rt::String(n, "-");
}

// The value right-aligned in n characters; a longer value keeps its length and widens
// the line.
inline std::string Derecha(const std::string& valor, long n) {
    const long largo = rt::Len(valor);
    return largo >= n ? valor : rt::Space(n - largo) + valor;
}

// The first n characters of the text.
inline std::string Corta(const std::string& texto, long n) {
    return rt::Left(texto, n);
}

// A loader's 16-bit line counter moved on by one.
inline void Avanza(int16_t& contador) {
    if (contador == INT16_MAX) rt::Raise(rt::err::kOverflow, "CImpComp", "Overflow");
    ++contador;
}

}  // namespace print::lineas
