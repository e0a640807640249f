/*
 * Registers the Farlo classes, then gives TekalSp a factory that creates its object by ProgID.
 */
#include "conexion/Install.h"

#include "com/com.h"
#include "core/later/Componentes.h"

namespace conexion {

void Install() {
    farlo::RegisterClasses();
    later::Componentes::TekalSp.Install(
        []() -> rt::ObjectPtr { return com::Create<farlo::IFarlo>(farlo::kProgId); });
}

}  // namespace conexion
