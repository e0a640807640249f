// The simple controls: what code and user do to them and the events they raise.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "rt/error.h"
#include "testsupport/scripted_host.h"
#include "testsupport/temp_root.h"

namespace {

using Log = std::vector<std::string>;

// Runs fn and gives the number of the rt::Error it raises, or 0 if it raises none. Another
// exception type is not caught here and fails the test.
long ErrorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const rt::Error& e) {
        return e.Number();
    }
    return 0;
}

class Panel : public forms::Form {
  public:
    Panel() : Form("frmPanel") {}
};

TEST(OptionButton, ProgrammaticChangeRunsItsClickAndClearsItsGroupOnly) {
    testsupport::ScriptedHost host;
    Panel f;
    auto& a = f.Add<forms::OptionButton>("optA", {0, 0, 900, 300});
    auto& b = f.Add<forms::OptionButton>("optB", {0, 300, 900, 300});
    auto& frame = f.Add<forms::Frame>("fraOtro", {1000, 0, 2000, 1000});
    auto& c = f.AddTo<forms::OptionButton>(frame, "optC", {100, 100, 900, 300});
    Log log;
    // The pointer o is captured by value because it changes with each turn of the loop. One shared
    // log also shows the order of clicks across the buttons.
    for (auto* o : {&a, &b, &c}) o->OnClick.Connect([&log, o] { log.push_back(o->Name()); });
    c.SetValue(true);
    a.SetValue(true);
    b.SetValue(true);   // turns a off, c (other group) stays on
    b.SetValue(true);   // no change: no click
    a.SetValue(false);  // off by code: no click
    // Five calls leave three clicks: b turning a off, b set a second time and a set to false add
    // nothing.
    EXPECT_EQ(log, (Log{"optC", "optA", "optB"}));
    EXPECT_FALSE(a.Value());
    EXPECT_TRUE(b.Value());
    EXPECT_TRUE(c.Value());
    f.Show();
    log.clear();
    EXPECT_TRUE(a.UserClick());
    // The user's click on a switches b off, and b raises no click for that.
    EXPECT_EQ(log, (Log{"optA"}));
    EXPECT_FALSE(b.Value());
    EXPECT_EQ(f.FocusedControl(), &a);
}

TEST(CheckBox, ValueByCodeOrClickRaisesClick) {
    testsupport::ScriptedHost host;
    Panel f;
    auto& chk = f.Add<forms::CheckBox>("chk", {0, 0, 900, 300});
    int clicks = 0;
    chk.OnClick.Connect([&] { ++clicks; });
    chk.SetValue(forms::check::Checked);
    chk.SetValue(forms::check::Checked);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ErrorOf([&] { chk.SetValue(3); }), 380);
    f.Show();
    chk.UserClick();
    EXPECT_EQ(chk.Value(), forms::check::Unchecked);
    f.UserPressKey(forms::key::Space);  // Space on the focused box clicks it
    EXPECT_EQ(chk.Value(), forms::check::Checked);
    // One click came from code, one from UserClick and one from Space; the repeated SetValue and
    // the refused 3 did not count.
    EXPECT_EQ(clicks, 3);
    chk.SetEnabled(false);
    // A disabled box refuses the gesture and keeps its value.
    EXPECT_FALSE(chk.UserClick());
    EXPECT_EQ(clicks, 3);
}

TEST(TextBox, TypingHonoursKeyPressLimitAndLock) {
    testsupport::ScriptedHost host;
    Panel f;
    auto& t = f.Add<forms::TextBox>("txt", {0, 0, 2000, 300});
    int changes = 0;
    t.OnChange.Connect([&] { ++changes; });
    // A handler that upper-cases and drops digits.
    t.OnKeyPress.Connect([](int& k) {
        // Lower and upper case lie 32 apart in ASCII, so 'a' (97) becomes 'A' (65). A key set to 0
        // is dropped.
        if (k >= 'a' && k <= 'z') k -= 32;
        if (k >= '0' && k <= '9') k = 0;
    });
    t.SetMaxLength(5);
    f.Show();
    // Of nine characters typed, five are kept, three beep and the digit vanishes: dropped by the
    // handler, it neither fills a place under the limit nor beeps.
    f.UserType("añ1bcdefg");
    EXPECT_EQ(t.Text(), "AñBCD");  // ñ (241) is no a-z; the limit cut the rest
    EXPECT_EQ(host.Beeps(), 3);    // e, f, g did not fit
    EXPECT_EQ(t.SelStart(), 5);
    // Back takes the D before the caret at 5, Home moves to 0, and Delete takes the A after it,
    // which leaves three characters.
    f.UserPressKey(forms::key::Back);
    f.UserPressKey(forms::key::Home);
    f.UserPressKey(forms::key::Delete);
    EXPECT_EQ(t.Text(), "ñBC");
    t.SetSelStart(1);
    t.SetSelLength(5);  // cut to the text
    EXPECT_EQ(t.SelText(), "BC");
    t.SetSelText("xyz");  // code is not limited
    EXPECT_EQ(t.Text(), "ñxyz");
    t.SetLocked(true);
    // Counted just before the locked input, so the test can tell that neither typing nor pasting
    // raised a change.
    int before = changes;
    f.UserType("q");
    t.UserPaste("zz");
    EXPECT_EQ(t.Text(), "ñxyz");
    EXPECT_EQ(changes, before);
    t.SetLocked(false);
    t.SetText("");
    t.UserPaste("uno\r\ndos");  // a single-line box takes the first line, up to the limit
    EXPECT_EQ(t.Text(), "uno");
    f.UserPressKey(forms::key::Return);  // Enter in a single-line box beeps
    EXPECT_EQ(t.Text(), "uno");
}

TEST(TextBox, CaretKeysExtendTheSelectionFromItsAnchor) {
    testsupport::ScriptedHost host;
    Panel f;
    auto& t = f.Add<forms::TextBox>("txt", {0, 0, 2000, 300});
    t.SetText("abcdef");
    f.Show();
    t.SetSelStart(3);
    using namespace forms::key;
    const int sh = forms::shift::Shift;
    struct Step {
        int key, shift, selStart, selLength;
    };
    // The anchor stays at 3 while Shift is held, and SelStart is the lower of anchor and caret.
    // With the caret at 1 that gives start 1, length 2; with the caret at 6, start 3, length 3. A
    // plain arrow drops the selection and leaves the caret at the edge on its side: Left goes to
    // the start, Right to the end.
    const Step steps[] = {
        {Left, sh, 2, 1},  {Left, sh, 1, 2},
        {Right, sh, 2, 1}, {Right, sh, 3, 0},
        {Right, sh, 3, 1}, {Left, 0, 3, 0},
        {End, sh, 3, 3},   {Home, sh, 0, 3},
        {Right, 0, 3, 0},  {Left, forms::shift::Ctrl, 3, 0},  // a word move is the host's
    };
    // Each step starts from the selection the one before it left, so the rows cannot be reordered.
    for (const Step& s : steps) {
        f.UserPressKey(s.key, s.shift);
        EXPECT_EQ(t.SelStart(), s.selStart) << s.key << " " << s.shift;
        EXPECT_EQ(t.SelLength(), s.selLength) << s.key << " " << s.shift;
    }
}

TEST(TextBox, MultiLineTakesEnterAndSettingTextResetsTheCaret) {
    testsupport::ScriptedHost host;
    Panel f;
    auto& t = f.Add<forms::TextBox>("txt", {0, 0, 2000, 900});
    t.SetMultiLine(true);
    t.SetPasswordChar("**");
    EXPECT_EQ(t.PasswordChar(), "*");
    f.Show();
    // The typed \n acts as Enter and is stored as a carriage return and line feed.
    f.UserType("a\nb");
    EXPECT_EQ(t.Text(), "a\r\nb");
    t.SetText("nuevo");
    EXPECT_EQ(t.SelStart(), 0);
    EXPECT_EQ(t.SelLength(), 0);
}

TEST(ListAndCombo, SortedRowsItemDataAndClicks) {
    testsupport::ScriptedHost host;
    Panel f;
    auto& lst = f.Add<forms::ListBox>("lst", {0, 0, 2000, 2000});
    auto& cbo = f.Add<forms::ComboBox>("cbo", {0, 2100, 2000, 300});
    lst.SetSorted(true);
    for (const char* s : {"pera", "Banana", "manzana"}) {
        lst.AddItem(s);
        // NewIndex tells where sorting put the row. The rows go in at 0, 0 and 1, so a loop
        // counter would attach the lengths to the wrong rows.
        lst.SetItemData(lst.NewIndex(), static_cast<long>(std::string(s).size()));
    }
    EXPECT_EQ(lst.List(0), "Banana");
    EXPECT_EQ(lst.List(2), "pera");
    // Row 1 is "manzana", with 7 letters.
    EXPECT_EQ(lst.ItemData(1), 7);
    int clicks = 0;
    lst.OnClick.Connect([&] { ++clicks; });
    lst.SetListIndex(2);
    lst.SetListIndex(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(lst.Text(), "pera");
    // "pera" moves from row 2 to row 1 when "Banana" goes.
    lst.RemoveItem(0);  // the selection follows its row
    EXPECT_EQ(lst.ListIndex(), 1);
    // A row out of range has three error numbers: 381 on reading, 380 on selecting and 5 on
    // removing.
    EXPECT_EQ(ErrorOf([&] { lst.List(5); }), 381);
    EXPECT_EQ(ErrorOf([&] { lst.SetListIndex(7); }), 380);
    EXPECT_EQ(ErrorOf([&] { lst.RemoveItem(7); }), 5);

    cbo.SetStyle(forms::ComboStyle::DropDownList);
    cbo.AddItem("Enero");
    cbo.AddItem("Febrero");
    int changes = 0;
    cbo.OnChange.Connect([&] { ++changes; });
    // In this style the text must name a row. Case is ignored in the match and the row's own
    // spelling is shown; text that matches no row raises 383.
    cbo.SetText("febrero");
    EXPECT_EQ(cbo.ListIndex(), 1);
    EXPECT_EQ(cbo.Text(), "Febrero");
    EXPECT_EQ(ErrorOf([&] { cbo.SetText("Marzo"); }), 383);
    f.Show();
    EXPECT_TRUE(cbo.UserSelectItem(0));
    EXPECT_EQ(cbo.Text(), "Enero");
    EXPECT_EQ(changes, 0);  // choosing a row raises Click, not Change
    cbo.Clear();
    EXPECT_EQ(cbo.Text(), "");
    EXPECT_EQ(cbo.ListIndex(), -1);
}

TEST(ComboBox, EditPartKeepsACaretAndSelection) {
    testsupport::ScriptedHost host;
    Panel f;
    auto& cbo = f.Add<forms::ComboBox>("cboPais", {0, 0, 2000, 300});
    cbo.AddItem("Argentina");
    cbo.AddItem("Brasil");
    int changes = 0;
    cbo.OnChange.Connect([&] { ++changes; });
    f.Show();
    using forms::key::Delete, forms::key::End, forms::key::Home, forms::key::Left,
        forms::key::Right;
    const int shift = forms::shift::Shift;
    // One action and the state expected after it. The changes field is a running total since the
    // start, not the count for that step.
    struct Step {
        std::function<void()> act;
        std::string text;
        int selStart, selLength, listIndex, changes;
    };
    // Typing raises one change per character, so "Pu" makes 2. Text that is no row sets the list
    // index to -1: with "Argentina" selected from 3 for 2, SetSelText("X") replaces "en", giving
    // "ArgXtina" with the caret at 4 and no row chosen.
    const std::vector<Step> steps = {
        {[&] { f.UserType("Pu"); }, "Pu", 2, 0, -1, 2},
        {[&] { f.UserPressKey(Left); }, "Pu", 1, 0, -1, 2},
        {[&] { f.UserType("er"); }, "Peru", 3, 0, -1, 4},  // typed at the caret
        {[&] { f.UserPressKey(Home); }, "Peru", 0, 0, -1, 4},
        {[&] { f.UserPressKey(Right, forms::shift::Ctrl); }, "Peru", 0, 0, -1, 4},  // host's
        {[&] { f.UserPressKey(Right, shift); }, "Peru", 0, 1, -1, 4},
        {[&] { f.UserType("p"); }, "peru", 1, 0, -1, 5},  // replaces the selection
        {[&] { f.UserPressKey(End, shift); }, "peru", 1, 3, -1, 5},
        {[&] { f.UserPressKey(Delete); }, "p", 1, 0, -1, 6},
        {[&] { f.UserPressKey(forms::key::Back); }, "", 0, 0, -1, 7},
        {[&] { f.UserPressKey(forms::key::Back); }, "", 0, 0, -1, 7},  // nothing to delete
        // A chosen row shows its whole text selected, without Change: typing replaces it.
        {[&] { cbo.UserSelectItem(1); }, "Brasil", 0, 6, 1, 7},
        {[&] { f.UserType("C"); }, "C", 1, 0, -1, 8},
        {[&] { cbo.UserSelect(0, 40); }, "C", 0, 1, -1, 8},  // the mouse, kept to the text
        {[&] { cbo.SetText("Argentina"); }, "Argentina", 0, 0, 0, 9},
        {[&] { cbo.UserSelect(3, 2); }, "Argentina", 3, 2, 0, 9},
        {[&] { cbo.SetSelText("X"); }, "ArgXtina", 4, 0, -1, 10},
        {[&] { cbo.SetSelStart(99); }, "ArgXtina", 8, 0, -1, 10},
        {[&] { cbo.SetLocked(true); }, "ArgXtina", 8, 0, -1, 10},
        {[&] { f.UserType("z"); }, "ArgXtina", 8, 0, -1, 10},              // locked: no typing,
        {[&] { f.UserPressKey(Left, shift); }, "ArgXtina", 7, 1, -1, 10},  // caret moves
        {[&] { f.UserPressKey(Delete); }, "ArgXtina", 7, 1, -1, 10},
    };
    // The steps share one box and build on each other, so the first failing index is the one to
    // look at.
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].act();
        EXPECT_EQ(cbo.Text(), steps[i].text) << "step " << i;
        EXPECT_EQ(cbo.SelStart(), steps[i].selStart) << "step " << i;
        EXPECT_EQ(cbo.SelLength(), steps[i].selLength) << "step " << i;
        EXPECT_EQ(cbo.ListIndex(), steps[i].listIndex) << "step " << i;
        EXPECT_EQ(changes, steps[i].changes) << "step " << i;
    }
    // The last steps left the caret at 7 and the anchor at 8, which selects the final letter.
    EXPECT_EQ(cbo.SelText(), "a");
    EXPECT_EQ(ErrorOf([&] { cbo.SetSelLength(-1); }), 380);
    cbo.SetStyle(forms::ComboStyle::DropDownList);
    EXPECT_EQ(ErrorOf([&] { cbo.SetSelText("y"); }), 383);
}

TEST(ListBox, TickBoxesRaiseItemCheck) {
    testsupport::ScriptedHost host;
    Panel f;
    auto& lst = f.Add<forms::ListBox>("lst", {0, 0, 2000, 2000});
    lst.SetStyle(forms::ListBoxStyle::Checkbox);
    lst.AddItem("a");
    lst.AddItem("b");
    std::vector<int> checked;
    lst.OnItemCheck.Connect([&](int i) { checked.push_back(i); });
    // A tick set by code raises OnItemCheck too, which is the first 1 in the expected list; the
    // two toggles by the user add 0 and 1.
    lst.SetSelected(1, true);
    f.Show();
    lst.UserToggleCheck(0);
    lst.UserToggleCheck(1);
    EXPECT_EQ(checked, (std::vector<int>{1, 0, 1}));
    EXPECT_TRUE(lst.Selected(0));
    EXPECT_FALSE(lst.Selected(1));
    // Row 1 was ticked by code and cleared by the user, so one tick is left.
    EXPECT_EQ(lst.SelCount(), 1);
}

TEST(TabStrip, ClickKnowsThePreviousTabAndHiddenPagesLoseTheFocus) {
    testsupport::ScriptedHost host;
    Panel f;
    auto& tabs = f.Add<forms::TabStrip>("TInfo", {0, 0, 6000, 4000}, 3);
    auto& onFirst = f.AddToPage<forms::TextBox>(tabs, 0, "txtGeneral", {100, 400, 2000, 300});
    auto& onSecond = f.AddToPage<forms::TextBox>(tabs, 1, "txtMontos", {100, 400, 2000, 300});
    std::vector<int> previous;
    tabs.OnTabClick.Connect([&](int p) { previous.push_back(p); });
    EXPECT_TRUE(onFirst.IsShown());
    EXPECT_FALSE(onSecond.IsShown());
    f.Show();
    EXPECT_EQ(f.FocusedControl(), &tabs);
    // The focus starts on the strip and has to be put on page 0 first, or turning the page would
    // have nothing to take it from.
    onFirst.SetFocus();
    tabs.SetTab(1);  // by code: click with the previous tab, focus leaves the hidden page
    EXPECT_NE(f.FocusedControl(), &onFirst);
    EXPECT_TRUE(onSecond.IsShown());
    tabs.SetTabEnabled(2, false);
    EXPECT_FALSE(tabs.UserSelectTab(2));
    EXPECT_TRUE(tabs.UserSelectTab(0));
    tabs.SetTab(0);  // no change: no click
    // Each entry is the tab being left: 0 when code went to tab 1, 1 when the user went back. The
    // refused tab 2 and the repeated SetTab(0) add none.
    EXPECT_EQ(previous, (std::vector<int>{0, 1}));
    // Three tabs have the indexes 0 to 2; this and the next line test just past both ends.
    EXPECT_EQ(ErrorOf([&] { tabs.SetTab(3); }), 380);
    EXPECT_EQ(ErrorOf([&] { tabs.TabEnabled(-1); }), 380);
}

TEST(TabStrip, TheFocusReachesAControlBehindItsPageAfterValidationAndBringsThePageForward) {
    testsupport::ScriptedHost host;
    Panel f;
    auto& tabs = f.Add<forms::TabStrip>("TInfo", {0, 0, 6000, 4000}, 3);
    auto& general = f.AddToPage<forms::TextBox>(tabs, 0, "txtGeneral", {100, 400, 2000, 300});
    auto& marco = f.AddToPage<forms::Frame>(tabs, 1, "fraMontos", {100, 400, 4000, 2000});
    // This field sits in a frame on page 1, so the page to bring forward has to be found through
    // its container.
    auto& montos = f.AddTo<forms::TextBox>(marco, "txtMontos", {100, 300, 2000, 300});
    auto& oculto = f.AddToPage<forms::TextBox>(tabs, 2, "txtOculto", {100, 400, 2000, 300});
    general.SetTabIndex(1);
    montos.SetTabIndex(2);
    oculto.SetTabIndex(3);
    tabs.SetTabEnabled(2, false);
    bool refusa = true;
    std::vector<std::string> visto;
    general.OnValidate.Connect([&](bool& cancel) {
        // Recording the current tab inside the handlers shows the order: validation still sees tab
        // 0, and the page has turned by the time the next field gets the focus.
        visto.push_back("validate tab " + std::to_string(tabs.Tab()));
        cancel = refusa;
    });
    montos.OnGotFocus.Connect([&] { visto.push_back("got tab " + std::to_string(tabs.Tab())); });
    f.Show();
    general.SetFocus();

    EXPECT_FALSE(f.FocusNext());  // refused: the page stays where it was
    EXPECT_EQ(tabs.Tab(), 0);
    EXPECT_EQ(f.FocusedControl(), &general);
    refusa = false;
    EXPECT_TRUE(f.FocusNext());  // the Tab key reaches the next page's field
    EXPECT_EQ(tabs.Tab(), 1);
    EXPECT_EQ(f.FocusedControl(), &montos);
    EXPECT_EQ(visto, (std::vector<std::string>{"validate tab 0", "validate tab 0", "got tab 1"}));

    EXPECT_TRUE(general.SetFocus());  // by code as well
    EXPECT_EQ(tabs.Tab(), 0);
    // Raises an error instead of returning false, and the current tab does not move.
    EXPECT_EQ(ErrorOf([&] { oculto.SetFocus(); }), 5);  // a disabled page is never reached
    EXPECT_EQ(tabs.Tab(), 0);
}

TEST(ProgressAndStatus, RangesAndPanels) {
    Panel f;
    auto& bar = f.Add<forms::ProgressBar>("pgr", {0, 0, 2000, 300});
    bar.SetMax(10);
    bar.SetValue(10);
    EXPECT_EQ(ErrorOf([&] { bar.SetValue(11); }), 380);
    // A minimum equal to the maximum, here 10, is refused.
    EXPECT_EQ(ErrorOf([&] { bar.SetMin(10); }), 380);
    bar.SetMax(5);  // the value follows a lower maximum
    EXPECT_EQ(bar.Value(), 5);
    auto& stb = f.Add<forms::StatusBar>("stbStatus", {0, 0, 6000, 300});
    EXPECT_EQ(stb.PanelCount(), 1);
    stb.SetPanelText(1, "VOR");
    EXPECT_EQ(stb.Panel(1).text, "VOR");
    // A bad panel number raises 35600, not the 380 of a bad value.
    EXPECT_EQ(ErrorOf([&] { stb.Panel(2); }), 35600);
}

TEST(Timer, RunsOnlyWhileLoadedEnabledAndWithAnInterval) {
    testsupport::ScriptedHost host;
    Panel f;
    auto& tmr = f.Add<forms::Timer>("TTele", {0, 0, 0, 0});
    int ticks = 0;
    tmr.OnTimer.Connect([&] { ++ticks; });
    // Loading is enough for the timer to run; the form is never shown.
    f.Load();
    EXPECT_EQ(host.FireTimers(), 0);  // no interval yet
    tmr.SetInterval(50);
    EXPECT_EQ(host.FireTimers(), 1);
    tmr.SetEnabled(false);
    EXPECT_FALSE(host.FireTimer(tmr));
    // Enabled again before Unload, so that unloading alone accounts for the timer stopping.
    tmr.SetEnabled(true);
    f.Unload();
    EXPECT_EQ(host.FireTimers(), 0);
    tmr.RaiseTimer();  // a stopped timer raises nothing
    // The single tick is the one fired once the interval was set; the direct RaiseTimer call added
    // none.
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(ErrorOf([&] { tmr.SetInterval(70000); }), 380);
}

TEST(CommonDialog, CancelIsAnErrorWhenAskedAndTheDefaultExtensionIsAdded) {
    testsupport::ScriptedHost host;
    Panel f;
    auto& dlg = f.Add<forms::CommonDialog>("cdlGuardar", {0, 0, 0, 0});
    dlg.Filter = "Archivos de Texto|*.txt";
    dlg.DefaultExt = ".txt";
    dlg.InitDir = "/srv/tekal";
    dlg.FileName = "ErrTEKAL.txt";
    dlg.Flags = forms::ofn::HideReadOnly;
    // Answers are used up in the order queued: the path serves ShowSave and the two empty ones
    // cancel the ShowOpen calls.
    host.AnswerFile("/srv/tekal/errores");
    host.AnswerFile(std::nullopt);
    host.AnswerFile(std::nullopt);
    dlg.ShowSave();
    // The chosen name had no extension. DefaultExt is given with its dot, and the result still has
    // just one.
    EXPECT_EQ(dlg.FileName, "/srv/tekal/errores.txt");
    EXPECT_EQ(dlg.FileTitle, "errores.txt");
    const auto& asked = host.FileDialogs()[0].request;
    EXPECT_TRUE(asked.save);
    // The request holds the name as it was when the dialog was asked for, though dlg.FileName has
    // since changed.
    EXPECT_EQ(asked.fileName, "ErrTEKAL.txt");
    EXPECT_EQ(asked.initDir, "/srv/tekal");
    EXPECT_EQ(asked.flags, forms::ofn::HideReadOnly);
    dlg.ShowOpen();  // cancelled without CancelError: the name stays
    EXPECT_EQ(dlg.FileName, "/srv/tekal/errores.txt");
    dlg.CancelError = true;
    try {
        dlg.ShowOpen();
        // Reached only if ShowOpen returns normally; without it, a missing error would let the
        // test pass.
        FAIL() << "cancel without error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), forms::kCancelError);
        // Pins the number behind the constant, so that a change of its value is noticed.
        EXPECT_EQ(e.Number(), 32755);
    }
}

TEST(FileListBox, ListsMatchingFilesSortedIgnoringCase) {
    testsupport::TempRoot root;
    // "d.pdf.bak" shows that the pattern must match the whole name, and the directory "sub.pdf"
    // that only files are listed. The mixed case in names and patterns shows that case is ignored.
    for (const char* n : {"b.PDF", "a.pdf", "c.txt", "d.pdf.bak"})
        std::ofstream(root.Path() / n) << "x";
    std::filesystem::create_directory(root.Path() / "sub.pdf");
    Panel f;
    auto& files = f.Add<forms::FileListBox>("filePreDesp", {0, 0, 0, 0});
    files.SetPattern("*.pdf;*.TXT");
    files.SetPath(root.Path().string());
    ASSERT_EQ(files.ListCount(), 3);
    EXPECT_EQ(files.List(0), "a.pdf");
    EXPECT_EQ(files.List(1), "b.PDF");
    EXPECT_EQ(files.List(2), "c.txt");
    // A directory that does not exist raises 76.
    EXPECT_EQ(ErrorOf([&] { files.SetPath((root.Path() / "nada").string()); }), 76);
}

TEST(MonthCalendar, MonthAndYearNotificationsAndRange) {
    testsupport::ScriptedHost host;
    Panel f;
    auto& cal = f.Add<forms::MonthCalendar>("Calendario", {0, 0, 4845, 2430});
    Log log;
    cal.OnNewMonth.Connect([&] { log.push_back("month " + std::to_string(cal.Month())); });
    cal.OnNewYear.Connect([&] { log.push_back("year " + std::to_string(cal.Year())); });
    // The calendar starts at today's date. Setting a fixed day and then clearing the log keeps the
    // result the same whatever day the test runs.
    cal.SetValue(rt::Date(2003, 12, 31));
    log.clear();
    f.Show();
    cal.UserPage(1);  // December 2003 to January 2004
    EXPECT_EQ(cal.Value(), rt::Date(2004, 1, 31));
    cal.SetMonth(2);  // the day is cut to February's length
    EXPECT_EQ(cal.Value(), rt::Date(2004, 2, 29));
    cal.SetYear(2003);
    EXPECT_EQ(cal.Value(), rt::Date(2003, 2, 28));
    cal.SetDay(14);  // same month: no notification
    // Paging crosses a month and a year at once and logs both, month first. SetMonth adds "month
    // 2", and SetYear logs "month 2" again because February of another year is a new month.
    EXPECT_EQ(log, (Log{"month 1", "year 2004", "month 2", "month 2", "year 2003"}));
    EXPECT_EQ(ErrorOf([&] { cal.SetValue(rt::Date(1899, 12, 31)); }), 380);
    // The value is in February 2003 by now, which has 28 days.
    EXPECT_EQ(ErrorOf([&] { cal.SetDay(29); }), 380);
    // A month after this day would be 1 January 2101, past the range, so paging ends on the last
    // allowed day.
    cal.SetValue(rt::Date(2100, 12, 1));
    cal.UserPage(1);  // stops at the end of the range
    EXPECT_EQ(cal.Value(), rt::Date(2100, 12, 31));
}

}  // namespace
