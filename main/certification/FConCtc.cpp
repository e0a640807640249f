/*
 * Runs a modal query of registered certificates and hands the chosen identifier back to the
 * caller. A search replaces both record sets, sends the three criteria to the server and lists one
 * line per certificate. A double click narrows the same two record sets to the selected
 * certificate and version and lends them to FCtcDetalle, so they must stay open for as long as the
 * list is shown. The identifier is kept in gpIctc only once that detail has been closed with its
 * own button. Leaving the form closes the record sets before it unloads.
 */
#include "certification/FConCtc.h"

#include <string>
#include <vector>

#include "certification/CtcFnc.h"
#include "certification/FCtcDetalle.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "rt/error.h"
#include "server/TekalSrv.h"

namespace {

using dorquin::CK_List;
using dorquin::CK_TIPOS;
using dorquin::CK_TypeUse;

// One criterion of a record-set filter: the value quoted, its quotes doubled, so that a
// text from the list or the server never changes what the filter selects.
std::string Igual(const char* campo, const std::string& valor) {
    // Doubling the quotes keeps a value such as A'B inside its literal: the criterion becomes C1 =
    // 'A''B' instead of ending after the A.
    return std::string(campo) + " = '" + UtilFnc::DobleComilla(rt::Variant(valor)) + "'";
}

// Reads a field through NzStr, so the query gets plain text for a criterion even when the field
// holds no value.
std::string Texto(const dorquin::Dorquin& c) {
    return UtilFnc::NzStr(c.Value());
}

}  // namespace

// Sets up the controls and connects the events; no server call is made here. The window has no
// control box, so cmdExit, which also answers Escape, is how the user leaves it.
FConCtc::FConCtc() : forms::Form("FConCtc") {
    SetCaption("Consulta certificados de tipificacion y clasificacion declarante");
    SetBorderStyle(forms::FormBorder::FixedDialog);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetClientSize(10710, 6375);

    lblCartManif.SetCaption("Ident. del Certificado");
    lblCartManif.SetAlignment(forms::Alignment::Right);
    AcIctc.SetTypeMask(CK_TIPOS::TText);
    AcIctc.SetTypeUse(CK_TypeUse::TOptional);
    AcIctc.SetUpperCase(true);
    AcIctc.SetMaxLength(14);
    AcIctc.SetFixedLength(14);
    AcIctc.SetTypeOfList(CK_List::TWithoutList);
    AcIctc.SetButtonVisible(false);
    Label1.SetCaption("Estado");
    AcEstado.SetTypeMask(CK_TIPOS::TText);
    AcEstado.SetTypeUse(CK_TypeUse::TOptional);
    AcEstado.SetUpperCase(true);
    AcEstado.SetMaxLength(4);
    AcEstado.SetButtonVisible(true);
    AcEstado.SetTypeOfList(CK_List::TValuesOfDB);
    AcEstado.SetNColumns(2);
    AcEstado.SetValidateWithList(true);
    lblDesp.SetCaption("Cuit Impo/Expo");
    lblDesp.SetAutoSize(true);
    AcCuit.SetTypeMask(CK_TIPOS::TText);
    AcCuit.SetTypeUse(CK_TypeUse::TOptional);
    AcCuit.SetUpperCase(true);
    AcCuit.SetMaxLength(11);
    AcCuit.SetTypeOfList(CK_List::TWithoutList);
    AcCuit.SetButtonVisible(false);
    AcCuit.SetReValidate(true);
    LaDescCuit.SetBorderStyle(forms::BorderStyle::FixedSingle);
    LVIns.SetView(forms::ListViewMode::Report);
    LVIns.SetFullRowSelect(true);
    LVIns.SetHideSelection(false);
    // The column order follows the fields C1 to C5 that cmdCons_Click copies by position.
    // LVIns_DblClick relies on it too: it reads the identifier from the first column and the
    // version from the second.
    const std::pair<const char*, double> columnas[] = {{"Id. CTC", 2200},
                                                       {"Version", 1000},
                                                       {"Fecha Registro", 2000},
                                                       {"Estado", 1400},
                                                       {"Cuit Imp/Exp", 2000}};
    for (const auto& [titulo, ancho] : columnas) LVIns.AddColumn(titulo, ancho);
    cmdCons.SetCaption("&Consultar");
    cmdExit.SetCaption("&Salir");
    cmdExit.SetCancel(true);
    cmdExit.SetCausesValidation(false);

    // The handlers capture this, which holds because the controls belong to the form and go away
    // with it.
    AcIctc.OnValidate.Connect([this](bool& c) { AcIctc_Validate(c); });
    AcIctc.OnValidateText.Connect([this](bool& c) { AcIctc_ValidateText(c); });
    AcEstado.OnBeforeList.Connect([this](std::string& cn, std::string& sql, int16_t& sel,
                                         int16_t& desc, std::vector<dorquin::HFColList>& cols) {
        AcEstado_BeforeList(cn, sql, sel, desc, cols);
    });
    AcEstado.OnValidate.Connect([this](bool& c) { AcEstado_Validate(c); });
    AcCuit.OnValidate.Connect([this](bool& c) { AcCuit_Validate(c); });
    AcCuit.OnValidateText.Connect([this](bool& c) { AcCuit_ValidateText(c); });
    cmdCons.OnClick.Connect([this] { cmdCons_Click(); });
    cmdExit.OnClick.Connect([this] { cmdExit_Click(); });
    LVIns.OnDblClick.Connect([this] { LVIns_DblClick(); });
}

// The form lives on the stack for one query, so nothing of an earlier search is carried over.
// InitForm returns only when the modal window is gone.
std::string FConCtc::Elige(forms::Form& owner, const std::string& ictc) {
    FConCtc f;
    f.Load();
    // Must come before InitForm, which reads this text as the preset before it clears the fields.
    f.AcIctc.SetText(ictc);
    f.InitForm(owner);
    const std::string elegido = f.gpIctc;
    // The exit button and a failed opening have already unloaded the form, so it is unloaded here
    // only if it is still loaded.
    if (f.IsLoaded()) f.Unload();
    return elegido;
}

void FConCtc::InitForm(forms::Form& owner) {
    Load();
    // A caller's identifier stays as the query's criterion.
    const std::string preset = AcIctc.Text();
    // Clearing wipes the identifier field as well, which is why its text was saved above and is
    // put back below.
    UtilFnc::LimpiaForm(*this);
    try {
        AcIctc.SetText(preset);
        // Emptied before the window opens, so a user who leaves without closing a detail hands
        // back an empty identifier, not the one from an earlier opening.
        gpIctc.clear();
        LaDescCuit.SetCaption("");
        Show(forms::ShowMode::Modal, &owner);
    } catch (const rt::Error& e) {
        MuestraErrorApertura(e);
        if (IsLoaded()) Unload();
    }
}

void FConCtc::AcIctc_Validate(bool& cancel) {
    AcIctc.NewValidate(cancel);
}

void FConCtc::AcIctc_ValidateText(bool& /*cancel*/) {}

void FConCtc::AcEstado_BeforeList(std::string& /*conexion*/, std::string& CommandSQL,
                                  int16_t& ColSel, int16_t& ColDesc,
                                  std::vector<dorquin::HFColList>& StructCol) {
    // The list of states comes from group ESTCER; the references are passed on so that the shared
    // helper can fill in the query, its columns and their widths.
    BCompartido::ListaPtr(AcEstado, "ESTCER", CommandSQL, ColSel, ColDesc, StructCol, 800, 2000);
}

void FConCtc::AcEstado_Validate(bool& cancel) {
    AcEstado.NewValidate(cancel);
}

void FConCtc::AcCuit_Validate(bool& cancel) {
    AcCuit.NewValidate(cancel);
    // An emptied CUIT is a valid criterion, but the name shown beside it belonged to the former
    // number and has to go.
    if (!cancel && AcCuit.Text().empty()) LaDescCuit.SetCaption("");
}

// Looks the CUIT up on the server and shows the name that belongs to it. A failed lookup puts the
// focus back on the field and cancels the validation.
void FConCtc::AcCuit_ValidateText(bool& cancel) {
    forms::Hourglass reloj;
    std::vector<std::string> datos;
    std::string error;
    if (TekalSrv::ConsultaImpExp(Texto(AcCuit), datos, true, error)) {
        // The description is the sixth element, so the answer needs at least six; a shorter one
        // still accepts the CUIT but leaves the label blank.
        LaDescCuit.SetCaption(datos.size() > 5 ? datos[5] : std::string());
        return;
    }
    AcCuit.SetFocus();
    cancel = true;
}

// Closes whichever record sets are open and drops both references. It can be called before the
// first query, when both are null, and more than once.
void FConCtc::CierraRecordsets() {
    for (ado::RecordsetPtr* rs : {&rsCtc_, &rsIns_}) {
        if (*rs && (*rs)->State() != ado::adStateClosed) (*rs)->Close();
        rs->reset();
    }
}

void FConCtc::cmdCons_Click() {
    try {
        // The pointer is put back on the normal path and in the handler alike, so a failed query
        // does not leave the hourglass on.
        forms::SetScreenMousePointer(forms::MousePointer::Hourglass);
        // The old sets go before new ones are built, since the rows and filters of the former
        // query must not mix with the new answer.
        CierraRecordsets();
        CtcFnc::CreaRsConCtc(rsCtc_, rsIns_);
        // Cleared before the call, so a failed or empty query leaves an empty list and not lines
        // whose record sets are already gone.
        LVIns.Clear();
        std::string error;
        if (CtcFnc::CallSdConCtc(Texto(AcIctc), Texto(AcEstado), Texto(AcCuit), *rsCtc_, *rsIns_,
                                 error) &&
            !(rsCtc_->Bof() && rsCtc_->Eof())) {
            // MoveFirst is reached only when the set has rows; the test on Bof and Eof together
            // rules out an empty one.
            for (rsCtc_->MoveFirst(); !rsCtc_->Eof(); rsCtc_->MoveNext()) {
                forms::ListItem& l = LVIns.AddItem(UtilFnc::NzStr(rsCtc_->Value("C1")));
                // Sub-items are numbered one below the fields because C1 is the line's own text:
                // C2 goes to sub-item 1 and C5 to sub-item 4.
                for (int c = 2; c <= 5; ++c)
                    l.SetSubItem(c - 1, UtilFnc::NzStr(rsCtc_->Value("C" + std::to_string(c))));
            }
        }
        forms::SetScreenMousePointer(forms::MousePointer::Default);
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Frontera::MuestraError(e, Globales::kTitulo);
    }
}

void FConCtc::cmdExit_Click() {
    // Released here because the form object, and the record sets with it, may outlive the window.
    CierraRecordsets();
    Unload();
}

void FConCtc::LVIns_DblClick() {
    try {
        // With no line selected, or before the first query, error 91 is raised and shown by the
        // handler below instead of following a null pointer.
        forms::ListItem* linea = LVIns.SelectedItem();
        if (!linea || !rsCtc_ || !rsIns_)
            rt::Raise(91, "FConCtc.LVIns_DblClick",
                      "Object variable or With block variable not set");
        const std::string ictc = linea->Text();
        const std::string version = linea->SubItem(1);
        rsCtc_->SetFilter(rt::Variant(std::string()));
        // The version is part of the filter because one identifier may come in several versions,
        // and the detail shows only the first record it is given.
        rsCtc_->SetFilter(rt::Variant(Igual("C1", ictc) + " AND " + Igual("C2", version)));
        rsIns_->SetFilter(rt::Variant(std::string()));
        // The inputs name their certificate in CTC and VERSION, not in C1 and C2 as the
        // certificates do.
        rsIns_->SetFilter(rt::Variant(Igual("CTC", ictc) + " AND " + Igual("VERSION", version)));
        FCtcDetalle detalle;
        // InitForm waits for the user and returns false if the detail failed to open; gpIctc then
        // keeps the certificate closed before, if there was one.
        if (detalle.InitForm(*this, rsCtc_, rsIns_)) gpIctc = ictc;
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e, Globales::kTitulo);
    }
}
