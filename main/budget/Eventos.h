#pragma once
// What the hosts of a tariff call (the item budget and the general budget) share in their
// event handlers: Cancel stays True unless the routine answers True, and an error is shown
// as "Error [n]: description" under the program's title followed by " - Error".
#include "core/Frontera.h"
#include "rt/error.h"

namespace budget {

template <class F>
void AtiendeEvento(bool& cancel, F&& rutina) {
    cancel = true;
    try {
        if (rutina()) cancel = false;
    } catch (const rt::Error& e) {
        Frontera::MuestraErrorNumero(e);
    }
}

}  // namespace budget
