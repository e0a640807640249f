// The service-call layer against the test customs server: lookup in SRV, retries, the
// status test, silent mode and the boxes a broker sees.
#include <gtest/gtest.h>

#include "arancel/arancel.h"
#include "com/com.h"
#include "core/Registry.h"
#include "core/later/Farlo.h"
#include "core/later/TekalSrv.h"
#include "pendrix/pendrix.h"
#include "server/Install.h"
#include "server/tests/servidor.h"

namespace {

using servertest::Servidor;
using testsupport::Respuesta;

// Calls one service through TekalSrv::CallSrv on a workstation connected to "NODO1", whose
// "default" row in SRV leads to the test server. What errOut holds on entry matters: with "0" the
// call is silent and leaves an error number there, with an empty string it shows a box.
class CallSrvTestBase : public Servidor {
  protected:
    using Servidor::Servidor;
    // One call of "sd_ddt" for the key "K".
    bool Llama(int32_t errNo, std::string& errOut) {
        // A new buffer for each call, so what it holds afterwards belongs to that call.
        buf = later::NewSrvBuf();
        buf->Clear();
        buf->SetField(0, 0, "K");
        // 35 is the message used as the title of the error box, "35 - Mensaje 35"; errNo is the
        // message for its prompt when the status is bad.
        return TekalSrv::CallSrv("sd_ddt", *buf, 35, errNo, errOut);
    }
    // The buffer of the last call, null until Llama has run.
    std::unique_ptr<later::ISrvBuf> buf;
};

class CallSrvTest : public testsupport::OnEngine<CallSrvTestBase> {};

// One answer of the service and what the caller must get from it; silencioso chooses the value
// errOut starts with.
struct CasoEstado {
    const char* nombre;
    Respuesta respuesta;
    int32_t errNo;
    bool silencioso;
    bool resultado;
    const char* errOut;  // after the call
    const char* caja;    // "title|prompt", "" for none
};

// An empty status, "!OK" and an error fail the call; another word such as "SI" passes like "OK".
// An error shows the server's own text, the other two show message errNo. With errNo 0 the status
// is not tested: an error answer then returns true without a box.
TEST_P(CallSrvTest, TheAnswersStatusDecidesUnlessTheErrorNumberIsZero) {
    const CasoEstado casos[] = {
        {"OK", testsupport::Ok({{"A"}}), 15, false, true, "", ""},
        {"OK alone", testsupport::Ok(), 15, false, true, "", ""},
        {"other", {{"SI"}, {}}, 15, false, true, "", ""},
        {"empty", testsupport::Vacia(), 15, false, false, "", "35 - Mensaje 35|15 - Mensaje 15"},
        {"!OK", testsupport::NoOk(), 15, false, false, "", "35 - Mensaje 35|15 - Mensaje 15"},
        {"ERR", testsupport::Err("Declaración inexistente"), 15, false, false, "",
         "35 - Mensaje 35|Declaración inexistente"},
        {"empty silent", testsupport::Vacia(), 15, true, false, "15", ""},
        {"!OK silent", testsupport::NoOk(), 15, true, false, "15", ""},
        {"ERR silent", testsupport::Err("texto"), 15, true, false, "15", ""},
        {"OK silent", testsupport::Ok(), 15, true, true, "0", ""},
        {"ERR, no test", testsupport::Err("texto"), 0, false, true, "", ""},
        {"!OK, no test", testsupport::NoOk(), 0, true, true, "0", ""},
        {"empty, no test", testsupport::Vacia(), 0, false, true, "", ""},
    };
    for (const CasoEstado& c : casos) {
        SCOPED_TRACE(c.nombre);
        servicios.Responde("sd_ddt", {"K"}, c.respuesta);
        host.ClearScript();
        // The record of boxes grows from case to case, so each case compares with the count before
        // its call.
        const size_t antes = host.Boxes().size();
        std::string errOut = c.silencioso ? "0" : "";
        EXPECT_EQ(Llama(c.errNo, errOut), c.resultado);
        EXPECT_EQ(errOut, c.errOut);
        // An empty caja starts with the terminating zero and means that no box may appear.
        if (*c.caja) {
            ASSERT_EQ(host.Boxes().size(), antes + 1);
            EXPECT_EQ(host.LastBox().title + "|" + host.LastBox().prompt, c.caja);
            EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
        } else {
            EXPECT_EQ(host.Boxes().size(), antes);
        }
        if (c.resultado) {
            EXPECT_EQ(buf->GetField(0, 0), c.respuesta.linea0[0]);
        } else {
            EXPECT_EQ(buf->MaxLine(), 0) << "a failed call hands no answer on";
        }
    }
}

// Two dropped connections and a third that answers make three in all. They fit into the first raw
// call, which makes up to three tries, so no box is shown.
TEST_P(CallSrvTest, TwoLostConnectionsAreRetriedSilentlyAndTheThirdAnswers) {
    servicios.Responde("sd_ddt", {"K"}, testsupport::Ok({{"A"}}));
    testsupport::Faults f;
    f.dropFirst = 2;
    server.SetFaults(f);
    std::string errOut;
    EXPECT_TRUE(Llama(15, errOut));
    EXPECT_TRUE(host.Boxes().empty());
    EXPECT_EQ(server.Connections(), 3);
    EXPECT_EQ(buf->GetField(1, 0), "A");
}

// Three raw calls of three connections each give the nine. Each raw call ends in a box of its own,
// and the layer adds one, which makes four.
TEST_P(CallSrvTest, AServerThatNeverAnswersIsTriedNineTimesThenReported) {
    testsupport::Faults f;
    // Well above the nine connections tried, so none gets an answer.
    f.dropFirst = 100;
    server.SetFaults(f);
    std::string errOut;
    EXPECT_FALSE(Llama(15, errOut));
    EXPECT_EQ(server.Connections(), 9);
    // Each raw call's last error, then the layer's message 16 with the service.
    ASSERT_EQ(host.Boxes().size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(host.Boxes()[i].title, "Sistema Informático Novra");
    EXPECT_EQ(Cajas().back(), "35 - Mensaje 35|16 - Mensaje 16 - sd_ddt");

    host.ClearScript();
    const size_t antes = host.Boxes().size();
    // The same failure in silent mode: no box at all, not even those of the raw calls, and number
    // 16 in errOut.
    errOut = "0";
    EXPECT_FALSE(Llama(15, errOut));
    EXPECT_EQ(errOut, "16");
    EXPECT_EQ(host.Boxes().size(), antes);
}

// The lookup is tried again like a lost connection, with one box for each of the three tries. No
// connection is opened, since there is no host to go to.
TEST_P(CallSrvTest, WithoutARowInSrvTheLookupFailsThreeTimesThenMessage16) {
    tdb.Exec("DELETE FROM SRV");
    std::string errOut;
    EXPECT_FALSE(Llama(15, errOut));
    EXPECT_EQ(Cajas(), (std::vector<std::string>{
                           "Sistema Informático Novra|No existen datos en la tabla SRV",
                           "Sistema Informático Novra|No existen datos en la tabla SRV",
                           "Sistema Informático Novra|No existen datos en la tabla SRV",
                           "35 - Mensaje 35|16 - Mensaje 16 - sd_ddt"}));
    EXPECT_EQ(server.Connections(), 0);

    errOut = "0";
    EXPECT_FALSE(Llama(15, errOut));
    EXPECT_EQ(errOut, "16");
}

// The rows in SRV belong to a node, so with gNodoActual empty not even the default row is found.
TEST_P(CallSrvTest, NotConnectedNoServiceIsFound) {
    Globales::gNodoActual.clear();
    std::string errOut = "0";
    EXPECT_FALSE(Llama(15, errOut));
    EXPECT_EQ(errOut, "16");
    EXPECT_EQ(server.Connections(), 0);
}

// A lookup fails by its own result: a code left from an earlier failure does not stop
// the next call.
TEST_P(CallSrvTest, AStaleCodeInErrOutDoesNotFailTheNextLookup) {
    servicios.Responde("sd_ddt", {"K"}, testsupport::Ok());
    std::string errOut = "16";
    EXPECT_TRUE(Llama(15, errOut));
    // One call has reached the server, so the old "16" was not taken for the result of the lookup.
    EXPECT_EQ(server.Calls("sd_ddt"), 1);
}

TEST_P(CallSrvTest, TheServicesOwnRowWinsOverDefaultAndAnEmptyInstanceIsPrueba) {
    // The DEFAULT row names work space TEKALWS; the service's own row has none.
    servicios.Responde("sd_ddt", {"K"}, testsupport::Ok());
    std::string errOut;
    ASSERT_TRUE(Llama(15, errOut));
    // The work space travels in the text of the request, which shows which SRV row was used.
    EXPECT_NE(server.LastRequest().find("TEKALWS"), std::string::npos);

    // The default row is still in the table, so the request shows which of the two wins. An empty
    // INSTANCE is sent as "PRUEBA" and not filled from the default row.
    Srv("sd_ddt", testsupport::CustomsServer::kHost, "");
    ASSERT_TRUE(Llama(15, errOut));
    EXPECT_NE(server.LastRequest().find("PRUEBA"), std::string::npos);
    EXPECT_EQ(server.LastRequest().find("TEKALWS"), std::string::npos);

    // A row of another node is not looked at.
    tdb.Exec("DELETE FROM SRV");
    // The row would do for any service, but it is for "NODO2" while the workstation is on "NODO1".
    Srv("DEFAULT", testsupport::CustomsServer::kHost, "X", "NODO2");
    errOut = "0";
    EXPECT_FALSE(Llama(15, errOut));
    EXPECT_EQ(errOut, "16");
}

// The core calls services through an entry that server::Install fills. The same arguments must
// give the same result there as in a direct call.
TEST_P(CallSrvTest, TheCoresEntryPointIsTheLayerOnceInstalled) {
    server::Install();
    servicios.Responde("sd_ddt", {"K"}, testsupport::Ok());
    auto b = later::NewSrvBuf();
    b->SetField(0, 0, "K");
    std::string errOut;
    EXPECT_TRUE(later::TekalSrv::CallSrv("sd_ddt", *b, 35, 15, errOut));
    // The entry outlives the test and Servidor::TearDown does not empty it.
    later::TekalSrv::CallSrv.Install(nullptr);
}

}  // namespace

namespace {

// Sets up what TekalSrv needs to configure the two controls: their classes, an SRV row for each,
// an installation id and a trace folder.
class ConfigTestBase : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    void SetUp() override {
        Servidor::SetUp();
        // The classes must be registered before a test can create the controls by their program
        // id.
        pendrix::RegisterClasses();
        arancel::RegisterClasses();
        // The LICDEB rows of the tests carry this same id; that is how the debug switch finds this
        // installation.
        later::Farlo::TekalId.Install([] { return std::string("TK-0001"); });
        Srv("pendrix", "10.1.1.9", "", "NODO1");
        Srv("arasrv", "10.1.1.8", "", "NODO1");
        // The port has blanks around it on purpose: the tariff control must receive "7001".
        tdb.Exec("UPDATE SRV SET PORT = ' 7001 ' WHERE SERVICE IN ('pendrix', 'arasrv')");
        Registry::InstallDefaults(Globales::gAppKey);
        // The folder is set from the start, yet a control gets it only once debug is switched on.
        Registry::RegSetString(Globales::gAppKey, "DEBUG", "/tmp/trazas");
    }
    void TearDown() override {
        later::Farlo::TekalId.Install(nullptr);
        Servidor::TearDown();
    }
};

class ConfigTest : public testsupport::OnEngine<ConfigTestBase> {};

// This control gets a service name as its port, not the 7001 of its row. It is configured again
// after each change, so the second call must also turn on what the first left off.
TEST_P(ConfigTest, PendrixGetsItsServerTheNamedServiceAndTheDebugSwitch) {
    auto control = com::Create<pendrix::IPendrix>(pendrix::kProgId);
    std::string errOut;
    ASSERT_TRUE(TekalSrv::ConfigPendrix(*control, errOut));
    EXPECT_EQ(control->Host(), "10.1.1.9");
    EXPECT_EQ(control->Port(), "pendrix_shadow");
    EXPECT_FALSE(control->Debug());
    EXPECT_EQ(control->PathDebug(), "");

    Ptr("LICDEB", 1, "S", "TK-0001");
    ASSERT_TRUE(TekalSrv::ConfigPendrix(*control, errOut));
    EXPECT_TRUE(control->Debug());
    EXPECT_EQ(control->PathDebug(), "/tmp/trazas");

    tdb.Exec("DELETE FROM SRV WHERE SERVICE = 'pendrix'");
    // Removes the default row as well, so nothing is left to fall back on. The failure then gives
    // 14, not the 16 of a service call.
    tdb.Exec("DELETE FROM SRV");
    errOut = "0";
    EXPECT_FALSE(TekalSrv::ConfigPendrix(*control, errOut));
    EXPECT_EQ(errOut, "14");
}

}  // namespace

namespace {

TEST_P(ConfigTest, TheTariffControlGetsItsServerAndPortEmptiedAndInLanguageZero) {
    auto control = com::Create<arancel::IVedidoz>(arancel::kProgId);
    // Starts from another language, so the 0 checked below must come from ConfigVedidoz.
    control->SetLang(1);
    std::string errOut;
    ASSERT_TRUE(TekalSrv::ConfigVedidoz(*control, errOut));
    EXPECT_EQ(control->Host(), "10.1.1.8");
    EXPECT_EQ(control->Port(), "7001");
    EXPECT_TRUE(control->BtnNoSeleccionar());
    EXPECT_EQ(control->Lang(), 0);
    EXPECT_FALSE(control->Debug());
    Ptr("LICDEB", 1, "S", "TK-0001");
    ASSERT_TRUE(TekalSrv::ConfigVedidoz(*control, errOut));
    EXPECT_TRUE(control->Debug());
    EXPECT_EQ(control->PathDebug(), "/tmp/trazas");
}

// The suites are instantiated after their last test; without this the TEST_P bodies would not run.
TEKAL_ON_BOTH_ENGINES(CallSrvTest);
TEKAL_ON_BOTH_ENGINES(ConfigTest);

}  // namespace
