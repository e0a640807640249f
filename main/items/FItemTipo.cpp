// Applying an item type to the item form: the usage of the header, amount, certificate,
// cancellation, agency and advantage fields and of the tab buttons.
#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/later/Certificados.h"
#include "core/later/FItem.h"
#include "items/FItem.h"
#include "items/Indicadores.h"

namespace items {

bool FItem::AplicaTipoItem() {
    ado::RecordsetPtr gea;
    if (!SetItemIndicadoresCab(*this, gea)) return false;
    SetItemIndicadoresMon(*this, gea);
    gea->Close();

    std::string fecha;
    const bool conCertificados = Catalogo::StaRctc(fecha, Globales::gTipoDest);
    BMain::AplicaIndicador(AcCtc, conCertificados ? "F" : "P");
    // Tab 6 when the declaration's motive requires certificates (never while the
    // certificate group is not installed), tab 7 when the destination type admits one.
    TInfo_.SetTabEnabled(6, later::CtcFnc::VerifIngCtc.Disponible() &&
                                later::CtcFnc::VerifIngCtc(Globales::gIddt, ""));
    TInfo_.SetTabEnabled(7, conCertificados);
    later::FItem::SetItemIndicadoresCancs(*this);
    later::FItem::SetItemIndicadoresTercOrganismo(*this);
    later::FItem::SetItemIndicadoresVen(*this);

    const bool conSubitems = LVSItem.ItemCount() > 0;
    cmdCopySuf.SetEnabled((conSubitems || gModo == 2) && gAraCall.PosTieneSuf);
    for (dorquin::Dorquin* c : {&acFob, &dqnQsbtUntEst, &AcSCant, &AcSCantEsp, &AcMcpl, &AcCzcp})
        BMain::AplicaIndicador(*c, "F");
    for (forms::CommandButton* b : {&BInsertar, &BBaja, &BInsSbt, &BBajSbt}) b->SetEnabled(true);
    using dorquin::CK_TypeUse;
    if (conSubitems) {
        for (dorquin::Dorquin* c : {&AcQartuntest, &AcQartunde, &AcQartuntdcl, &AcMartfob})
            c->SetTypeUse(CK_TypeUse::TStriking);
        if (AcCartuntdcl.Text() == "01") AcQartkgrnet.SetTypeUse(CK_TypeUse::TStriking);
    }
    if (!gAraCall.PorcAJUINC.IsZero()) AcMartajuinc.SetTypeUse(CK_TypeUse::TStriking);
    if (!gAraCall.PorcAJUDED.IsZero()) AcMartjuded.SetTypeUse(CK_TypeUse::TStriking);
    if (!conCertificados) {
        gAraCall.CTC = CCtc{};
        BMain::AplicaIndicador(AcCtc, "P");
    }
    return true;
}

}  // namespace items
