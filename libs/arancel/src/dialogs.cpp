/*
 * Builds the two modal dialogs a priced call can open, one to choose among the rows of an answer
 * and one to type a missing datum. Each constructor sets the frame, provisional captions and event
 * handlers; the load event then fills in the texts of the current language. The handlers store the
 * outcome in a member and unload the form, which ends the modal Show, and DoModal then returns
 * that member. The datum dialog also asks the control to validate the text before it closes.
 */
#include "arancel/dialogs.h"

#include <cmath>

#include "arancel/arancel.h"
#include "arancel/control.h"
#include "forms/host.h"

namespace arancel {

// Dialog units are quarters of the base width and eighths of the base height; the base
// units of the 8-point sans serif are 6 x 13 pixels.
int DluX(int units) {
    // Rounds once, after the change to twips, so fractions of a pixel are not lost on the way: 300
    // units are 450 pixels, and 210 units in DluY are 341.25.
    return static_cast<int>(std::lround(units * 6.0 / 4.0 * forms::kTwipsPerPixel));
}
int DluY(int units) {
    return static_cast<int>(std::lround(units * 13.0 / 8.0 * forms::kTwipsPerPixel));
}

namespace {

// Width and height are in dialog units and describe the client area, without border and title.
void SetUpFrame(forms::Form& f, const char* caption, int width, int height) {
    f.SetCaption(caption);
    f.SetBorderStyle(forms::FormBorder::FixedDialog);
    f.SetControlBox(true);
    f.SetShowInTaskbar(false);
    f.SetStartUpPosition(forms::StartUpPosition::CenterOwner);
    f.SetClientSize(DluX(width), DluY(height));
    f.SetKeyPreview(true);  // Esc closes without a cancel button
}

}  // namespace

// ---- Option choice -------------------------------------------------------------------

CSeleccionDlg::CSeleccionDlg(forms::Form* owner, int lang, bool btnNoSeleccionar,
                             const std::vector<std::vector<std::string>>& rows)
    : Form("CSeleccionDlg"),
      owner_(owner),
      lang_(lang),
      btnNoSeleccionar_(btnNoSeleccionar),
      rows_(rows) {
    SetUpFrame(*this, "Seleccion de una opcion", 300, 210);
    btnNinguna.SetCaption("No seleccionar ninguna");
    btnCancelar.SetCaption("Cancelar el  tratamiento");
    btnSeleccionar.SetCaption("Seleccionar la opción marcada");
    btnNinguna.OnClick.Connect([this] { Close(kSelectionNone); });
    btnCancelar.OnClick.Connect([this] { Close(kSelectionCancelled); });
    btnSeleccionar.OnClick.Connect([this] { Choose(); });
    lstOpciones.OnDblClick.Connect([this] { ShowFullText(); });
    // Setting code to 0 consumes the key so that it is not handled again. Return chooses only
    // while the list has the focus, which leaves a focused button its own Return. Esc unloads
    // without touching selection_, so DoModal then returns its initial value.
    OnKeyDown.Connect([this](int& code, int& shift) {
        if (shift != 0) return;
        if (code == forms::key::Escape) {
            code = 0;
            Unload();
        } else if (code == forms::key::Return && ActiveControl() == &lstOpciones) {
            code = 0;
            Choose();
        }
    });
    OnLoad.Connect([this] { OnOpen(); });
}

void CSeleccionDlg::OnOpen() {
    const auto& table = Strings();
    btnNinguna.SetEnabled(btnNoSeleccionar_);
    lstOpciones.Clear();
    // One item is added per row, with an empty text if the row has no second field. The row's
    // index travels as item data, so Choose returns the position in rows_ and does not depend on
    // where the list puts the item.
    for (size_t i = 0; i < rows_.size(); ++i) {
        lstOpciones.AddItem(rows_[i].size() > 1 ? rows_[i][1] : std::string());
        lstOpciones.SetItemData(lstOpciones.NewIndex(), static_cast<long>(i));
    }
    SetCaption(table.Text(2082, lang_));
    btnNinguna.SetCaption(table.Text(2084, lang_));
    btnSeleccionar.SetCaption(table.Text(2083, lang_));
    btnCancelar.SetCaption(table.Text(2085, lang_));
    // Marks the first line so that Return or the button has something to choose; an empty list has
    // no line to mark.
    if (lstOpciones.ListCount() > 0) lstOpciones.SetListIndex(0);
}

// Show returns when the dialog is closed. A form that was only hidden is still loaded and is
// unloaded here; selection_ belongs to the C++ object and outlives the window.
int CSeleccionDlg::DoModal() {
    Show(forms::ShowMode::Modal, owner_);
    if (IsLoaded()) Unload();
    return selection_;
}

// With no line marked, ListIndex is negative and the result is the same as that of btnNinguna.
void CSeleccionDlg::Choose() {
    const int i = lstOpciones.ListIndex();
    Close(i < 0 ? kSelectionNone : static_cast<int>(lstOpciones.ItemData(i)));
}

void CSeleccionDlg::Close(int selection) {
    // The result has to be stored before Unload, which ends the modal loop DoModal is waiting in.
    selection_ = selection;
    Unload();
}

void CSeleccionDlg::ShowFullText() {
    const int i = lstOpciones.ListIndex();
    if (i < 0) return;
    // Works on a copy: line breaks become spaces in the message, and the list keeps its text.
    std::string text = lstOpciones.List(i);
    for (char& c : text)
        if (c == '\n') c = ' ';
    forms::MsgBox(text, forms::mb::OKOnly, Strings().Text(2086, lang_));
}

// ---- Complementary datum ---------------------------------------------------------------

CDatoCompDlg::CDatoCompDlg(IVedidoz& control, std::string datum, forms::Form* owner)
    : Form("CDatoCompDlg"), control_(control), datum_(std::move(datum)), owner_(owner) {
    SetUpFrame(*this, "Ingreso de dato complementario", 293, 84);
    btnValidar.SetCaption("Validar lo ingresado");
    btnValidar.SetDefault(true);
    btnTerminar.SetCaption("Terminar el tratamiento");
    lblAviso.SetCaption(
        "El arancel ha detectado el uso de un dato complementario no especificado en el "
        "despacho !");
    lblAviso.SetWordWrap(true);
    lblPedido.SetCaption("Ingrese por favor el valor de :");
    btnValidar.OnClick.Connect([this] { Validate(); });
    btnTerminar.OnClick.Connect([this] {
        // OnCom recognizes this value and ends the dialogue. Esc, below, unloads without setting
        // value_.
        value_ = kCancelValue;
        Unload();
    });
    OnKeyDown.Connect([this](int& code, int& shift) {
        if (shift == 0 && code == forms::key::Escape) {
            code = 0;
            Unload();
        }
    });
    OnLoad.Connect([this] { OnOpen(); });
}

void CDatoCompDlg::OnOpen() {
    const int lang = control_.Lang();
    const auto& table = Strings();
    SetCaption(table.Text(2067, lang));
    lblAviso.SetCaption(table.Text(2063, lang));
    lblPedido.SetCaption(tariffdialogue::Fill(table.Text(2064, lang), {datum_}));
    btnValidar.SetCaption(table.Text(2065, lang));
    btnTerminar.SetCaption(table.Text(2066, lang));
    txtDato.SetText("");
    txtDato.SetMaxLength(40);
}

std::string CDatoCompDlg::DoModal() {
    Show(forms::ShowMode::Modal, owner_);
    if (IsLoaded()) Unload();
    return value_;
}

// Lets the control judge the text and closes only if it is accepted. ok starts as true, so a
// validation that leaves it alone accepts. The text goes back to the box after the call, so a
// correction made by the control is both shown and returned.
void CDatoCompDlg::Validate() {
    std::string text = txtDato.Text();
    bool ok = true;
    control_.ValidaDatoComp(ok, datum_, text);
    if (ok) value_ = text;
    txtDato.SetText(text);
    if (ok)
        Unload();
    else if (txtDato.IsEnabledInContext())
        txtDato.SetFocus();
}

}  // namespace arancel
