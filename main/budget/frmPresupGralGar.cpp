// The general budget's guarantees tab: guarantee lines checked on the server ("sd_gar")
// and against the per-motive amounts of MOTMEM.LOG, and the balance to guarantee.
#include <string>

#include "budget/SolapasPresup.h"
#include "budget/ValidaGarantia.h"
#include "budget/frmPresupGral.h"
#include "budget/frmPresupGralComun.h"
#include "core/Frontera.h"
#include "forms/host.h"
#include "rt/error.h"

namespace budget {

using namespace presupgral;

// The arguments are positional, so their order must follow what SolapaGar expects. Each handler
// builds its helper here from the form's own controls.
presupgral::SolapaGar frmPresupGral::Gar() {
    return {AcCLGPGAR, AcCLGPMGA, AcMLGPIMPGAR, LVGar, LaTotGar, BInsGar, BBorGar, BConsGar};
}

void frmPresupGral::SetIngresoGar() {
    Gar().EstadoIngreso();
}

void frmPresupGral::SetGarModif() {
    Gar().EstadoModif();
}

void frmPresupGral::AcCLGPMGA_ValidateText(bool& cancel) {
    Gar().ValidaMotivo(cancel);
}

void frmPresupGral::AcMLGPIMPGAR_ValidateText(bool& cancel) {
    // Zero is refused as well as negative amounts. On success cancel keeps the value the caller
    // passed in, since it is only written on failure.
    if (Catalogo::ValorDecimal(AcMLGPIMPGAR.Text()) <= rt::Decimal()) {
        Catalogo::MsgError(5021);
        cancel = true;
    }
}

void frmPresupGral::BInsGar_Click() {
    forms::Hourglass reloj;
    try {
        presupgral::SolapaGar solapa = Gar();
        if (!solapa.ListaParaValidar(reloj)) return;
        // This is the member below, which gathers the arguments from the controls, not the free
        // function of the same name.
        if (ValidaGarantia()) {
            const rt::Decimal monto = Catalogo::ValorDecimal(AcMLGPIMPGAR.Text());
            // The amount goes in twice, as a decimal and as text with a comma and no grouping:
            // 1234.56 is passed as "1234,56".
            solapa.AgregaLinea(monto, TextoRegional(monto));
        }
        AplicaReglaOk();
    } catch (const rt::Error& e) {
        reloj.Normal();
        Frontera::MuestraError(e);
    }
}

bool frmPresupGral::ValidaGarantia() {
    // The budget:: qualifier is needed, since the unqualified name would find this member instead
    // of the free function. The balance is read back from its label, so the caption must stay
    // readable as a number.
    return budget::ValidaGarantia({AcCLGPGAR.Text(), AcCLGPMGA.Text(),
                                   Catalogo::ValorDecimal(AcMLGPIMPGAR.Text()), Saldo(LaTotGar),
                                   CuitTitular(), gTipcmaDol});
}

void frmPresupGral::BBorGar_Click() {
    SetMousePointer(forms::MousePointer::Hourglass);
    try {
        // The Ok rule is applied again only when BorraLinea reports success.
        if (Gar().BorraLinea()) AplicaReglaOk();
    } catch (const rt::Error& e) {
        SetMousePointer(forms::MousePointer::Default);
        Frontera::MuestraError(e);
    }
    SetMousePointer(forms::MousePointer::Default);
}

void frmPresupGral::LVGar_DblClick() {
    try {
        forms::ListItem* fila = Gar().LineaAModificar();
        if (!fila) return;
        SetGarModif();
        AcCLGPGAR.SetText(fila->Text());
        AcCLGPMGA.SetText(fila->SubItem(1));
        AcCLGPGAR.SetIsTextOk(true);
        AcCLGPMGA.SetIsTextOk(true);
        // The edit box is filled from column 2, while the amount handed back to the motive and to
        // the balance below is column 3.
        AcMLGPIMPGAR.SetText(rt::Format(Catalogo::ValorDecimal(fila->SubItem(2)), "#,###0.00"));
        const rt::Decimal monto = Catalogo::ValorDecimal(fila->SubItem(3));
        // The motive takes its amount back first; if that fails, the row and the balance stay as
        // they were.
        if (!DevuelveMotMem(fila->SubItem(1), monto)) return;
        // Taking a line out for editing frees its amount: a balance of 100.00 and a line of 50.00
        // give 150.00. The row is removed only afterwards, since its values are read through fila.
        LaTotGar.SetCaption(Miles(Saldo(LaTotGar) + monto));
        LVGar.RemoveItem(fila->Index());
        Enfoca(AcMLGPIMPGAR);
        AplicaReglaOk();
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

void frmPresupGral::BConsGar_Click() {
    try {
        Gar().Consulta(CuitTitular(), NombreTitular(), *this);
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

}  // namespace budget
