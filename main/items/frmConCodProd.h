#pragma once
// frmConCodProd ("Consulta de Código de Producto"): the broker searches the remote
// product-code catalogue by code, brand, publisher or commercial description, sees the
// products found with their position, suffixes and origin, sorts them by any column and
// reads one product's data in a box. It stores nothing; each search drives a client of
// its own.
#include <memory>
#include <string>

#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"
#include "quimbel/quimbel.h"

namespace items {

class frmConCodProd : public forms::Form {
  public:
    frmConCodProd();

    // Clears the fields and the list, shows the broker's name and shows the form modally
    // over the owner; returns when the form is hidden.
    void InitForm(forms::Form* owner);

    // Handlers.
    void cmdCons_Click();
    void cmdExit_Click();
    void lstProd_ColumnClick(forms::ColumnHeader& columna);
    void lstProd_DblClick();

    forms::Label& lblDesp = Add<forms::Label>("lblDesp", {120, 150, 1095, 255});
    forms::Label& lblNombre = Add<forms::Label>("lblNombre", {1260, 120, 6135, 315});
    forms::Label& lblCodProd = Add<forms::Label>("lblCodProd", {120, 600, 1935, 255});
    dorquin::Dorquin& dqnCodProd = Add<dorquin::Dorquin>("dqnCodProd", {2160, 570, 2055, 315});
    forms::Label& lblMarca = Add<forms::Label>("lblMarca", {120, 1005, 1935, 255});
    dorquin::Dorquin& dqnMarca = Add<dorquin::Dorquin>("dqnMarca", {2160, 975, 5235, 315});
    forms::Label& lblPublicador = Add<forms::Label>("lblPublicador", {120, 1410, 1935, 255});
    dorquin::Dorquin& dqnPublicador =
        Add<dorquin::Dorquin>("dqnPublicador", {2160, 1380, 2055, 315});
    forms::Label& lblDescCom = Add<forms::Label>("lblDescCom", {120, 1815, 1935, 255});
    dorquin::Dorquin& dqnDesc = Add<dorquin::Dorquin>("dqnDesc", {2160, 1785, 5235, 315});
    forms::CommandButton& cmdCons = Add<forms::CommandButton>("cmdCons", {7680, 570, 1335, 375});
    forms::CommandButton& cmdExit = Add<forms::CommandButton>("cmdExit", {7680, 1050, 1335, 375});
    forms::ListView& lstProd = Add<forms::ListView>("lstProd", {120, 2280, 10815, 3255});

  private:
    // The products at the top of the list one by one (the answer's order reversed).
    void CargarLista(quimbel::IProductos& productos);
    // The abbreviated name of the origin country valid at the operation date; "" for none.
    std::string DescPaisDeOrigen(const std::string& codigo);
    // The product-code rule on a field's value, written back into it.
    void ValidaCodigo(dorquin::Dorquin& campo, bool& cancel);
};

// Opens the consultation over the owner (a fresh form each time; every opening starts
// with empty fields and an empty list).
void AbreConCodProd(forms::Form& owner);

}  // namespace items
