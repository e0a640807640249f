#include "items/Install.h"

#include "com/com.h"
#include "core/later/BatchFnc.h"
#include "core/later/FItem.h"
#include "core/later/ItemDb.h"
#include "core/later/SufVal.h"
#include "core/later/ValidacionTotal.h"
#include "core/later/frmDescrip.h"
#include "items/BatchFnc.h"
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
    later::FItem::SetItemIndicadoresTercOrganismo.Install(
        [](forms::Form& item) { static_cast<FItem&>(item).SetItemIndicadoresTercOrganismo(); });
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
    // The cancellation checks and the quota writer.
    later::BatchFnc::ValidaCancelacionSrv.Install(BatchFnc::ValidaCancelacionSrv);
    later::BatchFnc::ValidaCancelacionSrvPost.Install(BatchFnc::ValidaCancelacionSrvPost);
    later::BatchFnc::ItemCancela.Install(BatchFnc::ItemCancela);
    later::BatchFnc::getOrganismo.Install(BatchFnc::getOrganismo);
    later::BatchFnc::ValidaSCT_Srv.Install(BatchFnc::ValidaSCT_Srv);
    later::BatchFnc::CancelaSoloCanBi.Install(BatchFnc::CancelaSoloCanBi);
    later::BatchFnc::CancelaSoloCanBiBatch.Install(BatchFnc::CancelaSoloCanBiBatch);
    later::BatchFnc::ValidaCantExpediente.Install(BatchFnc::ValidaCantExpediente);
    later::BatchFnc::Actualiza_DCP.Install(
        [](const std::string& iddt, const std::string& cupoL, const std::string& descCupoL,
           const std::string& cupoV, const std::string& descCupoV) {
            return BatchFnc::Actualiza_DCP(iddt, cupoL, descCupoL, cupoV, descCupoV);
        });
}

}  // namespace items
