/*
 * Builds the cover sheet and runs it from opening to closing. InitForm creates an instance, hands
 * it the pending mode and calls Abre, which loads and clears the form, prepares a new cover or
 * reads the stored one, and then waits in a modal Show. While it is open, the file-level pointer
 * lets other code reach it, and leaving a tab validates that tab's fields. The current declaration
 * lives in Globales::gIddt, outside the form, so the way the form closes decides whether that
 * identifier and its lock survive.
 */
#include "declaration/FCaratula.h"

#include <memory>

#include "core/BCompartido.h"
#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/Inicio.h"
#include "core/MenuFnc.h"
#include "core/UtilFnc.h"
#include "declaration/CaratulaDb.h"
#include "declaration/CaratulaTextos.h"
#include "declaration/FEligeIddt.h"
#include "forms/host.h"
#include "rt/error.h"
#include "rt/text.h"

namespace {

// Kept outside the form because SetModo runs before the instance exists. It is not reset after
// use: an InitForm without a new SetModo opens in the previous mode.
int16_t gModoPendiente = 0;
// Does not own the form; the unique_ptr in InitForm does. Unloading, the destructor and the end of
// InitForm each clear it, so it does not outlive the instance.
FCaratula* gActual = nullptr;

}  // namespace

FCaratula::FCaratula() : forms::Form("FCaratula") {
    SetCaption(caratula::kTitulo);
    SetBorderStyle(forms::FormBorder::FixedSingle);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetClientSize(10800, 5400);
    SetStartUpPosition(forms::StartUpPosition::CenterOwner);
    BCancel.SetCancel(true);
    // Without this, a field with a refused value could hold the user back from cancelling. Store
    // gets the same setting because it accepts an unfinished cover.
    BCancel.SetCausesValidation(false);
    BAlmacenar.SetCausesValidation(false);

    // The tab order of the header, the tabs and the buttons.
    int orden = 0;
    // The position in this list is the tab index: AcOrganismo gets 0, AcIsta 1, and so on. A new
    // input control has to be inserted at its place here.
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &AcOrganismo,  &AcIsta,       &AcNddtimmioe, &AcCddtiva,    &AcLddtnomfod,
             &AcCddtpaidst, &AcCddtBurdst, &AcCddtmot,    &AcNddtnumcvt, &AcQddtregsus,
             &AcIdal,       &AcDddtdjv,    &AcCddtdevfob, &AcMddtfob,    &AcCddtdevfle,
             &AcMddtfle,    &AcCddtdevass, &AcPorcen,     &AcMddtass,    &AcCddtfacpag,
             &AcAjuinc,     &AcAjuDed,     &AcCddtincote, &AcCzcp,       &AcMcpl,
             &BInsertar,    &BBaja,        &acPresencia,  &AcReferencia, &BInsFac,
             &BBajaFac,     &AcTipo,       &AcNumero,     &AcNombre,     &AcDomicilio,
             &BInsTrc,      &BBajaTrc,     &BAlmacenar,   &BOk,          &BCancel,
             &lstTrf,       &TInfo_,       &lstFact,      &lstInfo})
        c->SetTabIndex(orden++);

    lstInfo.AddColumn(caratula::kColCodigo);
    lstInfo.AddColumn(caratula::kColValor);
    lstFact.AddColumn(caratula::kColReferencia);
    // The column order is relied on elsewhere: ExisteTercero reads the type as the row's text and
    // the number as its first subitem.
    lstTrf.AddColumn(caratula::kColTipo);
    lstTrf.AddColumn(caratula::kColNumeroDoc);
    lstTrf.AddColumn(caratula::kColNombre);
    lstTrf.AddColumn(caratula::kColDomicilio);
    for (forms::ListView* l : {&lstInfo, &lstFact, &lstTrf}) l->SetFullRowSelect(true);

    OnLoad.Connect([this] { Form_Load(); });
    OnUnload.Connect([](int&) {
        gActual = nullptr;
        declaration::FEligeIddt::Libera();
    });
    TInfo_.OnTabClick.Connect([this](int anterior) { TInfo_Click(anterior); });
    TInfo_.OnGotFocus.Connect([this] { TInfo_GotFocus(); });
    BCancel.OnClick.Connect([this] { BCancel_Click(); });
    BOk.OnClick.Connect([this] { BOk_Click(); });
    BAlmacenar.OnClick.Connect([this] { BAlmacenar_Click(); });
    ConectaCampos();
}

// Covers the case where Abre throws and InitForm never reaches its own reset. The comparison keeps
// one instance from clearing the pointer to another.
FCaratula::~FCaratula() {
    if (gActual == this) gActual = nullptr;
}

void FCaratula::SetModo(int16_t modo) {
    gModoPendiente = modo;
}

FCaratula* FCaratula::Actual() {
    return gActual;
}

void FCaratula::InitForm() {
    // Each opening works on a fresh instance, dropped once the form has closed.
    auto form = std::make_unique<FCaratula>();
    // The mode must be set before Abre, which branches on it while filling the form.
    form->gModo = gModoPendiente;
    gActual = form.get();
    form->Abre();
    gActual = nullptr;
}

void FCaratula::Form_Load() {
    SetFormatos();
    using namespace caratula;
    SetCaption(kTitulo);
    lblOrganismo.SetCaption("Organismo");
    LaRegimen.SetCaption(kLaRegimen);
    LaDelaracion.SetCaption(kLaDelaracion);
    LaProc.SetCaption(kLaProc);
    LaRuc.SetCaption(kLaRuc);
    LaImpExp.SetCaption(kLaImpExp);
    LaCondva.SetCaption(kLaCondva);
    LaCompVend.SetCaption(kLaCompVend);
    LaPaisProc.SetCaption(kLaPaisProc);
    LaLugEmb.SetCaption(kLaLugEmb);
    LaMotivo.SetCaption(kLaMotivo);
    LaNroAut.SetCaption(kLaNroAut);
    LaPlazo.SetCaption(kLaPlazo);
    LaDias.SetCaption(kLaDias);
    LaDecAso.SetCaption(kLaDecAso);
    LaFecCie.SetCaption(kLaFecCie);
    LaFob.SetCaption(kLaFob);
    LaFlete.SetCaption(kLaFlete);
    LaSeguro.SetCaption(kLaSeguro);
    LaPorcSeg.SetCaption(kLaPorcSeg);
    LaAjuInc.SetCaption(kLaAjuInc);
    LaAjuDed.SetCaption(kLaAjuDed);
    LaIvaFrac.SetCaption(kLaIvaFrac);
    LaCondVen.SetCaption(kLaCondVen);
    LaCodigo.SetCaption(kLaCodigo);
    LaValor.SetCaption(kLaValor);
    LaNumFac.SetCaption(kLaNumFac);
    LaPresencia.SetCaption(kLaPresencia);
    laTipo.SetCaption(kLaTipo);
    LaNro.SetCaption(kLaNro);
    LaRazSoc.SetCaption(kLaRazSoc);
    Label4.SetCaption(kLabel4);
    const char* solapas[] = {kSolapa0, kSolapa1, kSolapa2, kSolapa3, kSolapa4};
    // The bound matches the five pages the tab strip is created with and the five captions above.
    for (int i = 0; i < 5; ++i) TInfo_.SetTabCaption(i, solapas[i]);
    for (forms::CommandButton* b : {&BInsertar, &BInsFac, &BInsTrc}) b->SetCaption(kInsertar);
    for (forms::CommandButton* b : {&BBaja, &BBajaFac, &BBajaTrc}) b->SetCaption(kDarDeBaja);
    BAlmacenar.SetCaption(kAlmacenar);
    BOk.SetCaption(kAceptar);
    BCancel.SetCaption(kCancelar);
    AcIsta.SetObjDescription(&LaIstaDesc);
}

void FCaratula::Abre() {
    using dorquin::CK_TypeUse;
    {
        forms::Hourglass reloj;
        Load();
        // One declaration's switch never decides another's invoice check.
        caratula::gFactElect = false;
        UtilFnc::LimpiaForm(*this);
        gLiprdir.clear();
        gCtproca.clear();
        gNddtimmioe.clear();
        gCddtpfxtit.clear();
        gCddtcrpzn1.clear();
        gCddtstubul.clear();
        lblDecOrganismo.SetCaption("");
        lstFact.Clear();
        lstInfo.Clear();
        lstTrf.Clear();
        // Stays ahead of the SetTypeUse calls below, so that the settings for the chosen mode are
        // the last ones applied.
        UtilFnc::BloqueaControles(*this);
        if (gModo == 0) {
            AcOrganismo.SetTypeUse(CK_TypeUse::TStriking);
            AcIsta.SetTypeUse(CK_TypeUse::TObligatory);
            AcNddtimmioe.SetTypeUse(CK_TypeUse::TObligatory);
            // A new cover counts as changed from the start, even before anything is typed.
            gDDTModif = true;
        } else {
            AcOrganismo.SetTypeUse(CK_TypeUse::TStriking);
            LaIddtextDesc.SetCaption(Globales::gIddt);
            AcIsta.SetText(rt::Mid(Globales::gIddt, 6, 4));
            bool cancel = false;
            // The type is validated before the stored cover is read, and a refusal stops the
            // opening.
            AcIsta_ValidateText(cancel);
            if (cancel) {
                reloj.Normal();
                // The form is loaded but not yet shown: the cancel path settles the menu and the
                // declaration and unloads it, and the return skips the modal Show.
                BCancel_Click();
                return;
            }
            bool todo = true;
            CaratulaDb::ObtieneCaratula(*this, todo);
        }
        if (Globales::gIddt.empty()) TInfo_.SetEnabled(false);
        LaCddtAgr.SetCaption(Globales::gCuit);
        LaAgrDesc.SetCaption(Globales::gDescHabil);
        // Tab 0 may be disabled by now, in which case the amounts tab comes to the front.
        TInfo_.SetTab(TInfo_.TabEnabled(0) ? 0 : 1);
        // Comes after the cover has been loaded, so it overrides whatever use AcCddtiva was given
        // until then.
        if (Globales::DataBase().PtrCNat("CTRLIVA", 1) == "S")
            AcCddtiva.SetTypeUse(CK_TypeUse::TStriking);
    }
    // Placed after the inner block so that the Hourglass object is already destroyed while the
    // modal form waits for the user.
    Show(forms::ShowMode::Modal, Globales::gFMain);
}

// Unlike BCancel_Click, this leaves the declaration current: neither its lock nor gIddt is
// touched.
void FCaratula::Cierra() {
    Inicio::ArmaCaption(*Globales::gFMain);
    Unload();
}

// The unlock needs the identifier, so it has to come before the clear. With no declaration in
// course there is nothing to release.
void FCaratula::TerminaDeclaracion() {
    if (!Globales::gIddt.empty()) BCompartido::UnlockDDT(Globales::gIddt);
    Globales::gIddt.clear();
}

// A new cover, or a stored one that was changed, ends the declaration and returns to the connected
// menu. A stored cover left unchanged stays current with its lock, and gTipoDest is taken again
// from its identifier.
void FCaratula::BCancel_Click() {
    const bool cambiado = gModo == 1 ? gDDTModif : true;
    if (cambiado) {
        MenuFnc::MenuConectado();
        TerminaDeclaracion();
    } else {
        MenuFnc::MenuDeclaracion();
        Globales::gTipoDest = rt::Mid(Globales::gIddt, 6, 4);
    }
    if (Globales::gFMain) Inicio::ArmaCaption(*Globales::gFMain);
    Unload();
}

void FCaratula::TInfo_Click(int anterior) {
    if (anterior == TInfo_.Tab()) {
        forms::DoEvents();
        return;
    }
    ValidaSolapa(anterior);
}

// For tabs 0 and 1 false means that nothing was checked here, not that a field was refused. For
// tabs 2 to 4 it reports the validation, and the focus goes to the first refused field only.
bool FCaratula::ValidaSolapa(int anterior) {
    forms::DoEvents();
    std::vector<forms::Control*> campos;
    switch (anterior) {
        case 2:
            campos = {&AcCzcp, &AcMcpl};
            break;
        case 3:
            campos = {&acPresencia, &AcReferencia};
            break;
        case 4:
            campos = {&AcTipo, &AcNumero, &AcNombre, &AcDomicilio};
            break;
        default:
            return false;
    }
    const bool ok = UtilFnc::ValidaControles(campos);
    // The refused field takes the focus, which brings the tab that was left back.
    if (!ok)
        for (forms::Control* c : campos)
            if (auto* d = dynamic_cast<dorquin::Dorquin*>(c); d && !d->IsTextOk()) {
                Enfoca(*d);
                break;
            }
    forms::DoEvents();
    return ok;
}

void FCaratula::TInfo_GotFocus() {
    if (AcCzcp.Text().empty()) return;
    bool cancel = false;
    // Runs the validator for its effects alone; the answer in `cancel` is dropped.
    AcCzcp.OnValidate(cancel);
}

void FCaratula::DeshabilitaFacturas(int16_t& tab) {
    if (tab != 3) return;
    TInfo_.SetTabEnabled(3, false);
    lstFact.SetEnabled(false);
    AcReferencia.SetTypeUse(dorquin::CK_TypeUse::TForbidden);
    acPresencia.SetTypeUse(dorquin::CK_TypeUse::TForbidden);
    acPresencia.SetValue(std::string());
    // The rows must be counted before the list is cleared: only dropping real references marks the
    // cover as changed.
    if (lstFact.ItemCount() > 0) gDDTModif = true;
    lstFact.Clear();
    TInfo_.SetTab(2);
}

// Reopens the tab for input but does not bring back references that DeshabilitaFacturas cleared.
void FCaratula::HabilitaFacturas(int16_t& tab) {
    if (tab != 3) return;
    TInfo_.SetTabEnabled(3, true);
    acPresencia.SetTypeUse(dorquin::CK_TypeUse::TObligatory);
    AcReferencia.SetTypeUse(dorquin::CK_TypeUse::TOptional);
    lstFact.SetEnabled(true);
    TInfo_.SetTab(2);
}

void FCaratula::HabilitaPorcen() {
    const std::string fob = AcCddtdevfob.Value().ToString();
    const std::string seg = AcCddtdevass.Value().ToString();
    const std::string fle = AcCddtdevfle.Value().ToString();
    // Comparing two currencies with the third is enough for all three. "USD", "USD", "USD" gives
    // "F"; "USD", "USD", "EUR", or any empty one, gives "P".
    const bool cerrado = fob.empty() || seg.empty() || fle.empty() || fob != seg || fle != seg;
    BMain::AplicaIndicador(AcPorcen, cerrado ? "P" : "F");
}

bool FCaratula::ExisteTercero(const std::string& tipo, const std::string& numero) const {
    for (int i = 1; i <= lstTrf.ItemCount(); ++i) {
        const forms::ListItem& fila = lstTrf.Item(i);
        if (fila.Text() == tipo && fila.SubItem(1) == numero) return true;
    }
    return false;
}

// A name that is not found and a control of another kind both end as a null cast, so both raise
// 730 with the same text. The caller therefore gets a usable reference or an error.
dorquin::Dorquin& FCaratula::Control(const std::string& nombre) {
    auto* c = dynamic_cast<dorquin::Dorquin*>(Find(nombre));
    if (!c) rt::Raise(730, "FCaratula.Control", "Control '" + nombre + "' not found");
    return *c;
}

forms::Label& FCaratula::Etiqueta(const std::string& nombre) {
    auto* c = dynamic_cast<forms::Label*>(Find(nombre));
    if (!c) rt::Raise(730, "FCaratula.Etiqueta", "Control '" + nombre + "' not found");
    return *c;
}

void FCaratula::Enfoca(forms::Control& c) {
    if (c.CanReachFocus()) c.SetFocus();
}
