#pragma once
// MenuFnc: the menu states of the main window. Each state routine first switches
// every item off and then switches on what the state allows (the state table of
// Menus.h), reading the connection's program-wide values, the open declaration and a
// few reference and parameter rows. They trap no errors: a failing lookup raises to
// the caller and leaves every item as it was before the call.
#include <utility>
#include <vector>

namespace forms {
class Menu;
}

namespace MenuFnc {

// Whether each item of the main window's menus is enabled, taken when the object is made
// and put back when an error leaves its scope: a command or a menu state that fails half
// way leaves the menus as they were, so the main window stays usable (and "&Salir" within
// reach).
class ComoEstaban {
  public:
    ComoEstaban();
    ~ComoEstaban();
    ComoEstaban(const ComoEstaban&) = delete;
    ComoEstaban& operator=(const ComoEstaban&) = delete;

  private:
    std::vector<std::pair<forms::Menu*, bool>> habilitados_;
    int errores_;
};

// Every item off except the separators, then "&Salir" on.
void DeshabilitaMenus();
void MenuDesconectado();
// The connected state, then MenuInterfaz, then the status bar is rewritten.
void MenuConectado();
// The connected state as far as it reads nothing (the items whose condition reads the
// database stay off until the next state); raises nothing.
void MenuConectadoSinLeer();
void MenuDeclaracion();
void MenuDeclaracionLista();
// The four items of "&Interfaz Despachantes" on, and the check mark of
// "&Generación de archivos" from the GenInter setting.
void MenuInterfaz();

}  // namespace MenuFnc
