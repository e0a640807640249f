#pragma once
// The complementary-datum dialog of the manual-liquidation control: asks the user for a
// datum the server needs and the declaration does not carry. "Validar lo ingresado"
// hands the text to the control's ValidaDatoComp event, which may refuse or replace
// it; "Terminar el tratamiento", Escape and the close box cancel.
#include <optional>
#include <string>

#include "forms/controls.h"
#include "forms/form.h"
#include "pendrix/pendrix.h"

namespace pendrix {

// Dialog units of the dialog's layout in twips, at the base units of an 8-point sans
// serif (6 by 13 pixels), rounded as the platform maps a dialog's rectangle.
constexpr int DluX(int x) {
    return (x * 6 * 2 + 4) / 8 * forms::kTwipsPerPixel;
}
constexpr int DluY(int y) {
    return (y * 13 * 2 + 8) / 16 * forms::kTwipsPerPixel;
}

class CDatoCompDlg : public forms::Form {
  public:
    // event: the control's ValidaDatoComp; datum: the datum's name (row 1 field 1).
    CDatoCompDlg(const forms::Event<bool&, const std::string&, std::string&>& event,
                 std::string datum);

    // Shows the dialog modally over the owner; the value afterwards.
    void DoModal(forms::Form* owner);
    // The text accepted, or nullopt for the cancel marker.
    const std::optional<std::string>& Value() const { return value_; }

    // In the order of the template, which is the tab order.
    forms::TextBox& txt208 =
        Add<forms::TextBox>("txt208", {DluX(7), DluY(34), DluX(150), DluY(12)});
    forms::CommandButton& cmd209 =
        Add<forms::CommandButton>("cmd209", {DluX(196), DluY(42), DluX(90), DluY(14)});
    forms::CommandButton& cmd210 =
        Add<forms::CommandButton>("cmd210", {DluX(196), DluY(63), DluX(90), DluY(14)});
    forms::Label& lbl211 = Add<forms::Label>("lbl211", {DluX(7), DluY(7), DluX(279), DluY(15)});
    forms::Label& lbl212 = Add<forms::Label>("lbl212", {DluX(7), DluY(22), DluX(279), DluY(8)});

  private:
    void Validate();

    const forms::Event<bool&, const std::string&, std::string&>& event_;
    std::string datum_;
    std::optional<std::string> value_;
};

}  // namespace pendrix
