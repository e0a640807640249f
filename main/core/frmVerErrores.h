#pragma once
// The error list of a declaration read from a broker's interface file: one row per
// error, the whole source of a row on double-click, and saving the list to a text file.
#include <string>

#include "ado/recordset.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"

class frmVerErrores : public forms::Form {
  public:
    frmVerErrores();

    // Shows the error list of declaration pIddt modally over the owner.
    void InitForm(const std::string& pIddt, const ado::RecordsetPtr& pRsErr, forms::Form* owner);
    // Appends the list to a file, each record and then the date line.
    void GuardaLista(const std::string& ruta);

    forms::ListView& lstErr = Add<forms::ListView>("lstErr", {120, 120, 10215, 4335});
    forms::CommandButton& cmdSave = Add<forms::CommandButton>("cmdSave", {7800, 4560, 1215, 495});
    forms::CommandButton& cmdAceptar =
        Add<forms::CommandButton>("cmdAceptar", {9120, 4560, 1215, 495});
    forms::CommonDialog& cdlGuardar = Add<forms::CommonDialog>("cdlGuardar", {0, 0, 0, 0});

  private:
    void Form_Load();
    void lstErr_DblClick();
    void cmdSave_Click();

    ado::RecordsetPtr rsErr_;
};
