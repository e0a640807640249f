#pragma once
// What the certificate-line and local-input tabs share: a line's column by number (0 is
// the line's text), the removal of the selected lines, the line's message on a double
// click and the error box of an insert.
#include <string>

#include "core/Frontera.h"
#include "forms/host.h"
#include "forms/listview.h"
#include "forms/msgbox.h"
#include "rt/error.h"

namespace items::solapa {

inline constexpr int kTeclaSupr = 46;
inline constexpr const char* kFormatoDos = "#,##0.00";

inline std::string Columna(const forms::ListItem& l, int c) {
    return c == 0 ? l.Text() : l.SubItem(c);
}

// Every selected line goes, from the last to the first.
inline void QuitaSeleccionadas(forms::ListView& lista) {
    for (int i = lista.ItemCount(); i >= 1; --i)
        if (lista.Item(i).Selected()) lista.RemoveItem(i);
}

// The selected line's message (its column `columna`) in a warning box titled with the
// line's text; nothing without a selected line or a message.
inline void MuestraMensaje(const forms::ListView& lista, int columna) {
    const forms::ListItem* l = lista.SelectedItem();
    if (!l || !l->Selected()) return;
    const std::string mensaje = Columna(*l, columna);
    if (mensaje.empty()) return;
    forms::MsgBox(mensaje, forms::mb::OKOnly | forms::mb::Exclamation, l->Text());
}

// A run-time error of an insert: "Error: [n] - description", titled "<application> - Error".
inline void ErrorInsercion(const rt::Error& e) {
    Frontera::MuestraErrorComando(e, forms::AppTitle() + " - Error");
}

}  // namespace items::solapa
