#pragma once
// frmPosiCuit ("Lista de Items"): the items of the last "sd_meritem" reply, from which the
// history query's broker picks one. Its list is also where the history form reads the
// chosen item back; the choice is handed back in the hidden LAitemdesc ("" for none).
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"

class frmPosiCuit : public forms::Form {
  public:
    frmPosiCuit();

    void InitCarteles();
    // The selected row's item number into LAitemdesc (none selected: ""), then hidden.
    void Elige();
    void BConzSalir_Click();

    // The one picker of the program: created on first use, kept between queries.
    static frmPosiCuit& Instancia();
    // Destroys it (as its close box does), so that the next use creates it afresh.
    static void Destruye();

    forms::Frame& fraSFgeneral = Add<forms::Frame>("fraSFgeneral", {120, 60, 6855, 3015});
    forms::ListView& LVItem =
        AddTo<forms::ListView>(fraSFgeneral, "LVItem", {120, 240, 6615, 2655});
    forms::CommandButton& BConzfAceptar =
        Add<forms::CommandButton>("BConzfAceptar", {4200, 3180, 1335, 375});
    forms::CommandButton& BConzSalir =
        Add<forms::CommandButton>("BConzSalir", {5640, 3180, 1335, 375});
    forms::Label& LAitemdesc = Add<forms::Label>("LAitemdesc", {120, 3240, 1000, 255});
};
