// The declaration picker over the scripted host: the lists of both modes, modify (the
// lock, the modification check's four answers and its failure) and delete (the 20-row
// limit, the check and lock pass, the confirmation, the deletion from the last row, a row
// whose declaration another workstation's restore left out), the keys and Cancel.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/BCompartido.h"
#include "core/MarcaPropia.h"
#include "core/MenuFnc.h"
#include "core/later/FCaratula.h"
#include "core/later/FEligeIddt.h"
#include "declaration/FEligeIddt.h"
#include "declaration/tests/seleccion_puesto.h"
#include "forms/host.h"
#include "tables/testing/restauracion_ajena.h"
#include "testsupport/otro_puesto.h"

namespace {

using declaration::FEligeIddt;

constexpr const char* kUno = "24001IC04000001Z";
constexpr const char* kDos = "24001IC04000002Y";  // held by another installation
constexpr const char* kTres = "24001IC04000003X";
constexpr const char* kCuatro = "24001IC04000004W";  // has a stage
// The modify refusal of kDos while its holder is connected.
const std::string kCajaDeDos = std::string("La Destinación: ") + kDos +
                               " está siendo utilizada por otro usuario\r\nTekalID: TK-OTRA"
                               "\r\nEl puesto TK-OTRA la tiene abierta en este momento.";

class EligeBase : public selecciontest::Seleccion {
  protected:
    using selecciontest::Seleccion::Seleccion;
    void SetUp() override {
        Seleccion::SetUp();
        Instala(later::FCaratula::InitForm, [this] { portadas.push_back(Globales::gIddt); });
    }
    void TearDown() override {
        FEligeIddt::Libera();
        FEligeIddt::gModo = 0;
        Seleccion::TearDown();
    }
    // Opens the picker in a mode through the main window's entries; the action is the user.
    void Abre(int16_t modo, std::function<void(FEligeIddt&)> accion) {
        host.OnModal("FEligeIddt", [accion](forms::Form& f) {
            auto& p = static_cast<FEligeIddt&>(f);
            accion(p);
            if (p.Visible()) p.BCancel_Click();
        });
        later::FEligeIddt::SetModo(modo);
        later::FEligeIddt::InitForm();
    }
    // Selects the rows of those identifiers only.
    static void Elegir(FEligeIddt& f, const std::vector<std::string>& ids) {
        for (int i = 1; i <= f.LVDdt.ItemCount(); ++i) {
            forms::ListItem& e = f.LVDdt.Item(i);
            e.SetSelected(std::find(ids.begin(), ids.end(), e.Text()) != ids.end());
        }
    }
    rt::Variant Titular(const std::string& id) {
        return tdb.Scalar("SELECT CDDTTEKALID FROM DDT WHERE IDDTEXT = ?", {id});
    }
    // The declarations deleted, in order: a trigger logs each deletion of a DDT row.
    void RegistraBorrados() {
        tdb.Exec("CREATE TABLE BORRADOS (ID varchar(16))");
        const std::string registra = "INSERT INTO BORRADOS (ID) VALUES (OLD.IDDTEXT)";
        if (!tdb.OnServer())
            tdb.Exec("CREATE TRIGGER DDT_BORRADO AFTER DELETE ON DDT BEGIN " + registra + "; END");
        else
            tdb.ServerSql(
                "CREATE FUNCTION ddt_borrado() RETURNS trigger LANGUAGE plpgsql AS $$"
                "BEGIN " +
                registra +
                "; RETURN NULL; END$$; CREATE TRIGGER ddt_borrado"
                " AFTER DELETE ON DDT FOR EACH ROW EXECUTE FUNCTION ddt_borrado()");
    }
    std::vector<std::string> Borrados() {
        std::vector<std::string> r;
        for (auto rs = tdb.Query("SELECT ID FROM BORRADOS ORDER BY rowid"); !rs->Eof();
             rs->MoveNext())
            r.push_back(rs->Value("ID").ToString());
        return r;
    }
    std::vector<std::string> portadas;
};

class Elige : public testsupport::OnEngine<EligeBase> {};

TEST_P(Elige, ModifyListsTheOpenDeclarationsDeleteAlsoThoseWithAStage) {
    Abre(1, [](FEligeIddt& f) {
        EXPECT_EQ(f.Caption(), "Declaraciones ingresadas para modificar");
        EXPECT_EQ(Columnas(f.LVDdt),
                  (std::vector<std::string>{"Identificador DDT 1635", "Importador 1170",
                                            "Vendedor 2940", "Identificador Externo 1680"}));
        EXPECT_EQ(
            Filas(f.LVDdt, true),
            (std::vector<std::string>{std::string(kUno) + "|20222222223|VENDEDOR UNO|EXT-1|I",
                                      std::string(kDos) + "|20444444445|VENDEDOR DOS||E",
                                      std::string(kTres) + "|20222222223|VENDEDOR TRES|EXT-3|I"}));
        EXPECT_EQ(f.LVDdt.SelectedItem(), &f.LVDdt.Item(1));
        EXPECT_FALSE(f.LVDdt.MultiSelect());
        EXPECT_EQ(f.BOk.Caption(), "&Aceptar");
        EXPECT_EQ(f.BCancel.Caption(), "&Cancelar");
    });
    Abre(2, [](FEligeIddt& f) {
        EXPECT_EQ(f.Caption(), "Declaraciones ingresadas para suprimir");
        EXPECT_EQ(Filas(f.LVDdt).size(), 4u);
        EXPECT_EQ(f.LVDdt.Item(4).Text(), kCuatro);
        EXPECT_TRUE(f.LVDdt.MultiSelect());
        // A column click sorts by that column, the order toggling.
        f.LVDdt_ColumnClick(f.LVDdt.Column(3));
        EXPECT_TRUE(f.LVDdt.Sorted());
        EXPECT_EQ(f.LVDdt.SortKey(), 2);
    });
    for (const testsupport::ShownForm& f : host.Forms())
        if (f.name == "FEligeIddt") EXPECT_EQ(f.owner, "FMain");
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_P(Elige, ModifyOpensTheCoverOfTheLockedDeclaration) {
    Abre(1, [](FEligeIddt& f) {
        f.LVDdt.SetSelectedItem(&f.LVDdt.Item(3));
        f.BOk_Click();
        EXPECT_FALSE(f.Visible());
    });
    EXPECT_EQ(portadas, std::vector<std::string>{kTres});
    EXPECT_EQ(Globales::gIddt, kTres);
    EXPECT_EQ(Globales::gCddtImpExp, "I");
    EXPECT_EQ(BCompartido::gModoEligeIddt, 1);
    EXPECT_EQ(Titular(kTres).ToString(), iniciotest::kTekalId);
    EXPECT_TRUE(host.Boxes().empty());
}

// On the server, a declaration another workstation holds while it is connected is refused
// by the holder's box, naming the holder and saying it has it open now, when modifying and
// when deleting (before, the delete's box named no holder); deleting refuses the pass and
// releases the locks it took. On the file, which one installation opens, the same mark is
// this installation's own (under an identifier of before): the cover opens.
TEST_P(Elige, ADeclarationHeldElsewhereIsRefusedByTheHoldersBoxWhenModifyingAndDeleting) {
    testsupport::OtroPuesto otro(tdb, testsupport::kOtraInstalacion);
    MenuFnc::MenuDeclaracion();
    if (!tdb.OnServer()) {
        Abre(1, [&](FEligeIddt& f) {
            f.LVDdt.SetSelectedItem(&f.LVDdt.Item(2));
            f.BOk_Click();
            EXPECT_FALSE(f.Visible());
        });
        EXPECT_EQ(portadas, std::vector<std::string>{kDos});
        EXPECT_EQ(Titular(kDos).ToString(), iniciotest::kTekalId);
        EXPECT_TRUE(host.Boxes().empty());
        return;
    }
    Abre(1, [&](FEligeIddt& f) {
        f.LVDdt.SetSelectedItem(&f.LVDdt.Item(2));
        f.BOk_Click();
        EXPECT_TRUE(f.Visible());  // the picker stays open
        EXPECT_TRUE(Globales::gIddt.empty());
        EXPECT_TRUE(Globales::gCddtImpExp.empty());
        EXPECT_TRUE(Menu("mnuRecDec").Enabled());  // the connected state
    });
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt, kCajaDeDos);
    EXPECT_EQ(host.LastBox().title, "VOR");
    EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
    EXPECT_TRUE(portadas.empty());

    host.ClearRecord();
    RegistraBorrados();
    Abre(2, [&](FEligeIddt& f) {
        Elegir(f, {kUno, kDos, kTres});
        f.BOk_Click();
        EXPECT_EQ(f.LVDdt.ItemCount(), 4);
    });
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt, kCajaDeDos);  // the holder's box, as the modify's
    EXPECT_EQ(host.LastBox().title, "VOR");
    EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
    EXPECT_TRUE(Borrados().empty());
    // The lock taken on the row before is released; the other workstation's stays.
    EXPECT_TRUE(Titular(kUno).IsNull());
    EXPECT_EQ(Titular(kDos).ToString(), testsupport::kOtraInstalacion);
    EXPECT_TRUE(Titular(kTres).IsNull());
}

TEST_P(Elige, TheModificationCheckDecidesCoverMenusOrRefusal) {
    const std::string hoy =
        "UPDATE DDT SET DDDTOFICIA = '2024-03-15 00:00:00', "
        "CDDTSTUSGG = 'V', CDDTSTUBUL = 'V', CDDTSTUDEV = 'V' WHERE IDDT = ?";
    struct Caso {
        const char* nombre;
        std::function<void()> prepara;
        bool cubierta;    // the cover opened
        int menuGuardar;  // -1: the connected state, 0: MenuDeclaracion, 1: MenuDeclaracionLista
    } casos[] = {
        {"type refused: -1",
         [&] { tdb.Exec("UPDATE DDT SET ISTA = 'EC01' WHERE IDDT = ?", {kUno}); }, false, -1},
        {"valid cover, not ready: 1",
         [&] {
             tdb.Exec(hoy, {kUno});
             tdb.Insert("ART", {{"IDDT", kUno},
                                {"NART", "0001"},
                                {"NARTEXT", "0001"},
                                {"CARTETA", "I"},
                                {"CARTSTUDEV", "I"}});
             host.Answer(forms::Answer::No);
             host.OnModal("frmDescrip", [](forms::Form& f) { f.Hide(); });
         },
         false, 0},
        {"valid cover, ready: 2",
         [&] {
             tdb.Exec(hoy, {kUno});
             tdb.Insert("ART", {{"IDDT", kUno},
                                {"NART", "0001"},
                                {"NARTEXT", "0001"},
                                {"CARTETA", "V"},
                                {"CARTSTUDEV", "V"}});
             host.Answer(forms::Answer::No);
             host.OnModal("frmDescrip", [](forms::Form& f) { f.Hide(); });
         },
         false, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        tdb.Exec("DELETE FROM ART");
        tdb.Exec(
            "UPDATE DDT SET ISTA = 'IC04', DDDTOFICIA = NULL, CDDTTEKALID = NULL "
            "WHERE IDDT = ?",
            {kUno});
        Globales::gIddt.clear();
        Globales::gTipoDest.clear();
        MenuFnc::MenuConectado();
        host.ClearRecord();
        c.prepara();
        bool visible = false;
        Abre(1, [&](FEligeIddt& f) {
            f.BOk_Click();
            visible = f.Visible();
        });
        EXPECT_TRUE(portadas.empty());
        if (c.menuGuardar < 0) {
            EXPECT_TRUE(visible);
            EXPECT_EQ(host.LastBox().prompt, "409 - Tipo de destinación no habilitado");
            EXPECT_TRUE(Titular(kUno).IsNull());  // released
            EXPECT_TRUE(Globales::gIddt.empty());
            EXPECT_TRUE(Menu("mnuRecDec").Enabled());
            continue;
        }
        EXPECT_FALSE(visible);
        EXPECT_EQ(Globales::gIddt, kUno);
        EXPECT_EQ(Globales::gTipoDest, "IC04");
        EXPECT_EQ(Titular(kUno).ToString(), iniciotest::kTekalId);
        EXPECT_EQ(FMain::Principal().Caption(),
                  std::string("VOR Versión 6.5 - 001 ADUANA DE PRUEBA - ") + kUno);
        EXPECT_FALSE(Menu("mnuRecDec").Enabled());
        EXPECT_EQ(Menu("MnuGuardaDecMod").Enabled(), c.menuGuardar == 1);
        EXPECT_TRUE(Menu("MnuBorrarDec").Enabled());
    }
}

// A modification check that fails once the declaration is taken (a table it reads is gone
// here) shows its box and opens nothing: the picker stays, the declaration is let go and
// no longer fenced, and none is current. The delete pass, whose check comes first, leaves
// none current either.
TEST_P(Elige, AModificationCheckThatFailsLetsTheDeclarationGo) {
    tdb.Exec("UPDATE DDT SET DDDTOFICIA = '2024-03-15 00:00:00', CDDTSTUSGG = 'V' WHERE IDDT = ?",
             {kUno});
    struct Caso {
        const char* nombre;
        int16_t modo;
        const char* tabla;  // the table the check fails to read
    } casos[] = {
        {"modify: the gross income rows", 1, "CIB"},
        {"delete: the parameters", 2, "PTR"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        MenuFnc::MenuConectado();
        host.ClearRecord();
        bool visible = false;
        Abre(c.modo, [&](FEligeIddt& f) {
            Elegir(f, {kUno});
            tdb.Exec(std::string("DROP TABLE ") + c.tabla);
            f.BOk_Click();
            visible = f.Visible();
            EXPECT_TRUE(Globales::gIddt.empty());
            EXPECT_TRUE(Globales::gCddtImpExp.empty());
            EXPECT_TRUE(Menu("mnuRecDec").Enabled());
        });
        EXPECT_TRUE(visible);
        EXPECT_EQ(host.Boxes().size(), 1u);
        EXPECT_TRUE(Titular(kUno).IsNull());
        EXPECT_FALSE(MarcaPropia::Cercada(kUno));
        EXPECT_TRUE(portadas.empty());
    }
}

TEST_P(Elige, DeleteAtMostTwentyAtOnce) {
    for (int n = 10; n < 28; ++n)
        tdb.Insert("DDT", {{"IDDT", "24001IC040000" + std::to_string(n) + "A"},
                           {"IDDTEXT", "24001IC040000" + std::to_string(n) + "A"},
                           {"ISTA", "IC04"},
                           {"CDDTAGR", testsupport::kCuitA},
                           {"CDDTBUR", "001"}});
    // 21 rows: 2 free ones, the one with a stage and 18 more (kDos left out).
    struct Caso {
        int filas;
        const char* caja;
    } casos[] = {{21,
                  "No se pueden eliminar más de 20 ítems a la vez.\r\n"
                  "Seleccione una cantidad inferior."},
                 {20, "Suprimir Despachos"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.filas);
        host.ClearRecord();
        if (c.filas == 20) host.Answer(forms::Answer::No);
        Abre(2, [&](FEligeIddt& f) {
            int elegidas = 0;
            for (int i = 1; i <= f.LVDdt.ItemCount(); ++i) {
                forms::ListItem& e = f.LVDdt.Item(i);
                e.SetSelected(e.Text() != kDos && elegidas < c.filas);
                if (e.Selected()) ++elegidas;
            }
            f.BOk_Click();
        });
        ASSERT_EQ(host.Boxes().size(), 1u);
        const testsupport::ShownBox& caja = host.LastBox();
        if (c.filas == 21) {
            EXPECT_EQ(caja.prompt, c.caja);
            EXPECT_EQ(caja.title, "Declaraciones ingresadas para suprimir");
            EXPECT_EQ(caja.icon, forms::mb::Information);
        } else {
            EXPECT_EQ(caja.title, c.caja);
        }
        EXPECT_EQ(tdb.Count("DDT", "CDDTTEKALID IS NOT NULL"), 1);  // only kDos
    }
}

TEST_P(Elige, DeleteAsksThenDeletesFromTheLastRow) {
    RegistraBorrados();
    // A deletion that fails keeps its row.
    tdb.Refuse("DDT_NO_BORRA", "BEFORE DELETE", "DDT", "OLD.IDDT = '24001IC04000003X'",
               "falla inyectada");
    host.Answer(forms::Answer::No);
    host.Answer(forms::Answer::Yes);
    Abre(2, [&](FEligeIddt& f) {
        Elegir(f, {kUno, kTres, kCuatro});
        f.BOk_Click();  // declined
        EXPECT_TRUE(Borrados().empty());
        EXPECT_EQ(tdb.Count("DDT", "CDDTTEKALID IS NOT NULL"), 1);
        EXPECT_TRUE(Globales::gIddt.empty());
        f.BOk_Click();  // confirmed
        EXPECT_EQ(Filas(f.LVDdt).size(), 2u);
        EXPECT_EQ(f.LVDdt.Item(1).Text(), kDos);
        EXPECT_EQ(f.LVDdt.Item(2).Text(), kTres);
        EXPECT_EQ(f.LVDdt.SelectedItem(), nullptr);
        EXPECT_TRUE(f.Visible());
    });
    ASSERT_GE(host.Boxes().size(), 2u);
    const std::string pregunta = std::string(
                                     "Está seguro que desea suprimir el o los despachos número: \n"
                                     "\t") +
                                 kUno + "\n\t" + kTres + "\n\t" + kCuatro + "\n";
    EXPECT_EQ(host.Boxes()[0].prompt, pregunta);
    EXPECT_EQ(host.Boxes()[0].title, "Suprimir Despachos");
    EXPECT_EQ(host.Boxes()[0].icon, forms::mb::Question);
    EXPECT_EQ(host.Boxes()[0].buttons, forms::mb::YesNo);
    EXPECT_EQ(host.Boxes()[1].prompt, pregunta);
    EXPECT_EQ(Borrados(), (std::vector<std::string>{kCuatro, kUno}));
    ASSERT_EQ(host.Boxes().size(), 3u);  // the failed deletion's own message
    EXPECT_TRUE(Titular(kTres).IsNull());
    EXPECT_TRUE(Globales::gIddt.empty());
    EXPECT_EQ(BCompartido::gModoEligeIddt, 2);
}

// Another workstation restores a backup that holds kTres but not kUno while the broker
// deletes both: the restore stops in its transaction once it has emptied ART, and the
// deletion waits for the whole of it (on the file already the pass's lock). kTres is
// deleted as restored; kUno is not there any more, its delete gives false with nothing to
// say, and its row leaves the list too. Before, kUno stayed listed with no box.
TEST_P(Elige, DeleteBesideARestoreWithoutTheDeclarationTakesItsRowOffTheList) {
    tdb.Exec("DELETE FROM DDT WHERE IDDT = ?", {kUno});
    const std::string archivo = tablastest::Archiva(tdb, "archivo", {"ART", "DDT"});
    testsupport::InsertaDeclaraciones(tdb);
    host.Answer(forms::Answer::Yes);
    std::string restauracion;
    std::vector<std::string> quedan;
    Abre(2, [&](FEligeIddt& f) {
        tablastest::RestauracionAjena otra(host, archivo, {"ART", "DDT"}, "ART");
        ASSERT_TRUE(otra.Parada());
        Elegir(f, {kUno, kTres});
        f.BOk_Click();
        restauracion = otra.Resultado();
        quedan = Filas(f.LVDdt);
    });
    EXPECT_EQ(restauracion, "restaurada");
    EXPECT_EQ(quedan, (std::vector<std::string>{
                          std::string(kDos) + "|20444444445|VENDEDOR DOS|",
                          std::string(kCuatro) + "|20222222223|VENDEDOR CUATRO|EXT-4"}));
    ASSERT_EQ(host.Boxes().size(), 1u) << host.LastBox().prompt;  // the question only
    EXPECT_EQ(host.LastBox().title, "Suprimir Despachos");
    EXPECT_EQ(tdb.Count("DDT", "IDDT = ?1 OR IDDT = ?2", {kUno, kTres}), 0);
    EXPECT_EQ(tdb.Count("DDT"), 4);  // the rest of the backup
}

// The same delete with the write fence on (the broker's workstation as the program runs it),
// of a declaration that the backup being restored holds free: the delete takes the lock by
// name "TABLA DDT" before the fence's row lock, waits for the whole restore and deletes the
// declaration as restored, its question the one box, in rounds. Before, the fence's row lock
// came first: "deadlock detected" beside the restore's rewrite of DDT, or, with the delete
// after it, the broker's own delete told "fue tomada o borrada por otro puesto".
TEST_P(Elige, AFencedDeleteBesideARestoreOfABackupHoldingItWaitsForItAndDeletesIt) {
    MarcaPropia::Instala();
    struct Quita {
        ~Quita() { MarcaPropia::Quita(); }
    } quita;
    for (int ronda = 1; ronda <= 3; ++ronda) {
        SCOPED_TRACE("round " + std::to_string(ronda));
        host.ClearRecord();
        MarcaPropia::Cerca("");  // the restore's process fences nothing of this one's
        tdb.Exec("DELETE FROM DDT");
        tdb.Exec("DELETE FROM ART");
        testsupport::InsertaDeclaraciones(tdb);
        tdb.Insert("ART", {{"IDDT", kTres}, {"NART", "0001"}});
        const long resguardadas = tdb.Count("DDT");
        const std::string archivo =
            tablastest::Archiva(tdb, "resguardo" + std::to_string(ronda), {"ART", "DDT"});
        testsupport::InsertaDeclaraciones(tdb);
        host.Answer(forms::Answer::Yes);
        std::string restauracion;
        std::vector<std::string> quedan;
        Abre(2, [&](FEligeIddt& f) {
            tablastest::RestauracionAjena otra(host, archivo, {"ART", "DDT"}, "ART");
            ASSERT_TRUE(otra.Parada());
            Elegir(f, {kTres});
            f.BOk_Click();
            restauracion = otra.Resultado();
            for (int i = 1; i <= f.LVDdt.ItemCount(); ++i) quedan.push_back(f.LVDdt.Item(i).Text());
        });
        EXPECT_EQ(restauracion, "restaurada");
        ASSERT_EQ(host.Boxes().size(), 1u) << host.LastBox().prompt;  // the question only
        EXPECT_EQ(host.LastBox().title, "Suprimir Despachos");
        EXPECT_FALSE(MarcaPropia::Perdida());
        EXPECT_EQ(std::find(quedan.begin(), quedan.end(), kTres), quedan.end());
        EXPECT_EQ(tdb.Count("DDT", "IDDT = ?", {kTres}), 0);
        EXPECT_EQ(tdb.Count("ART", "IDDT = ?", {kTres}), 0);
        EXPECT_EQ(tdb.Count("DDT"), resguardadas - 1);  // the rest of the backup
    }
}

// A listed declaration that another workstation deleted after the list was read: its take
// finds no row and it leaves the list, never held. Modify says it is no longer there and
// opens nothing; delete goes on with the others, as its deletion does with one gone
// meanwhile. Before, the take answered "held": modify opened a cover of nothing, delete
// asked to delete it.
TEST_P(Elige, ADeclarationDeletedMeanwhileLeavesTheListNeverHeld) {
    for (int16_t modo : {1, 2}) {
        SCOPED_TRACE(modo);
        tdb.Exec("DELETE FROM DDT");
        testsupport::InsertaDeclaraciones(tdb);
        const long antes = tdb.Count("DDT");
        MenuFnc::MenuDeclaracion();
        host.ClearRecord();
        if (modo == 2) host.Answer(forms::Answer::No);
        std::vector<std::string> quedan;
        bool visible = false;
        Abre(modo, [&](FEligeIddt& f) {
            tdb.Exec("DELETE FROM DDT WHERE IDDT = ?", {kTres});
            if (modo == 1)
                f.LVDdt.SetSelectedItem(&f.LVDdt.Item(3));
            else
                Elegir(f, {kUno, kTres});
            f.BOk_Click();
            visible = f.Visible();
            for (int i = 1; i <= f.LVDdt.ItemCount(); ++i) quedan.push_back(f.LVDdt.Item(i).Text());
        });
        EXPECT_TRUE(visible);
        ASSERT_EQ(host.Boxes().size(), 1u) << host.LastBox().prompt;
        if (modo == 1) {
            EXPECT_EQ(host.LastBox().prompt, std::string("La Destinación: ") + kTres +
                                                 " ya no existe en la base de datos.");
            EXPECT_EQ(host.LastBox().title, "VOR");
            EXPECT_TRUE(Menu("mnuRecDec").Enabled());  // the connected state
        } else {
            EXPECT_EQ(
                host.LastBox().prompt,
                std::string("Está seguro que desea suprimir el o los despachos número: \n\t") +
                    kUno + "\n");
        }
        EXPECT_EQ(std::find(quedan.begin(), quedan.end(), kTres), quedan.end());
        EXPECT_NE(std::find(quedan.begin(), quedan.end(), kUno), quedan.end());
        EXPECT_TRUE(portadas.empty());
        EXPECT_TRUE(Globales::gIddt.empty());
        EXPECT_TRUE(Titular(kUno).IsNull());
        EXPECT_EQ(tdb.Count("DDT"), antes - 1);
    }
}

TEST_P(Elige, KeysDoubleClickCancelAndAnEmptyList) {
    struct Caso {
        const char* nombre;
        int16_t modo;
        std::function<void(FEligeIddt&)> tecla;
        bool acepta;
    } casos[] = {
        {"Enter, modify", 1,
         [](FEligeIddt& f) {
             int k = 13, s = 0;
             f.LVDdt_KeyDown(k, s);
         },
         true},
        {"Delete, modify", 1,
         [](FEligeIddt& f) {
             int k = 46, s = 0;
             f.LVDdt_KeyDown(k, s);
         },
         false},
        {"Enter, delete", 2,
         [](FEligeIddt& f) {
             int k = 13, s = 0;
             f.LVDdt_KeyDown(k, s);
         },
         false},
        {"Delete, delete", 2,
         [](FEligeIddt& f) {
             int k = 46, s = 0;
             f.LVDdt_KeyDown(k, s);
         },
         true},
        {"double click, modify", 1,
         [](FEligeIddt& f) { f.LVDdt.UserDblClickItem(f.LVDdt.Item(1)); }, true},
        {"double click, delete", 2,
         [](FEligeIddt& f) { f.LVDdt.UserDblClickItem(f.LVDdt.Item(1)); }, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        host.ClearRecord();
        portadas.clear();
        tdb.Exec("UPDATE DDT SET CDDTTEKALID = NULL WHERE IDDT = ?", {kUno});
        if (c.acepta && c.modo == 2) host.Answer(forms::Answer::No);
        Abre(c.modo, [&](FEligeIddt& f) { c.tecla(f); });
        const bool aceptado = c.modo == 1 ? !portadas.empty() : !host.Boxes().empty();
        EXPECT_EQ(aceptado, c.acepta);
    }
    // Cancel clears the identifier and the type; the kind stays.
    Globales::gIddt = kUno;
    Globales::gTipoDest = "IC04";
    Globales::gCddtImpExp = "I";
    Abre(1, [](FEligeIddt& f) {
        f.BCancel_Click();
        EXPECT_FALSE(f.Visible());
    });
    EXPECT_TRUE(Globales::gIddt.empty());
    EXPECT_TRUE(Globales::gTipoDest.empty());
    EXPECT_EQ(Globales::gCddtImpExp, "I");
    // Nothing listed: OK only hides.
    Globales::gCuit = testsupport::kCuitB;
    Globales::gAduanaActual = "002";
    host.ClearRecord();
    Abre(2, [](FEligeIddt& f) {
        EXPECT_EQ(f.LVDdt.ItemCount(), 0);
        f.BOk_Click();
        EXPECT_FALSE(f.Visible());
    });
    EXPECT_TRUE(host.Boxes().empty());
}

TEKAL_ON_BOTH_ENGINES(Elige);

// The picker's two routes with the holder of kDos a workstation of its own on the server:
// frozen (hung, still connected) it keeps the declaration, each route refusing it with its
// box; killed, its declaration is this workstation's at once: modify opens its cover,
// delete deletes it.
class EligeEnElServidor : public testsupport::ServerOnly<EligeBase> {};

TEST_F(EligeEnElServidor, TheHoldersDeclarationIsRefusedWhileItIsThereAndTakenOnceItIsKilled) {
    RegistraBorrados();
    struct Ruta {
        const char* nombre;
        int16_t modo;
        std::string caja;                  // the refusal's box
        std::function<bool()> hizoLoSuyo;  // what going ahead left
    } rutas[] = {
        {"modify", 1, kCajaDeDos,
         [&] {
             return portadas == std::vector<std::string>{kDos} &&
                    Titular(kDos).ToString() == iniciotest::kTekalId;
         }},
        {"delete", 2, kCajaDeDos, [&] { return Borrados() == std::vector<std::string>{kDos}; }},
    };
    for (const Ruta& r : rutas) {
        SCOPED_TRACE(r.nombre);
        tdb.Exec("UPDATE DDT SET CDDTTEKALID = ? WHERE IDDT = ?",
                 {testsupport::kOtraInstalacion, kDos});
        portadas.clear();
        Globales::gIddt.clear();
        testsupport::OtroPuesto otro(tdb, testsupport::kOtraInstalacion);
        otro.Stop();
        auto elige = [&](FEligeIddt& f) {
            Elegir(f, {kDos});
            f.LVDdt.SetSelectedItem(&f.LVDdt.Item(2));
            f.BOk_Click();
        };
        host.ClearRecord();
        Abre(r.modo, elige);
        ASSERT_EQ(host.Boxes().size(), 1u);
        EXPECT_EQ(host.LastBox().prompt, r.caja);
        EXPECT_EQ(Titular(kDos).ToString(), testsupport::kOtraInstalacion);
        EXPECT_TRUE(portadas.empty());
        EXPECT_TRUE(Borrados().empty());

        otro.Kill();
        host.ClearRecord();
        if (r.modo == 2) host.Answer(forms::Answer::Yes);
        Abre(r.modo, elige);
        EXPECT_TRUE(r.hizoLoSuyo());
        EXPECT_EQ(host.Boxes().size(), r.modo == 2 ? 1u : 0u);  // only delete's question
    }
}

}  // namespace
