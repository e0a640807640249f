#pragma once
// frmIC05aIC04: the offline change of an IC05 declaration in preparation into an IC04 one
// with the same year, office, sequence number and items, in one transaction. Every row of
// the declaration follows the new key; its marks are deleted and its packages deleted or
// moved by the IC05 destination type's CSTACANDSO.
#include <string>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"

namespace declaration {

class frmIC05aIC04 : public forms::Form {
  public:
    frmIC05aIC04();

    // Loads the list and shows the form modally over the owner.
    void InitForm(forms::Form& owner);
    // The identifier an IC05 identifier becomes: characters 6 to 9 replaced by "IC04".
    static std::string NuevoId(const std::string& viejo);
    // Rewrites the declaration as IC04, in one transaction; raises on any failure. The
    // holder when another workstation that is connected holds it (read with its lock in
    // that transaction: nothing written), else empty.
    static std::string Convierte(const std::string& viejo, const std::string& nuevo);

    void lstDeclaraciones_ItemClick(forms::ListItem& fila);
    void cmdAceptar_Click();
    void cmdSalir_Click();

    forms::ListView& lstDeclaraciones =
        Add<forms::ListView>("lstDeclaraciones", {120, 120, 6615, 3135});
    forms::CommandButton& cmdAceptar =
        Add<forms::CommandButton>("cmdAceptar", {1800, 3420, 1335, 405});
    forms::CommandButton& cmdSalir = Add<forms::CommandButton>("cmdSalir", {3720, 3420, 1335, 405});

  private:
    void CargaLista();
    forms::ListItem* elegida_ = nullptr;
};

}  // namespace declaration
