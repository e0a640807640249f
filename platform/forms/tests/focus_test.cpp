// Focus order and validation: a refused field keeps the focus; a button that does
// not cause validation takes it without validating.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "rt/error.h"
#include "testsupport/scripted_host.h"

namespace {

using forms::CommandButton;
using forms::TextBox;

// Three fields that must not be left empty, an OK button and a Cancel button that
// does not cause validation. Every event is logged.
class FieldsForm : public forms::Form {
  public:
    FieldsForm() : Form("frmFields") {
        cmdCancelar.SetCancel(true);
        cmdCancelar.SetCausesValidation(false);
        cmdAceptar.SetDefault(true);
        for (TextBox* t : {&txtA, &txtB, &txtC}) {
            t->OnValidate.Connect([this, t](bool& cancel) {
                log.push_back("Validate " + t->Name());
                if (t->Text().empty()) {
                    cancel = true;
                    forms::MsgBox("Debe ingresar un valor.", forms::mb::Critical);
                }
            });
            t->OnGotFocus.Connect([this, t] { log.push_back("GotFocus " + t->Name()); });
            t->OnLostFocus.Connect([this, t] { log.push_back("LostFocus " + t->Name()); });
        }
        cmdAceptar.OnClick.Connect([this] { log.push_back("Click cmdAceptar"); });
        cmdCancelar.OnClick.Connect([this] { log.push_back("Click cmdCancelar"); });
    }
    // Tab order differs from creation order on purpose.
    TextBox& txtC = Add<TextBox>("txtC", {120, 840, 2000, 300});
    TextBox& txtA = Add<TextBox>("txtA", {120, 120, 2000, 300});
    TextBox& txtB = Add<TextBox>("txtB", {120, 480, 2000, 300});
    CommandButton& cmdAceptar = Add<CommandButton>("cmdAceptar", {120, 1200, 1000, 400});
    CommandButton& cmdCancelar = Add<CommandButton>("cmdCancelar", {1200, 1200, 1000, 400});
    std::vector<std::string> log;

    void Open() {
        txtA.SetTabIndex(0);
        txtB.SetTabIndex(1);
        txtC.SetTabIndex(2);
        cmdAceptar.SetTabIndex(3);
        cmdCancelar.SetTabIndex(4);
        Show();
        log.clear();
    }
};

TEST(FocusAndValidation, RefusedFieldKeepsTheFocusAndCancelDoesNotValidate) {
    testsupport::ScriptedHost host;
    FieldsForm f;
    f.Open();
    ASSERT_EQ(f.FocusedControl(), &f.txtA);  // the first in tab order, not in creation order

    // Tab from an empty field: refused, message shown, focus stays.
    f.UserPressKey(forms::key::Tab);
    EXPECT_EQ(f.FocusedControl(), &f.txtA);
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt, "Debe ingresar un valor.");
    EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);

    // A click on OK (causes validation) is refused too: no click.
    EXPECT_FALSE(f.cmdAceptar.Press());
    EXPECT_EQ(f.FocusedControl(), &f.txtA);

    // Cancel does not validate: it takes the focus and its click runs.
    f.log.clear();
    EXPECT_TRUE(f.cmdCancelar.Press());
    EXPECT_EQ(f.FocusedControl(), &f.cmdCancelar);
    EXPECT_EQ(f.log, (std::vector<std::string>{"LostFocus txtA", "Click cmdCancelar"}));
    EXPECT_EQ(host.Boxes().size(), 2u);
}

// A check that cannot run (its handler raises, as one that meets the database out of reach
// does): the error box, shown by the program's box when one is set, stops the gesture once;
// leaving again while the check still cannot run lets the focus go without a second box, and a
// check that runs again answers as it always does.
TEST(FocusAndValidation, ACheckThatCannotRunShowsTheErrorBoxOnceAndLetsTheUserGoOn) {
    testsupport::ScriptedHost host;
    FieldsForm f;
    bool fuera = true;
    f.txtA.OnValidate.Connect([&](bool&) {
        if (fuera) rt::Raise(-2147467259, "prueba", "The database server cannot be reached");
    });
    std::vector<std::string> cajas;
    f.Open();
    f.UserType("uno");
    f.txtB.SetText("dos");
    for (bool programa : {false, true}) {
        SCOPED_TRACE(programa ? "the program's box" : "the default box");
        if (programa)
            forms::SetErrorBox([&](const rt::Error& e) { cajas.push_back(e.Description()); });
        const size_t antes = host.Boxes().size();
        fuera = true;
        f.txtA.SetFocus();
        // A click on OK stops at the box; its click does not run.
        f.log.clear();
        EXPECT_FALSE(f.cmdAceptar.Press());
        EXPECT_EQ(f.FocusedControl(), &f.txtA);
        EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "Click cmdAceptar"), 0);
        if (programa) {
            EXPECT_EQ(cajas, std::vector<std::string>{"The database server cannot be reached"});
            EXPECT_EQ(host.Boxes().size(), antes);
        } else {
            ASSERT_EQ(host.Boxes().size(), antes + 1);
            EXPECT_EQ(host.LastBox().prompt,
                      "Error: -2147467259 (The database server cannot be reached)");
            EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
        }
        // Left again while it still cannot run: the focus goes, no second box.
        f.UserPressKey(forms::key::Tab);
        EXPECT_EQ(f.FocusedControl(), &f.txtB);
        EXPECT_EQ(host.Boxes().size(), programa ? antes : antes + 1);
        EXPECT_EQ(cajas.size(), programa ? 1u : 0u);
        // OK (by click or by Enter) checks it again first: still unable, the box, no click.
        f.log.clear();
        EXPECT_FALSE(f.cmdAceptar.Press());
        f.UserPressKey(forms::key::Return);
        EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "Click cmdAceptar"), 0);
        EXPECT_EQ(f.FocusedControl(), &f.txtB);
        EXPECT_EQ(host.Boxes().size() + cajas.size(), antes + 3);
        // Once it runs, a refusal sends the focus back to it and OK does nothing.
        fuera = false;
        f.txtA.SetText("");
        EXPECT_FALSE(f.cmdAceptar.Press());
        EXPECT_EQ(f.FocusedControl(), &f.txtA);
        EXPECT_EQ(host.LastBox().prompt, "Debe ingresar un valor.");
        EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "Click cmdAceptar"), 0);
        // Accepted, OK acts.
        f.txtA.SetText("uno");
        EXPECT_TRUE(f.cmdAceptar.Press());
        EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "Click cmdAceptar"), 1);
        cajas.clear();
    }
    forms::SetErrorBox({});
}

// Several fields left with their checks undone: OK checks each again, in the order they were
// left, and acts only once every one has run and accepted; one that runs and accepts is not
// checked again, one that refuses takes the focus back and keeps the ones after it pending.
TEST(FocusAndValidation, EveryFieldLeftUncheckedIsCheckedAgainBeforeOkActs) {
    testsupport::ScriptedHost host;
    FieldsForm f;
    bool fueraA = true, fueraB = true;
    f.txtA.OnValidate.Connect([&](bool&) {
        if (fueraA) rt::Raise(-2147467259, "prueba", "A cannot be reached");
    });
    f.txtB.OnValidate.Connect([&](bool&) {
        if (fueraB) rt::Raise(-2147467259, "prueba", "B cannot be reached");
    });
    std::vector<std::string> cajas;
    forms::SetErrorBox([&](const rt::Error& e) { cajas.push_back(e.Description()); });
    f.Open();
    f.txtC.SetText("tres");
    // Each field's first leaving shows its box; the second lets the focus go.
    for (TextBox* t : {&f.txtA, &f.txtB}) {
        f.UserType("valor");
        f.UserPressKey(forms::key::Tab);
        EXPECT_EQ(f.FocusedControl(), t);
        f.UserPressKey(forms::key::Tab);
        EXPECT_NE(f.FocusedControl(), t);
    }
    EXPECT_EQ(cajas, (std::vector<std::string>{"A cannot be reached", "B cannot be reached"}));
    ASSERT_EQ(f.FocusedControl(), &f.txtC);
    const auto veces = [&](const char* evento) {
        return std::count(f.log.begin(), f.log.end(), std::string(evento));
    };
    // Neither can run: the first one's box, no click.
    cajas.clear();
    f.log.clear();
    EXPECT_FALSE(f.cmdAceptar.Press());
    EXPECT_EQ(cajas, std::vector<std::string>{"A cannot be reached"});
    EXPECT_EQ(veces("Validate txtB"), 0);
    // The first runs and accepts; the second still cannot: its box, no click.
    fueraA = false;
    cajas.clear();
    f.log.clear();
    EXPECT_FALSE(f.cmdAceptar.Press());
    EXPECT_EQ(veces("Validate txtA"), 1);
    EXPECT_EQ(cajas, std::vector<std::string>{"B cannot be reached"});
    EXPECT_EQ(veces("Click cmdAceptar"), 0);
    EXPECT_EQ(f.FocusedControl(), &f.txtC);
    // The second runs and refuses: the focus goes back to it, no click; the first, accepted,
    // is not checked again.
    fueraB = false;
    f.txtB.SetText("");
    cajas.clear();
    f.log.clear();
    EXPECT_FALSE(f.cmdAceptar.Press());
    EXPECT_EQ(f.FocusedControl(), &f.txtB);
    EXPECT_EQ(host.LastBox().prompt, "Debe ingresar un valor.");
    EXPECT_EQ(veces("Validate txtA"), 0);
    EXPECT_EQ(veces("Click cmdAceptar"), 0);
    // Mended, OK acts.
    f.UserType("dos");
    f.log.clear();
    EXPECT_TRUE(f.cmdAceptar.Press());
    EXPECT_EQ(veces("Click cmdAceptar"), 1);
    EXPECT_EQ(veces("Validate txtA"), 0);
    EXPECT_TRUE(cajas.empty());
    // What was left unchecked belongs to that showing: loaded again, the form has none.
    fueraB = true;
    f.txtB.SetFocus();
    f.UserPressKey(forms::key::Tab);
    f.UserPressKey(forms::key::Tab);
    ASSERT_EQ(f.FocusedControl(), &f.txtC);
    f.Unload();
    fueraB = false;
    f.Show();
    f.log.clear();
    EXPECT_TRUE(f.cmdAceptar.Press());
    EXPECT_EQ(veces("Validate txtB"), 0);
    forms::SetErrorBox({});
}

// A form that sees each check run (RunCheck), and the order OK checks the fields left
// unchecked again: that of their last leaving, so a field left again after another is checked
// after it, and all of them before the field the focus leaves for the button, whose check
// may write what was typed in one of them.
class CheckWatchingForm : public FieldsForm {
  public:
    std::vector<std::string> checks;

  protected:
    void RunCheck(forms::Control& unit, bool again, const std::function<void()>& check) override {
        checks.push_back(unit.Name() + (again ? " again" : " left"));
        check();
    }
};

TEST(FocusAndValidation, OkChecksTheFieldsLeftUncheckedInTheOrderOfTheirLastLeaving) {
    testsupport::ScriptedHost host;
    bool fuera = true;
    int cajas = 0;
    forms::SetErrorBox([&cajas](const rt::Error&) { ++cajas; });
    for (const bool enter : {false, true}) {
        SCOPED_TRACE(enter ? "Enter" : "a click");
        CheckWatchingForm f;
        for (TextBox* t : {&f.txtA, &f.txtB})
            t->OnValidate.Connect([&fuera](bool&) {
                if (fuera) rt::Raise(-2147467259, "prueba", "cannot be reached");
            });
        f.Open();
        f.txtC.SetTabIndex(1);  // A, C, B
        f.txtC.SetText("tres");
        fuera = true;
        f.UserType("uno");
        f.UserPressKey(forms::key::Tab);
        f.UserPressKey(forms::key::Tab);
        ASSERT_EQ(f.FocusedControl(), &f.txtC);
        f.txtB.UserClick();
        f.UserType("dos");
        f.txtA.UserClick();
        ASSERT_EQ(f.FocusedControl(), &f.txtB);
        // B left again for A (no box), and A left for C.
        f.txtA.UserClick();
        ASSERT_EQ(f.FocusedControl(), &f.txtA);
        f.UserPressKey(forms::key::Tab);
        ASSERT_EQ(f.FocusedControl(), &f.txtC);
        fuera = false;
        f.checks.clear();
        f.log.clear();
        if (enter)
            f.UserPressKey(forms::key::Return);
        else
            EXPECT_TRUE(f.cmdAceptar.Press());
        // B and A again, then txtC, the control left for the button.
        EXPECT_EQ(f.checks, (std::vector<std::string>{"txtB again", "txtA again", "txtC left"}));
        EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "Click cmdAceptar"), 1);
        // The field left for the button is itself left unchecked and still cannot run: its
        // check after the others', and again in a last round, which stops the button.
        fuera = true;
        f.txtA.SetFocus();
        f.UserPressKey(forms::key::Tab);
        f.UserPressKey(forms::key::Tab);
        f.txtA.SetFocus();
        ASSERT_EQ(f.FocusedControl(), &f.txtA);
        f.checks.clear();
        f.log.clear();
        cajas = 0;
        if (enter)
            f.UserPressKey(forms::key::Return);
        else
            EXPECT_FALSE(f.cmdAceptar.Press());
        EXPECT_EQ(f.checks, (std::vector<std::string>{"txtA left", "txtA again"}));
        EXPECT_EQ(cajas, 1);
        EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "Click cmdAceptar"), 0);
        EXPECT_EQ(f.FocusedControl(), &f.txtA);
    }
    forms::SetErrorBox({});
}

// A field left unchecked whose check writes the next field, which the user then leaves for OK:
// once the check runs, that field's own check sees what the earlier one wrote there, or what
// the user typed there after it, as with the checks run as the fields were left.
TEST(FocusAndValidation, TheFieldLeftForOkIsCheckedAfterTheFieldsLeftBeforeIt) {
    testsupport::ScriptedHost host;
    forms::SetErrorBox([](const rt::Error&) {});
    for (const char* tecleado : {"", "dos"}) {
        SCOPED_TRACE(*tecleado ? "typed in the field left for OK" : "left as it was");
        FieldsForm f;
        bool fuera = true;
        std::vector<std::string> vistos;
        f.txtA.OnValidate.Connect([&](bool&) {
            if (fuera) rt::Raise(-2147467259, "prueba", "cannot be reached");
            f.txtB.SetText(f.txtA.Text());
        });
        f.txtB.OnValidate.Connect([&](bool&) { vistos.push_back(f.txtB.Text()); });
        f.Open();
        f.txtC.SetText("tres");
        f.UserType("uno");
        f.UserPressKey(forms::key::Tab);
        f.UserPressKey(forms::key::Tab);
        ASSERT_EQ(f.FocusedControl(), &f.txtB);
        f.UserType(tecleado);
        fuera = false;
        f.log.clear();
        EXPECT_TRUE(f.cmdAceptar.Press());
        const std::string esperado = *tecleado ? tecleado : "uno";
        EXPECT_EQ(f.txtB.Text(), esperado);
        EXPECT_EQ(vistos, std::vector<std::string>{esperado});
        EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "Click cmdAceptar"), 1);
    }
    forms::SetErrorBox({});
}

// A field left unchecked on a page the user then turned away from is still checked by OK, and
// its refusal brings its page to the front with the focus in it.
TEST(FocusAndValidation, AFieldLeftUncheckedOnAPageBehindIsCheckedByOk) {
    testsupport::ScriptedHost host;
    forms::Form f("frmPaginas");
    auto& tabs = f.Add<forms::TabStrip>("TInfo", {0, 0, 6000, 4000}, 2);
    auto& monto = f.AddToPage<TextBox>(tabs, 0, "txtMonto", {100, 400, 2000, 300});
    auto& otro = f.AddToPage<TextBox>(tabs, 0, "txtOtro", {100, 800, 2000, 300});
    auto& ok = f.Add<CommandButton>("cmdAceptar", {100, 4200, 1000, 400});
    bool fuera = true, clic = false;
    int chequeos = 0;
    monto.OnValidate.Connect([&](bool& cancel) {
        ++chequeos;
        if (fuera) rt::Raise(-2147467259, "prueba", "cannot be reached");
        cancel = monto.Text() != "100";
    });
    ok.OnClick.Connect([&] { clic = true; });
    monto.SetTabIndex(0);
    otro.SetTabIndex(1);
    ok.SetTabIndex(2);
    f.Show();
    monto.SetFocus();
    monto.SetText("7");
    f.UserPressKey(forms::key::Tab);
    f.UserPressKey(forms::key::Tab);
    ASSERT_EQ(f.FocusedControl(), &otro);
    ASSERT_TRUE(tabs.UserSelectTab(1));
    ASSERT_FALSE(monto.IsShown());
    fuera = false;
    chequeos = 0;
    EXPECT_FALSE(ok.Press());
    EXPECT_EQ(chequeos, 1);
    EXPECT_FALSE(clic);
    EXPECT_EQ(tabs.Tab(), 0);
    EXPECT_EQ(f.FocusedControl(), &monto);
    monto.SetText("100");
    EXPECT_TRUE(ok.Press());
    EXPECT_TRUE(clic);
}

TEST(FocusAndValidation, AcceptedFieldsMoveOnInTabOrderWithEventsInOrder) {
    testsupport::ScriptedHost host;
    FieldsForm f;
    f.Open();
    f.UserType("uno");
    f.UserPressKey(forms::key::Tab);
    EXPECT_EQ(f.FocusedControl(), &f.txtB);
    EXPECT_EQ(f.log,
              (std::vector<std::string>{"Validate txtA", "LostFocus txtA", "GotFocus txtB"}));
    // FocusNext stands in for Enter-as-Tab: same validation.
    EXPECT_FALSE(f.FocusNext());
    EXPECT_EQ(f.FocusedControl(), &f.txtB);
    f.UserType("dos");
    EXPECT_TRUE(f.FocusNext());
    EXPECT_EQ(f.FocusedControl(), &f.txtC);
    // Shift+Tab goes back.
    f.UserType("tres");
    f.UserPressKey(forms::key::Tab, forms::shift::Shift);
    EXPECT_EQ(f.FocusedControl(), &f.txtB);
    EXPECT_EQ(host.Boxes().size(), 1u);
}

TEST(FocusAndValidation, AFormDisabledDuringACheckKeepsItsFocus) {
    testsupport::ScriptedHost host;
    FieldsForm f;
    f.Open();
    // The field's check disables the form while it works and changes other controls.
    f.txtA.OnValidate.Connect([&f](bool&) {
        f.SetEnabled(false);
        f.cmdCancelar.SetEnabled(false);
        f.cmdCancelar.SetEnabled(true);
        f.SetEnabled(true);
    });
    f.UserType("uno");
    f.UserPressKey(forms::key::Tab);
    EXPECT_EQ(f.FocusedControl(), &f.txtB);
    EXPECT_EQ(f.log,
              (std::vector<std::string>{"Validate txtA", "LostFocus txtA", "GotFocus txtB"}));
    // The focused control itself disabled while the form is: the focus moves on.
    f.SetEnabled(false);
    f.txtB.SetEnabled(false);
    f.SetEnabled(true);
    EXPECT_EQ(f.FocusedControl(), &f.txtC);
}

TEST(FocusAndValidation, TabPassesAFieldTheCheckOfTheFieldLeftLocks) {
    testsupport::ScriptedHost host;
    FieldsForm f;
    f.Open();
    // txtA's check fills txtB in and locks it; forward and back the focus goes past it.
    f.txtA.OnValidate.Connect([&f](bool&) { f.txtB.SetEnabled(false); });
    f.txtC.OnValidate.Connect([&f](bool&) { f.txtB.SetEnabled(false); });
    f.UserType("uno");
    f.UserPressKey(forms::key::Tab);
    EXPECT_EQ(f.FocusedControl(), &f.txtC);
    EXPECT_EQ(f.log,
              (std::vector<std::string>{"Validate txtA", "LostFocus txtA", "GotFocus txtC"}));
    f.txtB.SetEnabled(true);
    f.UserType("tres");
    f.UserPressKey(forms::key::Tab, forms::shift::Shift);
    EXPECT_EQ(f.FocusedControl(), &f.txtA);
    // The only other control locked: the focus stays, the check passed.
    f.log.clear();
    f.txtB.SetEnabled(true);
    for (CommandButton* b : {&f.cmdAceptar, &f.cmdCancelar}) b->SetEnabled(false);
    f.txtC.SetEnabled(false);
    f.txtA.OnValidate.Connect([&f](bool&) { f.txtB.SetEnabled(false); });
    f.UserPressKey(forms::key::Tab);
    EXPECT_EQ(f.FocusedControl(), &f.txtA);
    EXPECT_EQ(host.Boxes().size(), 0u);
}

TEST(FocusAndValidation, LostFocusSendingTheFocusOnDoesNotValidateTheFieldItWasArrivingAt) {
    testsupport::ScriptedHost host;
    FieldsForm f;
    f.Open();
    f.txtA.OnLostFocus.Connect([&f] { f.txtC.SetFocus(); });
    f.UserType("uno");
    f.UserPressKey(forms::key::Tab);
    EXPECT_EQ(f.FocusedControl(), &f.txtC);
    EXPECT_EQ(f.log, (std::vector<std::string>{"Validate txtA", "LostFocus txtA", "LostFocus txtB",
                                               "GotFocus txtC"}));
    EXPECT_EQ(host.Boxes().size(), 0u);
    // Once entered, a field is validated when the focus leaves it.
    f.UserType("tres");
    f.txtB.SetFocus();
    f.log.clear();
    f.txtC.SetFocus();
    EXPECT_EQ(f.FocusedControl(), &f.txtB);
    EXPECT_EQ(f.log, (std::vector<std::string>{"Validate txtB"}));
    EXPECT_EQ(host.Boxes().size(), 1u);
}

TEST(FocusAndValidation, ACheckThatSendsTheFocusBackRunsOnceAndTheFocusStaysWhereItSent) {
    // txtB's check sends the focus back to txtA, as a field whose number needs its type
    // first does: the move it asks for does not run the same check again.
    struct Caso {
        const char* gesto;
        std::vector<std::string> log;
    } casos[] = {
        {"Tab", {"Validate txtB", "LostFocus txtB", "GotFocus txtA"}},
        {"click", {"Validate txtB", "LostFocus txtB", "GotFocus txtA"}},
        {"Enter", {"Validate txtB", "LostFocus txtB", "GotFocus txtA", "Click cmdAceptar"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.gesto);
        testsupport::ScriptedHost host;
        FieldsForm f;
        f.Open();
        f.txtB.OnValidate.Connect([&f](bool&) { f.txtA.SetFocus(); });
        f.UserType("uno");
        f.UserPressKey(forms::key::Tab);
        f.UserType("dos");
        f.log.clear();
        if (std::string(c.gesto) == "Tab")
            f.UserPressKey(forms::key::Tab);
        else if (std::string(c.gesto) == "click")
            f.txtC.UserClick();
        else
            f.UserPressKey(forms::key::Return);
        EXPECT_EQ(f.FocusedControl(), &f.txtA);
        EXPECT_EQ(f.log, c.log);
        EXPECT_TRUE(host.Boxes().empty());
    }
}

TEST(FocusAndValidation, EnterPressesTheDefaultButtonAfterValidation) {
    testsupport::ScriptedHost host;
    FieldsForm f;
    f.Open();
    f.UserPressKey(forms::key::Return);  // txtA empty: refused, no click
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "Click cmdAceptar"), 0);
    f.UserType("x\n");  // typed text then Enter
    EXPECT_EQ(f.log.back(), "Click cmdAceptar");
    EXPECT_EQ(f.FocusedControl(), &f.txtA);  // the default button does not take the focus
    f.UserPressKey(forms::key::Escape);      // the cancel button, without validation
    EXPECT_EQ(f.log.back(), "Click cmdCancelar");
    EXPECT_EQ(host.Boxes().size(), 1u);
}

TEST(FocusAndValidation, EnterFromAMultiLineBoxPressesTheDefaultButtonCtrlEnterTypes) {
    testsupport::ScriptedHost host;
    forms::Form f("frmNota");
    auto& memo = f.Add<TextBox>("txtNota", {0, 0, 3000, 1200});
    auto& ok = f.Add<CommandButton>("cmdAceptar", {0, 1300, 1000, 400});
    memo.SetMultiLine(true);
    ok.SetDefault(true);
    std::vector<std::string> log;
    ok.OnClick.Connect([&] { log.push_back("Click"); });
    memo.OnKeyDown.Connect([&](int& k, int& sh) {
        log.push_back("KeyDown " + std::to_string(k) + " " + std::to_string(sh));
    });
    memo.OnKeyPress.Connect([&](int& k) { log.push_back("KeyPress " + std::to_string(k)); });
    f.Show();
    f.UserType("uno");
    log.clear();
    f.UserPressKey(forms::key::Return);
    EXPECT_EQ(memo.Text(), "uno");
    f.UserPressKey(forms::key::Return, forms::shift::Ctrl);
    f.UserType("dos");
    EXPECT_EQ(memo.Text(), "uno\r\ndos");
    EXPECT_EQ(log[0], "Click");
    EXPECT_EQ(log[1], "KeyDown 13 2");
    EXPECT_EQ(log[2], "KeyPress 13");
    EXPECT_EQ(std::count(log.begin(), log.end(), "Click"), 1);
}

TEST(FocusAndValidation, FocusSkipsDisabledHiddenAndNoTabStopControls) {
    testsupport::ScriptedHost host;
    FieldsForm f;
    f.Open();
    f.txtA.SetText("a");
    f.txtB.SetEnabled(false);
    f.txtC.SetTabStop(false);
    f.UserPressKey(forms::key::Tab);
    EXPECT_EQ(f.FocusedControl(), &f.cmdAceptar);
    // SetFocus on a control that cannot take it raises 5; without TabStop it can.
    try {
        f.txtB.SetFocus();
        FAIL() << "SetFocus on a disabled control";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), 5);
    }
    EXPECT_TRUE(f.txtC.SetFocus());
    // Hiding the focused control moves the focus on without validation.
    f.log.clear();
    f.txtC.SetVisible(false);
    EXPECT_EQ(f.FocusedControl(), &f.cmdAceptar);
    EXPECT_EQ(f.log, (std::vector<std::string>{"LostFocus txtC"}));
}

}  // namespace
