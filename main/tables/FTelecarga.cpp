/*
 * Fills and updates the download list, which belongs to the main window: nothing is stored here,
 * and each call reaches the controls through FMain::Principal. A row is added with an empty state,
 * found again by its code and then given its states as the work goes on.
 */
#include "tables/FTelecarga.h"

#include "core/FMain.h"
#include "forms/host.h"

namespace FTelecarga {

forms::PictureBox& Panel() {
    return FMain::Principal().FTelecarga;
}
forms::ListView& lstTele() {
    return FMain::Principal().lstTele;
}

void Vacia() {
    forms::ListView& lista = lstTele();
    lista.Clear();
    // The version date is sub-item 3: the main window's list has columns up to the code.
    if (lista.ColumnCount() < 4) lista.AddColumn("Fecha", 1000);
}

forms::ListItem& Agrega(const std::string& descripcion, const std::string& codigo,
                        const std::string& fecha, bool arriba) {
    if (lstTele().ColumnCount() < 4) lstTele().AddColumn("Fecha", 1000);
    // Position 1 is the top of the list, and 0 adds at the end.
    forms::ListItem& item = lstTele().AddItem(descripcion, {}, arriba ? 1 : 0);
    item.SetSubItem(1, "");
    item.SetSubItem(2, codigo);
    item.SetSubItem(3, fecha);
    return item;
}

void Estado(forms::ListItem& item, const std::string& estado) {
    item.SetSelected(true);
    item.SetSubItem(1, estado);
    item.EnsureVisible();
    forms::DoEvents();
}

forms::ListItem* Fila(const std::string& codigo) {
    forms::ListView& lista = lstTele();
    // Rows count from 1, and the first one with the code wins.
    for (int i = 1; i <= lista.ItemCount(); ++i)
        if (lista.Item(i).SubItem(2) == codigo) return &lista.Item(i);
    return nullptr;
}

void Oculta() {
    Panel().SetVisible(false);
}

}  // namespace FTelecarga
