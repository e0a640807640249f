/*
 * Registers the card library's classes, then installs a factory through which the main window's
 * card control is created.
 */
#include "tarjeta/Install.h"

#include "com/com.h"
#include "core/later/Componentes.h"
#include "trelvin/trelvin.h"

namespace tarjeta {

void Install() {
    trelvin::RegisterClasses();
    later::Componentes::RalvecTrjChipM1.Install(
        []() -> rt::ObjectPtr { return com::Create<trelvin::IRalvecTrjChipM>(trelvin::kProgId); });
}

}  // namespace tarjeta
