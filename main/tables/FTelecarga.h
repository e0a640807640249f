#pragma once
// The download panel of the main window (FTelecarga and its list lstTele): one row per
// table, with its description, state, code and version date (sub-items 1 to 3).
#include <string>

#include "forms/controls.h"
#include "forms/listview.h"

namespace FTelecarga {

forms::PictureBox& Panel();
forms::ListView& lstTele();

// Empties the list.
void Vacia();
// A row: at the top, or at the end.
forms::ListItem& Agrega(const std::string& descripcion, const std::string& codigo,
                        const std::string& fecha, bool arriba);
// Selects the row, sets its state and lets the window repaint.
void Estado(forms::ListItem& item, const std::string& estado);
// The row of a code ("SECPOS"), nullptr when none.
forms::ListItem* Fila(const std::string& codigo);
void Oculta();

}  // namespace FTelecarga
