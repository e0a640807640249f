#pragma once
// The two dialogs of the tariff control, opened modally while the tariff server waits
// for a reply: the choice among the options of an AOPT answer and the complementary
// datum of a COM answer. Their layouts are given in dialog units of the 8-point sans
// serif (base units 6 x 13 pixels), placed here in twips.
#include <string>
#include <vector>

#include "forms/controls.h"
#include "forms/form.h"

namespace arancel {

class IVedidoz;

// Twips of a horizontal and a vertical length in dialog units.
int DluX(int units);
int DluY(int units);

// The complementary-datum dialog's value when the user ends the treatment: the cancel
// marker (the byte 0xFE on the wire), as UTF-8.
inline constexpr const char* kCancelValue = "\xC3\xBE";

// Selection values of the option dialog.
inline constexpr int kSelectionCancelled = -999;
inline constexpr int kSelectionNone = -1;

class CSeleccionDlg : public forms::Form {
  public:
    CSeleccionDlg(forms::Form* owner, int lang, bool btnNoSeleccionar,
                  const std::vector<std::vector<std::string>>& rows);
    // Shows the dialog modally over the owner; the selection value afterwards.
    int DoModal();
    int Selection() const { return selection_; }

    forms::CommandButton& btnNinguna = Add<forms::CommandButton>(
        "btnNinguna", {DluX(160), DluY(163), DluX(133), DluY(14)});  // 212
    forms::CommandButton& btnCancelar = Add<forms::CommandButton>(
        "btnCancelar", {DluX(85), DluY(182), DluX(134), DluY(14)});  // 213
    forms::ListBox& lstOpciones =
        Add<forms::ListBox>("lstOpciones", {DluX(7), DluY(7), DluX(286), DluY(144)});  // 211
    forms::CommandButton& btnSeleccionar = Add<forms::CommandButton>(
        "btnSeleccionar", {DluX(14), DluY(163), DluX(133), DluY(14)});  // 214

  private:
    void OnOpen();
    void Choose();
    void Close(int selection);
    void ShowFullText();

    forms::Form* owner_;
    int lang_;
    bool btnNoSeleccionar_;
    const std::vector<std::vector<std::string>>& rows_;
    int selection_ = kSelectionCancelled;
};

class CDatoCompDlg : public forms::Form {
  public:
    CDatoCompDlg(IVedidoz& control, std::string datum, forms::Form* owner);
    // Shows the dialog modally over the owner; the value afterwards (kCancelValue when
    // the user ended the treatment).
    std::string DoModal();
    const std::string& Value() const { return value_; }

    forms::TextBox& txtDato =
        Add<forms::TextBox>("txtDato", {DluX(7), DluY(34), DluX(150), DluY(12)});  // 207
    forms::CommandButton& btnValidar =
        Add<forms::CommandButton>("btnValidar", {DluX(196), DluY(42), DluX(90), DluY(14)});  // 209
    forms::CommandButton& btnTerminar =
        Add<forms::CommandButton>("btnTerminar", {DluX(196), DluY(63), DluX(90), DluY(14)});  // 210
    forms::Label& lblAviso =
        Add<forms::Label>("lblAviso", {DluX(7), DluY(7), DluX(279), DluY(15)});  // 211
    forms::Label& lblPedido =
        Add<forms::Label>("lblPedido", {DluX(7), DluY(22), DluX(279), DluY(8)});  // 212

  private:
    void OnOpen();
    void Validate();

    IVedidoz& control_;
    std::string datum_;
    forms::Form* owner_;
    std::string value_ = kCancelValue;
};

}  // namespace arancel
