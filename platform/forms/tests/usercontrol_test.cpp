// Composite controls and observers: a user control validates and takes the focus
// as one unit; observers see every change a host has to follow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/forms.h"
#include "testsupport/scripted_host.h"

namespace {

using Log = std::vector<std::string>;

// A text box with a button on its right, as an entry field with a list button.
class Entry : public forms::UserControl {
  public:
    Entry(std::string name, int index) : UserControl(std::move(name), index) {
        boton.SetCausesValidation(false);  // pressing the list button validates nothing
        OnResize.Connect([this] {
            caja.Move({0, 0, Width() - 263, Height()});
            boton.Move({Width() - 263, 0, 263, Height()});
        });
    }
    forms::TextBox& caja = AddPart<forms::TextBox>("CajaText", {0, 0, 2617, 420});
    forms::CommandButton& boton = AddPart<forms::CommandButton>("BotonLista", {2617, 0, 263, 420});
};

class EntryForm : public forms::Form {
  public:
    EntryForm() : Form("frmEntrada") {
        for (auto* e : {&dqnA, &dqnB}) {
            e->OnValidate.Connect([this, e](bool& cancel) {
                log.push_back("Validate " + e->Name());
                cancel = e->caja.Text().empty();
            });
            e->OnGotFocus.Connect([this, e] { log.push_back("GotFocus " + e->Name()); });
            e->OnLostFocus.Connect([this, e] { log.push_back("LostFocus " + e->Name()); });
        }
    }
    Entry& dqnA = Add<Entry>("dqnA", {100, 100, 2880, 420});
    Entry& dqnB = Add<Entry>("dqnB", {100, 600, 2880, 420});
    Log log;
};

TEST(UserControl, IsOneUnitForFocusAndValidation) {
    testsupport::ScriptedHost host;
    EntryForm f;
    EXPECT_EQ(f.Controls().size(), 2u);  // the parts are not the form's controls
    f.Show();
    EXPECT_EQ(f.FocusedControl(), &f.dqnA.caja);
    EXPECT_EQ(f.ActiveControl(), &f.dqnA);
    f.log.clear();
    // Inside the unit: to the button, no validation, no unit events.
    EXPECT_TRUE(f.dqnA.boton.Press());
    EXPECT_TRUE(f.log.empty());
    EXPECT_EQ(f.dqnA.ActivePart(), &f.dqnA.boton);
    // Leaving the unit validates it as a whole; empty is refused.
    EXPECT_FALSE(f.dqnB.SetFocus());
    EXPECT_EQ(f.log, (Log{"Validate dqnA"}));
    f.dqnA.caja.SetText("x");
    f.log.clear();
    EXPECT_TRUE(f.FocusNext());  // from the button, on to dqnB's text box
    EXPECT_EQ(f.FocusedControl(), &f.dqnB.caja);
    EXPECT_EQ(f.log, (Log{"Validate dqnA", "LostFocus dqnA", "GotFocus dqnB"}));
    // Resizing the control lays its parts out.
    f.dqnB.SetWidth(4000);
    EXPECT_EQ(f.dqnB.boton.Left(), 4000 - 263);
    EXPECT_EQ(f.dqnB.boton.FormBounds().left, 100 + 4000 - 263);
    // Disabling the control takes the focus on without validation.
    f.log.clear();
    f.dqnB.SetEnabled(false);
    EXPECT_FALSE(f.dqnB.caja.CanFocus());
    EXPECT_EQ(f.ActiveControl(), &f.dqnA);
    EXPECT_EQ(f.log, (Log{"LostFocus dqnB", "GotFocus dqnA"}));
}

TEST(UserControl, LaysItsPartsOutInThePlaceItIsGiven) {
    forms::Form f("frmLugar");
    Entry& e = f.Add<Entry>("dqnC", {100, 100, 1500, 315});
    EXPECT_EQ(e.caja.Bounds(), (forms::Rect{0, 0, 1500 - 263, 315}));
    EXPECT_EQ(e.boton.Bounds(), (forms::Rect{1500 - 263, 0, 263, 315}));
}

// What a host hears.
struct Recorder : forms::FormObserver, forms::ControlObserver {
    Log seen;
    void FormPropertyChanged(forms::Form&, forms::Prop p) override {
        seen.push_back("form " + std::to_string(static_cast<int>(p)));
    }
    void ControlAdded(forms::Form&, forms::Control& c) override {
        seen.push_back("added " + c.Name());
    }
    void FocusChanged(forms::Form&, forms::Control*, forms::Control* to) override {
        seen.push_back("focus " + (to ? to->Name() : std::string("-")));
    }
    void Shown(forms::Form&, bool modal) override {
        seen.push_back(modal ? "shown modal" : "shown");
    }
    void Hidden(forms::Form&) override { seen.push_back("hidden"); }
    void Unloaded(forms::Form&) override { seen.push_back("unloaded"); }
    void MenuChanged(forms::Form&, forms::Menu& m, forms::Prop) override {
        seen.push_back("menu " + m.Name());
    }
    void PropertyChanged(forms::Control& c, forms::Prop p) override {
        seen.push_back(c.Name() + " " + std::to_string(static_cast<int>(p)));
    }
    void ItemAdded(forms::Control&, int pos) override {
        seen.push_back("row+ " + std::to_string(pos));
    }
    void ItemRemoved(forms::Control&, int pos) override {
        seen.push_back("row- " + std::to_string(pos));
    }
    void ItemChanged(forms::Control&, int pos) override {
        seen.push_back("row " + std::to_string(pos));
    }
    void ControlDestroyed(forms::Control& c) override { seen.push_back("gone " + c.Name()); }
};

TEST(Observers, SeeChangesByCodeAndByTheUser) {
    testsupport::ScriptedHost host;
    Recorder r;
    {
        forms::Form f("frmObs");
        f.AddObserver(&r);
        auto& txt = f.Add<forms::TextBox>("txt", {0, 0, 1000, 300});
        auto& lv = f.Add<forms::ListView>("lvw", {0, 400, 3000, 2000});
        auto& m = f.AddMenu("mnuA", "&A");
        txt.AddObserver(&r);
        lv.AddObserver(&r);
        lv.AddColumn("Uno");
        r.seen.clear();
        f.SetCaption("Título");
        txt.SetText("hola");  // by code
        txt.SetText("hola");  // unchanged: nothing
        lv.AddItem("a").SetText("b");
        lv.RemoveItem(1);
        m.SetChecked(true);
        f.Show();
        f.UserType("!");  // by the user
        f.Hide();
        f.Unload();
        using forms::Prop;
        auto p = [](Prop x) { return std::to_string(static_cast<int>(x)); };
        EXPECT_EQ(r.seen, (Log{"form " + p(Prop::Caption), "txt " + p(Prop::Text),
                               "txt " + p(Prop::Selection), "row+ 0", "row 0", "row- 0",
                               "menu mnuA", "shown", "focus txt", "txt " + p(Prop::Text),
                               "txt " + p(Prop::Selection), "hidden", "unloaded"}));
        r.seen.clear();
    }
    EXPECT_EQ(r.seen, (Log{"gone lvw", "gone txt"}));
}

}  // namespace
