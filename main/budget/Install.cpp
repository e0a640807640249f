/*
 * Binds this group's budget routines to the later:: entry points, through which earlier groups
 * reach them without naming this group's classes. A routine is bound directly where its signature
 * fits, or through a lambda that narrows a generic form or interface to the concrete class. Form
 * lifetimes differ: the tariff query and the general budget are locals that live for one call,
 * while the manual liquidation form is shared and outlasts its call until the separate Unload
 * entry runs.
 */
#include "budget/Install.h"

#include <string>

#include "budget/BPresGralDb.h"
#include "budget/BPrgn.h"
#include "budget/BPrgnCalculo.h"
#include "budget/CLitMen.h"
#include "budget/FrmLMan.h"
#include "budget/PresupItem.h"
#include "budget/frmConPosAra.h"
#include "budget/frmPresupGral.h"
#include "budget/frmPresupLQA.h"
#include "core/later/BPresGralDb.h"
#include "core/later/FItem.h"
#include "core/later/FrmLMan.h"
#include "core/later/Presupuesto.h"
#include "core/later/frmConPosAra.h"
#include "core/later/frmPresupGral.h"
#include "dorquin/dorquin.h"
#include "items/FItem.h"

namespace budget {

namespace {

// A reference cast throws std::bad_cast for a form of another class, so a wrong owner fails here,
// before the routine starts.
items::FItem& Item(forms::Form& f) {
    return dynamic_cast<items::FItem&>(f);
}

budget::frmPresupLQA& Vista(forms::Form& f) {
    return dynamic_cast<budget::frmPresupLQA&>(f);
}

// The cover budget lists and the cover tariff request's inputs.
void InstalaCalculo() {
    later::BPrgn::CargaConceptos.Install(
        [](later::IPresupGral& p, forms::Form& v) { BPrgn::CargaConceptos(p, Vista(v)); });
    later::BPrgn::CargaBeneficios.Install(
        [](later::IPresupGral& p, forms::Form& v) { BPrgn::CargaBeneficios(p, Vista(v)); });
    later::BPrgn::CargaDocumentos.Install(
        [](later::IPresupGral& p, forms::Form& v) { BPrgn::CargaDocumentos(p, Vista(v)); });
    later::BPrgn::CargaCertInsp.Install(BPrgn::CargaCertInsp);
    later::BPrgn::PrgnAraCalcula.Install(BPrgn::PrgnAraCalcula);
    later::BPrgn::FacturaPresentada.Install(BPrgn::FacturaPresentada);
    later::BPrgn::DocTransportePresentado.Install(BPrgn::DocTransportePresentado);
    later::BPrgn::DocsNoPresentados.Install(BPrgn::DocsNoPresentados);
    later::BPrgn::NatEmbalaje.Install(BPrgn::NatEmbalaje);
    later::BPrgn::TipoTraslado.Install(BPrgn::TipoTraslado);
}

}  // namespace

void Install() {
    InstalaCalculo();
    later::FItem::BPresup_Click.Install(
        [](forms::Form& f) { PresupItem::De(Item(f)).BPresup_Click(); });
    later::FItem::LimpiaVedidoz.Install([](forms::Form& f) { LimpiaVedidoz(Item(f)); });
    later::frmConPosAra::InitForm.Install([](forms::Form& owner) {
        frmConPosAra consulta;
        consulta.Load();
        consulta.InitForm(&owner);
        consulta.Unload();
    });
    later::frmConPosAra::EligePosicion.Install([](forms::Form& owner, const std::string& posicion) {
        frmConPosAra consulta;
        consulta.Load();
        consulta.dqnFecha.SetTypeUse(dorquin::CK_TypeUse::TStriking);
        consulta.dqnCod.SetText(posicion);
        consulta.InitForm(&owner);
        // The answer is taken into a local string before Unload, so it does not depend on what the
        // form keeps once unloaded.
        std::string elegida = consulta.gpPosAran;
        consulta.Unload();
        return elegida;
    });

    // The general budget's engine.
    later::BPresGralDb::ChequeaPrgn.Install(BPresGralDb::ChequeaPrgn);
    later::BPresGralDb::VerifDDTPrgn.Install(BPresGralDb::VerifDDTPrgn);
    later::BPrgn::CalculaMultaPlazo.Install(BPrgn::CalculaMultaPlazo);
    later::BPrgn::CargaLqaLit.Install(
        [](const std::string& iddt, later::ILitMen& lista, later::IPresupGral& presup) {
            // The routine gets just these two values of the budget, not the budget itself; the
            // list must really be a CLitMen, or the cast throws.
            BPrgn::DatosPresup datos{presup.gTiptaxG(), presup.gRsDDT().Value("QDDTREGSUS")};
            return BPrgn::CargaLqaLit(iddt, dynamic_cast<CLitMen&>(lista), datos);
        });
    // The general budget form, unloaded when it returns.
    later::frmPresupGral::InitPrgn.Install(
        [](int16_t modo, bool vedidoz, const std::string& cuit, forms::Form& owner) {
            frmPresupGral presupuesto;
            presupuesto.gModo = modo;
            presupuesto.gVedidozFlag = vedidoz;
            presupuesto.gCuitImpExp = cuit;
            const bool ok = presupuesto.InitPrgn(owner);
            // The result is already held in ok, and the check avoids unloading a form that
            // InitPrgn left unloaded.
            if (presupuesto.IsLoaded()) presupuesto.Unload();
            return ok;
        });
    // The manual liquidation form of the tariff call; it stays loaded until Unload.
    later::FrmLMan::InitForm.Install([](items::CAraCall& src, const std::string& quien,
                                        std::string& norma, const std::string& tipo, bool& aceptado,
                                        int32_t& filas) {
        FrmLMan& f = FrmLManActual();
        // Only the address is stored, so the caller's item must outlive the form's use of it.
        f.gAraSrc = &src;
        // Local copies of the const inputs: whatever InitForm writes to them is dropped, while
        // norma and aceptado go straight back to the caller.
        std::string llamado = quien, tipoLiq = tipo;
        f.InitForm(llamado, norma, tipoLiq, aceptado);
        // The row count is read while the form is still loaded, whether or not the user accepted.
        filas = f.lstLiq.ItemCount();
    });
    later::FrmLMan::Unload.Install([] { UnloadFrmLMan(); });
}

}  // namespace budget
