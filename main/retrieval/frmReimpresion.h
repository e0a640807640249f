#pragma once
// frmReimpresion ("Reimpresión de Declaraciones"): the broker types (or picks from the
// query of officialised declarations) the identifier of an officialised declaration; it
// is checked, retrieved from the reprint service, printed as a reprint (operation 4) and
// its local copy deleted again. Enter in the field with a valid identifier starts it.
#include <string>

#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"

class frmReimpresion : public forms::Form {
  public:
    frmReimpresion();

    // Opens a fresh form modally over the owner and unloads it when it returns.
    static void Abre(forms::Form& owner);

    // Clears the controls, makes the identifier obligatory and shows the form modally.
    void InitForm(forms::Form& owner);
    void InitCarteles();

    void cmdAceptar_Click();
    void cmdCancel_Click();
    void dqnID_ClickButton();
    // The identifier check of the field (cancel set: refused, its message shown).
    void dqnID_ValidateText(bool& cancel);

    forms::Frame& fraDec = Add<forms::Frame>("fraDec", {120, 60, 5295, 1095});
    forms::Label& lblID = AddTo<forms::Label>(fraDec, "lblID", {180, 360, 3015, 255});
    dorquin::Dorquin& dqnID = AddTo<dorquin::Dorquin>(fraDec, "dqnID", {3240, 300, 1935, 375});
    forms::CommandButton& cmdAceptar =
        Add<forms::CommandButton>("cmdAceptar", {2760, 1260, 1215, 375});
    forms::CommandButton& cmdCancel =
        Add<forms::CommandButton>("cmdCancel", {4080, 1260, 1215, 375});
};

namespace Reimpresion {
// Whether a declaration of that identifier may be reprinted at the office of the
// connection (the "TEKALNUMEXT" rows of PTR for another office); shows 7031, 402 or 9106.
bool IdentificadorAdmitido(const std::string& iddtext);
}  // namespace Reimpresion
