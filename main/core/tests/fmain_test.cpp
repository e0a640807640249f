// The main window in the scripted host: caption and status bar, context key and right
// click, the cancel button, the exit sequence, the interface switch and the commands.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/FMain.h"
#include "core/Globales.h"
#include "core/Inicio.h"
#include "core/MenuFnc.h"
#include "core/Menus.h"
#include "core/Registry.h"
#include "core/later/BCompartido.h"
#include "core/later/BPresGralDb.h"
#include "core/later/Componentes.h"
#include "core/later/Conexion.h"
#include "core/later/FCaratula.h"
#include "core/later/FEligeIddt.h"
#include "core/later/FPostCar.h"
#include "core/later/Farlo.h"
#include "core/later/Impresion.h"
#include "core/later/ItemDb.h"
#include "core/later/LeeArchivo.h"
#include "core/later/LiqMan.h"
#include "core/later/TipoDest.h"
#include "core/later/frmBatch.h"
#include "core/later/frmLiqMan.h"
#include "core/later/frmPresupGral.h"
#include "core/testing/cliente_farlo.h"
#include "core/testing/puesto.h"
#include "forms/tabstrip.h"
#include "rt/error.h"

namespace {

using iniciotest::Puesto;
namespace fs = std::filesystem;

// The IC04 inside this identifier is the destination type that the modify test expects to find in
// gTipoDest.
constexpr const char* kDeclaracionFmain = "24001IC04000123X";

// Prepares the state the tests start from: database open on a fixed operation date, an end hook
// that only counts, and the main window shown. The window is reached through FMain::Principal() on
// each use, so the helpers also work after a test has had it made anew.
class PrincipalBase : public Puesto {
  protected:
    using Puesto::Puesto;
    void SetUp() override {
        Puesto::SetUp();
        // This operation date comes back in the expected status bar text and in the arguments of
        // the print calls.
        AbreBase("15/03/2024");
        // The hook counts and returns, so the code after it still runs and a second ending would
        // be noticed. It captures this, so TearDown has to remove it before the fixture goes.
        Inicio::SetFin([this] { ++fines_; });
        FMain::Principal().Show();
    }
    void TearDown() override {
        Inicio::SetFin(nullptr);
        Puesto::TearDown();
    }
    FMain& f() { return FMain::Principal(); }
    // The name must belong to an item of the main window, since the result of the search is
    // dereferenced as it is.
    forms::Menu& Menu(const char* nombre) { return *f().FindMenu(nombre); }
    // Clicks an item as the user does, after making it available.
    void Click(const char* nombre) {
        // Enables the item and then its parents up to the top, where Parent() is null. This
        // changes the menu state, so a test that compares states must take its snapshot after the
        // enabling.
        for (forms::Menu* m = &Menu(nombre); m; m = m->Parent()) m->SetEnabled(true);
        ASSERT_TRUE(Menu(nombre).UserClick()) << nombre;
    }
    // A snapshot by item name of what is enabled, so that two moments can be compared with a
    // single EXPECT_EQ.
    std::map<std::string, bool> Habilitados() {
        std::map<std::string, bool> h;
        for (const auto& item : Menus::Estados()) h[item.nombre] = Menu(item.nombre).Enabled();
        return h;
    }
    // The row is valid from 01/01/2024 to 01/01/2025, a span that contains the fixture's operation
    // date of 15/03/2024.
    void Oficina(const char* codigo, const char* descripcion) {
        tdb.Insert("BUR", {{"CBUR", codigo},
                           {"LBUR", descripcion},
                           {"DBUREFF", rt::Date::Parse("01/01/2024")},
                           {"DBURFIN", rt::Date::Parse("01/01/2025")}});
    }
    int fines_ = 0;
};

class Principal : public testsupport::OnEngine<PrincipalBase> {};

TEST_P(Principal, CaptionShowsOfficeAndThenDeclaration) {
    Oficina("001", "ADUANA DE PRUEBA");
    // The declaration appears only behind an office: with no office code the caption is the bare
    // program name even if a declaration is open. For 002, which has no row, the separator and the
    // code stay and the description is empty, hence the blank at the end.
    struct Case {
        const char* oficina;
        const char* declaracion;
        const char* caption;
    } cases[] = {
        {"", "", "VOR Versión 6.5"},
        {"001", "", "VOR Versión 6.5 - 001 ADUANA DE PRUEBA"},
        {"001", kDeclaracionFmain, "VOR Versión 6.5 - 001 ADUANA DE PRUEBA - 24001IC04000123X"},
        {"", kDeclaracionFmain, "VOR Versión 6.5"},
        {"002", "", "VOR Versión 6.5 - 002 "},  // an office without a description
    };
    for (const auto& c : cases) {
        Globales::gAduanaActual = c.oficina;
        Globales::gIddt = c.declaracion;
        // Builds the caption from the two globals, so they have to be set before the call.
        Inicio::ArmaCaption(f());
        EXPECT_EQ(f().Caption(), c.caption);
    }
}

TEST_P(Principal, StatusBarShowsTheOperationDateOnlyWhileConnected) {
    EXPECT_EQ(f().stbStatus.PanelCount(), 1);
    // A label wins over the date. With no label, 15/03/2024 is written out in full, while an empty
    // date and 30/12/3000 both give the plain name.
    struct Case {
        const char* etiqueta;
        const char* fecha;
        const char* texto;
    } cases[] = {
        {"", "30/12/3000", "VOR"},
        {"", "", "VOR"},
        {"", "15/03/2024", "Fecha de Operación NOVRA: 15/03/2024"},
        {"Telecargando", "15/03/2024", "Telecargando"},
        {"Otro texto", "30/12/3000", "Otro texto"},
    };
    for (const auto& c : cases) {
        db->SetOperDate(c.fecha);
        f().StatusNovra(c.etiqueta);
        EXPECT_EQ(f().stbStatus.Panel(1).text, c.texto);
    }
    // Every resize rewrites it and centres the download panel on the screen.
    db->SetOperDate("30/12/3000");
    // Puts a different text in the panel first; otherwise the "VOR" expected after the resize
    // could be a leftover.
    f().StatusNovra("x");
    f().UserResized(9000, 6000);
    EXPECT_EQ(f().stbStatus.Panel(1).text, "VOR");
    // The position comes from the screen's size and the panel's own, so the 9000 by 6000 given to
    // the window does not enter into it.
    EXPECT_EQ(f().FTelecarga.Left(), (forms::ScreenWidth() - f().FTelecarga.Width()) / 2);
    EXPECT_EQ(f().FTelecarga.Top(), (forms::ScreenHeight() - f().FTelecarga.Height()) / 2);
}

TEST_P(Principal, ContextKeyConnectsOrOpensTheDestinationMenu) {
    int conexiones = 0;
    Instala(later::Conexion::MnuConex, [&] { ++conexiones; });
    // No office has been set at this point, and that is what makes the key connect instead of
    // opening a menu.
    f().UserKeyDown(forms::key::Apps);
    EXPECT_EQ(conexiones, 1);
    EXPECT_TRUE(host.Popups().empty());

    // Other keys, a letter and a function key, must not connect: the count stays at 1.
    f().UserKeyDown('A');
    f().UserKeyDown(forms::key::F(1));
    EXPECT_EQ(conexiones, 1);

    Oficina("001", "ADUANA DE PRUEBA");
    Globales::gAduanaActual = "001";
    // The answer is handed to the host before the key press, because the popup is opened and
    // answered within that call. The same is done again before the right click.
    host.ChoosePopup("");
    f().UserKeyDown(forms::key::Apps);
    EXPECT_EQ(conexiones, 1);
    ASSERT_EQ(host.Popups().size(), 1u);
    EXPECT_EQ(host.Popups()[0].menu, "MnuDespa");
    EXPECT_EQ(host.Popups()[0].x, 3900);
    EXPECT_EQ(host.Popups()[0].y, 1300);

    host.ChoosePopup("");
    f().UserMouseDown(forms::button::Right, 0, 450, 300);
    // The left button opens nothing: of the two popups recorded after both clicks, one is from the
    // key and one from the right button.
    f().UserMouseDown(forms::button::Left, 0, 450, 300);
    ASSERT_EQ(host.Popups().size(), 2u);
    EXPECT_EQ(host.Popups()[1].menu, "MnuDespa");
    // The key gives the menu a position of its own, 3900 by 1300; the right click passes none, so
    // the 450 and 300 of the mouse are not handed on.
    EXPECT_FALSE(host.Popups()[1].x.has_value());
}

TEST_P(Principal, CancelButtonSetsTheFlagAndYields) {
    // The panel has to be visible for Return to reach its default button.
    f().picCancelar.SetVisible(true);
    const int antes = host.DoEventsCalls();
    f().UserPressKey(forms::key::Return);  // the panel's default button
    EXPECT_TRUE(Globales::gCancelar);
    // One click yields exactly once, counted from the value taken before it because the set-up may
    // have yielded too.
    EXPECT_EQ(host.DoEventsCalls(), antes + 1);
}

// The exit sequence by the menu and by the close box.
class Salida : public testsupport::OnEngineWith<PrincipalBase, bool> {};

TEST_P(Salida, ReleasesTheLocksDisconnectsAndEndsOnce) {
    // The second half of the parameter chooses the way out, true for the menu and false for the
    // close box; both must leave the same state behind.
    const bool porMenu = std::get<1>(GetParam());
    Declaracion("1", kDeclaracionFmain, rt::Null, "TK-OTRA");  // open here, held elsewhere
    // The one row held by this installation, and so the one whose holder must be null afterwards.
    // Release goes by holder and not by what is open: row 1 is the open declaration, but it keeps
    // TK-OTRA.
    Declaracion("2", "24001IC04000124Y", rt::Null, iniciotest::kTekalId);
    Declaracion("3", "24001IC04000125Z", rt::Null, "TK-OTRA");
    Globales::gIddt = kDeclaracionFmain;
    // A second window, to show that leaving unloads the others along with the main one.
    forms::Form otra("frmOtra");
    otra.Show();
    if (porMenu)
        Click("MnuSalir");
    else
        EXPECT_TRUE(f().UserClose());
    EXPECT_FALSE(f().IsLoaded());
    EXPECT_FALSE(otra.IsLoaded());
    // Since the hook returns instead of ending the process, an ending asked for twice would show
    // here as 2.
    EXPECT_EQ(fines_, 1);
    EXPECT_EQ(db->Connection()->State(), ado::adStateClosed);
    EXPECT_EQ(Titular(kDeclaracionFmain).ToString(), "TK-OTRA");  // another installation's lock
    EXPECT_TRUE(Titular("24001IC04000124Y").IsNull());
    EXPECT_EQ(Titular("24001IC04000125Z").ToString(), "TK-OTRA");
    EXPECT_EQ(Globales::gIddt, kDeclaracionFmain);  // not cleared
    EXPECT_TRUE(host.Boxes().empty());
}

TEKAL_ON_BOTH_ENGINES_WITH(
    Salida, [](const auto& info) { return std::get<1>(info.param) ? "Salir" : "CloseBox"; },
    ::testing::Bool());

TEST_P(Principal, InterfaceSwitchWritesSAndNInTurn) {
    // Starts from a value that is neither S nor N. It counts as off, so the item is unchecked and
    // the clicks then give X to S, S to N, N to S.
    Registry::RegSetString(Globales::gAppKey, "GenInter", "X");
    MenuFnc::MenuConectado();
    EXPECT_FALSE(Menu("mnuInterGenArchivos").Checked());
    for (const char* espera : {"S", "N", "S"}) {
        Click("mnuInterGenArchivos");
        EXPECT_EQ(Registry::RegGetString(Globales::gAppKey, "GenInter"), espera);
        // The check mark must follow the stored setting after each click.
        EXPECT_EQ(Menu("mnuInterGenArchivos").Checked(), std::string(espera) == "S");
    }
}

TEST_P(Principal, CommandsOfLaterSubsystemsSayNotAvailableAndChangeNothing) {
    // These items do their work without an installed handler, so they do not answer with the
    // message and are left out of the loop.
    const std::set<std::string> propios = {"MnuSalir", "mnuInterGenArchivos",
                                           "mnuInterDepuRetornos", "MnuTerminar", "MnuVersion"};
    // Lets the general budget command past its own check. With "N" it would show the certification
    // message instead of the one expected here.
    Globales::gPacOri = "S";
    int comprobados = 0;
    for (const auto& item : Menus::Arbol()) {
        const forms::Menu& m = Menu(item.nombre);
        // Only the leaves are clicked: separators and items that open a submenu have no command to
        // run.
        if (m.IsSeparator() || !m.Items().empty() || propios.count(item.nombre)) continue;
        for (forms::Menu* p = &Menu(item.nombre); p; p = p->Parent()) p->SetEnabled(true);
        // Taken after the item and its parents were enabled, so a difference later on can only
        // come from the command itself.
        const auto antes = Habilitados();
        const size_t cajas = host.Boxes().size();
        const size_t punteros = host.PointerHistory().size();
        ASSERT_TRUE(Menu(item.nombre).UserClick());
        ASSERT_EQ(host.Boxes().size(), cajas + 1) << item.nombre;
        std::string caption = item.caption;
        // The ampersand marks the access key in a menu caption and is not part of the name that
        // the message quotes.
        std::erase(caption, '&');
        EXPECT_EQ(host.LastBox().prompt,
                  "La función \"" + caption + "\" todavía no está disponible.");
        EXPECT_EQ(host.LastBox().title, "VOR");
        EXPECT_EQ(Habilitados(), antes) << item.nombre;
        // The pointer must not change even for a moment: a command that is not available gives up
        // before it shows the hourglass.
        EXPECT_EQ(host.PointerHistory().size(), punteros) << item.nombre;
        EXPECT_EQ(Globales::gTipoUsuario, "") << item.nombre;
        EXPECT_FALSE(Globales::gMarcasValidas) << item.nombre;
        ++comprobados;
    }
    // Guards the loop: if the tree were empty or the filter skipped too much, the checks inside
    // would pass without having run.
    EXPECT_GT(comprobados, 60);
}

TEST_P(Principal, ModifyDeclarationFollowsTheCheck) {
    // The handlers write here in the order they are called, so comparing the whole vector checks
    // the sequence as well as the arguments.
    std::vector<std::string> llamadas;
    Instala(later::FEligeIddt::SetModo,
            [&](int16_t m) { llamadas.push_back("picker mode " + std::to_string(m)); });
    Instala(later::FCaratula::SetModo,
            [&](int16_t m) { llamadas.push_back("cover mode " + std::to_string(m)); });
    Instala(later::FEligeIddt::InitForm, [&] { llamadas.push_back("picker"); });
    Instala(later::FCaratula::InitForm, [&] { llamadas.push_back("cover"); });
    // Captured by reference, so each case below changes what the check returns without installing
    // the handler again.
    int resultado = 0;
    Instala(later::BCompartido::VerifModifDDT, [&](const std::string& iddt) {
        llamadas.push_back("check " + iddt);
        return resultado;
    });
    Instala(later::ItemDb::EstadoItems, [](const std::string&, bool& invalido) {
        invalido = false;
        return false;
    });
    Ptr("TYPAGR", 13, "ZF");
    Oficina("001", "ADUANA DE PRUEBA");

    // No declaration open: the picker.
    Click("mnuModif");
    // Both forms get their mode before the picker opens, and the check is not called because there
    // is no declaration to check.
    EXPECT_EQ(llamadas, (std::vector<std::string>{"picker mode 1", "cover mode 1", "picker"}));

    // The check's result decides what follows: 0 goes on to the cover, 1 leaves MnuCerPACORI
    // enabled, 2 leaves MnuOfic enabled, and -1 closes the declaration and leaves MnuIng enabled.
    // The first case has no item to look at, hence the null.
    struct Case {
        int resultado;
        const char* ultima;  // last call
        const char* estado;  // an item that tells the state
        bool abierta;        // the declaration stays open
    } cases[] = {
        {0, "cover", nullptr, true},
        {1, "check 24001IC04000123X", "MnuCerPACORI", true},
        {2, "check 24001IC04000123X", "MnuOfic", true},
        {-1, "check 24001IC04000123X", "MnuIng", false},
    };
    for (const auto& c : cases) {
        // Each case inserts the same declaration again, held by this installation, so the row of
        // the previous case, released or not, has to go first.
        tdb.Exec("DELETE FROM DDT");
        Declaracion("1", kDeclaracionFmain, rt::Null, iniciotest::kTekalId);
        Globales::gIddt = kDeclaracionFmain;
        Globales::gAduanaActual = "001";
        Globales::gTipoDest.clear();
        llamadas.clear();
        resultado = c.resultado;
        // Everything is switched off beforehand, so an item found enabled after the click was
        // enabled by the command and is not left over from the previous case.
        MenuFnc::DeshabilitaMenus();
        Click("mnuModif");
        ASSERT_FALSE(llamadas.empty());
        EXPECT_EQ(llamadas.back(), c.ultima) << c.resultado;
        if (c.estado) {
            EXPECT_TRUE(Menu(c.estado).Enabled()) << c.resultado;
        }
        EXPECT_EQ(Globales::gIddt.empty(), !c.abierta) << c.resultado;
        // For 1 and 2 the type, cleared above, must have been filled in again and the caption must
        // show office and declaration.
        if (c.resultado > 0) {
            EXPECT_EQ(Globales::gTipoDest, "IC04");
            EXPECT_EQ(f().Caption(),
                      "VOR Versión 6.5 - 001 ADUANA DE PRUEBA - " + std::string(kDeclaracionFmain));
        }
        // A refused declaration is no longer held; the others stay held.
        EXPECT_EQ(Titular(kDeclaracionFmain).IsNull(), c.resultado == -1) << c.resultado;
        // The pointer has to be back to normal whatever the check returned, the refusal included.
        EXPECT_EQ(host.PointerHistory().back(), forms::MousePointer::Default);
    }
}

TEST_P(Principal, EndTreatmentReleasesAndClears) {
    Ptr("TYPAGR", 13, "ZF");
    // Runs once with the declaration's row and once without it: ending the treatment must clear
    // the same globals, and show no message, even when there is nothing to release.
    for (bool fila : {true, false}) {
        tdb.Exec("DELETE FROM DDT");
        if (fila) Declaracion("1", kDeclaracionFmain, rt::Null, iniciotest::kTekalId);
        Globales::gIddt = kDeclaracionFmain;
        Globales::gTipoDest = "IC04";
        Globales::gPacOri = "S";
        Click("MnuTerminar");
        EXPECT_TRUE(Globales::gIddt.empty());
        EXPECT_TRUE(Globales::gTipoDest.empty());
        // The step goes back to "N" instead of being emptied, so the next declaration has to pass
        // it again before the general budget.
        EXPECT_EQ(Globales::gPacOri, "N");
        EXPECT_TRUE(Menu("MnuIng").Enabled());  // connected
        EXPECT_FALSE(Menu("MnuTerminar").Enabled());
        // No office is set in this test, so only the program name remains.
        EXPECT_EQ(f().Caption(), "VOR Versión 6.5");
        if (fila) {
            EXPECT_TRUE(Titular(kDeclaracionFmain).IsNull());
        }
    }
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_P(Principal, GeneralBudgetNeedsThePacOriginStep) {
    MenuFnc::MenuDesconectado();
    // This click only serves to enable the item and its parents. The one being measured calls
    // UserClick directly, after the snapshot, because Click would touch the menus again.
    Click("MnuPresupGen");
    const auto antes = Habilitados();
    Globales::gPacOri = "N";
    // Forgets the boxes and pointer changes of the preparing click, so the counts below belong to
    // the second one.
    host.ClearRecord();
    ASSERT_TRUE(Menu("MnuPresupGen").UserClick());
    EXPECT_EQ(host.LastBox().prompt, "Debe ingresar datos de Certificacion Pac / Origen ");
    EXPECT_EQ(host.LastBox().title, "Tekal Novra");
    EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
    EXPECT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(Habilitados(), antes);
    // The refusal comes before any work starts: no hourglass, menus as they were and
    // gMarcasValidas still false.
    EXPECT_TRUE(host.PointerHistory().empty());
    EXPECT_FALSE(Globales::gMarcasValidas);
}

TEST_P(Principal, GeneralBudgetSetsTheNextState) {
    Instala(later::ItemDb::EstadoItems, [](const std::string&, bool& invalido) {
        invalido = false;
        return true;
    });
    // The handlers below read these by reference, and the loop sets them for each case.
    bool pasa = true, acepta = true, valida = true;
    bool falla = false;
    Instala(later::BPresGralDb::ChequeaPrgn, [&](const std::string& iddt, bool& vedidoz) {
        EXPECT_EQ(iddt, kDeclaracionFmain);
        // Checked from inside the handler, because the menus are switched on again by the time the
        // click returns.
        EXPECT_FALSE(Menu("MnuIng").Enabled());  // all off while it runs
        if (falla) rt::Raise(3021, "BPresGralDb", "sin fila");
        // The flag set here must travel on to InitPrgn, which expects it to be true.
        vedidoz = true;
        return pasa;
    });
    Instala(later::frmPresupGral::InitPrgn,
            [&](int16_t modo, bool vedidoz, const std::string& cuit, forms::Form& owner) {
                EXPECT_EQ(modo, 0);
                EXPECT_TRUE(vedidoz);
                EXPECT_EQ(cuit, "");
                EXPECT_EQ(&owner, &f());
                return acepta;
            });
    Instala(later::BPresGralDb::VerifDDTPrgn, [&](const std::string&) { return valida; });
    // The ready state needs the three answers to be true and no error. The other four rows each
    // break one condition: validation, acceptance, first check, and an error raised in that check;
    // they all end in the open state.
    struct Case {
        bool pasa, acepta, valida, falla;
        bool lista;  // the declaration-ready state, else declaration open
    } cases[] = {
        {true, true, true, false, true},   {true, true, false, false, false},
        {true, false, true, false, false}, {false, true, true, false, false},
        {true, true, true, true, false},
    };
    for (const auto& c : cases) {
        pasa = c.pasa, acepta = c.acepta, valida = c.valida, falla = c.falla;
        Globales::gIddt = kDeclaracionFmain;
        Globales::gPacOri = "S";
        Globales::gMarcasValidas = false;
        host.ClearRecord();
        Click("MnuPresupGen");
        // Reset to false before the click, this must be true in every case, so neither a negative
        // answer nor the raised error takes it back.
        EXPECT_TRUE(Globales::gMarcasValidas);
        // The two items are opposites: MnuOfic is enabled in the ready state and MnuCerPACORI in
        // the open one.
        EXPECT_EQ(Menu("MnuOfic").Enabled(), c.lista);
        EXPECT_EQ(Menu("MnuCerPACORI").Enabled(), !c.lista);
        // The record was cleared just before the click, so the first entry is this command's
        // hourglass; the last must be the normal pointer, even after an error.
        EXPECT_EQ(host.PointerHistory().front(), forms::MousePointer::Hourglass);
        EXPECT_EQ(host.PointerHistory().back(), forms::MousePointer::Default);
        if (c.falla) {
            EXPECT_EQ(host.LastBox().prompt, "Error: [3021] - sin fila");
            EXPECT_EQ(host.LastBox().title, "VOR - Error");
        } else {
            EXPECT_TRUE(host.Boxes().empty());
        }
    }
}

TEST_P(Principal, PaymentOfAPendingLiquidation) {
    // What the choosing form returns; the handler reads it by reference, so each case only has to
    // assign it.
    later::frmLiqMan::Eleccion eleccion;
    std::vector<std::string> llamadas;
    Instala(later::frmLiqMan::InitForm, [&](forms::Form&) { return eleccion; });
    Instala(later::frmPresupGral::InitPrgn, [&](int16_t modo, bool vedidoz, const std::string& cuit,
                                                forms::Form&) {
        llamadas.push_back("budget " + std::to_string(modo) + " " + (vedidoz ? "T " : "F ") + cuit);
        return true;
    });
    Instala(later::LiqMan::BorraLiquidacion,
            [&](const std::string& id) { llamadas.push_back("delete " + id); });
    // With an identifier the budget comes first and the deletion second. Without one the budget
    // still opens but there is nothing to delete, and a cancelled choice calls neither.
    struct Case {
        bool cancela;
        const char* iddt;
        std::vector<std::string> llamadas;
    } cases[] = {
        {false, "24001LIQ0000001A", {"budget 1 T 30711111118", "delete 24001LIQ0000001A"}},
        {false, "", {"budget 1 T 30711111118"}},
        {true, "24001LIQ0000001A", {}},  // a cancelled choice keeps the local copy
    };
    for (const auto& c : cases) {
        eleccion = {c.cancela, "30711111118", c.iddt};
        llamadas.clear();
        Click("MnuPagGar");
        EXPECT_EQ(llamadas, c.llamadas);
    }
}

TEST_P(Principal, PostShipmentOnlyWithoutAnOpenDeclaration) {
    // The message text is read from this table by its number, and the box shows both as "1001 - "
    // and the text.
    tdb.Insert("ERR", {{"NUMERO", int32_t(1001)}, {"MENSAJE", "Debe terminar la destinación"}});
    int abiertas = 0;
    Instala(later::FPostCar::InitForm, [&](forms::Form&) { ++abiertas; });
    Globales::gIddt = kDeclaracionFmain;
    Click("menuPostEmbarque");
    EXPECT_EQ(abiertas, 0);
    EXPECT_EQ(host.LastBox().prompt, "1001 - Debe terminar la destinación");
    EXPECT_EQ(host.LastBox().title, "Sistema Informático Novra");
    EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
    Globales::gIddt.clear();
    Click("menuPostEmbarque");
    EXPECT_EQ(abiertas, 1);
    // Still the one box of the refused click: the second click opened the form without a message.
    EXPECT_EQ(host.Boxes().size(), 1u);
}

TEST_P(Principal, ReturnsCleanUpDeletesTheRetFiles) {
    const fs::path salida = tdb.Root().Path() / "salida";
    // A folder whose name ends in .RET, to show that the clean-up deletes files and leaves folders
    // alone.
    fs::create_directories(salida / "sub.RET");
    auto crea = [&](const char* nombre) { std::ofstream(salida / nombre) << "x"; };
    // The folder is accepted with a backslash, a slash or nothing at its end. A.RET, b.ret and
    // E.Ret go, whatever their case; C.TXT has another extension and DRET has no dot, so both
    // stay. A folder without files still counts as complete, and a missing one is quoted in the
    // message without its final slash.
    struct Case {
        std::string carpeta;
        std::vector<const char*> archivos;
        std::string mensaje;
        std::string titulo;
    } cases[] = {
        {salida.string() + "\\",
         {"A.RET", "b.ret", "C.TXT", "DRET"},
         "Depuración de Entorno Completa",
         "VOR"},
        {salida.string() + "/", {}, "Depuración de Entorno Completa", "VOR"},
        {salida.string(), {"E.Ret"}, "Depuración de Entorno Completa", "VOR"},
        {"", {}, "No se encuentra el camino ", "Sistema Informático Novra"},
        {(salida / "no").string() + "/",
         {},
         "No se encuentra el camino \"" + (salida / "no").string() + "\"",
         "Sistema Informático Novra"},
    };
    for (const auto& c : cases) {
        for (const char* a : c.archivos) crea(a);
        Registry::RegSetString(Globales::gAppKey, "TekalOut", c.carpeta);
        Click("mnuInterDepuRetornos");
        EXPECT_EQ(host.LastBox().prompt, c.mensaje);
        EXPECT_EQ(host.LastBox().title, c.titulo);
        std::set<std::string> quedan;
        for (const auto& e : fs::directory_iterator(salida)) quedan.insert(e.path().filename());
        // The same set holds after each case, because what survives the first one stays in the
        // folder and the later ones must not touch it.
        EXPECT_EQ(quedan, (std::set<std::string>{"C.TXT", "DRET", "sub.RET"}));
    }
}

// A .RET file deeper than a path may name: deleting it fails with "File name too long"
// whoever runs the test, root included. It is removed through its folder at the end.
class RetQueNoSeBorra {
  public:
    // Each step adds 201 characters, a separator and 200 letters, so for a shorter base the folder
    // ends between 3850 and 4050 long. That fits in the 4096 that Linux allows for a path, and so
    // does A.RET inside it; but a separator and the 254 of kNombre make at least 4105, which does
    // not.
    explicit RetQueNoSeBorra(fs::path base) : carpeta_(std::move(base)) {
        while (carpeta_.string().size() < 3850) carpeta_ /= std::string(200, 'c');
        fs::create_directories(carpeta_);
        // The open folder lets the file be named relative to it, which keeps the path given to the
        // system short. It stays open for the object's life because Existe and the destructor need
        // it as well.
        fd_ = ::open(carpeta_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const int f = ::openat(fd_, kNombre.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        EXPECT_GE(f, 0) << std::strerror(errno);
        if (f >= 0) ::close(f);
    }
    // The file goes first, since removing it needs the descriptor that is closed next. With it
    // gone, nothing under the folder has a path too long to delete by name.
    ~RetQueNoSeBorra() {
        ::unlinkat(fd_, kNombre.c_str(), 0);
        ::close(fd_);
    }
    const fs::path& Carpeta() const { return carpeta_; }
    // Asks through the folder's descriptor, because a check by full path would fail on the length
    // whether or not the file is there.
    bool Existe() const { return ::faccessat(fd_, kNombre.c_str(), F_OK, 0) == 0; }

  private:
    // 250 letters and the extension make 254, within the 255 that a single name may have, so the
    // file can be created although its full path cannot be used.
    inline static const std::string kNombre = std::string(250, 'r') + ".RET";
    fs::path carpeta_;
    int fd_ = -1;
};

TEST_P(Principal, AFailedDeletionOfTheReturnsShowsTheErrorsDescription) {
    RetQueNoSeBorra ret(tdb.Root().Path() / "salida");
    std::ofstream(ret.Carpeta() / "A.RET") << "x";
    Registry::RegSetString(Globales::gAppKey, "TekalOut", ret.Carpeta().string());
    Click("mnuInterDepuRetornos");
    // The box shows the bare description, without the number that the print and budget commands
    // put in front.
    EXPECT_EQ(host.LastBox().prompt, "Path/File access error");
    EXPECT_EQ(host.LastBox().title, "Error");
    EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
    EXPECT_TRUE(ret.Existe());
    // The ordinary file beside it is deleted all the same; the failure concerns only the file that
    // could not be removed.
    EXPECT_FALSE(fs::exists(ret.Carpeta() / "A.RET"));
}

TEST_P(Principal, ProvisionalPrint) {
    std::vector<std::string> llamadas;
    bool organismo = true;
    Instala(later::TipoDest::GetOrganismo,
            [&](const std::string& tipo, const std::string& fecha, std::string& texto) {
                // Logs the text as it comes in, so the "[ ]" expected below shows that the caller
                // passes a single blank and not an empty string.
                llamadas.push_back("agency " + tipo + " " + fecha + " [" + texto + "]");
                if (organismo) texto = "SENASA";
                return organismo;
            });
    bool falla = false;
    Instala(later::Impresion::ImprimirDeclaracion,
            [&](int16_t op, const std::string& canal, const std::string& sucursal,
                const std::string& color, const std::string& origen, const std::string& prov,
                const std::string& fecha, const std::string& org, const std::string& estado) {
                if (falla) rt::Raise(482, "Printer", "Printer error");
                // The four texts after the number are joined without separators, so "print 0 "
                // followed at once by the declaration means that they arrived empty, and so did
                // the state after the bracket.
                llamadas.push_back("print " + std::to_string(op) + canal + sucursal + color +
                                   origen + " " + prov + " " + fecha + " [" + org + "]" + estado);
                return true;
            });
    Globales::gIddt = kDeclaracionFmain;
    Globales::gTipoDest = "IC04";
    // When no agency is found the handler leaves the text alone, yet the print call must get "[]"
    // and not the blank that was passed in.
    for (bool conOrganismo : {true, false}) {
        organismo = conOrganismo;
        llamadas.clear();
        // Set beforehand to show that printing clears a cancellation left over from earlier; the
        // failing print further down must clear it too.
        Globales::gCancelar = true;
        Click("MnuImpProv");
        EXPECT_FALSE(Globales::gCancelar);
        EXPECT_EQ(llamadas,
                  (std::vector<std::string>{"agency IC04 15/03/2024 [ ]",
                                            std::string("print 0 24001IC04000123X 15/03/2024 [") +
                                                (conOrganismo ? "SENASA" : "") + "]"}));
    }
    falla = true;
    Globales::gCancelar = true;
    Click("MnuImpProv");
    EXPECT_FALSE(Globales::gCancelar);
    EXPECT_EQ(host.LastBox().prompt, "Error: 482 (Printer error)");
    EXPECT_EQ(host.LastBox().title, "VOR - Error");
    EXPECT_EQ(host.PointerHistory().back(), forms::MousePointer::Default);
}

TEST_P(Principal, PrintingFromFilesNeedsAPrinter) {
    // Read by reference: both commands are refused while it is 0, and go through once it is set to
    // 1.
    int impresoras = 0;
    std::vector<std::string> llamadas;
    Instala(later::Impresion::Impresoras, [&] { return impresoras; });
    Instala(later::Impresion::frmImpArchivo, [&](forms::Form&) { llamadas.push_back("files"); });
    Instala(later::Impresion::ImprimirReversos, [&] { llamadas.push_back("reverses"); });
    for (const char* item : {"mnuDesdeArchivo", "mnuDeReversos"}) {
        Click(item);
        EXPECT_EQ(host.LastBox().prompt, "No hay ninguna impresora instalada.");
        EXPECT_EQ(host.LastBox().title, "Sistema Informático Novra");
    }
    EXPECT_TRUE(llamadas.empty());
    impresoras = 1;
    Click("mnuDesdeArchivo");
    Click("mnuDeReversos");
    EXPECT_EQ(llamadas, (std::vector<std::string>{"files", "reverses"}));
    // Both boxes are from the refused round; printing with a printer installed added none.
    EXPECT_EQ(host.Boxes().size(), 2u);
}

TEST_P(Principal, TotalValidationTakesTheConnectionIdentifier) {
    Instala(later::Componentes::TekalSp,
            [] { return std::make_shared<coretest::ClienteFarlo>("TK-CLIENTE", "D"); });
    std::string visto;
    Instala(later::frmBatch::InitForm,
            [&](const std::string& idRed, const std::string& iddt) { visto = idRed + " " + iddt; });
    Globales::gIddt = kDeclaracionFmain;
    // Taken after the set-up and before the click, so the difference of 1 belongs to this command.
    const int antes = host.DoEventsCalls();
    Click("MnuValItem");
    EXPECT_EQ(visto, "RED-7 24001IC04000123X");
    EXPECT_TRUE(Globales::gMarcasValidas);
    EXPECT_EQ(host.DoEventsCalls(), antes + 1);
    // The window's connection client is the installation's identity from then on.
    EXPECT_EQ(later::Farlo::TekalId(), "TK-CLIENTE");
}

// The identity is the connection client's, whichever window is current (none, as the
// tests' reset leaves it): it goes with the window that keeps the client, and the
// installation's setting answers then; a client made anew by a new window answers in its
// place.
TEST_P(Principal, TheIdentityIsTheClientsWhileItsWindowLives) {
    // The factory reads this by reference whenever a client is made, so changing it later affects
    // the next client and not the one in use.
    std::string id = "TK-CLIENTE";
    Instala(later::Componentes::TekalSp,
            [&id] { return std::make_shared<coretest::ClienteFarlo>(id, "D"); });
    // Called for its effect: it makes the window's client, which from then on answers for the
    // identity and the type.
    f().TekalSp();
    // Clears the current window while the window itself lives on; the answers below must not
    // depend on this pointer.
    Globales::gFMain = nullptr;
    EXPECT_EQ(later::Farlo::TekalId(), "TK-CLIENTE");
    EXPECT_EQ(later::Farlo::TekalTipo(), "D");
    EXPECT_EQ(CDataBase::IdentificadorDelPuesto(), "TK-CLIENTE");
    ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, CDataBase::kIdSetting, "TK-AJUSTE"));
    // Drops the window together with its client, so both handlers stop being available and the
    // identifier falls back on the setting stored above.
    FMain::Reinicia();
    EXPECT_FALSE(later::Farlo::TekalId.Disponible());
    EXPECT_FALSE(later::Farlo::TekalTipo.Disponible());
    EXPECT_EQ(CDataBase::IdentificadorDelPuesto(), "TK-AJUSTE");
    // Changed before the call, because f() brings up a new window whose client is made with
    // whatever the text holds at that moment.
    id = "TK-OTRO";
    f().TekalSp();
    EXPECT_EQ(later::Farlo::TekalId(), "TK-OTRO");
}

TEST_P(Principal, NewDeclarationAndFileReadingSwitchTheMenus) {
    Ptr("TYPAGR", 13, "ZF");
    std::vector<std::string> llamadas;
    Instala(later::FEligeIddt::SetModo,
            [&](int16_t m) { llamadas.push_back("picker mode " + std::to_string(m)); });
    Instala(later::FCaratula::SetModo,
            [&](int16_t m) { llamadas.push_back("cover mode " + std::to_string(m)); });
    // Looks at MnuIng at the moment of the call, so the log tells whether the menus were already
    // off when the form opened.
    Instala(later::FCaratula::InitForm, [&] {
        llamadas.push_back(Menu("MnuIng").Enabled() ? "cover, menus on" : "cover, menus off");
    });
    Instala(later::LeeArchivo::LecturaArchivo, [&](forms::Form& owner, const std::string& ruta) {
        EXPECT_EQ(&owner, &f());
        llamadas.push_back(Menu("MnuIng").Enabled() ? "read, menus on" : "read [" + ruta + "]");
    });
    // Starts with MnuIng enabled, so that finding it off inside the handlers is the work of the
    // commands.
    MenuFnc::MenuConectado();
    Click("MnuIng");
    Click("mnuInterLectArchivos");
    EXPECT_EQ(llamadas, (std::vector<std::string>{"picker mode 0", "cover mode 0",
                                                  "cover, menus off", "read []"}));
    EXPECT_TRUE(Menu("MnuIng").Enabled());  // connected again after reading
    EXPECT_EQ(host.PointerHistory().back(), forms::MousePointer::Default);
}

TEST_P(Principal, FiscalPasswordEntriesSetTheUserType) {
    std::string visto;
    // Appends the type as it stands when the connection is asked for, which shows that it is set
    // before the call. Five clicks give one letter each, in the order of the list: T, E, P, C, S.
    Instala(later::Conexion::ConectarClaveFiscal, [&] { visto += Globales::gTipoUsuario; });
    for (const char* item : {"MnuConexClaveTit", "MnuConexClaveExt", "MnuConexClaveCompExt",
                             "MnuConexClaveComp", "MnuConexClaveSimp"})
        Click(item);
    EXPECT_EQ(visto, "TEPCS");
}

TEST_P(Principal, ServerMessagesPanel) {
    // A line feed becomes CR LF and a carriage return on its own is dropped: "A", LF, "B", CR
    // turns into "A", CR LF, "B".
    struct Case {
        const char* texto;
        const char* muestra;
    } cases[] = {
        {"A\nB\r", "A\r\nB"},
        {"A\n", "A\r\n"},
        {"", ""},
    };
    for (const auto& c : cases) {
        // A copy in a string is needed because the function rewrites its argument; the caller's
        // text and the panel must end up the same.
        std::string texto = c.texto;
        Inicio::MuestraMensajes(texto);
        EXPECT_EQ(texto, c.muestra);
        EXPECT_EQ(f().TMsgs.Text(), c.muestra);
    }
    EXPECT_TRUE(f().FMsgs.Visible());
    // The panel sits 500 above the vertical centre of the screen, and is centred exactly from side
    // to side.
    EXPECT_EQ(f().FMsgs.Top(), (forms::ScreenHeight() - f().FMsgs.Height()) / 2 - 500);
    EXPECT_EQ(f().FMsgs.Left(), (forms::ScreenWidth() - f().FMsgs.Width()) / 2);
    EXPECT_TRUE(f().BMsgOk.HasFocus());
}

TEST_P(Principal, EnablingAControlOrOneTab) {
    forms::Form ventana("frmPrueba");
    auto& tabs = ventana.Add<forms::TabStrip>("tabs", {0, 0, 3000, 2000}, 2);
    auto& texto = ventana.Add<forms::TextBox>("texto", {0, 2100, 3000, 300});
    // On a tab strip an index of 0 or more means that tab alone, counted from 0: tab 1 goes off
    // while tab 0 and the strip stay on. With -1 the strip itself is switched off.
    Inicio::HabilitaControl(tabs, false, 1);
    EXPECT_TRUE(tabs.Enabled());
    EXPECT_FALSE(tabs.TabEnabled(1));
    EXPECT_TRUE(tabs.TabEnabled(0));
    Inicio::HabilitaControl(tabs, false, -1);
    EXPECT_FALSE(tabs.Enabled());
    // A control without tabs ignores the index and is switched off whole.
    Inicio::HabilitaControl(texto, false, 1);
    EXPECT_FALSE(texto.Enabled());
}

// The TEST_P bodies above are only templates; this instantiation is what makes them run.
TEKAL_ON_BOTH_ENGINES(Principal);

}  // namespace
