#pragma once
// FPacOriBus ("Seleccionar un item a asignar"): the items of the open declaration to which
// the certification form assigns its selected lines. The mode (gModoPacOriBus) chooses
// them: "1" the items marked "DOCEX", "2" those with an active PAC/ROM mark. "Aceptar"
// writes the chosen item ("0000") into that mode's item field of the certification form
// and closes; "Salir", the close box or "Aceptar" without a chosen row close without.
#include <string>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"

namespace certification {

class FPacOri;

class FPacOriBus : public forms::Form {
  public:
    explicit FPacOriBus(FPacOri& certificacion);

    // Shows the picker modally, without owner, for the mode in gModoPacOriBus; answers
    // the item written into the certification form ("" when none).
    static std::string Elige(FPacOri& certificacion, const std::string& modo);

    void Form_Load();
    void cmdAceptar_Click();
    void cmdSalir_Click();

    forms::ListView& lstDatos = Add<forms::ListView>("lstDatos", {120, 120, 4575, 3255});
    forms::CommandButton& cmdAceptar =
        Add<forms::CommandButton>("cmdAceptar", {1320, 3480, 1575, 375});
    forms::CommandButton& cmdSalir = Add<forms::CommandButton>("cmdSalir", {3120, 3480, 1575, 375});

  private:
    FPacOri& certificacion_;
};

}  // namespace certification
