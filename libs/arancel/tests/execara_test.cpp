// ExecAra against the test tariff server over loopback: the request, the answers and
// what they leave in the results and the trace files.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "arancel/control.h"
#include "arancel/dialogs.h"
#include "reg/registry.h"
#include "rt/encoding.h"
#include "rt/folders.h"
#include "testsupport/loopback.h"
#include "testsupport/scripted_host.h"
#include "testsupport/tariff_server.h"
#include "testsupport/temp_root.h"

namespace arancel {
namespace {

using testsupport::TariffServer;
using testsupport::TariffStep;
using Rows = std::vector<std::vector<std::string>>;

// Every message on the wire ends in a NUL. It is appended as a char, because a NUL written inside
// a literal would be lost when the literal is read as a C string.
std::string WithNul(std::string_view s) {
    return std::string(s) + '\0';
}

// A tariff block as the server receives it.
std::string Block(const std::string& tag, const std::string& lines) {
    // The header names the separators used in the body: \x02 between fields, \x03 between lines
    // and \x04 at the end of the block. The caller writes that final \x04 itself as part of lines.
    return WithNul(tag + "(IFS=\x02,MOD=B,EOB=\x04,EOL=\x03):" + lines);
}

// The benefit list travels as a single line closed by \x03, which is added here, unlike the end
// mark of Block.
std::string Ubenef(const std::string& list) {
    return WithNul("UBENEF(EOB=\x04,MOD=L,IFS=\x02,EOL=\x03):" + list + "\x03");
}

// A port on loopback where nothing listens.
std::string ClosedPort() {
    // The port number comes from a real listener that is closed at once, so a connection to it is
    // refused instead of reaching some other service.
    int port = 0;
    ::close(testsupport::ListenLoopback(&port, "closed port"));
    return std::to_string(port);
}

// The names and values of a collection, in its order.
std::vector<std::pair<std::string, std::string>> Contents(melquin::IVars& v) {
    // A null name or value is written as "<null>", so that a comparison can tell it from an empty
    // string.
    std::vector<std::pair<std::string, std::string>> out;
    for (int32_t i = 0; i < v.Count(); ++i) {
        auto e = v.Item(rt::Variant(i));
        out.emplace_back(e->Name().value_or("<null>"), e->Value().value_or("<null>"));
    }
    return out;
}
using Pairs = std::vector<std::pair<std::string, std::string>>;

// c_ is declared last and so destroyed first, while the server, the scripted host and the owner
// window it works with still exist.
class ExecAraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("VASK", VOSTRIN_TEST_HOME, 1);
        // Timeouts inherited from the environment would change how long a silent server is waited
        // for, so each test starts without them.
        for (const char* s : {"VASK_TIMEOUT_READ", "VASK_TIMEOUT_READ_BLOCK"}) ::unsetenv(s);
        reg::ResetForTests();
        c_.SetHost(TariffServer::kHost);
        c_.SetPort(server_.PortText());
        // ExecAra refuses to start without this date, so every test has it from the outset. A test
        // that calls ClearAllData loses it and must add it again.
        c_.Gen()->AddVar("DDDTOFICIA", "20260105");
    }
    void TearDown() override {
        ::unsetenv("VASK_TIMEOUT_READ");
        reg::ResetForTests();
    }

    bool Run() { return c_.ExecAra(&owner_); }
    // A trace file of the trace directory, as UTF-8.
    static std::string Trace(const std::string& name) {
        // Read as binary and converted from Windows-1252, so the expected texts can be written in
        // UTF-8. A file that does not exist also reads as "", so comparing with "" does not prove
        // that the file is there.
        std::ifstream f(rt::folders::Trace() / name, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return rt::Cp1252ToUtf8(s.str());
    }

    testsupport::TempRoot root_;
    testsupport::ScriptedHost host_;
    TariffServer server_;
    forms::Form owner_{"frmItem"};
    CVedidozCtrl c_;
};

TEST_F(ExecAraTest, TheRequestGoesOutInOrderByteForByte) {
    c_.Art()->AddVar("IESPNCE", "8471.30.12.000");
    // An empty value goes out as "*", as the PESO line of the UD block shows, while Art itself
    // keeps the empty string.
    c_.Art()->AddVar("PESO", "");
    c_.InfCom()->AddVar("MARCA", "Camión");
    c_.MDes()->AddVar("M1", "S");
    c_.AddBenef("A");
    c_.AddBenef("B");
    ASSERT_TRUE(Run()) << c_.MsgError();
    EXPECT_EQ(c_.MsgError(), "");
    auto s = server_.WaitSession();
    // The literals are split after many separators because \x takes every hex digit that follows:
    // "\x02" "84" must not run together, while "\x02S" may, S being no hex digit. UD carries Gen,
    // then Art, the benefit codes and last the variables derived from IESPNCE: 84, 84.71, 8471.30
    // and 8471.30.12. With Suf empty, NOP:* goes out between UC and UM.
    const std::vector<std::string> expected = {
        WithNul("DBG(EOB=\x04,MOD=L,IFS=\x02,EOL=\x03):0\x03"),
        Block("UD",
              "DDDTOFICIA\x02"
              "20260105\x03"
              "IESPNCE\x02"
              "8471.30.12.000\x03"
              "PESO\x02*\x03"
              "CODBENEF\x02"
              "A\x03"
              "CODBENEF\x02"
              "B\x03"
              "IESPCAP\x02"
              "84\x03"
              "IESPPART\x02"
              "84.71\x03"
              "IESPSUBP\x02"
              "8471.30\x03"
              "IESPNCM\x02"
              "8471.30.12\x04"),
        Block("UC",
              "MARCA\x02"
              "Cami\xF3n\x04"),
        WithNul("NOP:*"),
        Block("UM", "M1\x02S\x04"),
        Ubenef("A B"),
        WithNul("EA:*"),
        WithNul("END:*"),
    };
    EXPECT_EQ(s.messages, expected);
    // Eight messages but seven requests: the closing END is not counted as one. With no script the
    // server answers a single TXT_OK.
    EXPECT_EQ(s.requests, 7u);
    EXPECT_EQ(s.sent, std::vector<std::string>{WithNul("TXT_OK")});
    // The benefit variables went into Art too; the derived ones did not.
    EXPECT_EQ(
        Contents(*c_.Art()),
        (Pairs{{"IESPNCE", "8471.30.12.000"}, {"PESO", ""}, {"CODBENEF", "A"}, {"CODBENEF", "B"}}));

    // A second call with the same Art reuses its benefit variables and adds none.
    ASSERT_TRUE(Run()) << c_.MsgError();
    auto s2 = server_.WaitSession(2);
    // The first call left CODBENEF A and B in Art. The second finds them there, so its UD block is
    // byte for byte the same and Art stays at four entries.
    EXPECT_EQ(s2.messages[1], expected[1]);
    EXPECT_EQ(s2.messages[5], Ubenef("A B"));
    EXPECT_EQ(c_.Art()->Count(), 4);
}

TEST_F(ExecAraTest, BenefitVariablesOfTheList) {
    struct Case {
        std::vector<std::string> codes;
        bool artHasOne;
        std::string udTail;  // the UD block after DDDTOFICIA
        std::string ubenef;
    };
    // The three cases: a lone "*" passes through unchanged; an empty code becomes "*" in the UD
    // block but stays empty in UBENEF, giving "A  B"; and when Art already has a CODBENEF, here Z,
    // the list adds none to UD, although UBENEF still sends A.
    const Case cases[] = {
        {{"*"},
         false,
         "\x03"
         "CODBENEF\x02*\x04",
         "*"},
        {{"A", "", "B"},
         false,
         "\x03"
         "CODBENEF\x02"
         "A\x03"
         "CODBENEF\x02*\x03"
         "CODBENEF\x02"
         "B\x04",
         "A  B"},
        {{"A"},
         true,
         "\x03"
         "CODBENEF\x02"
         "Z\x04",
         "A"},
    };
    int n = 0;
    for (const auto& k : cases) {
        c_.ClearAllData();
        // ClearAllData has emptied Gen as well, so the date must be put back or the call would be
        // refused.
        c_.Gen()->AddVar("DDDTOFICIA", "20260105");
        if (k.artHasOne) c_.Art()->AddVar("CODBENEF", "Z");
        for (const auto& code : k.codes) c_.AddBenef(code);
        ASSERT_TRUE(Run()) << c_.MsgError();
        // Sessions are counted from 1 over the server's whole life, hence one more for every call
        // made.
        auto s = server_.WaitSession(++n);
        EXPECT_EQ(s.messages[1], Block("UD",
                                       "DDDTOFICIA\x02"
                                       "20260105" +
                                           k.udTail))
            << k.ubenef;
        EXPECT_EQ(s.messages[5], Ubenef(k.ubenef));
        // Each code adds one variable to Art, the empty one included, so A, "" and B make three.
        // If Art came with its own, the count stays at 1.
        EXPECT_EQ(c_.Art()->Count(), k.artHasOne ? 1 : static_cast<int32_t>(k.codes.size()));
    }
}

// A UD collection the host made Sorted goes out in its own order.
TEST_F(ExecAraTest, ASortedUdGoesOutInItsOrder) {
    // Set before the call: ExecAra refills this collection, and the setting has to survive that.
    // The variables come in another order below, so only sorting by name can produce the expected
    // block, with the derived ones mixed in among the rest.
    c_.UD()->SetSorted(1);
    c_.Art()->AddVar("PESO", "1");
    c_.Art()->AddVar("IESPNCE", "8471.30.12.000");
    c_.AddBenef("A");
    ASSERT_TRUE(Run()) << c_.MsgError();
    auto s = server_.WaitSession();
    EXPECT_EQ(s.messages[1], Block("UD",
                                   "CODBENEF\x02"
                                   "A\x03"
                                   "DDDTOFICIA\x02"
                                   "20260105\x03"
                                   "IESPCAP\x02"
                                   "84\x03"
                                   "IESPNCE\x02"
                                   "8471.30.12.000\x03"
                                   "IESPNCM\x02"
                                   "8471.30.12\x03"
                                   "IESPPART\x02"
                                   "84.71\x03"
                                   "IESPSUBP\x02"
                                   "8471.30\x03"
                                   "PESO\x02"
                                   "1\x04"));
}

TEST_F(ExecAraTest, DerivedPositionVariablesOfShortValues) {
    // A value shorter than every cut. The part variable puts a point after the first two
    // characters, so 8471.30.12.000 gives 84.71 and "8" gives "8."; the other three are prefixes
    // and simply give back "8".
    c_.Art()->AddVar("IESPNCE", "8");
    ASSERT_TRUE(Run()) << c_.MsgError();
    auto ud = c_.UD();
    EXPECT_EQ(ud->FindObj("IESPCAP")->Value(), "8");
    EXPECT_EQ(ud->FindObj("IESPPART")->Value(), "8.");
    EXPECT_EQ(ud->FindObj("IESPSUBP")->Value(), "8");
    EXPECT_EQ(ud->FindObj("IESPNCM")->Value(), "8");
    EXPECT_EQ(c_.Art()->Count(), 1);
}

TEST_F(ExecAraTest, WithoutTheDateNothingIsSent) {
    // A first call that succeeds leaves one entry in RItem, so that the refused call can be seen
    // to clear it.
    server_.SetScript({TariffServer::Answer("UPOS", {{"A", "1"}})});
    ASSERT_TRUE(Run()) << c_.MsgError();
    ASSERT_EQ(c_.RItem()->Count(), 1);
    c_.ClearAllData();
    c_.Art()->AddVar("IESPNCE", "8471.30.12.000");
    EXPECT_FALSE(Run());
    EXPECT_EQ(c_.MsgError(),
              "ERROR : La fecha es un dato primordial para el tratamiento y no fue enviada...");
    // Still the one connection of the first call: the date is checked before any session is
    // opened.
    EXPECT_EQ(server_.Connections(), 1);
    EXPECT_EQ(c_.RItem()->Count(), 0);  // the last call's results are cleared all the same
    c_.SetLang(1);
    EXPECT_FALSE(Run());
    EXPECT_EQ(c_.MsgError(),
              "Erreur: La date est une donnée primordiale pour le traitement et "
              "n'a pas été envoyée.");
}

TEST_F(ExecAraTest, ABenefitListTooLongIsRefusedBeforeAnythingIsAdded) {
    // One character over the limit of 51, which the message must mention. The refusal comes before
    // the benefit variables are put into Art and before connecting, so the count and the
    // connections stay at 0.
    c_.AddBenef(std::string(52, 'X'));
    EXPECT_FALSE(Run());
    EXPECT_NE(c_.MsgError().find("51"), std::string::npos) << c_.MsgError();
    EXPECT_EQ(c_.Art()->Count(), 0);
    EXPECT_EQ(server_.Connections(), 0);
}

TEST_F(ExecAraTest, TheFirstNameWinsAcrossAnswers) {
    server_.SetScript({TariffServer::Answer("UPOS", {{"B", "1"}, {"A", "2"}, {"B", "3"}}),
                       TariffServer::Answer("UPOS", {{"A", "9"}, {"a", "4"}, {"C"}}),
                       TariffServer::Answer("MDES", {{"M", "1", "ID"}, {"N", "2"}}),
                       TariffServer::Answer("IMSG", {{"x", "MSG1"}, {"y", "MSG1"}}),
                       TariffServer::Answer("AEEM", {{"G", "ID7"}}),
                       TariffServer::Answer("UPOS")});  // body "*": nothing
    ASSERT_TRUE(Run()) << c_.MsgError();
    // B=1 and A=2 come from the first answer; the later B=3 and A=9 are dropped. "a" is a name of
    // its own, C has no value and becomes "", and the order is by character code, capitals before
    // small letters.
    EXPECT_EQ(Contents(*c_.RItem()), (Pairs{{"A", "2"}, {"B", "1"}, {"C", ""}, {"a", "4"}}));
    EXPECT_EQ(c_.RMDes()->FindObj("M")->Id(), "ID");
    EXPECT_EQ(c_.RMDes()->FindObj("N")->Id(), "");
    // For IMSG the name is the second field. Both rows are called MSG1, so one entry remains, and
    // the first field is not kept as its value.
    EXPECT_EQ(Contents(*c_.RMsgs()), (Pairs{{"MSG1", ""}}));
    // For AEEM the second field is the Id, and the value stays empty.
    EXPECT_EQ(c_.RMsgGral()->FindObj("G")->Id(), "ID7");
    EXPECT_EQ(c_.RMsgGral()->FindObj("G")->Value(), "");

    // The next call empties the same collections.
    auto kept = c_.RItem();
    // An empty script makes the server return no results. The pointer taken before must still be
    // the control's collection and must now be empty: results are cleared in place, so a host may
    // keep a reference across calls.
    server_.SetScript({});
    ASSERT_TRUE(Run());
    EXPECT_EQ(kept->Count(), 0);
    EXPECT_EQ(kept, c_.RItem());
}

TEST_F(ExecAraTest, EveryVarAnswerFillsItsCollection) {
    server_.SetScript({
        TariffServer::Answer("UCOM", {{"UC", "1"}}),
        TariffServer::Answer("USUF", {{"US", "2"}}),
        TariffServer::Answer("UDOC", {{"UD", "3"}}),
        TariffServer::Answer("URGD", {{"UR", "4"}}),
        TariffServer::Answer("APLM", {{"AP", "5"}}),
        TariffServer::Answer("CUPO", {{"CU", "6"}}),
        TariffServer::Answer("AEDS", {{"AE", "7"}}),
        TariffServer::Answer("END"),
    });
    ASSERT_TRUE(Run()) << c_.MsgError();
    EXPECT_EQ(Contents(*c_.RInfCom()), (Pairs{{"UC", "1"}}));
    EXPECT_EQ(Contents(*c_.RSuf()), (Pairs{{"US", "2"}}));
    EXPECT_EQ(Contents(*c_.RDocs()), (Pairs{{"UD", "3"}}));
    EXPECT_EQ(Contents(*c_.RRegla()), (Pairs{{"UR", "4"}}));
    EXPECT_EQ(Contents(*c_.RModelos()), (Pairs{{"AP", "5"}}));
    EXPECT_EQ(Contents(*c_.RCupo()), (Pairs{{"CU", "6"}}));
    // AEDS keeps only the name: the "7" of the row ends up neither in the value nor in the Id,
    // which are both empty strings.
    EXPECT_EQ(Contents(*c_.RSol()), (Pairs{{"AE", ""}}));
    EXPECT_EQ(c_.RSol()->Item(rt::Variant(int32_t(0)))->Id(), "");
    EXPECT_EQ(c_.RRegla()->Item(rt::Variant(int32_t(0)))->Id(), std::nullopt);  // never set
}

TEST_F(ExecAraTest, NtaxRowsAndTheirNumbers) {
    // The fields are name, state, one that is skipped, percent, result, base and reason. Only a
    // state of exactly "C" goes to RBnf; "c", " C" and "L" all go to RLqa.
    server_.SetScript(
        {TariffServer::Answer("NTAX", {{"IVA", "C", "ignored", "21", "12.5", "100", "M1"},
                                       {"TASA", "c", "", "12,5", "", "1e3", "M2"},
                                       {"TASA", " C", "", "  -3.5", "abc", "", ""},
                                       {"DIE", "L"}})});
    ASSERT_TRUE(Run()) << c_.MsgError();
    auto bnf = c_.RBnf();
    ASSERT_EQ(bnf->Count(), 1);
    auto iva = bnf->Item(rt::Variant(int32_t(0)));
    EXPECT_EQ(iva->Name(), "IVA");
    EXPECT_EQ(iva->State(), "C");
    EXPECT_EQ(iva->Percent(), 21);
    EXPECT_EQ(iva->Result(), 12.5);
    EXPECT_EQ(iva->Base(), 100);
    EXPECT_EQ(iva->Motivo(), "M1");
    EXPECT_EQ(iva->Bocrex(), 0);
    auto lqa = c_.RLqa();
    ASSERT_EQ(lqa->Count(), 3);  // the same name twice: two concepts
    auto lower = lqa->FindObjs("TASA", std::string("c"));
    ASSERT_EQ(lower->Count(), 1);
    auto t1 = lower->Item(rt::Variant(int32_t(0)));
    // A number is read up to the first character that does not fit, so "12,5" gives 12. "1e3" is
    // 1000, leading blanks are passed over, and "" or "abc" gives 0.
    EXPECT_EQ(t1->Percent(), 12);
    EXPECT_EQ(t1->Result(), 0);
    EXPECT_EQ(t1->Base(), 1000);
    auto blank = lqa->FindObjs("TASA", std::string(" C"));
    ASSERT_EQ(blank->Count(), 1);
    auto t2 = blank->Item(rt::Variant(int32_t(0)));
    EXPECT_EQ(t2->Percent(), -3.5);
    EXPECT_EQ(t2->Result(), 0);
    EXPECT_EQ(t2->Base(), 0);
    // This row ends after its state, and the fields it lacks read as empty.
    EXPECT_EQ(lqa->FindObjs("DIE")->Item(rt::Variant(int32_t(0)))->Motivo(), "");
}

TEST_F(ExecAraTest, OptionChoiceRepliesTheChosenPositionNoneOrCancel) {
    struct Case {
        std::function<void(CSeleccionDlg&)> act;
        bool ok;
        std::string reply;
    };
    // Replies are positions counted from 0: the third row gives "2", and choosing none gives "-1".
    // The cancel button, Escape and closing the window all send \xFE and make the call fail.
    const Case cases[] = {
        {[](CSeleccionDlg& d) {
             d.lstOpciones.UserSelectItem(2);
             d.btnSeleccionar.UserClick();
         },
         true, "2"},
        {[](CSeleccionDlg& d) { d.btnNinguna.UserClick(); }, true, "-1"},
        {[](CSeleccionDlg& d) { d.btnCancelar.UserClick(); }, false, "\xFE"},
        {[](CSeleccionDlg& d) { d.UserPressKey(forms::key::Escape); }, false, "\xFE"},
        {[](CSeleccionDlg& d) { d.UserClose(); }, false, "\xFE"},
        {[](CSeleccionDlg& d) {
             // The dialog opens with the focus on the none button, which Return would press.
             // Moving the focus to the list lets Return reach the select button, and the first row
             // is marked, hence "0".
             d.lstOpciones.SetFocus();
             d.UserPressKey(forms::key::Return);
         },
         true, "0"},
    };
    // The UPOS after the options shows whether the dialogue went on: one item in RItem after a
    // choice, none after a cancellation.
    server_.SetScript({TariffServer::Answer("AOPT", {{"1", "Uno"}, {"2", "Dos"}, {"3", "Tres"}}),
                       TariffServer::Answer("UPOS", {{"A", "1"}})});
    int n = 0;
    for (const auto& k : cases) {
        // Set anew on every turn because it captures k by reference; the call that runs it is made
        // within the same turn.
        host_.OnModal("CSeleccionDlg", [&](forms::Form& f) {
            auto& d = static_cast<CSeleccionDlg&>(f);
            EXPECT_EQ(d.lstOpciones.ListCount(), 3);
            EXPECT_EQ(d.lstOpciones.List(2), "Tres");
            EXPECT_EQ(d.lstOpciones.ListIndex(), 0);
            k.act(d);
        });
        EXPECT_EQ(Run(), k.ok) << k.reply;
        auto s = server_.WaitSession(++n);
        ASSERT_EQ(s.replies.size(), 1u);
        EXPECT_EQ(s.replies[0], WithNul(k.reply));
        if (k.ok) {
            EXPECT_EQ(c_.RItem()->Count(), 1);
        } else {
            EXPECT_EQ(c_.MsgError(),
                      "La ejecucion del arancel ha sido cancelada por el usuario!!!");
            EXPECT_EQ(c_.RItem()->Count(), 0);
        }
    }
    EXPECT_EQ(host_.Forms().back().owner, "frmItem");
}

TEST_F(ExecAraTest, ComplementaryDatumAcceptedRefusedReplacedOrCancelled) {
    std::vector<std::pair<std::string, std::string>> events;
    // The handler receives the verdict and the datum by reference, so it can refuse a value,
    // replace it, or do both. The three branches below cover refusal with a replacement,
    // replacement alone and plain acceptance.
    c_.ValidaDatoComp.Connect([&](bool& ok, const std::string& tipo, std::string& dato) {
        events.emplace_back(tipo, dato);
        if (dato == "mal") {
            ok = false;
            dato = "12";
        } else if (dato == "largo") {
            // 45 characters, beyond the 40 the field accepts from the user. A replacement by the
            // handler is not cut and goes out whole.
            dato = std::string(45, 'L');
        }
    });
    struct Case {
        std::vector<std::string> typed;  // one validation each
        bool ok;
        std::string reply;
    };
    // An empty text in typed means pressing Return on what the field already shows. In the third
    // case "mal" is refused and replaced by "12", and a second Return sends it. In the fifth, the
    // typed letter is \xFE in Windows-1252, the same byte as the cancel reply, so the call ends as
    // cancelled.
    const Case cases[] = {
        {{"Año"}, true, "A\xF1o"},
        {{""}, true, ""},
        {{"mal", ""}, true, "12"},  // refused: shows "12"; validated again as it stands
        {{"largo"}, true, std::string(45, 'L')},
        {{"þ"}, false, "\xFE"},
        {{}, false, "\xFE"},  // "Terminar el tratamiento"
    };
    server_.SetScript({TariffServer::Answer("COM", {{"PESO"}})});
    int n = 0;
    for (const auto& k : cases) {
        events.clear();
        host_.OnModal("CDatoCompDlg", [&](forms::Form& f) {
            auto& d = static_cast<CDatoCompDlg&>(f);
            EXPECT_EQ(d.lblPedido.Caption(), "Ingrese por favor el valor de PESO :");
            if (k.typed.empty()) d.btnTerminar.UserClick();
            for (const auto& t : k.typed) {
                if (!t.empty()) d.txtDato.UserPaste(t);
                d.UserPressKey(forms::key::Return);  // the default button
            }
            if (k.typed.size() == 2) {
                EXPECT_EQ(d.txtDato.Text(), "12");
            }
        });
        EXPECT_EQ(Run(), k.ok) << k.reply;
        auto s = server_.WaitSession(++n);
        ASSERT_EQ(s.replies.size(), 1u);
        // The reply is in Windows-1252, which is why the n with tilde of the first case is the
        // single byte \xF1.
        EXPECT_EQ(s.replies[0], WithNul(k.reply));
        if (!k.ok) {
            EXPECT_EQ(c_.MsgError(),
                      "La ejecucion del arancel ha sido cancelada por el usuario!!!");
        }
        for (const auto& e : events) EXPECT_EQ(e.first, "PESO");
        if (k.typed.size() == 2) {
            // Exactly two events: the replacement is not accepted on the strength of having come
            // from the handler, but goes through validation once more.
            ASSERT_EQ(events.size(), 2u);
            EXPECT_EQ(events[1].second, "12");  // the replacement fired again
        }
    }
}

TEST_F(ExecAraTest, YesNoQuestionRepliesInTheControlsLanguage) {
    server_.SetScript({TariffServer::Answer("TXT", {{"¿Sigue?"}})});
    host_.Answer(forms::Answer::Yes);
    ASSERT_TRUE(Run()) << c_.MsgError();
    // The reply is the word for yes or no in the control's language, SI here and OUI or NON below,
    // and not a fixed code.
    EXPECT_EQ(server_.WaitSession(1).replies, std::vector<std::string>{WithNul("SI")});
    EXPECT_EQ(host_.LastBox().prompt, "¿Sigue?");
    EXPECT_EQ(host_.LastBox().title, "Pregunta del arancel");
    EXPECT_EQ(host_.LastBox().icon, forms::mb::Question);
    EXPECT_EQ(host_.LastBox().buttons, forms::mb::YesNo);
    c_.SetLang(1);
    // The two answers are used up in the order given, one for each question box.
    host_.Answer(forms::Answer::Yes);
    host_.Answer(forms::Answer::No);
    server_.SetScript({TariffServer::Answer("TXT", {{"a"}}), TariffServer::Answer("TXT", {{"b"}})});
    ASSERT_TRUE(Run()) << c_.MsgError();
    EXPECT_EQ(server_.WaitSession(2).replies,
              (std::vector<std::string>{WithNul("OUI"), WithNul("NON")}));
    EXPECT_EQ(host_.LastBox().title, "Question du tarif");
}

TEST_F(ExecAraTest, MessageToTheDeclarantGoesOn) {
    // Unlike a question, this box sends nothing back: the server's next answer is read straight
    // after it, as the item from UPOS and the empty list of replies show.
    server_.SetScript({TariffServer::Answer("DMSG", {{"Revise el peso"}}),
                       TariffServer::Answer("UPOS", {{"A", "1"}})});
    ASSERT_TRUE(Run()) << c_.MsgError();
    EXPECT_EQ(host_.LastBox().prompt, "Revise el peso");
    EXPECT_EQ(host_.LastBox().title, "Mensaje al declarante");
    EXPECT_EQ(host_.LastBox().icon, forms::mb::Information);
    EXPECT_EQ(c_.RItem()->Count(), 1);
    EXPECT_TRUE(server_.WaitSession().replies.empty());
}

TEST_F(ExecAraTest, StopEndsWithTheServersTextAndNothingSentBack) {
    // The server's text holds %s and %d and must come out unchanged, so it may not be used as a
    // format. The second UPOS must never be taken in.
    server_.SetScript({TariffServer::Answer("UPOS", {{"A", "1"}}),
                       TariffServer::Answer("STOP", {{"Posición %s%d sin tarifa"}}),
                       TariffServer::Answer("UPOS", {{"B", "1"}})});
    EXPECT_FALSE(Run());
    EXPECT_EQ(c_.MsgError(), "Posición %s%d sin tarifa");
    EXPECT_EQ(c_.RItem()->Count(), 1);  // what came before the failure stays
    auto s = server_.WaitSession();
    // Equal counts mean that no closing END followed, since that message is not counted among the
    // requests.
    EXPECT_EQ(s.messages.size(), s.requests);
    // The text is reported through MsgError only; showing it is left to the host.
    EXPECT_TRUE(host_.Boxes().empty());
}

TEST_F(ExecAraTest, InternalErrorOfTheServerShowsItsFieldsInTheBaseFormat) {
    // The format exists in Spanish alone, so the prompt is the same in both languages, while the
    // title and MsgError follow the control's language. The "%s" inside the second field is
    // inserted as plain text and not filled again.
    for (int16_t lang : {0, 1}) {
        c_.SetLang(lang);
        server_.SetScript({TariffServer::Answer("IERROR", {{"KGRP2", "%s boom", "77"}})});
        EXPECT_FALSE(Run());
        EXPECT_EQ(host_.LastBox().prompt,
                  "Se producido el siguiento error interno en la aplicacion : HOST - KGRP2 - %s "
                  "boom / Error trace id = 77");
        EXPECT_EQ(host_.LastBox().title, lang ? "Erreur interne" : "Error Interno");
        EXPECT_EQ(host_.LastBox().icon, forms::mb::Exclamation);
        EXPECT_EQ(c_.MsgError(), lang ? "Il est impossible de continuer le traitement..."
                                      : "Resulta imposible continuar con el tratamiento...");
    }
    auto s = server_.WaitSession(2);
    EXPECT_EQ(s.messages.size(), s.requests);
}

TEST_F(ExecAraTest, AnUnknownTagIsTheDispatchersReport) {
    // Tags are compared exactly, so "upos" is not UPOS and counts as unknown.
    server_.SetScript({TariffServer::Answer("upos", {{"A", "1"}})});  // case counts
    EXPECT_FALSE(Run());
    EXPECT_EQ(host_.LastBox().prompt,
              "Se ha producido el siguiento error interno en la aplicacion : PC - DISPATCHER - "
              "ACTION UNKNOWN ");
    EXPECT_EQ(c_.MsgError(), "Resulta imposible continuar con el tratamiento...");
    auto s = server_.WaitSession();
    // The cancel byte is the last thing sent: the session is broken off without the usual END, and
    // the row of the unknown answer is stored nowhere.
    EXPECT_EQ(s.messages.back(), WithNul("\xFE"));
    EXPECT_FALSE(s.endReceived);
    EXPECT_EQ(c_.RItem()->Count(), 0);
}

TEST_F(ExecAraTest, ARefusedConnectionSaysWhy) {
    c_.SetPort(ClosedPort());
    EXPECT_FALSE(Run());
    // rfind with position 0 tests for a prefix. What follows the bracket is the error reported by
    // the system and is not compared.
    EXPECT_EQ(c_.MsgError().rfind("Problemas para abrir sesion con  127.0.0.1\nError Nº :[", 0), 0u)
        << c_.MsgError();
}

TEST_F(ExecAraTest, ListAndRuleTracesInTheTraceFolder) {
    // No closing slash, so "temp" becomes a prefix of the trace names below, all of them still in
    // the trace directory.
    c_.SetPathDebug("C:\\temp");
    server_.SetScript({
        TariffServer::Answer("ULST", {{"L0", "a", "b", "SI"}}),
        TariffServer::Answer(
            "ULST", {{"L1", "a", "b", "SI"}, {"L2", "c", "d", "NO"}, {"L3", "e", "f", "no"}}),
        TariffServer::Answer("URGL", {{"R0", "0", "i0"},
                                      {"R1", "1", "i1"},
                                      {"R2", "2", "i2"},
                                      {"R3", "3", "i3"},
                                      {"RE", "", "ie"},
                                      {"RX", "x", "ix"}}),
        TariffServer::Answer("UCONT", {{"C1", "2", "3", "4"}}),
    });
    ASSERT_TRUE(Run()) << c_.MsgError();
    // L0 is missing because the second ULST writes the file anew. Only an exact "NO" in the fourth
    // field counts as not used, so L3 with "no" is listed here, and L2 goes to the other file.
    EXPECT_EQ(
        Trace("templistasOk.trc"),
        "Listas chequeadas y utilizadas por el arancel :\nL1 - a - b - SI\nL3 - e - f - no\n");
    EXPECT_EQ(Trace("templistas.trc"),
              "Listas chequeadas pero no utilizadas por el arancel :\nL2 - c - d - NO\n");
    // The status is read as a number, so "0", an empty field and "x" all give 0 and count as
    // executed.
    EXPECT_EQ(Trace("tempreglasOk.trc"),
              "Reglas ejecutadas por el arancel  :\nTitulo - Status - Ident. :\n"
              "R0 - EJECUTADA - i0\nRE - EJECUTADA - ie\nRX - EJECUTADA - ix\n");
    // Statuses 1 and 2 have a text of their own. For any other, such as 3, the rule is still
    // listed, with nothing between the dashes.
    EXPECT_EQ(Trace("tempreglas.trc"),
              "Reglas evaluadas y no ejecutadas por el arancel :\nTitulo - Status - Ident. :\n"
              "R1 - ALGUNA COND. FALSA - i1\nR2 - NO FUE CONSIDERADA - i2\nR3 -  - i3\n");
    EXPECT_EQ(Trace("tempconcept.trc"),
              "Conceptos disponibles para el arancel :\nC1 - 2 - 3 - 4\n");

    // The next dialogue empties listas.trc and reglas.trc and keeps the others.
    server_.SetScript({});
    ASSERT_TRUE(Run());
    EXPECT_EQ(Trace("templistas.trc"), "");
    EXPECT_EQ(Trace("tempreglas.trc"), "");
    EXPECT_NE(Trace("templistasOk.trc"), "");
    EXPECT_NE(Trace("tempconcept.trc"), "");
}

TEST_F(ExecAraTest, ATraceThatCannotBeCreatedEndsTheCallNamingIt) {
    for (const char* tag : {"ULST", "URGL"}) {
        const std::string file = std::string(tag) == "ULST" ? "listasOk.trc" : "reglasOk.trc";
        const auto path = rt::folders::Trace() / file;
        // The fixture's control has already created this file, so it must go before a directory
        // can take its place. A directory cannot be opened for writing, which makes the failure
        // certain whatever rights the user has.
        std::filesystem::remove(path);
        std::filesystem::create_directory(path);  // cannot be opened as a file
        server_.SetScript({TariffServer::Answer(tag, {{"a", "0", "b", "c"}}),
                           TariffServer::Answer("UPOS", {{"A", "1"}})});
        EXPECT_FALSE(Run()) << tag;
        EXPECT_EQ(c_.MsgError(), "No se pudo crear el archivo de trazas " + path.string());
        // The UPOS that follows is not taken in: the call ends at the trace that failed.
        EXPECT_EQ(c_.RItem()->Count(), 0);
        // Removes the empty directory, so that the next turn starts with only its own file
        // blocked.
        std::filesystem::remove(path);
    }
}

TEST_F(ExecAraTest, DebugDumpsTheRequestAndSummarisesTheResults) {
    c_.SetDebug(true);
    c_.Art()->AddVar("IESPNCE", "8471.30.12.000", "N1");
    c_.InfCom()->AddVar("PESO", "3");
    c_.AddBenef("*");
    server_.SetScript({TariffServer::Answer("UCOM", {{"UC", "1"}}),
                       TariffServer::Answer("NTAX", {{"IVA", "L", "", "21", "2.5", "10", "M"}}),
                       TariffServer::Answer("UPOS", {{"TASA", "12.5"}}),
                       TariffServer::Answer("MDES", {{"M", "S", "ID9"}})});
    ASSERT_TRUE(Run()) << c_.MsgError();
    // Debug also reaches the server: the DBG message carries 1, against 0 in an ordinary call.
    EXPECT_EQ(server_.WaitSession().messages[0],
              WithNul("DBG(EOB=\x04,MOD=L,IFS=\x02,EOL=\x03):1\x03"));
    EXPECT_EQ(Trace("art.trc"), "\tIESPNCE = 8471.30.12.000 (N1)\n\tCODBENEF = *\n");
    // dec.trc shows Gen followed by Art, with the benefit variable but without those derived from
    // IESPNCE. An Id is added in brackets only where there is one, as with N1.
    EXPECT_EQ(Trace("dec.trc"),
              "\tDDDTOFICIA = 20260105\n\tIESPNCE = 8471.30.12.000 (N1)\n\tCODBENEF = *\n");
    EXPECT_EQ(Trace("com.trc"), "\tPESO = 3\n");
    EXPECT_EQ(Trace("suf.trc"), "");
    EXPECT_EQ(Trace("ven.trc"), "ventajas = *\n");
    // The headings are printed in a fixed order even when their collection is empty. With no
    // messages the text for no is written. A tax line gives name, result, base and state, the
    // numbers with six decimals; the percent of 21 and the reason do not appear.
    EXPECT_EQ(Trace("vedidoz.trc"),
              "El VEDIDOZ devuelve :\nDatos complementarios:\tUC = 1\n"
              "\n\nSufijos:\n\nDocumentos:\n\n\nHay mensajes ?:\nNO"
              "\n\nTasas :\nIVA - 2.500000 - 10.000000 - L\n"
              "\n\nDatos de la posicion :\n\tTASA = 12.5\n"
              "\n\nStatus\n\n\nMarcas:\n\tM = S (ID9)\n"
              "\n\nEnviar Mensaje:\n\n\tModelos:\n\n\tCupos:\n\n\tSolicitudes:\n");
    EXPECT_EQ(host_.LastBox().prompt, "Presupuesto Disponible");
    EXPECT_EQ(host_.LastBox().title, "ATENCION");
    EXPECT_EQ(host_.LastBox().icon, forms::mb::Information);
}

TEST_F(ExecAraTest, ACallWhileOneRunsIsRefusedAndLeavesTheRunningOne) {
    bool inner = true;
    std::string innerError;
    // The event fires in the middle of a running call, which makes it the place to start a second
    // one on the same control.
    c_.ValidaDatoComp.Connect([&](bool&, const std::string&, std::string&) {
        inner = c_.ExecAra(&owner_);
        // Copied at once, because the outer call ends well and leaves MsgError empty.
        innerError = c_.MsgError();
    });
    host_.OnModal("CDatoCompDlg",
                  [](forms::Form& f) { static_cast<CDatoCompDlg&>(f).btnValidar.UserClick(); });
    server_.SetScript(
        {TariffServer::Answer("UPOS", {{"A", "1"}}), TariffServer::Answer("COM", {{"PESO"}})});
    ASSERT_TRUE(Run()) << c_.MsgError();
    EXPECT_FALSE(inner);
    EXPECT_EQ(innerError, tariffdialogue::kBusyText);
    EXPECT_EQ(c_.MsgError(), "");
    // The item arrived before the nested call. It is still there, so the refusal comes before any
    // results are cleared, and no second connection was opened.
    EXPECT_EQ(c_.RItem()->Count(), 1);
    EXPECT_EQ(server_.Connections(), 1);
}

// A window with a timer, to show that the host's events run while the server is silent.
class Ticker : public forms::Form {
  public:
    // tmr is set up by its own initialiser, which runs before this constructor's body although it
    // is written further down, so the interval can be set here.
    Ticker() : Form("frmTicker") { tmr.SetInterval(50); }
    forms::Timer& tmr = Add<forms::Timer>("tmr", {0, 0, 0, 0});
};

TEST_F(ExecAraTest, ASilentServerEndsTheCallWhileTheHostsTimersRun) {
    ::setenv("VASK_TIMEOUT_READ", "1", 1);
    // A step that sends nothing, so that only the read timeout set above can end the call. It
    // follows a normal answer, which leaves one item to check for afterwards.
    TariffStep silence;
    silence.silent = true;
    server_.SetScript({TariffServer::Answer("UPOS", {{"A", "1"}}), silence});
    Ticker form;
    int ticks = 0;
    bool nestedRefused = false;
    form.tmr.OnTimer.Connect([&] {
        // Only the first tick tries a nested call; the later ones just count. The order in the
        // condition matters: && runs ExecAra first, and MsgError is read after it.
        if (++ticks == 1)
            nestedRefused = !c_.ExecAra(&owner_) && c_.MsgError() == tariffdialogue::kBusyText;
    });
    form.Load();
    // The timers are fired from the event hook, so ticks rise only if the waiting call keeps
    // handing control to the host.
    host_.OnDoEvents([&] { host_.FireTimers(); });
    EXPECT_FALSE(Run());
    EXPECT_EQ(c_.MsgError(), "Problema para recibir mensaje");
    EXPECT_GT(ticks, 3);
    EXPECT_TRUE(nestedRefused);
    EXPECT_EQ(c_.RItem()->Count(), 1);  // the refused call emptied nothing
    form.Unload();
    EXPECT_EQ(server_.Connections(), 1);
}

TEST_F(ExecAraTest, AFailureOfTheHostsEventLoopIsAFalseResultAndTheNextCallWorks) {
    TariffStep silence;
    silence.silent = true;
    server_.SetScript({silence});
    // The silent step makes the call wait and run the host's events, and there the exception
    // starts. It may not leave ExecAra: its text becomes MsgError and the result is false.
    host_.OnDoEvents([] { throw std::runtime_error("event loop failed"); });
    EXPECT_FALSE(Run());
    EXPECT_EQ(c_.MsgError(), "event loop failed");
    // The throwing hook is replaced before the next call, which could otherwise fail in the same
    // way.
    host_.OnDoEvents([] {});
    server_.SetScript({TariffServer::Answer("UPOS", {{"A", "1"}})});
    // Success here also shows that the mark of a running call was taken back when the exception
    // passed; if it had stayed, this call would be refused as busy.
    EXPECT_TRUE(Run()) << c_.MsgError();
    EXPECT_EQ(c_.RItem()->Count(), 1);
}

TEST_F(ExecAraTest, TheWaitCursorDuringTheCallAndTheArrowAfter) {
    server_.SetScript({TariffServer::Answer("UPOS", {{"A", "1"}})});
    ASSERT_TRUE(Run());
    const auto& p = host_.PointerHistory();
    // Stops the test on an empty history, since front and back of an empty container are
    // undefined.
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.front(), forms::MousePointer::Hourglass);
    EXPECT_EQ(p.back(), forms::MousePointer::Default);
}

}  // namespace
}  // namespace arancel
