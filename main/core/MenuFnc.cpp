#include "core/MenuFnc.h"

#include <functional>
#include <map>

#include "core/BCompartido.h"
#include "core/CDataBase.h"
#include "core/FMain.h"
#include "core/Globales.h"
#include "core/Menus.h"
#include "core/Registry.h"
#include "core/UtilFnc.h"
#include "core/later/ItemDb.h"
#include "rt/error.h"

namespace MenuFnc {
namespace {

void ParaCadaMenu(forms::Menu& menu, const std::function<void(forms::Menu&)>& accion) {
    accion(menu);
    for (forms::Menu* item : menu.Items()) ParaCadaMenu(*item, accion);
}

forms::Menu& Item(FMain& f, const char* nombre) {
    forms::Menu* m = f.FindMenu(nombre);
    if (!m) rt::Raise(rt::err::kInvalidProcedureCall, "MenuFnc", std::string("no menu ") + nombre);
    return *m;
}

// A: the current office's BUR row valid at the operation date gives cargo notices.
bool AvisoDeCarga() {
    ado::RecordsetPtr rs;
    std::string fecha;
    return Globales::DataBase().ValidaRef("BUR", "CBUR", Globales::gAduanaActual, fecha, "DBUREFF",
                                          "DBURFIN", rs) &&
           UtilFnc::NzStr(rs->Value("CBURAVC")) == Globales::gCodSi;
}

// The values of the condition letters the column uses, each read once, in the order
// the connected and declaration states read them.
std::map<char, bool> Condiciones(Menus::Estado estado) {
    std::string letras;
    for (const auto& item : Menus::Estados()) {
        const char c = item.estados[estado];
        if (c != '0' && c != '1' && letras.find(c) == std::string::npos) letras += c;
    }
    auto usa = [&](const char* cs) { return letras.find_first_of(cs) != std::string::npos; };
    std::map<char, bool> valor;
    if (usa("K")) valor['K'] = Globales::gModoTarjeta;
    if (usa("A")) valor['A'] = AvisoDeCarga();
    if (usa("ZN")) {
        const bool zona = Globales::gTipoAgente == Globales::DataBase().PtrCNat("TYPAGR", 13);
        valor['Z'] = zona;
        valor['N'] = !zona;
    }
    if (usa("G")) valor['G'] = BCompartido::RequiereIngBrutos(Globales::gIddt);
    if (usa("IV")) {
        bool invalido = false;
        valor['I'] = later::ItemDb::EstadoItems(Globales::gIddt, invalido);
        valor['V'] = invalido;
    }
    if (usa("E")) valor['E'] = Globales::gTipoUsuario != "E";
    if (usa("R")) valor['R'] = Globales::DataBase().PtrCNat("DESHABREV", 1) != "S";
    return valor;
}

void Aplica(Menus::Estado estado) {
    const auto valor = Condiciones(estado);
    FMain& f = FMain::Principal();
    for (const auto& item : Menus::Estados()) {
        const char c = item.estados[estado];
        if (c == '1' || (c != '0' && valor.at(c))) Item(f, item.nombre).SetEnabled(true);
    }
}

void Estado(Menus::Estado estado) {
    DeshabilitaMenus();
    Aplica(estado);
}

}  // namespace

void DeshabilitaMenus() {
    FMain& f = FMain::Principal();
    for (forms::Menu* top : f.MenuBar())
        ParaCadaMenu(*top, [](forms::Menu& m) {
            if (!Menus::EsSeparador(m.Name())) m.SetEnabled(false);
        });
    Item(f, "MnuSalir").SetEnabled(true);
}

void MenuDesconectado() {
    Estado(Menus::kDesconectado);
}

void MenuConectado() {
    Estado(Menus::kConectado);
    MenuInterfaz();
    FMain::Principal().StatusNovra("");
}

void MenuDeclaracion() {
    Estado(Menus::kDeclaracion);
}

void MenuDeclaracionLista() {
    Estado(Menus::kDeclaracionLista);
}

void MenuInterfaz() {
    Aplica(Menus::kInterfaz);
    Item(FMain::Principal(), "mnuInterGenArchivos")
        .SetChecked(Registry::RegGenInter(Globales::gAppKey));
}

}  // namespace MenuFnc
