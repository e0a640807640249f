#pragma once
// What the item form's field handlers share: the error traps of the handlers, a field's usage
// code and value, and the comparison of two unit codes.
#include <cstdint>
#include <string>

#include "core/Frontera.h"
#include "core/UtilFnc.h"
#include "dorquin/dorquin.h"
#include "items/BatchFnc.h"
#include "rt/decimal.h"
#include "rt/error.h"
#include "rt/variant.h"

namespace items::campos {

// Runs a field handler's work (its Validate or ValidateText). An error of the database (out
// of reach, lost, a refused statement) is no refusal of the value: it travels on to the
// form, which shows it once and lets the broker leave the field at the next gesture, and
// whose validating buttons check the field again. Any other error the work raises (a rule
// not installed, a value it cannot read) is shown once in the program's error box and
// refuses the value, which stays in its field, as a rule's own refusal does.
template <class F>
void Atrapa(bool& cancel, F&& trabajo) {
    try {
        trabajo();
    } catch (const rt::Error& e) {
        if (BatchFnc::EsErrorDeBase(e)) throw;
        cancel = true;
        Frontera::MuestraError(e);
    }
}

// A handler without a Cancel flag (a button, a focus change, a list's gesture): whatever
// error its work raises is shown once in the program's error box, and the gesture ends.
template <class F>
void Atrapa(F&& trabajo) {
    try {
        trabajo();
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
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
