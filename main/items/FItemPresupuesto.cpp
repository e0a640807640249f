// The item form's budget button: the budget group's handler through its entry point.
#include "core/Frontera.h"
#include "core/later/FItem.h"
#include "items/FItem.h"
#include "rt/error.h"

namespace items {

void FItem::BPresup_Click() {
    try {
        later::FItem::BPresup_Click(*this);
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

}  // namespace items
