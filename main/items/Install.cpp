#include "items/Install.h"

#include "com/com.h"
#include "core/later/FItem.h"
#include "core/later/ItemDb.h"
#include "core/later/SufVal.h"
#include "core/later/ValidacionTotal.h"
#include "core/later/frmDescrip.h"
#include "items/DescRotulo.h"
#include "items/FItem.h"
#include "items/ItemDb.h"
#include "items/frmDescrip.h"

namespace items {
namespace {

FItem& Item(forms::Form& f) {
    return dynamic_cast<FItem&>(f);
}

}  // namespace

void Install() {
    later::ItemDb::CargaLCF.Install(ItemDb::CargaLCF);
    later::ItemDb::EstadoItems.Install(ItemDb::EstadoItems);
    later::ItemDb::ExistePtr.Install(ItemDb::ExistePtr);
    later::ItemDb::BorraDatosLiq.Install(ItemDb::BorraDatosLiq);
    later::frmDescrip::Nueva.Install(NuevaDescrip);
    later::FItem::InitForm.Install(FItem::InitForm);
    later::FItem::CargoSubItm.Install([](forms::Form& f) { Item(f).CargoSubItm(); });
    later::FItem::CargoRtlyDSN.Install([](forms::Form& f) { Item(f).CargoRtlyDSN(); });
    later::FItem::HabSBT.Install([](forms::Form& f, bool h) { Item(f).HabilitaSubItems(h); });
    later::FItem::Actualiza_SBT.Install([](forms::Form& f) { return Item(f).Actualiza_SBT(); });
    later::FItem::ValidaSubItems.Install([](forms::Form& f) { return Item(f).ValidaSubItems(); });
    later::FItem::InvalidaLlamadoEDT.Install([](forms::Form& f) { Item(f).InvalidaLlamadoEDT(); });
    later::BatchFnc::Actualiza_RTL.Install(
        [](forms::Form& f) { return BatchFnc::Actualiza_RTL(Item(f)); });
    later::BatchFnc::Actualiza_DSN.Install(
        [](forms::Form& f) { return BatchFnc::Actualiza_DSN(Item(f)); });
    later::BatchFnc::ValidaDescYRotuloBatch.Install(BatchFnc::ValidaDescYRotuloBatch);
    tiravo::RegisterClasses();
    later::SufVal::Nuevo.Install([] { return com::Create<later::ISufVal>(tiravo::kClsid); });
}

}  // namespace items
