#pragma once
// The answers of "sa_ktax" and "sd_descvor" (a tariff position's units and suffix flag,
// and its description) that the item checks are tested with, read from
// fixtures/posiciones: positions with and without units, one taking value suffixes, one
// refused by the server. The request date is the interface workstation's, 15/03/2007.
#include "testsupport/customs_services.h"

namespace testsupport::posiciones {

// Positions with their check letter, as the staged items give them.
inline constexpr const char* kSinEspecifica = "8471.30.00.100G";  // UMM 07, UDE N
inline constexpr const char* kConEspecifica = "0101.21.00.000Q";  // UMM 01, UDE 03
inline constexpr const char* kSinUnidades = "7318.16.00.100Q";    // UMM N, UDE N
inline constexpr const char* kConSufijos = "7318.15.00.100D";     // UMM 07, SUFV S
inline constexpr const char* kRechazada = "0101.29.00.000L";      // ERR

// Files every answer of the fixture files with the services.
void Responde(CustomsServices& servicios);

}  // namespace testsupport::posiciones
