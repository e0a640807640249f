#pragma once
// The officialisation command. Installed at start-up by the group that builds it; until then
// each entry fails plainly as not available.
#include <cstdint>
#include <string>

#include "core/later/Entrada.h"

namespace later::Oficializacion {

inline Entrada<void()> MnuOfic{"MnuOfic"};
// (external identifier, item count) → the connection client officialised the
// post-shipment; False after its own box.
inline Entrada<bool(const std::string& iddt, int16_t items)> PostOficFarlo{"Inicio.PostOficFarlo"};
// (external identifier, officialised flag, identifier for the documents, channel, branch):
// the two interchange documents; failures are shown there.
inline Entrada<void(const std::string& iddt, bool oficial, const std::string& idOficial,
                    const std::string& canal, const std::string& ramo)>
    GenerarInterfaz{"Inicio.GenerarInterfaz"};

}  // namespace later::Oficializacion
