/*
 * Drives the modal budget dialog of one item and the benefits dialog it opens. A double click
 * takes a document row out of lstBody into the edit fields, and cmdInsert_Click checks the answers
 * and puts the row back through InsertaDocLista. A non-empty lblTXTDoc marks that a row is out,
 * and cmdOk stays disabled until it returns. OK checks the whole list once and sets PresupValido,
 * after which rows can no longer be edited. Buttons hide the forms instead of unloading them, so
 * lists and flags can still be read after InitForm returns.
 */
#include "budget/frmPresup.h"

#include <string>
#include <vector>

#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "core/later/BatchFnc.h"
#include "core/later/FItem.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "items/BatchFnc.h"
#include "items/FItem.h"
#include "items/PresupDoc.h"
#include "rt/error.h"

namespace budget {

namespace {

using dorquin::CK_TypeUse;

void Foco(forms::Control& c) {
    if (c.CanFocus()) c.SetFocus();
}

// With no control box the window has no close button, so the dialogs end through their own
// buttons.
void Fija(forms::Form& f) {
    f.SetBorderStyle(forms::FormBorder::FixedSingle);
    f.SetControlBox(false);
    f.SetMinButton(false);
    f.SetMaxButton(false);
    f.SetStartUpPosition(forms::StartUpPosition::CenterScreen);
}

}  // namespace

// ---- frmBenef ----------------------------------------------------------------------------

frmBenef::frmBenef() : forms::Form("frmBenef") {
    Fija(*this);
    SetClientSize(8160, 3450);
    lstBenef.SetView(forms::ListViewMode::Report);
    lstBenef.SetFullRowSelect(true);
    cmdOk.SetCancel(true);
    // Hide ends the modal Show but keeps the form loaded with its rows.
    cmdOk.OnClick.Connect([this] { Hide(); });
    OnLoad.Connect([this] {
        SetCaption(Recursos::LoadResString(583));
        // Load can run again after an unload; clearing first keeps the headings from being added
        // twice.
        lstBenef.ClearColumns();
        // Pairs of heading resource and width: {573, 1215} gives a right-aligned column 1215 wide,
        // while 570 and 576 are left aligned.
        const std::pair<long, double> columnas[] = {
            {570, 1440}, {576, 2040}, {573, 1215}, {581, 1665}, {582, 1440}};
        for (const auto& [recurso, ancho] : columnas)
            lstBenef.AddColumn(Recursos::LoadResString(recurso), ancho,
                               recurso == 570 || recurso == 576 ? forms::Alignment::Left
                                                                : forms::Alignment::Right);
        cmdOk.SetCaption(Recursos::LoadResString(12));
    });
}

void frmBenef::InitForm(forms::Form* owner) {
    Show(forms::ShowMode::Modal, owner);
}

// ---- frmPresup ---------------------------------------------------------------------------

frmPresup::frmPresup(forms::Form& item) : forms::Form("frmPresup"), item_(item) {
    Fija(*this);
    SetClientSize(9300, 5595);
    for (forms::Label* l : {&lblTXTDoc, &lblTXTDesc})
        l->SetBorderStyle(forms::BorderStyle::FixedSingle);
    for (forms::ListView* l : {&lstHead, &lstBody}) {
        l->SetView(forms::ListViewMode::Report);
        l->SetFullRowSelect(true);
        l->SetHideSelection(false);
    }
    SetCaption(Recursos::LoadResString(569));
    for (long r : {570, 571, 572, 573, 574})
        lstHead.AddColumn(Recursos::LoadResString(r), 1440,
                          r == 570 ? forms::Alignment::Left : forms::Alignment::Right);
    // Columns count from 1, so this is heading 574, which the loop has just right-aligned.
    lstHead.Column(5).SetAlignment(forms::Alignment::Left);
    lstHead.AddColumn("Motivo");
    for (long r : {575, 576, 577, 578}) lstBody.AddColumn(Recursos::LoadResString(r));
    // Subitems count from the second column, so this fifth column is the SubItem(4) that
    // lstBody_DblClick copies to gRtaAra.
    lstBody.AddColumn("", 0);  // the tariff's answer, not shown
    lblDoc.SetCaption(Recursos::LoadResString(575));
    lblDesc.SetCaption(Recursos::LoadResString(576));
    lblPres.SetCaption(Recursos::LoadResString(577));
    lblRef.SetCaption(Recursos::LoadResString(578));
    cmdBenef.SetCaption(Recursos::LoadResString(579));
    cmdInsert.SetCaption(Recursos::LoadResString(580));
    cmdOk.SetCaption(Recursos::LoadResString(12));
    cmdCancel.SetCaption(Recursos::LoadResString(13));
    cmdInsert.SetEnabled(false);
    cmdCancel.SetCancel(true);
    // Lets the broker leave even while the field with the focus holds an invalid entry.
    cmdCancel.SetCausesValidation(false);

    dqnPresen.SetUpperCase(true);
    dqnPresen.SetTypeOfList(dorquin::CK_List::TValuesOfDB);
    dqnPresen.SetTypeUse(CK_TypeUse::TOptional);
    dqnRef.SetUpperCase(true);
    dqnRef.SetButtonVisible(false);
    dqnRef.SetTypeOfList(dorquin::CK_List::TWithoutList);
    dqnRef.SetMaxLength(30);

    lstBody.OnDblClick.Connect([this] { lstBody_DblClick(); });
    dqnPresen.OnBeforeList.Connect([this](std::string&, std::string& sql, int16_t& sel,
                                          int16_t& des, std::vector<dorquin::HFColList>& cols) {
        BCompartido::ListaPtr(dqnPresen, "TABON", sql, sel, des, cols, 800, 2000);
    });
    dqnPresen.OnValidateText.Connect([this](bool& cancel) { dqnPresen_ValidateText(cancel); });
    dqnPresen.OnValidate.Connect([this](bool& cancel) { dqnPresen.NewValidate(cancel); });
    dqnPresen.OnLostFocus.Connect([this] { dqnPresen_LostFocus(); });
    dqnRef.OnValidate.Connect([this](bool& cancel) { dqnRef.NewValidate(cancel); });
    // The benefits dialog is owned by the item form, not by this one.
    cmdBenef.OnClick.Connect([this] { Benef().InitForm(&item_); });
    cmdInsert.OnClick.Connect([this] { cmdInsert_Click(); });
    cmdOk.OnClick.Connect([this] { cmdOk_Click(); });
    cmdCancel.OnClick.Connect([this] { cmdCancel_Click(); });
    // Resetting the pointer after the unload makes the next Benef() call build and load a new
    // dialog.
    OnUnload.Connect([this](int&) {
        if (benef_) benef_->Unload();
        benef_.reset();
    });
}

frmPresup::~frmPresup() = default;

// Load runs the OnLoad handler that creates the columns, so a caller can fill lstBenef before the
// dialog is shown.
frmBenef& frmPresup::Benef() {
    if (!benef_) {
        benef_ = std::make_unique<frmBenef>();
        benef_->Load();
    }
    return *benef_;
}

std::string frmPresup::Presencia() const {
    return UtilFnc::NzStr(dqnPresen.Value());
}

void frmPresup::InitForm() {
    {
        // The block ends the hourglass before Show, which does not return until the dialog is
        // hidden.
        forms::Hourglass reloj;
        lblTXTDesc.SetCaption("");
        lblTXTDoc.SetCaption("");
        dqnRef.SetValue(rt::Variant(std::string()));
        dqnRef.SetTypeUse(CK_TypeUse::TStriking);
        dqnRef.SetMaxLength(39);
        dqnPresen.SetValue(rt::Variant(std::string()));
        dqnPresen.SetTypeUse(CK_TypeUse::TStriking);
        dqnPresen.SetNColumns(2);
        cmdInsert.SetEnabled(false);
        cmdOk.SetEnabled(true);
        cmdCancel.SetEnabled(true);
        // The form stays loaded between showings, so the answer of the previous one must be
        // cleared.
        Cancel = false;
        const double cabeza[] = {2310, 1125, 1260, 980, 945, 2010};
        for (int i = 0; i < 6; ++i) lstHead.Column(i + 1).SetWidth(cabeza[i]);
        // Four widths for five columns: the hidden fifth keeps its width of 0.
        const double cuerpo[] = {2280, 3345, 990, 2265};
        for (int i = 0; i < 4; ++i) lstBody.Column(i + 1).SetWidth(cuerpo[i]);
    }
    Show(forms::ShowMode::Modal, &item_);
}

// Does nothing on an empty list, without a selected row, once the budget is valid, or while
// another document is under edit, since that one would be overwritten.
void frmPresup::lstBody_DblClick() {
    if (lstBody.ItemCount() == 0 || !lblTXTDoc.Caption().empty() || !lstBody.SelectedItem() ||
        PresupValido)
        return;
    forms::ListItem& fila = *lstBody.SelectedItem();
    dqnPresen.SetTypeUse(CK_TypeUse::TOptional);
    dqnRef.SetTypeUse(CK_TypeUse::TOptional);
    lblTXTDoc.SetCaption(fila.Tag());
    lblTXTDesc.SetCaption(fila.Text());
    dqnPresen.SetValue(rt::Variant(fila.SubItem(2)));
    dqnRef.SetValue(rt::Variant(fila.SubItem(3)));
    gDocMon = fila.SubItem(1);
    gRtaAra = fila.SubItem(4);
    // fila refers to the row itself, so all its cells must be copied before this removal.
    lstBody.RemoveItem(fila.Index());
    // The row is now out of lstBody; OK at this point would accept a list that lacks it.
    cmdOk.SetEnabled(false);
    cmdInsert.SetEnabled(true);
    // A document of this moment starts as gCodNo with its reference forbidden, unless its row
    // already says gCodSi.
    if (gDocMon == Globales::DataBase().PtrLNat("DOCMOM", 2) && Presencia() != Globales::gCodSi) {
        dqnPresen.SetValue(rt::Variant(Globales::gCodNo));
        dqnRef.SetTypeUse(CK_TypeUse::TForbidden);
    }
    Foco(dqnPresen);
    bool cancel = false;
    dqnPresen.NewValidate(cancel);
}

void frmPresup::dqnPresen_ValidateText(bool& cancel) {
    std::string codigo;
    cancel = !BatchFnc::ValidaPresencia(Presencia(), codigo);
}

// gCodSi makes the reference obligatory and moves there; gCodNo forbids it and skips to Insert.
// Any other presence changes nothing.
void frmPresup::dqnPresen_LostFocus() {
    if (!Visible() || !dqnPresen.IsTextOk()) return;
    if (Presencia() == Globales::gCodSi) {
        dqnRef.SetTypeUse(CK_TypeUse::TObligatory);
        Foco(dqnRef);
    } else if (Presencia() == Globales::gCodNo) {
        dqnRef.SetTypeUse(CK_TypeUse::TForbidden);
        Foco(cmdInsert);
    }
}

// Each early return leaves the labels filled and OK disabled, so the document stays under edit and
// can be corrected.
void frmPresup::cmdInsert_Click() {
    forms::Hourglass reloj;
    try {
        if (!UtilFnc::ValidaForm(*this)) return;
        const std::string presencia = Presencia();
        const std::string referencia = UtilFnc::NzStr(dqnRef.Value());
        // Restores the pointer before the message boxes below.
        reloj.Normal();
        if (presencia.empty()) {
            Catalogo::MsgError(2202);
            return;
        }
        if (presencia == Globales::gCodSi && referencia.empty()) {
            Catalogo::MsgError(2203);
            Foco(dqnRef);
            return;
        }
        // The presence may not contradict the tariff's answer: "NO" with gCodSi and "SI" with
        // gCodNo are refused, and any other answer passes this test.
        if ((gRtaAra == "NO" && presencia == Globales::gCodSi) ||
            (gRtaAra == "SI" && presencia == Globales::gCodNo)) {
            Catalogo::MsgError(71);
            Foco(dqnPresen);
            return;
        }
        // A document that DocumentoRequerido reports as required can be inserted with gCodSi only.
        if (presencia != Globales::gCodSi &&
            BatchFnc::DocumentoRequerido(lblTXTDoc.Caption(), gRtaAra)) {
            Catalogo::MsgError(2230);
            return;
        }
        BatchFnc::InsertaDocLista(lstBody, lblTXTDesc.Caption(), gDocMon, presencia, referencia,
                                  gRtaAra, lblTXTDoc.Caption());
        // Emptying this label is what lets lstBody_DblClick take the next row.
        lblTXTDoc.SetCaption("");
        lblTXTDesc.SetCaption("");
        dqnPresen.SetValue(rt::Variant(std::string()));
        dqnPresen.SetTypeUse(CK_TypeUse::TForbidden);
        dqnRef.SetTypeUse(CK_TypeUse::TForbidden);
        cmdOk.SetEnabled(true);
        // The cast gives null when the owner is another kind of item form, and the flag is then
        // left alone.
        if (auto* item = dynamic_cast<items::FItem*>(&item_)) item->gNoUpdate = false;
    } catch (const rt::Error& e) {
        reloj.Normal();
        // The callback is optional, and calling an empty std::function would throw.
        if (LimpiaControl) LimpiaControl();
        SetEnabled(true);
        Frontera::MuestraError(e);
    }
}

// A budget already valid is accepted without checks. Otherwise an rt::Error from the checks goes
// to the catch, so PresupValido stays false and the dialog stays open.
void frmPresup::cmdOk_Click() {
    try {
        if (!PresupValido) {
            if (!UtilFnc::ValidaForm(*this)) return;
            BatchFnc::DocsCompletos(lstBody);
            later::BatchFnc::SetItemModif(item_, false);
            PresupValido = true;
        }
        Cancel = false;
        Hide();
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

// Touches neither the lists nor PresupValido; the caller learns of the refusal from the Cancel
// flag.
void frmPresup::cmdCancel_Click() {
    Cancel = true;
    Hide();
}

}  // namespace budget
