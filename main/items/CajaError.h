#pragma once
// The error box of the item form's handlers and of the product-code forms:
// "Error [n]: description", critical icon, titled "VOR - Error".
#include <string>

#include "core/Frontera.h"
#include "forms/host.h"
#include "rt/error.h"

namespace items {

inline void CajaError(const rt::Error& e) {
    forms::MsgBox("Error [" + std::to_string(e.Number()) + "]: " + e.Description(),
                  forms::mb::Critical, Frontera::TituloError());
}

}  // namespace items
