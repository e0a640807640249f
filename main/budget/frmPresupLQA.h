#pragma once
// frmPresupLQA ("Presupuesto Caratula"): the cover-level result of the general budget, its
// concepts and benefits in lstLQA and the documents the declaration must present in
// lstDVD, where the broker settles each document's presence and reference. The general
// budget fills both lists and gDoc before InitForm and reads lstDVD and gOkLQA after it;
// Cancel puts both lists back as they were at opening.
#include <memory>
#include <string>
#include <vector>

#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"
#include "melquin/melquin.h"

namespace budget {

// A list's lines as they stood: each line's cells, the item text first.
using Instantanea = std::vector<std::vector<std::string>>;

class frmPresupLQA : public forms::Form {
  public:
    frmPresupLQA();

    // Clears gOkLQA, takes the snapshots and shows the view modally; returns when OK or
    // Cancel has hidden it.
    void InitForm();
    // The list from its snapshot; an empty snapshot leaves the list as it is.
    static void RecuperaLstTemp(forms::ListView& lista, Instantanea& rs);

    std::string gCDocMon;
    Instantanea gRsLQA;
    Instantanea gRsDVD;
    // The documents of the cover-level result: Name the code, Value the tariff's answer.
    std::shared_ptr<melquin::IVars> gDoc;

    forms::ListView& lstLQA = Add<forms::ListView>("lstLQA", {120, 120, 9060, 2175});
    forms::ListView& lstDVD = Add<forms::ListView>("lstDVD", {120, 2400, 9060, 1815});
    forms::Label& lblDoc = Add<forms::Label>("lblDoc", {120, 4320, 1815, 225});
    forms::Label& lblDesc = Add<forms::Label>("lblDesc", {2040, 4320, 3615, 225});
    forms::Label& lblPres = Add<forms::Label>("lblPres", {5760, 4320, 1095, 225});
    forms::Label& lblRef = Add<forms::Label>("lblRef", {6960, 4320, 2220, 225});
    forms::Label& lblDvdDoc = Add<forms::Label>("lblDvdDoc", {120, 4560, 1815, 315});
    forms::Label& lblDvdDesc = Add<forms::Label>("lblDvdDesc", {2040, 4560, 3615, 315});
    dorquin::Dorquin& dqnPresen = Add<dorquin::Dorquin>("dqnPresen", {5760, 4560, 1095, 315});
    dorquin::Dorquin& dqnRef = Add<dorquin::Dorquin>("dqnRef", {6960, 4560, 2220, 315});
    forms::CommandButton& cmdInsert =
        Add<forms::CommandButton>("cmdInsert", {5040, 5040, 1335, 435});
    forms::CommandButton& cmdOk = Add<forms::CommandButton>("cmdOk", {6480, 5040, 1335, 435});
    forms::CommandButton& cmdCancel =
        Add<forms::CommandButton>("cmdCancel", {7845, 5040, 1335, 435});

    void dqnPresen_ValidateText(bool& cancel);
    void lstDVD_DblClick();
    void cmdInsert_Click();
    void cmdOk_Click();
    void cmdCancel_Click();

  private:
    static void GuardaLstTemp(forms::ListView& lista, Instantanea& rs);
    std::string Presencia() const;
    // The tariff's answer for a document code ("" when gDoc does not hold it).
    std::string Respuesta(const std::string& codigo) const;
};

}  // namespace budget
