#pragma once
// How the group's forms and routines show a run-time error that ends a command:
// "Error: [n] - description", critical, titled "<program> - Error".
#include <string>

#include "core/Frontera.h"
#include "forms/host.h"
#include "rt/error.h"

namespace certification {

// The box; with `punteroNormal` the pointer is set back to the default before it.
inline void CajaErrorComando(const rt::Error& e, bool punteroNormal = false) {
    if (punteroNormal) forms::SetScreenMousePointer(forms::MousePointer::Default);
    Frontera::MuestraErrorComando(e);
}

}  // namespace certification
