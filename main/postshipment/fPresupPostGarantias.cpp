// fPresupPost's guarantee tab: guarantee lines checked by the general budget's guarantee
// check (server and MOTMEM.LOG) for the declaration's exporter, and the balance to
// guarantee.
#include "postshipment/fPresupPost.h"

#include "budget/SolapasPresup.h"
#include "budget/ValidaGarantia.h"
#include "budget/frmPresupGralComun.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "forms/host.h"
#include "rt/error.h"
#include "rt/format.h"

using budget::presupgral::Enfoca;
using budget::presupgral::Miles;
using budget::presupgral::Saldo;

// The braced list binds controls to roles by position, and several neighbours share a type, so two
// of them swapped would still compile and validate the wrong field.
budget::presupgral::SolapaGar fPresupPost::Gar() {
    return {AcCLGPGAR, AcCLGPMGA, AcMLGPIMPGAR, LVGar, LaTotGar, BInsGar, BBorGar, BConsGar};
}

// The label captions are themselves the state: the three balances are read back from their text,
// so this has to run after the last caption change of an operation.
void fPresupPost::AplicaReglaOk() {
    BOk.SetEnabled(Saldo(LaTotSubCta).IsZero() && Saldo(LaTotGar).IsZero() &&
                   Saldo(LaSaldoPes).IsZero());
}

void fPresupPost::SetIngresoGar() {
    Gar().EstadoIngreso();
}

void fPresupPost::SetGarModif() {
    Gar().EstadoModif();
}

void fPresupPost::AcCLGPMGA_ValidateText(bool& cancel) {
    Gar().ValidaMotivo(cancel);
}

void fPresupPost::BInsGar_Click() {
    forms::Hourglass reloj;
    try {
        budget::presupgral::SolapaGar solapa = Gar();
        if (!solapa.ListaParaValidar(reloj)) return;
        const rt::Decimal monto = Catalogo::ValorDecimal(AcMLGPIMPGAR.Text());
        // The amount goes in together with the balance still to guarantee, and the line is added
        // only when the check accepts it.
        if (budget::ValidaGarantia({AcCLGPGAR.Text(), AcCLGPMGA.Text(), monto, Saldo(LaTotGar),
                                    gNddtimmioe, gTipcmaDol}))
            solapa.AgregaLinea(monto, AcMLGPIMPGAR.Text());
        AplicaReglaOk();
    } catch (const rt::Error& e) {
        // reloj is declared outside the try block and is still alive here, so the pointer is reset
        // by hand before the error is shown.
        reloj.Normal();
        Frontera::MuestraError(e);
    }
}

void fPresupPost::BBorGar_Click() {
    forms::Hourglass reloj;
    try {
        if (Gar().BorraLinea()) AplicaReglaOk();
    } catch (const rt::Error& e) {
        reloj.Normal();
        Frontera::MuestraError(e);
    }
}

void fPresupPost::LVGar_DblClick() {
    try {
        forms::ListItem* fila = Gar().LineaAModificar();
        if (!fila) return;
        SetGarModif();
        bool cancel = false;
        AcCLGPGAR.SetText(fila->Text());
        AcCLGPGAR.NewValidate(cancel);
        // NewValidate takes the flag by reference, so it is cleared before the second field is
        // validated.
        cancel = false;
        AcCLGPMGA.SetText(fila->SubItem(1));
        AcCLGPMGA.NewValidate(cancel);
        AcMLGPIMPGAR.SetText(rt::Format(Catalogo::ValorDecimal(fila->SubItem(2)), "#,###0.00"));
        const rt::Decimal monto = Catalogo::ValorDecimal(fila->SubItem(3));
        // The line's amount goes back into the balance: with 100,00 left and a line of 50,00, the
        // caption becomes 150,00.
        LaTotGar.SetCaption(Miles(Saldo(LaTotGar) + monto));
        if (!budget::DevuelveMotMem(fila->SubItem(1), monto)) return;
        // Removed only after its texts have been read, because fila belongs to the list.
        LVGar.RemoveItem(fila->Index());
        Enfoca(AcMLGPIMPGAR);
        AplicaReglaOk();
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

void fPresupPost::BConsGar_Click() {
    try {
        Gar().Consulta(gNddtimmioe, gLddtimmioe, *this);
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}
