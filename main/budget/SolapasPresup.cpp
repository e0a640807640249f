// The sub-account and guarantee tabs' shared part (see SolapasPresup.h).
#include "budget/SolapasPresup.h"

#include <vector>

#include "budget/ValidaGarantia.h"
#include "budget/frmPresupGralComun.h"
#include "core/Frontera.h"
#include "core/later/frmConGtias.h"
#include "declaration/BCompartido.h"
#include "rt/error.h"
#include "server/TekalSrv.h"
#include "tables/TipoDest.h"
#include "tariff/CalculaCotiz.h"

namespace budget::presupgral {

using dorquin::CK_TypeUse;

// ---- Sub-account tab --------------------------------------------------------------------

void SolapaSubCta::ConectaListas(forms::TabStrip& solapas, int solapa) {
    subCta.OnBeforeList.Connect([&c = subCta, &solapas, solapa](
                                    std::string&, std::string& sql, int16_t& sel, int16_t& des,
                                    std::vector<dorquin::HFColList>& cols) {
        solapas.SetTab(solapa);
        BCompartido::ListaPtr(c, "TIPCMA", sql, sel, des, cols, 800, 2000);
    });
    medio.OnBeforeList.Connect([&c = medio, &solapas, solapa](
                                   std::string&, std::string& sql, int16_t& sel, int16_t& des,
                                   std::vector<dorquin::HFColList>& cols) {
        solapas.SetTab(solapa);
        std::string fecha;
        TipoDest::ListaVigentes(c, "MPA", "CMPA", "LMPAABR", fecha, "DMPAEFF", "DMPAFIN", sql,
                                sel, des, cols, 800, 2000, 1, 0);
    });
}

void SolapaSubCta::EstadoIngreso(const std::string& posdol) {
    year.SetTypeUse(CK_TypeUse::TOptional);
    subCta.SetTypeUse(CK_TypeUse::TObligatory);
    medio.SetTypeUse(CK_TypeUse::TOptional);
    nro.SetTypeUse(CK_TypeUse::TObligatory);
    importe.SetTypeUse(CK_TypeUse::TOptional);
    year.SetText(AnioOper());
    for (dorquin::Dorquin* d : {&subCta, &medio, &nro, &importe}) d->SetText("");
    for (dorquin::Dorquin* d : {&year, &subCta, &medio, &nro, &importe}) d->SetIsTextOk(true);
    cartelPes.SetCaption("Saldo pendiente a pagar en " + Db().PtrLNat("DEVLOC", 1));
    if (posdol == Globales::gCodNo)
        for (forms::Label* l : {&cartelImporte, &convertido, &cartelDol, &saldoDol})
            l->SetEnabled(false);
    convertido.SetCaption("");
    ins.SetEnabled(true);
    cons.SetEnabled(true);
    bor.SetEnabled(lista.ItemCount() > 0);
}

void SolapaSubCta::EstadoModif() {
    for (dorquin::Dorquin* d : {&year, &subCta, &medio, &nro}) d->SetTypeUse(CK_TypeUse::TStriking);
    importe.SetTypeUse(CK_TypeUse::TObligatory);
    ins.SetEnabled(true);
    bor.SetEnabled(lista.ItemCount() > 0);
}

void SolapaSubCta::EstadoTrasInsertar() {
    for (dorquin::Dorquin* d : {&year, &subCta, &medio, &nro, &importe}) {
        d->SetTypeUse(CK_TypeUse::TOptional);
        d->SetText(d == &year ? AnioOper() : "");
    }
    convertido.SetCaption("");
    bor.SetEnabled(true);
    ins.SetEnabled(false);
}

void SolapaSubCta::ValidaSubCta(bool& cancel) {
    if (Db().NatPtr("TIPCMA", subCta.Text()) == -1) {
        Catalogo::MsgError(4020);
        cancel = true;
        subCta.SetIsTextOk(false);
    }
}

void SolapaSubCta::ValidaMedio(bool& cancel) {
    ado::RecordsetPtr rs;
    std::string fecha;
    const bool hay =
        Db().ValidaRef("MPA", "CMPA", medio.Text(), fecha, "DMPAEFF", "DMPAFIN", rs);
    if (rs) rs->Close();
    if (!hay) {
        Catalogo::MsgError(4021);
        cancel = true;
    }
}

void SolapaSubCta::NroCambia() {
    if (nro.Text().empty()) return;
    for (dorquin::Dorquin* d : {&year, &subCta, &medio}) {
        if (!d->Text().empty() || d->TypeUse() == CK_TypeUse::TStriking) continue;
        Catalogo::MsgError(7018);
        Enfoca(*d);
        nro.SetText("");
        nro.SetIsTextOk(false);
        return;
    }
}

bool SolapaSubCta::SuperaSaldo(const rt::Decimal& monto, bool local, forms::Hourglass& reloj) {
    if (monto <= Saldo(local ? saldoPes : saldoDol)) return false;
    reloj.Normal();
    Catalogo::MsgError(4028);
    return true;
}

bool SolapaSubCta::AceptaDeposito(const std::string& deposito, const std::string& cuit,
                                  const rt::Decimal& monto, forms::Hourglass& reloj) {
    std::string titular, despachante, dato2, disponible, dato3;
    if (!TekalSrv::ConsultaDeposito(deposito, cuit, titular, despachante, dato2, disponible,
                                    dato3))
        return false;
    reloj.Normal();
    if (despachante != Globales::gCuit) return Catalogo::MsgError(4025), false;
    if (titular != cuit) return Catalogo::MsgError(4024), false;
    if (Catalogo::ValorDecimal(disponible) < monto) return Catalogo::MsgError(4027), false;
    for (int i = 1; i <= lista.ItemCount(); ++i) {
        const forms::ListItem& f = lista.Item(i);
        if (f.Text() == year.Text() && f.SubItem(1) == subCta.Text() &&
            f.SubItem(2) == medio.Text() && f.SubItem(3) == nro.Text())
            return Catalogo::MsgError(4029), false;
    }
    return true;
}

void SolapaSubCta::AgregaLinea(const rt::Decimal& monto) {
    forms::ListItem& fila = lista.AddItem(year.Text());
    fila.SetSubItem(1, subCta.Text());
    fila.SetSubItem(2, medio.Text());
    fila.SetSubItem(3, nro.Text());
    fila.SetSubItem(4, Miles(monto));
    fila.SetSubItem(5, Miles(Catalogo::ValorDecimal(convertido.Caption())));
}

void SolapaSubCta::RecalculaSaldos(const rt::Decimal& totPagLoc, const rt::Decimal& totPagDol,
                                   const std::string& devloc, const std::string& cddtImpExp,
                                   bool sinCotizacionDescuentaCero) {
    try {
        rt::Decimal dolares, locales;
        bool otro = false;
        for (int i = 1; i <= lista.ItemCount(); ++i) {
            const forms::ListItem& f = lista.Item(i);
            dolares += Catalogo::ValorDecimal(f.SubItem(5));
            if (f.SubItem(1) == devloc)
                locales += Catalogo::ValorDecimal(f.SubItem(4));
            else
                otro = true;
        }
        saldoDol.SetCaption(SaldoRedondeado(totPagDol - dolares));
        if (otro) {
            rt::Decimal convertidos;
            if (!CalculaCotiz::ConvLiqDolar(dolares, convertidos, Db().OperDate(), cddtImpExp)) {
                if (!sinCotizacionDescuentaCero) return;
                convertidos = rt::Decimal();
            }
            saldoPes.SetCaption(SaldoRedondeado(totPagLoc - convertidos));
        } else {
            saldoPes.SetCaption(SaldoRedondeado(totPagLoc - locales));
        }
    } catch (const rt::Error& e) {
        Frontera::MuestraErrorNumero(e);
    }
}

void SolapaSubCta::PoneDeposito(const later::frmSubCuenta::Deposito& d) {
    year.SetText(d.gpYear);
    medio.SetText(d.gpMedioDep);
    subCta.SetText(d.gpSubCta);
    nro.SetText(d.gpNroDep);
    for (dorquin::Dorquin* c : {&year, &medio, &subCta, &nro}) c->SetIsTextOk(false);
}

bool SolapaSubCta::DepositoCompleto(const later::frmSubCuenta::Deposito& d) {
    if (d.gpSaldo.IsZero() || d.gpYear.empty() || d.gpMedioDep.empty() || d.gpNroDep.empty() ||
        d.gpSubCta.empty())
        return false;
    for (dorquin::Dorquin* c : {&year, &medio, &subCta, &nro}) c->SetIsTextOk(true);
    Enfoca(importe);
    return true;
}

forms::ListItem* SolapaSubCta::LineaAModificar() {
    if (!subCta.Text().empty() && !medio.Text().empty()) return nullptr;
    return lista.SelectedItem();
}

bool SolapaSubCta::CargaLinea(const forms::ListItem& fila, bool revalidaClaves) {
    const auto carga = [revalidaClaves](dorquin::Dorquin& d, const std::string& v) {
        d.SetText(v);
        if (!revalidaClaves) return;
        bool cancel = false;
        d.NewValidate(cancel);
    };
    carga(year, fila.Text());
    carga(subCta, fila.SubItem(1));
    carga(medio, fila.SubItem(2));
    nro.SetTypeUse(CK_TypeUse::TOptional);
    nro.SetText(fila.SubItem(3));
    nro.SetIsTextOk(false);
    bool nroRechazado = false;
    nro.NewValidate(nroRechazado);
    nro.SetTypeUse(CK_TypeUse::TStriking);
    importe.SetText(rt::Format(Catalogo::ValorDecimal(fila.SubItem(4)), "#,###0.00"));
    convertido.SetCaption(rt::Format(Catalogo::ValorDecimal(fila.SubItem(5)), "#,###0.00"));
    return nroRechazado;
}

// ---- Guarantee tab ----------------------------------------------------------------------

void SolapaGar::ConectaLista(forms::TabStrip& solapas, int solapa) {
    motivo.OnBeforeList.Connect([&c = motivo, &solapas, solapa](
                                    std::string&, std::string& sql, int16_t& sel, int16_t& des,
                                    std::vector<dorquin::HFColList>& cols) {
        solapas.SetTab(solapa);
        std::string fecha;
        TipoDest::ListaVigentes(c, "MGA", "CMGA", "LMGAABR", fecha, "DMGAEFF", "DMGAFIN", sql,
                                sel, des, cols, 800, 2000, 1, 0);
    });
}

void SolapaGar::EstadoIngreso() {
    for (dorquin::Dorquin* d : {&garantia, &motivo, &monto}) {
        d->SetTypeUse(CK_TypeUse::TOptional);
        d->SetText("");
        d->SetIsTextOk(false);
    }
    ins.SetEnabled(true);
    cons.SetEnabled(true);
    bor.SetEnabled(lista.ItemCount() > 0);
}

void SolapaGar::EstadoModif() {
    for (dorquin::Dorquin* d : {&garantia, &motivo}) {
        d->SetTypeUse(CK_TypeUse::TStriking);
        d->SetText("");
        d->SetIsTextOk(true);
    }
    monto.SetTypeUse(CK_TypeUse::TObligatory);
    monto.SetText("");
    monto.SetIsTextOk(true);
    ins.SetEnabled(true);
    bor.SetEnabled(lista.ItemCount() > 0);
}

void SolapaGar::ValidaMotivo(bool& cancel) {
    ado::RecordsetPtr rs;
    std::string fecha;
    const bool hay =
        Db().ValidaRef("MGA", "CMGA", motivo.Text(), fecha, "DMGAEFF", "DMGAFIN", rs);
    if (rs) rs->Close();
    if (!hay) {
        Catalogo::MsgError(2306);
        cancel = true;
    }
}

bool SolapaGar::ListaParaValidar(forms::Hourglass& reloj) {
    if (garantia.Text().empty()) {
        Enfoca(garantia.TypeUse() == CK_TypeUse::TStriking ? monto : garantia);
        return false;
    }
    if (motivo.Text().empty()) {
        Enfoca(motivo.TypeUse() == CK_TypeUse::TStriking ? monto : motivo);
        return false;
    }
    if (monto.Text().empty()) {
        Enfoca(monto);
        return false;
    }
    for (int i = 1; i <= lista.ItemCount(); ++i)
        if (lista.Item(i).Text() == garantia.Text()) {
            reloj.Normal();
            Catalogo::MsgError(4030);
            return false;
        }
    return true;
}

void SolapaGar::AgregaLinea(const rt::Decimal& importe, const std::string& invisible) {
    forms::ListItem& fila = lista.AddItem(garantia.Text());
    fila.SetSubItem(1, motivo.Text());
    fila.SetSubItem(2, Miles(importe));
    fila.SetSubItem(3, invisible);
    bor.SetEnabled(true);
    saldo.SetCaption(Miles(Saldo(saldo) - importe));
    EstadoIngreso();
    Enfoca(garantia);
}

bool SolapaGar::BorraLinea() {
    forms::ListItem* fila = lista.SelectedItem();
    if (!fila) {
        bor.SetEnabled(false);
        return false;
    }
    const rt::Decimal importe = Catalogo::ValorDecimal(fila->SubItem(3));
    if (!DevuelveMotMem(fila->SubItem(1), importe)) return false;
    saldo.SetCaption(Miles(Saldo(saldo) + importe));
    lista.RemoveItem(fila->Index());
    if (lista.ItemCount() == 0) bor.SetEnabled(false);
    return true;
}

forms::ListItem* SolapaGar::LineaAModificar() {
    if (!garantia.Text().empty() && !motivo.Text().empty() && !monto.Text().empty())
        return nullptr;
    return lista.SelectedItem();
}

void SolapaGar::Consulta(const std::string& cuit, const std::string& nombre, forms::Form& owner) {
    const later::frmConGtias::Garantia g = later::frmConGtias::Consulta(cuit, nombre, owner);
    if (g.gpCGAR_IGAR.empty()) return;
    garantia.SetText(g.gpCGAR_IGAR);
    motivo.SetText(g.gpCGAR_CGARMOT);
    garantia.SetIsTextOk(true);
    motivo.SetIsTextOk(true);
    const rt::Decimal disponible = Catalogo::ValorDecimal(g.gpCGAR_TOTALD);
    const rt::Decimal resto = Saldo(saldo);
    monto.SetText(Miles(resto > disponible ? disponible : resto));
    Enfoca(monto);
}

}  // namespace budget::presupgral
