#pragma once
// frmPresup ("Presupuesto Item"): the budget of one item over the item form, the tax
// concepts in lstHead and the documents to present in lstBody, with the benefits dialog
// frmBenef behind "&Beneficios". The item form's budget routines fill the lists and set
// PresupValido before InitForm; a fresh budget (PresupValido False) lets the broker settle
// each document's presence and reference and checks them at OK. Both forms stay loaded,
// hidden, while the item form is open.
#include <functional>
#include <memory>
#include <string>

#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"

namespace budget {

// frmBenef ("Beneficios"): the benefits of the budget shown, read only.
class frmBenef : public forms::Form {
  public:
    frmBenef();
    // Shows the dialog modally over the owner; returns when it is hidden.
    void InitForm(forms::Form* owner);

    forms::ListView& lstBenef = Add<forms::ListView>("lstBenef", {120, 120, 7920, 2655});
    forms::CommandButton& cmdOk = Add<forms::CommandButton>("cmdOk", {3420, 2895, 1335, 435});
};

class frmPresup : public forms::Form {
  public:
    // The item form is the owner of both dialogs; its gNoUpdate is cleared by Insert.
    explicit frmPresup(forms::Form& item);
    ~frmPresup() override;

    // Prepares the edit fields and buttons, the column widths, and shows the view modally
    // over the item form; returns when OK or Cancel has hidden it.
    void InitForm();
    // The benefits dialog, loaded on first use and unloaded with this form.
    frmBenef& Benef();

    bool PresupValido = false;
    bool Cancel = false;
    std::string gDocMon;
    // Empties the item form's tariff control after an unexpected error of Insert.
    std::function<void()> LimpiaControl;

    forms::ListView& lstHead = Add<forms::ListView>("lstHead", {120, 120, 9060, 2175});
    forms::ListView& lstBody = Add<forms::ListView>("lstBody", {120, 2400, 9060, 1815});
    forms::Label& lblDoc = Add<forms::Label>("lblDoc", {120, 4320, 1815, 225});
    forms::Label& lblDesc = Add<forms::Label>("lblDesc", {2040, 4320, 3615, 225});
    forms::Label& lblPres = Add<forms::Label>("lblPres", {5760, 4320, 1095, 225});
    forms::Label& lblRef = Add<forms::Label>("lblRef", {6960, 4320, 2220, 225});
    forms::Label& lblTXTDoc = Add<forms::Label>("lblTXTDoc", {120, 4560, 1815, 315});
    forms::Label& lblTXTDesc = Add<forms::Label>("lblTXTDesc", {2040, 4560, 3615, 315});
    dorquin::Dorquin& dqnPresen = Add<dorquin::Dorquin>("dqnPresen", {5760, 4560, 1095, 315});
    dorquin::Dorquin& dqnRef = Add<dorquin::Dorquin>("dqnRef", {6960, 4560, 2220, 315});
    forms::CommandButton& cmdBenef = Add<forms::CommandButton>("cmdBenef", {120, 5040, 1335, 435});
    forms::CommandButton& cmdInsert =
        Add<forms::CommandButton>("cmdInsert", {5040, 5040, 1335, 435});
    forms::CommandButton& cmdOk = Add<forms::CommandButton>("cmdOk", {6480, 5040, 1335, 435});
    forms::CommandButton& cmdCancel =
        Add<forms::CommandButton>("cmdCancel", {7845, 5040, 1335, 435});

    void lstBody_DblClick();
    void dqnPresen_ValidateText(bool& cancel);
    void dqnPresen_LostFocus();
    void cmdInsert_Click();
    void cmdOk_Click();
    void cmdCancel_Click();

  private:
    std::string Presencia() const;

    forms::Form& item_;
    std::unique_ptr<frmBenef> benef_;
    // The tariff's answer for the document under edit (the row's hidden cell).
    std::string gRtaAra;
};

}  // namespace budget
