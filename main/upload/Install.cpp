#include "upload/Install.h"

#include "core/later/Componentes.h"
#include "core/later/Oficializacion.h"
#include "core/later/frmDecOfic.h"
#include "upload/Inicio.h"
#include "upload/frmDecOfic.h"
#include "zintel/convert.h"

namespace upload {

void Install() {
    // Officialisation, the interchange writer and the query of officialised declarations.
    zintel::RegisterClasses();
    later::Componentes::ZintelDll.Install([] { return rt::ObjectPtr(zintel::CreateConvert()); });
    later::Oficializacion::MnuOfic.Install([] { Inicio::MnuOfic_Click(); });
    later::frmDecOfic::InitForm.Install([](forms::Form& owner) { frmDecOfic::Abre(owner); });
    later::frmDecOfic::gDeclaracion.Install([] { return frmDecOfic::gUltimaDeclaracion; });
}

}  // namespace upload
