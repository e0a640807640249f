#pragma once
// FDescItem ("Descripción de la mercadería"): the goods description and label of the
// item, or of the sub-item being entered. It stores nothing: it hands its result back in
// gDescArt, gCodRotulo and gValRotulo, which the item form reads afterwards. Closing it
// only hides it, so the three texts keep their values while the item form is open.
#include <string>

#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"

namespace items {

class FDescItem : public forms::Form {
  public:
    FDescItem();

    // The description and label being edited, and whether the item's pair counts as
    // validated.
    std::string gDescArt;
    std::string gCodRotulo;
    std::string gValRotulo;
    bool gVal = false;

    // Shows the three texts and the fields the destination type's rules for the item
    // type allow (all read-only with pReadOnly), modally over pForm (the item form);
    // returns when the broker closes it.
    void InitForm(forms::Form& pForm, const std::string& pIsta, const std::string& pCartTyp,
                  bool pReadOnly);

    // Handlers.
    void cmdValid_Click();
    void cmdCancel_Click();
    void TDesc_KeyPress(int& keyAscii);
    void TDesc_LostFocus();
    void acCodRotulo_ValidateText(bool& cancel);

    forms::Label& lblSel = Add<forms::Label>("lblSel", {120, 120, 1170, 255});
    forms::TextBox& TDesc = Add<forms::TextBox>("TDesc", {120, 480, 8895, 2295});
    forms::Label& lblRotulo = Add<forms::Label>("lblRotulo", {120, 2880, 2655, 225});
    dorquin::Dorquin& acCodRotulo = Add<dorquin::Dorquin>("acCodRotulo", {120, 3120, 855, 330});
    forms::Label& lblDescRotulo = Add<forms::Label>("lblDescRotulo", {1080, 3120, 7920, 330});
    forms::Label& lblValor = Add<forms::Label>("lblValor", {120, 3480, 2655, 225});
    dorquin::Dorquin& acValRotulo = Add<dorquin::Dorquin>("acValRotulo", {120, 3720, 8895, 330});
    forms::CommandButton& cmdValid = Add<forms::CommandButton>("cmdValid", {6720, 4200, 1095, 375});
    forms::CommandButton& cmdCancel =
        Add<forms::CommandButton>("cmdCancel", {7920, 4200, 1095, 375});

  private:
    forms::Form* item_ = nullptr;
    std::string ista_;
};

}  // namespace items
