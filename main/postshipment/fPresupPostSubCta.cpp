// fPresupPost's sub-account tab: payment lines from the exporter's deposits, checked on
// the customs server ("sd_cma"), their dollar amounts and the two balances still to pay.
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "core/later/frmSubCuenta.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "postshipment/fPresupPost.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"
#include "server/TekalSrv.h"
#include "tables/TipoDest.h"
#include "tariff/CalculaCotiz.h"

using dorquin::CK_TypeUse;

namespace {

CDataBase& DbSubCta() {
    return Globales::DataBase();
}

// The year field's default: the operation year's last two digits.
std::string AnioOperSubCta() {
    return DbSubCta().OperDate().substr(8, 2);
}

// A balance: rounded to 2 decimals half away from zero.
std::string SaldoTexto(const rt::Decimal& d) {
    return rt::Format(UtilFnc::Redondea(rt::Variant(d), 2), "#,###0.00");
}

rt::Decimal LeeSaldo(const forms::Label& l) {
    return Catalogo::ValorDecimal(l.Caption());
}

void EnfocaSubCta(forms::Control& c) {
    if (c.CanReachFocus()) c.SetFocus();
}

std::string TituloErrorSubCta() {
    return Recursos::LoadResString(Recursos::kSistema) + " - Error";
}

}  // namespace

void fPresupPost::ConectaSolapas() {
    AcSubCta.OnValidateText.Connect([this](bool& c) { AcSubCta_ValidateText(c); });
    dqnMedio.OnValidateText.Connect([this](bool& c) { dqnMedio_ValidateText(c); });
    dqnNro.OnChange.Connect([this] { dqnNro_Change(); });
    dqnImporte.OnChange.Connect([this] { BInsSubCta.SetEnabled(true); });
    dqnImporte.OnValidateText.Connect([this](bool& c) { dqnImporte_ValidateText(c); });
    AcSubCta.OnBeforeList.Connect([this](std::string&, std::string& sql, int16_t& sel, int16_t& des,
                                         std::vector<dorquin::HFColList>& cols) {
        TPGral.SetTab(1);
        BCompartido::ListaPtr(AcSubCta, "TIPCMA", sql, sel, des, cols, 800, 2000);
    });
    dqnMedio.OnBeforeList.Connect([this](std::string&, std::string& sql, int16_t& sel, int16_t& des,
                                         std::vector<dorquin::HFColList>& cols) {
        TPGral.SetTab(1);
        std::string fecha;
        TipoDest::ListaVigentes(dqnMedio, "MPA", "CMPA", "LMPAABR", fecha, "DMPAEFF", "DMPAFIN",
                                sql, sel, des, cols, 800, 2000, 1, 0);
    });
    BInsSubCta.OnClick.Connect([this] { BInsSubCta_Click(); });
    BBorSubCta.OnClick.Connect([this] { BBorSubCta_Click(); });
    BConsSubCta.OnClick.Connect([this] { BConsSubCta_Click(); });
    LvSubCta.OnDblClick.Connect([this] { LvSubCta_DblClick(); });

    AcCLGPMGA.OnValidateText.Connect([this](bool& c) { AcCLGPMGA_ValidateText(c); });
    AcCLGPMGA.OnBeforeList.Connect([this](std::string&, std::string& sql, int16_t& sel,
                                          int16_t& des, std::vector<dorquin::HFColList>& cols) {
        TPGral.SetTab(2);
        std::string fecha;
        TipoDest::ListaVigentes(AcCLGPMGA, "MGA", "CMGA", "LMGAABR", fecha, "DMGAEFF", "DMGAFIN",
                                sql, sel, des, cols, 800, 2000, 1, 0);
    });
    BInsGar.OnClick.Connect([this] { BInsGar_Click(); });
    BBorGar.OnClick.Connect([this] { BBorGar_Click(); });
    BConsGar.OnClick.Connect([this] { BConsGar_Click(); });
    LVGar.OnDblClick.Connect([this] { LVGar_DblClick(); });
}

void fPresupPost::SetIngresoSubCta() {
    dqnYear.SetTypeUse(CK_TypeUse::TOptional);
    AcSubCta.SetTypeUse(CK_TypeUse::TObligatory);
    dqnMedio.SetTypeUse(CK_TypeUse::TOptional);
    dqnNro.SetTypeUse(CK_TypeUse::TObligatory);
    dqnImporte.SetTypeUse(CK_TypeUse::TOptional);
    dqnYear.SetText(AnioOperSubCta());
    for (dorquin::Dorquin* d : {&AcSubCta, &dqnMedio, &dqnNro, &dqnImporte}) d->SetText("");
    for (dorquin::Dorquin* d : {&dqnYear, &AcSubCta, &dqnMedio, &dqnNro, &dqnImporte})
        d->SetIsTextOk(true);
    lblCartPes.SetCaption("Saldo pendiente a pagar en " + DbSubCta().PtrLNat("DEVLOC", 1));
    if (gPosdol == Globales::gCodNo)
        for (forms::Label* l : {&lblCartImporte, &lblSaldo, &lblCartDol, &LaTotSubCta})
            l->SetEnabled(false);
    lblSaldo.SetCaption("");
    BInsSubCta.SetEnabled(true);
    BConsSubCta.SetEnabled(true);
    BBorSubCta.SetEnabled(LvSubCta.ItemCount() > 0);
}

void fPresupPost::SetSubCtaModif() {
    for (dorquin::Dorquin* d : {&dqnYear, &AcSubCta, &dqnMedio, &dqnNro})
        d->SetTypeUse(CK_TypeUse::TStriking);
    dqnImporte.SetTypeUse(CK_TypeUse::TObligatory);
    for (dorquin::Dorquin* d : {&dqnYear, &AcSubCta, &dqnNro, &dqnImporte}) d->SetIsTextOk(true);
    BInsSubCta.SetEnabled(true);
    BBorSubCta.SetEnabled(LvSubCta.ItemCount() > 0);
}

void fPresupPost::AcSubCta_ValidateText(bool& cancel) {
    if (DbSubCta().NatPtr("TIPCMA", AcSubCta.Text()) == -1) {
        Catalogo::MsgError(4020);
        cancel = true;
        AcSubCta.SetIsTextOk(false);
    }
}

void fPresupPost::dqnMedio_ValidateText(bool& cancel) {
    ado::RecordsetPtr rs;
    std::string fecha;
    const bool hay =
        DbSubCta().ValidaRef("MPA", "CMPA", dqnMedio.Text(), fecha, "DMPAEFF", "DMPAFIN", rs);
    if (rs) rs->Close();
    if (!hay) {
        Catalogo::MsgError(4021);
        cancel = true;
    }
}

void fPresupPost::dqnNro_Change() {
    if (dqnNro.Text().empty()) return;
    for (dorquin::Dorquin* d : {&dqnYear, &AcSubCta, &dqnMedio}) {
        if (!d->Text().empty() || d->TypeUse() == CK_TypeUse::TStriking) continue;
        Catalogo::MsgError(7018);
        EnfocaSubCta(*d);
        dqnNro.SetText("");
        dqnNro.SetIsTextOk(false);
        return;
    }
}

void fPresupPost::dqnImporte_ValidateText(bool& cancel) {
    cancel = true;
    const rt::Decimal monto = Catalogo::ValorDecimal(dqnImporte.Text());
    if (!LeeSaldo(LaSaldoPes).IsZero() && monto.IsZero()) {
        Catalogo::MsgError(5021);
        return;
    }
    if (gPosdol != Globales::gCodSi) {
        // No dollar balance: the line carries no dollar amount.
        lblSaldo.SetCaption(rt::Format(rt::Decimal(), "#,###0.00"));
        cancel = false;
        return;
    }
    if (AcSubCta.Text() == gDevdol) {
        lblSaldo.SetCaption(rt::Format(monto, "#,###0.00"));
    } else {
        rt::Decimal dolares;
        if (!CalculaCotiz::ConvDolarLiq(monto, dolares, DbSubCta().OperDate(), gCddtImpExp)) return;
        lblSaldo.SetCaption(rt::Format(dolares, "#,###0.00"));
    }
    cancel = false;
}

void fPresupPost::BInsSubCta_Click() {
    forms::Hourglass reloj;
    try {
        if (!UtilFnc::ValidaControlesDatos({&dqnYear, &AcSubCta, &dqnMedio, &dqnNro, &dqnImporte}))
            return;
        CDataBase& db = DbSubCta();
        const rt::Decimal monto = Catalogo::ValorDecimal(dqnImporte.Text());
        if (monto > LeeSaldo(AcSubCta.Text() == gDevloc ? LaSaldoPes : LaTotSubCta)) {
            reloj.Normal();
            Catalogo::MsgError(4028);
            return;
        }
        const std::string deposito = rt::Trim(dqnYear.Text()) + db.PtrCNat("ADUCEN", 0) +
                                     AcSubCta.Text() + dqnMedio.Text() + dqnNro.Text();
        std::string titular, despachante, dato2, disponible, dato3;
        if (!TekalSrv::ConsultaDeposito(deposito, gNddtimmioe, titular, despachante, dato2,
                                        disponible, dato3))
            return;
        reloj.Normal();
        if (despachante != Globales::gCuit) return Catalogo::MsgError(4025);
        if (titular != gNddtimmioe) return Catalogo::MsgError(4024);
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
        fila.SetSubItem(4, rt::Format(monto, "#,##0.00"));
        fila.SetSubItem(5, rt::Format(Catalogo::ValorDecimal(lblSaldo.Caption()), "#,##0.00"));
        RecalculaSaldos();
        // A balance settled in one currency settles the other.
        if ((LeeSaldo(LaTotSubCta).IsZero() && gPosdol == Globales::gCodSi) ||
            LeeSaldo(LaSaldoPes).IsZero()) {
            LaSaldoPes.SetCaption("0");
            LaTotSubCta.SetCaption("0");
        }
        for (dorquin::Dorquin* d : {&dqnYear, &AcSubCta, &dqnMedio, &dqnNro, &dqnImporte}) {
            d->SetTypeUse(CK_TypeUse::TOptional);
            d->SetText(d == &dqnYear ? AnioOperSubCta() : "");
        }
        lblSaldo.SetCaption("");
        BBorSubCta.SetEnabled(true);
        BInsSubCta.SetEnabled(false);
        AplicaReglaOk();
        EnfocaSubCta(dqnYear);
    } catch (const rt::Error& e) {
        reloj.Normal();
        Frontera::MuestraError(e, TituloErrorSubCta());
    }
}

void fPresupPost::RecalculaSaldos() {
    try {
        rt::Decimal dolares, locales;
        bool otro = false;
        for (int i = 1; i <= LvSubCta.ItemCount(); ++i) {
            const forms::ListItem& f = LvSubCta.Item(i);
            dolares += Catalogo::ValorDecimal(f.SubItem(5));
            if (f.SubItem(1) == gDevloc)
                locales += Catalogo::ValorDecimal(f.SubItem(4));
            else
                otro = true;
        }
        LaTotSubCta.SetCaption(SaldoTexto(gTotPagDol - dolares));
        if (otro) {
            rt::Decimal convertido;
            if (!CalculaCotiz::ConvLiqDolar(dolares, convertido, DbSubCta().OperDate(),
                                            gCddtImpExp))
                return;
            LaSaldoPes.SetCaption(SaldoTexto(gTotPagLoc - convertido));
        } else {
            LaSaldoPes.SetCaption(SaldoTexto(gTotPagLoc - locales));
        }
    } catch (const rt::Error& e) {
        Frontera::MuestraErrorNumero(e, TituloErrorSubCta());
    }
}

void fPresupPost::BBorSubCta_Click() {
    try {
        forms::ListItem* fila = LvSubCta.SelectedItem();
        if (!fila) return;
        LvSubCta.RemoveItem(fila->Index());
        RecalculaSaldos();
        AplicaReglaOk();
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e, TituloErrorSubCta());
    }
}

void fPresupPost::LvSubCta_DblClick() {
    try {
        if (!AcSubCta.Text().empty() && !dqnMedio.Text().empty()) return;
        forms::ListItem* fila = LvSubCta.SelectedItem();
        if (!fila) return;
        SetSubCtaModif();
        dqnYear.SetText(fila->Text());
        AcSubCta.SetText(fila->SubItem(1));
        dqnMedio.SetText(fila->SubItem(2));
        dqnNro.SetTypeUse(CK_TypeUse::TOptional);
        dqnNro.SetText(fila->SubItem(3));
        dqnNro.SetIsTextOk(false);
        bool nroRechazado = false;
        dqnNro.NewValidate(nroRechazado);
        dqnNro.SetTypeUse(CK_TypeUse::TStriking);
        dqnImporte.SetText(rt::Format(Catalogo::ValorDecimal(fila->SubItem(4)), "#,###0.00"));
        lblSaldo.SetCaption(rt::Format(Catalogo::ValorDecimal(fila->SubItem(5)), "#,###0.00"));
        LvSubCta.RemoveItem(fila->Index());
        RecalculaSaldos();
        AplicaReglaOk();
        if (LvSubCta.ItemCount() == 0) BBorSubCta.SetEnabled(false);
        EnfocaSubCta(nroRechazado ? dqnNro : dqnImporte);
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e, TituloErrorSubCta());
    }
}

void fPresupPost::BConsSubCta_Click() {
    try {
        const later::frmSubCuenta::Deposito d = later::frmSubCuenta::Consulta(
            gNddtimmioe, gLddtimmioe, "OTRO", "", *this, false);
        dqnYear.SetText(d.gpYear);
        dqnMedio.SetText(d.gpMedioDep);
        AcSubCta.SetText(d.gpSubCta);
        dqnNro.SetText(d.gpNroDep);
        for (dorquin::Dorquin* c : {&dqnYear, &dqnMedio, &AcSubCta, &dqnNro}) c->SetIsTextOk(false);
        const rt::Decimal saldo = UtilFnc::Redondea(rt::Variant(d.gpSaldo), 2);
        const rt::Decimal tope = LeeSaldo(d.gpSubCta == gDevdol ? LaTotSubCta : LaSaldoPes);
        dqnImporte.SetText(rt::Format(saldo <= tope ? saldo : UtilFnc::Redondea(rt::Variant(tope), 2),
                                      "#,##0.00"));
        dqnImporte.SetIsTextOk(false);
        bool cancel = false;
        dqnImporte_ValidateText(cancel);
        if (!d.gpSaldo.IsZero() && !d.gpYear.empty() && !d.gpMedioDep.empty() &&
            !d.gpNroDep.empty() && !d.gpSubCta.empty()) {
            for (dorquin::Dorquin* c : {&dqnYear, &dqnMedio, &AcSubCta, &dqnNro})
                c->SetIsTextOk(true);
            EnfocaSubCta(dqnImporte);
        } else {
            EnfocaSubCta(dqnYear);
        }
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e, TituloErrorSubCta());
    }
}
