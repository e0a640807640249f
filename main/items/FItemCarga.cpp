// The item form's load set-up (the entry formats and column widths) and the load of a
// stored item into the header, tab 0, the other tabs' lists and the item in memory.
#include <string>

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/FItem.h"
#include "declaration/BCompartido.h"
#include "items/FItem.h"

namespace items {
namespace {

using dorquin::CK_List;
using dorquin::CK_TIPOS;
using forms::Alignment;

// -1 marks a setting the table leaves alone. Zero can't do that job, because 0 is a real value
// here: AcNartext asks for 0 decimals.
constexpr int16_t kSin = -1;

// One row of the format table. The trailing members default to kSin, so a row such as {&AcIespnce,
// TText, 16} sets the type and the maximum length and touches nothing else.
struct Formato {
    dorquin::Dorquin* control;
    CK_TIPOS tipo;
    int16_t largo = kSin;
    int16_t enteros = kSin;
    int16_t decimales = kSin;
    int16_t columnas = kSin;
};

void Decimal(dorquin::Dorquin& c, int16_t enteros, int16_t decimales) {
    c.SetTypeMask(CK_TIPOS::TDecimal);
    c.SetNIntegers(enteros);
    c.SetNDecimals(decimales);
}

}  // namespace

// Prepares the controls before an item is loaded: types and lengths from the table first, then the
// settings the table has no column for, then list widths and the emptied item in memory.
void FItem::SetFormatos() {
    // The rows hold addresses of this form's own controls, so the table is built on each call. A
    // static table would keep pointing at the controls of the first form.
    const Formato kFormatos[] = {
        {&AcNartext, CK_TIPOS::TIntCero, kSin, 4, 0, 4},
        {&AcNartprdfin, CK_TIPOS::TIntCero, kSin, 4, 0, 4},
        {&AcCarttyp, CK_TIPOS::TText, 1, kSin, kSin, 2},
        {&AcIespnce, CK_TIPOS::TText, 16},
        {&AcIespnalgat, CK_TIPOS::TText, 18},
        {&AcLista, CK_TIPOS::TText, 16, kSin, kSin, 2},
        {&AcCtc, CK_TIPOS::TText, 14},
        {&AcCartuso, CK_TIPOS::TText, 1, kSin, kSin, 2},
        {&AcCartpayori, CK_TIPOS::TText, 3, kSin, kSin, 2},
        {&AcCartpayprc, CK_TIPOS::TText, 3, kSin, kSin, 2},
        {&AcCartuntofi, CK_TIPOS::TText, 3, kSin, kSin, 2},
        {&AcCartuntdcl, CK_TIPOS::TText, 2, kSin, kSin, 2},
        {&AcCVen, CK_TIPOS::TText, 20, kSin, kSin, 2},
        {&acIddtApu, CK_TIPOS::TText, 16},
        {&acNartApu, CK_TIPOS::TIntCero, kSin, 4, 0},
        {&acNSbtAPu, CK_TIPOS::TIntCero, kSin, 4},
        {&AcCzcp, CK_TIPOS::TText, 16, kSin, kSin, 2},
        {&AcMcpl, CK_TIPOS::TText, 1},
        {&dqnNroOr, CK_TIPOS::TInteger, kSin, 2},
        {&dqnCertif, CK_TIPOS::TText, 10},
        {&dqnInfCat, CK_TIPOS::TIntCero, kSin, 4, kSin, 2},
    };
    // Applies each row, skipping members left at kSin. For AcCarttyp the row {1, kSin, kSin, 2}
    // gives a maximum length of 1 and two columns, with no call for integers or decimals.
    for (const Formato& f : kFormatos) {
        dorquin::Dorquin& c = *f.control;
        c.SetTypeMask(f.tipo);
        if (f.largo != kSin) c.SetMaxLength(f.largo);
        if (f.enteros != kSin) c.SetNIntegers(f.enteros);
        if (f.decimales != kSin) c.SetNDecimals(f.decimales);
        if (f.columnas != kSin) c.SetNColumns(f.columnas);
    }
    for (dorquin::Dorquin* c : {&AcNartext, &AcNartprdfin}) {
        c->SetNFormat(true);
        c->SetTypeOfList(CK_List::TValuesWithoutDB);
        c->SetAlignment(Alignment::Center);
    }
    AcCarttyp.SetAlignment(Alignment::Center);
    AcCtc.SetFixedLength(14);
    AcCartpayori.SetTypeOfList(CK_List::TValuesWithoutDB);
    AcCartpayprc.SetTypeOfList(CK_List::TValuesOfDB);
    // Both payment fields are checked against their lists, though one list is filled without the
    // database and the other from it.
    for (dorquin::Dorquin* c : {&AcCartpayori, &AcCartpayprc}) {
        c->SetValidateWithList(true);
        c->SetAlignment(Alignment::Center);
    }
    AcCartpayori.SetObjDescription(&lblPayori);
    AcCartpayprc.SetObjDescription(&lblPayPrc);
    AcCVen.SetObjDescription(&txtVenDesc);
    for (dorquin::Dorquin* c :
         {&AcMartfob, &AcMartass, &AcMartfle, &AcMartajuinc, &AcMartjuded, &AcMartpreofi,
          &AcMartinstmp, &AcMartinscon, &AcQartuntdcl, &AcQartuntest, &AcSCantEsp})
        Decimal(*c, 14, 2);
    // These fields need more decimals than the two given to the amounts above, so each gets its
    // own precision: 6 for the coefficient and 5 for the unit value, for example.
    Decimal(AcMartcoefic, 10, 6);
    Decimal(AcMartunitar, 14, 5);
    Decimal(AcQartunde, 14, 4);
    Decimal(AcQartkgrnet, 14, 4);
    Decimal(acQartuntApu, 14, 6);
    acQartuntApu.SetNFormat(true);
    for (dorquin::Dorquin* c : {&AcSCant, &acFob, &dqnQsbtUntEst}) {
        Decimal(*c, 14, 2);
        c->SetReValidate(true);
    }
    dqnCodEANSBT.SetReValidate(true);
    acNartApu.SetNFormat(false);
    for (dorquin::Dorquin* c : {&acCartCalDst, &acCartPagReg}) {
        c->SetTypeOfList(CK_List::TValuesOfDB);
        c->SetNColumns(2);
    }
    dqnExpte.SetMaxLength(14);
    // The product codes as long as the columns that keep them.
    dqnCodEAN.SetMaxLength(20);
    dqnCodEANSBT.SetMaxLength(14);
    // The list only offers values: with validation against it turned off, an entry that is not in
    // the list is not refused for that reason.
    dqnInfCat.SetTypeOfList(CK_List::TValuesWithoutDB);
    dqnInfCat.SetValidateWithList(false);

    LVVen.Column(1).SetWidth(2894.74);
    LVVen.Column(2).SetWidth(6870.047);
    LVInfAd.Column(1).SetWidth(2670.236);
    LVInfAd.Column(2).SetWidth(6765.166);
    // Three columns share the width and the fourth is fixed. With a list 8500 wide, cuarto is 8500
    // / 4 - 100 = 2025, so the columns take 3 * 2025 + 2100 = 8175 and 325 stay free.
    const double cuarto = LVSItem.Width() / 4.0 - 100;
    for (int i = 1; i <= 3; ++i) LVSItem.Column(i).SetWidth(cuarto);
    LVSItem.Column(4).SetWidth(2100);
    const double cancel[] = {1534.835, 799.9371, 840.189,  1574.929,
                             1399.748, 1500.095, 959.8111, 1170.142};
    // The array counts from 0 and the list's columns from 1, hence i + 1. The bound 8 must match
    // both the array and the columns of lstCancel.
    for (int i = 0; i < 8; ++i) lstCancel.Column(i + 1).SetWidth(cancel[i]);
    // The two columns together take the list's width less 400: at a width of 6000 they get 2700
    // and 2900.
    lvwInfCat.Column(1).SetWidth(lvwInfCat.Width() / 2.0 - 300);
    lvwInfCat.Column(2).SetWidth(lvwInfCat.Width() / 2.0 - 100);

    // These tabs start disabled. EnfocaSolapa depends on that state: focus that reaches a field of
    // a disabled tab is sent back to tab 0.
    for (int tab : {7, 6, 5}) TInfo_.SetTabEnabled(tab, false);
    gCantEstSbt.clear();
    // Starts from an empty item, because CargaCtrlCuerpo assigns only some members and the others
    // would otherwise keep the values of the item before.
    gAraCall = ItemEnMemoria{};
}

// The header goes first because it puts the item's key, Iddt and Nart, into gAraCall. The mark and
// rule loads below pass that key on, and FItem::CargaCtc selects its lines by Nart.
void FItem::CargaItem() {
    CargaCtrlCuerpo();
    for (const auto* cargador :
         {&later::FItem::CargaCancel, &later::FItem::CargaVentajas, &later::FItem::CargaInfoAd,
          &later::FItem::CargoSubItm, &later::FItem::CargaCtc, &later::FItem::CargaAfi,
          &later::FItem::CargoRtlyDSN})
        (*cargador)(*this);
    // Mode 2 is the deletion. The row count is read only after the loaders have run, so this block
    // has to stay below them.
    if (LVSItem.ItemCount() > 0 && gModo != 2)
        for (dorquin::Dorquin* c : {&AcCartuntdcl, &AcQartuntdcl, &AcQartuntest, &AcMartfob})
            c->SetTypeUse(dorquin::CK_TypeUse::TStriking);
    later::CMarcarDesp::LoadMarcas(gAraCall.Iddt, gAraCall.Nart);
    later::CMarcarDesp::LoadReglas(gAraCall.Iddt, gAraCall.Nart);
    TInfo_.SetTab(0);
}

void FItem::CargaCtrlCuerpo() {
    using UtilFnc::NzDec;
    using UtilFnc::NzStr;
    ado::RecordsetPtr rs;
    Globales::DataBase().GetRs("SELECT * FROM ART WHERE IDDT = ? AND NARTEXT = ?",
                               {Globales::gIddt, AcNartext.Text()}, rs);
    ado::Recordset& r = *rs;
    auto texto = [&r](const char* c) { return NzStr(r.Value(c)); };
    auto numero = [&r](const char* c) { return rt::Variant(NzDec(r.Value(c))); };
    ItemEnMemoria& m = gAraCall;
    m.Iddt = Globales::gIddt;
    // The item number is kept as the table stores it, not as typed in AcNartext, and the later
    // loads search with this stored form.
    m.Nart = texto("NART");
    m.CArtEta = texto("CARTETA");
    m.CArtStuDev = texto("CARTSTUDEV");
    // BOk_Click reads this flag: outside delete mode, an item whose CARTSTUDEV is the valid code
    // is closed by OK without being stored again.
    gNoUpdate = m.CArtStuDev == Globales::gCodValido;
    m.IddtApu = texto("IDDTAPU");
    LaCartetaDesc.SetCaption(Globales::DataBase().NatLNat("STADDT", m.CArtEta));
    AcCarttyp.SetValue(texto("CARTTYP"));

    // This looks at CARTETA, while gNoUpdate above and SinPresupuesto look at CARTSTUDEV. The two
    // states are separate, so a change to one test does not cover the other.
    const bool invalido = m.CArtEta == Globales::gCodInvalido;
    SetItemModif(invalido);
    later::FItem::SetDescValida(!invalido);
    AcCarttyp.SetIsTextOk(!invalido);

    const std::string prdfin = texto("NARTPRDFIN");
    // "0000" stands for no number and is shown as an empty field, while "0012" is shown as it is.
    // The comparison is on text, so only exactly four zeros are blanked.
    AcNartprdfin.SetValue(prdfin == "0000" ? std::string() : prdfin);
    AcNartprdfin.SetIsTextOk(true);
    AcIespnce.SetValue(texto("IESPNCE"));
    AcIespnce.SetIsTextOk(true);
    AcIespnalgat.SetValue(texto("IESPNALGAT"));
    AcLista.SetValue(texto("LISTA"));
    acCartCalDst.SetValue(texto("CARTCALDST"));
    acCartPagReg.SetValue(texto("CARTPAGREG"));
    m.CArtPro = texto("CARTPRO");
    m.CArtSBItem = texto("CARTSBITEM");
    AcCartuso.SetValue(texto("CARTUSO"));
    AcQartkgrnet.SetValue(numero("QARTKGRNET"));
    AcCartpayori.SetValue(texto("CARTPAYORI"));
    AcCartpayprc.SetValue(texto("CARTPAYPRC"));
    AcCartuntdcl.SetValue(texto("CARTUNTDCL"));
    AcQartuntdcl.SetValue(numero("QARTUNTDCL"));
    AcQartuntest.SetValue(numero("QARTUNTEST"));
    dqnCodEAN.SetValue(texto("CARTCODEAN"));
    if (!invalido) dqnCodEAN.SetIsTextOk(true);

    // Must come after AcQartuntdcl has its value: the FOB check run inside divides by that
    // quantity's field contents, and with an empty field it would blank the unit value.
    CargaMontos(r);

    m.Dartimponi = texto("dartimponi");
    m.CArtNorma = texto("CARTNORMA");
    LaCartuntestDesc.SetCaption(texto("CARTUNTEST"));
    m.MArtBasImp = NzDec(r.Value("MARTBASIMP"));
    m.MArtBasDiv = NzDec(r.Value("MARTBASDIV"));
    LaCartundeDesc.SetCaption(texto("CARTUNDE"));
    AcQartunde.SetValue(numero("QARTDE"));
    AcQartunde.SetIsTextOk(true);
    m.Martvalde = NzDec(r.Value("martvalde"));
    m.CArtCirvis = texto("CARTCIRVIS");
    m.CArtRegla = texto("CARTREGLA");
    m.LArtTXT = texto("larttxt");
    m.LMan.clear();
    // The recordset is closed only here, since CargaMontos and the lambdas above still read from
    // it.
    r.Close();

    CCtc certificado;
    AcCtc.SetValue(BCompartido::GetICtc(m.Iddt, m.Nart, certificado));
}

// Fills insurance, freight and both adjustments before the FOB, because the FOB check reads those
// fields and writes them back.
void FItem::CargaMontos(ado::Recordset& rs) {
    auto numero = [&rs](const char* c) { return rt::Variant(UtilFnc::NzDec(rs.Value(c))); };
    AcMartass.SetValue(numero("MARTASS"));
    AcMartfle.SetValue(numero("MARTFLE"));
    AcMartjuded.SetValue(numero("MARTAJUDED"));
    AcMartajuinc.SetValue(numero("MARTAJUINC"));
    // This stored value lasts only if the FOB check below cancels. Otherwise AcMartfob_Validate
    // replaces it with the computed one, or with blank.
    AcMartunitar.SetValue(numero("MARTUNITAR"));
    AcMartpreofi.SetValue(numero("MARTPREOFI"));
    AcMartfob.SetValue(numero("MARTFOB"));
    bool cancel = false;
    // Called directly so that a loaded item gets the same apportioned amounts as one whose FOB was
    // typed in. If the check cancels, the stored amounts stay as loaded.
    AcMartfob_Validate(cancel);
    AcCartuntofi.SetValue(UtilFnc::NzStr(rs.Value("CARTUNTOFI")));
    AcMartcoefic.SetValue(numero("MARTCOEFIC"));
    AcMartinstmp.SetValue(numero("MARTINSTMP"));
    AcMartinscon.SetValue(numero("MARTINSCON"));
}

// Checks the FOB itself, then has the dependent amounts apportioned from it. A cancelled check
// returns before anything else is read, so the other amounts keep their contents.
void FItem::AcMartfob_Validate(bool& cancel) {
    AcMartfob.NewValidate(cancel);
    if (cancel) return;
    auto valor = [](dorquin::Dorquin& c) { return UtilFnc::NzDec(c.Value()); };
    // Working copies: the apportioning call works on these, and the fields change only after it
    // has returned. An error thrown by the call therefore leaves the amounts on screen untouched.
    rt::Decimal seguro = valor(AcMartass), flete = valor(AcMartfle);
    rt::Decimal ajuInc = valor(AcMartajuinc), ajuDed = valor(AcMartjuded), unitario;
    const rt::Decimal cantidad = valor(AcQartuntdcl);
    later::BatchFnc::ProrrateaMontosItem(valor(AcMartfob), seguro, flete, ajuInc, ajuDed, unitario,
                                         cantidad, AcNartext.Text());
    AcMartass.SetValue(seguro);
    AcMartass.SetIsTextOk(true);
    AcMartfle.SetValue(flete);
    AcMartfle.SetIsTextOk(true);
    AcMartajuinc.SetValue(ajuInc);
    AcMartjuded.SetValue(ajuDed);
    // A unit value needs a quantity above zero. With 5 units the computed value is shown; with 0
    // the field is left blank and does not show a misleading 0.
    AcMartunitar.SetValue(cantidad > rt::Decimal(0) ? rt::Variant(unitario)
                                                    : rt::Variant(std::string()));
}

}  // namespace items
