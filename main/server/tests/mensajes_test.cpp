// The messages to the declarant: the collection, its two services against the test
// customs server, and the list a broker reads them in.
#include <gtest/gtest.h>

#include "core/later/Farlo.h"
#include "core/later/TekalSrv.h"
#include "core/later/frmMsgs.h"
#include "server/CMsgs.h"
#include "server/Install.h"
#include "server/frmMsgs.h"
#include "server/frmReadMsg.h"
#include "server/tests/servidor.h"

namespace {

using testsupport::Pedido;

// The broker's identifier. It is the argument of sd_gmsg and the third field of the first line
// sent to sd_sdmsg.
constexpr const char* kCuit = "20123456789";

// ---- The collection ----

TEST(CMsgsTest, AddCleansTheTextTakesTheNumberAndKeepsTheOrder) {
    CMsgs msgs;
    // Add rewrites this variable, so it cannot be a literal. A carriage return becomes a full line
    // break and a lone line feed disappears: "a\rb\nc" ends as "a\r\nbc".
    std::string texto = "a\rb\nc";
    CMsg& m = msgs.Add("Aduana", "Aviso", texto, "05/03/2017", "42", true, "k1");
    EXPECT_EQ(m.MessageText(), "a\r\nbc");
    EXPECT_EQ(texto, "a\r\nbc") << "the caller's text is cleaned too";
    EXPECT_EQ(m.MessageID(), 42);
    EXPECT_TRUE(m.IsRead());
    EXPECT_EQ(m.From(), "Aduana");
    EXPECT_EQ(m.Subject(), "Aviso");
    EXPECT_EQ(m.MessageDate(), "05/03/2017");
    // Two carriage returns and one line feed give two line breaks, because the line feed of the
    // input is dropped and not paired with the return before it.
    std::string otro = "\r\r\n";
    msgs.Add("B", "S", otro, "", "7", false);
    // Positions start at 1, so the message just added is number 2.
    EXPECT_EQ(msgs.Item(2).MessageText(), "\r\n\r\n");
    EXPECT_EQ(msgs.Count(), 2);
    EXPECT_EQ(msgs.ReadCount(), 1);
    // Compares addresses: the key leads to the very object Add returned, and that reference still
    // holds after a second message was added.
    EXPECT_EQ(&msgs.Item("k1"), &m);
    EXPECT_EQ(msgs.NewEnum(), (std::vector<CMsg*>{&m, &msgs.Item(2)}));
}

TEST(CMsgsTest, BadIdentifiersKeysAndPositionsRaise) {
    CMsgs msgs;
    std::string t;
    msgs.Add("A", "S", t, "", "1", false, "k");
    // Turns a raised error into its number, with 0 for no error. The last return is 0L because
    // both returns of the lambda must deduce the same type.
    auto numero = [](auto&& f) {
        try {
            f();
        } catch (const rt::Error& e) {
            return e.Number();
        }
        return 0L;
    };
    // The key "k" is already taken, so this Add is refused although its identifier, 2, is new.
    EXPECT_EQ(numero([&] { msgs.Add("A", "S", t, "", "2", false, "k"); }), 457);
    // An identifier has to be a number; "x1" raises a type mismatch.
    EXPECT_EQ(numero([&] { msgs.Add("A", "S", t, "", "x1", false); }), 13);
    // One message is held, so position 2 lies past the end. An unknown key, on the next line,
    // raises a different number.
    EXPECT_EQ(numero([&] { msgs.Item(2); }), 9);
    EXPECT_EQ(numero([&] { msgs.Item("otra"); }), 5);
    // Neither refused Add left a message behind.
    EXPECT_EQ(msgs.Count(), 1);
    // Empties the collection, so the read count below comes from the two messages of identifier 3
    // alone. Keys must be unique, identifiers need not be.
    msgs.Remove("k");
    msgs.Add("B", "S", t, "", "3", false);
    msgs.Add("C", "S", t, "", "3", false);
    std::string id = "3";
    EXPECT_TRUE(msgs.ReadMessages(id));
    EXPECT_EQ(msgs.ReadCount(), 2) << "every message of the identifier";
    msgs.Clear();
    EXPECT_EQ(msgs.Count(), 0);
}

// ---- The services ----

class MensajesTestBase : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    // The installation identifier, the card serial and the operation date set here come back,
    // together with the broker's number, as the first line of the sd_sdmsg request when the list
    // closes.
    void SetUp() override {
        Servidor::SetUp();
        later::Farlo::TekalId.Install([] { return std::string("TK-PRUEBA"); });
        Globales::gNroSerieTarjeta = "SERIE-0001";
        db->SetOperDate("05/03/2017");
    }
    // The hook outlives the fixture object, so it is emptied here; otherwise a later test would
    // still get this identifier.
    void TearDown() override {
        later::Farlo::TekalId.Install(nullptr);
        Servidor::TearDown();
    }
    // Three messages for the broker: From, Subject, MessageText, MessageDate, MessageID.
    void TresMensajes() {
        // The second text holds a bare carriage return, which shows that texts from the service
        // are cleaned in the same way as those given to Add.
        servicios.Responde("sd_gmsg", {kCuit},
                           testsupport::Ok({{"Aduana", "Aviso 1", "Texto 1", "01/03/2017", "11"},
                                            {"DGA", "Aviso 2", "Texto\r2", "02/03/2017", "12"},
                                            {"DGA", "Aviso 3", "Texto 3", "03/03/2017", "13"}}));
    }
    // Reads each line of the list in turn, as the user double-clicks it.
    static void Lee(frmMsgs& f, std::initializer_list<int> lineas) {
        // Lines count from 1. Each double click opens frmReadMsg modally, so a test registers a
        // handler for that form before it calls this.
        for (int i : lineas) f.lvwMsgs.UserDblClickItem(f.lvwMsgs.Item(i));
    }
    // Closes every reading form as soon as it opens, for tests that look at the list and not at
    // the text shown.
    void CierraLectura() {
        host.OnEveryModal("frmReadMsg",
                          [](forms::Form& f) { static_cast<frmReadMsg&>(f).cmdOK.UserClick(); });
    }
    std::string error;
    // Returns the number of the error raised by f, or 0, and leaves its description in error. The
    // description is not reset when nothing is raised, so read it only after a number other than
    // 0.
    long Numero(const std::function<void()>& f) {
        try {
            f();
        } catch (const rt::Error& e) {
            error = e.Description();
            return e.Number();
        }
        return 0;
    }
};

class MensajesTest : public testsupport::OnEngine<MensajesTestBase> {};

TEST_P(MensajesTest, GetMessagesAsksForTheCuitAndKeepsEveryLineUnread) {
    TresMensajes();
    CMsgs msgs;
    std::string cuit = kCuit;
    EXPECT_TRUE(msgs.GetMessages(cuit));
    // One request was made, with a single line that holds a single field.
    EXPECT_EQ(servicios.Pedidos("sd_gmsg"), std::vector<Pedido>{{{kCuit}}});
    ASSERT_EQ(msgs.Count(), 3);
    EXPECT_EQ(msgs.Item(2).From(), "DGA");
    EXPECT_EQ(msgs.Item(2).Subject(), "Aviso 2");
    EXPECT_EQ(msgs.Item(2).MessageText(), "Texto\r\n2");
    EXPECT_EQ(msgs.Item(2).MessageDate(), "02/03/2017");
    EXPECT_EQ(msgs.Item(2).MessageID(), 12);
    EXPECT_EQ(msgs.ReadCount(), 0);

    // An OK answer without lines is no error: the result is false, and the three messages of the
    // earlier call are gone.
    servicios.Responde("sd_gmsg", {kCuit}, testsupport::Ok());
    EXPECT_FALSE(msgs.GetMessages(cuit));
    EXPECT_EQ(msgs.Count(), 0);
}

TEST_P(MensajesTest, FailedCallsRaise16WithTheServiceAndTheMessageText) {
    // One service refuses and the other answers with an error text. Both raise number 16 with the
    // service's name and the stored message 15; the text "no" does not reach the description.
    servicios.Responde("sd_gmsg", {kCuit}, testsupport::NoOk());
    servicios.PorDefecto("sd_sdmsg", testsupport::Err("no"));
    CMsgs msgs;
    std::string cuit = kCuit, tarjeta = "S", id = "T", fecha = "05/03/2017";
    EXPECT_EQ(Numero([&] { msgs.GetMessages(cuit); }), 16);
    EXPECT_EQ(error, "sd_gmsg: Mensaje 15");
    EXPECT_EQ(Numero([&] { msgs.UpdateMessages(tarjeta, id, cuit, fecha); }), 16);
    EXPECT_EQ(error, "sd_sdmsg: Mensaje 15");
    EXPECT_TRUE(host.Boxes().empty()) << "both calls are silent";
}

// Of the identifiers 7, 8, 9 and 7, the unread 8 stays out and the repeated 7 is sent twice. Each
// travels as a line of its own after the connection line.
TEST_P(MensajesTest, UpdateMessagesSendsTheConnectionAndTheReadIdentifiersInOrder) {
    CMsgs msgs;
    std::string t;
    msgs.Add("A", "S", t, "", "7", true);
    msgs.Add("A", "S", t, "", "8", false);
    msgs.Add("A", "S", t, "", "9", true);
    msgs.Add("A", "S", t, "", "7", true);
    std::string tarjeta = "SERIE-0001", id = "TK-PRUEBA", cuit = kCuit, fecha = "05/03/2017";
    EXPECT_TRUE(msgs.UpdateMessages(tarjeta, id, cuit, fecha));
    const Pedido esperado = {{"SERIE-0001", "TK-PRUEBA", kCuit, "05/03/2017"}, {"7"}, {"9"}, {"7"}};
    EXPECT_EQ(servicios.Pedidos("sd_sdmsg"), std::vector<Pedido>{esperado});
}

// ---- The list ----

TEST_P(MensajesTest, AHolderReadsTwoOfThreeIsWarnedAndTheTwoIdentifiersAreSent) {
    // Readings count for this user type. With "E", in a later test, the same clicks mark nothing
    // and send nothing.
    Globales::gTipoUsuario = "T";
    TresMensajes();
    std::vector<std::string> lectura;
    // Copies the captions while the reading form is open, since they are compared only after it
    // has closed. The click on OK gives control back to the list.
    host.OnEveryModal("frmReadMsg", [&](forms::Form& f) {
        auto& r = static_cast<frmReadMsg&>(f);
        lectura = {r.lblHead.Caption(), r.lblSubject.Caption(), r.txtMessage.Text()};
        r.cmdOK.UserClick();
    });
    host.OnModal("frmMsgs", [&](forms::Form& f) {
        auto& m = static_cast<frmMsgs&>(f);
        EXPECT_EQ(m.lblCount.Caption(), "Mensajes: 3");
        EXPECT_EQ(m.lblCountRead.Caption(), "0");
        // A reference to the line itself, so the checks after the reading see the same line
        // change: icon and column 4 go from "1" to "2" and the bold type goes. Column 5 holds the
        // message identifier.
        forms::ListItem& dos = m.lvwMsgs.Item(2);
        EXPECT_EQ(dos.SmallIcon(), "1");
        EXPECT_TRUE(dos.Bold());
        EXPECT_TRUE(dos.SubItemData(2).bold);
        EXPECT_EQ(dos.SubItem(4), "1");
        EXPECT_EQ(dos.SubItem(5), "12");
        Lee(m, {2});
        EXPECT_EQ(lectura, (std::vector<std::string>{"De: DGA\r\nFecha: 02/03/2017",
                                                     "Asunto: Aviso 2", "Texto\r\n2"}));
        EXPECT_EQ(dos.SmallIcon(), "2");
        EXPECT_FALSE(dos.Bold());
        EXPECT_FALSE(dos.SubItemData(1).bold);
        EXPECT_EQ(dos.SubItem(4), "2");
        // The Enter key reads the selected line; a line read again changes nothing.
        m.lvwMsgs.UserClickItem(m.lvwMsgs.Item(3));
        m.UserPressKey(forms::key::Return);
        Lee(m, {2});
        EXPECT_EQ(m.lblCountRead.Caption(), "2");
        m.cmdOk.UserClick();
    });
    // The call returns once the handler above has closed the list, so the warning and the request
    // can be checked right after it.
    frmMsgs::InitForm(nullptr, false);
    EXPECT_EQ(Cajas(), std::vector<std::string>{"VOR|No ha leído todos sus mensajes."});
    EXPECT_EQ(host.LastBox().icon, forms::mb::Information);
    // Message 11 was never opened, so its identifier is missing from the request.
    const Pedido esperado = {{"SERIE-0001", "TK-PRUEBA", kCuit, "05/03/2017"}, {"12"}, {"13"}};
    EXPECT_EQ(servicios.Pedidos("sd_sdmsg"), std::vector<Pedido>{esperado});
}

TEST_P(MensajesTest, ALineOfARepeatedIdentifierMarksBothAndTheIdentifierTravelsTwice) {
    Globales::gTipoUsuario = "T";
    servicios.Responde("sd_gmsg", {kCuit},
                       testsupport::Ok({{"A", "S1", "x", "d", "5"}, {"B", "S2", "y", "d", "5"}}));
    CierraLectura();
    host.OnModal("frmMsgs", [](forms::Form& f) {
        auto& m = static_cast<frmMsgs&>(f);
        // Only the first line is opened. The second has the same identifier, 5, so it turns read
        // as well and the counter goes to 2.
        Lee(m, {1});
        EXPECT_EQ(m.lvwMsgs.Item(2).SubItem(4), "2");
        EXPECT_EQ(m.lvwMsgs.Item(2).SmallIcon(), "2");
        EXPECT_EQ(m.lblCountRead.Caption(), "2");
        // Escape closes the list and still sends the read marks, as the OK button does.
        m.UserPressKey(forms::key::Escape);
    });
    frmMsgs::InitForm(nullptr, false);
    EXPECT_TRUE(host.Boxes().empty()) << "all read: no warning";
    ASSERT_EQ(servicios.Pedidos("sd_sdmsg").size(), 1u);
    // The connection line plus identifier 5 twice.
    EXPECT_EQ(servicios.Pedidos("sd_sdmsg")[0].size(), 3u);
}

TEST_P(MensajesTest, AnotherUserTypeReadsEverythingAndSendsNothing) {
    Globales::gTipoUsuario = "E";
    TresMensajes();
    CierraLectura();
    host.OnModal("frmMsgs", [](forms::Form& f) {
        auto& m = static_cast<frmMsgs&>(f);
        // Every message can be opened, yet the lines stay bold and the counter stays at 0.
        Lee(m, {1, 2, 3});
        EXPECT_EQ(m.lvwMsgs.Item(1).SubItem(4), "1");
        EXPECT_TRUE(m.lvwMsgs.Item(1).Bold());
        EXPECT_EQ(m.lblCountRead.Caption(), "0");
        m.cmdOk.UserClick();
    });
    frmMsgs::InitForm(nullptr, false);
    // No warning about unread messages appears for this user type, although none counts as read.
    EXPECT_TRUE(host.Boxes().empty());
    EXPECT_TRUE(servicios.Pedidos("sd_sdmsg").empty());
}

// The silent flag hides just the notice that there are no messages. A failed call shows its error
// box with the flag set or not.
TEST_P(MensajesTest, WithoutMessagesOrWithAFailedCallTheListDoesNotOpen) {
    struct Caso {
        const char* nombre;
        testsupport::Respuesta respuesta;
        bool silencioso;
        const char* caja;
    } casos[] = {
        {"none", testsupport::Ok(), false,
         "Sistema Informático Novra|No hay mensajes para el declarante"},
        {"none, silent", testsupport::Ok(), true, ""},
        {"!OK", testsupport::NoOk(), false, "VOR - Error|Error: [16] sd_gmsg: Mensaje 15"},
        {"ERR, silent", testsupport::Err("x"), true, "VOR - Error|Error: [16] sd_gmsg: Mensaje 15"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        servicios.Responde("sd_gmsg", {kCuit}, c.respuesta);
        // Drops the boxes and forms recorded by the case before, so each case is judged alone.
        host.ClearRecord();
        frmMsgs::InitForm(nullptr, c.silencioso);
        EXPECT_TRUE(host.Forms().empty());
        EXPECT_EQ(Cajas(), *c.caja ? std::vector<std::string>{c.caja} : std::vector<std::string>{});
        // The pointer must be back to normal on every way out, the failed calls included.
        EXPECT_EQ(forms::ScreenMousePointer(), forms::MousePointer::Default);
    }
    EXPECT_TRUE(servicios.Pedidos("sd_sdmsg").empty());
}

TEST_P(MensajesTest, ARefusedReadMarkIsShownAndTheListStillCloses) {
    Globales::gTipoUsuario = "T";
    TresMensajes();
    servicios.PorDefecto("sd_sdmsg", testsupport::NoOk());
    CierraLectura();
    host.OnModal("frmMsgs", [](forms::Form& f) {
        auto& m = static_cast<frmMsgs&>(f);
        // All three are read, so the warning about unread messages stays away and the one box left
        // is the error of sd_sdmsg.
        Lee(m, {1, 2, 3});
        m.cmdOk.UserClick();
    });
    frmMsgs::InitForm(nullptr, false);
    EXPECT_EQ(Cajas(), std::vector<std::string>{"VOR - Error|Error: 16 (sd_sdmsg: Mensaje 15)"});
    // The list did open here, unlike in the test above, and InitForm returned in spite of the
    // refusal.
    EXPECT_FALSE(host.Forms().empty());
}

TEST_P(MensajesTest, TheMainWindowsEntryOpensTheListOwnedByItsParent) {
    // Emptied first, so that the entry called below can come only from server::Install.
    later::frmMsgs::InitForm.Install(nullptr);
    server::Install();
    TresMensajes();
    forms::Form padre("FMain");
    padre.Show();
    host.OnModal("frmMsgs", [](forms::Form& f) { static_cast<frmMsgs&>(f).cmdOk.UserClick(); });
    later::frmMsgs::InitForm(&padre, false);
    ASSERT_FALSE(host.Forms().empty());
    EXPECT_EQ(host.Forms().back().owner, "FMain");
    // Both hooks are emptied again, or the tests that follow would find them filled.
    later::frmMsgs::InitForm.Install(nullptr);
    later::TekalSrv::CallSrv.Install(nullptr);
}

TEKAL_ON_BOTH_ENGINES(MensajesTest);

}  // namespace
