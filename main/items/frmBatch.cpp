/*
 * Hosts the total validation in a modal form. InitForm creates and shows it, the validate button
 * hands the form itself to BatchFnc::ValidacionTotal, and the handlers at the end serve the tariff
 * call's events. The loading handlers fill AraPresup from the declaration's data and answer
 * through their cancel argument, recording errors against the current item instead of showing
 * them. gAraCall must therefore be set before those events arrive, and Form_Unload releases it.
 */
#include "items/frmBatch.h"

#include <algorithm>

#include "core/BCompartido.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/MenuFnc.h"
#include "core/later/ValidacionTotal.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "items/PresupDoc.h"
#include "items/textos_batch.h"
#include "rt/error.h"
#include "server/TekalSrv.h"

namespace items {

namespace {

// The form InitForm has open, or null; it is not an owner, as the unique_ptr in InitForm holds the
// form.
frmBatch* gBatchActual = nullptr;

}  // namespace

frmBatch::frmBatch()
    : forms::Form("frmBatch"),
      AraPresup(arancel::CreateVedidoz()),
      fraDeclara(Add<forms::Frame>("fraDeclara", {120, 0, 9360, 735})),
      lblDeclara(AddTo<forms::Label>(fraDeclara, "lblDeclara", {120, 360, 2055, 225})),
      lblProgres(AddTo<forms::Label>(fraDeclara, "lblProgres", {2940, 210, 6315, 225})),
      barra(AddTo<forms::ProgressBar>(fraDeclara, "barra", {2340, 390, 6915, 150})),
      cmdCancel(Add<forms::CommandButton>("cmdCancel", {4065, 4710, 1380, 435})),
      cmdValidar(Add<forms::CommandButton>("cmdValidar", {6615, 4710, 1380, 435})),
      cmdSalir(Add<forms::CommandButton>("cmdSalir", {8055, 4710, 1380, 435})),
      docs(*this) {
    SetBorderStyle(forms::FormBorder::FixedSingle);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetClientSize(9510, 5250);
    fraDeclara.SetCaption(textos::kDeclaracion);
    cmdCancel.SetCaption("&Cancelar");
    cmdCancel.SetCancel(true);
    cmdCancel.SetVisible(false);
    cmdCancel.SetCausesValidation(false);
    cmdValidar.SetCaption(textos::kValidar);
    cmdSalir.SetCaption("&Salir");
    cmdSalir.SetCausesValidation(false);
    docs.gAraCall = nullptr;
    OnLoad.Connect([this] { Form_Load(); });
    OnUnload.Connect([this](int&) { Form_Unload(); });
    cmdValidar.OnClick.Connect([this] { cmdValidar_Click(); });
    cmdCancel.OnClick.Connect([this] { cmdCancel_Click(); });
    cmdSalir.OnClick.Connect([this] { cmdSalir_Click(); });
    // The handler captures this, so its connection is kept for the destructor to disconnect before
    // the form goes away.
    validaDato_ = AraPresup->ValidaDatoComp.Connect(
        [this](bool& ok, const std::string& tipo, std::string& dato) {
            AraPresup_ValidaDatoComp(ok, tipo, dato);
        });
}

frmBatch::~frmBatch() {
    AraPresup->ValidaDatoComp.Disconnect(validaDato_);
    if (gBatchActual == this) gBatchActual = nullptr;
}

frmBatch* frmBatch::Actual() {
    return gBatchActual;
}

// The gross-income warning needs both conditions and does not stop the form from opening. The call
// returns when the modal form closes.
void frmBatch::InitForm(const std::string& idRed, const std::string& iddt) {
    const bool invalido = BCompartido::IngBrutosInvalido(iddt);
    const bool requiere = BCompartido::RequiereIngBrutos(iddt);
    if (invalido && requiere) Catalogo::MsgAdvertencia(9094);
    // A fresh form per opening: every variable starts as declared.
    auto f = std::make_unique<frmBatch>();
    gBatchActual = f.get();
    // Declared after f, so it is destroyed first: Actual() is already null while the form is being
    // destroyed, also when an error leaves this function.
    struct Fin {
        ~Fin() { gBatchActual = nullptr; }
    } fin;
    f->gIdRed = idRed;
    f->docs.gIdRed = idRed;
    f->Load();
    f->lblDeclara.SetCaption(iddt);
    // Rows left by an earlier opening would mix with this one's, since GuardaDocsPresup appends. A
    // file that cannot be removed raises here, before the form is shown.
    PresupDoc::Borra();
    f->gCancel = false;
    f->Show(forms::ShowMode::Modal, Globales::gFMain);
    // The form may have unloaded itself already through one of its buttons or a failed run.
    if (f->IsLoaded()) f->Unload();
}

void frmBatch::Form_Load() {
    SetCaption(textos::kTitulo);
    lblProgres.SetVisible(false);
    barra.SetVisible(false);
}

void frmBatch::Form_Unload() {
    docs.Cierra();
    AraPresup->ClearAllData();
    // docs lets go of the call before the form releases its own hold on it.
    docs.gAraCall = nullptr;
    gAraCall.reset();
    if (!Globales::gFMain) return;
    try {
        MenuFnc::MenuDeclaracion();
    } catch (const rt::Error&) {
        // The items' states cannot be read: the menus stay as they were and the form closes
        // all the same.
    }
}

// Advances by a step, unlike Progress, which sets a position. With a bar from 0 to 100 standing at
// 95, a step of 10 fills it, lets it be painted and starts again at 0; reaching exactly 100 does
// the same.
void frmBatch::Progreso(const std::string& texto, int incremento) {
    lblProgres.SetCaption(texto);
    if (barra.Value() + incremento < barra.Max()) {
        barra.SetValue(barra.Value() + incremento);
        return;
    }
    barra.SetValue(barra.Max());
    // Pending events run here, so a click on the cancel button can be handled in the middle of a
    // run.
    forms::DoEvents();
    barra.SetValue(barra.Min());
}

void frmBatch::cmdValidar_Click() {
    try {
        // While the run lasts only the cancel button is visible, so a second run cannot be started
        // from the form. gEnBatch is lowered on both paths, and on failure before unloading.
        gEnBatch = true;
        cmdCancel.SetVisible(true);
        cmdValidar.SetVisible(false);
        cmdSalir.SetVisible(false);
        BatchFnc::ValidacionTotal(*this);
        gEnBatch = false;
    } catch (const rt::Error& e) {
        gEnBatch = false;
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Frontera::MuestraErrorNumero(e);
        if (IsLoaded()) Unload();
    }
}

// With the documents frame on screen the form closes at once. Otherwise only the flag is raised:
// the run stops when its own code looks at it.
void frmBatch::cmdCancel_Click() {
    if (docs.fraDocs.Visible()) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Unload();
        return;
    }
    gCancel = true;
    forms::DoEvents();
}

void frmBatch::cmdSalir_Click() {
    try {
        Unload();
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

void frmBatch::AraPresup_ValidaDatoComp(bool& ok, const std::string& tipo, std::string& dato) {
    std::string error;
    TekalSrv::ValidaDatoComplementario(ok, tipo, dato, error);
}

// ---- The tariff call's events ----

const std::string& frmBatch::Nartext() const {
    return gAraCall->nartext;
}

void frmBatch::Progress(std::string& pCaption, int16_t& pPorcent) {
    lblProgres.SetCaption(pCaption);
    // A percentage outside the bar's limits is brought to the nearest one.
    barra.SetValue(std::clamp<int>(pPorcent, barra.Min(), barra.Max()));
}

// Manual assessment cannot go on unattended: message 58 is recorded for the item and the tariff
// call is cancelled. The two callers differ only in the operation text.
void frmBatch::LiquidacionManual(bool& cancel, const char* operacion) {
    BCompartido::GrabaErrorRs(Nartext(), operacion, "58", Catalogo::GetMensaje(58), "", "");
    cancel = true;
}

void frmBatch::CallLiqM(bool& Cancel) {
    LiquidacionManual(Cancel, "Liquidación Manual [LiqM]");
}

void frmBatch::CallLiqMan(bool& Cancel) {
    LiquidacionManual(Cancel, "Liquidación Manual [LMan]");
}

template <class F>
void frmBatch::Carga(bool& cancel, const char* operacion, F&& cargador) {
    // Cancelled until proven loaded: only a loader that returns true clears it. An rt::Error is
    // recorded under the item's shown number and goes no further; a plain false cancels without a
    // record here.
    cancel = true;
    try {
        if (cargador()) cancel = false;
    } catch (const rt::Error& e) {
        BCompartido::GrabaErrorRs(Nartext(), operacion, std::to_string(e.Number()), e.Description(),
                                  "", "");
    }
}

void frmBatch::LoadInfoCpl(bool& Cancel) {
    Carga(Cancel, "Cargando Inf. Complementaria", [&] {
        // This loader and the one for Ventajas take the item's number as well; those for DDT, Ing.
        // Brutos and Cancelaciones work on the declaration alone.
        return later::AraCallFnc::AraLoadInfoCpl_DB(Globales::gIddt, gAraCall->Nart, *AraPresup);
    });
}

void frmBatch::LoadVentajas(bool& Cancel) {
    Carga(Cancel, "Cargando Ventajas", [&] {
        return later::AraCallFnc::AraLoadVen_DB(Globales::gIddt, gAraCall->Nart, *AraPresup);
    });
}

void frmBatch::LoadItemData(bool& Cancel) {
    Carga(Cancel, "Cargando Inf. Item", [&] {
        return later::AraCallFnc::AraLoadInfoART(gAraCall->Ista, Globales::gFechaFutura,
                                                 gAraCall->Dartimponi, *AraPresup, *gAraCall);
    });
}

void frmBatch::LoadDDTData(bool& Cancel) {
    Carga(Cancel, "Cargando Datos DDT",
          [&] { return later::AraCallFnc::AraLoadInfoDDT(Globales::gIddt, *AraPresup); });
}

void frmBatch::LoadIngBrutos(bool& Cancel) {
    Carga(Cancel, "Cargando Inf. Ing. Brutos",
          [&] { return later::AraCallFnc::AraLoadIngBr(Globales::gIddt, *AraPresup); });
}

void frmBatch::LoadCancelaciones(bool& Cancel) {
    Carga(Cancel, "Cancelaciones",
          [&] { return later::AraCallFnc::AraLoadDCN_DB(Globales::gIddt, *AraPresup); });
}

void frmBatch::LoadTotals(bool& Cancel) {
    Carga(Cancel, "Cargando Totales", [&] {
        // The item's own mark chooses the totals routine; any value other than gCodSi, an empty
        // one included, takes the second.
        if (gAraCall->CArtSBItem == Globales::gCodSi)
            return later::AraCallFnc::TotalAraSBT_DB(*gAraCall);
        return later::AraCallFnc::TotalARANoSBT(*gAraCall);
    });
}

}  // namespace items
