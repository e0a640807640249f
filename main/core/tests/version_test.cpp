// The version table VER, the version dialog and the future-operation-date test mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Globales.h"
#include "core/Registry.h"
#include "core/Version.h"
#include "core/frmInputBox.h"
#include "core/frmVersion.h"
#include "core/later/Farlo.h"
#include "core/later/frmSufijos.h"
#include "core/testing/carrera.h"
#include "core/testing/puesto.h"
#include "rt/date.h"
#include "rt/format.h"

namespace {

using iniciotest::Puesto;

// One row of VER as a test writes it down. The version number and the date stay texts until Carga
// turns them into a decimal and a date.
struct Fila {
    int nverint;
    const char* nvernro;
    const char* dverpcnx;  // "" for NULL
};

// Opens the database with the operation date 15/03/2024. That is the date the tests expect in a
// row whose first connection has just been recorded.
class VersionesBase : public Puesto {
  protected:
    using Puesto::Puesto;
    void SetUp() override {
        Puesto::SetUp();
        AbreBase("15/03/2024");
    }
    void Carga(const std::vector<Fila>& filas) {
        // The table is emptied first, so a loop can load one case after another without rows left
        // from the case before.
        tdb.Exec("DELETE FROM VER");
        for (const Fila& f : filas) {
            tdb.Insert("VER", {{"nverint", int32_t(f.nverint)},
                               {"nvernro", rt::Decimal::Parse(f.nvernro)}});
            // The insert leaves the date out, so it stays NULL unless the row gives one; an empty
            // text is recognised by its first character.
            if (*f.dverpcnx)
                tdb.Exec("UPDATE VER SET dverpcnx = ? WHERE nverint = ?",
                         {rt::Date::Parse(f.dverpcnx), int32_t(f.nverint)});
        }
    }
    // The rows as "nverint nvernro date", greatest nverint first.
    std::vector<std::string> Filas() {
        // Rows become plain texts so that a whole table can be compared at once, with "-" for a
        // missing date, as in "7 64.0 -". The greatest nverint comes first, which is the row the
        // program takes as current.
        std::vector<std::string> filas;
        auto rs = tdb.Query("SELECT * FROM VER ORDER BY nverint DESC");
        for (; !rs->Eof(); rs->MoveNext()) {
            const rt::Variant d = rs->Value("dverpcnx");
            // One decimal is always written, so the number reads 65.0 however the engine returns
            // it.
            filas.push_back(std::to_string(rs->Value("nverint").ToLong()) + " " +
                            rt::FormatInvariant(rs->Value("nvernro").ToDecimal(), 1) + " " +
                            (d.IsNull() ? "-" : rt::Format(d, "dd/mm/yyyy")));
        }
        return filas;
    }
};

class Versiones : public testsupport::OnEngine<VersionesBase> {};

TEST_P(Versiones, VersionTexts) {
    // The same version has two forms: 65.0 is the number stored in VER, and 6.5 is what the dialog
    // shows.
    EXPECT_EQ(Version::GetVersion(), "65.0");
    EXPECT_EQ(Version::GetVersionTexto(), "6.5");
}

TEST_P(Versiones, LogonRecordsANewVersionAndItsFirstConnectionOnce) {
    struct Case {
        const char* caso;
        std::vector<Fila> antes;
        std::vector<std::string> despues;
    } cases[] = {
        {"empty table", {}, {"1 65.0 15/03/2024"}},
        {"current row is this version", {{1, "65.0", ""}}, {"1 65.0 15/03/2024"}},
        {"current row already dated",
         {{2, "65.0", "01/02/2023"}, {1, "64.0", "01/01/2020"}},
         {"2 65.0 01/02/2023", "1 64.0 01/01/2020"}},
        {"an older version is current",
         {{3, "64.0", "01/01/2020"}},
         {"4 65.0 15/03/2024", "3 64.0 01/01/2020"}},
        {"only the greatest nverint counts",
         {{7, "64.0", ""}, {2, "65.0", ""}},
         {"8 65.0 15/03/2024", "7 64.0 -", "2 65.0 -"}},
    };
    // The two calls belong in this order: the first makes sure that the current row is this
    // version, and the second dates that row if it has no date. In the last case row 2 already
    // holds 65.0, but row 7 is current with 64.0, so row 8 is added and the older ones stay
    // untouched.
    for (const auto& c : cases) {
        Carga(c.antes);
        EXPECT_TRUE(Version::RegistraVersion()) << c.caso;
        Version::RegistraPrimerConexion();
        EXPECT_EQ(Filas(), c.despues) << c.caso;
    }
    // A second logon with the same version writes nothing.
    Version::RegistraVersion();
    // The operation date moves on, so a date written again would show as 20/03/2024. The table
    // must still look as the last case left it.
    db->SetOperDate("20/03/2024");
    Version::RegistraPrimerConexion();
    EXPECT_EQ(Filas(), cases[4].despues);
}

// Two workstations registering the new version at once: neither fails and the version
// gets one row, whether the other commits while this one decides or both write together.
TEST_P(Versiones, TwoWorkstationsRegisteringTheNewVersionBothSucceed) {
    // The new row has no date because these tests call RegistraVersion alone;
    // RegistraPrimerConexion is what fills it in.
    const std::vector<std::string> despues = {"4 65.0 -", "3 64.0 01/01/2020"};
    // How two processes interleave differs from run to run, so the race is repeated, each time
    // from a freshly loaded table.
    for (int ronda = 0; ronda < 12; ++ronda) {
        Carga({{3, "64.0", "01/01/2020"}});
        EXPECT_EQ(coretest::FallasEnDosProcesos(Version::RegistraVersion), 0) << ronda;
        EXPECT_EQ(Filas(), despues) << ronda;
    }
    Carga({{3, "64.0", "01/01/2020"}});
    {
        // The other station takes number 4, the same one this station would use after 3.
        // RegistraVersion has to accept that row as the version's own and report success, without
        // adding a row 5.
        coretest::EscrituraAjena otra(tdb, "INSERT INTO VER (nverint, nvernro) VALUES (4, 65.0)");
        EXPECT_TRUE(Version::RegistraVersion());
    }
    EXPECT_EQ(Filas(), despues);
}

// Two workstations making their first logon of this version at once: neither fails and
// the date of the first one to write stays.
TEST_P(Versiones, TwoWorkstationsRecordingTheFirstConnectionBothSucceed) {
    for (int ronda = 0; ronda < 4; ++ronda) {
        Carga({{1, "65.0", ""}});
        EXPECT_EQ(coretest::FallasEnDosProcesos([] {
                      // The operation date is set before the call because it is the date that gets
                      // written. Both processes use the same one, so the expected row is the same
                      // whichever writes first.
                      Globales::DataBase().SetOperDate("15/03/2024");
                      Version::RegistraPrimerConexion();
                      return true;
                  }),
                  0)
            << ronda;
        EXPECT_EQ(Filas(), std::vector<std::string>{"1 65.0 15/03/2024"}) << ronda;
    }
    Carga({{1, "65.0", ""}});
    {
        // The other station writes 14 March while this one's operation date is 15 March, so the
        // row that remains shows whose date was kept.
        coretest::EscrituraAjena otra(tdb,
                                      "UPDATE VER SET dverpcnx = '2024-03-14' WHERE nverint = 1");
        EXPECT_NO_THROW(Version::RegistraPrimerConexion());
    }
    EXPECT_EQ(Filas(), std::vector<std::string>{"1 65.0 14/03/2024"});
}

TEST_P(Versiones, DialogShowsTheFirstConnectionOnlyForThisVersion) {
    struct Case {
        std::vector<Fila> filas;
        std::string texto;
    } cases[] = {
        {{{2, "65.0", "01/02/2023"}, {1, "64.0", "01/01/2020"}},
         "VOR Versión 6.5\r\nFecha de primer conexión 01/02/2023\r\nIdentificador: TK-PRUEBA"},
        {{{2, "64.0", "01/02/2023"}}, "VOR Versión 6.5\r\nIdentificador: TK-PRUEBA"},
        {{{2, "65.0", ""}}, "VOR Versión 6.5\r\nIdentificador: TK-PRUEBA"},
        {{}, "VOR Versión 6.5\r\nIdentificador: TK-PRUEBA"},
    };
    forms::Form owner("FMain");
    for (const auto& c : cases) {
        Carga(c.filas);
        std::string visto;
        // The handler runs while the dialog is open inside MuestraVersion. The caption is copied
        // there because the dialog is unloaded by the time the call returns, and the click on OK
        // is what closes it.
        host.OnModal("frmVersion", [&](forms::Form& f) {
            auto& v = static_cast<frmVersion&>(f);
            visto = v.lblVersion.Caption();
            EXPECT_EQ(v.Caption(), "Versión");
            v.cmdOK.UserClick();
        });
        frmVersion dialogo;
        Version::MuestraVersion(&dialogo, &owner);
        EXPECT_EQ(visto, c.texto);
        EXPECT_FALSE(dialogo.IsLoaded());
        EXPECT_EQ(host.Forms().back().owner, "FMain");
    }
    EXPECT_EQ(host.PointerHistory().back(), forms::MousePointer::Default);
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_P(Versiones, DialogFailureIsShownAndNoDialogOpens) {
    later::Farlo::TekalId.Install(nullptr);
    later::Farlo::TekalTipo.Install(nullptr);  // no connection client: no installation identifier
    frmVersion dialogo;
    Version::MuestraVersion(&dialogo, nullptr);
    // Finding the text at position 0 checks just the beginning of the message. The description
    // after the number is left open and is printed if the check fails.
    EXPECT_EQ(host.LastBox().prompt.rfind("Error: 429 (", 0), 0u) << host.LastBox().prompt;
    EXPECT_EQ(host.LastBox().title, "VOR - Error");
    EXPECT_TRUE(host.Forms().empty());
    // The pointer must return to its default on the failure path too, not just after the dialog
    // has closed.
    EXPECT_EQ(host.PointerHistory().back(), forms::MousePointer::Default);
}

TEST_P(Versiones, FutureDateAskedOnlyOfTestBrokersInTestMode) {
    forms::Form sufijos("frmSufijos");
    // The input dialog takes this window as its owner. The slot refers to a local form, so it is
    // emptied before the test ends.
    later::frmSufijos::Ventana.Install([&]() -> forms::Form& { return sufijos; });
    struct Case {
        const char* fechaFutura;  // FechaFutura setting
        const char* cuits;        // CuitsFechaFutura setting, "" for unset
        const char* cuit;
        // Null and empty text differ here: null means that no dialog may open, while an empty text
        // means that it opens and the user cancels it.
        const char* tipea;  // nullptr: no dialog expected; "": cancel
        const char* resultado;
    } cases[] = {
        {"S", "", "30716254083", "01/06/2024", "01/06/2024"},
        {"S", "", "24580736915", "", ""},  // cancelled
        {"S", "", "20111111112", nullptr, ""},
        {"s", "", "30716254083", nullptr, ""},
        {"N", "", "30716254083", nullptr, ""},
        {"", "", "30716254083", nullptr, ""},
        {"S", "20111111112, 27350918462", "20111111112", "02/07/2024", "02/07/2024"},
        {"S", "20111111112", "30716254083", nullptr, ""},
    };
    // The setting must be exactly "S"; "s" does not count. With no list of its own the program
    // falls back on built-in brokers, which include the one in the first case but not 20111111112.
    // A list in the settings replaces the built-in one: the last case refuses the broker that the
    // first accepted.
    for (const auto& c : cases) {
        Registry::RegSetString(Globales::gAppKey, "FechaFutura", c.fechaFutura);
        Registry::RegSetString(Globales::gAppKey, Version::kCuitsPrueba, c.cuits);
        Globales::gCuit = c.cuit;
        // An old date is put there first, so an empty result proves that PideFechaFutura cleared
        // it, even where no dialog opens.
        Globales::gFechaFutura = "09/09/2099";
        const size_t formas = host.Forms().size();
        if (c.tipea) {
            host.OnModal("frmInputBox", [&](forms::Form& f) {
                auto& w = static_cast<frmInputBox&>(f);
                EXPECT_EQ(w.lblInput.Caption(), "Ingrese Fecha Futura:");
                EXPECT_EQ(w.dqnInput.TypeMask(), dorquin::CK_TIPOS::TDate);
                EXPECT_EQ(w.dqnInput.TypeOfList(), dorquin::CK_List::TAlmanac);
                if (*c.tipea) {
                    w.dqnInput.SetText(c.tipea);
                    w.cmdAceptar.UserClick();
                } else {
                    w.cmdCancelar.UserClick();
                }
            });
        }
        Version::PideFechaFutura();
        EXPECT_EQ(Globales::gFechaFutura, c.resultado) << c.fechaFutura << " " << c.cuit;
        // The number of windows shown must grow by one exactly when a dialog was expected, which
        // catches a dialog that should not have opened.
        EXPECT_EQ(host.Forms().size(), formas + (c.tipea ? 1 : 0)) << c.fechaFutura << c.cuit;
    }
    later::frmSufijos::Ventana.Install(nullptr);
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_P(Versiones, FutureDateFailureIsShownAndLeavesItEmpty) {
    Registry::RegSetString(Globales::gAppKey, "FechaFutura", "S");
    // This broker is accepted in test mode without a list, so the call gets past those checks and
    // fails at opening the dialog.
    Globales::gCuit = "30716254083";
    Version::PideFechaFutura();  // the input dialog's owner is not there
    EXPECT_EQ(Globales::gFechaFutura, "");
    EXPECT_EQ(host.LastBox().prompt.rfind("Error [429]: ", 0), 0u) << host.LastBox().prompt;
    EXPECT_EQ(host.LastBox().title, "VOR - Error");
}

// The tests above are parameterised and run through this line, which gives them their two engines.
TEKAL_ON_BOTH_ENGINES(Versiones);

}  // namespace
