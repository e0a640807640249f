// The logon dialog on a workstation with the test customs server and the test
// officialisation provider: office check, logon through the connection client, the
// operation date and messages, and the installation's records.
#include <gtest/gtest.h>

#include "conexion/Install.h"
#include "core/BCompartido.h"
#include "core/FMain.h"
#include "core/Registry.h"
#include "core/testing/carrera.h"
#include "farlo/farlo.h"
#include "rt/text.h"
#include "server/Conexion.h"
#include "server/FConexion.h"
#include "server/tests/puesto.h"
#include "testsupport/farlo_provider.h"
#include "testsupport/farlo_services.h"

namespace {

class FConexionTestBase : public servertest::ConCliente {
  protected:
    using servertest::ConCliente::ConCliente;
    void SetUp() override {
        ConCliente::SetUp();
        farlos.Fixture().despachantes["20123456789"] = {"SERIE1", "Juan Pérez", "D", "", "", {}};
        Globales::gNroSerieTarjeta = "SERIE1";
        Globales::gModoTarjeta = true;
        Bur("001", "Capital", "NODO1");
        Bur("002", "Sin nodo", nullptr);
        for (int n : {1, 2})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Aduana " + std::to_string(n)}});
        servicios.Responde("sg_desmsg", {"20123456789"},
                           testsupport::Ok({{"17/12/2026"}, {"Bienvenido"}}));
    }
    std::string Prm(const char* parametro) {
        const rt::Variant v =
            tdb.Count("PRM", "CPRMPARAM = ?", {parametro})
                ? tdb.Scalar("SELECT CPRMVAL FROM PRM WHERE CPRMPARAM = ?", {parametro})
                : rt::Variant();
        return v.IsEmpty() ? "<none>" : v.ToString();
    }
    // Opens the dialog modally; the user's part is `accion`.
    void Abre(std::function<void(FConexion&)> accion) {
        host.OnModal("FConexion", [&](forms::Form& f) { accion(static_cast<FConexion&>(f)); });
        dialogo.Show(forms::ShowMode::Modal);
    }

    FConexion dialogo;
};

class FConexionTest : public testsupport::OnEngine<FConexionTestBase> {};

TEST_P(FConexionTest, OkChecksTheOfficeLogsOnAndFetchesTheDateAndMessages) {
    Registry::RegSetString(Globales::gAppKey, "ADU", "001");
    Abre([](FConexion& f) {
        EXPECT_EQ(f.Caption(), "Ingreso");
        EXPECT_EQ(f.laRuc.Caption(), "20123456789");
        EXPECT_EQ(f.AcAduana.Text(), "001");
        f.BOk.UserClick();
        EXPECT_FALSE(f.Visible());
    });
    EXPECT_TRUE(dialogo.gOk);
    EXPECT_EQ(dialogo.gMsg, "Bienvenido\n");
    EXPECT_EQ(Globales::gNodoActual, "NODO1");
    EXPECT_EQ(Globales::gAduanaActual, "001");
    EXPECT_EQ(Globales::gDescHabil, "Juan Pérez");
    EXPECT_EQ(Globales::gApellNom, "Juan Pérez");
    EXPECT_EQ(Globales::gTipoAgente, "D");
    EXPECT_EQ(db->OperDate(), "17/12/2026");
    EXPECT_EQ(Prm("FecUltCx"), "17/12/2026");
    EXPECT_EQ(Prm("TekalID"), "TK-0001");
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_P(FConexionTest, AnUnknownOfficeOrOneWithoutANodeKeepsTheDialogOpen) {
    Abre([this](FConexion& f) {
        f.AcAduana.SetText("999");
        f.BOk.UserClick();
        EXPECT_TRUE(f.Visible());
        EXPECT_EQ(host.LastBox().prompt, "1 - Aduana 1");
        EXPECT_EQ(host.LastBox().title, "Sistema Informático Novra");
        f.AcAduana.SetText("002");
        f.BOk.UserClick();
        EXPECT_TRUE(f.Visible());
        EXPECT_EQ(host.LastBox().prompt, "2 - Aduana 2");
        f.BCancel.UserClick();
    });
    EXPECT_FALSE(dialogo.gOk);
    EXPECT_TRUE(Globales::gNodoActual.empty());
    EXPECT_EQ(server.Calls("sd_conexion"), 0);
    EXPECT_EQ(Registry::RegGetString(Globales::gAppKey, "ADU"), "");
}

TEST_P(FConexionTest, EnterInTheOfficeFieldConfirmsOnceTheOfficeIsAccepted) {
    Abre([](FConexion& f) {
        f.AcAduana.SetFocus();
        f.AcAduana.SetText("001");
        f.UserKeyPress(13);
        f.BCancel.SetFocus();  // the focus leaves the field
    });
    EXPECT_TRUE(dialogo.gOk);
    EXPECT_EQ(Registry::RegGetString(Globales::gAppKey, "ADU"), "001");
}

TEST_P(FConexionTest, ARefusedLogonCanBeRetriedInTheSameDialog) {
    farlos.Fixture().despachantes.erase("20123456789");
    Abre([this](FConexion& f) {
        f.AcAduana.SetText("001");
        f.BOk.UserClick();
        EXPECT_TRUE(f.Visible());
        EXPECT_EQ(host.LastBox().title, "VOR");
        EXPECT_EQ(host.LastBox().prompt.rfind("[", 0), 0u) << host.LastBox().prompt;
        farlos.Fixture().despachantes["20123456789"] = {"SERIE1", "Juan Pérez", "D", "", "", {}};
        f.BOk.UserClick();
        EXPECT_FALSE(f.Visible());
    });
    EXPECT_TRUE(dialogo.gOk);
}

// A workstation whose identifier was changed by hand: the provider's setting was
// enciphered with the one it was installed with. The card logon ends in the program's own
// readable message, saying what to do, and the dialog stays open without a logon.
TEST_P(FConexionTest, AnIdentifierChangedByHandEndsTheLogonInAReadableBox) {
    Valor(farlo::kValueTekalId, "TK-0003");
    Registry::RegSetString(Globales::gAppKey, "ADU", "001");
    Abre([](FConexion& f) {
        f.BOk.UserClick();
        EXPECT_TRUE(f.Visible());
        f.BCancel.UserClick();
    });
    EXPECT_FALSE(dialogo.gOk);
    ASSERT_EQ(host.Boxes().size(), 1u);
    const std::string& caja = host.LastBox().prompt;
    EXPECT_EQ(host.LastBox().title, "VOR");
    EXPECT_EQ(caja.rfind("[-1] [1] - GetFarloList() - La configuración de este puesto", 0), 0u)
        << caja;
    for (const char* dice : {"cifrada con otro identificador de instalación", "\"TK-0003\"",
                             "pida a la oficina que lo instale de nuevo"})
        EXPECT_NE(caja.find(dice), std::string::npos) << dice;
    EXPECT_TRUE(rt::IsValidUtf8(caja));
    for (const unsigned char c : caja) EXPECT_GE(c, 0x20) << caja;
    EXPECT_EQ(provider.Connections(), 0);
}

TEST_P(FConexionTest, AFailedMessageServiceHidesTheDialogWithoutLogon) {
    servicios.Responde("sg_desmsg", {"20123456789"}, testsupport::NoOk());
    Abre([](FConexion& f) {
        f.AcAduana.SetText("001");
        f.BOk.UserClick();
    });
    EXPECT_FALSE(dialogo.gOk);
    EXPECT_FALSE(dialogo.Visible());
    EXPECT_EQ(Prm("FecUltCx"), "<none>");
    EXPECT_EQ(Prm("TekalID"), "TK-0001");
}

// An "OK" answer that holds no operation date fails inside Aceptar: the error box, and
// the dialog stays open without a logon.
TEST_P(FConexionTest, AMessageAnswerWithoutTheDateKeepsTheDialogOpen) {
    servicios.Responde("sg_desmsg", {"20123456789"}, testsupport::Ok());
    Abre([this](FConexion& f) {
        f.AcAduana.SetText("001");
        f.BOk.UserClick();
        EXPECT_TRUE(f.Visible());
        EXPECT_EQ(host.LastBox().prompt.rfind("Error: ", 0), 0u) << host.LastBox().prompt;
        EXPECT_EQ(host.LastBox().title, "VOR - Error");
        EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
        f.BCancel.UserClick();
    });
    EXPECT_FALSE(dialogo.gOk);
    EXPECT_EQ(db->OperDate(), "30/12/3000");
    EXPECT_EQ(Prm("FecUltCx"), "<none>");
}

TEST_P(FConexionTest, TheIdentifierOfASharedDatabaseStays) {
    tdb.Insert("PRM", {{"CPRMPARAM", "TekalID"}, {"CPRMVAL", "TK-PRIMERO"}});
    Registry::RegSetString(Globales::gAppKey, "SRV", "SERVIDOR1");
    EXPECT_TRUE(Inicio::GrabaTekalId());
    EXPECT_EQ(Prm("TekalID"), "TK-PRIMERO");
    Registry::RegSetString(Globales::gAppKey, "SRV", "(LOCAL)");  // the local database
    EXPECT_TRUE(Inicio::GrabaTekalId());
    EXPECT_EQ(Prm("TekalID"), "TK-0001");
}

// Two workstations writing an installation record for the first time at once: neither
// fails, whether the other commits while this one decides or both write together.
TEST_P(FConexionTest, TwoWorkstationsWritingTheFirstRecordBothSucceed) {
    struct Caso {
        std::string parametro;
        bool (*graba)();
        std::string valor;  // what this workstation writes over the other's
        bool primeroQueda;  // on a database server, shared, the first one's value stays
    };
    const Caso casos[] = {{"TekalID", Inicio::GrabaTekalId, "TK-0001", true},
                          {"FecUltCx", BCompartido::GrabaFecUltCx, "30/12/3000", false}};
    for (const Caso& c : casos) {
        for (int ronda = 0; ronda < 12; ++ronda) {
            tdb.Exec("DELETE FROM PRM WHERE CPRMPARAM = ?", {c.parametro});
            EXPECT_EQ(coretest::FallasEnDosProcesos(c.graba), 0) << c.parametro << " " << ronda;
            EXPECT_EQ(tdb.Count("PRM", "CPRMPARAM = ?", {c.parametro}), 1) << c.parametro;
        }
        tdb.Exec("DELETE FROM PRM WHERE CPRMPARAM = ?", {c.parametro});
        {
            coretest::EscrituraAjena otra(
                tdb, "INSERT INTO PRM (CPRMPARAM, CPRMVAL) VALUES ('" + c.parametro + "', 'OTRA')");
            EXPECT_TRUE(c.graba()) << c.parametro;
        }
        EXPECT_EQ(Prm(c.parametro.c_str()), OnServer() && c.primeroQueda ? "OTRA" : c.valor);
    }
}

TEKAL_ON_BOTH_ENGINES(FConexionTest);

}  // namespace
