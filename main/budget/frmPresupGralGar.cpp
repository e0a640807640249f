// The general budget's guarantees tab: guarantee lines checked on the server ("sd_gar")
// and against the per-motive amounts of MOTMEM.LOG, and the balance to guarantee.
#include <filesystem>
#include <string>

#include "budget/BPrgn.h"
#include "budget/ValidaGarantia.h"
#include "budget/frmPresupGral.h"
#include "budget/frmPresupGralComun.h"
#include "core/Frontera.h"
#include "core/UtilFnc.h"
#include "core/later/SrvBuf.h"
#include "core/later/frmConGtias.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "rt/error.h"
#include "server/TekalSrv.h"
#include "tables/TipoDest.h"

namespace budget {

using namespace presupgral;
using dorquin::CK_TypeUse;

namespace {

void Enfoca(forms::Control& c) {
    if (c.CanReachFocus()) c.SetFocus();
}

}  // namespace

void frmPresupGral::SetIngresoGar() {
    for (dorquin::Dorquin* d : {&AcCLGPGAR, &AcCLGPMGA, &AcMLGPIMPGAR}) {
        d->SetTypeUse(CK_TypeUse::TOptional);
        d->SetText("");
        d->SetIsTextOk(false);
    }
    BInsGar.SetEnabled(true);
    BConsGar.SetEnabled(true);
    BBorGar.SetEnabled(LVGar.ItemCount() > 0);
}

void frmPresupGral::SetGarModif() {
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

void frmPresupGral::AcCLGPMGA_ValidateText(bool& cancel) {
    ado::RecordsetPtr rs;
    std::string fecha;
    const bool hay =
        Db().ValidaRef("MGA", "CMGA", AcCLGPMGA.Text(), fecha, "DMGAEFF", "DMGAFIN", rs);
    if (rs) rs->Close();
    if (!hay) {
        Catalogo::MsgError(2306);
        cancel = true;
    }
}

void frmPresupGral::AcMLGPIMPGAR_ValidateText(bool& cancel) {
    if (Catalogo::ValorDecimal(AcMLGPIMPGAR.Text()) <= rt::Decimal()) {
        Catalogo::MsgError(5021);
        cancel = true;
    }
}

void frmPresupGral::BInsGar_Click() {
    forms::Hourglass reloj;
    try {
        if (AcCLGPGAR.Text().empty()) {
            Enfoca(AcCLGPGAR.TypeUse() == CK_TypeUse::TStriking ? AcMLGPIMPGAR : AcCLGPGAR);
            return;
        }
        if (AcCLGPMGA.Text().empty()) {
            Enfoca(AcCLGPMGA.TypeUse() == CK_TypeUse::TStriking ? AcMLGPIMPGAR : AcCLGPMGA);
            return;
        }
        if (AcMLGPIMPGAR.Text().empty()) {
            Enfoca(AcMLGPIMPGAR);
            return;
        }
        for (int i = 1; i <= LVGar.ItemCount(); ++i)
            if (LVGar.Item(i).Text() == AcCLGPGAR.Text()) {
                reloj.Normal();
                Catalogo::MsgError(4030);
                return;
            }
        if (ValidaGarantia()) {
            const rt::Decimal monto = Catalogo::ValorDecimal(AcMLGPIMPGAR.Text());
            forms::ListItem& fila = LVGar.AddItem(AcCLGPGAR.Text());
            fila.SetSubItem(1, AcCLGPMGA.Text());
            fila.SetSubItem(2, Miles(monto));
            fila.SetSubItem(3, TextoRegional(monto));
            BBorGar.SetEnabled(true);
            LaTotGar.SetCaption(Miles(Saldo(LaTotGar) - monto));
            SetIngresoGar();
            Enfoca(AcCLGPGAR);
        }
        AplicaReglaOk();
    } catch (const rt::Error& e) {
        reloj.Normal();
        Frontera::MuestraError(e, TituloError());
    }
}

bool frmPresupGral::ValidaGarantia() {
    return budget::ValidaGarantia({AcCLGPGAR.Text(), AcCLGPMGA.Text(),
                                   Catalogo::ValorDecimal(AcMLGPIMPGAR.Text()), Saldo(LaTotGar),
                                   CuitTitular(), gTipcmaDol});
}

void frmPresupGral::BBorGar_Click() {
    SetMousePointer(forms::MousePointer::Hourglass);
    try {
        forms::ListItem* fila = LVGar.SelectedItem();
        if (!fila) {
            BBorGar.SetEnabled(false);
        } else {
            const rt::Decimal monto = Catalogo::ValorDecimal(fila->SubItem(3));
            if (DevuelveMotMem(fila->SubItem(1), monto)) {
                LaTotGar.SetCaption(Miles(Saldo(LaTotGar) + monto));
                LVGar.RemoveItem(fila->Index());
                if (LVGar.ItemCount() == 0) BBorGar.SetEnabled(false);
                AplicaReglaOk();
            }
        }
    } catch (const rt::Error& e) {
        SetMousePointer(forms::MousePointer::Default);
        Frontera::MuestraError(e, TituloError());
    }
    SetMousePointer(forms::MousePointer::Default);
}

void frmPresupGral::LVGar_DblClick() {
    try {
        forms::ListItem* fila = LVGar.SelectedItem();
        if (!fila || (!AcCLGPGAR.Text().empty() && !AcCLGPMGA.Text().empty() &&
                      !AcMLGPIMPGAR.Text().empty()))
            return;
        SetGarModif();
        AcCLGPGAR.SetText(fila->Text());
        AcCLGPMGA.SetText(fila->SubItem(1));
        AcCLGPGAR.SetIsTextOk(true);
        AcCLGPMGA.SetIsTextOk(true);
        AcMLGPIMPGAR.SetText(rt::Format(Catalogo::ValorDecimal(fila->SubItem(2)), "#,###0.00"));
        const rt::Decimal monto = Catalogo::ValorDecimal(fila->SubItem(3));
        if (!DevuelveMotMem(fila->SubItem(1), monto)) return;
        LaTotGar.SetCaption(Miles(Saldo(LaTotGar) + monto));
        LVGar.RemoveItem(fila->Index());
        Enfoca(AcMLGPIMPGAR);
        AplicaReglaOk();
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e, TituloError());
    }
}

void frmPresupGral::BConsGar_Click() {
    try {
        const later::frmConGtias::Garantia g =
            later::frmConGtias::Consulta(CuitTitular(), NombreTitular(), *this);
        if (g.gpCGAR_IGAR.empty()) return;
        AcCLGPGAR.SetText(g.gpCGAR_IGAR);
        AcCLGPMGA.SetText(g.gpCGAR_CGARMOT);
        AcCLGPGAR.SetIsTextOk(true);
        AcCLGPMGA.SetIsTextOk(true);
        const rt::Decimal disponible = Catalogo::ValorDecimal(g.gpCGAR_TOTALD);
        const rt::Decimal saldo = Saldo(LaTotGar);
        AcMLGPIMPGAR.SetText(Miles(saldo > disponible ? disponible : saldo));
        Enfoca(AcMLGPIMPGAR);
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e, TituloError());
    }
}

}  // namespace budget
