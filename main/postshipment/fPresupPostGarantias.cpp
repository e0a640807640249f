// fPresupPost's guarantee tab: guarantee lines checked by the general budget's guarantee
// check (server and MOTMEM.LOG) for the declaration's exporter, and the balance to
// guarantee.
#include "budget/ValidaGarantia.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/later/frmConGtias.h"
#include "forms/host.h"
#include "postshipment/fPresupPost.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"

using dorquin::CK_TypeUse;

namespace {

std::string MilesGar(const rt::Decimal& d) {
    return rt::Format(d, "#,##0.00");
}

rt::Decimal SaldoGar(const forms::Label& l) {
    return Catalogo::ValorDecimal(l.Caption());
}

void EnfocaGar(forms::Control& c) {
    if (c.CanReachFocus()) c.SetFocus();
}

std::string TituloErrorGar() {
    return Recursos::LoadResString(Recursos::kSistema) + " - Error";
}

}  // namespace

void fPresupPost::AplicaReglaOk() {
    BOk.SetEnabled(SaldoGar(LaTotSubCta).IsZero() && SaldoGar(LaTotGar).IsZero() &&
                   SaldoGar(LaSaldoPes).IsZero());
}

void fPresupPost::SetIngresoGar() {
    for (dorquin::Dorquin* d : {&AcCLGPGAR, &AcCLGPMGA, &AcMLGPIMPGAR}) {
        d->SetTypeUse(CK_TypeUse::TOptional);
        d->SetText("");
        d->SetIsTextOk(false);
    }
    BInsGar.SetEnabled(true);
    BConsGar.SetEnabled(true);
    BBorGar.SetEnabled(LVGar.ItemCount() > 0);
}

void fPresupPost::SetGarModif() {
    for (dorquin::Dorquin* d : {&AcCLGPGAR, &AcCLGPMGA}) {
        d->SetTypeUse(CK_TypeUse::TStriking);
        d->SetText("");
        d->SetIsTextOk(true);
    }
    AcMLGPIMPGAR.SetTypeUse(CK_TypeUse::TObligatory);
    AcMLGPIMPGAR.SetText("");
    AcMLGPIMPGAR.SetIsTextOk(true);
    BInsGar.SetEnabled(true);
    BBorGar.SetEnabled(LVGar.ItemCount() > 0);
}

void fPresupPost::AcCLGPMGA_ValidateText(bool& cancel) {
    ado::RecordsetPtr rs;
    std::string fecha;
    const bool hay = Globales::DataBase().ValidaRef("mga", "cmga", AcCLGPMGA.Text(), fecha,
                                                    "dmgaeff", "dmgafin", rs);
    if (rs) rs->Close();
    if (!hay) {
        Catalogo::MsgError(2306);
        cancel = true;
    }
}

void fPresupPost::BInsGar_Click() {
    forms::Hourglass reloj;
    try {
        if (AcCLGPGAR.Text().empty()) {
            EnfocaGar(AcCLGPGAR.TypeUse() == CK_TypeUse::TStriking ? AcMLGPIMPGAR : AcCLGPGAR);
            return;
        }
        if (AcCLGPMGA.Text().empty()) {
            EnfocaGar(AcCLGPMGA.TypeUse() == CK_TypeUse::TStriking ? AcMLGPIMPGAR : AcCLGPMGA);
            return;
        }
        if (AcMLGPIMPGAR.Text().empty()) {
            EnfocaGar(AcMLGPIMPGAR);
            return;
        }
        for (int i = 1; i <= LVGar.ItemCount(); ++i)
            if (LVGar.Item(i).Text() == AcCLGPGAR.Text()) {
                reloj.Normal();
                Catalogo::MsgError(4030);
                return;
            }
        const rt::Decimal monto = Catalogo::ValorDecimal(AcMLGPIMPGAR.Text());
        if (budget::ValidaGarantia({AcCLGPGAR.Text(), AcCLGPMGA.Text(), monto, SaldoGar(LaTotGar),
                                    gNddtimmioe, gTipcmaDol})) {
            forms::ListItem& fila = LVGar.AddItem(AcCLGPGAR.Text());
            fila.SetSubItem(1, AcCLGPMGA.Text());
            fila.SetSubItem(2, MilesGar(monto));
            fila.SetSubItem(3, AcMLGPIMPGAR.Text());
            BBorGar.SetEnabled(true);
            LaTotGar.SetCaption(MilesGar(SaldoGar(LaTotGar) - monto));
            SetIngresoGar();
            EnfocaGar(AcCLGPGAR);
        }
        AplicaReglaOk();
    } catch (const rt::Error& e) {
        reloj.Normal();
        Frontera::MuestraError(e, TituloErrorGar());
    }
}

void fPresupPost::BBorGar_Click() {
    forms::Hourglass reloj;
    try {
        forms::ListItem* fila = LVGar.SelectedItem();
        if (!fila) {
            BBorGar.SetEnabled(false);
            return;
        }
        const rt::Decimal monto = Catalogo::ValorDecimal(fila->SubItem(3));
        if (!budget::DevuelveMotMem(fila->SubItem(1), monto)) return;
        LaTotGar.SetCaption(MilesGar(SaldoGar(LaTotGar) + monto));
        LVGar.RemoveItem(fila->Index());
        if (LVGar.ItemCount() == 0) BBorGar.SetEnabled(false);
        AplicaReglaOk();
    } catch (const rt::Error& e) {
        reloj.Normal();
        Frontera::MuestraError(e, TituloErrorGar());
    }
}

void fPresupPost::LVGar_DblClick() {
    try {
        forms::ListItem* fila = LVGar.SelectedItem();
        if (!fila || (!AcCLGPGAR.Text().empty() && !AcCLGPMGA.Text().empty() &&
                      !AcMLGPIMPGAR.Text().empty()))
            return;
        SetGarModif();
        bool cancel = false;
        AcCLGPGAR.SetText(fila->Text());
        AcCLGPGAR.NewValidate(cancel);
        cancel = false;
        AcCLGPMGA.SetText(fila->SubItem(1));
        AcCLGPMGA.NewValidate(cancel);
        AcMLGPIMPGAR.SetText(rt::Format(Catalogo::ValorDecimal(fila->SubItem(2)), "#,###0.00"));
        const rt::Decimal monto = Catalogo::ValorDecimal(fila->SubItem(3));
        LaTotGar.SetCaption(MilesGar(SaldoGar(LaTotGar) + monto));
        if (!budget::DevuelveMotMem(fila->SubItem(1), monto)) return;
        LVGar.RemoveItem(fila->Index());
        EnfocaGar(AcMLGPIMPGAR);
        AplicaReglaOk();
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e, TituloErrorGar());
    }
}

void fPresupPost::BConsGar_Click() {
    try {
        const later::frmConGtias::Garantia g =
            later::frmConGtias::Consulta(gNddtimmioe, gLddtimmioe, *this);
        if (g.gpCGAR_IGAR.empty()) return;
        AcCLGPGAR.SetText(g.gpCGAR_IGAR);
        AcCLGPMGA.SetText(g.gpCGAR_CGARMOT);
        AcCLGPGAR.SetIsTextOk(true);
        AcCLGPMGA.SetIsTextOk(true);
        const rt::Decimal disponible = Catalogo::ValorDecimal(g.gpCGAR_TOTALD);
        const rt::Decimal saldo = SaldoGar(LaTotGar);
        AcMLGPIMPGAR.SetText(MilesGar(saldo > disponible ? disponible : saldo));
        EnfocaGar(AcMLGPIMPGAR);
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e, TituloErrorGar());
    }
}
