/*
 * Lets the user pick one row of a list and leaves the answer in the caption of a hidden label: the
 * row's first column, or an empty text when nothing was chosen. Both ways out hide the form
 * instead of unloading it, so the caller can still read the answer. One shared instance is made on
 * demand by Instancia and lasts until Destruye.
 */
#include "operations/frmPosiCuit.h"

#include <memory>

#include "operations/ZonaFranca.h"
#include "operations/ZonaFrancaForms.h"

namespace {

std::unique_ptr<frmPosiCuit>& Picker() {
    static std::unique_ptr<frmPosiCuit> p;
    return p;
}

}  // namespace

frmPosiCuit::frmPosiCuit() : forms::Form("frmPosiCuit") {
    ZonaFrancaForms::Dialogo(*this, 7095, 3675);
    SetControlBox(true);
    SetCaption("Lista de Items");
    LAitemdesc.SetVisible(false);
    BConzSalir.SetCausesValidation(false);
    ZonaFrancaForms::Lista(LVItem);
    const struct {
        const char* titulo;
        forms::Alignment a;
        double ancho;
    } columnas[] = {{"Nro. Item", forms::Alignment::Left, 1100},
                    {"Depósito", forms::Alignment::Left, 1800},
                    {"Unidad", forms::Alignment::Center, 1200},
                    {"Cantidad Decl.", forms::Alignment::Right, 2200}};
    for (const auto& c : columnas) LVItem.AddColumn(c.titulo, c.ancho, c.a);
    // Zero width keeps these six out of sight, while a row can still carry values in them.
    for (int c = 0; c < 6; ++c) LVItem.AddColumn("", 0);

    OnLoad.Connect([this] { InitCarteles(); });
    BConzfAceptar.OnClick.Connect([this] { Elige(); });
    LVItem.OnDblClick.Connect([this] { Elige(); });
    BConzSalir.OnClick.Connect([this] { BConzSalir_Click(); });
}

void frmPosiCuit::InitCarteles() {
    BConzSalir.SetCaption(ZonaFranca::Texto(316));
    BConzfAceptar.SetCaption(ZonaFranca::Texto(12));
}

void frmPosiCuit::Elige() {
    // Null when no row is selected, which then gives the same answer as leaving with BConzSalir.
    forms::ListItem* fila = LVItem.SelectedItem();
    LAitemdesc.SetCaption(fila ? fila->Text() : std::string());
    Hide();
}

void frmPosiCuit::BConzSalir_Click() {
    LAitemdesc.SetCaption("");
    Hide();
}

frmPosiCuit& frmPosiCuit::Instancia() {
    if (!Picker()) Picker() = std::make_unique<frmPosiCuit>();
    // An instance that was unloaded but not destroyed is loaded again here.
    if (!Picker()->IsLoaded()) Picker()->Load();
    return *Picker();
}

void frmPosiCuit::Destruye() {
    // Unloaded first, while the object still exists; calling this with no instance does nothing.
    if (Picker() && Picker()->IsLoaded()) Picker()->Unload();
    Picker().reset();
}
