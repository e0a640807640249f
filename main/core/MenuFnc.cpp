#include "core/MenuFnc.h"

#include <exception>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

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

// The value of a condition letter, read when first asked for and kept in `valor` for
// the rest of the routine (I and V come from one call, Z and N from one lookup).
bool Valor(char c, std::map<char, bool>& valor) {
    if (auto it = valor.find(c); it != valor.end()) return it->second;
    switch (c) {
        case 'K':
            valor['K'] = Globales::gModoTarjeta;
            break;
        case 'A':
            valor['A'] = AvisoDeCarga();
            break;
        case 'Z':
        case 'N': {
            const bool zona = Globales::gTipoAgente == Globales::DataBase().PtrCNat("TYPAGR", 13);
            valor['Z'] = zona;
            valor['N'] = !zona;
            break;
        }
        case 'G':
            valor['G'] = BCompartido::RequiereIngBrutos(Globales::gIddt);
            break;
        case 'I':
        case 'V': {
            bool invalido = false;
            valor['I'] = later::ItemDb::EstadoItems(Globales::gIddt, invalido);
            valor['V'] = invalido;
            break;
        }
        case 'E':
            valor['E'] = Globales::gTipoUsuario != "E";
            break;
        case 'R':
            valor['R'] = Globales::DataBase().PtrCNat("DESHABREV", 1) != "S";
            break;
        default:
            rt::Raise(rt::err::kInvalidProcedureCall, "MenuFnc", std::string("no condition ") + c);
    }
    return valor.at(c);
}

// The top-level menu an item belongs to.
std::string_view Raiz(std::string_view nombre) {
    for (bool subio = true; subio;) {
        subio = false;
        for (const Menus::Item& m : Menus::Arbol()) {
            if (nombre != m.nombre || *m.padre == '\0') continue;
            nombre = m.padre;
            subio = true;
            break;
        }
    }
    return nombre;
}

// When the connected state switches an item on: first "&Acciones" and "&Destinación"
// in their order (the card switch, the cargo notice, which reads BUR, then the
// models), then their free-zone items (PTR TYPAGR), then the queries, the revenue and
// the rest; the interface items are MenuInterfaz's, which runs after (0: not here).
// The other states read every condition before they switch anything on.
int Fase(Menus::Estado estado, const Menus::EstadoItem& item) {
    if (estado != Menus::kConectado) return 1;
    if (item.estados[Menus::kInterfaz] == '1') return 0;
    const std::string_view raiz = Raiz(item.nombre);
    if (raiz != "MnuAccion" && raiz != "MnuDespa") return 3;
    const char c = item.estados[estado];
    return c == 'Z' || c == 'N' ? 2 : 1;
}

// Switches on what the column allows. A failing read raises with the items switched
// on before it left on.
void Aplica(Menus::Estado estado) {
    std::map<char, bool> valor;
    if (estado != Menus::kConectado) {
        for (const auto& item : Menus::Estados()) {
            const char c = item.estados[estado];
            if (c != '0' && c != '1') Valor(c, valor);
        }
    }
    const auto items = Menus::Estados();
    std::vector<int> fases;
    fases.reserve(items.size());
    for (const auto& item : items) fases.push_back(Fase(estado, item));
    FMain& f = FMain::Principal();
    for (int fase = 1; fase <= 3; ++fase) {
        for (size_t i = 0; i < items.size(); ++i) {
            const char c = items[i].estados[estado];
            if (c == '0' || fases[i] != fase) continue;
            if (c == '1' || Valor(c, valor)) Item(f, items[i].nombre).SetEnabled(true);
        }
    }
}

void Estado(Menus::Estado estado) {
    ComoEstaban antes;
    DeshabilitaMenus();
    Aplica(estado);
}

// An item that only a declaration's states switch on.
bool DeLaDeclaracion(const Menus::EstadoItem& item) {
    return item.estados[Menus::kDesconectado] == '0' && item.estados[Menus::kConectado] == '0' &&
           (item.estados[Menus::kDeclaracion] != '0' ||
            item.estados[Menus::kDeclaracionLista] != '0');
}

// The connected state as far as it reads nothing: its items that are always on, the card
// logon's, and the interface's; those whose condition reads the database (the cargo
// notice, the free-zone agent) stay off until the next state. Raises nothing.
void ConectadoSinLeer(FMain& f) {
    for (forms::Menu* top : f.MenuBar())
        ParaCadaMenu(*top, [](forms::Menu& m) {
            if (!Menus::EsSeparador(m.Name())) m.SetEnabled(false);
        });
    for (const Menus::EstadoItem& item : Menus::Estados()) {
        const char c = item.estados[Menus::kConectado];
        const bool on = c == '1' || (c == 'K' && Globales::gModoTarjeta) ||
                        item.estados[Menus::kInterfaz] == '1';
        if (forms::Menu* m = f.FindMenu(item.nombre); m && on) m->SetEnabled(true);
    }
    if (forms::Menu* salir = f.FindMenu("MnuSalir")) salir->SetEnabled(true);
}

}  // namespace

ComoEstaban::ComoEstaban() : errores_(std::uncaught_exceptions()) {
    for (forms::Menu* top : FMain::Principal().MenuBar())
        ParaCadaMenu(*top, [this](forms::Menu& m) { habilitados_.emplace_back(&m, m.Enabled()); });
}

ComoEstaban::~ComoEstaban() {
    if (std::uncaught_exceptions() <= errores_) return;
    FMain& f = FMain::Principal();
    // A declaration's menus are not put back once none is open (it was closed or
    // officialised on the way): its commands would run on no declaration.
    if (Globales::gIddt.empty()) {
        std::map<forms::Menu*, bool> habilitado(habilitados_.begin(), habilitados_.end());
        for (const Menus::EstadoItem& item : Menus::Estados()) {
            forms::Menu* m = f.FindMenu(item.nombre);
            if (m && habilitado[m] && DeLaDeclaracion(item)) {
                ConectadoSinLeer(f);
                return;
            }
        }
    }
    for (const auto& [menu, habilitado] : habilitados_) menu->SetEnabled(habilitado);
}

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
    ComoEstaban antes;
    Estado(Menus::kConectado);
    MenuInterfaz();
    FMain::Principal().StatusNovra("");
}

void MenuConectadoSinLeer() {
    ConectadoSinLeer(FMain::Principal());
}

void MenuDeclaracion() {
    Estado(Menus::kDeclaracion);
}

void MenuDeclaracionLista() {
    Estado(Menus::kDeclaracionLista);
}

void MenuInterfaz() {
    ComoEstaban antes;
    Aplica(Menus::kInterfaz);
    Item(FMain::Principal(), "mnuInterGenArchivos")
        .SetChecked(Registry::RegGenInter(Globales::gAppKey));
}

}  // namespace MenuFnc
