// The main window's menu tree and the menu states: the window carries the tree's rows,
// each state routine leaves exactly what the state table allows, and each condition
// letter follows the data it reads.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "core/FMain.h"
#include "core/Globales.h"
#include "core/MenuFnc.h"
#include "core/Menus.h"
#include "core/Registry.h"
#include "core/later/ItemDb.h"
#include "core/testing/puesto.h"
#include "rt/error.h"

namespace {

using iniciotest::Puesto;

constexpr const char* kDeclaracion = "24001IC04000123X";  // destination type IC04

// The values a condition letter reads, set one way or the other.
struct Mundo {
    std::map<char, bool> letras;
};

class EstadosBase : public Puesto {
  protected:
    using Puesto::Puesto;
    void SetUp() override {
        Puesto::SetUp();
        AbreBase("15/03/2024");
        Ptr("TYPAGR", 13, "ZF");
        Ptr("TABON", 1, "S");
        Instala(later::ItemDb::EstadoItems, [this](const std::string& iddt, bool& invalido) {
            EXPECT_EQ(iddt, Globales::gIddt);
            invalido = itemInvalido_;
            return hayItems_;
        });
        Globales::gIddt = kDeclaracion;
        Globales::gAduanaActual = "001";
        FMain::Principal().Load();
    }

    // The only row of a reference table (BUR, STA): its key, one column and its
    // validity from (inclusive) to (exclusive).
    void Vigente(const std::string& tabla, const std::string& clave, const char* valor,
                 const std::string& columna, const rt::Variant& dato,
                 const char* desde = "01/01/2024", const char* hasta = "01/01/2025") {
        const std::string pre = tabla == "BUR" ? "DBUR" : "DSTA";
        tdb.Exec("DELETE FROM " + tabla);
        tdb.Exec("INSERT INTO " + tabla + " (" + clave + ", " + columna + ", " + pre + "EFF, " +
                     pre + "FIN) VALUES (?, ?, ?, ?)",
                 {valor, dato, rt::Date::Parse(desde), rt::Date::Parse(hasta)});
    }

    // Sets the data behind one letter so that it holds or not.
    void Pon(char letra, bool vale) {
        switch (letra) {
            case 'K':
                Globales::gModoTarjeta = vale;
                break;
            case 'A':
                Vigente("BUR", "CBUR", "001", "CBURAVC", vale ? "S" : "N");
                break;
            case 'Z':
            case 'N':
                Globales::gTipoAgente = (letra == 'Z') == vale ? "ZF" : "DA";
                break;
            case 'G':
                Vigente("STA", "ISTA", "IC04", "CSTAINGBT", vale ? "S" : "N");
                break;
            case 'I':
                hayItems_ = vale;
                break;
            case 'V':
                itemInvalido_ = vale;
                break;
            case 'E':
                Globales::gTipoUsuario = vale ? "T" : "E";
                break;
            case 'R':
                tdb.Exec("DELETE FROM PTR WHERE ctpt = 'DESHABREV'");
                Ptr("DESHABREV", 1, vale ? "N" : "S");
                break;
        }
    }
    void PonTodas(bool vale) {
        for (char c : std::string("KAZGIVER")) Pon(c, vale);
    }

    // Runs the routine of a state column.
    static void Corre(Menus::Estado estado) {
        switch (estado) {
            case Menus::kDesconectado:
                MenuFnc::MenuDesconectado();
                break;
            case Menus::kConectado:
                MenuFnc::MenuConectado();
                break;
            case Menus::kDeclaracion:
                MenuFnc::MenuDeclaracion();
                break;
            case Menus::kDeclaracionLista:
                MenuFnc::MenuDeclaracionLista();
                break;
            case Menus::kInterfaz:
                MenuFnc::DeshabilitaMenus();
                MenuFnc::MenuInterfaz();
                break;
        }
    }

    // What the table says for a cell, with the letters' values.
    static bool Espera(char celda, const std::map<char, bool>& letras) {
        if (celda == '1' || celda == '0') return celda == '1';
        return letras.at(celda);
    }

    std::map<std::string, bool> Habilitados() {
        std::map<std::string, bool> h;
        for (const auto& item : Menus::Estados())
            h[item.nombre] = FMain::Principal().FindMenu(item.nombre)->Enabled();
        return h;
    }

    bool hayItems_ = false;
    bool itemInvalido_ = false;
};

class Estados : public testsupport::OnEngine<EstadosBase> {};

TEST_P(Estados, TheWindowCarriesTheMenuTree) {
    FMain& f = FMain::Principal();
    size_t separadores = 0;
    for (const auto& item : Menus::Arbol()) {
        const forms::Menu* m = f.FindMenu(item.nombre);
        ASSERT_NE(m, nullptr) << item.nombre;
        EXPECT_EQ(m->Caption(), item.caption);
        EXPECT_EQ(m->Shortcut().ToString(), item.atajo) << item.nombre;
        EXPECT_EQ(m->Parent() ? m->Parent()->Name() : std::string(), item.padre) << item.nombre;
        EXPECT_EQ(m->Enabled(), !item.nuncaHabilitado) << item.nombre;
        if (Menus::EsSeparador(item.nombre)) {
            EXPECT_TRUE(m->IsSeparator());
            ++separadores;
        }
    }
    EXPECT_EQ(separadores, 8u);
    // The state table names every item but the separators, in the tree's order.
    auto estado = Menus::Estados().begin();
    for (const auto& item : Menus::Arbol()) {
        if (Menus::EsSeparador(item.nombre)) continue;
        ASSERT_NE(estado, Menus::Estados().end());
        EXPECT_STREQ(estado->nombre, item.nombre);
        ++estado;
    }
    EXPECT_EQ(estado, Menus::Estados().end());
    // A few rows as the program's users know them.
    struct Fila {
        const char* nombre;
        const char* caption;
        const char* atajo;
        const char* padre;
    } filas[] = {
        {"MnuSalir", "&Salir", "Ctrl+X", "MnuAccion"},
        {"MnuDescon", "&Desconexión", "Shift+F2", "MnuAccion"},
        {"MnuPresupGen", "Presupuesto &General", "Ctrl+G", "MnuDespa"},
        {"MnuValItem", "&Validación total de los ítems", "F11", "MnuDespa"},
        {"MnuSupItem", "Suprimi&r", "F9", "MnuItem"},
        {"mnuDeReversos", "De Re&versos", "", "mnuOtrosImpresion"},
        {"MnuVersion", "&Versión", "", ""},
    };
    for (const auto& fila : filas) {
        const forms::Menu* m = f.FindMenu(fila.nombre);
        EXPECT_EQ(m->Caption(), fila.caption);
        EXPECT_EQ(m->Shortcut().ToString(), fila.atajo);
        EXPECT_EQ(m->Parent() ? m->Parent()->Name() : std::string(), fila.padre);
    }
}

TEST_P(Estados, AllOffLeavesOnlySalirAndTheSeparators) {
    MenuFnc::MenuConectado();
    MenuFnc::DeshabilitaMenus();
    for (const auto& item : Menus::Arbol()) {
        const bool on = FMain::Principal().FindMenu(item.nombre)->Enabled();
        EXPECT_EQ(on, std::string(item.nombre) == "MnuSalir" || Menus::EsSeparador(item.nombre))
            << item.nombre;
    }
}

// One case per menu state, with every condition letter holding and with none.
class CadaEstado : public testsupport::OnEngineWith<EstadosBase, Menus::Estado, bool> {};

TEST_P(CadaEstado, LeavesWhatTheStateTableAllows) {
    const auto [motor, estado, vale] = GetParam();
    PonTodas(vale);
    std::map<char, bool> letras;
    for (char c : std::string("KAZGIVER")) letras[c] = vale;
    letras['N'] = !vale;
    Corre(estado);
    for (const auto& item : Menus::Estados()) {
        const bool espera = estado == Menus::kInterfaz
                                ? std::string(item.nombre) == "MnuSalir" ||
                                      Espera(item.estados[Menus::kInterfaz], letras)
                                : Espera(item.estados[estado], letras);
        EXPECT_EQ(FMain::Principal().FindMenu(item.nombre)->Enabled(), espera) << item.nombre;
    }
    for (const auto& item : Menus::Arbol()) {
        if (item.nuncaHabilitado) {
            EXPECT_FALSE(FMain::Principal().FindMenu(item.nombre)->Enabled()) << item.nombre;
        }
    }
}

std::string NombreCaso(
    const ::testing::TestParamInfo<std::tuple<testsupport::DbEngine, Menus::Estado, bool>>& info) {
    static const char* nombres[] = {"NoConectado", "Conectado", "Declaracion", "DeclaracionLista",
                                    "Interfaz"};
    return std::string(nombres[std::get<1>(info.param)]) +
           (std::get<2>(info.param) ? "_Todas" : "_Ninguna");
}

TEKAL_ON_BOTH_ENGINES_WITH(CadaEstado, NombreCaso,
                           ::testing::Values(Menus::kDesconectado, Menus::kConectado,
                                             Menus::kDeclaracion, Menus::kDeclaracionLista,
                                             Menus::kInterfaz),
                           ::testing::Bool());

// One case per condition letter: with everything else holding, switching the letter's
// data changes exactly the items the table marks with it, in every state.
class CadaLetra : public testsupport::OnEngineWith<EstadosBase, char> {};

TEST_P(CadaLetra, SwitchesExactlyItsItems) {
    const char letra = std::get<1>(GetParam());
    for (Menus::Estado estado :
         {Menus::kDesconectado, Menus::kConectado, Menus::kDeclaracion, Menus::kDeclaracionLista}) {
        PonTodas(true);
        Pon(letra, true);
        Corre(estado);
        const auto con = Habilitados();
        Pon(letra, false);
        Corre(estado);
        const auto sin = Habilitados();
        // Z and N read one value: switching one switches the other the opposite way.
        const char opuesta = letra == 'Z' ? 'N' : letra == 'N' ? 'Z' : '\0';
        for (const auto& item : Menus::Estados()) {
            const char celda = item.estados[estado];
            const std::string donde = std::string(1, letra) + " " + item.nombre;
            if (celda == letra) {
                EXPECT_TRUE(con.at(item.nombre)) << donde;
                EXPECT_FALSE(sin.at(item.nombre)) << donde;
            } else if (opuesta && celda == opuesta) {
                EXPECT_FALSE(con.at(item.nombre)) << donde;
                EXPECT_TRUE(sin.at(item.nombre)) << donde;
            } else {
                EXPECT_EQ(con.at(item.nombre), sin.at(item.nombre)) << donde;
            }
        }
    }
}

TEKAL_ON_BOTH_ENGINES_WITH(
    CadaLetra, [](const auto& info) { return std::string(1, std::get<1>(info.param)); },
    ::testing::Values('K', 'A', 'Z', 'N', 'G', 'I', 'V', 'E', 'R'));

TEST_P(Estados, NotableCombinations) {
    // Item, then on or off in: not connected, connected, declaration open, ready
    // (card logon, every other condition holding).
    struct Fila {
        const char* nombre;
        const char* estados;
    } filas[] = {
        {"MnuPagGar", "0100"},      {"MnuOfic", "0001"},     {"MnuGuardaDecMod", "0001"},
        {"MnuCerPACORI", "0010"},   {"MnuAuxiliar", "1000"}, {"mnuCopArch", "1000"},
        {"MnuConsGarEfec", "0111"}, {"mnuIngresar", "0110"}, {"MnuInterDesp", "0100"},
        {"MnuClave", "1111"},       {"MnuAccion", "1111"},   {"MnuVersion", "1111"},
        {"MnuDescon", "0111"},      {"MnuConex", "1000"},    {"mnuModif", "0111"},
        {"MnuTerminar", "0011"},    {"mnuConvLAPI", "0000"}, {"mnuCtc", "0000"},
    };
    PonTodas(true);
    for (Menus::Estado estado :
         {Menus::kDesconectado, Menus::kConectado, Menus::kDeclaracion, Menus::kDeclaracionLista}) {
        Corre(estado);
        for (const auto& f : filas)
            EXPECT_EQ(FMain::Principal().FindMenu(f.nombre)->Enabled(), f.estados[estado] == '1')
                << f.nombre << " state " << estado;
    }
    // With the fiscal password the card's code change is off only while connected.
    Pon('K', false);
    Corre(Menus::kConectado);
    EXPECT_FALSE(FMain::Principal().FindMenu("MnuClave")->Enabled());
    Corre(Menus::kDeclaracion);
    EXPECT_TRUE(FMain::Principal().FindMenu("MnuClave")->Enabled());
}

TEST_P(Estados, ConditionsReadTheirRowsAtTheOperationDate) {
    PonTodas(true);
    auto corre = [&](Menus::Estado e, const char* item) {
        Corre(e);
        return FMain::Principal().FindMenu(item)->Enabled();
    };
    // Cargo notice: a BUR row valid at the date (to exclusive) whose CBURAVC is the yes code.
    struct Bur {
        const char* desde;
        const char* hasta;
        rt::Variant avc;
        bool on;
    } burs[] = {
        {"15/03/2024", "16/03/2024", "S", true},
        {"01/01/2024", "15/03/2024", "S", false},
        {"16/03/2024", "01/01/2025", "S", false},
        {"01/01/2024", "01/01/2025", rt::Null, false},
    };
    for (const auto& b : burs) {
        Vigente("BUR", "CBUR", "001", "CBURAVC", b.avc, b.desde, b.hasta);
        EXPECT_EQ(corre(Menus::kConectado, "mnuAvisoCarga"), b.on) << b.desde << " " << b.hasta;
    }
    Globales::gAduanaActual = "002";  // an office without a row
    EXPECT_FALSE(corre(Menus::kConectado, "mnuAvisoCarga"));

    // Gross income: the STA row of the declaration's type (characters 6 to 9).
    Globales::gIddt = "24001IC05000123X";
    EXPECT_FALSE(corre(Menus::kDeclaracion, "MnuIngBr"));
    Globales::gIddt.clear();
    hayItems_ = false;
    EXPECT_FALSE(corre(Menus::kDeclaracion, "MnuIngBr"));

    // No DESHABREV row: reverse-side printing stays on.
    tdb.Exec("DELETE FROM PTR WHERE ctpt = 'DESHABREV'");
    EXPECT_TRUE(corre(Menus::kDesconectado, "mnuDeReversos"));
    EXPECT_TRUE(corre(Menus::kDesconectado, "mnuDesdeArchivo"));
}

TEST_P(Estados, ConnectedStateSetsTheCheckMarkAndTheStatusBar) {
    struct Case {
        const char* genInter;  // nullptr: not set
        bool marca;
    } cases[] = {{"S", true}, {" S ", true}, {"s", false}, {"N", false}, {nullptr, false}};
    for (const auto& c : cases) {
        Registry::RegSetString(Globales::gAppKey, "GenInter", c.genInter ? c.genInter : "");
        FMain::Principal().StatusNovra("otro");
        MenuFnc::MenuConectado();
        EXPECT_EQ(FMain::Principal().FindMenu("mnuInterGenArchivos")->Checked(), c.marca)
            << (c.genInter ? c.genInter : "unset");
        EXPECT_EQ(FMain::Principal().stbStatus.Panel(1).text,
                  "Fecha de Operación NOVRA: 15/03/2024");
    }
}

// A state whose conditions cannot all be read raises with every item as it was before
// the call (none left off half way, "&Salir" within reach), and the status bar as it was:
// the cargo notice's BUR and the free-zone agent's PTR of the connected state, the gross
// income's STA of the declaration's.
TEST_P(Estados, AFailingLookupLeavesEveryItemAsItWas) {
    struct Case {
        Menus::Estado estado;
        const char* tabla;
    } cases[] = {
        {Menus::kConectado, "PTR"}, {Menus::kConectado, "BUR"}, {Menus::kDeclaracion, "STA"}};
    PonTodas(true);
    for (const auto& c : cases) {
        tdb.Exec(std::string("DROP TABLE IF EXISTS ") + c.tabla);
        // Every other item on, so that both ways are put back.
        std::map<std::string, bool> antes;
        bool encendido = false;
        for (const auto& item : Menus::Estados()) {
            encendido = !encendido;
            FMain::Principal().FindMenu(item.nombre)->SetEnabled(encendido);
            antes[item.nombre] = encendido;
        }
        FMain::Principal().StatusNovra("otro");
        EXPECT_THROW(Corre(c.estado), rt::Error) << c.tabla;
        for (const auto& item : Menus::Estados())
            EXPECT_EQ(FMain::Principal().FindMenu(item.nombre)->Enabled(), antes[item.nombre])
                << c.tabla << " " << item.nombre;
        EXPECT_EQ(FMain::Principal().stbStatus.Panel(1).text, "otro") << c.tabla;
    }
}

TEKAL_ON_BOTH_ENGINES(Estados);

}  // namespace
