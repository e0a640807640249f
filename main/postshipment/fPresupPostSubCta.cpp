// fPresupPost's sub-account tab: payment lines from the exporter's deposits, checked on
// the customs server ("sd_cma"), their dollar amounts and the two balances still to pay.
#include "postshipment/fPresupPost.h"

#include "budget/SolapasPresup.h"
#include "budget/frmPresupGralComun.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/frmSubCuenta.h"
#include "forms/host.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"
#include "tariff/CalculaCotiz.h"

using budget::presupgral::AnioOper;
using budget::presupgral::Db;
using budget::presupgral::Enfoca;
using budget::presupgral::Saldo;

// Binding is by position here too, and the order is not that of the screen: LaSaldoPes, the peso
// balance, comes before LaTotSubCta, the dollar one.
budget::presupgral::SolapaSubCta fPresupPost::SubCta() {
    return {dqnYear,    AcSubCta,   dqnMedio,    dqnNro,     dqnImporte,
            lblSaldo,   LaSaldoPes, LaTotSubCta, lblCartPes, lblCartImporte,
            lblCartDol, LvSubCta,   BInsSubCta,  BBorSubCta, BConsSubCta};
}

void fPresupPost::ConectaSolapas() {
    AcSubCta.OnValidateText.Connect([this](bool& c) { AcSubCta_ValidateText(c); });
    dqnMedio.OnValidateText.Connect([this](bool& c) { dqnMedio_ValidateText(c); });
    dqnNro.OnChange.Connect([this] { dqnNro_Change(); });
    // A change of the amount enables the insert button before anything is validated;
    // BInsSubCta_Click checks the fields itself.
    dqnImporte.OnChange.Connect([this] { BInsSubCta.SetEnabled(true); });
    dqnImporte.OnValidateText.Connect([this](bool& c) { dqnImporte_ValidateText(c); });
    SubCta().ConectaListas(TPGral, 1);
    BInsSubCta.OnClick.Connect([this] { BInsSubCta_Click(); });
    BBorSubCta.OnClick.Connect([this] { BBorSubCta_Click(); });
    BConsSubCta.OnClick.Connect([this] { BConsSubCta_Click(); });
    LvSubCta.OnDblClick.Connect([this] { LvSubCta_DblClick(); });

    AcCLGPMGA.OnValidateText.Connect([this](bool& c) { AcCLGPMGA_ValidateText(c); });
    Gar().ConectaLista(TPGral, 2);
    BInsGar.OnClick.Connect([this] { BInsGar_Click(); });
    BBorGar.OnClick.Connect([this] { BBorGar_Click(); });
    BConsGar.OnClick.Connect([this] { BConsGar_Click(); });
    LVGar.OnDblClick.Connect([this] { LVGar_DblClick(); });
}

void fPresupPost::SetIngresoSubCta() {
    SubCta().EstadoIngreso(gPosdol);
}

void fPresupPost::SetSubCtaModif() {
    SubCta().EstadoModif();
    for (dorquin::Dorquin* d : {&dqnYear, &AcSubCta, &dqnNro, &dqnImporte}) d->SetIsTextOk(true);
}

void fPresupPost::AcSubCta_ValidateText(bool& cancel) {
    SubCta().ValidaSubCta(cancel);
}

void fPresupPost::dqnMedio_ValidateText(bool& cancel) {
    SubCta().ValidaMedio(cancel);
}

void fPresupPost::dqnNro_Change() {
    SubCta().NroCambia();
}

void fPresupPost::dqnImporte_ValidateText(bool& cancel) {
    // The field starts out refused, so an early return or an exception keeps it so; only the paths
    // that have set lblSaldo clear the flag.
    cancel = true;
    const rt::Decimal monto = Catalogo::ValorDecimal(dqnImporte.Text());
    // A zero amount is refused only while pesos remain to be paid; once that balance is zero it
    // passes.
    if (!Saldo(LaSaldoPes).IsZero() && monto.IsZero()) {
        Catalogo::MsgError(5021);
        return;
    }
    if (gPosdol != Globales::gCodSi) {
        // No dollar balance: the line carries no dollar amount.
        lblSaldo.SetCaption(rt::Format(rt::Decimal(), "#,###0.00"));
        cancel = false;
        return;
    }
    // An amount on a dollar sub-account is already in dollars and is shown unchanged, 375 as
    // 375,00. Other amounts are converted for the operation date, and a failed conversion leaves
    // the field refused and lblSaldo as it was.
    if (AcSubCta.Text() == gDevdol) {
        lblSaldo.SetCaption(rt::Format(monto, "#,###0.00"));
    } else {
        rt::Decimal dolares;
        if (!CalculaCotiz::ConvDolarLiq(monto, dolares, Db().OperDate(), gCddtImpExp)) return;
        lblSaldo.SetCaption(rt::Format(dolares, "#,###0.00"));
    }
    cancel = false;
}

void fPresupPost::BInsSubCta_Click() {
    forms::Hourglass reloj;
    try {
        // The checks run in order: the fields, the balance, then the deposit. Each one that fails
        // ends the click before the list or the balances change.
        if (!UtilFnc::ValidaControlesDatos({&dqnYear, &AcSubCta, &dqnMedio, &dqnNro, &dqnImporte}))
            return;
        budget::presupgral::SolapaSubCta solapa = SubCta();
        const rt::Decimal monto = Catalogo::ValorDecimal(dqnImporte.Text());
        if (solapa.SuperaSaldo(monto, AcSubCta.Text() == gDevloc, reloj)) return;
        // The deposit key is joined without separators, so the order of its parts matters: year
        // 26, customs code 001, DOL, EF and number 7 give 26001DOLEF7.
        const std::string deposito = rt::Trim(dqnYear.Text()) + Db().PtrCNat("ADUCEN", 0) +
                                     AcSubCta.Text() + dqnMedio.Text() + dqnNro.Text();
        if (!solapa.AceptaDeposito(deposito, gNddtimmioe, monto, reloj)) return;
        solapa.AgregaLinea(monto);
        RecalculaSaldos();
        // A balance settled in one currency settles the other.
        if ((Saldo(LaTotSubCta).IsZero() && gPosdol == Globales::gCodSi) ||
            Saldo(LaSaldoPes).IsZero()) {
            // Both captions are forced to zero because a remainder left in the other currency
            // would keep OK disabled. A payment of 375 dollars against 375,00 dollars and
            // 375.000,00 pesos leaves both at "0". This must come before AplicaReglaOk, which
            // reads these captions.
            LaSaldoPes.SetCaption("0");
            LaTotSubCta.SetCaption("0");
        }
        solapa.EstadoTrasInsertar();
        AplicaReglaOk();
        Enfoca(dqnYear);
    } catch (const rt::Error& e) {
        reloj.Normal();
        Frontera::MuestraError(e);
    }
}

// The balances are worked out again from the full totals to pay and the lines now in LvSubCta, so
// callers must change the list first and call this afterwards.
void fPresupPost::RecalculaSaldos() {
    SubCta().RecalculaSaldos(gTotPagLoc, gTotPagDol, gDevloc, gCddtImpExp, false);
}

void fPresupPost::BBorSubCta_Click() {
    try {
        forms::ListItem* fila = LvSubCta.SelectedItem();
        if (!fila) return;
        LvSubCta.RemoveItem(fila->Index());
        RecalculaSaldos();
        AplicaReglaOk();
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

void fPresupPost::LvSubCta_DblClick() {
    try {
        budget::presupgral::SolapaSubCta solapa = SubCta();
        forms::ListItem* fila = solapa.LineaAModificar();
        if (!fila) return;
        SetSubCtaModif();
        // The fields are loaded from the row before it is removed. While it is being edited the
        // line is out of the list, so its amount counts as unpaid again until it is inserted once
        // more.
        const bool nroRechazado = solapa.CargaLinea(*fila, false);
        LvSubCta.RemoveItem(fila->Index());
        RecalculaSaldos();
        AplicaReglaOk();
        if (LvSubCta.ItemCount() == 0) BBorSubCta.SetEnabled(false);
        // If the deposit number was rejected while loading, the focus goes there; otherwise it
        // goes to the amount.
        Enfoca(nroRechazado ? dqnNro : dqnImporte);
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

void fPresupPost::BConsSubCta_Click() {
    try {
        const later::frmSubCuenta::Deposito d =
            later::frmSubCuenta::Consulta(gNddtimmioe, gLddtimmioe, "OTRO", "", *this, false);
        budget::presupgral::SolapaSubCta solapa = SubCta();
        solapa.PoneDeposito(d);
        const rt::Decimal saldo = UtilFnc::Redondea(rt::Variant(d.gpSaldo), 2);
        // The ceiling is the balance in the deposit's own currency: dollars for a gDevdol deposit,
        // pesos for any other.
        const rt::Decimal tope = Saldo(d.gpSubCta == gDevdol ? LaTotSubCta : LaSaldoPes);
        // The smaller of the deposit's remainder and the balance is proposed: 1 000 dollars left
        // against 375,00 to pay proposes 375.
        dqnImporte.SetText(rt::Format(
            saldo <= tope ? saldo : UtilFnc::Redondea(rt::Variant(tope), 2), "#,##0.00"));
        dqnImporte.SetIsTextOk(false);
        bool cancel = false;
        // The validation is called directly so that lblSaldo matches the proposed amount without
        // the user having to leave the field.
        dqnImporte_ValidateText(cancel);
        if (!solapa.DepositoCompleto(d)) Enfoca(dqnYear);
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}
