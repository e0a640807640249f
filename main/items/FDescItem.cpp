/*
 * Runs the modal dialog in which an item's goods description, label code and label value are
 * edited. The three members gDescArt, gCodRotulo and gValRotulo carry the data both ways: they
 * must be set before InitForm, which copies them to the controls, opens or closes the fields by
 * the destination type's rule and shows the form. Accepting checks the controls and writes the
 * members back; cancelling just hides the form. The type kept in ista_ also serves the label list
 * and the label check.
 */
#include "items/FDescItem.h"

#include "core/CDataBase.h"
#include "core/Campos.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "core/later/FItem.h"
#include "forms/host.h"
#include "items/TercerorsOrg.h"
#include "rt/text.h"
#include "tables/TipoDest.h"

namespace items {
namespace {

using dorquin::CK_List;
using dorquin::CK_TIPOS;
using dorquin::CK_TypeUse;

// Must stay equal to BatchFnc::kLargoBloque: the box's maximum length is worked out from it, while
// the stored text is cut by the other.
constexpr int32_t kLargoBloque = 250;
constexpr int kEnie = 0xF1;  // "ñ" in the keyboard's code page
constexpr int kEnieMayuscula = 0xD1;

}  // namespace

FDescItem::FDescItem() : forms::Form("FDescItem") {
    SetCaption("Descripción de la mercadería");
    SetBorderStyle(forms::FormBorder::FixedDialog);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetClientSize(9120, 4680);

    lblSel.SetCaption("Descripción :");
    lblRotulo.SetCaption("Rótulo");
    lblValor.SetCaption("Valor");
    TDesc.SetMultiLine(true);
    TDesc.SetScrollBars(forms::ScrollBars::Vertical);
    acCodRotulo.SetButtonVisible(true);
    acCodRotulo.SetTypeOfList(CK_List::TValuesOfDB);
    acCodRotulo.SetTypeMask(CK_TIPOS::TText);
    acCodRotulo.SetUpperCase(true);
    acCodRotulo.SetMaxLength(14);
    acCodRotulo.SetFixedLength(4);
    acCodRotulo.SetNColumns(2);
    // The list only helps to choose; a typed code is judged by acCodRotulo_ValidateText.
    acCodRotulo.SetValidateWithList(false);
    acCodRotulo.SetTypeUse(CK_TypeUse::TOptional);
    lblDescRotulo.SetBorderStyle(forms::BorderStyle::FixedSingle);
    acValRotulo.SetButtonVisible(false);
    acValRotulo.SetTypeOfList(CK_List::TWithoutList);
    acValRotulo.SetTypeMask(CK_TIPOS::TText);
    acValRotulo.SetUpperCase(true);
    acValRotulo.SetMaxLength(50);
    acValRotulo.SetTypeUse(CK_TypeUse::TOptional);
    cmdValid.SetCaption("&Aceptar");
    cmdCancel.SetCaption("&Cancelar");
    cmdCancel.SetCancel(true);
    // Lets the user leave a label field with an invalid code in it to cancel, without its
    // validation holding the focus.
    cmdCancel.SetCausesValidation(false);

    TDesc.OnKeyPress.Connect([this](int& k) { TDesc_KeyPress(k); });
    TDesc.OnLostFocus.Connect([this] { TDesc_LostFocus(); });
    Campos::Conecta(acCodRotulo, [this](bool& cancel) { acCodRotulo_ValidateText(cancel); });
    Campos::Conecta(acValRotulo);
    // The query is built whenever the list is asked for, because ista_ changes with each InitForm.
    // The type goes into it as a quoted literal, so a quote inside is doubled: A'B becomes 'A''B'.
    acCodRotulo.OnBeforeList.Connect([this](std::string&, std::string& sql, int16_t& colSel,
                                            int16_t& colDesc,
                                            std::vector<dorquin::HFColList>& cols) {
        std::string fecha = Globales::DataBase().OperDate();
        TipoDest::ListaVigentesCond(
            acCodRotulo, "RSR", "CRSRROT", "CRSRDROT", fecha, "DRSREFF", "DRSRFIN", "ISTA", "=",
            "'" + rt::Replace(ista_, "'", "''") + "'", sql, colSel, colDesc, cols, 800, 3000, 1, 0);
    });
    cmdValid.OnClick.Connect([this] { cmdValid_Click(); });
    cmdCancel.OnClick.Connect([this] { cmdCancel_Click(); });
}

void FDescItem::InitForm(forms::Form& pForm, const std::string& pIsta, const std::string& pCartTyp,
                         bool pReadOnly) {
    // Kept without ownership so that cmdValid_Click can mark the item as modified; the calling
    // form must outlive the dialog's use.
    item_ = &pForm;
    ista_ = pIsta;
    TDesc.SetText(gDescArt);
    acCodRotulo.SetText(gCodRotulo);
    acValRotulo.SetText(gValRotulo);
    lblDescRotulo.SetCaption("");
    // For reading only, the rule is not consulted: stored texts are shown even if they no longer
    // apply, and gDescArt is kept.
    if (pReadOnly) {
        acCodRotulo.SetTypeUse(CK_TypeUse::TStriking);
        acValRotulo.SetTypeUse(CK_TypeUse::TStriking);
        TDesc.SetLocked(true);
    } else {
        bool conDescripcion = false;
        bool conRotulo = false;
        const int16_t bloques = TipoDest::IndicadoresDescRotulo(
            pIsta, pCartTyp, Globales::DataBase().OperDate(), conDescripcion, conRotulo);
        if (conDescripcion) {
            // With 3 blocks the box takes 750 characters, the limit ValidaDescYRotulo applies to
            // the same text.
            TDesc.SetMaxLength(bloques * kLargoBloque);
            TDesc.SetEnabled(true);
            // Undoes the lock that an earlier opening for reading may have left.
            TDesc.SetLocked(false);
        } else {
            TDesc.SetText("");
            TDesc.SetEnabled(false);
            gDescArt.clear();  // dropped even when the broker then cancels
        }
        // Code and value go together, both compulsory or both barred. This is stricter than
        // BatchFnc::ValidaDescYRotulo, which accepts an empty code.
        const CK_TypeUse uso = conRotulo ? CK_TypeUse::TObligatory : CK_TypeUse::TForbidden;
        acCodRotulo.SetTypeUse(uso);
        acValRotulo.SetTypeUse(uso);
    }
    // Must come last: the modal form takes the user's input during this call, so the controls have
    // to be ready.
    Show(forms::ShowMode::Modal, &pForm);
}

// Changes the key before it reaches the box: 'a' (97) less 32 gives 'A' (65). Accented vowels are
// outside both tests and stay as typed.
void FDescItem::TDesc_KeyPress(int& keyAscii) {
    if (keyAscii >= 'a' && keyAscii <= 'z')
        keyAscii -= 'a' - 'A';
    else if (keyAscii == kEnie)
        keyAscii = kEnieMayuscula;
}

void FDescItem::TDesc_LostFocus() {
    std::string texto = TDesc.Text();
    TDesc.SetText(UtilFnc::LimpiaTexto(texto));
}

void FDescItem::acCodRotulo_ValidateText(bool& cancel) {
    std::string fecha;
    std::string descripcion;
    cancel = !TercerorsOrg::ValidaRotulo(ista_, fecha, acCodRotulo.Text(), descripcion);
    // Emptied on failure so that the description of an earlier valid code does not stand beside a
    // wrong one.
    lblDescRotulo.SetCaption(cancel ? std::string() : descripcion);
}

void FDescItem::cmdValid_Click() {
    // Asked only when the box can be edited, since otherwise the user could not supply the text.
    // Blanks alone count as empty.
    if (TDesc.Enabled() && !TDesc.Locked() && rt::Trim(TDesc.Text()).empty()) {
        forms::MsgBox("Debe informar la descripcion de la mercaderia",
                      forms::mb::OKOnly | forms::mb::Critical,
                      Recursos::LoadResString(Recursos::kSistema));
        return;
    }
    // On failure the form stays open and the three members keep their values.
    if (!UtilFnc::ValidaForm(*this)) return;
    const std::string descripcion = rt::Trim(rt::Replace(TDesc.Text(), "\r\n", " "));
    const std::string valor = rt::Trim(acValRotulo.Text());
    // A change of the label code alone leaves the item's state as it was.
    if ((valor != gValRotulo || descripcion != gDescArt) && item_)
        later::BatchFnc::SetItemModif(*item_, true);
    // Written only after the comparison above, which needs the old values to detect a change.
    gDescArt = descripcion;
    gCodRotulo = acCodRotulo.Text();
    gValRotulo = valor;
    Hide();
}

// Leaves the members as they were on opening, apart from a description that InitForm dropped.
void FDescItem::cmdCancel_Click() {
    Hide();
}

}  // namespace items
