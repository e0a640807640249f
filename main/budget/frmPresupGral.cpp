// The general budget form: its controls, entry, enabling, the cover-level tariff call's
// events, the tab change, "&Presup. Caratula", "&Cancel" and the closing.
#include "budget/frmPresupGral.h"

#include <string>

#include "budget/BPrgn.h"
#include "budget/Eventos.h"
#include "budget/SolapasPresup.h"
#include "budget/frmPresupGralComun.h"
#include "com/com.h"
#include "core/Frontera.h"
#include "core/UtilFnc.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "items/ItemDb.h"
#include "rt/error.h"
#include "server/TekalSrv.h"
#include "tariff/AraCallFnc.h"

namespace budget {

using namespace presupgral;

// The cover's tariff item as the general budget driver reaches it.
class frmPresupGral::Caratula : public later::IAraCall {
  public:
    // Keeps the form and not the tariff call, because the adapter is built in the form's
    // constructor while the call record is created at each InitPrgn and dropped at unload.
    explicit Caratula(frmPresupGral& f) : f_(f) {}
    void PresupuestarCaratula() override { Call().PresupuestarCaratula(); }
    rt::Variant CertifInsp() const override { return rt::Variant(Call().CertifInsp); }
    std::shared_ptr<melquin::IConcepts> Conceptos() const override { return Call().gConceptos; }
    std::shared_ptr<melquin::IConcepts> Beneficios() const override { return Call().gBeneficios; }
    std::shared_ptr<melquin::IVars> Documentos() const override { return Call().GDocumentos; }

  private:
    // Before InitPrgn or after the unload there is no record; error 91 is raised instead of
    // following a null pointer.
    items::CAraCall& Call() const {
        if (!f_.Call()) rt::Raise(91, "frmPresupGral.gAraCall", "Object variable not set");
        return *f_.Call();
    }
    frmPresupGral& f_;
};

namespace {

std::shared_ptr<arancel::IVedidoz> NuevoControlGral() {
    // The classes must be registered before Create can find one by its ProgId.
    arancel::RegisterClasses();
    return com::Create<arancel::IVedidoz>(arancel::kProgId);
}

}  // namespace

frmPresupGral::frmPresupGral()
    : forms::Form("frmPresupGral"), AraGral(NuevoControlGral()), caratula_(new Caratula(*this)) {
    SetBorderStyle(forms::FormBorder::FixedDialog);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetClientSize(9735, 7215);
    // Properties are set before any handler is connected, so this set-up triggers none of the
    // form's own handlers.
    Carteles();
    Conecta();
}

// The record is destroyed with the members, after this body, so it must first let go of a host
// that is already being torn down. A host other than this form is left in place.
frmPresupGral::~frmPresupGral() {
    if (gAraCallRecord && gAraCallRecord->Host() == this) gAraCallRecord->SetHost(nullptr);
}

void frmPresupGral::Carteles() {
    SetCaption("Presupuesto General");
    lblDecl.SetCaption("Declaración Detallada ");
    LaIddtextDesc.SetAlignment(forms::Alignment::Center);
    LaIddtextDesc.SetBorderStyle(forms::BorderStyle::FixedSingle);
    lblLiqGen.SetCaption("Liquidación General");
    forms::Font negrita = lblLiqGen.Font();
    negrita.bold = true;
    lblLiqGen.SetFont(negrita);
    Columnas(LvLiqGen, {{"Concepto", 4200}, {"Monto", 1800}, {"Oblig.", 900}, {"Motivo", 2400}});
    TPGral.SetTabsPerRow(4);
    TPGral.SetTabCaption(0, "Beneficios");
    TPGral.SetTabCaption(1, "Certificado Inspección");
    TPGral.SetTabCaption(2, "Subcuenta");
    TPGral.SetTabCaption(3, "Garantía");
    Columnas(LvBen, {{"Concepto", 2000}, {"Monto", 2000}, {"Descripción", 5000}});
    lblCertInsp.SetCaption("Nro de Certificado de Inspección");
    cmdInsCertInsp.SetCaption("&Insertar");
    cmdBorraCerInsp.SetCaption("&Dar de baja");
    // A width of 0 hides the second column while its cells remain readable by code; LVGar does the
    // same with its fourth column.
    Columnas(LstCertInspLista, {{"Garantia", 4800}, {"valor", 0}});
    lblYear.SetCaption("Año");
    lblSubCta.SetCaption("Subcuenta");
    lblMedio.SetCaption("Medio");
    lblNro.SetCaption("Número");
    lblImporte.SetCaption("Monto aplicado");
    lblCartImporte.SetCaption("Monto convertido a U$S");
    lblSaldo.SetAlignment(forms::Alignment::Right);
    lblSaldo.SetBorderStyle(forms::BorderStyle::FixedSingle);
    BInsSubCta.SetCaption("&Insertar");
    BBorSubCta.SetCaption("&Dar de baja");
    BConsSubCta.SetCaption("Co&nsultar");
    Columnas(LvSubCta, {{"Año", 900},
                        {"Cuenta", 1200},
                        {"Medio", 1200},
                        {"Número", 1700},
                        {"Importe a Afectar", 2000},
                        {"Importe en Dolares", 2000}});
    lblCartPes.SetCaption("Saldo pendiente a pagar en ");
    lblCartDol.SetCaption("Saldo pendiente a pagar en dolares");
    lblGar.SetCaption("Número garantía");
    lblMotGar.SetCaption("Motivo");
    lblMontoGar.SetCaption("Monto Aplicado");
    BInsGar.SetCaption("&Insertar");
    BBorGar.SetCaption("&Dar de baja");
    BConsGar.SetCaption("Co&nsultar");
    Columnas(LVGar,
             {{"Garantia", 3000}, {"Motivo", 2000}, {"Monto", 2400}, {"Monto Invisible", 0}});
    lblCartGar.SetCaption("Saldo pendiente a garantizar");
    for (forms::Label* l : {&LaSaldoPes, &LaTotSubCta, &LaTotGar}) {
        l->SetFont(negrita);
        l->SetAlignment(forms::Alignment::Right);
    }
    BPresCar.SetCaption("&Presup. Caratula");
    BAlacenar.SetCaption("&Almacenar");
    BOk.SetCaption("&Ok");
    BCancel.SetCaption("&Cancel");
    BCancel.SetCancel(true);
    // Clicks on these controls skip the validation of the field being left, so the broker can
    // cancel, change tab or delete a line with a half-typed entry. The three insert buttons are
    // not in the list, because they need the entry validated.
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &BPresCar, &BAlacenar, &BOk, &BCancel, &TPGral, &LvBen, &LstCertInspLista, &LvSubCta,
             &LVGar, &cmdBorraCerInsp, &BBorSubCta, &BConsSubCta, &BBorGar, &BConsGar})
        c->SetCausesValidation(false);

    using dorquin::CK_TIPOS;
    // Common text settings first. The later loop gives the list and its button back to three of
    // these fields, so it must stay after this one.
    for (dorquin::Dorquin* d :
         {&dqnNroCertInsp, &dqnYear, &AcSubCta, &dqnMedio, &dqnNro, &AcCLGPGAR, &AcCLGPMGA}) {
        d->SetTypeMask(CK_TIPOS::TText);
        d->SetUpperCase(true);
        d->SetButtonVisible(false);
        d->SetTypeOfList(dorquin::CK_List::TWithoutList);
    }
    // 13 is the length of "D-YY-NNNNNN-C": ten characters of the number plus three hyphens.
    dqnNroCertInsp.SetFixedLength(13);
    dqnNroCertInsp.SetMaxLength(13);
    dqnYear.SetAlignment(forms::Alignment::Center);
    for (dorquin::Dorquin* d : {&AcSubCta, &dqnMedio, &AcCLGPMGA}) {
        d->SetTypeOfList(dorquin::CK_List::TValuesOfDB);
        d->SetButtonVisible(true);
    }
    dqnNro.SetAlignment(forms::Alignment::Right);
    AcCLGPGAR.SetFixedLength(12);
    AcCLGPGAR.SetMaxLength(12);
    for (dorquin::Dorquin* d : {&dqnImporte, &AcMLGPIMPGAR}) {
        d->SetTypeMask(CK_TIPOS::TDecimal);
        d->SetNIntegers(14);
        d->SetNDecimals(2);
        // 21 characters hold 14 integer digits, 4 thousands separators, the decimal sign and 2
        // decimals.
        d->SetMaxLength(21);
        d->SetAlignment(forms::Alignment::Right);
        d->SetNegative(false);
        d->SetReValidate(true);
        d->SetButtonVisible(false);
        d->SetTypeOfList(dorquin::CK_List::TWithoutList);
    }
}

void frmPresupGral::Conecta() {
    OnLoad.Connect([this] {
        TPGral.SetTab(0);
        // All four tabs start disabled; EvtSetBotonW512 and BPresCar_Click enable those the budget
        // needs.
        for (int i = 0; i <= 3; ++i) TPGral.SetTabEnabled(i, false);
        for (forms::CommandButton* b : {&BPresCar, &BOk, &BCancel}) b->SetEnabled(false);
        dqnImporte.SetReValidate(true);
        dqnNro.SetMaxLength(9);
    });
    // The host is detached before the record is released, and the cover view, loaded by
    // InitPresGral, is unloaded along with this form.
    OnUnload.Connect([this](int&) {
        if (gAraCallRecord && gAraCallRecord->Host() == this) gAraCallRecord->SetHost(nullptr);
        gAraCallRecord.reset();
        if (vistaLQA.IsLoaded()) vistaLQA.Unload();
    });
    // The control receives its answer through ok and dato, both passed by reference; mensaje is
    // not shown here.
    AraGral->ValidaDatoComp.Connect([](bool& ok, const std::string& tipo, std::string& dato) {
        std::string mensaje;
        TekalSrv::ValidaDatoComplementario(ok, tipo, dato, mensaje);
    });
    BPresCar.OnClick.Connect([this] { BPresCar_Click(); });
    BCancel.OnClick.Connect([this] { BCancel_Click(); });
    BOk.OnClick.Connect([this] { BOk_Click(); });
    BAlacenar.OnClick.Connect([this] { BAlacenar_Click(); });
    TPGral.OnTabClick.Connect([this](int previa) { TPGral_Click(previa); });

    // d is captured by value because the loop variable ends with each pass, while the controls
    // live as long as the form.
    for (dorquin::Dorquin* d : {&dqnNroCertInsp, &dqnYear, &AcSubCta, &dqnMedio, &dqnNro,
                                &dqnImporte, &AcCLGPGAR, &AcCLGPMGA, &AcMLGPIMPGAR})
        d->OnValidate.Connect([d](bool& cancel) { d->NewValidate(cancel); });
    // Must be connected after the loop above: it reads the verdict that NewValidate has left in
    // cancel, and enables the insert button for an accepted number only.
    dqnNroCertInsp.OnValidate.Connect([this](bool& cancel) {
        if (!cancel) cmdInsCertInsp.SetEnabled(true);
    });
    dqnNroCertInsp.OnValidateText.Connect([this](bool& c) { dqnNroCertInsp_ValidateText(c); });
    cmdInsCertInsp.OnClick.Connect([this] { cmdInsCertInsp_Click(); });
    cmdBorraCerInsp.OnClick.Connect([this] { cmdBorraCerInsp_Click(); });

    AcSubCta.OnValidateText.Connect([this](bool& c) { AcSubCta_ValidateText(c); });
    dqnMedio.OnValidateText.Connect([this](bool& c) { dqnMedio_ValidateText(c); });
    dqnNro.OnChange.Connect([this] { dqnNro_Change(); });
    dqnImporte.OnChange.Connect([this] { BInsSubCta.SetEnabled(true); });
    dqnImporte.OnValidateText.Connect([this](bool& c) { dqnImporte_ValidateText(c); });
    SubCta().ConectaListas(TPGral, 2);
    BInsSubCta.OnClick.Connect([this] { BInsSubCta_Click(); });
    BBorSubCta.OnClick.Connect([this] { BBorSubCta_Click(); });
    BConsSubCta.OnClick.Connect([this] { BConsSubCta_Click(); });
    LvSubCta.OnDblClick.Connect([this] { LvSubCta_DblClick(); });

    AcCLGPMGA.OnValidateText.Connect([this](bool& c) { AcCLGPMGA_ValidateText(c); });
    AcMLGPIMPGAR.OnValidateText.Connect([this](bool& c) { AcMLGPIMPGAR_ValidateText(c); });
    Gar().ConectaLista(TPGral, 3);
    BInsGar.OnClick.Connect([this] { BInsGar_Click(); });
    BBorGar.OnClick.Connect([this] { BBorGar_Click(); });
    BConsGar.OnClick.Connect([this] { BConsGar_Click(); });
    LVGar.OnDblClick.Connect([this] { LVGar_DblClick(); });
}

// ---- Entry ------------------------------------------------------------------------------

bool frmPresupGral::InitPrgn(forms::Form& owner) {
    forms::SetScreenMousePointer(forms::MousePointer::Hourglass);
    // The record must exist before InitPresGral, which writes to its MDdtBasImp. Every entry gets
    // a fresh one, so no results of an earlier budget are carried over.
    gAraCallRecord = items::NuevoAraCall();
    gAraCallRecord->SetHost(this);
    owner_ = &owner;
    InitPresGral();
    items::CAraCall& call = *gAraCallRecord;
    // "0000" stands in the item number's place for the cover; LoadInfoCpl and LoadVentajas pass
    // the same value.
    call.Nart = "0000";
    call.Iddt = Globales::gIddt;
    // gRsDDTSet was assigned by InitPresGral just above and may be null, in which case MDDTFOB
    // keeps its initial value.
    if (gRsDDTSet) call.MDDTFOB = UtilFnc::NzDec(gRsDDTSet->Value("MDDTFOB"));
    call.hWndForm = this;
    // The call drives the same control whose documents and liquidation EvtSetBotonW512 reads
    // afterwards.
    call.Melquin = AraGral;
    if (ArmaPresupuesto()) {
        EvtSetBotonW512();
        // The pointer is restored before Show, which blocks until the form is hidden or unloaded.
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Show(forms::ShowMode::Modal, &owner);
    } else {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        forms::MsgBox(
            "Error NO se puede recopilar la información necesaria para el Presupuesto General.",
            forms::mb::Critical, Globales::kTitulo);
        FinPresGral();
        Hide();
    }
    // The button handlers set gOk while the form is shown; BCancel_Click, for one, leaves it
    // false.
    return gOk;
}

void frmPresupGral::InitPresGral() {
    // Loading first runs the OnLoad handler, so its defaults are in place before the values below
    // are written. The cover view must be loaded too, as its two lists are cleared further down.
    Load();
    if (!vistaLQA.IsLoaded()) vistaLQA.Load();
    UtilFnc::LimpiaForm(*this);
    // This flag is static and outlives the form; without the reset, an earlier acceptance would
    // count for this budget.
    gOkLQA = false;
    BPresGralDb::Parametros p = BPresGralDb::InitPresGral(gModo, Globales::gIddt, owner_);
    gTipcmaDol = p.gTipcmaDol;
    gTiptaxGCodigo = p.gTiptaxG;
    gPosdol = p.gPosdol;
    gRsDDTSet = p.gRsDDT;
    gTotGar = gTotPag = gTotPagLoc = gTotPagDol = rt::Decimal();
    gAraCallRecord->MDdtBasImp = rt::Decimal();
    LaIddtextDesc.SetCaption(Globales::gIddt);
    for (forms::ListView* l : {&LvLiqGen, &LVGar, &LvBen, &LvSubCta, &vistaLQA.lstDVD,
                               &vistaLQA.lstLQA, &LstCertInspLista})
        l->Clear();
    SetIngresoSubCta();
    SetIngresoGar();
    AcSubCta.SetTypeUse(dorquin::CK_TypeUse::TOptional);
    AcSubCta.SetValidateWithList(true);
    AcSubCta.SetNColumns(2);
    dqnMedio.SetNColumns(2);
    AcCLGPMGA.SetNColumns(2);
}

ado::Recordset& frmPresupGral::gRsDDT() {
    if (!gRsDDTSet) rt::Raise(91, "frmPresupGral.gRsDDT", "Object variable not set");
    return *gRsDDTSet;
}

// Returns the adapter even when there is no record; error 91 then comes from the first use of it.
later::IAraCall& frmPresupGral::gAraCall() {
    return *caratula_;
}

void frmPresupGral::FinPresGral() {
    BPresGralDb::FinPresGral(gModo, gRsDDTSet);
}

// ---- Enabling ---------------------------------------------------------------------------

void frmPresupGral::EvtSetBotonW512() {
    const auto docs = AraGral->RDocs();
    const auto lqa = AraGral->RLqa();
    const bool certif = gAraCallRecord && gAraCallRecord->CertifInsp;
    // Three cases. With the tariff call on and no documents, there is nothing to accept and the
    // tabs open at once. With documents, the cover view has to be accepted first, and
    // BPresCar_Click opens the tabs. With the call off, tabs 1 to 3 and OK are disabled.
    if (gVedidozFlag && (!docs || docs->Count() == 0)) {
        gOkLQA = true;
        BPresCar.SetEnabled(lqa && lqa->Count() > 0);
        vistaLQA.cmdCancel.SetEnabled(false);
        // A tab opens only for an amount above zero: with gTotPag 1500 and gTotGar 0, tab 2 is
        // enabled, tab 3 is not, and OK waits for the payments.
        TPGral.SetTabEnabled(3, gTotGar > rt::Decimal());
        TPGral.SetTabEnabled(2, gTotPag > rt::Decimal());
        // When no certificate is asked for, the condition counts as met from the start.
        gOkCI = !certif;
        TPGral.SetTabEnabled(1, certif);
        BOk.SetEnabled(gTotPag.IsZero() && gTotGar.IsZero());
    } else if (gVedidozFlag) {
        BPresCar.SetEnabled(true);
        vistaLQA.cmdCancel.SetEnabled(true);
    } else {
        for (int i = 1; i <= 3; ++i) TPGral.SetTabEnabled(i, false);
        BOk.SetEnabled(false);
    }
    TPGral.SetTabEnabled(0, true);
    BAlacenar.SetEnabled(gModo == 0);
    BCancel.SetEnabled(true);
    // These captions are more than display: AplicaReglaOk reads the balances back from them, so
    // their format must remain one that Saldo can parse.
    LaTotSubCta.SetCaption(Miles(gTotPagDol));
    LaSaldoPes.SetCaption(Miles(gTotPagLoc));
    LaTotGar.SetCaption(Miles(gTotGar));
    TPGral.SetTab(0);
}

// Works from the label captions and not from the gTot members, so call it after the captions are
// updated. One non-zero balance is enough to disable OK: 0, 0 and 12.50 keeps it off.
void frmPresupGral::AplicaReglaOk() {
    BOk.SetEnabled(gOkCI && Saldo(LaSaldoPes).IsZero() && Saldo(LaTotGar).IsZero() &&
                   Saldo(LaTotSubCta).IsZero());
}

// Sets BOk without looking at the balances; that rule belongs to AplicaReglaOk.
void frmPresupGral::Habilita(bool v) {
    TPGral.SetEnabled(v);
    BOk.SetEnabled(v);
    BCancel.SetEnabled(v);
}

// ---- "&Presup. Caratula", "&Cancel", the tab change -------------------------------------

void frmPresupGral::BPresCar_Click() {
    try {
        vistaLQA.InitForm();
        // Without acceptance in the cover view, the tabs and OK stay as they were.
        if (!gOkLQA) return;
        TPGral.SetTabEnabled(3, gTotGar > rt::Decimal());
        TPGral.SetTabEnabled(2, gTotPag > rt::Decimal());
        if (gAraCallRecord && gAraCallRecord->CertifInsp) {
            // One listed certificate is enough to meet the condition.
            gOkCI = LstCertInspLista.ItemCount() > 0;
            TPGral.SetTabEnabled(1, true);
        } else {
            TPGral.SetTabEnabled(1, false);
            gOkCI = true;
        }
        TPGral.SetTab(0);
        AplicaReglaOk();
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

// In mode 1 the liquidation's stored data is deleted before gIddt is cleared, since the deletion
// needs the number. FinPresGral runs before Unload, whose handler releases the call record.
void frmPresupGral::BCancel_Click() {
    gOk = false;
    if (gModo == 1) {
        ItemDb::BorraDatosLiq(Globales::gIddt);
        Globales::gIddt.clear();
    }
    FinPresGral();
    Unload();
}

// The event arrives after the change, so the tab just left is the one validated. The result is not
// used, so the new tab stays open; a click on the current tab does nothing.
void frmPresupGral::TPGral_Click(int previa) {
    if (previa != TPGral.Tab()) ValidaSolapa(previa);
}

bool frmPresupGral::ValidaSolapa(int tab) {
    switch (tab) {
        case 1:
            return UtilFnc::ValidaControles({&dqnNroCertInsp});
        case 2:
            return UtilFnc::ValidaControles({&dqnYear, &AcSubCta, &dqnMedio, &dqnNro, &dqnImporte});
        case 3:
            return UtilFnc::ValidaControles({&AcCLGPGAR, &AcCLGPMGA, &AcMLGPIMPGAR});
        // Tab 0 holds just the benefits list and has no entry fields to validate.
        default:
            return false;
    }
}

// ---- Events of the cover-level tariff call ----------------------------------------------

void frmPresupGral::LoadInfoCpl(bool& Cancel) {
    // The form receives these events as host of the call record; the loader's outcome reaches the
    // control through Cancel, which is handed to AtiendeEvento.
    AtiendeEvento(Cancel,
                  [&] { return AraCallFnc::AraLoadInfoCpl_DB(Globales::gIddt, "0000", *AraGral); });
}

void frmPresupGral::LoadVentajas(bool& Cancel) {
    AtiendeEvento(Cancel,
                  [&] { return AraCallFnc::AraLoadVen_DB(Globales::gIddt, "0000", *AraGral); });
}

void frmPresupGral::LoadDDTData(bool& Cancel) {
    AtiendeEvento(Cancel, [&] {
        return AraCallFnc::AraLoadInfoPrgn(*gAraCallRecord, Globales::gTipoDest,
                                           Globales::gFechaFutura);
    });
}

// Cancel is cleared only after the marks were transferred. If TransfMarcas returns false or an
// rt::Error is raised, it keeps the value it came with; the error is shown here and not passed on
// to the caller.
void frmPresupGral::LoadInfoMarcas(bool& Cancel) {
    try {
        auto marcas = gAraCallRecord->MarcaDesp();
        if (marcas->TransfMarcas(gAraCallRecord->Iddt, Db().OperDate())) {
            Cancel = false;
            AraGral->PutMDes(marcas->Marcas());
        }
    } catch (const rt::Error& e) {
        Frontera::MuestraErrorNumero(e);
    }
}

}  // namespace budget
