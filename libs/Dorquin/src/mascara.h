#pragma once
// What each kind of mask does with the box's text: the check of a validation, the
// range step, the typed value read and written, and the key filter. Plain functions
// over the control's settings, so that the control only sequences them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dorquin/types.h"
#include "rt/variant.h"

namespace dorquin::mascara {

struct Ajustes {
    CK_TIPOS tipo = CK_TIPOS::TText;
    bool upperCase = true;
    int16_t nIntegers = 0;
    int16_t nDecimals = 0;
    int16_t fixedLength = 0;
    bool nFormat = true;
    bool negative = false;
};

// A refusal: the message to show and its arguments.
struct Rechazo {
    int id = 0;
    std::vector<std::string> args;
};

// The check of the kind of mask on a non-empty text; it may rewrite the text.
std::optional<Rechazo> Chequea(const Ajustes& a, std::string& text);

// The range step: true when the numeric text lies above 10^14.
bool ExcedeRango(const Ajustes& a, std::string_view text);

// The typed value of the box's text.
rt::Variant Lee(const Ajustes& a, std::string_view text);

// The box's text for a value put.
std::string Escribe(const Ajustes& a, const rt::Variant& v);
// What a value put does once the text is in the box: a number above 10^14 empties a
// decimal box; a whole number of more digits than any field holds raises overflow.
void Acota(const Ajustes& a, const rt::Variant& v, std::string& text);

// The kind's key filter; key becomes 0 when dropped.
void FiltraTecla(const Ajustes& a, std::string_view text, int& key);

}  // namespace dorquin::mascara
