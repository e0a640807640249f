#pragma once
// The post-shipment window. Installed at start-up by the group that builds it; until then
// each entry fails plainly as not available.
#include "core/later/Entrada.h"

namespace later::FPostCar {

inline Ventana InitForm{"FPostCar.InitForm"};

}  // namespace later::FPostCar
