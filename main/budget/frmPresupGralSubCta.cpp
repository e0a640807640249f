// The general budget's sub-account tab: payment lines from deposits checked on the server
// ("sd_cma"), their dollar amounts and the two balances to pay.
#include <string>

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

namespace {

void Enfoca(forms::Control& c) {
    if (c.CanReachFocus()) c.SetFocus();
}

// The year field's default: the operation year's last two digits.
std::string AnioOper() {
    return Db().OperDate().substr(8, 2);
}

std::string Saldos(const rt::Decimal& d) {
    return rt::Format(UtilFnc::Redondea(rt::Variant(d), 2), "#,###0.00");
}

}  // namespace

std::string frmPresupGral::CuitTitular() {
    if (gModo == 1) return gCuitImpExp;
    return gRsDDTSet ? UtilFnc::NzStr(gRsDDTSet->Value("NDDTIMMIOE")) : std::string();
}

std::string frmPresupGral::NombreTitular() {
    if (gModo == 1) return "";
    return gRsDDTSet ? UtilFnc::NzStr(gRsDDTSet->Value("LDDTNOMIOE")) : std::string();
}

void frmPresupGral::SetIngresoSubCta() {
    dqnYear.SetTypeUse(CK_TypeUse::TOptional);
    AcSubCta.SetTypeUse(CK_TypeUse::TObligatory);
    dqnMedio.SetTypeUse(CK_TypeUse::TOptional);
    dqnNro.SetTypeUse(CK_TypeUse::TObligatory);
    dqnImporte.SetTypeUse(CK_TypeUse::TOptional);
    dqnYear.SetText(AnioOper());
    for (dorquin::Dorquin* d : {&AcSubCta, &dqnMedio, &dqnNro, &dqnImporte}) d->SetText("");
    for (dorquin::Dorquin* d : {&dqnYear, &AcSubCta, &dqnMedio, &dqnNro, &dqnImporte})
        d->SetIsTextOk(true);
    lblCartPes.SetCaption("Saldo pendiente a pagar en " + Db().PtrLNat("DEVLOC", 1));
    LaSaldoPes.SetCaption(TextoRegional(gTotPagLoc));
    if (gPosdol == Globales::gCodSi) {
        LaTotSubCta.SetCaption(TextoRegional(gTotPagDol));
    } else if (gPosdol == Globales::gCodNo) {
        for (forms::Label* l : {&lblCartImporte, &lblSaldo, &lblCartDol, &LaTotSubCta})
            l->SetEnabled(false);
    }
    lblSaldo.SetCaption("");
    BInsSubCta.SetEnabled(true);
    BConsSubCta.SetEnabled(true);
    BBorSubCta.SetEnabled(LvSubCta.ItemCount() > 0);
}

void frmPresupGral::SetSubCtaModif() {
    for (dorquin::Dorquin* d : {&dqnYear, &AcSubCta, &dqnMedio, &dqnNro})
        d->SetTypeUse(CK_TypeUse::TStriking);
    dqnImporte.SetTypeUse(CK_TypeUse::TObligatory);
    BInsSubCta.SetEnabled(true);
    BBorSubCta.SetEnabled(LvSubCta.ItemCount() > 0);
}

void frmPresupGral::AcSubCta_ValidateText(bool& cancel) {
    if (Db().NatPtr("TIPCMA", AcSubCta.Text()) == -1) {
        Catalogo::MsgError(4020);
        cancel = true;
        AcSubCta.SetIsTextOk(false);
    }
}

void frmPresupGral::dqnMedio_ValidateText(bool& cancel) {
    ado::RecordsetPtr rs;
    std::string fecha;
    const bool hay =
        Db().ValidaRef("MPA", "CMPA", dqnMedio.Text(), fecha, "DMPAEFF", "DMPAFIN", rs);
    if (rs) rs->Close();
    if (!hay) {
        Catalogo::MsgError(4021);
        cancel = true;
    }
}

void frmPresupGral::dqnNro_Change() {
    if (dqnNro.Text().empty()) return;
    for (dorquin::Dorquin* d : {&dqnYear, &AcSubCta, &dqnMedio}) {
        if (!d->Text().empty() || d->TypeUse() == CK_TypeUse::TStriking) continue;
        Catalogo::MsgError(7018);
        Enfoca(*d);
        dqnNro.SetText("");
        dqnNro.SetIsTextOk(false);
        return;
    }
}

void frmPresupGral::dqnImporte_ValidateText(bool& cancel) {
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
    if (AcSubCta.Text() == Db().PtrCNat("DEVDOL", 1)) {
        lblSaldo.SetCaption(dqnImporte.Text());
    } else if (monto == Saldo(LaSaldoPes)) {
        lblSaldo.SetCaption(LaTotSubCta.Caption());
    } else {
        rt::Decimal dolares;
        if (!CalculaCotiz::ConvDolarLiq(monto, dolares, Db().OperDate(), Globales::gCstaImpExp))
            return;
        lblSaldo.SetCaption(Saldos(dolares));
    }
    cancel = false;
}

void frmPresupGral::BInsSubCta_Click() {
    forms::Hourglass reloj;
    try {
        if (!UtilFnc::ValidaControlesDatos({&dqnYear, &AcSubCta, &dqnMedio, &dqnNro, &dqnImporte}))
            return;
        const rt::Decimal monto = Catalogo::ValorDecimal(dqnImporte.Text());
        const bool local = AcSubCta.Text() == Db().PtrCNat("DEVLOC", 1);
        if (monto > Saldo(local ? LaSaldoPes : LaTotSubCta)) {
            reloj.Normal();
            Catalogo::MsgError(4028);
            return;
        }
        const std::string deposito = dqnYear.Text() + Db().PtrCNat("ADUCEN", 0) + AcSubCta.Text() +
                                     dqnMedio.Text() + dqnNro.Text();
        const std::string cuit = CuitTitular();
        std::string titular, despachante, dato2, disponible, dato3;
        if (!TekalSrv::ConsultaDeposito(deposito, cuit, titular, despachante, dato2, disponible,
                                        dato3))
            return;
        reloj.Normal();
        if (despachante != Globales::gCuit) return Catalogo::MsgError(4025);
        if (titular != cuit) return Catalogo::MsgError(4024);
        if (Catalogo::ValorDecimal(disponible) < monto) return Catalogo::MsgError(4027);
        for (int i = 1; i <= LvSubCta.ItemCount(); ++i) {
            const forms::ListItem& f = LvSubCta.Item(i);
            if (f.Text() == dqnYear.Text() && f.SubItem(1) == AcSubCta.Text() &&
                f.SubItem(2) == dqnMedio.Text() && f.SubItem(3) == dqnNro.Text())
                return Catalogo::MsgError(4029);
        }
        forms::ListItem& fila = LvSubCta.AddItem(dqnYear.Text());
        fila.SetSubItem(1, AcSubCta.Text());
        fila.SetSubItem(2, dqnMedio.Text());
        fila.SetSubItem(3, dqnNro.Text());
        fila.SetSubItem(4, Miles(monto));
        fila.SetSubItem(5, Miles(Catalogo::ValorDecimal(lblSaldo.Caption())));
        CalculaSaldos();
        if (gPosdol == Globales::gCodSi ? Saldo(LaTotSubCta).IsZero()
                                        : Saldo(LaSaldoPes).IsZero()) {
            LaSaldoPes.SetCaption("0,00");
            LaTotSubCta.SetCaption("0,00");
        }
        for (dorquin::Dorquin* d : {&dqnYear, &AcSubCta, &dqnMedio, &dqnNro, &dqnImporte}) {
            d->SetTypeUse(CK_TypeUse::TOptional);
            d->SetText(d == &dqnYear ? AnioOper() : "");
            d->SetIsTextOk(true);
        }
        lblSaldo.SetCaption("");
        BBorSubCta.SetEnabled(true);
        BInsSubCta.SetEnabled(false);
        AplicaReglaOk();
        Enfoca(dqnYear);
    } catch (const rt::Error& e) {
        reloj.Normal();
        Frontera::MuestraError(e, TituloError());
    }
}

void frmPresupGral::CalculaSaldos() {
    try {
        rt::Decimal dolares, locales;
        bool otro = false;
        for (int i = 1; i <= LvSubCta.ItemCount(); ++i) {
            const forms::ListItem& f = LvSubCta.Item(i);
            dolares += Catalogo::ValorDecimal(f.SubItem(5));
            if (f.SubItem(1) == Db().PtrCNat("DEVLOC", 1))
                locales += Catalogo::ValorDecimal(f.SubItem(4));
            else
                otro = true;
        }
        LaTotSubCta.SetCaption(Saldos(gTotPagDol - dolares));
        if (otro) {
            rt::Decimal convertido;
            if (!CalculaCotiz::ConvLiqDolar(dolares, convertido, Db().OperDate(),
                                            Globales::gCstaImpExp))
                convertido = rt::Decimal();
            LaSaldoPes.SetCaption(Saldos(gTotPagLoc - convertido));
        } else {
            LaSaldoPes.SetCaption(Saldos(gTotPagLoc - locales));
        }
    } catch (const rt::Error& e) {
        Frontera::MuestraErrorNumero(e, TituloError());
    }
}

void frmPresupGral::LvSubCta_DblClick() {
    if (!AcSubCta.Text().empty() && !dqnMedio.Text().empty()) return;
    forms::ListItem* fila = LvSubCta.SelectedItem();
    if (!fila) return;
    SetSubCtaModif();
    bool cancel = false;
    const auto carga = [&](dorquin::Dorquin& d, const std::string& v) {
        d.SetText(v);
        cancel = false;
        d.NewValidate(cancel);
    };
    carga(dqnYear, fila->Text());
    carga(AcSubCta, fila->SubItem(1));
    carga(dqnMedio, fila->SubItem(2));
    dqnNro.SetTypeUse(CK_TypeUse::TOptional);
    dqnNro.SetText(fila->SubItem(3));
    dqnNro.SetIsTextOk(false);
    bool nroRechazado = false;
    dqnNro.NewValidate(nroRechazado);
    dqnNro.SetTypeUse(CK_TypeUse::TStriking);
    dqnImporte.SetText(rt::Format(Catalogo::ValorDecimal(fila->SubItem(4)), "#,###0.00"));
    lblSaldo.SetCaption(rt::Format(Catalogo::ValorDecimal(fila->SubItem(5)), "#,###0.00"));
    LvSubCta.RemoveItem(fila->Index());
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
        Frontera::MuestraError(e, TituloError());
    }
}

void frmPresupGral::BConsSubCta_Click() {
    try {
        const later::frmSubCuenta::Deposito d =
            later::frmSubCuenta::Consulta(CuitTitular(), NombreTitular(), "OTRO", "", *this, false);
        if (Saldo(LaTotSubCta) <= rt::Decimal() ||
            (d.gpYear.empty() && d.gpSubCta.empty() && d.gpMedioDep.empty()))
            return;
        dqnYear.SetText(d.gpYear);
        dqnMedio.SetText(d.gpMedioDep);
        AcSubCta.SetText(d.gpSubCta);
        dqnNro.SetText(d.gpNroDep);
        for (dorquin::Dorquin* c : {&dqnYear, &dqnMedio, &AcSubCta, &dqnNro}) c->SetIsTextOk(false);
        const rt::Decimal saldo = UtilFnc::Redondea(rt::Variant(d.gpSaldo), 2);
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
        dqnImporte_ValidateText(cancel);
        if (!d.gpSaldo.IsZero() && !d.gpYear.empty() && !d.gpMedioDep.empty() &&
            !d.gpNroDep.empty() && !d.gpSubCta.empty()) {
            for (dorquin::Dorquin* c : {&dqnYear, &dqnMedio, &AcSubCta, &dqnNro})
                c->SetIsTextOk(true);
            Enfoca(dqnImporte);
        } else if (dqnYear.TypeUse() != CK_TypeUse::TStriking) {
            Enfoca(dqnYear);
        }
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e, TituloError());
    }
}

}  // namespace budget
