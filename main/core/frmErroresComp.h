#pragma once
// The batch error list: the errors that the total validation of items left in the
// batch log, shown once and then deleted.
#include <string>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"

class frmErroresComp : public forms::Form {
  public:
    frmErroresComp();

    // Fills the list from the batch log (unless the error-list-loaded flag is set) and
    // shows it modally over the owner; closes the owner once the list is closed.
    void InitForm(const std::string& p_pathArch, const std::string& p_nomArch, forms::Form* owner);
    // Adds one row per record of the batch log in file order and deletes the log.
    // Only the batch mode is offered: pBatch false raises invalid argument (5).
    void CargaErrores(const std::string& pPath, const std::string& pArchivo, bool pBatch);

    // Starts a new validation run: clears the error-list-loaded flag, so that the list
    // that follows shows this run's errors. The total validation calls it first.
    static void IniciaCorrida();

    bool gBatch = false;

    forms::ListView& lstErr = Add<forms::ListView>("lstErr", {112, 105, 10200, 4320});
    forms::CommandButton& cmdOk = Add<forms::CommandButton>("cmdOk", {8992, 4515, 1320, 450});

  private:
    void Form_Load();
};
