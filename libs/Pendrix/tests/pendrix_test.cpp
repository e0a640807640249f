// The manual-liquidation control against the test tariff server over loopback.
#include <unistd.h>

#include <chrono>

#include "forms/forms.h"
#include "helpers.h"
#include "pendrix/dialog.h"
#include "rt/error.h"
#include "tariffdialogue/dialogue.h"
#include "testsupport/loopback.h"

namespace pendrix::test {
namespace {

using namespace std::chrono_literals;
using testsupport::TariffServer;
using testsupport::TariffStep;

// Runs the control against a tariff server on loopback and checks the messages sent, the results,
// the boxes and the trace files. ControlTest supplies a control with host, port and a date already
// set; a test adds its collections, queues answers with SetScript and calls ExeAra, then reads the
// recorded session through WaitSession. Handlers for modal dialogs must be registered before
// ExeAra, since they run inside it. Sequence, Answers, Traces and Binding are aliases of that one
// fixture and just group the tests.
constexpr const char* kHeader = "(IFS=\x02,MOD=B,EOB=\x04,EOL=\x03):";
const std::string kReport =
    "Se ha producido el siguiento error interno en la aplicacion : PC - DISPATCHER - ACTION "
    "UNKNOWN ";

// Builds an expected data message: the tag, a header that announces the separators, the body and a
// closing NUL. In the body \x02 divides fields, \x03 divides rows and \x04 ends the block.
std::string Block(const std::string& tag, const std::string& body) {
    return WithNul(tag + kHeader + body);
}

// A port on loopback where nothing listens.
std::string ClosedPort() {
    // Listening first gets a port number that was free, and closing the socket leaves nobody there
    // to accept a connection.
    int port = 0;
    ::close(testsupport::ListenLoopback(&port, "closed port"));
    return std::to_string(port);
}

using Sequence = ControlTest;

TEST_F(Sequence, RequestsGoOutInOrderWithTheDerivedVariablesAndNoBenefitMessage) {
    // The four derived variables are cuts of IESPNCE: the first 2 characters, 2 and 2 joined by a
    // dot, the first 7 and the first 10. From "abcdefghijkl" come "ab", "ab.cd", "abcdefg" and
    // "abcdefghij". The empty PESO goes out as "*".
    ctl_->SetArt(MakeVars({{"IESPNCE", "abcdefghijkl"}, {"PESO", ""}}));
    ctl_->SetInfCom(MakeVars({{"MARCA", "Ñandú"}}));
    ctl_->SetLqa(MakeConcepts({{"IVA", 12.5}, {"DI", 100}, {"TE", 0.1}}));
    ASSERT_TRUE(ctl_->ExeAra(nullptr)) << ctl_->MsgErr();
    EXPECT_EQ(ctl_->MsgErr(), "");
    auto s = server_.WaitSession();
    // The order of the messages is part of the check. With no Bnf set, "NOP:*" holds the fourth
    // place, where ULMBNF stands when there are benefits. Literals are split after an escape such
    // as \x02 because a hex escape would otherwise take in the digits or letters a to f that
    // follow.
    std::vector<std::string> expected = {
        WithNul("DBG(EOB=\x04,MOD=L,IFS=\x02,EOL=\x03):0\x03"),
        Block("UD",
              "DDDTOFICIA\x02"
              "20260105\x03IESPNCE\x02"
              "abcdefghijkl\x03PESO\x02*\x03IESPCAP\x02"
              "ab\x03IESPPART\x02"
              "ab.cd\x03IESPSUBP\x02"
              "abcdefg\x03IESPNCM\x02"
              "abcdefghij\x04"),
        Block("ULMCON",
              "IVA\x02"
              "12.5\x03"
              "DI\x02"
              "100\x03TE\x02"
              "0.1\x04"),
        WithNul("NOP:*"),
        Block("UC",
              "MARCA\x02\xD1"
              "and\xFA\x04"),
        WithNul("NOP:*"),
        WithNul("EA:*"),
        WithNul("END:*"),
    };
    EXPECT_EQ(s.messages, expected);
    EXPECT_EQ(s.requests, 7u);
    EXPECT_TRUE(s.endReceived);
    // The derived variables went into the request only.
    EXPECT_EQ(ctl_->Art()->Count(), 2);
    EXPECT_EQ(ctl_->RLqa()->Count(), 0);
    EXPECT_TRUE(host_.Boxes().empty());  // no closing box without Debug
}

TEST_F(Sequence, AOneCharacterPositionGivesShortCuts) {
    // A cut longer than the text gives what there is, so each one is "x"; the dot of IESPPART is
    // still added and makes it "x.".
    ctl_->SetArt(MakeVars({{"IESPNCE", "x"}}));
    ASSERT_TRUE(ctl_->ExeAra(nullptr)) << ctl_->MsgErr();
    EXPECT_EQ(server_.WaitSession().messages[1],
              Block("UD",
                    "DDDTOFICIA\x02"
                    "20260105\x03IESPNCE\x02x\x03IESPCAP\x02x\x03IESPPART\x02x.\x03"
                    "IESPSUBP\x02x\x03IESPNCM\x02x\x04"));
}

TEST_F(Sequence, LqaAndBnfCarryWhatTheCollectionHeldAtEachPut) {
    auto shared = MakeConcepts({{"IVA", 21}, {"GAN", 3.5}});
    ctl_->SetLqa(shared);
    // The same object is emptied and refilled between the two puts. Lqa must still have IVA and
    // GAN, so the put has to take the rows at that moment and not keep a link to the caller's
    // collection.
    shared->RemoveAll();
    Fill(*shared, {{"B01", 50}});
    ctl_->SetBnf(shared);
    EXPECT_EQ(ctl_->Lqa()->Count(), 2);
    EXPECT_EQ(ctl_->Bnf()->Item(int32_t(0))->Name(), "B01");
    ASSERT_TRUE(ctl_->ExeAra(nullptr)) << ctl_->MsgErr();
    auto s = server_.WaitSession();
    EXPECT_EQ(s.messages[2], Block("ULMCON",
                                   "IVA\x02"
                                   "21\x03GAN\x02"
                                   "3.5\x04"));
    EXPECT_EQ(s.messages[3], Block("ULMBNF",
                                   "B01\x02"
                                   "50\x04"));
}

TEST_F(Sequence, ThePortIsTheServiceNameOfTheServicesTable) {
    // The name has to be registered before the call, because the control resolves the port text
    // when it connects; one connection proves that the name led to this server.
    server_.RegisterService("pendrix_shadow");
    ctl_->SetPort("pendrix_shadow");
    ASSERT_TRUE(ctl_->ExeAra(nullptr)) << ctl_->MsgErr();
    EXPECT_EQ(server_.Connections(), 1);
}

TEST_F(Sequence, WithoutTheDateNothingIsSentAndTheResultsAreEmptied) {
    // A first good call leaves one concept in RLqa, so that the failing call has something to
    // empty. The second Gen has a date under FECHA, which does not count: the control looks for
    // DDDTOFICIA. The connection count stays at 1 because the check comes before any connection.
    server_.SetScript({TariffServer::Answer("NTAX", {{"IVA", "", "", "21", "10", "100", ""}})});
    ASSERT_TRUE(ctl_->ExeAra(nullptr)) << ctl_->MsgErr();
    ASSERT_EQ(ctl_->RLqa()->Count(), 1);
    ctl_->SetGen(MakeVars({{"FECHA", "20260105"}}));
    EXPECT_FALSE(ctl_->ExeAra(nullptr));
    EXPECT_EQ(ctl_->MsgErr(),
              "ERROR : La fecha es un dato primordial para el tratamiento y no fue enviada...");
    EXPECT_EQ(ctl_->RLqa()->Count(), 0);
    EXPECT_EQ(server_.Connections(), 1);
}

TEST_F(Sequence, AHostThatCannotBeReachedNamesTheHost) {
    ctl_->SetPort(ClosedPort());
    EXPECT_FALSE(ctl_->ExeAra(nullptr));
    EXPECT_EQ(ctl_->MsgErr(), "Problemas para abrir sesion con 127.0.0.1");
    // The pointer must return to the default on the failure path too, or the host would be left
    // with an hourglass.
    EXPECT_EQ(host_.PointerHistory().back(), forms::MousePointer::Default);
}

TEST_F(Sequence, TheHourglassIsShownDuringTheCall) {
    server_.SetScript({TariffServer::Answer("END")});
    ASSERT_TRUE(ctl_->ExeAra(nullptr)) << ctl_->MsgErr();
    using P = forms::MousePointer;
    // The whole history is compared, so the second Hourglass is expected as well; a change in how
    // often the pointer is set shows up here.
    EXPECT_EQ(host_.PointerHistory(), (std::vector<P>{P::Hourglass, P::Hourglass, P::Default}));
}

// A window with a timer, to show that the host's events run while the server is silent.
class Ticker : public forms::Form {
  public:
    Ticker() : Form("frmTicker") { tmr.SetInterval(50); }
    forms::Timer& tmr = Add<forms::Timer>("tmr", {0, 0, 0, 0});
};

TEST_F(Sequence, ASilentServerFailsTheReceiveWhileTheHostRunsAndABusyControlRefuses) {
    ::setenv("VASK_TIMEOUT_READ", "1", 1);
    TariffStep silence;
    // The first answer stores one concept and the next step never replies, so the receive has to
    // end through the read timeout set above. TearDown removes that variable, so later tests keep
    // the default.
    silence.silent = true;
    server_.SetScript({TariffServer::Answer("NTAX", {{"IVA", "", "", "", "7"}}), silence});
    Ticker form;
    int ticks = 0;
    bool refused = false;
    std::string refusal;
    form.tmr.OnTimer.Connect([&] {
        // Every tick is counted but only the first calls ExeAra again, from inside the outer call.
        // The refusal text is copied at once because the outer call replaces MsgErr when its
        // receive fails.
        if (++ticks != 1) return;
        refused = !ctl_->ExeAra(nullptr);
        refusal = ctl_->MsgErr();
    });
    form.Load();
    // Timers fire only when the control lets the host process events, so more than three ticks
    // prove that it keeps doing so while it waits.
    host_.OnDoEvents([&] { host_.FireTimers(); });
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ctl_->ExeAra(&form));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_EQ(ctl_->MsgErr(), "Problema para recibir mensaje");
    EXPECT_GT(ticks, 3);
    EXPECT_TRUE(refused);
    EXPECT_EQ(refusal, tariffdialogue::kBusyText);
    EXPECT_EQ(ctl_->RLqa()->Count(), 1);  // the refused call reset nothing
    EXPECT_EQ(server_.Connections(), 1);
    form.Unload();
}

// ---- answers ------------------------------------------------------------------------

using Answers = ControlTest;

TEST_F(Answers, TagsTheControlDoesNotKnowEndWithTheInternalErrorReport) {
    // The lower-case "ntax" is in the list because tags are matched by exact case: it is as
    // unknown as the others, although NTAX is handled.
    for (const char* tag : {"AOPT", "TXT", "UPOS", "STOP", "ULST", "ntax"}) {
        SCOPED_TRACE(tag);
        // Each tag gets its own server and a cleared box record, so the session and the single box
        // belong to this pass alone.
        TariffServer server;
        server.SetScript({TariffServer::Answer(tag, {{"1", "Uno"}})});
        ctl_->SetPort(server.PortText());
        host_.ClearRecord();
        EXPECT_FALSE(ctl_->ExeAra(nullptr));
        EXPECT_EQ(ctl_->MsgErr(), "Resulta imposible continuar con el tratamiento...");
        ASSERT_EQ(host_.Boxes().size(), 1u);
        EXPECT_EQ(host_.LastBox().prompt, kReport);
        EXPECT_EQ(host_.LastBox().title, "Error Interno");
        EXPECT_EQ(host_.LastBox().icon, forms::mb::Exclamation);
        auto s = server.WaitSession();
        // The last message is the cancel byte \xFE, and the session finishes without END.
        EXPECT_EQ(s.messages.back(), WithNul("\xFE"));
        EXPECT_FALSE(s.endReceived);
    }
}

TEST_F(Answers, UcomAndNtaxFillTheResults) {
    // Five answers are traced here. For the variables, "uno" is kept, "dos" and the later "cuatro"
    // are dropped as repeats of MARCA, and "marca" is a second name, which makes two. The END
    // answer in between does not keep the later answers from being handled.
    server_.SetScript({
        TariffServer::Answer("UCOM", {{"MARCA", "uno"}, {"MARCA", "dos"}, {"marca", "tres"}}),
        TariffServer::Answer("END"),
        TariffServer::Answer("NTAX", {{"B01", "C", "x", "50", "12.5", "1e3", "M1"},
                                      {"IVA", "c", "", "21", "12,5", "", "M2"},
                                      {"IVA", " C", "", "", "", "abc", ""}}),
        TariffServer::Answer("UCOM", {{"MARCA", "cuatro"}}),
        TariffServer::Answer("NTAX"),  // "*": nothing
    });
    ASSERT_TRUE(ctl_->ExeAra(nullptr)) << ctl_->MsgErr();
    auto com = ctl_->RInfCom();
    ASSERT_EQ(com->Count(), 2);
    EXPECT_EQ(com->FindObj("MARCA")->Value(), "uno");
    EXPECT_EQ(com->FindObj("marca")->Value(), "tres");
    EXPECT_EQ(com->FindObj("MARCA")->Id(), std::nullopt);

    auto bnf = ctl_->RBnf();
    ASSERT_EQ(bnf->Count(), 1);
    auto b = bnf->Item(int32_t(0));
    EXPECT_EQ(b->Name(), "B01");
    EXPECT_EQ(b->State(), "C");
    EXPECT_EQ(b->Percent(), 50);
    EXPECT_EQ(b->Result(), 12.5);
    EXPECT_EQ(b->Base(), 1000);
    EXPECT_EQ(b->Motivo(), "M1");
    EXPECT_EQ(b->Bocrex(), 0);

    auto lqa = ctl_->RLqa();
    ASSERT_EQ(lqa->Count(), 2);  // same name twice: two concepts
    auto c = lqa->FindObjs("IVA", "c")->Item(int32_t(0));
    // "12,5" has a comma, where the conversion stops, so the result is 12; the empty base becomes
    // 0.
    EXPECT_EQ(c->Result(), 12);
    EXPECT_EQ(c->Base(), 0);
    EXPECT_EQ(c->Percent(), 21);
    auto blank = lqa->FindObjs("IVA", " C")->Item(int32_t(0));
    EXPECT_EQ(blank->Result(), 0);
    EXPECT_EQ(blank->Bocrex(), 0);

    // The host's walk: MoveNextTax after each concept changes nothing; the same object.
    EXPECT_EQ(ctl_->RLqa(), lqa);
    for (int32_t i = 0; i < lqa->Count(); ++i) ctl_->MoveNextTax();
    EXPECT_EQ(lqa->Count(), 2);
    EXPECT_TRUE(ctl_->ClearAllData());
    // ClearAllData works on the inputs, so result collections the host already holds keep their
    // rows.
    EXPECT_EQ(lqa->Count(), 2);
    EXPECT_EQ(bnf->Count(), 1);
    EXPECT_EQ(com->Count(), 2);
}

TEST_F(Answers, IerrorShowsTheServersFieldsAndKeepsTheResultsSoFar) {
    // The report puts the row's three fields into its own text. The first field contains %s and %d
    // on purpose: they must appear as they are and not be filled in again. The GAN answer after
    // the error is never taken, so RLqa stays at one row.
    server_.SetScript({TariffServer::Answer("NTAX", {{"IVA", "", "", "", "7"}}),
                       TariffServer::Answer("IERROR", {{"%s %d", "TASA", "77"}}),
                       TariffServer::Answer("NTAX", {{"GAN", "", "", "", "1"}})});
    EXPECT_FALSE(ctl_->ExeAra(nullptr));
    EXPECT_EQ(ctl_->MsgErr(), "Resulta imposible continuar con el tratamiento...");
    EXPECT_EQ(host_.LastBox().prompt,
              "Se producido el siguiento error interno en la aplicacion : HOST - %s %d - TASA / "
              "Error trace id = 77");
    EXPECT_EQ(host_.LastBox().title, "Error Interno");
    EXPECT_EQ(host_.LastBox().icon, forms::mb::Exclamation);
    EXPECT_EQ(ctl_->RLqa()->Count(), 1);
    auto s = server_.WaitSession();
    EXPECT_EQ(s.messages.size(), s.requests);  // nothing sent back
}

TEST_F(Answers, IerrorWithoutRowsLeavesThePlacesEmpty) {
    server_.SetScript({TariffServer::Answer("IERROR")});
    EXPECT_FALSE(ctl_->ExeAra(nullptr));
    // Missing fields count as empty text, hence the bare dashes and the nothing after the equals
    // sign.
    EXPECT_EQ(host_.LastBox().prompt,
              "Se producido el siguiento error interno en la aplicacion : HOST -  -  / Error "
              "trace id = ");
    EXPECT_EQ(ctl_->MsgErr(), "Resulta imposible continuar con el tratamiento...");
}

TEST_F(Answers, ComSendsTheValidatedTextOrTheCancelMarker) {
    server_.SetScript(
        {TariffServer::Answer("COM", {{"PESO"}}), TariffServer::Answer("COM", {{"MARCA"}}),
         TariffServer::Answer("COM", {{"VACIO"}}), TariffServer::Answer("COM", {{"FIN"}})});
    // The validator replaces the typed "x" with "Ñandú" for MARCA, so the reply must carry the
    // replacement in code page 1252, with Ñ as \xD1 and ú as \xFA.
    ctl_->ValidaDatoComp.Connect([](bool& ok, const std::string& tipo, std::string& dato) {
        if (tipo == "MARCA") dato = "Ñandú";
        ok = true;
    });
    auto type = [](const std::string& text) {
        // The inner lambda takes its own copy of text, because it runs later, inside ExeAra, when
        // the argument is gone.
        return [text](forms::Form& f) {
            auto& d = static_cast<CDatoCompDlg&>(f);
            d.txt208.SetText(text);
            d.cmd209.UserClick();
        };
    };
    // The four handlers are used up in order, one for each COM answer; the last presses the cancel
    // button.
    host_.OnModal("CDatoCompDlg", type("123"));
    host_.OnModal("CDatoCompDlg", type("x"));
    host_.OnModal("CDatoCompDlg", type(""));
    host_.OnModal("CDatoCompDlg",
                  [](forms::Form& f) { static_cast<CDatoCompDlg&>(f).cmd210.UserClick(); });
    EXPECT_FALSE(ctl_->ExeAra(nullptr));
    EXPECT_EQ(ctl_->MsgErr(), "La ejecucion del arancel ha sido cancelada por el usuario!!!");
    auto s = server_.WaitSession();
    // An accepted empty text is a lone NUL, which differs from the cancel reply \xFE.
    EXPECT_EQ(s.replies, (std::vector<std::string>{WithNul("123"),
                                                   WithNul("\xD1"
                                                           "and\xFA"),
                                                   WithNul(""), WithNul("\xFE")}));
    EXPECT_FALSE(s.endReceived);
}

TEST_F(Answers, ATypedTextThatIsTheCancelByteCountsAsACancel) {
    server_.SetScript({TariffServer::Answer("COM", {{"X"}}), TariffServer::Answer("END")});
    host_.OnModal("CDatoCompDlg", [](forms::Form& f) {
        auto& d = static_cast<CDatoCompDlg&>(f);
        // In code page 1252 þ is the byte \xFE, the same as the cancel marker, so the reply cannot
        // be told from a cancel and the call ends as one.
        d.txt208.SetText("þ");
        d.cmd209.UserClick();
    });
    EXPECT_FALSE(ctl_->ExeAra(nullptr));
    EXPECT_EQ(ctl_->MsgErr(), "La ejecucion del arancel ha sido cancelada por el usuario!!!");
    EXPECT_EQ(server_.WaitSession().replies, std::vector<std::string>{WithNul("\xFE")});
}

TEST_F(Answers, UcontRewritesTheConceptTraceWithTheLastAnswer) {
    ctl_->SetPathDebug("C:\\temp\\");
    // The second answer has to replace the file and not add to it, so IVA is gone. The row with
    // just "TE" prints three empty fields.
    server_.SetScript({TariffServer::Answer("UCONT", {{"IVA", "Impuesto", "21", "x"}}),
                       TariffServer::Answer("UCONT", {{"DI", "Derecho", "", "y"}, {"TE"}})});
    ASSERT_TRUE(ctl_->ExeAra(nullptr)) << ctl_->MsgErr();
    EXPECT_EQ(TraceFile("concept.trc"),
              "Conceptos disponibles para el arancel :\nDI - Derecho -  - y\nTE -  -  - \n");
    // An answer without rows still rewrites the file, leaving the heading alone.
    server_.SetScript({TariffServer::Answer("UCONT")});
    ASSERT_TRUE(ctl_->ExeAra(nullptr)) << ctl_->MsgErr();
    EXPECT_EQ(TraceFile("concept.trc"), "Conceptos disponibles para el arancel :\n");
}

TEST_F(Answers, AConceptTraceThatCannotBeWrittenEndsTheCall) {
    // A directory with the file's name makes opening it for writing fail whatever the user's
    // rights are.
    std::filesystem::create_directory(rt::folders::Trace() / "concept.trc");
    server_.SetScript({TariffServer::Answer("UCONT", {{"IVA"}})});
    EXPECT_FALSE(ctl_->ExeAra(nullptr));
    EXPECT_EQ(ctl_->MsgErr(), "No se pudo escribir el archivo de traza " +
                                  (rt::folders::Trace() / "concept.trc").string());
}

// ---- trace files ----------------------------------------------------------------------

using Traces = ControlTest;

TEST_F(Traces, DebugWritesTheDumpsTheListingAndTheClosingBox) {
    ctl_->SetDebug(true);
    // There is no separator at the end, so the listing is named "temppendrix.trc", while the dumps
    // keep their plain names.
    ctl_->SetPathDebug("C:\\temp");
    auto art = com::Create<melquin::IVars>(melquin::kProgIdVars);
    art->AddVar("IESPNCE", "84713012000", "N");
    art->AddVar("PESO", "12,5");
    ctl_->SetArt(art);
    ctl_->SetSuf(MakeVars({{"S1", "Ñ"}}));
    ctl_->SetLqa(MakeConcepts({{"IVA", 21.5}}));
    server_.SetScript({TariffServer::Answer("UCOM", {{"MARCA", "Ñandú"}}),
                       TariffServer::Answer("NTAX", {{"IVA", "L", "", "21", "210.5", "1000", ""},
                                                     {"B01", "C", "", "", "5", "", ""}})});
    ASSERT_TRUE(ctl_->ExeAra(nullptr)) << ctl_->MsgErr();
    EXPECT_EQ(server_.WaitSession().messages[0],
              WithNul("DBG(EOB=\x04,MOD=L,IFS=\x02,EOL=\x03):1\x03"));
    EXPECT_EQ(TraceFile("art.trc"), "\tIESPNCE = 84713012000 (N)\n\tPESO = 12,5\n");
    // The declaration dump has the Gen rows followed by the Art rows. The derived cuts of IESPNCE
    // are not in it, and the "N" given as id shows in brackets.
    EXPECT_EQ(TraceFile("dec.trc"),
              "\tDDDTOFICIA = 20260105\n\tIESPNCE = 84713012000 (N)\n\tPESO = 12,5\n");
    EXPECT_EQ(TraceFile("com.trc"), "");
    EXPECT_EQ(TraceFile("suf.trc"), "\tS1 = \xD1\n");
    // The concept dump uses the shortest number form, 21.5, whereas the listing below writes six
    // decimals. B01 has state "C" and so is missing under Tasas.
    EXPECT_EQ(TraceFile("cpt.trc"), "\tIVA = 21.5\n");
    EXPECT_EQ(TraceFile("bnf.trc"), "");
    EXPECT_EQ(TraceFile("ven.trc"), "ventajas = \n");
    EXPECT_EQ(TraceFile("temppendrix.trc"),
              "El VEDIDOZ luego de la liquidacion manual devuelve :\n"
              "Datos complementarios:\tMARCA = \xD1"
              "and\xFA\n"
              "\n\nTasas :\nIVA - 210.500000 - 1000.000000 - L\n"
              "\n\nStatus\n");
    ASSERT_EQ(host_.Boxes().size(), 1u);
    EXPECT_EQ(host_.LastBox().prompt, "Presupuesto Disponible");
    EXPECT_EQ(host_.LastBox().title, "ATENCION");
    EXPECT_EQ(host_.LastBox().icon, forms::mb::Information);
}

TEST_F(Traces, WithoutDebugEveryCallStillEmptiesTheListing) {
    ctl_->SetPathDebug("/some/where/");
    // The file gets old content first, so that an empty file afterwards proves a truncation. The
    // temporary stream closes at the end of this statement, before the call opens the file.
    std::ofstream(rt::folders::Trace() / "pendrix.trc") << "old";
    ASSERT_TRUE(ctl_->ExeAra(nullptr)) << ctl_->MsgErr();
    EXPECT_EQ(TraceFile("pendrix.trc"), "");
    EXPECT_EQ(TraceFile("art.trc"), "<none>");
    EXPECT_TRUE(host_.Boxes().empty());
}

// ---- the control as the host drives it ------------------------------------------------

using Binding = ControlTest;

TEST_F(Binding, ClearAllDataAndMoveNextTaxAreFoundByNameWithIdsOfTheirOwn) {
    // The lower-case spelling shows that lookup by name ignores case. Both ids must also stay
    // clear of 1 to 16, the range of the fixed table, or a call by id could reach another member.
    const int32_t clear = ctl_->IdOfName("clearalldata");
    const int32_t move = ctl_->IdOfName("MoveNextTax");
    for (int32_t id : {clear, move}) {
        EXPECT_NE(id, dispid::Unknown);
        for (int32_t table = 1; table <= 16; ++table) EXPECT_NE(id, table);
        EXPECT_NE(id, dispid::AboutBox);
    }
    EXPECT_NE(clear, move);
    EXPECT_EQ(ctl_->IdOfName("ExeAra"), 16);
    EXPECT_EQ(ctl_->IdOfName("Nada"), dispid::Unknown);
    EXPECT_EQ(ctl_->IdOfName("RBnf"), 9);
}

TEST_F(Binding, TheHostsSequenceByDispatchId) {
    auto call = [&](int32_t id, InvokeKind k, std::vector<rt::Variant> a = {}) {
        return ctl_->Invoke(id, k, a);
    };
    auto gen = MakeVars({{"DDDTOFICIA", "20260105"}});
    auto art = MakeVars({{"PESO", "1"}});
    server_.RegisterService();
    call(dispid::Host, InvokeKind::Put, {"127.0.0.1"});
    call(dispid::Port, InvokeKind::Put, {"4000"});
    // The second put replaces "4000", so the call goes to the registered service name.
    call(dispid::Port, InvokeKind::Put, {"pendrix_shadow"});
    call(dispid::Debug, InvokeKind::Put, {false});
    call(dispid::PathDebug, InvokeKind::Put, {""});
    call(dispid::Gen, InvokeKind::PutRef, {rt::ObjectPtr(gen)});
    call(dispid::Art, InvokeKind::PutRef, {rt::ObjectPtr(art)});
    call(dispid::Lqa, InvokeKind::PutRef, {rt::ObjectPtr(MakeConcepts({{"IVA", 1}}))});
    server_.SetScript({TariffServer::Answer("NTAX", {{"IVA", "", "", "", "3"}})});
    forms::Form owner("frmLiqManual");
    ASSERT_TRUE(call(dispid::ExeAra, InvokeKind::Method,
                     {rt::ObjectPtr(std::make_shared<OwnerWindow>(&owner))})
                    .ToBool())
        << ctl_->MsgErr();
    auto lqa = std::dynamic_pointer_cast<melquin::IConcepts>(
        call(dispid::RLqa, InvokeKind::Get).ToObject());
    ASSERT_EQ(lqa, ctl_->RLqa());
    EXPECT_EQ(lqa->Count(), 1);
    call(ctl_->IdOfName("MoveNextTax"), InvokeKind::Method);
    // Gen comes back as the very object that was put, so ClearAllData empties the host's own gen
    // and art. Lqa was taken as a copy and only that copy is cleared; the result lqa keeps its
    // row.
    EXPECT_EQ(call(dispid::Gen, InvokeKind::Get).ToObject(), gen);
    EXPECT_TRUE(call(ctl_->IdOfName("ClearAllData"), InvokeKind::Method).ToBool());
    EXPECT_EQ(gen->Count(), 0);  // the host's own collection
    EXPECT_EQ(art->Count(), 0);
    EXPECT_EQ(ctl_->Lqa()->Count(), 0);
    EXPECT_EQ(lqa->Count(), 1);
    EXPECT_EQ(call(dispid::MsgErr, InvokeKind::Get).ToString(), "");
}

TEST_F(Binding, RefusalsOfLateBinding) {
    // Returns the number of the error raised, or 0 when the call succeeds, so an accepted call
    // fails the comparison. Both returns must have the same type for the lambda to compile, hence
    // 0L.
    auto number = [&](int32_t id, InvokeKind k, std::vector<rt::Variant> a) {
        try {
            ctl_->Invoke(id, k, a);
        } catch (const rt::Error& e) {
            return e.Number();
        }
        return 0L;
    };
    EXPECT_EQ(number(dispid::MsgErr, InvokeKind::Put, {"x"}), kSetNotSupported);
    EXPECT_EQ(number(dispid::RLqa, InvokeKind::PutRef, {rt::ObjectPtr(MakeConcepts({}))}),
              kSetNotSupported);
    EXPECT_EQ(number(5, InvokeKind::Get, {}), kMemberNotFound);
    EXPECT_EQ(number(dispid::ExeAra, InvokeKind::Get, {}), kMemberNotFound);
    EXPECT_EQ(number(dispid::Port, InvokeKind::Put, {}), kBadParamCount);
    // Being an object is not enough: a concepts collection put into a variables property is
    // refused with the same error as plain text.
    EXPECT_EQ(number(dispid::Art, InvokeKind::PutRef, {rt::ObjectPtr(MakeConcepts({}))}),
              rt::err::kTypeMismatch);
    EXPECT_EQ(number(dispid::Art, InvokeKind::PutRef, {"texto"}), rt::err::kTypeMismatch);
    try {
        ctl_->SetArt(nullptr);
        ADD_FAILURE();
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), melquin::E_POINTER);
    }
}

TEST_F(Binding, StoredSettingsAndTheModifiedFlag) {
    auto fresh = com::Create<IPendrix>(kClsid);
    EXPECT_FALSE(fresh->IsModified());
    PropertyValues defaults = fresh->WriteProperties();
    ASSERT_EQ(defaults.size(), 5u);
    const char* names[] = {"Debug", "MsgError", "Host", "Port", "PathDebug"};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(defaults[i].first, names[i]);
    EXPECT_EQ(defaults[4].second.ToString(), "C:\\");
    // Settings may come in any order and may be incomplete; PathDebug is not given and keeps its
    // default "C:\". The error text is stored under "MsgError" but read through MsgErr.
    fresh->ReadProperties({{"Port", "pendrix"}, {"Debug", true}, {"MsgError", "viejo"}});
    EXPECT_EQ(fresh->Port(), "pendrix");
    EXPECT_TRUE(fresh->Debug());
    EXPECT_EQ(fresh->MsgErr(), "viejo");
    EXPECT_EQ(fresh->PathDebug(), "C:\\");
    fresh->ResetState();
    EXPECT_EQ(fresh->Port(), "");
    EXPECT_FALSE(fresh->Debug());
    EXPECT_FALSE(fresh->IsModified());
    fresh->SetInfCom(MakeVars({}));
    // Even an empty collection marks the control as modified, since the flag follows the put and
    // not the content.
    EXPECT_TRUE(fresh->IsModified());
}

TEST_F(Binding, RegistrationRecordsTheClass) {
    EXPECT_TRUE(com::IsRegistered("pendrix.pendrixctrl"));
    EXPECT_EQ(RegisterServer("/opt/tekal/libPendrix.so"), 0);
    // The key is only opened to see whether it exists and is closed at once, so no handle stays
    // open on keys that UnregisterServer deletes.
    auto exists = [](const std::string& path) {
        reg::HKEY k = 0;
        if (reg::RegOpenKeyEx(reg::HKEY_CLASSES_ROOT, path, reg::KEY_READ, &k) != 0) return false;
        reg::RegCloseKey(k);
        return true;
    };
    const std::string clsidKey = std::string("CLSID\\") + kClsid + "\\InprocServer32";
    EXPECT_TRUE(exists(clsidKey));
    EXPECT_TRUE(exists(std::string(kProgIdIndependent) + "\\CurVer"));
    EXPECT_EQ(UnregisterServer(), 0);
    EXPECT_FALSE(exists(clsidKey));
    EXPECT_FALSE(exists(kProgId));
}

}  // namespace
}  // namespace pendrix::test
