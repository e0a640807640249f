#include "items/Install.h"

#include "com/com.h"
#include "core/later/FItem.h"
#include "core/later/ItemDb.h"
#include "core/later/SufVal.h"
#include "core/later/frmConCodProd.h"
#include "core/later/frmDescrip.h"
#include "core/later/frmSufijos.h"
#include "items/FItem.h"
#include "items/ItemDb.h"
#include "items/frmConCodProd.h"
#include "items/frmDescrip.h"
#include "items/frmSufijos.h"

namespace items {

void Install() {
    later::ItemDb::CargaLCF.Install(ItemDb::CargaLCF);
    later::ItemDb::EstadoItems.Install(ItemDb::EstadoItems);
    later::ItemDb::ExistePtr.Install(ItemDb::ExistePtr);
    later::ItemDb::BorraDatosLiq.Install(ItemDb::BorraDatosLiq);
    later::frmDescrip::Nueva.Install(NuevaDescrip);
    later::FItem::InitForm.Install(FItem::InitForm);
    later::frmConCodProd::InitForm.Install(AbreConCodProd);
    later::frmSufijos::Ventana.Install([]() -> forms::Form& { return frmSufijos::Ventana(); });
    tiravo::RegisterClasses();
    later::SufVal::Nuevo.Install([] { return com::Create<later::ISufVal>(tiravo::kClsid); });
}

}  // namespace items
