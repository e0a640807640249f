#pragma once
// What the certificate service routines share: how a failure ends.
#include <string>

#include "forms/host.h"
#include "forms/msgbox.h"

namespace CtcFnc::detail {

// A failure of a service routine: the pointer back to the default, then the critical
// box (interactive) or the text into errOut (silent); false.
inline bool Falla(forms::Hourglass& reloj, bool silencioso, std::string& errOut,
                  const std::string& texto, const std::string& titulo) {
    reloj.Normal();
    if (silencioso)
        errOut = texto;
    else
        forms::MsgBox(texto, forms::mb::OKOnly | forms::mb::Critical, titulo);
    return false;
}

}  // namespace CtcFnc::detail
