// The general budget's sub-account tab: payment lines from deposits checked on the server
// ("sd_cma"), their dollar amounts and the two balances to pay.
#include <string>

#include "budget/SolapasPresup.h"
#include "budget/frmPresupGral.h"
#include "budget/frmPresupGralComun.h"
#include "core/Frontera.h"
#include "core/UtilFnc.h"
#include "core/later/frmSubCuenta.h"
#include "forms/host.h"
#include "rt/error.h"
#include "server/TekalSrv.h"
#include "tariff/CalculaCotiz.h"

namespace budget {

using namespace presupgral;
using dorquin::CK_TypeUse;

presupgral::SolapaSubCta frmPresupGral::SubCta() {
    // The arguments are positional: five entry fields, then the labels, the list and the three
    // buttons. Keep the order in step with SolapaSubCta.
    return {dqnYear,    AcSubCta,   dqnMedio,    dqnNro,     dqnImporte,
            lblSaldo,   LaSaldoPes, LaTotSubCta, lblCartPes, lblCartImporte,
            lblCartDol, LvSubCta,   BInsSubCta,  BBorSubCta, BConsSubCta};
}

std::string frmPresupGral::CuitTitular() {
    // In mode 1 the holder comes from gCuitImpExp; otherwise it comes from the record, or is empty
    // when no record is set. Both tabs use this value for their server checks.
    if (gModo == 1) return gCuitImpExp;
    return gRsDDTSet ? UtilFnc::NzStr(gRsDDTSet->Value("NDDTIMMIOE")) : std::string();
}

std::string frmPresupGral::NombreTitular() {
    if (gModo == 1) return "";
    return gRsDDTSet ? UtilFnc::NzStr(gRsDDTSet->Value("LDDTNOMIOE")) : std::string();
}

void frmPresupGral::SetIngresoSubCta() {
    SubCta().EstadoIngreso(gPosdol);
    // Both balances start from the full totals that ArmaPresupuesto worked out, so that method has
    // to run first. The dollar label gets its total only when paying in dollars.
    LaSaldoPes.SetCaption(TextoRegional(gTotPagLoc));
    if (gPosdol == Globales::gCodSi) LaTotSubCta.SetCaption(TextoRegional(gTotPagDol));
}

void frmPresupGral::SetSubCtaModif() {
    SubCta().EstadoModif();
}

void frmPresupGral::AcSubCta_ValidateText(bool& cancel) {
    SubCta().ValidaSubCta(cancel);
}

void frmPresupGral::dqnMedio_ValidateText(bool& cancel) {
    SubCta().ValidaMedio(cancel);
}

void frmPresupGral::dqnNro_Change() {
    SubCta().NroCambia();
}

void frmPresupGral::dqnImporte_ValidateText(bool& cancel) {
    // Rejected until proven otherwise: each early return that leaves this untouched, including a
    // failed conversion, keeps the focus rule at "cancel".
    cancel = true;
    const rt::Decimal monto = Catalogo::ValorDecimal(dqnImporte.Text());
    if (monto <= rt::Decimal()) {
        Catalogo::MsgError(5021);
        return;
    }
    if (gPosdol != Globales::gCodSi) {
        // No payment in dollars: the line carries no dollar amount; only the local
        // balance can take it.
        lblSaldo.SetCaption(Miles(rt::Decimal()));
        cancel = false;
        return;
    }
    // For this sub-account the amount typed is already in dollars, so it is copied without
    // conversion.
    if (AcSubCta.Text() == Db().PtrCNat("DEVDOL", 1)) {
        lblSaldo.SetCaption(dqnImporte.Text());
    } else if (monto == Saldo(LaSaldoPes)) {
        lblSaldo.SetCaption(LaTotSubCta.Caption());
    } else {
        rt::Decimal dolares;
        // The conversion uses the operation date's rate, and the result is rounded to two decimals
        // before it is shown.
        if (!CalculaCotiz::ConvDolarLiq(monto, dolares, Db().OperDate(), Globales::gCstaImpExp))
            return;
        lblSaldo.SetCaption(SaldoRedondeado(dolares));
    }
    cancel = false;
}

void frmPresupGral::BInsSubCta_Click() {
    forms::Hourglass reloj;
    try {
        if (!UtilFnc::ValidaControlesDatos({&dqnYear, &AcSubCta, &dqnMedio, &dqnNro, &dqnImporte}))
            return;
        presupgral::SolapaSubCta solapa = SubCta();
        const rt::Decimal monto = Catalogo::ValorDecimal(dqnImporte.Text());
        // The balance test comes before the deposit is checked, so an excessive amount never
        // reaches that step. The second argument tells whether the line uses the "DEVLOC"
        // sub-account.
        if (solapa.SuperaSaldo(monto, AcSubCta.Text() == Db().PtrCNat("DEVLOC", 1), reloj)) return;
        // The deposit key is joined without separators, so the order of the parts is what gives it
        // meaning.
        const std::string deposito = dqnYear.Text() + Db().PtrCNat("ADUCEN", 0) + AcSubCta.Text() +
                                     dqnMedio.Text() + dqnNro.Text();
        // A refused deposit leaves here, before a line is added or a balance changes.
        if (!solapa.AceptaDeposito(deposito, CuitTitular(), monto, reloj)) return;
        solapa.AgregaLinea(monto);
        CalculaSaldos();
        // Either rest at 0 ends the payment (the dollar rest only when paying in dollars).
        if ((gPosdol == Globales::gCodSi && Saldo(LaTotSubCta).IsZero()) ||
            Saldo(LaSaldoPes).IsZero()) {
            // Both labels are zeroed together, so a rounding rest in the other currency does not
            // keep the payment open: 0,00 dollars with 0,03 local left becomes 0,00 in both.
            LaSaldoPes.SetCaption("0,00");
            LaTotSubCta.SetCaption("0,00");
        }
        solapa.EstadoTrasInsertar();
        for (dorquin::Dorquin* d : {&dqnYear, &AcSubCta, &dqnMedio, &dqnNro, &dqnImporte})
            d->SetIsTextOk(true);
        AplicaReglaOk();
        Enfoca(dqnYear);
    } catch (const rt::Error& e) {
        reloj.Normal();
        Frontera::MuestraError(e);
    }
}

void frmPresupGral::CalculaSaldos() {
    // Starts from the full totals, not from the labels, so inserting, editing and deleting can
    // share this call. It must run after the list has changed.
    SubCta().RecalculaSaldos(gTotPagLoc, gTotPagDol, Db().PtrCNat("DEVLOC", 1),
                             Globales::gCstaImpExp, true);
}

void frmPresupGral::LvSubCta_DblClick() {
    presupgral::SolapaSubCta solapa = SubCta();
    forms::ListItem* fila = solapa.LineaAModificar();
    if (!fila) return;
    SetSubCtaModif();
    // The fields are loaded from the row before it is removed, because fila is not to be used
    // afterwards. The result decides at the end whether the focus goes to the number or to the
    // amount.
    const bool nroRechazado = solapa.CargaLinea(*fila, true);
    LvSubCta.RemoveItem(fila->Index());
    // Recalculated after the removal, so the amount of the line being edited is available again
    // when it is re-entered.
    CalculaSaldos();
    AplicaReglaOk();
    if (LvSubCta.ItemCount() == 0) BBorSubCta.SetEnabled(false);
    Enfoca(nroRechazado ? dqnNro : dqnImporte);
}

void frmPresupGral::BBorSubCta_Click() {
    try {
        forms::ListItem* fila = LvSubCta.SelectedItem();
        if (!fila) return;
        LvSubCta.RemoveItem(fila->Index());
        CalculaSaldos();
        AplicaReglaOk();
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

void frmPresupGral::BConsSubCta_Click() {
    try {
        const later::frmSubCuenta::Deposito d =
            later::frmSubCuenta::Consulta(CuitTitular(), NombreTitular(), "OTRO", "", *this, false);
        // Nothing is filled in when the dollar balance is used up or when the query came back with
        // year, sub-account and medium all empty.
        if (Saldo(LaTotSubCta) <= rt::Decimal() ||
            (d.gpYear.empty() && d.gpSubCta.empty() && d.gpMedioDep.empty()))
            return;
        presupgral::SolapaSubCta solapa = SubCta();
        solapa.PoneDeposito(d);
        const rt::Decimal saldo = UtilFnc::Redondea(rt::Variant(d.gpSaldo), 2);
        // The amount offered is the smaller of the deposit's balance and what is left to pay,
        // compared in the deposit's own currency. With 320.50 local left, a deposit of 500.00
        // offers 320.50 and one of 200.00 offers 200.00.
        if (d.gpSubCta == Db().PtrCNat("DEVDOL", 1)) {
            const rt::Decimal tope = Saldo(LaTotSubCta);
            dqnImporte.SetText(
                TextoRegional(saldo <= tope ? saldo : UtilFnc::Redondea(rt::Variant(tope), 2)));
        } else {
            const rt::Decimal tope = Saldo(LaSaldoPes);
            dqnImporte.SetText(saldo <= tope ? TextoRegional(saldo) : LaSaldoPes.Caption());
        }
        dqnImporte.SetIsTextOk(false);
        bool cancel = false;
        // Called directly because the amount was set by code; this is what works out the matching
        // dollar amount in lblSaldo.
        dqnImporte_ValidateText(cancel);
        // The focus moves to the year only when the deposit came back incomplete and that field is
        // not in the TStriking use.
        if (!solapa.DepositoCompleto(d) && dqnYear.TypeUse() != CK_TypeUse::TStriking)
            Enfoca(dqnYear);
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

}  // namespace budget
