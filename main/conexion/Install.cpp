#include "conexion/Install.h"

#include "com/com.h"
#include "conexion/ClienteFarlo.h"
#include "core/later/Componentes.h"

namespace conexion {

void Install() {
    farlo::RegisterClasses();
    later::Componentes::TekalSp.Install([]() -> rt::ObjectPtr {
        return std::make_shared<ClienteFarlo>(com::Create<farlo::IFarlo>(farlo::kProgId));
    });
}

}  // namespace conexion
