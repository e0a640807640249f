// One tariff dialogue against the test tariff server over loopback.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "forms/forms.h"
#include "reg/registry.h"
#include "tariffdialogue/dialogue.h"
#include "testsupport/scripted_host.h"
#include "testsupport/tariff_server.h"
#include "testsupport/temp_root.h"

namespace tariffdialogue {
namespace {

using namespace std::chrono_literals;
using testsupport::TariffServer;
using testsupport::TariffStep;
using Rows = std::vector<std::vector<std::string>>;

// Environment variables that set the transport's read time-outs. They belong to the whole process,
// so the fixture clears them before and after each test; otherwise a short time-out set in one
// test would carry over into the next.
const char* const kSettings[] = {"VASK_TIMEOUT_READ", "VASK_TIMEOUT_READ_BLOCK",
                                 "VASK_TIMEOUT_READ_TOTAL"};

// A port on loopback where nothing listens.
std::string ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, so bind lets the system choose a free one and
    // getsockname tells which. The socket never listens, and a connection to that port is refused.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return std::to_string(ntohs(addr.sin_port));
}

// The server records each payload with its terminator, which SendOnIo appends to every message, so
// the expected texts need it too.
std::string WithNul(std::string_view s) {
    return std::string(s) + '\0';
}

// Gives each test its own server, scripted host, string table and dialogue. SetUp fills table_
// after dialogue_ was built on it, so the dialogue must see later changes of the table, and table_
// has to stay declared before dialogue_ to outlive it.
class DialogueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("VASK", VOSTRIN_TEST_HOME, 1);
        for (const char* s : kSettings) ::unsetenv(s);
        reg::ResetForTests();
        table_.Merge(DialogueStrings());
    }
    void TearDown() override {
        for (const char* s : kSettings) ::unsetenv(s);
        reg::ResetForTests();
    }

    // Built anew at each call, so a test that extends ud_ changes the UD block of its next run.
    // The order matters: tests compare it with what the server received.
    std::vector<std::string> Requests() const {
        return {DbgMessage(false), TariffBlock("UD", ud_), std::string(kNop), UbenefMessage("*"),
                std::string(kAskAnswers)};
    }
    // Runs a dialogue with the standard requests; every answer is kept, and handled by
    // `handle` when given (true otherwise).
    bool Run(std::function<bool(Dialogue&, const Answer&)> handle = {},
             const std::string& port = "") {
        return dialogue_.Run(TariffServer::kHost, port.empty() ? server_.PortText() : port,
                             Requests(), [&](Dialogue& d, const Answer& a) {
                                 // Kept before the handler runs, so an answer whose handler fails
                                 // is counted too. Nothing empties answers_ between runs; a test
                                 // with several runs clears it itself where it counts.
                                 answers_.push_back(a);
                                 return handle ? handle(d, a) : true;
                             });
    }

    testsupport::TempRoot root_;
    testsupport::ScriptedHost host_;
    TariffServer server_;
    StringTable table_;
    Dialogue dialogue_{table_, kArancelTexts};
    std::vector<Answer> answers_;
    // The second element has a name outside ASCII and an empty value, so the standard UD block
    // covers both the code-page conversion and the '*' written for an empty value.
    std::vector<NameValue> ud_ = {{"DDDTOFICIA", "20260105"}, {"AÑO", ""}};
};

// Follows one complete dialogue from both ends: the bytes the server got, in order and with
// "END:*" last, and the rows the handler saw after conversion to UTF-8.
TEST_F(DialogueTest, RequestsGoOutInOrderEachWithItsNulAndEndClosesTheDialogue) {
    server_.SetScript({TariffServer::Answer("UPOS", {{"TASA", "Cami\xC3\xB3n"}, {"X", ""}})});
    ASSERT_TRUE(Run()) << dialogue_.MsgError();
    EXPECT_EQ(dialogue_.MsgError(), "");
    auto s = server_.WaitSession();
    std::vector<std::string> expected;
    for (const auto& r : Requests()) expected.push_back(WithNul(r));
    expected.push_back(WithNul("END:*"));
    EXPECT_EQ(s.messages, expected);
    // The Ñ travels as the single byte D1, the empty value as '*', and the last element ends in
    // EOB (04) in place of EOL (03). The literal is cut after \x02 and \x03 because a hex escape
    // swallows every hex digit after it, here the 2 of the date and the A of the name.
    EXPECT_EQ(s.messages[1], WithNul("UD(IFS=\x02,MOD=B,EOB=\x04,EOL=\x03):DDDTOFICIA\x02"
                                     "20260105\x03"
                                     "A\xD1O\x02*\x04"));
    EXPECT_EQ(s.messages[0].size(), 32u);  // DBG: 31 characters and the NUL
    EXPECT_TRUE(s.endReceived);
    ASSERT_EQ(answers_.size(), 1u);
    EXPECT_EQ(answers_[0].tag, "UPOS");
    EXPECT_EQ(answers_[0].rows, (Rows{{"TASA", "Camión"}, {"X", ""}}));
}

// The end text is compared before any parsing, so the handler is never called, yet "END:*" still
// goes out.
TEST_F(DialogueTest, TxtOkAsTheFirstAnswerEndsAtOnce) {
    ASSERT_TRUE(Run());
    EXPECT_TRUE(answers_.empty());
    auto s = server_.WaitSession();
    EXPECT_EQ(s.sent, std::vector<std::string>{WithNul("TXT_OK")});
    EXPECT_TRUE(s.endReceived);
}

TEST_F(DialogueTest, RepliesOfTheHandlersReachTheServer) {
    server_.SetScript({TariffServer::Answer("AOPT", {{"1", "Uno"}, {"2", "Dos"}}),
                       TariffServer::Answer("TXT", {{"¿Sigue?"}}),
                       TariffServer::Answer("COM", {{"PESO"}}),
                       TariffServer::Answer("COM", {{"MARCA"}})});
    ASSERT_TRUE(Run([](Dialogue& d, const Answer& a) {
        if (a.tag == "AOPT") d.SendText(DecimalText(2));
        if (a.tag == "TXT") d.SendText("SI");
        // SendText converts to the code page, so "Año" arrives as A, F1, o. SendCancel sends its
        // marker byte FE without conversion.
        if (a.tag == "COM") a.Field(1, 1) == "PESO" ? d.SendText("Año") : d.SendCancel();
        return true;
    })) << dialogue_.MsgError();
    auto s = server_.WaitSession();
    EXPECT_EQ(s.replies, (std::vector<std::string>{WithNul("2"), WithNul("SI"), WithNul("A\xF1o"),
                                                   WithNul("\xFE")}));
    EXPECT_EQ(answers_[1].Field(1, 1), "¿Sigue?");
    EXPECT_TRUE(s.endReceived);
}

// A handler that returns false stops the loop at once. Run leaves MsgError as the handler set it,
// and the second answer is never dispatched, even if it had already been read ahead.
TEST_F(DialogueTest, AHandlerThatFailsEndsTheDialogueWithItsText) {
    server_.SetScript({TariffServer::Answer("STOP", {{"Partida cerrada"}}),
                       TariffServer::Answer("UPOS", {{"A", "1"}})});
    EXPECT_FALSE(Run([](Dialogue& d, const Answer& a) {
        d.SetMsgError(a.Field(1, 1));
        return false;
    }));
    EXPECT_EQ(dialogue_.MsgError(), "Partida cerrada");
    EXPECT_EQ(answers_.size(), 1u);
    auto s = server_.WaitSession();
    EXPECT_FALSE(s.endReceived);
    // The server got the requests alone: neither "END:*" nor the cancel marker follows a handler's
    // refusal.
    EXPECT_EQ(s.messages.size(), s.requests);  // nothing sent back
}

// Builds a body with the separators in force when the header gives no keys: '@' between fields, a
// line feed between rows and '*' at the end. Body(2, 3) gives "x@x@x", a line feed, then "x@x@x*".
std::string Body(size_t rows, size_t fields) {
    std::string b;
    for (size_t r = 0; r < rows; ++r) {
        for (size_t f = 0; f < fields; ++f) b += f ? "@x" : "x";
        b += r + 1 < rows ? "\n" : "*";
    }
    return b;
}

// The failed send sets its own text and ends the session. The handler still returns true, so Run
// asks for the next answer, finds no connection and replaces the text with the receive failure.
TEST_F(DialogueTest, AFailedReplyEndsTheConnectionAndTheNextReceiveFails) {
    TariffStep question = TariffServer::Answer("TXT", {{"¿Sigue?"}});
    question.reply = false;
    question.resetAfter = true;
    server_.SetScript({question});
    bool sent = true;
    std::string afterSend;
    EXPECT_FALSE(Run([&](Dialogue& d, const Answer&) {
        std::this_thread::sleep_for(100ms);  // the reset arrives first
        sent = d.SendText("SI");
        // Copied here because the failing receive that follows overwrites MsgError before Run
        // returns.
        afterSend = d.MsgError();
        return true;
    }));
    EXPECT_FALSE(sent);
    EXPECT_EQ(afterSend, "Problema para enviar mensaje");
    EXPECT_EQ(dialogue_.MsgError(), "Problema para recibir mensaje");
    EXPECT_EQ(answers_.size(), 1u);
}

TEST_F(DialogueTest, AnAnswerThatCannotBeReadMakesTheInternalErrorReport) {
    struct Case {
        TariffStep step;
        const char* second;
    };
    TariffStep empty = TariffServer::Text("");
    empty.nul = false;  // a payload of length 0: an empty text
    // Each text breaks one rule of the grammar. "TXT_OK " is not the end text, as that comparison
    // is exact; once its blank is dropped it is a tag without a body, hence a syntax error. In
    // mode L the second row's end is the fault, and "UPOS:a" with a line feed lacks the EOB that
    // block mode wants.
    const Case cases[] = {
        {TariffServer::Text("UPOS(IFS=|,IFS=;):a;"), "DUPLICATE IDENTIFIER"},
        {TariffServer::Text("UPOS(ABC=|):a*"), "IDENTIFIER UNKNOWN"},
        {TariffServer::Text("TXT_OK "), "SYNTAX ERROR"},
        {empty, "SYNTAX ERROR"},
        {TariffServer::Text("UPOS(MOD=L):a\nb\n"), "ERRONEOUS MODE"},
        {TariffServer::Text("UPOS:a\n"), "BAD END OF MESSAGE"},
        {TariffServer::Text("UPOS:" + Body(1, 51)), "TOO MANY FIELDS"},
        {TariffServer::Text("UPOS:" + Body(10001, 2)), "TOO MANY LINES"},
    };
    int n = 0;
    for (const auto& c : cases) {
        server_.SetScript({c.step});
        // Boxes of earlier cases are dropped, so that the count of one below means this case
        // showed exactly one.
        host_.ClearRecord();
        EXPECT_FALSE(Run()) << c.second;
        // One server serves all the cases, so the session number goes up by one with each of them.
        auto s = server_.WaitSession(++n);
        ASSERT_EQ(host_.Boxes().size(), 1u) << c.second;
        const auto& box = host_.Boxes()[0];
        // The report format ends in a blank after its second %s, which is why one is added after
        // the fault's name.
        EXPECT_EQ(box.prompt,
                  std::string(
                      "Se ha producido el siguiento error interno en la aplicacion : PC - MESSAGE "
                      "PARSING - ") +
                      c.second + " ");
        EXPECT_EQ(box.title, "Error Interno");
        EXPECT_EQ(box.icon, forms::mb::Exclamation);
        EXPECT_EQ(box.buttons, forms::mb::OKOnly);
        // The box and MsgError carry different texts: the box names the fault, while the caller
        // gets only the general one.
        EXPECT_EQ(dialogue_.MsgError(), "Resulta imposible continuar con el tratamiento...");
        // InternalError sends the cancel marker before it shows the box, and Run then returns
        // without "END:*".
        EXPECT_EQ(s.messages.back(), WithNul("\xFE")) << c.second;
        EXPECT_FALSE(s.endReceived);
    }
    EXPECT_TRUE(answers_.empty());
}

TEST_F(DialogueTest, UnknownTagReportFollowsTheLanguageButNotItsFormat) {
    server_.SetScript({TariffServer::Answer("ZZZ", {{"a"}})});
    dialogue_.SetLang(1);
    // Number 3062 is not in the built-in strings, so this entry is really added. The report takes
    // its format with Base, which ignores the language, and must not pick it up; caption and
    // MsgError go through Text and turn French.
    table_.Merge({{3062, "not this one"}});
    EXPECT_FALSE(Run([](Dialogue& d, const Answer&) {
        d.InternalError(kDispatcher, kActionUnknown);
        return false;
    }));
    const auto& box = host_.LastBox();
    EXPECT_EQ(box.prompt,
              "Se ha producido el siguiento error interno en la aplicacion : PC - DISPATCHER - "
              "ACTION UNKNOWN ");
    EXPECT_EQ(box.title, "Erreur interne");
    EXPECT_EQ(dialogue_.MsgError(), "Il est impossible de continuer le traitement...");
    EXPECT_EQ(server_.WaitSession().messages.back(), WithNul("\xFE"));
}

TEST_F(DialogueTest, RefusedConnectionTellsTheTransportsErrorRecord) {
    std::string port = ClosedPort();
    EXPECT_FALSE(Run({}, port));
    // The two blanks before the host are expected: text 2053 ends in one and the format "%s %s"
    // adds another.
    const std::string head =
        "Problemas para abrir sesion con  127.0.0.1\nError Nº :[-9]\nFuncion: SocketConnect()\n"
        "Error: No se pudo conectar con el servidor (error ";
    EXPECT_EQ(dialogue_.MsgError().substr(0, head.size()), head) << dialogue_.MsgError();
    const std::string tail = "\nCausa: El servidor no acepto la conexion o no es alcanzable";
    ASSERT_GE(dialogue_.MsgError().size(), tail.size());
    // Only the beginning and the end are compared, since the system's error number between them is
    // not fixed.
    EXPECT_EQ(dialogue_.MsgError().substr(dialogue_.MsgError().size() - tail.size()), tail);

    dialogue_.SetLang(1);
    EXPECT_FALSE(Run({}, port));
    EXPECT_EQ(dialogue_.MsgError().rfind(
                  "Problèmes pour ouvrir session avec  127.0.0.1\nErreur Nº :[-9]\nFonction: "
                  "SocketConnect()\nErreur: ",
                  0),
              0u)
        << dialogue_.MsgError();
    EXPECT_EQ(server_.Connections(), 0);
}

TEST_F(DialogueTest, EachCallStartsWithAnEmptyErrorRecord) {
    // The record keeps the first error since its context was made: a context left over
    // from the first call would show its -2 in the second.
    EXPECT_FALSE(Run({}, "no_such_tariff_service"));
    // The name lookup fails with -2 and the refused connection below with -9. Seeing the second
    // number shows that the record was released with the first call and made anew for the next.
    EXPECT_NE(dialogue_.MsgError().find("Error Nº :[-2]"), std::string::npos);
    EXPECT_FALSE(Run({}, ClosedPort()));
    EXPECT_NE(dialogue_.MsgError().find("Error Nº :[-9]"), std::string::npos)
        << dialogue_.MsgError();
    // After two failed openings the same dialogue, with the same I/O thread, still completes a
    // normal call.
    EXPECT_TRUE(Run());
}

TEST_F(DialogueTest, ManualLiquidationTextsNameTheHostAlone) {
    StringTable own(
        {{1049, "Problemas para abrir sesion con "}, {1051, "Problema para recibir mensaje"}});
    Dialogue pendrix(own, kPendrixTexts);
    EXPECT_FALSE(pendrix.Run("127.0.0.1", ClosedPort(), Requests(),
                             [](Dialogue&, const Answer&) { return true; }));
    // These text numbers have no open format, so the message is the text followed directly by the
    // host: one blank, and nothing from the error record.
    EXPECT_EQ(pendrix.MsgError(), "Problemas para abrir sesion con 127.0.0.1");
}

TEST_F(DialogueTest, ServiceNameReachesTheServerThroughTheServicesTable) {
    server_.RegisterService("pendrix_shadow");
    // Run hands the port text to the transport as it stands, so a service name works where a
    // number does.
    ASSERT_TRUE(Run({}, "pendrix_shadow")) << dialogue_.MsgError();
    EXPECT_EQ(server_.Connections(), 1);
}

// A window with a timer, to show that the host's events run while the server is silent.
class Ticker : public forms::Form {
  public:
    // With a 50 ms interval there is room for many ticks within the one-second wait of the test
    // below, which asks for more than three.
    Ticker() : Form("frmTicker") { tmr.SetInterval(50); }
    forms::Timer& tmr = Add<forms::Timer>("tmr", {0, 0, 0, 0});
};

// While the I/O thread waits for an answer, the calling thread keeps calling DoEvents, which here
// fires the form's timer. The timer's handler therefore runs inside the outer Run and can try a
// nested one.
TEST_F(DialogueTest, SilentServerEndsInAReceiveFailureWhileTheHostKeepsRunning) {
    ::setenv("VASK_TIMEOUT_READ", "1", 1);
    TariffStep silence;
    silence.silent = true;
    server_.SetScript({silence});
    Ticker form;
    int ticks = 0;
    bool busySeen = false;
    bool nestedRefused = false;
    form.tmr.OnTimer.Connect([&] {
        ++ticks;
        busySeen = forms::IsBusy();
        // A second call on the same control while this one waits is refused.
        if (ticks == 1) nestedRefused = !Run() && dialogue_.MsgError() == kBusyText;
    });
    form.Load();
    host_.OnDoEvents([&] { host_.FireTimers(); });
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Run());
    auto took = std::chrono::steady_clock::now() - start;
    // The refused call wrote kBusyText into the same MsgError; the outer call's own failure must
    // be what remains.
    EXPECT_EQ(dialogue_.MsgError(), "Problema para recibir mensaje");
    // The read time-out is one second; the lower bound leaves some slack for timer precision.
    EXPECT_GE(took, 900ms);
    EXPECT_LT(took, 5s);
    EXPECT_GT(ticks, 3);
    EXPECT_TRUE(busySeen);
    EXPECT_TRUE(nestedRefused);
    EXPECT_FALSE(forms::IsBusy());
    EXPECT_FALSE(dialogue_.Busy());
    form.Unload();
    EXPECT_EQ(server_.Connections(), 1);  // the refused call opened nothing
}

TEST_F(DialogueTest, AFailureOfTheHostsEventLoopCancelsTheWaitAndReachesTheCaller) {
    TariffStep silence;
    silence.silent = true;
    server_.SetScript({silence});
    // Thrown on the calling thread inside the wait. The wait sets the cancel flag, lets the job
    // end, and only then passes the exception on, since the job uses variables of the waiting
    // function.
    host_.OnDoEvents([] { throw std::runtime_error("event loop failed"); });
    auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(Run(), std::runtime_error);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);  // not the 300 s read time-out
    EXPECT_FALSE(dialogue_.Busy());
    EXPECT_FALSE(forms::IsBusy());
    // The throwing handler has to go before the next call. That call must also succeed although
    // the last one was cancelled, because Begin clears the flag.
    host_.OnDoEvents([] {});
    server_.SetScript({});
    EXPECT_TRUE(Run()) << dialogue_.MsgError();
}

// Open queues the connection job, runs meanwhile on the calling thread and only then waits, so
// meanwhile comes before the first dispatch however fast the server answers.
TEST_F(DialogueTest, MeanwhileRunsOnceBeforeTheFirstAnswerAndItsFailureEndsTheCall) {
    server_.SetScript({TariffServer::Answer("UPOS", {{"A", "1"}})});
    std::vector<std::string> log;
    const auto run = [&](std::function<void()> meanwhile) {
        return dialogue_.Run(
            TariffServer::kHost, server_.PortText(), Requests(),
            [&](Dialogue&, const Answer& a) {
                log.push_back(a.tag);
                return true;
            },
            {}, meanwhile);
    };
    ASSERT_TRUE(run([&] { log.push_back("meanwhile"); })) << dialogue_.MsgError();
    EXPECT_EQ(log, (std::vector<std::string>{"meanwhile", "UPOS"}));

    log.clear();
    // The exception reaches the caller after the connection job has ended. The answer that job may
    // have read is never dispatched, so the log stays empty.
    EXPECT_THROW(run([] { throw std::runtime_error("meanwhile failed"); }), std::runtime_error);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(dialogue_.Busy());
    EXPECT_FALSE(server_.WaitSession(2).endReceived);  // the connection ended without END
    ASSERT_TRUE(run({})) << dialogue_.MsgError();
    EXPECT_EQ(log, std::vector<std::string>{"UPOS"});
}

TEST_F(DialogueTest, FaultsOfTheServer) {
    ::setenv("VASK_TIMEOUT_READ_BLOCK", "2", 1);
    struct Case {
        const char* name;
        TariffStep step;
        bool ok;
    };
    auto upos = [] { return TariffServer::Answer("UPOS", {{"A", "1"}, {"B", "2"}}); };
    TariffStep delayed = upos();
    delayed.delay = 150ms;
    // Pieces of three bytes split the eight length digits as well as the payload, so both have to
    // be gathered from several reads.
    TariffStep pieces = upos();
    pieces.pieceSize = 3;
    pieces.piecePause = 2ms;
    TariffStep noNul = TariffServer::Text("");
    // The length counts six bytes, exactly "TXT_OK". With no NUL inside the payload the text runs
    // to its stated length and still matches the end text.
    noNul.raw = "00000006TXT_OK";  // the end without a NUL
    TariffStep afterLength = upos();
    afterLength.closeAfterLength = true;
    TariffStep midAnswer = upos();
    midAnswer.closeMidAnswer = true;
    TariffStep badLength = upos();
    badLength.length = "000x0012";
    TariffStep garbage = TariffServer::Text("");
    garbage.raw = std::string("\x01\x02", 2);  // then silence: the length never comes whole
    const Case cases[] = {
        {"delay", delayed, true},
        {"pieces", pieces, true},
        {"no NUL", noNul, true},
        {"close after the length", afterLength, false},
        {"close mid-answer", midAnswer, false},
        {"malformed length", badLength, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        server_.SetScript({c.step});
        answers_.clear();
        EXPECT_EQ(Run(), c.ok) << c.name << ": " << dialogue_.MsgError();
        server_.WaitSession(++n);
        if (c.ok) {
            EXPECT_EQ(dialogue_.MsgError(), "") << c.name;
        } else {
            EXPECT_EQ(dialogue_.MsgError(), "Problema para recibir mensaje") << c.name;
            // An answer that breaks off or has a bad length never reaches the handler, not even in
            // part.
            EXPECT_TRUE(answers_.empty()) << c.name;
        }
    }
    // Raw bytes that never make a whole length: the read's time-outs end it.
    ::setenv("VASK_TIMEOUT_READ", "1", 1);
    ::setenv("VASK_TIMEOUT_READ_BLOCK", "1", 1);
    TariffStep silence;
    silence.silent = true;
    // The silent step follows the two stray bytes, so the read is left waiting for the rest of the
    // length.
    server_.SetScript({garbage, silence});
    EXPECT_FALSE(Run());
    EXPECT_EQ(dialogue_.MsgError(), "Problema para recibir mensaje");
}

TEST_F(DialogueTest, PricedModeAnswersFromTheUdVariables) {
    // The server picks the entry whose variable and value occur in the UD block, here the date in
    // ud_, and sends its positions as UPOS and its taxes as NTAX.
    server_.SetPriced({{"DDDTOFICIA",
                        "20260105",
                        {{"POS", "8471"}, {"POS", "x"}},
                        {{"IVA", "", "", "21", "210.5", "1000", "M"}, {"ARA", "C"}}}});
    ASSERT_TRUE(Run()) << dialogue_.MsgError();
    ASSERT_EQ(answers_.size(), 2u);
    EXPECT_EQ(answers_[0].tag, "UPOS");
    EXPECT_EQ(answers_[0].rows, (Rows{{"POS", "8471"}, {"POS", "x"}}));
    EXPECT_EQ(answers_[1].tag, "NTAX");
    // Rows and fields count from 1, so this is the fifth value of the first tax. It comes back as
    // given: 21 % of 1000 would be 210.
    EXPECT_EQ(answers_[1].Field(1, 5), "210.5");
    EXPECT_EQ(answers_[1].Field(2, 2), "C");

    // Priced on the item: the base is its customs value (FOB, freight, insurance and the
    // adjustments of the UD block), the amount the rate's share of it.
    ud_.insert(ud_.end(), {{"MARTFOB", "600.00"},
                           {"MARTFLE", "60.00"},
                           {"MARTASS", "6.00"},
                           {"MARTAJUINC", "10.00"},
                           {"MARTAJUDED", "2.50"}});
    server_.SetPriced(
        {{"DDDTOFICIA",
          "20260105",
          {},
          {{"010", "P", "", "10", "", "", ""}, {"011", "P", "", "3", "50", "500", ""}},
          true}});
    answers_.clear();
    ASSERT_TRUE(Run()) << dialogue_.MsgError();
    ASSERT_EQ(answers_.size(), 1u);
    // The base is 600 + 60 + 6 + 10 - 2.50 = 673.50. Ten per cent gives 67.35, and three per cent
    // gives 20.205, rounded to 20.21. The 50 and 500 given for the second tax are replaced, and
    // with no positions there is no UPOS answer.
    EXPECT_EQ(answers_[0].rows, (Rows{{"010", "P", "", "10", "67.35", "673.50", ""},
                                      {"011", "P", "", "3", "20.21", "673.50", ""}}));

    // This date does not occur in the UD block, so no entry fits and the server answers STOP with
    // its reason, which the handler turns into MsgError.
    server_.SetPriced({{"DDDTOFICIA", "19990101", {{"POS", "1"}}, {}}});
    answers_.clear();
    EXPECT_FALSE(Run([](Dialogue& d, const Answer& a) {
        d.SetMsgError(a.Field(1, 1));
        return a.tag != "STOP";
    }));
    EXPECT_EQ(dialogue_.MsgError(), "Posicion sin tarifa");
}

}  // namespace
}  // namespace tariffdialogue
