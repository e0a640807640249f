// Forms: load, show (modal and not), hide versus unload, the loaded set, events in
// order, placement, menus and shortcuts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "rt/error.h"
#include "testsupport/scripted_host.h"

namespace {

using Log = std::vector<std::string>;

// A dialog that logs its events; OK hides it, Cancel unloads it.
class Dialog : public forms::Form {
  public:
    // Members are initialised before this body runs, so the controls and the log already exist
    // when the handlers are connected. The handlers capture this, which ties them to this one
    // object. The name matters to the tests, because the host's modal actions are looked up by it.
    explicit Dialog(std::string name = "frmDialogo") : Form(std::move(name)) {
        SetClientSize(3000, 1500);
        OnLoad.Connect([this] { log.push_back("Load"); });
        OnResize.Connect([this] { log.push_back("Resize"); });
        OnActivate.Connect([this] { log.push_back("Activate"); });
        // The mode is logged as a number: 0 when the user closes the form, 1 when code calls
        // Unload. A nonzero cancel keeps the form open, and Unload is then not raised.
        OnQueryUnload.Connect([this](int& cancel, forms::UnloadMode mode) {
            log.push_back("QueryUnload " + std::to_string(static_cast<int>(mode)));
            cancel = refuseClose ? 1 : 0;
        });
        OnUnload.Connect([this](int&) { log.push_back("Unload"); });
        txt.OnGotFocus.Connect([this] { log.push_back("GotFocus txt"); });
        cmdOk.OnClick.Connect([this] { Hide(); });
        cmdCancel.OnClick.Connect([this] { Unload(); });
    }
    // Rectangles are left, top, width, height. The text box comes first among the controls, and it
    // is the one that has the focus once the dialog is shown.
    forms::TextBox& txt = Add<forms::TextBox>("txt", {100, 100, 2000, 300});
    forms::CommandButton& cmdOk = Add<forms::CommandButton>("cmdOk", {100, 600, 900, 400});
    forms::CommandButton& cmdCancel = Add<forms::CommandButton>("cmdCancel", {1100, 600, 900, 400});
    Log log;
    bool refuseClose = false;
};

// Compares addresses without dereferencing them. The list is held in a local so that begin and end
// belong to the same vector.
bool IsLoaded(const forms::Form* f) {
    auto all = forms::LoadedForms();
    return std::find(all.begin(), all.end(), f) != all.end();
}

TEST(Form, ModalShowRunsTheScriptedActionAndReturnsWhenHidden) {
    testsupport::ScriptedHost host;
    forms::Form owner("FMain");
    owner.Show();
    Dialog d;
    // The action has to be registered before Show, which runs it while the form is modal and does
    // not return until it is done. Capturing locals by reference works because they outlive that
    // call.
    host.OnModal("frmDialogo", [&](forms::Form& f) {
        EXPECT_EQ(&f, &d);
        EXPECT_TRUE(d.IsModal());
        EXPECT_EQ(d.FocusedControl(), &d.txt);
        d.txt.SetText("hecho");
        // Press raises OnClick, whose handler calls Hide; that ends the modal state and lets Show
        // return.
        d.cmdOk.Press();
    });
    d.Show(forms::ShowMode::Modal, &owner);
    EXPECT_FALSE(d.Visible());
    EXPECT_FALSE(d.IsModal());
    EXPECT_TRUE(d.IsLoaded());  // hidden, not unloaded: the caller reads it back
    EXPECT_EQ(d.txt.Text(), "hecho");
    // No QueryUnload or Unload entry appears, since hiding goes through neither. Resize comes
    // after Load even though the size was set in the constructor.
    EXPECT_EQ(d.log, (Log{"Load", "Resize", "Activate", "GotFocus txt"}));
    // An assertion that stops the test, because the next lines index element 1. Shown forms are
    // recorded in order: the owner at 0, the dialog at 1.
    ASSERT_EQ(host.Forms().size(), 2u);
    EXPECT_TRUE(host.Forms()[1].modal);
    EXPECT_EQ(host.Forms()[1].owner, "FMain");
    EXPECT_EQ(forms::ActiveForm(), &owner);  // the owner is active again
}

TEST(Form, HideKeepsTheStateAndUnloadLeavesTheLoadedSet) {
    testsupport::ScriptedHost host;
    Dialog a("frmA"), b("frmB");
    a.Show();
    b.Show();
    EXPECT_EQ(forms::LoadedForms(), (std::vector<forms::Form*>{&a, &b}));  // load order
    a.Hide();
    EXPECT_TRUE(IsLoaded(&a));
    a.log.clear();
    EXPECT_TRUE(a.Unload());
    EXPECT_FALSE(IsLoaded(&a));
    // Unload called from code asks first with mode 1, then raises Unload. Being hidden does not
    // skip the question.
    EXPECT_EQ(a.log, (Log{"QueryUnload 1", "Unload"}));
    // The close box asks with UnloadMode 0 and may be refused.
    b.refuseClose = true;
    b.log.clear();
    EXPECT_FALSE(b.UserClose());
    // The refusal stops the sequence after the question, so the form stays loaded and visible.
    EXPECT_EQ(b.log, (Log{"QueryUnload 0"}));
    EXPECT_TRUE(b.Visible());
    b.refuseClose = false;
    EXPECT_TRUE(b.UserClose());
    EXPECT_TRUE(forms::LoadedForms().empty());
    // Loading again raises Load again.
    a.log.clear();
    // Load without Show raises neither Resize nor Activate. The handlers connected in the
    // constructor survive the earlier unload.
    a.Load();
    EXPECT_EQ(a.log, (Log{"Load"}));
}

TEST(Form, ModalFormUnloadedByItsActionAndErrorsOfShow) {
    testsupport::ScriptedHost host;
    Dialog d;
    // Here the action ends the modal show through Unload rather than Hide, so the form is no
    // longer loaded when Show returns.
    host.OnModal("frmDialogo", [&](forms::Form&) { d.cmdCancel.Press(); });
    d.Show(forms::ShowMode::Modal);
    EXPECT_FALSE(d.IsLoaded());

    // Modal over a shown form: 400.
    d.Show();
    try {
        d.Show(forms::ShowMode::Modal);
        // FAIL records the failure and returns from the test; it throws nothing that the catch
        // below could swallow.
        FAIL() << "modal show of a shown form";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), 400);
    }
    d.Unload();
    // A form whose Load unloads it: 364.
    Dialog quitter("frmQuitter");
    // This handler joins the one from the constructor. It unloads the form while Show is still
    // loading it, so Show has nothing left to display and throws.
    quitter.OnLoad.Connect([&] { quitter.Unload(); });
    try {
        quitter.Show();
        FAIL() << "show of a form unloaded by its Load";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), 364);
    }
}

TEST(Form, UnscriptedModalFormAndFormLeftShownAreProblems) {
    testsupport::ScriptedHost host;
    Dialog d;
    // With no action registered for the name, Show throws a std::logic_error instead of waiting,
    // and leaves the form invisible.
    EXPECT_THROW(d.Show(forms::ShowMode::Modal), std::logic_error);
    EXPECT_FALSE(d.Visible());
    host.OnModal("frmDialogo", [](forms::Form&) {});
    d.Show(forms::ShowMode::Modal);  // the action leaves it open
    EXPECT_FALSE(d.Visible());
    // One problem for each of the two modal shows: the one without an action and the one whose
    // action left the form open.
    EXPECT_EQ(host.TakeProblems().size(), 2u);
}

TEST(Form, InstanceStartsAfreshAfterReset) {
    testsupport::ScriptedHost host;
    forms::Instance<Dialog> one;
    one->txt.SetText("viejo");
    one->Show();
    one.Reset();
    EXPECT_TRUE(forms::LoadedForms().empty());
    // Using the instance after Reset needs no explicit creation: the arrow yields a new dialog,
    // without the text typed into the old one.
    EXPECT_EQ(one->txt.Text(), "");
}

TEST(Form, PlacementCentresAndMaximises) {
    testsupport::ScriptedHost host;
    host.SetScreenSize(12000, 9000);
    Dialog d;
    d.SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    // Read before Show, these are outer sizes: the client area of 3000 by 1500 plus the frame.
    // Centring uses the outer size; an outer width of 3100, say, would give a left of (12000 -
    // 3100) / 2 = 4450.
    int w = d.Width(), h = d.Height();
    EXPECT_EQ(w, 3000 + forms::FrameExtraWidth(forms::FormBorder::Sizable));
    d.Show();
    EXPECT_EQ(d.Left(), (12000 - w) / 2);
    EXPECT_EQ(d.Top(), (9000 - h) / 2);
    EXPECT_EQ(d.ScaleWidth(), 3000);
    EXPECT_EQ(d.ScaleHeight(), 1500);
    Dialog m("frmMax");
    m.SetWindowState(forms::WindowState::Maximized);
    m.Show();
    EXPECT_EQ(m.Width(), 12000);
    EXPECT_EQ(m.Height(), 9000);
    // A size change by code raises Resize.
    d.log.clear();
    d.SetHeight(4830);
    EXPECT_EQ(d.log, (Log{"Resize"}));
}

// A main window with a menu bar: shortcuts, disabled items, check marks, pop-ups.
class MenuForm : public forms::Form {
  public:
    // The item pointers are kept while further items and menus are added, so the addresses AddMenu
    // and Add return must stay valid as the menu grows.
    MenuForm() : Form("FMain") {
        auto& despa = AddMenu("MnuDespa", "&Destinación");
        ing = &despa.Add("MnuIng", "&Ingresar Destinación", forms::Shortcut::Parse("F3"));
        despa.Add("MnuSep1", "-");
        gen = &despa.Add("mnuGen", "&Generación de archivos");
        salir = &AddMenu("MnuSalir", "&Salir", forms::Shortcut::Parse("Ctrl+X"));
        ing->OnClick.Connect([this] { log.push_back("Ingresar"); });
        // Toggles the mark, so an even number of clicks leaves it as it was.
        gen->OnClick.Connect([this] { gen->SetChecked(!gen->Checked()); });
        salir->OnClick.Connect([this] { log.push_back("Salir"); });
        OnKeyDown.Connect([this](int& k, int&) { log.push_back("KeyDown " + std::to_string(k)); });
        SetKeyPreview(true);
    }
    forms::Menu *ing, *gen, *salir;
    Log log;
};

TEST(Menu, ShortcutsRunAvailableItemsOnly) {
    testsupport::ScriptedHost host;
    MenuForm f;
    f.Show();
    f.UserPressKey(forms::key::F(3));
    f.UserPressKey('X', forms::shift::Ctrl);
    // Key preview is on, yet no KeyDown entry appears: a key that runs a shortcut is used up by
    // it.
    EXPECT_EQ(f.log, (Log{"Ingresar", "Salir"}));  // shortcuts come before KeyDown
    f.log.clear();
    f.FindMenu("MnuDespa")->SetEnabled(false);  // a disabled parent disables its items
    EXPECT_FALSE(f.ing->IsAvailable());
    f.UserPressKey(forms::key::F(3));
    // A direct click on an unavailable item reports false and runs no handler, which is why the
    // log below holds just the key.
    EXPECT_FALSE(f.ing->UserClick());
    EXPECT_EQ(f.log, (Log{"KeyDown 114"}));  // the key went on to the form
    EXPECT_FALSE(f.FindMenu("MnuSep1")->UserClick());
    EXPECT_TRUE(f.FindMenu("MnuSep1")->IsSeparator());
}

TEST(Menu, WithoutKeyPreviewTheFormGetsKeysOnlyWhileNoControlHasTheFocus) {
    testsupport::ScriptedHost host;
    MenuForm f;
    f.SetKeyPreview(false);
    f.Show();
    // The form has no controls yet, so the key reaches it even with preview off.
    f.UserPressKey(forms::key::Apps);
    EXPECT_EQ(f.log, (Log{"KeyDown 93"}));
    auto& text = f.Add<forms::TextBox>("txt", {0, 0, 1200, 300});
    text.SetFocus();
    f.UserPressKey(forms::key::Apps);
    // The log was not cleared, so the same single entry shows that the second key went to the text
    // box and not to the form.
    EXPECT_EQ(f.log, (Log{"KeyDown 93"}));
}

TEST(Menu, PopupRunsTheChosenItem) {
    testsupport::ScriptedHost host;
    MenuForm f;
    f.Show();
    // Choices are queued ahead and used up in order, one for each PopupMenu call.
    host.ChoosePopup("mnuGen");
    host.ChoosePopup("");
    f.PopupMenu(*f.FindMenu("MnuDespa"), 3900, 1300);
    f.PopupMenu(*f.FindMenu("MnuDespa"));
    // The item's handler toggles, so a checked mark shows it ran once; a second run would have
    // cleared it.
    EXPECT_TRUE(f.gen->Checked());
    ASSERT_EQ(host.Popups().size(), 2u);
    EXPECT_EQ(host.Popups()[0].x, 3900);
    EXPECT_EQ(host.Popups()[0].chosen, "mnuGen");
    // A pop-up called without a position is recorded with no x at all, not with zero.
    EXPECT_FALSE(host.Popups()[1].x.has_value());
    EXPECT_EQ(host.Popups()[1].chosen, "");
}

TEST(Shortcut, ParseAndPrint) {
    struct Case {
        const char* text;
        int key, shift;
    } cases[] = {
        {"F2", forms::key::F(2), 0},
        {"F12", forms::key::F12, 0},
        {"Ctrl+X", 'X', forms::shift::Ctrl},
        {"Shift+F5", forms::key::F(5), forms::shift::Shift},
        {"Ctrl+Shift+F2", forms::key::F(2), forms::shift::Ctrl | forms::shift::Shift},
        {"Del", forms::key::Delete, 0},
    };
    // Each text must survive the round trip through Parse and ToString, so the table has to use
    // the printed form, with Ctrl before Shift.
    for (const auto& c : cases) {
        auto s = forms::Shortcut::Parse(c.text);
        EXPECT_EQ(s.keyCode, c.key) << c.text;
        EXPECT_EQ(s.shift, c.shift) << c.text;
        EXPECT_EQ(s.ToString(), c.text);
    }
    // In turn: a function key past F12, a modifier with no key, an unknown modifier and an unknown
    // key name.
    for (const char* bad : {"F13", "Ctrl+", "Hyper+A", "Ctrl+??"})
        EXPECT_THROW(forms::Shortcut::Parse(bad), rt::Error) << bad;
    EXPECT_EQ(forms::AccessKey("&Detalles >>"), 'D');
    // A doubled ampersand stands for a literal one and marks no key, so the search goes on to the
    // J. Without a mark the result is 0.
    EXPECT_EQ(forms::AccessKey("Tom && &Jerry"), 'J');
    EXPECT_EQ(forms::AccessKey("Sin tecla"), 0);
    EXPECT_EQ(forms::StripAccessKey("Tom && &Jerry"), "Tom & Jerry");
}

TEST(Form, AccessKeysPressButtonsAndLabelsPassTheFocus) {
    testsupport::ScriptedHost host;
    Dialog d;
    auto& lbl = d.Add<forms::Label>("lblNombre", {100, 1100, 900, 300});
    // Added right after the label, which makes it the control that receives the focus when the
    // label's access key is pressed.
    auto& txt2 = d.Add<forms::TextBox>("txtNombre", {1100, 1100, 900, 300});
    lbl.SetCaption("&Nombre");
    d.cmdOk.SetCaption("&Aceptar");
    d.Show();
    d.txt.SetText("x");
    d.UserPressKey('N', forms::shift::Alt);
    EXPECT_EQ(d.FocusedControl(), &txt2);
    d.UserPressKey('A', forms::shift::Alt);
    EXPECT_FALSE(d.Visible());  // OK hides
}

// A form with a status bar whose Resize handler reads where the bar is.
class StatusForm : public forms::Form {
  public:
    StatusForm() : Form("frmEstado") {
        // The size is set before the handler is connected, so this call adds nothing to the
        // recorded tops.
        SetClientSize(6000, 4000);
        OnResize.Connect([this] { topsSeenByResize.push_back(stb.Top()); });
    }
    forms::StatusBar& stb = Add<forms::StatusBar>("stbEstado", {120, 90, 1000, 330});
    forms::Frame& fra = Add<forms::Frame>("fraDatos", {0, 0, 3000, 2000});
    // Must be declared after the frame, because members are initialised in declaration order and
    // this one is placed inside it.
    forms::StatusBar& inFrame = AddTo<forms::StatusBar>(fra, "stbInterno", {10, 20, 500, 300});
    std::vector<int> topsSeenByResize;
};

struct GeometryWatch : forms::ControlObserver {
    int moves = 0;
    void PropertyChanged(forms::Control&, forms::Prop p) override {
        if (p == forms::Prop::Geometry) ++moves;
    }
};

TEST(StatusBar, StaysDockedAtTheBottomOfTheClientArea) {
    testsupport::ScriptedHost host;
    StatusForm f;
    // Reads the client size at each call, so the expected rectangle follows the form through the
    // steps.
    auto docked = [&f](int height) {
        return forms::Rect{0, f.ScaleHeight() - height, f.ScaleWidth(), height};
    };
    // Of the requested {120, 90, 1000, 330} just the height survives: the top becomes 3670 and the
    // width 6000.
    EXPECT_EQ(f.stb.Bounds(), (forms::Rect{0, 4000 - 330, 6000, 330}));  // when placed
    EXPECT_EQ(f.inFrame.Bounds(), (forms::Rect{10, 20, 500, 300}));      // not on the form
    GeometryWatch watch;
    f.stb.AddObserver(&watch);
    f.Show();
    f.topsSeenByResize.clear();
    // Each way the client area changes size; the bar follows before Resize runs.
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    // The steps build on one another and must keep their order: the last one hides the menu that
    // the one before it adds.
    const std::vector<Step> steps = {
        {"code", [&] { f.SetHeight(f.Height() + 600); }},
        {"user", [&] { f.UserResized(f.Width() - 900, f.Height() - 300); }},
        {"client size", [&] { f.SetClientSize(7000, 5000); }},
        {"border", [&] { f.SetBorderStyle(forms::FormBorder::None); }},
        {"menu bar", [&] { f.AddMenu("mnuArchivo", "&Archivo"); }},
        {"menu hidden", [&] { f.FindMenu("mnuArchivo")->SetVisible(false); }},
    };
    for (const Step& step : steps) {
        int moves = watch.moves;
        size_t resizes = f.topsSeenByResize.size();
        step.act();
        EXPECT_EQ(f.stb.Bounds(), docked(330)) << step.what;
        // Exactly one geometry notice per step, so the bar goes straight to its final place with
        // no intermediate move.
        EXPECT_EQ(watch.moves, moves + 1) << step.what;
        // Not every step raises Resize. When one does, the last top seen by the handler must equal
        // the final one, which proves the bar had moved first.
        if (f.topsSeenByResize.size() > resizes) {
            EXPECT_EQ(f.topsSeenByResize.back(), f.stb.Top()) << step.what;
        }
    }
    EXPECT_EQ(f.topsSeenByResize.size(), 3u);  // the form's own size changed thrice
    // Only the height is the bar's own.
    f.stb.Move({500, 500, 100, 450});
    EXPECT_EQ(f.stb.Bounds(), docked(450));
    int moves = watch.moves;
    f.stb.SetLeft(300);
    f.stb.SetTop(0);
    // Setting left or top on a docked bar changes nothing and sends no geometry notice.
    EXPECT_EQ(watch.moves, moves);
    EXPECT_EQ(f.stb.Bounds(), docked(450));
    // The watch is declared after the form and so is destroyed before it; removing it keeps the
    // bar from holding a pointer to a dead object.
    f.stb.RemoveObserver(&watch);
}

TEST(Form, GesturesOnItsOwnAreaNeedALoadedEnabledForm) {
    testsupport::ScriptedHost host;
    Dialog d;
    d.OnClick.Connect([&] { d.log.push_back("Click"); });
    d.OnDblClick.Connect([&] { d.log.push_back("DblClick"); });
    d.OnMouseDown.Connect([&](int b, int sh, int x, int y) {
        d.log.push_back("MouseDown " + std::to_string(b) + " " + std::to_string(sh) + " " +
                        std::to_string(x) + " " + std::to_string(y));
    });
    d.OnMouseUp.Connect([&](int b, int sh, int x, int y) {
        d.log.push_back("MouseUp " + std::to_string(b) + " " + std::to_string(sh) + " " +
                        std::to_string(x) + " " + std::to_string(y));
    });
    // The last gesture is a right-button release with no press before it, so presses and releases
    // are reported independently.
    auto gestures = [&d] {
        d.UserMouseDown(forms::button::Left, forms::shift::Shift, 15, 30);
        d.UserMouseUp(forms::button::Left, forms::shift::Shift, 15, 30);
        d.UserClickForm();
        d.UserDblClickForm();
        d.UserMouseUp(forms::button::Right, 0, 45, 60);
    };
    gestures();  // not loaded
    d.Show();
    d.log.clear();
    gestures();
    // Left is logged as 1, Right as 2 and Shift as 1; the coordinates arrive unchanged.
    EXPECT_EQ(d.log, (Log{"MouseDown 1 1 15 30", "MouseUp 1 1 15 30", "Click", "DblClick",
                          "MouseUp 2 0 45 60"}));
    d.log.clear();
    // The form stays loaded and shown, so being disabled is enough by itself to silence all five
    // gestures.
    d.SetEnabled(false);
    gestures();
    EXPECT_TRUE(d.log.empty());
}

}  // namespace
