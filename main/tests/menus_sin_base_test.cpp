// The main window's commands with the office's database server stopped, on the workstation of
// the road: each command that reads the database shows one box saying what to check, leaves
// the main window's menus as they were ("&Salir" within reach), and a form it opened closes by
// its Cancelar (Alt and its letter, a click, Return on it); once the server is back the same
// command works. Each command is chosen by its shortcut where it has one, else from its menu.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Menus.h"
#include "core/testing/base_caida.h"
#include "items/frmBatch.h"
#include "tests/guion.h"
#include "tests/oficina.h"
#include "testsupport/scripted_host.h"

namespace {

using namespace caminotest;

constexpr const char* kPista = "Revise el valor SRV de la configuración";

// A command of the main window, as the table runs it.
struct Orden {
    const char* menu;
    // The form it opens with the server back, and the button that leaves it ("" none).
    const char* forma = "";
    const char* sale = "";
    // With the server stopped: the title of its error box ("" none: it reads nothing before
    // its form opens, and the form's own buttons read it), whether its form opens all the
    // same, and a notice of its own shown before the error box ("" none).
    const char* titulo = "VOR - Error";
    bool abreParado = false;
    const char* aviso = "";
    // With the server back: what else shows that it worked (after its form, if any).
    std::function<void()> funciono = nullptr;
    // Questions it asks with the server back, answered Yes.
    int preguntas = 0;
    // What the broker does along with it once the server is back.
    std::function<void()> prepara = nullptr;
};

class MenusSinBase : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const std::string why = testsupport::ServerUnavailable(); !why.empty())
            GTEST_SKIP() << why;
        puesto.emplace(testsupport::DbEngine::Server);
        for (const PasoForma& p : Guion()) host.OnModal(p.forma, p.accion);
    }
    void TearDown() override { host.ClearScript(); }

    static FMain& f() { return FMain::Principal(); }
    static forms::Menu& Menu(const std::string& nombre) { return *f().FindMenu(nombre); }
    static std::map<std::string, bool> Habilitados() {
        std::map<std::string, bool> h;
        for (const auto& item : Menus::Estados()) h[item.nombre] = Menu(item.nombre).Enabled();
        return h;
    }
    // The command chosen as the broker does: its shortcut on the main window, else its menu.
    static void Elige(const std::string& menu) {
        ASSERT_TRUE(Menu(menu).IsAvailable()) << menu;
        const forms::Shortcut atajo = Menu(menu).Shortcut();
        if (!atajo.Empty())
            f().UserKeyDown(atajo.keyCode, atajo.shift);
        else
            Menu(menu).UserClick();
    }
    // The button `nombre` of a form pressed in one of the three ways, by turns.
    void Pulsa(forms::Form& forma, const std::string& nombre) {
        auto* boton = dynamic_cast<forms::CommandButton*>(forma.Find(nombre));
        ASSERT_NE(boton, nullptr) << forma.Name() << "." << nombre;
        const std::string& caption = boton->Caption();
        const auto amp = caption.find('&');
        switch (gesto_++ % 3) {
            case 0:
                ASSERT_NE(amp, std::string::npos) << caption;
                forma.UserKeyDown(std::toupper(static_cast<unsigned char>(caption[amp + 1])),
                                  forms::shift::Alt);
                break;
            case 1:
                boton->UserClick();
                break;
            default:
                boton->SetFocus();
                forma.UserKeyDown(forms::key::Return);
                break;
        }
        EXPECT_FALSE(forma.IsLoaded() && forma.Visible()) << forma.Name() << " stays open";
    }
    // Runs each command with the server stopped, then with it back.
    void Recorre(const std::vector<Orden>& ordenes) {
        for (const Orden& o : ordenes) {
            SCOPED_TRACE(o.menu);
            ConElServidorParado(o);
            ConElServidorDeVuelta(o);
        }
    }
    void ConElServidorParado(const Orden& o) {
        host.ClearRecord();
        const auto antes = Habilitados();
        bool abierta = false;
        if (*o.forma)
            host.OnModal(o.forma, [&](forms::Form& forma) {
                abierta = true;
                Pulsa(forma, o.sale);
            });
        {
            coretest::BaseCaida caida;
            Elige(o.menu);
        }
        EXPECT_EQ(abierta, o.abreParado || !*o.titulo);
        const std::size_t cajas = (*o.aviso ? 1u : 0u) + (*o.titulo ? 1u : 0u);
        ASSERT_EQ(host.Boxes().size(), cajas) << Junta(host.BoxTexts());
        if (*o.aviso) EXPECT_EQ(host.Boxes().front().prompt, o.aviso);
        if (*o.titulo) {
            EXPECT_EQ(host.LastBox().title, o.titulo);
            EXPECT_NE(host.LastBox().prompt.find(kPista), std::string::npos)
                << host.LastBox().prompt;
        }
        host.ClearScript();
        EXPECT_EQ(Habilitados(), antes);
        EXPECT_TRUE(Menu("MnuSalir").IsAvailable());
        EXPECT_TRUE(host.TakeProblems().empty());
    }
    void ConElServidorDeVuelta(const Orden& o) {
        host.ClearRecord();
        bool abierta = false;
        if (*o.forma)
            host.OnModal(o.forma, [&](forms::Form& forma) {
                abierta = true;
                Pulsa(forma, o.sale);
            });
        for (int i = 0; i < o.preguntas; ++i) host.Answer(forms::Answer::Yes);
        if (o.prepara) o.prepara();
        Elige(o.menu);
        EXPECT_EQ(abierta, *o.forma != '\0');
        for (const auto& caja : host.Boxes()) EXPECT_NE(caja.title, "VOR - Error") << caja.prompt;
        if (o.funciono) o.funciono();
        EXPECT_TRUE(host.TakeProblems().empty());
        host.ClearScript();
    }

    testsupport::ScriptedHost host;
    std::optional<Puesto> puesto;
    int gesto_ = 0;
};

// The last box's text.
std::function<void()> Dice(testsupport::ScriptedHost& host, std::string texto) {
    return [&host, texto] {
        ASSERT_FALSE(host.Boxes().empty());
        EXPECT_EQ(host.LastBox().prompt, texto);
    };
}

// With the road's declaration open after its packages and its Pac / Origen certification: the
// commands on it, then "&Terminar Tratamiento" closing it.
TEST_F(MenusSinBase, EveryCommandOnTheOpenDeclarationShowsOneBoxLeavesTheMenusAndWorksOnceBack) {
    ASSERT_NO_FATAL_FAILURE(caminotest::Recorre("pacorigen"));
    host.ClearScript();
    Recorre({
        {"mnuModif", "FCaratula", "BCancel", "VOR - Error", false, "", nullptr, 1},
        {"MnuIngItem", "FItem", "BCancel"},
        {"MnuModItem", "FItem", "BCancel"},
        {"MnuSupItem", "FItem", "BCancel"},
        {"MnuBultos", "FBultos", "BCancel", "VOR"},
        {"MnuPresupGen", "frmPresupGral", "BCancel"},
        {"MnuImpProv", "frmNewImpresion", "cmdCancelar"},
        {"MnuBorrarDec", "FDdtModelo", "BCancel"},
        {"mnuIngresar", "frmConstitGtias", "cmdCancel"},
        {"mnuModificar", "frmConstitGtias", "cmdCancel", ""},
        {"mnuBorrar", "frmConstitGtias", "cmdCancel", ""},
        {"MnuNomenclador", "frmConPosAra", "cmdCancel", ""},
        {"MnuSubcuenta", "frmSubCuenta", "cmdExit", ""},
        {"MnuDecOfic", "frmDecOfic", "cmdExit", ""},
        {"MnuGarantias", "frmConGtias", "cmdExit", ""},
        {"MnuConsBul", "frmConBultos", "cmdExit", ""},
        {"MnuVersion", "frmVersion", "cmdOK"},
        {"MnuCerPACORI", "", "", "VOR - Error", false, "",
         Dice(host, "No corresponde acceder a la opción Certificación PAC / ORIGEN")},
        {"MnuTerminar", "", "", "VOR - Error", false, "",
         [] {
             EXPECT_EQ(Globales::gIddt, "");
             EXPECT_TRUE(Estacion::Habilitado("MnuIng"));
             EXPECT_FALSE(Estacion::Habilitado("MnuTerminar"));
         }},
    });
}

// F11 with the server lost while its form is open: "&Validar Items" shows one box with what to
// check, the form closes and the menus stay as they were; once the server is back F11
// validates the invalid item and stores it.
TEST_F(MenusSinBase, ATotalValidationThatMeetsTheServerStoppedShowsOneBoxAndClosesItsForm) {
    ASSERT_NO_FATAL_FAILURE(caminotest::Recorre("pacorigen"));
    host.ClearScript();
    // The second item to be validated again, as a changed item is left: F11 is on.
    puesto->tdb.Exec("UPDATE ART SET CARTETA = 'I', CARTSTUDEV = 'I' WHERE NART = '0002'");
    f().Comando("MnuTerminar");
    host.Answer(forms::Answer::Yes);  // "desea hacer alguna modificación ?"
    ModificaDeclaracion(host, kIddtCamino);
    ASSERT_TRUE(Menu("MnuValItem").IsAvailable());
    host.ClearRecord();
    const auto antes = Habilitados();
    host.OnModal("frmBatch", [this](forms::Form& forma) {
        coretest::BaseCaida caida;
        Pulsa(forma, "cmdValidar");
    });
    Elige("MnuValItem");
    ASSERT_EQ(host.Boxes().size(), 1u) << Junta(host.BoxTexts());
    EXPECT_EQ(host.LastBox().title, "VOR - Error");
    EXPECT_NE(host.LastBox().prompt.find(kPista), std::string::npos) << host.LastBox().prompt;
    EXPECT_EQ(items::frmBatch::Actual(), nullptr);
    EXPECT_EQ(Habilitados(), antes);
    EXPECT_TRUE(Menu("MnuSalir").IsAvailable());

    host.ClearRecord();
    host.OnModal("frmBatch", [this](forms::Form& forma) { Pulsa(forma, "cmdValidar"); });
    Elige("MnuValItem");
    EXPECT_EQ(puesto->tdb
                  .Scalar("SELECT CARTETA FROM ART WHERE IDDT = ? AND NART = '0002'", {kIddtCamino})
                  .ToString(),
              "V");
    EXPECT_FALSE(Menu("MnuValItem").Enabled());
}

// Connected without a declaration: the commands there, then "&Desconexión"; disconnected: the
// commands there, then the card logon; and "&Salir" ends the program with the server stopped.
TEST_F(MenusSinBase,
       EveryCommandConnectedAndDisconnectedShowsOneBoxLeavesTheMenusAndWorksOnceBack) {
    ASSERT_NO_FATAL_FAILURE(caminotest::Recorre("logon"));
    host.ClearScript();
    Recorre({
        {"MnuIng", "FCaratula", "BCancel"},
        {"mnuModif", "FEligeIddt", "BCancel"},
        {"mnuSuprimir", "FEligeIddt", "BCancel"},
        {"MnuReimp", "frmReimpresion", "cmdCancel", ""},
        {"menuPostEmbarque", "FPostCar", "BCancel", ""},
        {"mnuConvLAPI2", "frmLAPI2", "cmdCancel", ""},
        {"mnuIngDbk", "frmIngDbk", "cmdSalir", ""},
        {"mnuRecDec", "FDdtModelo", "BCancel"},
        {"MnuBorrarDec", "FDdtModelo", "BCancel"},
        {"mnuConsCruceExp", "frmCruceExpo", "SCSalir", ""},
        {"MnuPagGar", "frmLiqMan", "cmdCancel", ""},
        // The reading's form reads nothing; the menus read once it ends.
        {"mnuInterLectArchivos", "frmRecupASCII_DDT", "BCancel", "VOR - Error", true,
         "Lectura de Archivos Finalizada"},
        {"MnuDescon", "", "", "VOR - Error", false, "",
         [] {
             EXPECT_EQ(Globales::gAduanaActual, "");
             EXPECT_TRUE(Estacion::Habilitado("MnuConex"));
             EXPECT_FALSE(Estacion::Habilitado("MnuDespa"));
         }},
    });
    Recorre({
        {"MnuConexClaveTit", "", "", "VOR - Error", false, "",
         Dice(host, "Funcionalidad no disponible")},
        {"MnuVersion", "frmVersion", "cmdOK"},
        {"mnuPasIC05aIC04", "frmIC05aIC04", "cmdSalir"},
        {"mnuTabAplic", "frmTablas", "cmdCancel", ""},
        {"mnuTabRef", "frmTablas", "cmdCancel", ""},
        {"mnuCopArch", "frmTablas", "cmdCancel", ""},
        {"MnuForTele", "frmTablas", "cmdCancel", ""},
        {"mnuDesdeArchivo", "frmImpArchivo", "cmdSalir"},
        {"MnuConex", "", "", "VOR - Error", false, "",
         [] {
             f().BMsgOk.UserClick();
             EXPECT_TRUE(Estacion::Habilitado("MnuDescon"));
             EXPECT_EQ(Globales::gAduanaActual, "001");
         },
         0,
         [this] {
             for (const PasoForma& p : Guion())
                 if (p.paso == "logon") host.OnModal(p.forma, p.accion);
         }},
    });
    {
        coretest::BaseCaida caida;
        Elige("MnuSalir");
    }
    EXPECT_EQ(puesto->fines(), 1);
    EXPECT_TRUE(forms::LoadedForms().empty());
}

}  // namespace
