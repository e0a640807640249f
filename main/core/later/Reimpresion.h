#pragma once
// The retrieval of an officialised declaration from the server into the local tables.
// Installed at start-up by the group that builds it; until then each entry fails plainly
// as not available.
#include <string>

#include "core/later/Entrada.h"

namespace later::Reimpresion {

// (identifier, mode, channel out, branch out, date out, further text out) → the
// declaration was loaded; on failure it has shown its message and removed its partial
// copy. Mode "2" loads it to write the interchange documents again.
inline Entrada<bool(const std::string& iddt, const std::string& modo, std::string& canal,
                    std::string& ramo, std::string& fecha, std::string& otro)>
    TraeDeclaracion{"Reimpresion.TraeDeclaracion"};
// The iddt of the declaration the last call of TraeDeclaracion stored; empty when that
// call stored nothing (refused, failed, or a local declaration of it already there).
inline Entrada<std::string()> UltimoIddt{"Reimpresion.UltimoIddt"};

}  // namespace later::Reimpresion
