#pragma once
// The reference-table download of each connection. Installed at start-up by the group
// that builds it; until then the connection sequence ends disconnected, saying the
// download is not available.
#include "core/later/Entrada.h"

namespace later::Telecarga {

// The whole download: true when every listed table was brought up to date.
inline Entrada<bool()> Telecargar{"Telecarga.Telecargar"};

}  // namespace later::Telecarga
