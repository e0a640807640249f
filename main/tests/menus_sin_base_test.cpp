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

#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Menus.h"
#include "core/Registry.h"
#include "core/later/Farlo.h"
#include "core/testing/base_caida.h"
#include "declaration/FDdtModelo.h"
#include "items/frmBatch.h"
#include "qtui/qt_host.h"
#include "report/backend.h"
#include "retrieval/Reimpresion.h"
#include "retrieval/frmReimpresion.h"
#include "rt/folders.h"
#include "tables/frmTablas.h"
#include "tests/guion.h"
#include "tests/oficina.h"
#include "testsupport/customs_reimpresion.h"
#include "testsupport/process.h"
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
    // Questions it asks in both runs before it reads the database, answered Yes, and what
    // the broker answers after them (a name, a file).
    int preguntasAntes = 0;
    std::function<void()> responde = nullptr;
    // What the broker does on its form, in both runs, before he leaves it (when it is still
    // open).
    std::function<void(forms::Form&)> enLaForma = nullptr;
    // A key of the main window pressed instead of the menu (0: the menu).
    int tecla = 0;
};

class MenusSinBase : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const std::string why = testsupport::ServerUnavailable(); !why.empty())
            GTEST_SKIP() << why;
        puesto.emplace(testsupport::DbEngine::Server);
        // The officialisation's printed pages are drawn by Qt: its application once, the
        // scripted host current again.
        { qtui::QtHost qt; }
        for (const PasoForma& p : Guion()) host.OnModal(p.forma, p.accion);
    }
    void TearDown() override {
        report::InstallBackend(nullptr);
        host.ClearScript();
    }

    static FMain& f() { return FMain::Principal(); }
    static forms::Menu& Menu(const std::string& nombre) { return *f().FindMenu(nombre); }
    static std::map<std::string, bool> Habilitados() {
        std::map<std::string, bool> h;
        for (const auto& item : Menus::Estados()) h[item.nombre] = Menu(item.nombre).Enabled();
        return h;
    }
    // The command chosen as the broker does: its key, else its shortcut on the main window,
    // else its menu.
    static void Elige(const Orden& o) {
        if (o.tecla)
            f().UserKeyDown(o.tecla, 0);
        else
            Elige(o.menu);
    }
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
            SCOPED_TRACE(o.tecla ? "key " + std::to_string(o.tecla) : std::string(o.menu));
            ConElServidorParado(o);
            ConElServidorDeVuelta(o);
        }
    }
    // The command's form, when it opens: what the broker does on it, then he leaves it.
    void Forma(const Orden& o, bool& abierta) {
        if (*o.forma)
            host.OnModal(o.forma, [this, &o, &abierta](forms::Form& forma) {
                abierta = true;
                if (o.enLaForma) o.enLaForma(forma);
                if (forma.IsLoaded() && forma.Visible()) Pulsa(forma, o.sale);
            });
        for (int i = 0; i < o.preguntasAntes; ++i) host.Answer(forms::Answer::Yes);
        if (o.responde) o.responde();
    }
    void ConElServidorParado(const Orden& o) {
        host.ClearRecord();
        const auto antes = Habilitados();
        bool abierta = false;
        Forma(o, abierta);
        {
            coretest::BaseCaida caida;
            Elige(o);
        }
        EXPECT_EQ(abierta, *o.forma && (o.abreParado || !*o.titulo));
        const std::size_t cajas = static_cast<std::size_t>(o.preguntasAntes) +
                                  (*o.aviso ? 1u : 0u) + (*o.titulo ? 1u : 0u);
        ASSERT_EQ(host.Boxes().size(), cajas) << Junta(host.BoxTexts());
        if (*o.aviso) EXPECT_EQ(host.Boxes()[o.preguntasAntes].prompt, o.aviso);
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
        Forma(o, abierta);
        for (int i = 0; i < o.preguntas; ++i) host.Answer(forms::Answer::Yes);
        if (o.prepara) o.prepara();
        Elige(o);
        EXPECT_EQ(abierta, *o.forma != '\0');
        for (const auto& caja : host.Boxes()) EXPECT_NE(caja.title, "VOR - Error") << caja.prompt;
        if (o.funciono) o.funciono();
        EXPECT_TRUE(host.TakeProblems().empty());
        host.ClearScript();
    }

    // The officialisation's script, the server stopped (into `caida`) as its print begins.
    void ImprimeSinServidor(std::optional<coretest::BaseCaida>& caida) {
        for (const PasoForma& p : Guion()) {
            if (p.paso != "officialisation") continue;
            if (std::string(p.forma) != "frmNewImpresion") {
                host.OnModal(p.forma, p.accion);
                continue;
            }
            host.OnModal(p.forma, [&caida, accion = p.accion](forms::Form& forma) {
                caida.emplace();
                accion(forma);
            });
        }
    }

    testsupport::ScriptedHost host;
    report::RecordingBackend impresora;  // the reverse side's printer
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
// commands on it, then "&Terminar Tratamiento" closing it; opened again with its destination
// type asking for gross income, "Ingresos brutos"; with its general budget accepted, the
// commands of a declaration ready, "&Oficializar" the last.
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
    // The road's destination type asks for gross income while the declaration is opened again.
    puesto->tdb.Exec("UPDATE STA SET CSTAINGBT = 'S' WHERE ISTA = 'IC04'");
    host.Answer(forms::Answer::Yes);  // "desea hacer alguna modificación ?"
    ModificaDeclaracion(host, kIddtCamino);
    host.ClearScript();
    // The form shows what it could not load in its own box, and stays open for its
    // "&Cancelar".
    Recorre({{"MnuIngBr", "FIngBrutos", "cmdCancelar", "VOR", true}});
    puesto->tdb.Exec("UPDATE STA SET CSTAINGBT = 'N' WHERE ISTA = 'IC04'");
    // Certified and budgeted as on the road: the declaration is ready.
    for (const PasoForma& p : Guion())
        if (p.paso == "budget") host.OnModal(p.forma, p.accion);
    f().Comando("MnuCerPACORI");
    f().Comando("MnuPresupGen");
    host.ClearScript();
    Recorre({
        // The model's name is checked and the model stored by the name form's "&Aceptar".
        {.menu = "MnuGuardaDecMod",
         .forma = "FrmIngMod",
         .sale = "cmdCancel",
         .abreParado = true,
         .funciono = [this] { EXPECT_EQ(puesto->tdb.Count("DDT_MOD"), 1); },
         .enLaForma =
             [](forms::Form& forma) {
                 auto& nombre = static_cast<declaration::FrmIngMod&>(forma);
                 nombre.dqnName.SetFocus();
                 nombre.dqnName.SetText("MODELO1");
                 nombre.cmdOk.UserClick();
             }},
        {.menu = "MnuOfic",
         .funciono =
             [] {
                 EXPECT_EQ(Globales::gIdOficial, kOficial);
                 EXPECT_EQ(Globales::gIddt, "");
                 EXPECT_TRUE(Estacion::Habilitado("MnuDescon"));
             },
         .prepara =
             [this] {
                 for (const PasoForma& p : Guion())
                     if (p.paso == "officialisation") host.OnModal(p.forma, p.accion);
                 host.AnswerInput("Oficializada");  // the stored print file's description
             }},
    });
}

// The server stopped while the officialisation prints: each of the broker's gestures in the
// print dialog shows one box saying what to check ("&Imprimir" the print's, "&Salir" the first
// step after the print that fails, the steps after it telling nothing more); the declaration
// is officialised and no longer open, so the menus its failing steps leave are those of no
// declaration (none of the declaration's commands on, a new one within reach), and once the
// server is back a new declaration's cover opens.
TEST_F(MenusSinBase, TheServerStoppedDuringTheOfficialisationsPrintLeavesTheMenusOfNoDeclaration) {
    ASSERT_NO_FATAL_FAILURE(caminotest::Recorre("budget"));
    host.ClearScript();
    std::optional<coretest::BaseCaida> caida;
    std::vector<testsupport::ShownBox> imprimir;
    for (const PasoForma& p : Guion()) {
        if (p.paso != "officialisation") continue;
        if (std::string(p.forma) != "frmNewImpresion") {
            host.OnModal(p.forma, p.accion);
            continue;
        }
        host.OnModal(p.forma, [this, &caida, &imprimir](forms::Form& forma) {
            auto& d = static_cast<print::frmNewImpresion&>(forma);
            caida.emplace();
            d.chkImprimirArchivo.SetValue(forms::check::Checked);
            host.ClearRecord();
            d.cmdImprimir.UserClick();
            imprimir = host.Boxes();
            host.ClearRecord();
            Pulsa(forma, "cmdCancelar");
        });
    }
    Elige("MnuOfic");
    ASSERT_TRUE(caida.has_value()) << "the print dialog did not open";
    EXPECT_EQ(Globales::gIdOficial, kOficial);
    EXPECT_EQ(Globales::gIddt, "");
    const auto unaCaja = [](const std::vector<testsupport::ShownBox>& cajas) {
        std::vector<std::string> textos;
        for (const auto& caja : cajas) textos.push_back("[" + caja.title + "] " + caja.prompt);
        ASSERT_EQ(cajas.size(), 1u) << Junta(textos);
        EXPECT_NE(cajas[0].prompt.find(kPista), std::string::npos) << cajas[0].prompt;
    };
    {
        SCOPED_TRACE("Imprimir");
        unaCaja(imprimir);
        // The box every other window shows for the server out of reach, as the item's and the
        // cover's: its title, and "Error: n (description. what to check)".
        ASSERT_FALSE(imprimir.empty());
        EXPECT_EQ(imprimir[0].title, "VOR - Error");
        EXPECT_EQ(imprimir[0].prompt.rfind("Error: -2147467259 (Description: ", 0), 0u)
            << imprimir[0].prompt;
        EXPECT_TRUE(imprimir[0].prompt.ends_with(" en la red.)")) << imprimir[0].prompt;
    }
    {
        SCOPED_TRACE("Salir");
        unaCaja(host.Boxes());
        ASSERT_FALSE(host.Boxes().empty());
        EXPECT_EQ(host.Boxes()[0].title, "VOR - Error");
        EXPECT_EQ(host.Boxes()[0].prompt.rfind("Error: ", 0), 0u) << host.Boxes()[0].prompt;
    }
    for (const auto& item : Menus::Estados())
        if (item.estados[Menus::kDesconectado] == '0' && item.estados[Menus::kConectado] == '0')
            EXPECT_FALSE(Menu(item.nombre).Enabled()) << item.nombre;
    for (const char* menu : {"MnuIng", "mnuModif", "MnuDescon", "MnuReimp"})
        EXPECT_TRUE(Menu(menu).IsAvailable()) << menu;
    EXPECT_TRUE(Menu("MnuSalir").IsAvailable());
    EXPECT_TRUE(host.TakeProblems().empty());
    caida.reset();
    host.ClearScript();
    host.ClearRecord();

    bool abierta = false;
    host.OnModal("FCaratula", [this, &abierta](forms::Form& forma) {
        abierta = true;
        Pulsa(forma, "BCancel");
    });
    Elige("MnuIng");
    EXPECT_TRUE(abierta);
    for (const auto& caja : host.Boxes()) EXPECT_NE(caja.title, "VOR - Error") << caja.prompt;
    EXPECT_TRUE(Menu("MnuIng").IsAvailable());
    EXPECT_FALSE(Menu("MnuOfic").Enabled());
}

// The server stopped while the officialisation prints, as above: the local copy's delete
// fails, and the copy stays held by this workstation. Once the server is back the first
// thing the broker does on this workstation ends the officialisation (the copy deleted, its
// mark gone), without F5 or a restart; then another workstation, a process of its own on
// the same database, reprints the declaration, and so does this one, through its form.
// Before, the other was shown this workstation's holder box (it had nothing open) and this
// one "ya existe en la base local: no se recupera", until a restart.
TEST_F(MenusSinBase, TheCopyALostPrintLeftIsReprintedOnBothWorkstationsOnceTheServerIsBack) {
    ASSERT_NO_FATAL_FAILURE(caminotest::Recorre("budget"));
    host.ClearScript();
    std::optional<coretest::BaseCaida> caida;
    ImprimeSinServidor(caida);
    host.AnswerInput("Oficializada");
    Elige("MnuOfic");
    ASSERT_TRUE(caida.has_value()) << "the print dialog did not open";
    ASSERT_EQ(Globales::gIdOficial, kOficial);
    // The window's title names no declaration, as the menus do.
    EXPECT_EQ(FMain::Principal().Caption().find(kIddtCamino), std::string::npos)
        << FMain::Principal().Caption();
    caida.reset();
    host.ClearScript();
    ASSERT_EQ(puesto->tdb.Count("DDT", "IDDT = ? AND CDDTTEKALID = ?", {kIddtCamino, kTekalId}), 1);
    // The reprint service serves the declaration as its officialisation left it.
    const testsupport::Oficializada& o = puesto->farlos.Fixture().declaraciones.at(kIddtCamino);
    testsupport::Reimpresiones nrec(puesto->server);
    nrec.Agrega(testsupport::DesdeSubidas(puesto->subidas.Recibidas(), kIddtCamino,
                                          {o.idOfic, o.canal, o.ramo, o.fecha, "OFI"}));
    puesto->provider.Answer("ROFC!", "OK");

    // The broker's next command on this workstation (a new cover, left).
    host.ClearRecord();
    host.OnModal("FCaratula",
                 [](forms::Form& forma) { static_cast<FCaratula&>(forma).BCancel.UserClick(); });
    Elige("MnuIng");
    EXPECT_EQ(puesto->tdb.Count("DDT"), 0) << "the officialised copy is still there";
    host.ClearScript();

    // The other workstation reprints it, this one connected meanwhile.
    testsupport::process::Child otro([this](testsupport::process::Child& yo) {
        later::Farlo::TekalId.Install([] { return std::string("TK-0002"); });
        auto propia = std::make_shared<CDataBase>();
        propia->SetOperDate(Globales::DataBase().OperDate());
        if (!propia->OpenDB("")) return 1;
        Globales::SetDataBase(propia);
        FMain::Principal().TekalSp().SetConnectionString(propia->GetSConnectAdo("", "", "", ""));
        host.ClearRecord();
        std::string c, r, f, e;
        const bool traida = Reimpresion::ReimprimirDeclaracion(kOficial, c, r, f, e);
        std::string cajas;
        for (const std::string& caja : host.BoxTexts()) cajas += caja + "\n";
        yo.Send(std::string(traida ? "si" : "no") + " " + cajas);
        if (traida) Catalogo::BorraDetallado(kOficial, Reimpresion::UltimoIddt());
        return 0;
    });
    EXPECT_EQ(otro.Receive(), "si ");
    EXPECT_EQ(otro.Wait(), 0);
    EXPECT_EQ(puesto->tdb.Count("DDT"), 0);

    // And this workstation, through its form: retrieved, printed, deleted again.
    bool reimpresa = false;
    host.ClearRecord();
    host.OnModal("frmReimpresion", [](forms::Form& w) {
        auto& r = static_cast<frmReimpresion&>(w);
        r.dqnID.SetFocus();
        r.UserType(kOficial);
        r.UserPressKey(forms::key::Return);
        if (r.IsLoaded() && r.Visible()) r.cmdCancel.UserClick();
    });
    host.OnModal("frmNewImpresion", [&](forms::Form& w) {
        auto& d = static_cast<print::frmNewImpresion&>(w);
        reimpresa = true;
        EXPECT_EQ(puesto->tdb.Count("ART", "IDDT = ?", {kIddtCamino}), 2);
        d.chkImprimirArchivo.SetValue(forms::check::Checked);
        d.cmdImprimir.Press();
        d.cmdCancelar.Press();
    });
    host.AnswerInput("Reimpresa");
    Elige("MnuReimp");
    EXPECT_TRUE(reimpresa);
    EXPECT_EQ(host.BoxTexts(), std::vector<std::string>{});
    EXPECT_EQ(puesto->tdb.Count("DDT"), 0);
    EXPECT_TRUE(host.TakeProblems().empty());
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

// One line of the table chooser ticked, then "&Aceptar" (with its questions and its
// progress form).
std::function<void(forms::Form&)> Marca(testsupport::ScriptedHost& host, const std::string& tabla) {
    return [&host, tabla](forms::Form& forma) {
        host.OnModal("FrmPrgAux", [](forms::Form&) {});
        auto& t = static_cast<frmTablas&>(forma);
        int linea = -1;
        for (int i = 0; i < t.lstTablas.ListCount(); ++i)
            if (t.lstTablas.List(i).ends_with("[ " + tabla + " ]")) linea = i;
        ASSERT_GE(linea, 0) << tabla;
        t.lstTablas.UserToggleCheck(linea);
        t.cmdAcep.Press();
    };
}

// Connected without a declaration, at an office that gives cargo notices: the commands
// there, then "&Desconexión"; disconnected: the commands there, then the card logon, now as
// a free-zone agent; connected so: the free-zone commands; and "&Salir" ends the program
// with the server stopped.
TEST_F(MenusSinBase,
       EveryCommandConnectedAndDisconnectedShowsOneBoxLeavesTheMenusAndWorksOnceBack) {
    // Every office gives cargo notices, as the download brings the offices at the logon.
    std::vector<std::string> bur = puesto->tablas.Lineas("BUR");
    for (std::string& linea : bur) linea += &linea == &bur.front() ? "CBURAVC@" : "S@";
    puesto->tablas.Tabla("BUR", bur);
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
        {"mnuAvisoCarga", "frmAvCarga", "BCancel", ""},
        {"mnuRecDec", "FDdtModelo", "BCancel"},
        {"MnuBorrarDec", "FDdtModelo", "BCancel"},
        {"mnuConsCruceExp", "frmCruceExpo", "SCSalir", ""},
        {"MnuPagGar", "frmLiqMan", "cmdCancel", ""},
        // The context key: the office's description, then the "&Destinación" menu.
        {.menu = "",
         .funciono =
             [this] {
                 ASSERT_EQ(host.Popups().size(), 1u);
                 EXPECT_EQ(host.Popups().front().menu, "MnuDespa");
             },
         .tecla = forms::key::Apps},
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
    const std::string bak = Registry::RegGetBak(Globales::gAppKey);
    const std::string archivo =
        (bak.empty() ? rt::folders::Backup().string() + "/" : bak) + "Copia.zip";
    Recorre({
        {"MnuConexClaveTit", "", "", "VOR - Error", false, "",
         Dice(host, "Funcionalidad no disponible")},
        {"MnuVersion", "frmVersion", "cmdOK"},
        {"mnuPasIC05aIC04", "frmIC05aIC04", "cmdSalir"},
        // The backup asks its two questions and the name, then reads the database.
        {.menu = "MnuCopiaResg",
         .funciono = Dice(host, "La Copia de Resguardo se ha realizado con éxito."),
         .preguntasAntes = 2,
         .responde = [this] { host.AnswerInput("Copia"); }},
        // The restore asks its question and the archive, unpacks it, then writes the tables.
        {.menu = "MnuRecResg",
         .funciono =
             Dice(host, "La Recuperación de la Copia de Resguardo se ha realizado con éxito."),
         .preguntasAntes = 1,
         .responde = [this, archivo] { host.AnswerFile(archivo); }},
        // The table chooser reads nothing; its "&Aceptar" does, after the questions that read
        // nothing (the second of the application tables reads its text), and the chooser
        // stays open for its "&Cancelar".
        {.menu = "mnuTabAplic",
         .forma = "frmTablas",
         .sale = "cmdCancel",
         .abreParado = true,
         .preguntas = 1,
         .preguntasAntes = 1,
         .enLaForma = Marca(host, "KIIM")},
        {.menu = "mnuTabRef",
         .forma = "frmTablas",
         .sale = "cmdCancel",
         .abreParado = true,
         .preguntasAntes = 1,
         .enLaForma = Marca(host, "DHA")},
        {.menu = "mnuCopArch",
         .forma = "frmTablas",
         .sale = "cmdCancel",
         .abreParado = true,
         .funciono = Dice(host, "Las copias se han realizado con éxito."),
         .enLaForma = Marca(host, "DHA")},
        {.menu = "MnuForTele",
         .forma = "frmTablas",
         .sale = "cmdCancel",
         .abreParado = true,
         .enLaForma = Marca(host, "DHA")},
        {"mnuDesdeArchivo", "frmImpArchivo", "cmdSalir"},
        // The reverse side reads nothing: the number of copies, then the print.
        {.menu = "mnuDeReversos",
         .titulo = "",
         .funciono =
             [this] {
                 ASSERT_EQ(impresora.jobs.size(), 2u);
                 for (const report::PrintJob& j : impresora.jobs)
                     EXPECT_EQ(j.title, "ReversoLaser");
             },
         .responde =
             [this] {
                 report::InstallBackend(&impresora);
                 host.AnswerInput("1");
             }},
        // The context key: the office's description, then the card logon (left).
        {.menu = "", .forma = "FIngresTarj", .sale = "BCancel", .tecla = forms::key::Apps},
        {"MnuConex", "", "", "VOR - Error", false, "",
         [] {
             f().BMsgOk.UserClick();
             EXPECT_TRUE(Estacion::Habilitado("MnuDescon"));
             EXPECT_EQ(Globales::gAduanaActual, "001");
         },
         0,
         [this] {
             puesto->farlos.Fixture().despachantes[kCuitDespachante].habilitado = "ZF";
             for (const PasoForma& p : Guion())
                 if (p.paso == "logon") host.OnModal(p.forma, p.accion);
         }},
    });
    Recorre({
        {"mnuPreDdt", "frmPreDdt", "BPrezfSalir", ""},
        {"mnuAnuDdt", "frmAnuDdt", "BAnuzfSalir", ""},
        {"mnuHistorico", "frmHistorico", "BConzfSalir", ""},
        {"mnuPorDeposito", "frmMercaderia", "BConzfSalir", ""},
        {"mnuPorPosicion", "frmMercaderia", "BConzfSalir", ""},
    });
    {
        coretest::BaseCaida caida;
        Elige("MnuSalir");
    }
    EXPECT_EQ(puesto->fines(), 1);
    EXPECT_TRUE(forms::LoadedForms().empty());
}

}  // namespace
