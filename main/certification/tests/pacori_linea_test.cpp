// The PAC/ROM line check in the scripted host over loopback: the check digit, the
// "sd_pac" request as the test customs server receives it and the form's insertion and
// assignment through the real check (acceptance, each reply code, a refusing status and a
// failed call).
#include <stdlib.h>

#include <string>
#include <vector>

#include "certification/FPacOriBus.h"
#include "certification/tests/pacori_form_fixture.h"
#include "core/SrvBufWendar.h"
#include "core/later/SrvBuf.h"
#include "reg/registry.h"
#include "server/TekalSrv.h"
#include "testsupport/customs_pac.h"
#include "testsupport/customs_server.h"

namespace {

using namespace pacoriform;

constexpr const char* kIddtArLinea = "24001IC04000123W";  // Argentine, right check letter
// Title of the boxes that the line check itself shows. It tells them apart from those of the form
// ("VOR") and of the call layer.
constexpr const char* kErrores = "Errores Tekal Novra";

// Runs the form of the base fixture against the real line check, which sends its request to a test
// server on loopback. The server is a member, so its port is already known when SetUp puts it into
// the environment.
class LineaPacBase : public FormPacOriBase {
  protected:
    using FormPacOriBase::FormPacOriBase;
    void SetUp() override {
        ::setenv("VASK", VOSTRIN_TEST_HOME, 1);
        ::setenv("VASK_AGT_PORT", server.PortText().c_str(), 1);
        // Done after the environment variables are set, and again in TearDown after the port is
        // removed, so that settings read under the former values do not carry over.
        reg::ResetForTests();
        // Installs the scripted check and digit as well, which is why certification::Install has
        // to be called again at the end of this SetUp.
        FormPacOriBase::SetUp();
        core::InstallWendarSrvBuf();
        Globales::gNodoActual = "NODO1";
        Globales::gAduanaActual = "001";
        // The row for the current node NODO1 points the service at the test server's host; the
        // port comes from the environment.
        tdb.Insert("SRV", {{"MAINHOST", "NODO1"},
                           {"SERVICE", "default"},
                           {"SRVHOST", testsupport::CustomsServer::kHost},
                           {"INSTANCE", "TEKALWS"}});
        tdb.Insert("ERR", {{"NUMERO", 16}, {"MENSAJE", "Mensaje 16"}});
        // This number and the tariff positions below are not typed in the form. They reach the
        // server because the line check reads them from the declaration.
        tdb.Insert("DDT", {{"IDDT", kDecl}, {"NDDTIMMIOE", "30500010912"}});
        // Longer than what is sent: the request carries only the first ten characters,
        // "8471.30.12". Item 1 has a position that is exactly that long.
        tdb.Exec("UPDATE ART SET IESPNCE = '8471.30.12.000A' WHERE NART = '0002'");
        tdb.Exec("UPDATE ART SET IESPNCE = '0201.10.00' WHERE NART = '0001'");
        // An item whose only marks need no server: nature RC, and a PAC mark of value 0.
        Item("0003", "999", "07", 5);
        Mrk("0003", "CCROMCO", 1);
        Mrk("0003", "CCPAC1", 0);
        Ptr5("PAYMRC", 3, "200", "ARGENTINA", rt::Variant());
        // The real line check in place of the form fixture's stand-ins.
        certification::Install();
    }
    void TearDown() override {
        later::NewSrvBuf.Install(nullptr);
        TekalSrv::Reinicia();
        FormPacOriBase::TearDown();
        // Emptied after the base's TearDown, so that these two entries end up empty whatever it
        // restores, and the real check does not stay installed for later tests.
        later::PacOrigen::ControlesPAC.Install(nullptr);
        later::PacOrigen::CheckPACFmtNovra.Install(nullptr);
        ::unsetenv("VASK_AGT_PORT");
        reg::ResetForTests();
    }
    // Deletes before inserting, so that a test can switch the value several times and still have a
    // single row. The value is also sent as the last field of the request.
    void Cuit(const char* valor) {
        tdb.Exec("DELETE FROM PTR WHERE CTPT = 'CTRCUIT'");
        tdb.Insert("PTR", {{"ctpt", "CTRCUIT"}, {"aptr", int16_t(1)}, {"cptrnat", valor}});
    }
    std::vector<std::string> CajasLinea() const {
        // Title and text of each box joined by "|", so one comparison covers both.
        return host.BoxTexts();
    }

    // Must be declared before `sdpac`, which takes a reference to it: members are constructed in
    // this order and destroyed in the reverse one.
    testsupport::CustomsServer server;
    testsupport::SdPac sdpac{server};
};

class LineaPac : public testsupport::OnEngine<LineaPacBase> {};

// Needs neither form nor database, so it is a plain test. In both samples with a right digit, that
// digit brings the sum to a multiple of ten: 153 + 7 = 160 and 10 + 0 = 10. A final letter or an
// empty text gives 0, which means that there is no digit to judge.
TEST(PacOriCheckDigit, ArgentineDestinations) {
    const struct {
        const char* id;
        int16_t r;
    } casos[] = {
        {"08073IC040123457", 1},   // sum 153, digit 7
        {"08073IC040123450", -1},  // wrong digit
        {"08073IC04012345K", 0},   // a check letter: a declaration identifier
        {"11000IC040000200", 1},   // sum 10: digit 0
        {"11000IC040000205", -1}, {"", 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(certification::FPacOri::CheckPACFmtNovra("001", c.id), c.r) << c.id;
}

// Compares the list with the request, because the two are formatted differently. Unit "7" stays as
// typed in the list but is sent as "07", and "1.234,56" is sent as "1234.56", with a decimal point
// and no thousands separator.
TEST_P(LineaPac, TheRequestCarriesTheLineAndTheDeclaration) {
    Cuit("N");
    Abre([&](FPacOri& f) {
        Pac(f, "2", "D1", "7", "999", "7", "12,5");
        Pac(f, "1", kIddtArLinea, "12", "200", "07", "1.234,56");
        EXPECT_EQ(Lineas(f.LstPAC), (std::vector<std::string>{"0002|D1|7|999|7|12,50",
                                                              std::string("0001|") + kIddtArLinea +
                                                                  "|0012|200|07|1.234,56"}));
    });
    const auto pedidos = sdpac.Pedidos();
    // An ASSERT, because the checks below index both requests.
    ASSERT_EQ(pedidos.size(), 2u);
    using Linea = std::vector<std::string>;
    // Item 2 goes out as CCPAC and item 1, below, as CCROM, following their marks. The type IC04
    // belongs to the declaration: destination D1 contains no type.
    EXPECT_EQ(pedidos[0],
              (testsupport::Pedido{Linea{kDecl, kDecl, "0002", "D1", "7", "999", "CCPAC", "IC04",
                                         "8471.30.12", "30500010912", "07", "12.50", "N"}}));
    EXPECT_EQ(pedidos[1], (testsupport::Pedido{Linea{kDecl, kDecl, "0001", kIddtArLinea, "0012",
                                                     "200", "CCROM", "IC04", "0201.10.00",
                                                     "30500010912", "07", "1234.56", "N"}}));
}

// Item 3 has a mark of nature RC and a PAC mark of value 0. Neither calls for the server, so the
// line is accepted without a request.
TEST_P(LineaPac, AnItemWithoutAQualifyingMarkIsNotSent) {
    Cuit("N");
    Abre([&](FPacOri& f) {
        Pac(f, "3", "D1", "7", "999", "07", "5");
        EXPECT_EQ(Lineas(f.LstPAC), std::vector<std::string>{"0003|D1|7|999|07|5,00"});
    });
    EXPECT_TRUE(sdpac.Pedidos().empty());
}

// The reply's first field is "OK" throughout, so the verdict rests on the code in the second. An
// empty code and an unknown one such as "XXXXX" both accept the line.
TEST_P(LineaPac, EachReplyCodeOfTheServer) {
    const std::string id = "(Item:7 Destinacion:D1)";
    // The texts are compared to the letter, including where a space is absent, as in "item 7del
    // despacho".
    const struct {
        const char* codigo;
        std::string caja;  // "" for acceptance
        bool soloConCuit;  // refused only with the importer/exporter switch on
    } casos[] = {
        {"NOEST", "Las unidades estadisticas son incorrectas" + id, false},
        {"NODSP", "Las cantidades estadisticas superan lo disponible" + id, false},
        {"NODCL",
         "Las cantidades estadisticas superan lo declarado/disponible en la importacion " + id,
         false},
        {"NOPAC", "La Destinación no Certifica PAC/ROM" + id, false},
        {"NOEXS", "La Destinación no Existe o su estado es incorrecto(Destinación:D1)", false},
        {"NOETA", "El estado de la destinación es incorrecto(Destinación:D1)", false},
        {"NOPOS",
         "La posición arancelaria no coincide con la declarada en el item 7del despacho D1", false},
        {"NOPSC", "Posición arancelaria incorrecta. Destinación: D1 Item:7", false},
        {"NOIMP", "El Importador/Exportador difiere al de la destinacion D1", true},
        {"NOIEX", "Importador/Exportador incorrecto D1", true},
        {"NOMRC", "Certificación PAC/ROM inválida.D1", true},
        {"", "", false},
        {"XXXXX", "", false},
    };
    // Thirteen codes under two settings give 26 openings of the form. The code list is shared, and
    // only the expected verdict changes with the switch.
    for (const char* cuit : {"S", "N"}) {
        Cuit(cuit);
        for (const auto& c : casos) {
            // For example, NOIMP has a text and needs the switch, so it refuses under "S" and
            // accepts under "N"; NODSP refuses under both.
            const bool rechaza = !c.caja.empty() && (!c.soloConCuit || std::string(cuit) == "S");
            SCOPED_TRACE(std::string(c.codigo) + " CTRCUIT " + cuit);
            // Replies are kept by destination, so this replaces the one that the previous case set
            // for D1.
            sdpac.Respuesta("D1", {"OK", c.codigo});
            host.ClearRecord();
            Abre([&](FPacOri& f) {
                Pac(f, "2", "D1", "7", "999", "07", "5");
                EXPECT_EQ(f.LstPAC.ItemCount(), rechaza ? 0 : 1);
                EXPECT_EQ(CajasLinea(),
                          rechaza ? std::vector<std::string>{std::string(kErrores) + "|" + c.caja}
                                  : std::vector<std::string>{});
                if (rechaza) EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
            });
        }
    }
}

// Any first field tried here other than "OK" refuses the line, "!OK" and the empty one included.
// The second field is shown as it came and is not looked up as a code.
TEST_P(LineaPac, ARefusingStatusIsARefusalWithTheServersText) {
    Cuit("S");
    const struct {
        std::vector<std::string> linea0;
        std::string texto;
    } casos[] = {
        {{"ERR", "Destinacion bloqueada"}, "Destinacion bloqueada"},
        {{"!OK", "Servicio no disponible"}, "Servicio no disponible"},
        {{"", ""}, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linea0[0]);
        sdpac.Respuesta("D1", c.linea0);
        host.ClearRecord();
        Abre([&](FPacOri& f) {
            Pac(f, "2", "D1", "7", "999", "07", "5");
            EXPECT_EQ(f.LstPAC.ItemCount(), 0);
            EXPECT_EQ(CajasLinea(),
                      std::vector<std::string>{std::string(kErrores) + "|" + c.texto});
        });
    }
}

TEST_P(LineaPac, AFailedCallRefusesTheLineWithTheCallLayersBox) {
    Cuit("N");
    testsupport::Faults caida;
    // Enough dropped calls to outlast whatever tries a single click makes.
    caida.dropFirst = 100;
    server.SetFaults(caida);
    Abre([&](FPacOri& f) {
        Pac(f, "2", "D1", "7", "999", "07", "5");
        EXPECT_EQ(f.LstPAC.ItemCount(), 0);
        // Exactly one box: the call layer reports the failure and the line check adds none of its
        // own, which the title comparison below confirms.
        ASSERT_EQ(host.Boxes().size(), 1u);
        EXPECT_NE(host.LastBox().title, kErrores);
        EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
        // The fields stay for another try once the server answers.
        server.SetFaults({});
        host.ClearRecord();
        // Clicked without typing anything again, so the line that now appears proves that the
        // failed call left the fields filled.
        f.aceptarPAC.UserClick();
        EXPECT_EQ(Lineas(f.LstPAC), std::vector<std::string>{"0002|D1|7|999|07|5,00"});
    });
}

TEST_P(LineaPac, AssignmentSendsEachLineWithItsNewItem) {
    Cuit("N");
    // Only D2 is refused; D1 and D3 get the server's default reply, which accepts them.
    sdpac.Respuesta("D2", {"OK", "NODSP"});
    // The real picker: the broker chooses the second item listed.
    std::vector<std::string> ofrecidos;
    // Registered before Abre, because the picker opens as a second modal form from within the
    // steps of the first.
    host.OnModal("FPacOriBus", [&](forms::Form& f) {
        auto& bus = static_cast<certification::FPacOriBus&>(f);
        for (int i = 1; i <= bus.lstDatos.ItemCount(); ++i)
            ofrecidos.push_back(bus.lstDatos.Item(i).Text());
        // Row 2 of the picker is item "0002", the one expected in the lines and in the requests.
        bus.lstDatos.SetSelectedItem(&bus.lstDatos.Item(2));
        bus.cmdAceptar.UserClick();
    });
    Abre([&](FPacOri& f) {
        f.SSTab1.UserSelectTab(1);
        for (const auto& c :
             std::vector<std::vector<std::string>>{{"0000", "D1", "7", "999", "07", "5,00"},
                                                   {"0000", "D2", "8", "999", "07", "6,00"},
                                                   {"0000", "D3", "9", "999", "07", "7,00"}})
            certification::pacori::AgregaLinea(f.LstPAC, c);
        Selecciona(f.LstPAC, {1, 2, 3});
        host.ClearRecord();
        host.Answer(forms::Answer::Yes);
        f.cmdAsignarPAC.UserClick();
        EXPECT_EQ(Lineas(f.LstPAC),
                  (std::vector<std::string>{"0002|D1|7|999|07|5,00", "0000|D2|8|999|07|6,00",
                                            "0002|D3|9|999|07|7,00"}));
        // Index 1, since the question that confirms the assignment is the first box. The refusal
        // of D2 does not keep D3 from being assigned.
        EXPECT_EQ(CajasLinea()[1],
                  std::string(kErrores) +
                      "|Las cantidades estadisticas superan lo disponible(Item:8 Destinacion:D2)");
    });
    // Item 3 is offered too, although its marks call for no request to the server.
    EXPECT_EQ(ofrecidos, (std::vector<std::string>{"0001", "0002", "0003"}));
    const auto pedidos = sdpac.Pedidos();
    ASSERT_EQ(pedidos.size(), 3u);
    // The third field is the item. It is already the new one in all three requests, also in that
    // of D2, whose line goes back to "0000" in the list.
    for (const auto& p : pedidos) EXPECT_EQ(p[0][2], "0002");
}

TEKAL_ON_BOTH_ENGINES(LineaPac);

}  // namespace
