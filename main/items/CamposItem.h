#pragma once
// What the item form's field handlers share: the error trap of a handler, a field's usage
// code and value, and the comparison of two unit codes.
#include <cstdint>
#include <string>

#include "core/Frontera.h"
#include "core/UtilFnc.h"
#include "dorquin/dorquin.h"
#include "rt/decimal.h"
#include "rt/error.h"
#include "rt/variant.h"

namespace items::campos {

// Runs a handler's work; an error it raises (a rule not installed, a database failure) is
// shown once in the program's error box and refuses the value, which stays in its field.
template <class F>
void Atrapa(bool& cancel, F&& trabajo) {
    try {
        trabajo();
    } catch (const rt::Error& e) {
        cancel = true;
        Frontera::MuestraError(e);
    }
}

// The same for a handler without a Cancel flag (a button, a focus change).
template <class F>
void Atrapa(F&& trabajo) {
    bool cancel = false;
    Atrapa(cancel, std::forward<F>(trabajo));
}

// The usage code the field keeps in its Tag (-10000 when none was applied).
inline int32_t Uso(const dorquin::Dorquin& c) {
    return c.Tag().empty() ? -10000 : rt::Variant(c.Tag()).ToLong();
}

inline std::string Texto(const dorquin::Dorquin& c) {
    return UtilFnc::NzStr(c.Value());
}

inline rt::Decimal Numero(const dorquin::Dorquin& c) {
    return UtilFnc::NzDec(c.Value());
}

// Two unit codes that are the same unit: equal and not empty.
inline bool MismaUnidad(const std::string& a, const std::string& b) {
    return !a.empty() && a == b;
}

}  // namespace items::campos
