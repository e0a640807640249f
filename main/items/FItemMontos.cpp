// The item form's amount and quantity fields (tab 0 "Montos"): their pick lists and
// checks, the cover's amounts prorated over the item when its FOB or declared quantity
// changes, and the quantities that follow one another when they share a unit.
#include <string>
#include <vector>

#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "core/later/BatchFnc.h"
#include "core/later/FItem.h"
#include "forms/msgbox.h"
#include "items/CamposItem.h"
#include "items/FItem.h"
#include "tables/TipoDest.h"

namespace items {
namespace {

using campos::Atrapa;
using campos::MismaUnidad;
using campos::Numero;
using campos::Texto;
using campos::Uso;
using dorquin::CK_TypeUse;
using Columnas = std::vector<dorquin::HFColList>;

// The unit whose quantity is the net weight in kilograms.
constexpr const char* kKilos = "01";

// The handler keeps the bare pointers tabla, codigo, desc, desde and hasta, not copies of their
// text, so callers must pass strings that outlive the field; ConectaMontos passes literals.
void ListaTabla(dorquin::Dorquin& c, const char* tabla, const char* codigo, const char* desc,
                const char* desde, const char* hasta) {
    // The query is built each time the list is about to open. ListaVigentes fills sql, sel, des
    // and cols through the references that the event hands over.
    c.OnBeforeList.Connect([&c, tabla, codigo, desc, desde, hasta](std::string&, std::string& sql,
                                                                   int16_t& sel, int16_t& des,
                                                                   Columnas& cols) {
        std::string fecha;
        TipoDest::ListaVigentes(c, tabla, codigo, desc, fecha, desde, hasta, sql, sel, des, cols,
                                800, 2000, 1, 0);
    });
}

// An amount rule of one value: accepted marks the item changed, refused sets Cancel.
using ReglaMonto = later::Entrada<bool(const rt::Decimal&, std::string&)>;

}  // namespace

// Connects all sixteen fields from one table, so adding a field means adding a row. Each row gives
// the two member functions to run, and a null one selects the default chosen inside the lambdas
// below.
void FItem::ConectaMontos() {
    using Handler = void (FItem::*)(bool&);
    // campo is a reference, so a row stands for the form's own field. validateText may be null
    // too: such a field accepts its text and just marks the item as changed.
    struct Campo {
        dorquin::Dorquin& campo;
        Handler validateText;
        Handler validate;  // nullptr: only NewValidate
    };
    // The table is local and is gone when this method returns, so nothing connected below may
    // refer to a row of it.
    const Campo kCampos[] = {
        {AcMartfob, &FItem::AcMartfob_ValidateText, &FItem::AcMartfob_Validate},
        {AcMartass, &FItem::AcMartass_ValidateText, nullptr},
        {AcMartfle, &FItem::AcMartfle_ValidateText, nullptr},
        {AcMartcoefic, &FItem::AcMartcoefic_ValidateText, &FItem::AcMartcoefic_Validate},
        {AcMartajuinc, &FItem::AcMartajuinc_ValidateText, nullptr},
        {AcMartjuded, &FItem::AcMartjuded_ValidateText, nullptr},
        {AcMartunitar, nullptr, nullptr},
        {AcMartinstmp, &FItem::AcMartinstmp_ValidateText, nullptr},
        {AcMartinscon, &FItem::AcMartinscon_ValidateText, nullptr},
        {AcMartpreofi, nullptr, nullptr},
        {AcCartuntofi, &FItem::AcCartuntofi_ValidateText, nullptr},
        {AcCartuntdcl, &FItem::AcCartuntdcl_ValidateText, &FItem::AcCartuntdcl_Validate},
        {AcQartuntdcl, &FItem::AcQartuntdcl_ValidateText, &FItem::AcQartuntdcl_Validate},
        {AcQartuntest, &FItem::AcQartuntest_ValidateText, nullptr},
        {AcQartunde, &FItem::AcQartunde_ValidateText, nullptr},
        {AcQartkgrnet, &FItem::AcQartkgrnet_ValidateText, nullptr},
    };
    for (const Campo& c : kCampos) {
        // Binding the field itself here lets the lambdas capture campo by reference: they then
        // refer to the form's member, which outlives the table row.
        dorquin::Dorquin& campo = c.campo;
        campo.OnGotFocus.Connect([this] { TInfo_.SetTab(0); });
        // The official price and the unit price have no rule: a change marks the item.
        const Handler texto = c.validateText;
        // texto is copied into the handler because the row it came from dies with the table. The
        // same holds for validate further down.
        campo.OnValidateText.Connect([this, texto](bool& cancel) {
            Atrapa(cancel, [&] {
                if (texto)
                    (this->*texto)(cancel);
                else
                    SetItemModif(true);
            });
        });
        const Handler validate = c.validate;
        campo.OnValidate.Connect([this, &campo, validate](bool& cancel) {
            Atrapa(cancel, [&] {
                if (validate)
                    (this->*validate)(cancel);
                else
                    campo.NewValidate(cancel);
            });
        });
    }
    ListaTabla(AcCartuntdcl, "UMM", "CUMMUNTMSR", "LUMMUNTMSR", "DUMMEFF", "DUMMFIN");
    ListaTabla(AcCartuntofi, "DEV", "CDEV", "LDEV", "DDEVEFF", "DDEVFIN");
}

// ---- Amounts ---------------------------------------------------------------------------------

namespace {

// Shared by the rules that need nothing but the amount. cancel is written in both outcomes, so a
// value left in it by the caller never survives, and the code that the rule returns is not used
// here.
void Monto(FItem& f, const ReglaMonto& regla, dorquin::Dorquin& campo, bool& cancel) {
    std::string codigo;
    cancel = !regla(Numero(campo), codigo);
    if (!cancel) f.SetItemModif(true);
}

}  // namespace

void FItem::AcMartfob_ValidateText(bool& cancel) {
    // Besides the amount, the rule gets the FOB held in gAraCall, the item's type and its number,
    // so its answer can depend on more than the figure typed.
    std::string codigo;
    cancel = !later::BatchFnc::ValidaMartFob(Numero(AcMartfob), gAraCall.MDDTFOB, Texto(AcCarttyp),
                                             AcNartext.Text(), codigo);
    SetItemModif(true);
}

void FItem::AcMartass_ValidateText(bool& cancel) {
    std::string codigo;
    // Unlike the rules that go through Monto, this one also takes the field's Uso and the
    // insurance held in gAraCall, which is why it cannot share that helper. Freight follows the
    // same pattern.
    cancel = !later::BatchFnc::ValidaMartAss(Uso(AcMartass), Numero(AcMartass), gAraCall.MDdtAss,
                                             Texto(AcCarttyp), AcNartext.Text(), codigo);
    if (!cancel) SetItemModif(true);
}

void FItem::AcMartfle_ValidateText(bool& cancel) {
    std::string codigo;
    cancel = !later::BatchFnc::ValidaMartFle(Uso(AcMartfle), Numero(AcMartfle), gAraCall.MDDTFLE,
                                             Texto(AcCarttyp), AcNartext.Text(), codigo);
    if (!cancel) SetItemModif(true);
}

void FItem::AcMartcoefic_ValidateText(bool& cancel) {
    // Refused until proved otherwise: the early return below leaves cancel true and the item
    // unmarked.
    cancel = true;
    std::string codigo;
    if (!later::BatchFnc::ValidaMartCoefic(Numero(AcMartcoefic), codigo)) return;
    cancel = false;
    SetItemModif(true);
}

void FItem::AcMartcoefic_Validate(bool& cancel) {
    AcMartcoefic.NewValidate(cancel);
    // The mark depends on the text alone: an empty coefficient does not mark the item here.
    if (!AcMartcoefic.Text().empty()) SetItemModif(true);
}

void FItem::AcMartajuinc_ValidateText(bool& cancel) {
    Monto(*this, later::BatchFnc::ValidaMartAjuInc, AcMartajuinc, cancel);
}

void FItem::AcMartjuded_ValidateText(bool& cancel) {
    Monto(*this, later::BatchFnc::ValidaMartAjuDed, AcMartjuded, cancel);
}

void FItem::AcMartinstmp_ValidateText(bool& cancel) {
    Monto(*this, later::BatchFnc::ValidaMartInsTmp, AcMartinstmp, cancel);
}

void FItem::AcMartinscon_ValidateText(bool& cancel) {
    Monto(*this, later::BatchFnc::ValidaMartInsCon, AcMartinscon, cancel);
}

void FItem::AcCartuntofi_ValidateText(bool& cancel) {
    std::string codigo;
    cancel = !later::BatchFnc::ValidaCartUntOfi(Texto(AcCartuntofi), codigo);
    if (!cancel) SetItemModif(true);
}

// ---- Declared unit ----------------------------------------------------------------------------

void FItem::AcCartuntdcl_ValidateText(bool& cancel) {
    std::string codigo;
    cancel = !later::BatchFnc::ValidaUMM(AcCartuntdcl.Text(), codigo);
    if (cancel) return;
    // Reached by an accepted unit only. A refused one returns above, leaving the cancellations and
    // the changed mark as they were.
    later::FItem::InvalidaCancelaciones(*this);
    SetItemModif(true);
}

void FItem::AcCartuntdcl_Validate(bool& cancel) {
    AcCartuntdcl.NewValidate(cancel);
    // With no sub-items in the list, the net weight keeps its usage. The rest matters once the
    // item is made of lines.
    if (cancel || LVSItem.ItemCount() == 0) return;
    // With a unit other than "01", the usage of the net weight comes from the GEA row for this
    // destination type and item type. With "01" the weight is the declared quantity itself, so it
    // is copied and given the indicator "V".
    if (Texto(AcCartuntdcl) != kKilos) {
        ado::RecordsetPtr gea;
        std::string fecha;
        // When no row is found, message 437 is shown but cancel is not touched, so the unit stays
        // accepted and the weight keeps its former usage.
        if (Globales::DataBase().ValidaRefCompuestos("GEA", "ista", Globales::gTipoDest, "carttyp",
                                                     AcCarttyp.Text(), fecha, "dgeaeff", "dgeafin",
                                                     gea))
            BMain::AplicaIndicador(AcQartkgrnet, UtilFnc::NzStr(gea->Value("qartkgrnet")));
        else
            forms::MsgBox(Recursos::LoadResString(437), forms::mb::OKOnly | forms::mb::Critical,
                          Recursos::LoadResString(Recursos::kSistema));
        if (gea) gea->Close();
    } else if (AcQartkgrnet.TypeUse() != CK_TypeUse::TForbidden) {
        // A forbidden net weight is left alone: it gets neither the value nor the indicator.
        AcQartkgrnet.SetValue(Numero(AcQartuntdcl));
        BMain::AplicaIndicador(AcQartkgrnet, "V");
    }
}

// ---- Quantities
// ----------------------------------------------------------------------------------

void FItem::AcQartuntdcl_Validate(bool& cancel) {
    AcQartuntdcl.NewValidate(cancel);
    if (cancel) return;
    const rt::Decimal cantidad = Numero(AcQartuntdcl);
    // These two go in with the amounts now in the fields and are written back after the call,
    // whereas incluir, deducir and unitario start at zero and serve as results.
    rt::Decimal seguro = Numero(AcMartass), flete = Numero(AcMartfle);
    rt::Decimal incluir, deducir, unitario;
    later::BatchFnc::ProrrateaMontosItem(Numero(AcMartfob), seguro, flete, incluir, deducir,
                                         unitario, cantidad, AcNartext.Text());
    // Insurance and freight are written even when they come out as zero.
    for (auto [campo, monto] : {std::pair{&AcMartass, seguro}, {&AcMartfle, flete}}) {
        campo->SetValue(monto);
        // Marks the computed amount as accepted. ChequeaLoEscrito passes over accepted fields, so
        // the share is not checked again as if someone had typed it.
        campo->SetIsTextOk(true);
    }
    for (auto [campo, monto] : {std::pair{&AcMartajuinc, incluir}, {&AcMartjuded, deducir}}) {
        // A zero share means there is nothing to write, and an adjustment already in the field
        // stays.
        if (monto.IsZero()) continue;
        campo->SetValue(monto);
        campo->SetIsTextOk(true);
    }
    // Without a positive quantity there is no unit price: the field is emptied instead of showing
    // 0.
    AcMartunitar.SetValue(cantidad > rt::Decimal(0) ? rt::Variant(unitario)
                                                    : rt::Variant(std::string()));
}

void FItem::AcQartuntdcl_ValidateText(bool& cancel) {
    const std::string u = Texto(AcCartuntdcl), su = LaCartuntestDesc.Caption(),
                      eu = LaCartundeDesc.Caption();
    const rt::Decimal d = Numero(AcQartuntdcl);
    rt::Decimal unitario, est, kilos, esp;
    std::string codigo;
    // Of the rule's results only unitario is used below. est, kilos and esp are not read, since
    // the copies are decided by comparing units and take d directly.
    cancel = !later::BatchFnc::ValidaQartUntDcl(d, Numero(AcMartfob), unitario, u, su, est, kilos,
                                                eu, esp, codigo);
    if (cancel) return;
    later::FItem::InvalidaCancelaciones(*this);
    AcMartunitar.SetValue(unitario);
    if (MismaUnidad(su, u)) AcQartuntest.SetValue(d);
    if (MismaUnidad(eu, u)) AcQartunde.SetValue(d);
    if (u == kKilos) AcQartkgrnet.SetValue(d);
    // Runs last and reads the statistical field after it may have been written above. With
    // statistical and specific units equal but different from the declared one, typing 12 as
    // declared leaves both other fields alone except that the specific one takes the statistical
    // figure.
    if (MismaUnidad(eu, su)) AcQartunde.SetValue(Numero(AcQartuntest));
    SetItemModif(true);
}

void FItem::AcQartuntest_ValidateText(bool& cancel) {
    const std::string u = Texto(AcCartuntdcl), su = LaCartuntestDesc.Caption(),
                      eu = LaCartundeDesc.Caption();
    const rt::Decimal s = Numero(AcQartuntest);
    rt::Decimal kilos = Numero(AcQartkgrnet), declarada;
    std::string codigo;
    cancel = !later::BatchFnc::ValidaQartUntEst(s, u, su, kilos, declarada, codigo);
    if (cancel) return;
    // A zero from the rule means no figure, so the field keeps its content. The unit comparisons
    // below come later and win over what is written here.
    if (!declarada.IsZero()) AcQartuntdcl.SetValue(declarada);
    if (!kilos.IsZero()) AcQartkgrnet.SetValue(kilos);
    if (MismaUnidad(su, u)) AcQartuntdcl.SetValue(s);
    if (MismaUnidad(eu, u)) AcQartunde.SetValue(s);
    // Reads the declared field, not s, so it must follow the writes above. With "01" as both
    // declared and statistical unit, typing 40 puts 40 in the declared field first and then in the
    // net weight.
    if (u == kKilos) AcQartkgrnet.SetValue(Numero(AcQartuntdcl));
    if (MismaUnidad(eu, su)) AcQartunde.SetValue(s);
    later::FItem::InvalidaCancelaciones(*this);
    SetItemModif(true);
}

void FItem::AcQartunde_ValidateText(bool& cancel) {
    // This quantity has no rule of its own: any figure is accepted and only the copies follow.
    cancel = false;
    const std::string u = Texto(AcCartuntdcl), su = LaCartuntestDesc.Caption(),
                      eu = LaCartundeDesc.Caption();
    const rt::Decimal e = Numero(AcQartunde);
    if (MismaUnidad(eu, u)) AcQartuntdcl.SetValue(e);
    // Takes the declared field as the line above left it. If the three units are the same, typing
    // 30 sets declared to 30, then statistical to 30 through it.
    if (MismaUnidad(su, u)) AcQartuntest.SetValue(Numero(AcQartuntdcl));
    if (u == kKilos) AcQartkgrnet.SetValue(Numero(AcQartuntdcl));
    if (MismaUnidad(eu, su)) AcQartuntest.SetValue(e);
    SetItemModif(true);
}

void FItem::AcQartkgrnet_ValidateText(bool& cancel) {
    const std::string u = Texto(AcCartuntdcl), su = LaCartuntestDesc.Caption(),
                      eu = LaCartundeDesc.Caption();
    const rt::Decimal k = Numero(AcQartkgrnet);
    std::string codigo;
    cancel = !later::BatchFnc::ValidaQartKgrNet(k, su, Numero(AcQartuntest), codigo);
    if (cancel) return;
    // Set before the early return below, so that an accepted weight marks the item on either path.
    SetItemModif(true);
    // A declared quantity with usage TStriking receives no copies. If the unit is "01", the net
    // weight takes that same usage, then the method ends.
    if (AcQartuntdcl.TypeUse() == CK_TypeUse::TStriking) {
        if (u == kKilos) AcQartkgrnet.SetTypeUse(CK_TypeUse::TStriking);
        return;
    }
    if (MismaUnidad(su, u)) AcQartuntest.SetValue(Numero(AcQartuntdcl));
    if (MismaUnidad(eu, u)) AcQartuntdcl.SetValue(Numero(AcQartunde));
    if (MismaUnidad(eu, su)) AcQartuntest.SetValue(Numero(AcQartunde));
    if (u == kKilos) AcQartuntdcl.SetValue(k);
}

}  // namespace items
