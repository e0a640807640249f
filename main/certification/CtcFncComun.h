#pragma once
// What the certificate service routines share: how a failure ends and its texts.
#include <string>

#include "ado/recordset.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "forms/host.h"

namespace CtcFnc::detail {

// A failure of a service routine: the pointer back to the default, then the critical
// box (interactive) or the text into errOut (silent); false.
inline bool Falla(forms::Hourglass& reloj, bool silencioso, std::string& errOut,
                  const std::string& texto, const std::string& titulo) {
    reloj.Normal();
    return Frontera::FallaServicio(silencioso, errOut, texto, titulo);
}

// Message 16 of the catalogue: the text of a call that did not reach the server, and the
// title of a refusal's box.
inline std::string Mensaje16() {
    std::string sufijo;
    return Catalogo::GetErrMsg(16, sufijo);
}

// Puts a reply set on its first row; an empty one has none, which raises "no current
// record" (a success status without result lines is an unexpected answer).
inline void AlPrimero(ado::Recordset& rs) {
    if (rs.Bof() && rs.Eof())
        rs.MoveNext();
    else
        rs.MoveFirst();
}

}  // namespace CtcFnc::detail
