// The road's workstation on the office's database server with its declaration open, when
// another workstation takes it meanwhile (it found this one gone), releases it after its
// change, or deletes it: the broker's next store (an item through its form, the cover
// through its form) writes nothing to it, one box says why, and the declaration ends: its
// windows closed, no declaration, the menus and the title for none.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ado/connection.h"
#include "ado/sql.h"
#include "core/Catalogo.h"
#include "core/MarcaPropia.h"
#include "core/Menus.h"
#include "core/Registry.h"
#include "core/later/TekalOfic.h"
#include "core/testing/apartado.h"
#include "db/declaration_tables.h"
#include "declaration/FDdtModelo.h"
#include "qtui/extension.h"
#include "qtui/qt_host.h"
#include "report/backend.h"
#include "tables/testing/restauracion_ajena.h"
#include "tests/guion.h"
#include "testsupport/customs_consddt.h"
#include "testsupport/customs_reimpresion.h"
#include "testsupport/process.h"
#include "testsupport/scripted_host.h"
#include "upload/Install.h"
#include "upload/TekalOfic.h"
#include "upload/frmDecOfic.h"

namespace {

using namespace caminotest;
namespace proc = testsupport::process;

constexpr const char* kOtro = "TK-OTRO";

// What the other workstation does with the declaration.
enum class Otro { Toma, TomaYLibera, Borra };

class Cerco : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Arranca("cover"));
        if (!IsSkipped()) ASSERT_EQ(Globales::gIddt, kIddtCamino);
    }
    // The road walked up to and including the step `hasta` (the logon, the cover or the
    // first item).
    void Arranca(const char* hasta) {
        if (const std::string why = testsupport::ServerUnavailable(); !why.empty())
            GTEST_SKIP() << why;
        puesto.emplace(testsupport::DbEngine::Server);
        { qtui::QtHost qt; }
        hasta_ = hasta;
        Guia({"logon"});
        ASSERT_NO_FATAL_FAILURE(Recorre("logon"));
        host.ClearScript();
        ASSERT_NO_FATAL_FAILURE(Anota());
        Declara();
    }
    // The road's form steps of those steps scripted.
    void Guia(const std::vector<std::string>& pasos) {
        for (const PasoForma& p : Guion())
            if (std::find(pasos.begin(), pasos.end(), p.paso) != pasos.end())
                host.OnModal(p.forma, p.accion);
    }
    // The road's steps after the logon up to and including `hasta_`, their forms scripted.
    void Declara() {
        Guia({"cover", "item1"});
        for (const auto& [paso, menu] : Comandos()) {
            if (hasta_ == "logon") break;
            if (paso == "logon") continue;
            FMain::Principal().Comando(menu);
            if (paso == hasta_) break;
        }
        host.ClearScript();
        host.ClearRecord();
    }
    // What the steps after the logon write, as the logon left it: the declaration's tables
    // (empty then) and the local numbering.
    void Anota() {
        auto& tdb = puesto->tdb;
        tablas_ = {"DDT"};
        for (const auto* lista : {&db::DeclarationTables(), &db::ItemTables()})
            for (const db::DeclarationTable& t : *lista)
                if (ado::sql::TableExists(tdb.Conn(), t.table)) tablas_.push_back(t.table);
        for (const std::string& t : tablas_) ASSERT_EQ(tdb.Count(t), 0) << t;
        numero_ = tdb.Scalar("SELECT CPRMVAL FROM PRM WHERE CPRMPARAM = 'NroInt'");
    }
    void TearDown() override {
        otro_.reset();
        report::InstallBackend(nullptr);
        host.ClearScript();
    }

    // The road walked again from the logon for the next case, on the same workstation and
    // database: the declaration the case left ended ("Terminar" when it is still open), its
    // rows deleted and the local numbering as the logon left it, then the declaration
    // entered again as the first walk entered it (the same identifier, this workstation's
    // from the commit of its cover). false when it could not be walked.
    bool DeNuevo() {
        otro_.reset();
        report::InstallBackend(nullptr);
        host.ClearScript();
        host.ClearRecord();
        if (!Globales::gIddt.empty()) FMain::Principal().Comando("MnuTerminar");
        if (!Globales::gIddt.empty() || MarcaPropia::Perdida()) {
            ADD_FAILURE() << "the declaration " << Globales::gIddt << " did not end";
            return false;
        }
        auto& tdb = puesto->tdb;
        for (const std::string& t : tablas_) tdb.Exec("DELETE FROM " + t);
        if (numero_.IsNull() || numero_.IsEmpty())
            tdb.Exec("DELETE FROM PRM WHERE CPRMPARAM = 'NroInt'");
        else
            tdb.Exec("UPDATE PRM SET CPRMVAL = ? WHERE CPRMPARAM = 'NroInt'", {numero_});
        Declara();
        if (hasta_ == "logon" || Globales::gIddt == kIddtCamino) return !HasFatalFailure();
        ADD_FAILURE() << "the road walked again opened \"" << Globales::gIddt << "\"";
        return false;
    }
    // The other workstation, connected under its own identifier: it writes its mark over
    // the declaration (a take that found this workstation gone), then clears it again or
    // deletes the declaration, and stays connected. `corte`: meanwhile this workstation is
    // away, as a cut network keeps it (its sessions ended, the server letting none in), and
    // back once the other has done; its next call takes its hold again.
    void OtroPuesto(Otro que, bool corte = false) {
        // This workstation's sessions as they are before the other one connects.
        std::optional<coretest::Apartado> apartado;
        if (corte) apartado.emplace();
        const std::string texto = puesto->tdb.ConnText() + "WSID=" + kOtro + ";";
        otro_ = std::make_unique<proc::Child>([texto, que](proc::Child& yo) {
            MarcaPropia::Quita();  // another workstation: nothing of this one's declaration
            auto c = ado::Connection::Create();
            c->Open(texto);
            yo.Send("conectado");
            if (yo.Receive() != "toma") return;
            auto ejecuta = [&](const std::string& sql) {
                c->Execute(sql, nullptr, ado::adCmdText | ado::adExecuteNoRecords);
            };
            const std::string donde = std::string(" WHERE IDDTEXT = '") + kIddtCamino + "'";
            ejecuta(std::string("UPDATE DDT SET CDDTTEKALID = '") + kOtro + "'" + donde);
            if (que == Otro::TomaYLibera) ejecuta("UPDATE DDT SET CDDTTEKALID = NULL" + donde);
            if (que == Otro::Borra) ejecuta("DELETE FROM DDT" + donde);
            yo.HaltAt("hecho");
        });
        ASSERT_EQ(otro_->Receive(), "conectado");
        if (apartado) apartado->Aparta();
        otro_->Send("toma");
        const std::string hecho = otro_->Receive();
        if (apartado) apartado->Vuelve();
        ASSERT_EQ(hecho, "hecho");
    }
    static std::string Caja(Otro que) {
        const std::string la = std::string("La Destinación: ") + kIddtCamino;
        if (que == Otro::Toma)
            return la + " está siendo utilizada por otro usuario\r\nTekalID: " + kOtro +
                   "\r\nEl puesto " + kOtro + " la tiene abierta en este momento.";
        return la +
               " fue tomada o borrada por otro puesto mientras tanto: este puesto ya no "
               "la tiene.";
    }
    // The declaration's rows as this workstation left them: its cover's amounts and mark,
    // and its items.
    std::string Filas() {
        std::string filas;
        for (const char* sql : {"SELECT COUNT(*) FROM DDT WHERE IDDTEXT = ?",
                                "SELECT MDDTFOB FROM DDT WHERE IDDTEXT = ?",
                                "SELECT CDDTTEKALID FROM DDT WHERE IDDTEXT = ?",
                                "SELECT COUNT(*) FROM ART WHERE ? IS NOT NULL"}) {
            const rt::Variant v = puesto->tdb.Scalar(sql, {kIddtCamino});
            filas += (v.IsNull() || v.IsEmpty() ? std::string("NULL") : v.ToString()) + "|";
        }
        return filas;
    }
    // One box, the holder's or the loss's; no window left; no declaration.
    void Terminada(Otro que) {
        ASSERT_EQ(host.Boxes().size(), 1u) << Junta(host.BoxTexts());
        EXPECT_EQ(host.Boxes()[0].prompt, Caja(que));
        EXPECT_EQ(host.Boxes()[0].title, "VOR");
        EXPECT_TRUE(
            forms::LoadedForms().empty() ||
            (forms::LoadedForms().size() == 1 && forms::LoadedForms()[0] == &FMain::Principal()));
        EXPECT_EQ(Globales::gIddt, "");
        EXPECT_FALSE(FMain::Principal().FindMenu("MnuIngItem")->Enabled());
        EXPECT_FALSE(FMain::Principal().FindMenu("MnuTerminar")->Enabled());
        EXPECT_TRUE(FMain::Principal().FindMenu("MnuIng")->IsAvailable());
        EXPECT_EQ(FMain::Principal().Caption().find(kIddtCamino), std::string::npos)
            << FMain::Principal().Caption();
        EXPECT_FALSE(MarcaPropia::Perdida());
        EXPECT_TRUE(host.TakeProblems().empty());
    }

    testsupport::ScriptedHost host;
    std::optional<Puesto> puesto;
    std::unique_ptr<proc::Child> otro_;
    std::string hasta_;
    std::vector<std::string> tablas_;  // the declaration's tables
    rt::Variant numero_;               // the local numbering the logon left
};

const Otro kCasos[] = {Otro::Toma, Otro::TomaYLibera, Otro::Borra};
const char* Nombre(Otro que) {
    return que == Otro::Toma          ? "taken"
           : que == Otro::TomaYLibera ? "taken and released"
                                      : "deleted";
}

// An item entered through its form (F7): typed and budgeted; meanwhile the other
// workstation acts; "Aceptar".
TEST_F(Cerco, AnItemStoredAfterAnotherWorkstationTookTheDeclarationWritesNothing) {
    for (Otro que : kCasos) {
        SCOPED_TRACE(Nombre(que));
        if (que != kCasos[0] && !DeNuevo()) return;
        const std::string antes = Filas();
        std::string tomada;
        std::vector<PasoForma> pasos;
        Item(pasos, "item1", "600", "10", "25", [this, que, &tomada] {
            host.ClearRecord();
            ASSERT_NO_FATAL_FAILURE(OtroPuesto(que));
            tomada = Filas();
        });
        for (const PasoForma& p : pasos) host.OnModal(p.forma, p.accion);
        FMain::Principal().Comando("MnuIngItem");
        ASSERT_FALSE(tomada.empty()) << "the item form did not get to Aceptar";
        EXPECT_EQ(Filas(), tomada);
        EXPECT_EQ(tomada.substr(0, 7), que == Otro::Borra ? "0|NULL|" : antes.substr(0, 7));
        Terminada(que);
    }
}

// The cover changed through its form ("Modificar Destinación" on the declaration open)
// while the other workstation takes it, with this one connected or away (the network cut)
// and back: "Aceptar" or "Almacenar" writes nothing, its one box, and the program goes on
// with the declaration ended. Before, "Almacenar" ended the program with "Error Fatal de
// Acceso a Datos".
TEST_F(Cerco, ACoverSavedAfterAnotherWorkstationTookTheDeclarationWritesNothing) {
    struct Boton {
        const char* nombre;
        forms::CommandButton& (*boton)(FCaratula&);
    };
    const Boton botones[] = {
        {"Aceptar", [](FCaratula& c) -> forms::CommandButton& { return c.BOk; }},
        {"Almacenar", [](FCaratula& c) -> forms::CommandButton& { return c.BAlmacenar; }}};
    bool primero = true;
    for (const Boton& b : botones)
        for (const bool corte : {false, true})
            for (Otro que : kCasos) {
                SCOPED_TRACE(std::string(b.nombre) +
                             (corte ? ", the network cut and back, " : ", ") + Nombre(que));
                if (!primero && !DeNuevo()) return;
                primero = false;
                std::string antes;
                bool pulsado = false;
                host.Answer(forms::Answer::Yes);  // VerifModifDDT's question, if it asks
                host.OnModal("FCaratula", [&, this](forms::Form& w) {
                    auto& c = static_cast<FCaratula&>(w);
                    host.ClearRecord();  // the question that led here
                    Escribe(c.AcMddtfob, "2000");
                    ASSERT_NO_FATAL_FAILURE(OtroPuesto(que, corte));
                    antes = Filas();
                    if (!c.IsLoaded() || !c.Visible()) return;
                    pulsado = true;
                    b.boton(c).UserClick();
                });
                FMain::Principal().Comando("mnuModif");
                host.ClearScript();
                ASSERT_FALSE(antes.empty()) << "the cover did not open";
                EXPECT_TRUE(pulsado);
                EXPECT_EQ(Filas(), antes);
                Terminada(que);
            }
}

// The loss found by the check of the first call once this workstation is back (the other
// took the declaration while it was away), in a gesture on a form of the declaration: a
// field's leaving, an item's "Aceptar" after its budget, the cover's "Aceptar", and a model's
// save, whose routine shows its own box built from the refusal. Each gesture runs as the Qt
// host hands it over, inside its guard: one box, the declaration ends, and nothing raises the
// loss again out of the gesture, so the guard is never reached and writes nothing.
TEST_F(Cerco, TheLossFoundOnceBackIsRaisedOnceAndNeverReachesTheEventHandlersGuard) {
    struct Gesto {
        const char *nombre, *menu, *forma;
        std::function<void(forms::Form&)> antes, gesto;
    };
    const auto item = [](forms::Form& w) -> items::FItem& { return static_cast<items::FItem&>(w); };
    const Gesto gestos[] = {
        {"an item's field left", "MnuIngItem", "FItem",
         [&](forms::Form& w) {
             EXPECT_TRUE(Escribe(item(w).AcCarttyp, "A"));
             EXPECT_TRUE(Escribe(item(w).AcIespnce, kPosicion));
             EXPECT_TRUE(Escribe(item(w).AcCartuso, "N"));
             item(w).AcCartpayori.SetFocus();
             item(w).AcCartpayori.SetText("310");
         },
         [&](forms::Form& w) { w.UserPressKey(forms::key::Tab); }},
        {"an item's Aceptar after its budget", "MnuIngItem", "FItem",
         [&](forms::Form& w) {
             auto& it = item(w);
             for (const auto& [campo, texto] : {std::pair{&it.AcCarttyp, "A"},
                                                {&it.AcIespnce, kPosicion},
                                                {&it.AcCartuso, "N"},
                                                {&it.AcCartpayori, "310"},
                                                {&it.AcMartfob, "600"},
                                                {&it.AcCartuntdcl, "07"},
                                                {&it.AcQartuntdcl, "10"},
                                                {&it.AcQartuntest, "10"},
                                                {&it.AcQartkgrnet, "25"}})
                 EXPECT_TRUE(Escribe(*campo, texto)) << campo->Name();
             it.BPresup.UserClick();
         },
         [&](forms::Form& w) { item(w).BOk.UserClick(); }},
        {"the cover's Aceptar", "mnuModif", "FCaratula",
         [](forms::Form& w) { Escribe(static_cast<FCaratula&>(w).AcMddtfob, "2000"); },
         [](forms::Form& w) { static_cast<FCaratula&>(w).BOk.UserClick(); }},
        {"a model's save", "MnuGuardaDecMod", "FrmIngMod",
         [](forms::Form& w) {
             auto& nombre = static_cast<declaration::FrmIngMod&>(w);
             nombre.dqnName.SetFocus();
             nombre.dqnName.SetText("MODELO1");
         },
         [](forms::Form& w) { static_cast<declaration::FrmIngMod&>(w).cmdOk.UserClick(); }},
    };
    for (const Gesto& g : gestos) {
        SCOPED_TRACE(g.nombre);
        if (&g != &gestos[0] && !DeNuevo()) return;
        int guardia = 0;
        std::string errores;
        bool hecho = false;
        if (std::string(g.menu) == "mnuModif") host.Answer(forms::Answer::Yes);  // VerifModifDDT
        for (const PasoForma& p : Guion())
            if (p.forma == "frmPresup" && p.paso == "item1") host.OnModal(p.forma, p.accion);
        host.OnModal(g.forma, [&](forms::Form& w) {
            g.antes(w);
            host.ClearRecord();
            ASSERT_NO_FATAL_FAILURE(OtroPuesto(Otro::Toma, true));
            testing::internal::CaptureStderr();
            qtui::Guarded([&] {
                try {
                    g.gesto(w);
                } catch (...) {
                    ++guardia;
                    throw;
                }
            });
            errores = testing::internal::GetCapturedStderr();
            hecho = true;
            if (w.IsLoaded()) ADD_FAILURE() << w.Name() << " stays open";
        });
        FMain::Principal().Comando(g.menu);
        host.ClearScript();
        ASSERT_TRUE(hecho) << g.forma << " did not open";
        EXPECT_EQ(guardia, 0);
        EXPECT_EQ(errores.find("unhandled error"), std::string::npos) << errores;
        Terminada(Otro::Toma);
    }
}

// Another workstation restores a backup that holds the declaration as this one holds it (its
// rows, its mark), with the backup's tables in either order (the items ahead of DDT, as the
// catalogue lists them, or DDT first), and stops in its transaction once it has emptied the
// first; meanwhile the broker stores an item, or the cover through "Aceptar" or "Almacenar".
// The store waits for the whole restore and then goes on the declaration as restored: stored,
// no box, the program going on. Before, with the items first the two ended with "deadlock
// detected" (the store held the declaration's row and came to its items, the restore held the
// items and came to the row), and with DDT first the store was told the declaration was taken
// or deleted. The statuses are invalid already, as the restore leaves them, so that what
// "Almacenar" read before the restore is still what it finds when it writes; with them still
// valid (the last round), what it read the restore changed under it: one box says to try
// again, the form stays, and the next press stores.
class CercoConItem : public Cerco {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Arranca("item1"));
        if (!IsSkipped()) ASSERT_EQ(Globales::gIddt, kIddtCamino);
    }
};

TEST_F(CercoConItem, BesideARestoreOfTheDeclarationAsHeldAStoreWaitsForItAndGoesOn) {
    enum class Gesto { Item, Aceptar, Almacenar };
    const struct {
        const char* nombre;
        Gesto gesto;
        bool validos;  // the statuses still valid, as the restore does not leave them
    } gestos[] = {{"an item's Aceptar", Gesto::Item, false},
                  {"the cover's Aceptar", Gesto::Aceptar, false},
                  {"the cover's Almacenar", Gesto::Almacenar, false},
                  {"the cover's Almacenar, statuses valid", Gesto::Almacenar, true}};
    bool primero = true;
    for (const auto& g : gestos)
        for (const bool ddtPrimero : {false, true}) {
            SCOPED_TRACE(std::string(g.nombre) + (ddtPrimero ? ", DDT first" : ", items first"));
            if (!primero && !DeNuevo()) return;
            primero = false;
            auto& tdb = puesto->tdb;
            if (!g.validos) {
                tdb.Exec("UPDATE DDT SET CDDTSTUDEV = 'I', CDDTSTUBUL = 'I', CDDTSTUSGG = 'I'");
                tdb.Exec("UPDATE ART SET CARTETA = 'I', CARTSTUDEV = 'I'");
            }
            // The backup: every table of the restore, as the declaration is now.
            std::vector<std::string> tablas, claves, miembros;
            ::Catalogo::ListaTablas(tablas, claves, 3);
            if (ddtPrimero) miembros.push_back("DDT");
            for (const std::string& t : tablas)
                if (!(ddtPrimero && t == "DDT") && ado::sql::TableExists(tdb.Conn(), t))
                    miembros.push_back(t);
            const auto carpeta = tdb.Root().Path() / "archivo";
            std::filesystem::create_directories(carpeta);
            for (const std::string& t : miembros)
                tdb.Query("SELECT * FROM " + t)->Save((carpeta / t).string());
            const std::string antes = Filas();
            ASSERT_EQ(antes, std::string("1|1000|") + kTekalId + "|1|");
            std::optional<tablastest::RestauracionAjena> otra;
            const auto restaura = [&] {
                host.ClearRecord();
                otra.emplace(host, carpeta.string(), miembros, miembros[0]);
                ASSERT_TRUE(otra->Parada());
            };
            std::vector<PasoForma> pasos;
            if (g.gesto == Gesto::Item) {
                Item(pasos, "item2", "400", "10", "25", restaura);
                for (const PasoForma& p : pasos) host.OnModal(p.forma, p.accion);
                FMain::Principal().Comando("MnuIngItem");
            } else {
                host.Answer(forms::Answer::Yes);  // VerifModifDDT's question, if it asks
                host.OnModal("FCaratula", [&](forms::Form& w) {
                    auto& c = static_cast<FCaratula&>(w);
                    Escribe(c.AcMddtfob, "2000");
                    ASSERT_NO_FATAL_FAILURE(restaura());
                    (g.gesto == Gesto::Aceptar ? c.BOk : c.BAlmacenar).UserClick();
                    // Told to try again, the form still open: the next press stores.
                    if (g.validos && !host.BoxTexts().empty()) c.BAlmacenar.UserClick();
                });
                FMain::Principal().Comando("mnuModif");
            }
            host.ClearScript();
            ASSERT_TRUE(otra) << "the store was not reached";
            EXPECT_EQ(otra->Resultado(), "restaurada");
            std::vector<std::string> cajas = host.BoxTexts();
            if (g.validos && cajas.size() == 1) {
                EXPECT_NE(cajas[0].find("vuelva a intentarlo"), std::string::npos) << cajas[0];
                cajas.clear();
            }
            EXPECT_EQ(cajas, std::vector<std::string>{});
            EXPECT_FALSE(MarcaPropia::Perdida());
            // The declaration as restored with the store on it: the cover's amount, its mark
            // (let go by "Almacenar"), one item more for the item's store.
            const char* const filas[] = {"1|1000|%|2|", "1|2000|%|1|", "1|2000|NULL|1|"};
            std::string esperadas = filas[static_cast<int>(g.gesto)];
            if (const size_t m = esperadas.find('%'); m != std::string::npos)
                esperadas.replace(m, 1, kTekalId);
            EXPECT_EQ(Filas(), esperadas);
            EXPECT_EQ(Globales::gIddt, g.gesto == Gesto::Almacenar ? "" : kIddtCamino);
            EXPECT_TRUE(host.TakeProblems().empty());
            if (HasFailure()) return;
        }
}

// "Generar archivos" of the officialised declarations (on while the declaration is open)
// retrieves another declaration, writes its files and deletes it again: the declaration open
// stays fenced. The broker's next item is entered after the other workstation took the
// declaration while this one was away: nothing of it lands, one box names the holder. Before,
// the retrieval's end left the declaration open unfenced, and the item went into the other's.
TEST_F(Cerco, GenerarArchivosWhileTheDeclarationIsOpenLeavesItFenced) {
    const std::string z =
        std::string("26001IC04000888") + Catalogo::LetraControl("26001IC04000888");
    testsupport::ConsDdt consddt(puesto->server);
    consddt.Agrega({z, kFechaOperacion, "ACME SA", "OFIC", "R", "0", "0", "NO", "", "30999999994",
                    Globales::gCuit, Globales::gAduanaActual});
    testsupport::Reimpresiones nrec(puesto->server);
    testsupport::DeclaracionNrec servida{z, "SRV0000000000888", kFechaOperacion, {}};
    servida.tablas["DDT"] = {{{"IDDTEXT", z},
                              {"IDDT", servida.iddt},
                              {"ISTA", "IC04"},
                              {"ILIQ", servida.iddt},
                              {"CDDTBUR", "001"},
                              {"CDDTETA", "OFI"},
                              {"CDDTIMPEXP", "I"},
                              {"CDDTRAMO", "07"},
                              {"DDDTOFICIA", kFechaOperacion}}};
    servida.tablas["LIQ"] = {{{"ILIQ", servida.iddt}, {"CLIQBUR", "001"}, {"MLIQ", "10"}}};
    servida.tablas["ART"] = {{{"NART", "1"}, {"NARTEXT", "1"}, {"IDDT", servida.iddt}}};
    servida.tablas["SBT"] = {{{"IDDT", servida.iddt}, {"NART", "1"}, {"ISBT", "0"}}};
    nrec.Agrega(servida);
    Registry::RegSetString(Globales::gAppKey, "GenInter", "S");
    host.OnModal("frmDecOfic", [](forms::Form& f) {
        auto& d = static_cast<frmDecOfic&>(f);
        d.cmdCons.UserClick();
        ASSERT_EQ(d.lstDec.ItemCount(), 1);
        d.lstDec.UserClickItem(d.lstDec.Item(1));
        d.cmdGenerar.UserClick();
        d.cmdExit.UserClick();
    });
    FMain::Principal().Comando("MnuDecOfic");
    host.ClearScript();
    ASSERT_FALSE(nrec.Pedidos().empty()) << Junta(host.BoxTexts());
    EXPECT_EQ(puesto->tdb.Count("DDT", "IDDTEXT = ?", {z}), 0);
    ASSERT_EQ(Globales::gIddt, kIddtCamino);

    std::string tomada;
    std::vector<PasoForma> pasos;
    Item(pasos, "item1", "600", "10", "25", [this, &tomada] {
        host.ClearRecord();
        ASSERT_NO_FATAL_FAILURE(OtroPuesto(Otro::Toma, true));
        tomada = Filas();
    });
    for (const PasoForma& p : pasos) host.OnModal(p.forma, p.accion);
    FMain::Principal().Comando("MnuIngItem");
    ASSERT_FALSE(tomada.empty()) << "the item form did not get to Aceptar";
    EXPECT_EQ(Filas(), tomada);
    Terminada(Otro::Toma);
}

// A new cover is this workstation's from the commit that writes it, through its upload,
// before it is the declaration open. During the upload A is kept away (a cut network) and
// the other workstation, finding it gone, takes the declaration: A's upload then sends
// nothing to the customs servers and writes nothing, one box names the holder, and no
// declaration is open. Before, the upload went out over the other's take.
class CercoNueva : public Cerco {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Arranca("logon")); }
};

TEST_F(CercoNueva, ANewCoverTakenDuringItsUploadSendsAndWritesNothing) {
    coretest::Apartado apartado;
    const std::string texto = puesto->tdb.ConnText() + "WSID=" + kOtro + ";";
    otro_ = std::make_unique<proc::Child>([texto](proc::Child& yo) {
        MarcaPropia::Quita();  // another workstation: nothing of this one's declaration
        auto c = ado::Connection::Create();
        c->Open(texto);
        yo.Send("conectado");
        if (yo.Receive() != "toma") return;
        if (c->WorkstationConnected(kTekalId)) {
            yo.Send("the first workstation is still connected");
            return;
        }
        c->Execute(std::string("UPDATE DDT SET CDDTTEKALID = '") + kOtro + "' WHERE IDDTEXT = '" +
                       kIddtCamino + "'",
                   nullptr, ado::adCmdText | ado::adExecuteNoRecords);
        yo.HaltAt("tomada");
    });
    ASSERT_EQ(otro_->Receive(), "conectado");
    // The upload as the program's, once the other workstation has taken the declaration.
    std::string tomada;
    struct Vuelve {
        ~Vuelve() { upload::Install(); }
    } vuelve;
    later::TekalOfic::EnviarSegmento.Install(
        [&](const std::string& iddt, const std::string& nart, int16_t tipo,
            const std::string& idRed, std::string& errText, bool saltaVacias, bool liquidacion) {
            if (tomada.empty()) {
                apartado.Aparta();
                otro_->Send("toma");
                tomada = otro_->Receive();
                apartado.Vuelve();
            }
            return TekalOfic::EnviarSegmento(iddt, nart, tipo, idRed, errText, saltaVacias,
                                             liquidacion);
        });
    Guia({"cover"});
    FMain::Principal().Comando("MnuIng");
    host.ClearScript();
    ASSERT_EQ(tomada, "tomada");
    EXPECT_TRUE(puesto->subidas.Recibidas("so_ddt_c").empty());
    // The cover as OK committed it, under the other's mark.
    EXPECT_EQ(Filas(), std::string("1|1000|") + kOtro + "|0|");
    Terminada(Otro::Toma);
}

}  // namespace
