/*
 * Connects the entries declared under core/later to the item routines, so that code in core can
 * call them without knowing the item form's class. Some entries receive a function as it is;
 * others receive a lambda that turns the general forms::Form into the type the routine needs, or
 * adapts its parameters. Control then runs from a caller through the entry to the routine, and
 * results come back by return value or by reference. FItem itself uses this path too:
 * AplicaTipoItem reaches its own cancellation, agency and benefits methods through entries.
 * Install therefore has to run before the item form is used.
 */
#include "items/Install.h"

#include "com/com.h"
#include "core/later/BatchFnc.h"
#include "core/later/FDescItem.h"
#include "core/later/FItem.h"
#include "core/later/ItemDb.h"
#include "core/later/SufVal.h"
#include "core/later/ValidacionTotal.h"
#include "core/later/frmBatch.h"
#include "core/later/frmConCodProd.h"
#include "core/later/frmConTerOrg.h"
#include "core/later/frmDescrip.h"
#include "core/later/frmSufijos.h"
#include "items/BatchFnc.h"
#include "items/DescRotulo.h"
#include "items/FItem.h"
#include "items/FormaCancelaciones.h"
#include "items/ItemDb.h"
#include "items/frmBatch.h"
#include "items/frmConCodProd.h"
#include "items/frmConTerOrg.h"
#include "items/frmDescrip.h"
#include "items/frmSufijos.h"
#include "rt/error.h"

namespace items {
namespace {

// Checks the type at run time. A form that is not an FItem makes the cast throw std::bad_cast, so
// entries that go through here must be given the item form. The result is a reference to the
// caller's own form, not a copy.
FItem& Item(forms::Form& f) {
    return dynamic_cast<FItem&>(f);
}

}  // namespace

// Mostly stores callables for later. The lambdas capture nothing: they get the form as a parameter
// or ask FItem::Actual() at the time of the call, so no form has to exist yet and none is kept
// alive from here.
void Install() {
    // Installed directly, without a lambda: the arguments pass through as the caller gave them. A
    // change in such a function's parameters has to be matched in its entry's declaration under
    // core/later.
    later::ItemDb::CargaLCF.Install(ItemDb::CargaLCF);
    later::ItemDb::EstadoItems.Install(ItemDb::EstadoItems);
    later::ItemDb::ExistePtr.Install(ItemDb::ExistePtr);
    later::ItemDb::BorraDatosLiq.Install(ItemDb::BorraDatosLiq);
    later::frmDescrip::Nueva.Install(NuevaDescrip);
    later::FItem::InitForm.Install(FItem::InitForm);
    later::FItem::SetItemIndicadoresTercOrganismo.Install(
        [](forms::Form& item) { static_cast<FItem&>(item).SetItemIndicadoresTercOrganismo(); });
    later::frmConCodProd::InitForm.Install(AbreConCodProd);
    // The return type is written out because the entry deals in forms::Form&. Without it the
    // lambda would deduce a plain frmSufijos and return a copy instead of the shared window that
    // EligeSufijos works on.
    later::frmSufijos::Ventana.Install([]() -> forms::Form& { return frmSufijos::Ventana(); });
    later::FItem::CargoSubItm.Install([](forms::Form& f) { Item(f).CargoSubItm(); });
    later::FItem::SbtWhitCodEan.Install([](forms::Form& f) { return Item(f).SbtWhitCodEan(); });
    later::FItem::CargoRtlyDSN.Install([](forms::Form& f) { Item(f).CargoRtlyDSN(); });
    // The entry's name differs from the method's: HabSBT leads to HabilitaSubItems, and the flag
    // passes through unchanged. HabInfCpl and HabCanc below are renamed in the same way, to
    // HabilitaInfCpl and SolapaCancelaciones.
    later::FItem::HabSBT.Install([](forms::Form& f, bool h) { Item(f).HabilitaSubItems(h); });
    later::FItem::Actualiza_SBT.Install([](forms::Form& f) { return Item(f).Actualiza_SBT(); });
    later::FItem::ValidaSubItems.Install([](forms::Form& f) { return Item(f).ValidaSubItems(); });
    later::FItem::InvalidaLlamadoEDT.Install([](forms::Form& f) { Item(f).InvalidaLlamadoEDT(); });
    // The complementary-information and benefits tabs.
    later::FItem::CargaInfoAd.Install([](forms::Form& f) { Item(f).CargaInfoAd(); });
    later::FItem::Actualiza_CPL.Install([](forms::Form& f) { return Item(f).Actualiza_CPL(); });
    // cancel is taken by reference, so the method's refusal reaches the caller; taken by value it
    // would be lost in the lambda.
    later::FItem::AcCzcp_Validate.Install(
        [](forms::Form& f, bool& cancel) { Item(f).AcCzcp_Validate(cancel); });
    later::FItem::HabInfCpl.Install([](forms::Form& f, bool h) { Item(f).HabilitaInfCpl(h); });
    later::FItem::CargaVentajas.Install([](forms::Form& f) { Item(f).CargaVentajas(); });
    later::FItem::Actualiza_SRG.Install([](forms::Form& f) { return Item(f).Actualiza_SRG(); });
    // AplicaTipoItem calls this entry after the cancellation and agency ones. The method looks up
    // its own GEA row, so it does not need the recordset that AplicaTipoItem has closed by then.
    later::FItem::SetItemIndicadoresVen.Install(
        [](forms::Form& f) { Item(f).SetItemIndicadoresVen(); });
    // The routine takes the item form's real type, which the entry cannot name, so the cast is
    // made here and the writer's result is returned. Actualiza_DSN, Actualiza_DCN, Actualiza_CID
    // and Actualiza_AFI follow the same pattern.
    later::BatchFnc::Actualiza_RTL.Install(
        [](forms::Form& f) { return BatchFnc::Actualiza_RTL(Item(f)); });
    later::BatchFnc::Actualiza_DSN.Install(
        [](forms::Form& f) { return BatchFnc::Actualiza_DSN(Item(f)); });
    later::BatchFnc::ValidaDescYRotuloBatch.Install(BatchFnc::ValidaDescYRotuloBatch);
    // The description dialog's buffer, the validated mark and the catalogue cache.
    later::FDescItem::DescArt.Install([](forms::Form& f) { return Item(f).DescItem().gDescArt; });
    // Reads through DescItem(), which builds and loads the dialog if it has not been used yet. The
    // lambda returns by value, so a later change to the dialog's buffer does not reach a text
    // already handed out.
    later::FDescItem::CodRotulo.Install(
        [](forms::Form& f) { return Item(f).DescItem().gCodRotulo; });
    later::FDescItem::ValRotulo.Install(
        [](forms::Form& f) { return Item(f).DescItem().gValRotulo; });
    // The three setters write straight into the dialog's buffer. They neither check the text nor
    // touch gVal, so a caller that changes the description has to set the validated mark itself
    // through SetDescValida.
    later::FDescItem::SetDescArt.Install(
        [](forms::Form& f, const std::string& v) { Item(f).DescItem().gDescArt = v; });
    later::FDescItem::SetCodRotulo.Install(
        [](forms::Form& f, const std::string& v) { Item(f).DescItem().gCodRotulo = v; });
    later::FDescItem::SetValRotulo.Install(
        [](forms::Form& f, const std::string& v) { Item(f).DescItem().gValRotulo = v; });
    later::FDescItem::Val.Install([](forms::Form& f) { return Item(f).DescItem().gVal; });
    // Takes no form and works on the one that FItem::Actual() returns. With no item form open the
    // mark is dropped without an error, since there is no dialog to hold it.
    later::FItem::SetDescValida.Install([](bool v) {
        if (FItem* f = FItem::Actual()) f->DescItem().gVal = v;
    });
    later::FItem::QuitaProducto.Install([](forms::Form& f, const std::string& codigo) {
        auto productos = Item(f).gCatalogo->Productos();
        // Looked up first, so asking to remove a code that is not in the cache does nothing: with
        // A and B held, removing C leaves both.
        if (productos->FindObj(codigo)) productos->Remove(rt::Variant(codigo));
    });
    // Done before the Nuevo entry is filled, so the class is registered by the time a caller can
    // ask com::Create for it.
    tiravo::RegisterClasses();
    // This is where FItem::SetSufijos gets its validator. No instance is kept here: the request
    // goes to com::Create at each call, and the caller owns a share of what it returns.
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
    // The cancellations tab and the DCN writer.
    later::FItem::CargaCancel.Install([](forms::Form& f) { Item(f).CargaCancel(); });
    // BSufijos_Click calls this when the item's suffixes change, so that cancellations checked
    // against the former suffixes do not stand.
    later::FItem::InvalidaCancelaciones.Install(
        [](forms::Form& f) { Item(f).InvalidaCancelaciones(); });
    later::FItem::ExisteRegEnCanc.Install(
        [](forms::Form& f, const std::string& iddt) { return Item(f).ExisteRegEnCanc(iddt); });
    later::FItem::SetItemIndicadoresCancs.Install(
        [](forms::Form& f) { Item(f).SetItemIndicadoresCancs(); });
    later::FItem::HabilitarCancelaciones.Install(
        [](forms::Form& f) { Item(f).HabilitarCancelaciones(); });
    later::FItem::HabCanc.Install([](forms::Form& f, bool h) { Item(f).SolapaCancelaciones(h); });
    later::BatchFnc::Actualiza_DCN.Install(
        [](forms::Form& f) { return BatchFnc::Actualiza_DCN(Item(f)); });
    // Takes the declaration number and four texts, and no form, unlike the Actualiza_DCN entry
    // above. All five are passed on in the same order.
    later::BatchFnc::Actualiza_DCP.Install(
        [](const std::string& iddt, const std::string& cupoL, const std::string& descCupoL,
           const std::string& cupoV, const std::string& descCupoV) {
            return BatchFnc::Actualiza_DCP(iddt, cupoL, descCupoL, cupoV, descCupoV);
        });
    // The item field rules.
    later::BatchFnc::ValidaCartCalDst.Install(
        [](const std::string& v, std::string& c) { return BatchFnc::ValidaCartCalDst(v, c); });
    later::BatchFnc::ValidaCartPagReg.Install(BatchFnc::ValidaCartPagReg);
    later::BatchFnc::ValidaCartUso.Install(BatchFnc::ValidaCartUso);
    later::BatchFnc::ValidaCartPayOri.Install(BatchFnc::ValidaCartPayOri);
    later::BatchFnc::ValidaCartPayPrc.Install(BatchFnc::ValidaCartPayPrc);
    later::BatchFnc::ValidaNartPrdFin.Install(BatchFnc::ValidaNartPrdFin);
    later::BatchFnc::ValidaLista.Install(BatchFnc::ValidaLista);
    later::BatchFnc::ValidaCartTyp.Install(BatchFnc::ValidaCartTyp);
    later::BatchFnc::ValidaNartext.Install(BatchFnc::ValidaNartext);
    later::BatchFnc::ValidaIespNalgat.Install(BatchFnc::ValidaIespNalgat);
    later::BatchFnc::ValidaEAN.Install(BatchFnc::ValidaEAN);
    later::BatchFnc::ValidaMartFob.Install(BatchFnc::ValidaMartFob);
    later::BatchFnc::ValidaMartAss.Install(BatchFnc::ValidaMartAss);
    later::BatchFnc::ValidaMartFle.Install(BatchFnc::ValidaMartFle);
    later::BatchFnc::ValidaMartCoefic.Install(BatchFnc::ValidaMartCoefic);
    later::BatchFnc::ValidaMartAjuInc.Install(BatchFnc::ValidaMartAjuInc);
    later::BatchFnc::ValidaMartAjuDed.Install(BatchFnc::ValidaMartAjuDed);
    later::BatchFnc::ValidaMartInsTmp.Install(BatchFnc::ValidaMartInsTmp);
    later::BatchFnc::ValidaMartInsCon.Install(BatchFnc::ValidaMartInsCon);
    later::BatchFnc::ValidaCartUntOfi.Install(BatchFnc::ValidaCartUntOfi);
    later::BatchFnc::ValidaUMM.Install(BatchFnc::ValidaUMM);
    later::BatchFnc::ValidaQartUntDcl.Install(BatchFnc::ValidaQartUntDcl);
    later::BatchFnc::ValidaQartUntEst.Install(BatchFnc::ValidaQartUntEst);
    later::BatchFnc::ValidaQartKgrNet.Install(BatchFnc::ValidaQartKgrNet);
    later::BatchFnc::ValidaMsbtFob.Install(BatchFnc::ValidaMsbtFob);
    later::BatchFnc::ValidaSCant.Install(BatchFnc::ValidaSCant);
    later::BatchFnc::ValidaSCantEsp.Install(BatchFnc::ValidaSCantEsp);
    later::BatchFnc::ValidaQsbtUntEst.Install(BatchFnc::ValidaQsbtUntEst);
    // The rule reports its failure as text while the entry promises a number, so the lambda
    // converts it. On success regla is not written, and the caller must not read a result from it.
    later::BatchFnc::ValidaMontosItem.Install(
        [](const rt::Decimal& fob, const rt::Decimal& ajuDed, const rt::Decimal& ajuInc,
           const rt::Decimal& kilos, const std::string& untDcl, const rt::Decimal& qDcl,
           const std::string& untEst, const rt::Decimal& qEst, const std::string& untEsp,
           const rt::Decimal& qEsp, int32_t& regla) {
            // Starts as "0" so that a failure which sets no code still converts, giving regla 0.
            std::string codigo = "0";
            if (BatchFnc::ValidaMontosItem(fob, ajuDed, ajuInc, kilos, untDcl, qDcl, untEst, qEst,
                                           untEsp, qEsp, codigo))
                return true;
            // A codigo of "27" becomes 27. std::stoi throws when the text does not begin with a
            // number, so the rule has to leave digits there.
            regla = std::stoi(codigo);
            return false;
        });
    later::BatchFnc::ValidaPosicion.Install([](std::string& posicion, std::string& unidadEst,
                                               std::string& conSufijos, std::string& unidadEsp,
                                               std::string& descripcion, std::string& error) {
        // The rule has more outputs than the entry offers. These three strings receive the surplus
        // and are discarded on return. Mind the order in the call: fecha comes second, mym sits
        // before descripcion and titulo is last, and since they are strings a swapped pair would
        // still compile.
        std::string fecha, mym, titulo;
        return BatchFnc::ValidaPosicion(posicion, fecha, unidadEst, conSufijos, unidadEsp, mym,
                                        descripcion, error, titulo);
    });
    // The batch item results writer and the writers the item store shares with it.
    later::BatchFnc::GuardaResultadosItem.Install(BatchFnc::GuardaResultadosItem);
    later::BatchFnc::ActualizaResultadosART.Install(BatchFnc::ActualizaResultadosART);
    later::BatchFnc::Actualiza_DSC.Install(BatchFnc::Actualiza_DSC);
    later::BatchFnc::Actualiza_SVL.Install(BatchFnc::Actualiza_SVL);
    later::BatchFnc::Actualiza_SBT_ITEM.Install(BatchFnc::Actualiza_SBT_ITEM);
    // The prior-intervention query ("Intervención previa", and for one declaration).
    later::frmConTerOrg::Show.Install([](forms::Form& owner) { AbreConTerOrg(owner); });
    // AbreConTerOrg is overloaded, and the lambdas choose the version: the Show entry passes only
    // the owner, this one adds the declaration to query.
    later::frmConTerOrg::CallTerOrgFrm.Install(
        [](const std::string& iddt, forms::Form& owner) { AbreConTerOrg(iddt, owner); });
    // The item state switch and the shared item routines.
    later::BatchFnc::SetItemModif.Install(BatchFnc::SetItemModif);
    later::BatchFnc::PartirTexto.Install(BatchFnc::PartirTexto);
    later::BatchFnc::MontoSuspension.Install(BatchFnc::MontoSuspension);
    later::BatchFnc::MatchInfoEANItem.Install(BatchFnc::MatchInfoEANItem);
    // The field rules the total validation's checks reach through entries.
    later::BatchFnc::ExistePayOri.Install(BatchFnc::ExistePayOri);
    later::BatchFnc::ValidaCzcp.Install(BatchFnc::ValidaCzcp);
    // Used by the benefits tab both when a code is typed and when ValidaVentajas checks the list,
    // so the two apply the same rule.
    later::BatchFnc::ValidaVentaja.Install(BatchFnc::ValidaVentaja);
    later::BatchFnc::ValidaCzcpItem.Install(BatchFnc::ValidaCzcpItem);
    // CargaVentajas takes the description of a stored code from here, since it reads only the code
    // from the SRG row.
    later::BatchFnc::GetVentajaLbl.Install(BatchFnc::GetVentajaLbl);
    later::BatchFnc::ValidaPresencia.Install(BatchFnc::ValidaPresencia);
    later::BatchFnc::ValidaFormatoNCM.Install(BatchFnc::ValidaFormatoNCM);
    later::BatchFnc::ValidaQafiCanc.Install(BatchFnc::ValidaQafiCanc);
    // The item upload and the cover difference absorption of the documents frame.
    later::BatchFnc::EnviaItem.Install(BatchFnc::EnviaItem);
    later::BatchFnc::AjustaDiferenciasCaratula.Install(BatchFnc::AjustaDiferenciasCaratula);
    // The cover's amounts prorated to the open item form's item.
    later::BatchFnc::ProrrateaMontosItem.Install(
        [](const rt::Decimal& fob, rt::Decimal& seguro, rt::Decimal& flete, rt::Decimal& ajuInc,
           rt::Decimal& ajuDed, rt::Decimal& unitario, const rt::Decimal& cantidad,
           const std::string& nartext) {
            FItem* f = FItem::Actual();
            // Unlike SetDescValida, this cannot go on without a form, because the amounts would
            // have no item to be prorated to. It raises error 91 before f is used.
            if (!f)
                rt::Raise(91, "BatchFnc.ProrrateaMontosItem",
                          "Object variable or With block variable not set");
            BatchFnc::ProrrateaMontosItem(f->gAraCall, fob, seguro, flete, ajuInc, ajuDed, unitario,
                                          cantidad, nartext);
        });
    // The certificate lines and inputs bought locally: loaders, writers and checks.
    later::FItem::CargaCtc.Install([](forms::Form& f) { Item(f).CargaCtc(); });
    later::FItem::CargaAfi.Install([](forms::Form& f) { Item(f).CargaAfi(); });
    later::BatchFnc::Actualiza_CID.Install(
        [](forms::Form& f) { return BatchFnc::Actualiza_CID(Item(f)); });
    later::BatchFnc::Actualiza_AFI.Install(
        [](forms::Form& f) { return BatchFnc::Actualiza_AFI(Item(f)); });
    later::BatchFnc::ValidaInsumosPlaza.Install(BatchFnc::ValidaInsumosPlaza);
    later::BatchFnc::ValidaCertificadosCtc.Install(BatchFnc::ValidaCertificadosCtc);
    later::BatchFnc::ExisteCtc.Install(BatchFnc::ExisteCtc);
    later::BatchFnc::ExisteCancel.Install(BatchFnc::ExisteCancel);
    later::BatchFnc::ValidaIddtApu.Install(BatchFnc::ValidaIddtApu);
    later::BatchFnc::ValidaQartUntApu.Install(BatchFnc::ValidaQartUntApu);
    later::BatchFnc::ExisteInsPlz.Install(BatchFnc::ExisteInsPlz);
    // The item form's and the total validation's cancellation checks.
    later::BatchFnc::ValidaCancelaciones.Install(
        [](forms::Form& f, const std::string& fecha, const std::string& posicion,
           const std::string& untDcl, const rt::Decimal& qartUntDcl, int16_t post,
           const std::string& cStaDbk, ::CCtc& ctc, const std::string& tipoItem,
           const std::string& payOri, const std::string& payPrc, const rt::Decimal& unitario,
           const std::string& untEst, const rt::Decimal& qartUntEst, const std::string& uso,
           const std::string& sufijos) {
            // Casts to the interface and not to FItem, because the post-shipment item form calls
            // this check too. The two types are unrelated, so the cast must be dynamic; a form
            // that does not implement IFormaCancelaciones makes it throw std::bad_cast. post
            // arrives as a number and becomes a flag: 0 gives false, while 1 or -1 gives true.
            return BatchFnc::ValidaCancelaciones(dynamic_cast<IFormaCancelaciones&>(f), fecha,
                                                 posicion, untDcl, qartUntDcl, post != 0, cStaDbk,
                                                 ctc, tipoItem, payOri, payPrc, unitario, untEst,
                                                 qartUntEst, uso, sufijos);
        });
    later::BatchFnc::ValidaCancelacionesBatch.Install(BatchFnc::ValidaCancelacionesBatch);
    // Moves the form from first place in the entry to last in the routine. orden and expediente
    // are passed by reference, so changes that the check makes to them reach the caller.
    later::BatchFnc::ValInsumoProducto.Install(
        [](forms::Form& f, std::string& orden, std::string& expediente) {
            return BatchFnc::ValInsumoProducto(orden, expediente, f);
        });
    later::BatchFnc::ResaltaFila.Install(BatchFnc::ResaltaFila);
    // The total validation (F11).
    later::frmBatch::InitForm.Install(frmBatch::InitForm);
}

}  // namespace items
