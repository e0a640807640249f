// Message and input boxes, file dialogs, pointer and text metrics through the
// scripted host, and the plain failure without a host.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "forms/forms.h"
#include "rt/error.h"
#include "testsupport/scripted_host.h"

namespace {

using forms::Answer;
namespace mb = forms::mb;

TEST(MsgBox, ScriptedAnswersAndBoxesReadBack) {
    testsupport::ScriptedHost host;
    forms::SetAppTitle("VOR");
    struct Case {
        int buttons;
        Answer answer;
        int wantButtons, wantIcon, wantDefault;
        bool systemModal;
    } cases[] = {
        {mb::OKOnly | mb::Information, Answer::OK, mb::OKOnly, mb::Information, 0, false},
        {mb::OKCancel | mb::Exclamation, Answer::Cancel, mb::OKCancel, mb::Exclamation, 0, false},
        {mb::YesNo | mb::Question | mb::DefaultButton2, Answer::No, mb::YesNo, mb::Question,
         mb::DefaultButton2, false},
        {mb::YesNoCancel | mb::Question, Answer::Cancel, mb::YesNoCancel, mb::Question, 0, false},
        {mb::RetryCancel | mb::Critical | mb::SystemModal, Answer::Retry, mb::RetryCancel,
         mb::Critical, 0, true},
    };
    for (const auto& c : cases) host.Answer(c.answer);
    for (const auto& c : cases)
        EXPECT_EQ(forms::MsgBox("¿Confirma?", c.buttons, "Título"), c.answer);
    ASSERT_EQ(host.Boxes().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& b = host.Boxes()[i];
        EXPECT_EQ(b.prompt, "¿Confirma?");
        EXPECT_EQ(b.title, "Título");
        EXPECT_EQ(b.buttons, cases[i].wantButtons) << i;
        EXPECT_EQ(b.icon, cases[i].wantIcon) << i;
        EXPECT_EQ(b.defaultButton, cases[i].wantDefault) << i;
        EXPECT_EQ(b.systemModal, cases[i].systemModal) << i;
    }
    // No title: the application's.
    forms::MsgBox("Listo");
    EXPECT_EQ(host.LastBox().title, "VOR");
    forms::SetAppTitle("");
}

// A box never shows bytes that are not text of the program's encoding (UTF-8) or
// control characters as they stand: each becomes "\xNN"; valid text stays to the byte.
TEST(MsgBox, BytesThatAreNotTextAreShownAsTheirCodes) {
    testsupport::ScriptedHost host;
    const struct {
        std::string given, shown;
    } cases[] = {
        {"Año: ñandú € — «ok»\r\n\tfin", "Año: ñandú € — «ok»\r\n\tfin"},
        {"host \xF1\xED/\xB2 fin", "host \\xF1\\xED/\\xB2 fin"},  // Windows-1252 bytes
        {"corto \xC3", "corto \\xC3"},                            // a sequence cut short
        {"\xC0\xAF \xED\xA0\x80", "\\xC0\\xAF \\xED\\xA0\\x80"},  // overlong, a surrogate
        {std::string("a\0b\x01\x7F", 5) + "\xC2\x81", "a\\x00b\\x01\\x7F\\x81"},  // controls
    };
    for (const auto& c : cases) {
        forms::MsgBox(c.given, mb::OKOnly, c.given);
        EXPECT_EQ(host.LastBox().prompt, c.shown);
        EXPECT_EQ(host.LastBox().title, c.shown);
    }
    host.AnswerInput("x");
    forms::InputBox("clave \xFF", "t\x02");
    ASSERT_EQ(host.Inputs().size(), 1u);
    EXPECT_EQ(host.Inputs()[0].request.prompt, "clave \\xFF");
    EXPECT_EQ(host.Inputs()[0].request.title, "t\\x02");
}

TEST(MsgBox, UnforeseenBoxesAndWrongAnswersAreProblems) {
    testsupport::ScriptedHost host;
    // An unscripted question takes its default button, and is reported.
    EXPECT_EQ(forms::MsgBox("¿Borra?", mb::YesNo | mb::DefaultButton2), Answer::No);
    EXPECT_EQ(forms::MsgBox("¿Sigue?", mb::YesNoCancel | mb::DefaultButton3), Answer::Cancel);
    forms::MsgBox("Aviso");  // an OK box needs no answer
    host.Answer(Answer::Yes);
    forms::MsgBox("Solo aceptar", mb::OKOnly);  // Yes is not a button of an OK box
    auto problems = host.TakeProblems();
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("¿Borra?"), std::string::npos);
    EXPECT_NE(problems[2].find("Solo aceptar"), std::string::npos);
    host.Answer(Answer::OK);
    host.ClearScript();  // dropped: fails nothing
}

TEST(MsgBox, LeftoverScriptFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            testsupport::ScriptedHost h;
            h.Answer(forms::Answer::OK);
        },
        "message-box answers left unused");
    EXPECT_NONFATAL_FAILURE(
        {
            testsupport::ScriptedHost h;
            h.OnModal("frmNunca", [](forms::Form&) {});
        },
        "frmNunca never used");
}

TEST(InputBox, AnswerOrCancelGivesEmptyText) {
    testsupport::ScriptedHost host;
    forms::SetAppTitle("VOR");
    host.AnswerInput("12,50");
    host.AnswerInput(std::nullopt);
    EXPECT_EQ(forms::InputBox("Valor:", "", "0"), "12,50");
    EXPECT_EQ(forms::InputBox("Valor:"), "");
    ASSERT_EQ(host.Inputs().size(), 2u);
    EXPECT_EQ(host.Inputs()[0].request.title, "VOR");
    EXPECT_EQ(host.Inputs()[0].request.defaultText, "0");
    EXPECT_FALSE(host.Inputs()[1].answer.has_value());
    forms::SetAppTitle("");
}

TEST(Host, PointerDoEventsAndBeepAreRecorded) {
    testsupport::ScriptedHost host;
    int ticks = 0;
    host.OnDoEvents([&] { ++ticks; });
    forms::SetScreenMousePointer(forms::MousePointer::Hourglass);
    forms::DoEvents();
    forms::DoEvents();
    forms::SetScreenMousePointer(forms::MousePointer::Default);
    forms::Beep();
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(host.DoEventsCalls(), 2);
    EXPECT_EQ(host.Beeps(), 1);
    EXPECT_EQ(host.PointerHistory(),
              (std::vector<forms::MousePointer>{forms::MousePointer::Hourglass,
                                                forms::MousePointer::Default}));
    EXPECT_EQ(forms::ScreenMousePointer(), forms::MousePointer::Default);
}

TEST(Host, AnHourglassScopePutsBackThePointerItFoundEvenWhenLeftByAnError) {
    testsupport::ScriptedHost host;
    try {
        forms::Hourglass fuera;
        {
            forms::Hourglass dentro;  // a server call inside a long action
        }
        EXPECT_EQ(forms::ScreenMousePointer(), forms::MousePointer::Hourglass);
        throw std::runtime_error("falla");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(forms::ScreenMousePointer(), forms::MousePointer::Default);
    {
        forms::Hourglass reloj;
        reloj.Normal();  // before a dialog: the arrow, and nothing more at the end
        forms::SetScreenMousePointer(forms::MousePointer::Arrow);
    }
    EXPECT_EQ(forms::ScreenMousePointer(), forms::MousePointer::Arrow);
}

TEST(Host, TextMetricsOfTheScriptedHostAreFixed) {
    testsupport::ScriptedHost host;
    forms::Font arial{"Arial", 10};
    forms::Font courier{"Courier New", 8, true};
    EXPECT_EQ(forms::TextWidth(arial, "Año"), 300);  // characters, not bytes
    EXPECT_EQ(forms::TextWidth(courier, "AB"), 160);
    EXPECT_EQ(forms::TextWidth(arial, "ab\r\nabcd"), 400);  // the longest line
    EXPECT_EQ(forms::TextWidth(arial, ""), 0);
    EXPECT_EQ(forms::TextHeight(arial), 240);
}

TEST(Host, WithoutAHostWhatNeedsAUserFailsPlainly) {
    ASSERT_EQ(forms::Host::SetCurrent(nullptr), nullptr);
    try {
        forms::MsgBox("x");
        FAIL() << "MsgBox without a host";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), rt::err::kNotAvailable);
    }
    EXPECT_THROW(forms::TextWidth(forms::Font{}, "x"), rt::Error);
    forms::Form f("frmSolo");
    f.Load();  // loading needs no user
    EXPECT_THROW(f.Show(), rt::Error);
    forms::DoEvents();  // nothing to run
    EXPECT_TRUE(f.Unload());
}

TEST(Host, ScriptedHostRestoresThePreviousHost) {
    testsupport::ScriptedHost outer;
    {
        testsupport::ScriptedHost inner;
        EXPECT_EQ(&forms::Host::Current(), &inner);
    }
    EXPECT_EQ(&forms::Host::Current(), &outer);
}

// Each gesture a form or control takes is counted; one refused (a disabled control, a window
// busy, a form unloaded) is not; a host that has taken none gives 0.
TEST(Host, TheGesturesTakenAreCountedAndTheRefusedOnesAreNot) {
    testsupport::ScriptedHost host;
    EXPECT_EQ(forms::Gestures(), 0u);
    forms::Form f("frmGestos");
    auto& boton = f.Add<forms::CommandButton>("cmdUno", {0, 0, 1200, 400});
    auto& apagado = f.Add<forms::CommandButton>("cmdDos", {0, 500, 1200, 400});
    apagado.SetEnabled(false);
    forms::Menu& menu = f.AddMenu("mnuAlgo", "&Algo");
    f.Show(forms::ShowMode::Modeless);
    const struct {
        const char* gesto;
        std::function<void()> hace;
        bool cuenta;
    } casos[] = {
        {"click", [&] { boton.UserClick(); }, true},
        {"double click", [&] { boton.UserDblClick(); }, true},
        {"key", [&] { f.UserKeyDown(forms::key::Tab); }, true},
        {"typed", [&] { f.UserKeyPress('a'); }, true},
        {"menu", [&] { menu.UserClick(); }, true},
        {"form click", [&] { f.UserClickForm(); }, true},
        {"disabled", [&] { apagado.UserClick(); }, false},
        {"busy click", [&] { forms::BusyScope espera; boton.UserClick(); }, false},
        {"busy key", [&] { forms::BusyScope espera; f.UserKeyDown(forms::key::Tab); }, false},
        {"busy close", [&] { forms::BusyScope espera; f.UserClose(); }, false},
    };
    for (const auto& c : casos) {
        const unsigned long antes = forms::Gestures();
        c.hace();
        EXPECT_EQ(forms::Gestures() != antes, c.cuenta) << c.gesto;
    }
    const unsigned long ultimo = forms::Gestures();
    EXPECT_NE(ultimo, 0u);
    {
        testsupport::ScriptedHost otro;
        EXPECT_EQ(forms::Gestures(), 0u);
        f.UserClickForm();
        EXPECT_GT(forms::Gestures(), ultimo);  // never a number another host's gesture had
    }
    EXPECT_TRUE(f.Unload());
    const unsigned long antes = forms::Gestures();
    boton.UserClick();
    f.UserKeyDown(forms::key::Tab);
    EXPECT_EQ(forms::Gestures(), antes);
}

// One press the host takes as one gesture: its calls count once; its release goes on with it
// unless another gesture came between; what the user does while the press waits (DoEvents, a
// modal form) counts apart, and the press then counts anew.
TEST(Host, OnePressCountsOneGestureAndWhatItWaitsOnCountsApart) {
    testsupport::ScriptedHost host;
    forms::Form f("frmPulsa");
    auto& boton = f.Add<forms::CommandButton>("cmdUno", {0, 0, 1200, 400});
    auto& otro = f.Add<forms::CommandButton>("cmdDos", {0, 500, 1200, 400});
    f.Show(forms::ShowMode::Modeless);
    unsigned long pulsada = 0;
    {
        forms::OneGesture press;
        EXPECT_EQ(press.Number(), 0u);
        boton.UserFocus();
        boton.UserMouseDown(forms::button::Left, 0, 0, 0);
        pulsada = press.Number();
        EXPECT_EQ(pulsada, forms::Gestures());
        f.UserKeyDown(forms::key::Return);
        boton.UserClick();
        EXPECT_EQ(forms::Gestures(), pulsada);
    }
    {
        forms::OneGesture release(pulsada);
        boton.UserMouseUp(forms::button::Left, 0, 0, 0);
        boton.UserClick();
        EXPECT_EQ(forms::Gestures(), pulsada);
    }
    otro.UserClick();
    {
        forms::OneGesture release(pulsada);  // another gesture came between
        boton.UserClick();
        EXPECT_EQ(forms::Gestures(), pulsada + 2);
    }
    std::vector<unsigned long> esperando;
    host.OnDoEvents([&] {
        otro.UserClick();
        esperando.push_back(forms::Gestures());
    });
    {
        forms::OneGesture press;
        boton.UserClick();
        const unsigned long n = forms::Gestures();
        forms::DoEvents();
        EXPECT_EQ(esperando, std::vector<unsigned long>{n + 1});
        boton.UserClick();
        EXPECT_EQ(forms::Gestures(), n + 2);
    }
    host.OnDoEvents(nullptr);
    EXPECT_TRUE(f.Unload());
}

}  // namespace
