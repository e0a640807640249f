#pragma once
// The main window's menus as data: the menu tree (names, captions with their access
// keys, shortcuts, design states) and the menu state table (which items each menu
// state switches on). The main window is built from the first; the menu-state
// routines apply the second.
#include <span>
#include <string_view>

namespace Menus {

struct Item {
    const char* nombre;
    const char* padre;  // "" for the menu bar
    const char* caption;
    const char* atajo;     // forms::Shortcut::Parse text; "" for none
    bool nuncaHabilitado;  // disabled in the design and by every state
};

// Columns of the state table.
enum Estado : int {
    kDesconectado = 0,
    kConectado = 1,
    kDeclaracion = 2,
    kDeclaracionLista = 3,
    kInterfaz = 4,  // what MenuInterfaz switches on, without switching the rest off
};

// One cell per state: '1' on, '0' off, or the letter of a condition:
//   K card logon, A cargo notice at the office, Z free-zone agent, N not a free-zone
//   agent, G gross income required, I the declaration has items, V some item is
//   invalid, E the user type is not "E", R reverse-side printing not switched off.
struct EstadoItem {
    const char* nombre;
    const char* estados;
};

// The tree in display order, separators included (names beginning with "MnuSep").
std::span<const Item> Arbol();
// Every item but the separators, in tree order.
std::span<const EstadoItem> Estados();
bool EsSeparador(std::string_view nombre);

}  // namespace Menus
