#pragma once
// MenuFnc: the menu states of the main window. Each state routine first switches
// every item off and then switches on what the state allows (the state table of
// Menus.h), reading the connection's program-wide values, the open declaration and a
// few reference and parameter rows. They trap no errors: a failing lookup raises to
// the caller and leaves every item off but "&Salir".
namespace MenuFnc {

// Every item off except the separators, then "&Salir" on.
void DeshabilitaMenus();
void MenuDesconectado();
// The connected state, then MenuInterfaz, then the status bar is rewritten.
void MenuConectado();
void MenuDeclaracion();
void MenuDeclaracionLista();
// The four items of "&Interfaz Despachantes" on, and the check mark of
// "&Generación de archivos" from the GenInter setting.
void MenuInterfaz();

}  // namespace MenuFnc
