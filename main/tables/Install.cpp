/*
 * Binds the hooks declared under core/later to this group's functions through small forwarding
 * lambdas, so callers need only the hook headers; nothing but the binding happens until a hook is
 * called.
 */
#include "tables/Install.h"

#include "com/com.h"
#include "core/later/Componentes.h"
#include "core/later/Resguardo.h"
#include "core/later/Telecarga.h"
#include "core/later/TipoDest.h"
#include "core/later/frmTablas.h"
#include "plemora/plemora.h"
#include "tables/Resguardo.h"
#include "tables/Telecarga.h"
#include "tables/TipoDest.h"
#include "tables/frmTablas.h"

namespace tables {

void Install() {
    // The reference-table download of each connection.
    later::Telecarga::Telecargar.Install([] { return Telecarga::Telecargar(); });
    // Maintenance, backup and restore.
    later::Resguardo::MnuCopiaResg.Install([] { Resguardo::MnuCopiaResg(); });
    later::Resguardo::MnuRecResg.Install([] { Resguardo::MnuRecResg(); });
    later::frmTablas::InitForm.Install(
        [](const std::string& tipo, forms::Form& owner) { frmTablas::Abre(tipo, owner); });
    later::TipoDest::GetOrganismo.Install(
        [](const std::string& tipo, const std::string& fecha, std::string& organismo) {
            // The string is handed on by reference, so whatever is written to it reaches the
            // hook's caller beside the returned result.
            return TipoDest::GetOrganismo(tipo, fecha, organismo);
        });
    later::Componentes::GZip.Install([]() -> rt::ObjectPtr {
        // Registration comes first because the object is then requested by its program id; it is
        // repeated at each call of the hook.
        plemora::RegisterClasses();
        return com::Create<plemora::IPlemora>(plemora::kProgId);
    });
}

}  // namespace tables
