/*
 * Builds the item form's window and carries one opening of it from creation to release. The
 * constructor fixes captions, columns and event wiring; InitForm then registers a new instance as
 * the current one and runs Abre, which prepares the form for its mode through Prepara and shows it
 * modally. The file-level gActual pointer is the state shared across calls: other code gets the
 * open form from it through Actual. The remaining methods let item routines reach fields, buttons
 * and tabs by name or index, or forward a switch to routines of other groups.
 */
#include "items/FItem.h"

#include <initializer_list>
#include <memory>

#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/FItem.h"
#include "core/later/NotAvailable.h"
#include "declaration/BCompartido.h"
#include "declaration/FEligeIddt.h"
#include "forms/host.h"
#include "items/CAraCall.h"
#include "items/Indicadores.h"
#include "rt/error.h"
#include "rt/text.h"

namespace items {

// FItem dereferences the result while its members are initialised, to bind gAraCall, so this must
// not yield null. That is why the factory is asked whether it is available before it is called.
std::unique_ptr<CAraCallCampos> NuevoItemEnMemoria() {
    if (NuevoAraCall.Disponible()) return NuevoAraCall();
    return std::make_unique<CAraCallCampos>();
}
namespace {

// Non-owning: the instance belongs to the unique_ptr inside InitForm, so the pointer must be
// cleared before that instance goes.
FItem* gActual = nullptr;

// The captions of the three modes.
constexpr const char* kTituloIngresar = "Item - Ingresar";
constexpr const char* kTituloModificar = "Item - Modificar";
constexpr const char* kTituloSuprimir = "Item - Suprimir";

}  // namespace

// The controls already exist when this body runs, because the class's member initialisers add
// them. The lambdas below capture this, so the object must stay at its address while they are
// connected.
FItem::FItem() : forms::Form("FItem") {
    SetCaption("Item");
    SetBorderStyle(forms::FormBorder::FixedSingle);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetClientSize(10800, 5820);
    SetStartUpPosition(forms::StartUpPosition::CenterOwner);
    BCancel.SetCancel(true);
    // Leaving a field for this button does not trigger that field's validation, so a refused value
    // cannot keep the broker from cancelling.
    BCancel.SetCausesValidation(false);
    BAlmacenar.SetCausesValidation(false);

    const std::pair<forms::Label*, const char*> etiquetas[] = {
        {&LaNartext, "Nro. Item"},
        {&LaCarttyp, "Tipo"},
        {&LaNartprdfin, "Item asociado "},
        {&LaCodEAN, "Código"},
        {&LaCarteta, "Estado"},
        {&LaIespnce, "Posición/Ara./DC "},
        {&LaIespnalgat, "Naladisa-Gatt "},
        {&LaLista, "Lista"},
        {&LaCartuso, "Est. Mercad. "},
        {&LaCtc, "Cert.tip.y Clas.:"},
        {&LaCartpayori, "Origen País/Prov."},
        {&LaCartPagReg, "Pago de Cánones"},
        {&LaCartCalDst, "Cal Dist standard"},
        {&LaCartpayprc, "País Proc./Destino"},
        {&LaMartfob, "Fob total en divisa"},
        {&LaMartass, "Monto seguro "},
        {&LaMartfle, "Monto flete"},
        {&LaMartcoefic, "Coeficiente"},
        {&LaMartajuinc, "Ajuste incluir en div."},
        {&LaMartjuded, "Ajuste deducir en div."},
        {&LaMartunitar, "Fob unitario "},
        {&LaMartinstmp, "Ins. import. temp."},
        {&LaMartinscon, "Ins. import. cons."},
        {&LaMartpreofi, "Precio oficial "},
        {&LaCartuntdcl, "Unidad declarada"},
        {&LaQartuntdcl, "Cantidad declarada"},
        {&LaQartuntest, "Cant. unidades estadísticas"},
        {&LaQartunde, "Cant. unidades específicas"},
        {&LaQartkgrnet, "Total kilo neto "},
    };
    for (const auto& [etiqueta, texto] : etiquetas) etiqueta->SetCaption(texto);
    const char* solapas[] = {"Montos",
                             "Información Adicional",
                             "Ventajas",
                             "Cancelaciones",
                             "Subitem",
                             "Inf. Catalogada",
                             "Cert. Tip. y Clasificación",
                             "Insumos Comprados en plaza"};
    // The position in solapas is the page index the header uses in AddToPage, so entry 4,
    // "Subitem", must name the page holding LVSItem. The bound 8 has to match both the array and
    // the tab count given to TInfo_.
    for (int i = 0; i < 8; ++i) TInfo_.SetTabCaption(i, solapas[i]);
    cmdDesc.SetCaption("...");
    cmdDesc.SetToolTipText("Descripción de la posición VOR.");
    BDescMerca.SetCaption("Desc. Merc.");
    // The ampersand marks a caption's access key. The letters in this group (U, P, E, C, A) all
    // differ, so a new caption needs another free letter.
    BSufijos.SetCaption("S&ufijos");
    BPresup.SetCaption("&Presupuesto");
    BOk.SetCaption("Ac&eptar");
    BCancel.SetCaption("&Cancelar");
    BAlmacenar.SetCaption("&Almacenar");
    for (forms::CommandButton* b :
         {&BInsertar, &BInsVen, &cmdInsCanc, &BInsSbt, &BInsCtc, &BInsPlz})
        b->SetCaption("Insertar");
    for (forms::CommandButton* b : {&BBaja, &BBajaVen, &cmdDelCanc, &BBajSbt, &BDelCtc, &BDelPlz})
        b->SetCaption("Dar de baja");
    BDescSub.SetCaption("Desc.");
    BSufItem.SetCaption("Sufijos");
    cmdCopySuf.SetCaption("Copiar suf.");

    LVInfAd.AddColumn("Codigo");
    LVInfAd.AddColumn("Valor");
    LVVen.AddColumn("Código");
    LVVen.AddColumn("Descripción");
    // One column here, three in the next loop and twelve zero-width ones after it make the 16 that
    // the sub-item code addresses by position. Position 0 is the line's own text, so the last one
    // is 15.
    LVSItem.AddColumn("Precio Unitario");
    for (const char* c : {"Cantidad", "Monto FOB", "Cant Especifica"})
        LVSItem.AddColumn(c, 1440, forms::Alignment::Right);
    // Hidden columns: the sub-items' data up to the label value (16).
    for (int i = 5; i <= 16; ++i) LVSItem.AddColumn("", 0);
    lvwInfCat.AddColumn("Número");
    lvwInfCat.AddColumn("Información");
    for (forms::ListView* l :
         {&LVInfAd, &LVVen, &lstCancel, &LVSItem, &lvwInfCat, &lVCtc, &lVInsPlz})
        l->SetFullRowSelect(true);

    // Connected before anything calls Load, since Form_Load runs from this event.
    OnLoad.Connect([this] { Form_Load(); });
    OnUnload.Connect([this](int&) { Form_Unload(); });
    BOk.OnClick.Connect([this] { BOk_Click(); });
    BOk.OnGotFocus.Connect([this] { BOk_GotFocus(); });
    BAlmacenar.OnClick.Connect([this] { BAlmacenar_Click(); });
    BCancel.OnClick.Connect([this] { BCancel_Click(); });
    BPresup.OnClick.Connect([this] { BPresup_Click(); });
    cmdDesc.OnClick.Connect([this] { cmdDesc_Click(); });
    TInfo_.OnGotFocus.Connect([this] { TInfo_GotFocus(); });
    ConectaCampos();
    ConectaInfAdVentajas();
    ConectaSubItems();
    ConectaCatalogo();
    ConectaCtcAfi();
    ConectaCancelaciones();
}

FItem::~FItem() {
    // Clears the registration only if it is this instance's own, so destroying another FItem
    // leaves the open one registered.
    if (gActual == this) gActual = nullptr;
}

FItem* FItem::Actual() {
    return gActual;
}

void FItem::InitForm(int16_t modo) {
    // Each opening works on a fresh instance, dropped once the form has closed, so every
    // variable starts at its initial value.
    auto form = std::make_unique<FItem>();
    form->gModo = modo;
    // Registered before Abre so that Actual already answers while the set-up runs, not just once
    // the window is visible.
    gActual = form.get();
    try {
        form->Abre();
    } catch (...) {
        // An error in the set-up or in the modal session must not leave a pointer to the form that
        // unwinding is about to destroy.
        gActual = nullptr;
        throw;
    }
    gActual = nullptr;
}

void FItem::Form_Load() {
    gActivo = false;
    SetFormatos();
    // The destination type is the four characters of the declaration identifier from position 6.
    Globales::gTipoDest = rt::Mid(Globales::gIddt, 6, 4);
}

void FItem::Form_Unload() {
    gDescPosicion.clear();
    gSufijos.clear();
    declaration::FEligeIddt::Libera();
    if (gActual == this) gActual = nullptr;
}

// The inner block ends the hourglass before Show; otherwise the wait cursor would last for the
// whole modal session, as Show returns only on closing.
void FItem::Abre() {
    {
        forms::Hourglass reloj;
        if (!gActivo) Prepara();
        TInfo_.SetTab(0);
    }
    Show(forms::ShowMode::Modal, Globales::gFMain);
}

// Order matters. Load comes first because it runs Form_Load, which resets gActivo and sets the
// formats; the clearing comes next, so that it cannot wipe what the mode's set-up puts in the
// fields. A mode other than 0, 1 or 2 gets no set-up and keeps the caption "Item".
void FItem::Prepara() {
    Load();
    UtilFnc::LimpiaForm(*this);
    later::CAraCall::InitItem(Globales::gIddt);
    gAraCall.Iddt = Globales::gIddt;
    switch (gModo) {
        case 0:
            SetCaption(kTituloIngresar);
            IndicadoresAlta(*this);
            break;
        case 1:
            SetValsIndsModif();
            SetCaption(kTituloModificar);
            break;
        case 2:
            SetValsIndsSupr();
            SetCaption(kTituloSuprimir);
            break;
        default:
            break;
    }
    // Set only once the mode's set-up has finished without an error; from then on Abre skips
    // Prepara.
    gActivo = true;
    // Only a warning: it appears before the form is shown and does not stop the opening. Both
    // conditions must hold, and the second is asked only when the first is true.
    if (BCompartido::IngBrutosInvalido(Globales::gIddt) &&
        BCompartido::RequiereIngBrutos(Globales::gIddt))
        Catalogo::MsgAdvertencia(9094);
}

void FItem::HabilitaModif() {
    BMain::AplicaIndicador(AcCarttyp, "O");
    BMain::AplicaIndicador(AcSCant, "F");
    BMain::AplicaIndicador(AcIespnce, "F");
    // Depends on the sub-item list, so that must be loaded first: with three lines the declared
    // quantity gets "O", with none "V".
    BMain::AplicaIndicador(AcQartuntdcl, LVSItem.ItemCount() > 0 ? "O" : "V");
    for (dorquin::Dorquin* c : {&AcCVen, &AcCzcp, &AcMcpl}) BMain::AplicaIndicador(*c, "F");
    for (forms::CommandButton* b : {&BBaja, &BBajaVen, &BBajSbt, &BInsSbt, &BInsertar, &BInsVen})
        b->SetEnabled(true);
    BSufijos.SetEnabled(false);
    BSufItem.SetEnabled(false);
}

dorquin::Dorquin& FItem::Campo(std::string_view nombre) {
    // The cast gives null both for an unknown name and for a control of another type, so both
    // cases raise the same error 730. The reference returned is valid only while this form lives.
    auto* c = dynamic_cast<dorquin::Dorquin*>(Find(std::string(nombre)));
    if (!c) rt::Raise(730, "FItem.Campo", "Control '" + std::string(nombre) + "' not found");
    return *c;
}

void FItem::HabilitaBoton(std::string_view nombre, bool habilitado) {
    auto* b = dynamic_cast<forms::CommandButton*>(Find(std::string(nombre)));
    if (!b)
        rt::Raise(730, "FItem.HabilitaBoton", "Control '" + std::string(nombre) + "' not found");
    b->SetEnabled(habilitado);
}

void FItem::HabilitaTab(int16_t tab, bool habilitado) {
    // Tabs count from 0, in the order of the constructor's captions: 3 is "Cancelaciones".
    TInfo_.SetTabEnabled(tab, habilitado);
}

void FItem::SetItemModif(bool modificado) {
    later::BatchFnc::SetItemModif(*this, modificado);
}

// This pair and the two after it each forward to a single routine, with true to enable and false
// to disable, so a change to that routine affects both directions.
void FItem::Hab_InfCpl() {
    later::FItem::HabInfCpl(*this, true);
}
void FItem::DesHab_InfCpl() {
    later::FItem::HabInfCpl(*this, false);
}
void FItem::Hab_Canc() {
    later::FItem::HabCanc(*this, true);
}
void FItem::DesHab_Canc() {
    later::FItem::HabCanc(*this, false);
}
void FItem::Hab_SBT() {
    later::FItem::HabSBT(*this, true);
}
void FItem::DesHab_SBT() {
    later::FItem::HabSBT(*this, false);
}

}  // namespace items
