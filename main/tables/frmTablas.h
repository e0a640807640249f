#pragma once
// frmTablas: the table chooser of the maintenance commands. Lists the catalogue of a kind
// (kind "T": only the tables whose download state is recorded), lets the user tick
// tables, asks for confirmation where the kind destroys data, and runs the progress form
// on the ticked tables.
#include <string>

#include "forms/controls.h"
#include "forms/form.h"
#include "tables/RestTablas.h"

class frmTablas : public forms::Form {
  public:
    frmTablas();

    // Sets the titles, fills the list with the kind's catalogue and shows the chooser
    // modally over the owner; returns when it closes.
    void InitForm(const std::string& tipo, forms::Form* owner);
    // Opens a new chooser of the kind (the main window's menu items).
    static void Abre(const std::string& tipo, forms::Form& owner);

    void SetTitulos();
    // One line per offered entry, in catalogue order: "<description>   -   [ <code> ]",
    // the entry's catalogue index as its item data.
    void LlenaLista();
    // Asks the kind's questions (No as the default); true to go on.
    bool Confirma();

    forms::Label& lblSel = Add<forms::Label>("lblSel", {120, 120, 5535, 255});
    forms::ListBox& lstTablas = Add<forms::ListBox>("lstTablas", {120, 480, 5535, 4380});
    forms::CommandButton& cmdAcep = Add<forms::CommandButton>("cmdAcep", {120, 5040, 1695, 420});
    forms::CommandButton& cmdTodo = Add<forms::CommandButton>("cmdTodo", {2040, 5040, 1695, 420});
    forms::CommandButton& cmdCancel =
        Add<forms::CommandButton>("cmdCancel", {3960, 5040, 1695, 420});

  private:
    void lstTablas_ItemCheck(int item);
    void cmdTodo_Click();
    void cmdAcep_Click();

    std::string tipo_;
    RestTablas::Catalogo catalogo_;
};
