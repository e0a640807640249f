#pragma once
// The input dialog: asks for one value in an entry control.
#include <string>

#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"

class frmInputBox : public forms::Form {
  public:
    frmInputBox();

    // Shows the prompt modally over the value-suffix picker; returns once the dialog
    // has been hidden, with the hourglass set (the caller restores the pointer).
    void InitForm(const std::string& pMsg);
    // The value entered; "" after a cancel.
    const std::string& Selection() const { return selection_; }

    forms::Label& lblInput = Add<forms::Label>("lblInput", {120, 240, 5055, 375});
    dorquin::Dorquin& dqnInput = Add<dorquin::Dorquin>("dqnInput", {98, 600, 5055, 375});
    forms::CommandButton& cmdAceptar =
        Add<forms::CommandButton>("cmdAceptar", {2160, 1200, 1485, 435});
    forms::CommandButton& cmdCancelar =
        Add<forms::CommandButton>("cmdCancelar", {3720, 1200, 1485, 435});

  private:
    std::string selection_;
};
