#include "items/Install.h"

#include "com/com.h"
#include "core/later/BatchFnc.h"
#include "core/later/FDescItem.h"
#include "core/later/FItem.h"
#include "core/later/ItemDb.h"
#include "core/later/SufVal.h"
#include "core/later/ValidacionTotal.h"
#include "core/later/frmConCodProd.h"
#include "core/later/frmDescrip.h"
#include "items/BatchFnc.h"
#include "core/later/frmSufijos.h"
#include "items/DescRotulo.h"
#include "items/FItem.h"
#include "items/ItemDb.h"
#include "items/frmConCodProd.h"
#include "items/frmDescrip.h"
#include "items/frmSufijos.h"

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
    later::frmConCodProd::InitForm.Install(AbreConCodProd);
    later::frmSufijos::Ventana.Install([]() -> forms::Form& { return frmSufijos::Ventana(); });
    later::FItem::CargoSubItm.Install([](forms::Form& f) { Item(f).CargoSubItm(); });
    later::FItem::CargoRtlyDSN.Install([](forms::Form& f) { Item(f).CargoRtlyDSN(); });
    later::FItem::HabSBT.Install([](forms::Form& f, bool h) { Item(f).HabilitaSubItems(h); });
    later::FItem::Actualiza_SBT.Install([](forms::Form& f) { return Item(f).Actualiza_SBT(); });
    later::FItem::ValidaSubItems.Install([](forms::Form& f) { return Item(f).ValidaSubItems(); });
    later::FItem::InvalidaLlamadoEDT.Install([](forms::Form& f) { Item(f).InvalidaLlamadoEDT(); });
    // The complementary-information and benefits tabs.
    later::FItem::CargaInfoAd.Install([](forms::Form& f) { Item(f).CargaInfoAd(); });
    later::FItem::Actualiza_CPL.Install([](forms::Form& f) { return Item(f).Actualiza_CPL(); });
    later::FItem::AcCzcp_Validate.Install(
        [](forms::Form& f, bool& cancel) { Item(f).AcCzcp_Validate(cancel); });
    later::FItem::HabInfCpl.Install([](forms::Form& f, bool h) { Item(f).HabilitaInfCpl(h); });
    later::FItem::CargaVentajas.Install([](forms::Form& f) { Item(f).CargaVentajas(); });
    later::FItem::Actualiza_SRG.Install([](forms::Form& f) { return Item(f).Actualiza_SRG(); });
    later::FItem::SetItemIndicadoresVen.Install(
        [](forms::Form& f) { Item(f).SetItemIndicadoresVen(); });
    later::BatchFnc::Actualiza_RTL.Install(
        [](forms::Form& f) { return BatchFnc::Actualiza_RTL(Item(f)); });
    later::BatchFnc::Actualiza_DSN.Install(
        [](forms::Form& f) { return BatchFnc::Actualiza_DSN(Item(f)); });
    later::BatchFnc::ValidaDescYRotuloBatch.Install(BatchFnc::ValidaDescYRotuloBatch);
    // The description dialog's buffer, the validated mark and the catalogue cache.
    later::FDescItem::DescArt.Install([](forms::Form& f) { return Item(f).DescItem().gDescArt; });
    later::FDescItem::CodRotulo.Install(
        [](forms::Form& f) { return Item(f).DescItem().gCodRotulo; });
    later::FDescItem::ValRotulo.Install(
        [](forms::Form& f) { return Item(f).DescItem().gValRotulo; });
    later::FDescItem::SetDescArt.Install(
        [](forms::Form& f, const std::string& v) { Item(f).DescItem().gDescArt = v; });
    later::FDescItem::SetCodRotulo.Install(
        [](forms::Form& f, const std::string& v) { Item(f).DescItem().gCodRotulo = v; });
    later::FDescItem::SetValRotulo.Install(
        [](forms::Form& f, const std::string& v) { Item(f).DescItem().gValRotulo = v; });
    later::FDescItem::Val.Install([](forms::Form& f) { return Item(f).DescItem().gVal; });
    later::FItem::SetDescValida.Install([](bool v) {
        if (FItem* f = FItem::Actual()) f->DescItem().gVal = v;
    });
    later::FItem::QuitaProducto.Install([](forms::Form& f, const std::string& codigo) {
        auto productos = Item(f).gCatalogo->Productos();
        if (productos->FindObj(codigo)) productos->Remove(rt::Variant(codigo));
    });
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
