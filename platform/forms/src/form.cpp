#include "forms/form.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "forms/controls.h"
#include "forms/host.h"
#include "forms/tabstrip.h"
#include "internal.h"
#include "rt/encoding.h"
#include "rt/error.h"
#include "rt/text.h"

namespace forms {

namespace {

std::vector<Form*>& Loaded() {
    static std::vector<Form*> forms;
    return forms;
}
Form* gActive = nullptr;
// The form whose window became active while the program waited, raised once the wait ends.
Form* gHeldActivation = nullptr;

bool TabLess(const Control* a, const Control* b) {
    if (a->TabIndex() != b->TabIndex()) return a->TabIndex() < b->TabIndex();
    return false;  // stable sorts keep creation order for ties
}

// The outermost user control that holds c, or c itself: the unit the form sees.
Control* UnitOf(Control* c) {
    Control* unit = c;
    for (Control* p = c ? c->Container() : nullptr; p; p = p->Container())
        if (p->GetKind() == Kind::UserControl) unit = p;
    return unit;
}

// TabStop of the control and of every user control that holds it.
bool TabStopInContext(const Control* c) {
    if (!c->TabStop()) return false;
    for (const Control* p = c->Container(); p; p = p->Container())
        if (p->GetKind() == Kind::UserControl && !p->TabStop()) return false;
    return true;
}

void AppendLeaves(Control* c, std::vector<Control*>& out) {
    if (c->GetKind() != Kind::UserControl) {
        out.push_back(c);
        return;
    }
    std::vector<Control*> parts = static_cast<UserControl*>(c)->Parts();
    std::stable_sort(parts.begin(), parts.end(), TabLess);
    for (Control* p : parts) AppendLeaves(p, out);
}

// A text box's text; "" for any other control or none.
std::string TextOf(const Control* c) {
    const auto* box = dynamic_cast<const TextBox*>(c);
    return box ? box->Text() : std::string();
}

const std::string* CaptionOf(const Control* c) {
    switch (c->GetKind()) {
        case Kind::Label:
            return &static_cast<const Label*>(c)->Caption();
        case Kind::CommandButton:
            return &static_cast<const CommandButton*>(c)->Caption();
        case Kind::CheckBox:
            return &static_cast<const CheckBox*>(c)->Caption();
        case Kind::OptionButton:
            return &static_cast<const OptionButton*>(c)->Caption();
        case Kind::Frame:
            return &static_cast<const Frame*>(c)->Caption();
        default:
            return nullptr;
    }
}

}  // namespace

int FrameExtraWidth(FormBorder b) {
    return b == FormBorder::None ? 0 : 8 * kTwipsPerPixel;
}

int FrameExtraHeight(FormBorder b) {
    switch (b) {
        case FormBorder::None:
            return 0;
        case FormBorder::FixedToolWindow:
        case FormBorder::SizableToolWindow:
            return (8 + 16) * kTwipsPerPixel;
        default:
            return (8 + 20) * kTwipsPerPixel;
    }
}

std::vector<Form*> LoadedForms() {
    return Loaded();
}
Form* ActiveForm() {
    return gActive;
}

Form::Form(std::string name) : name_(std::move(name)) {}

Form::~Form() {
    auto observers = observers_;
    for (auto* o : observers) o->FormDestroyed(*this);
    destroying_ = true;
    focus_ = nullptr;
    if (gActive == this) gActive = nullptr;
    if (gHeldActivation == this) gHeldActivation = nullptr;
    if (loaded_) Forget();
    while (!controls_.empty()) controls_.pop_back();
}

// ---- Properties -----------------------------------------------------------------

void Form::NotifyChanged(Prop p) {
    auto observers = observers_;
    for (auto* o : observers) o->FormPropertyChanged(*this, p);
}

void Form::NotifyMenuChanged(Menu& m, Prop p) {
    auto observers = observers_;
    for (auto* o : observers) o->MenuChanged(*this, m, p);
    if (p == Prop::Visible && !m.Parent()) DockControls();  // the menu bar came or went
}

void Form::SetCaption(std::string v) {
    if (v == caption_) return;
    caption_ = std::move(v);
    NotifyChanged(Prop::Caption);
}

void Form::Move(const Rect& r) {
    if (r == rect_) return;
    bool resized = r.width != rect_.width || r.height != rect_.height;
    rect_ = r;
    NotifyChanged(Prop::Geometry);
    if (!resized) return;
    DockControls();
    if (loaded_) OnResize();
}

void Form::DockControls() {
    for (Control* c : controlsView_)
        if (!c->Container()) c->Move(c->Bounds());
}

int Form::MenuBarHeight() const {
    for (const Menu* m : menuBarView_)
        if (m->Visible()) return 20 * kTwipsPerPixel;
    return 0;
}

int Form::ScaleWidth() const {
    return std::max(0, rect_.width - FrameExtraWidth(border_));
}
int Form::ScaleHeight() const {
    return std::max(0, rect_.height - FrameExtraHeight(border_) - MenuBarHeight());
}

void Form::SetClientSize(int width, int height) {
    Move({rect_.left, rect_.top, width + FrameExtraWidth(border_),
          height + FrameExtraHeight(border_) + MenuBarHeight()});
}

#define FORMS_SETTER(Setter, field, prop)  \
    void Form::Setter(decltype(field) v) { \
        if (v == field) return;            \
        field = v;                         \
        NotifyChanged(prop);               \
    }
FORMS_SETTER(SetControlBox, controlBox_, Prop::Style)
FORMS_SETTER(SetMinButton, minButton_, Prop::Style)
FORMS_SETTER(SetMaxButton, maxButton_, Prop::Style)
FORMS_SETTER(SetShowInTaskbar, showInTaskbar_, Prop::Style)
FORMS_SETTER(SetMoveable, moveable_, Prop::Style)
FORMS_SETTER(SetStartUpPosition, startUp_, Prop::Other)
FORMS_SETTER(SetWindowState, windowState_, Prop::WindowState)
FORMS_SETTER(SetKeyPreview, keyPreview_, Prop::Other)
FORMS_SETTER(SetBackColor, backColor_, Prop::BackColor)
FORMS_SETTER(SetMousePointer, pointer_, Prop::MousePointer)
FORMS_SETTER(SetEnabled, enabled_, Prop::Enabled)
#undef FORMS_SETTER

void Form::SetBorderStyle(FormBorder b) {
    if (b == border_) return;
    border_ = b;
    NotifyChanged(Prop::Style);
    DockControls();  // the frame changes the client area
}

void Form::SetIcon(forms::Picture p) {
    if (p == icon_) return;
    icon_ = std::move(p);
    NotifyChanged(Prop::Icon);
}

void Form::SetFont(const forms::Font& f) {
    if (f == font_) return;
    font_ = f;
    NotifyChanged(Prop::Font);
}

// ---- Life ---------------------------------------------------------------------------

void Form::Load() {
    if (loaded_) return;
    loaded_ = true;
    shownSinceLoad_ = false;
    Loaded().push_back(this);
    NormalizeTabOrder();
    Host::Current().FormLoaded(*this);
    for (auto& c : controls_) c->StateChanged();
    OnLoad();
}

void Form::PlaceOnShow() {
    Host& host = Host::Current();
    if (windowState_ == forms::WindowState::Maximized) {
        rect_ = {0, 0, host.ScreenWidth(), host.ScreenHeight()};
        NotifyChanged(Prop::Geometry);
        DockControls();
        return;
    }
    Rect area{0, 0, host.ScreenWidth(), host.ScreenHeight()};
    if (startUp_ == forms::StartUpPosition::CenterOwner && owner_ && owner_->Visible())
        area = owner_->rect_;
    else if (startUp_ != forms::StartUpPosition::CenterScreen &&
             startUp_ != forms::StartUpPosition::CenterOwner)
        return;
    Rect r = rect_;
    r.left = area.left + (area.width - r.width) / 2;
    r.top = area.top + (area.height - r.height) / 2;
    if (r == rect_) return;
    rect_ = r;
    NotifyChanged(Prop::Geometry);
}

void Form::Show(ShowMode mode, Form* owner) {
    if (mode == ShowMode::Modal && (visible_ || modal_))
        detail::Fail(detail::kAlreadyShown, name_, "Form already displayed; can't show modally");
    if (!loaded_) {
        Load();
        if (!loaded_) detail::Fail(detail::kObjectUnloaded, name_, "Object was unloaded");
    }
    Host& host = Host::Current();
    if (!visible_) {
        owner_ = owner;
        PlaceOnShow();
        visible_ = true;
        if (!focus_) focusPending_ = true;
        auto observers = observers_;
        for (auto* o : observers) o->Shown(*this, mode == ShowMode::Modal);
        if (!shownSinceLoad_) {
            shownSinceLoad_ = true;
            OnResize();
        }
    }
    if (mode == ShowMode::Modal) {
        modal_ = true;
        try {
            detail::GestureAside aside;
            host.ShowModal(*this, owner);
        } catch (...) {
            modal_ = false;
            throw;
        }
        modal_ = false;
    } else if (visible_ && loaded_) {
        host.ShowForm(*this, owner);
    }
}

void Form::Hide() {
    if (!loaded_) Load();
    if (!visible_) return;
    visible_ = false;
    if (active_) {
        active_ = false;
        if (gActive == this) gActive = nullptr;
    }
    auto observers = observers_;
    for (auto* o : observers) o->Hidden(*this);
    Host::Current().HideForm(*this);
}

bool Form::Unload(UnloadMode mode) {
    if (!loaded_) return true;
    if (unloading_) return false;
    unloading_ = true;
    int cancel = 0;
    try {
        OnQueryUnload(cancel, mode);
        if (cancel == 0) OnUnload(cancel);
    } catch (...) {
        unloading_ = false;
        throw;
    }
    unloading_ = false;
    if (cancel != 0) return false;
    if (!loaded_) return true;  // a handler unloaded it already
    bool wasVisible = visible_;
    visible_ = false;
    active_ = false;
    if (gActive == this) gActive = nullptr;
    focus_ = nullptr;
    focusPending_ = false;
    unchecked_.clear();  // a form loaded again starts with its checks to do
    loaded_ = false;
    Forget();
    auto observers = observers_;
    if (wasVisible)
        for (auto* o : observers) o->Hidden(*this);
    for (auto* o : observers) o->Unloaded(*this);
    for (auto& c : controls_) c->StateChanged();
    return true;
}

void Form::Forget() {
    std::erase(Loaded(), this);
    if (gHeldActivation == this) gHeldActivation = nullptr;
    loaded_ = false;
    Host::Current().FormUnloaded(*this);
}

bool Form::UserClose() {
    if (IsBusy()) return false;  // not while the program waits on a server
    detail::NewGesture();
    return Unload(UnloadMode::ControlMenu);
}

void Form::HostActivated() {
    if (!loaded_ || !visible_) return;
    // Its handlers would run inside the wait, where the server the wait holds cannot be
    // used: held like the other input, raised once the wait has ended.
    if (IsBusy()) {
        gHeldActivation = this;
        return;
    }
    gHeldActivation = nullptr;
    if (gActive && gActive != this) gActive->HostDeactivated();
    if (!active_) {
        active_ = true;
        gActive = this;
        OnActivate();
    }
    if (focusPending_ && loaded_ && visible_) {
        focusPending_ = false;
        if (!focus_) {
            auto order = FocusOrder();
            if (!order.empty()) MoveFocus(order.front(), false);
        }
    }
}

void RunHeldActivation() {
    if (IsBusy()) return;  // another wait began: its end runs it
    if (Form* f = std::exchange(gHeldActivation, nullptr)) f->HostActivated();
}

void Form::HostDeactivated() {
    if (!active_) return;
    active_ = false;
    if (gActive == this) gActive = nullptr;
    OnDeactivate();
}

void Form::UserResized(int width, int height) {
    if (width == rect_.width && height == rect_.height) return;
    rect_.width = width;
    rect_.height = height;
    NotifyChanged(Prop::Geometry);
    DockControls();
    if (loaded_) OnResize();
}

void Form::UserMoved(int left, int top) {
    if (left == rect_.left && top == rect_.top) return;
    rect_.left = left;
    rect_.top = top;
    NotifyChanged(Prop::Geometry);
}

// ---- Controls -------------------------------------------------------------------

Control& Form::Adopt(std::unique_ptr<Control> c, Control* container, int page, const Rect& r) {
    if (container && container->GetForm() != this) detail::InvalidCall(name_);
    Control& ref = *c;
    c->Attach(this, container, page);
    c->seq_ = nextSeq_++;
    c->tabIndex_ = static_cast<int>(controls_.size());
    const Rect own = c->rect_;
    c->rect_ = c->Placement(r);
    controls_.push_back(std::move(c));
    controlsView_.push_back(&ref);
    // A user control sized by its place on the form lays its parts out (Resize), as
    // the runtime raised it when it sited the control.
    if (own.width != ref.Width() || own.height != ref.Height()) ref.GeometryChanged(own);
    auto observers = observers_;
    for (auto* o : observers) o->ControlAdded(*this, ref);
    ref.StateChanged();
    return ref;
}

Control& Form::AdoptOnPage(std::unique_ptr<Control> c, TabStrip& tabs, int page, const Rect& r) {
    if (page < 0 || page >= tabs.Tabs()) detail::InvalidValue(name_);
    return Adopt(std::move(c), &tabs, page, r);
}

Control* Form::Find(std::string_view name, int index) const {
    for (Control* c : controlsView_)
        if (c->Index() == index && rt::TextEquals(c->Name(), name)) return c;
    return nullptr;
}

std::vector<Control*> Form::ControlArray(std::string_view name) const {
    std::vector<Control*> out;
    for (Control* c : controlsView_)
        if (c->Index() >= 0 && rt::TextEquals(c->Name(), name)) out.push_back(c);
    std::stable_sort(out.begin(), out.end(),
                     [](const Control* a, const Control* b) { return a->Index() < b->Index(); });
    return out;
}

void Form::ControlDestroying(Control& c) {
    if (destroying_) return;
    for (Control* f = focus_; f; f = f->Container())
        if (f == &c) {
            focus_ = nullptr;
            break;
        }
}

// ---- Menus ----------------------------------------------------------------------

Menu& Form::AddMenu(std::string name, std::string caption, Shortcut shortcut, int index) {
    std::unique_ptr<Menu> m(
        new Menu(this, nullptr, std::move(name), std::move(caption), shortcut, index));
    Menu& ref = *m;
    menuBar_.push_back(std::move(m));
    menuBarView_.push_back(&ref);
    auto observers = observers_;
    for (auto* o : observers) o->MenuAdded(*this, ref);
    DockControls();
    return ref;
}

namespace {
Menu* FindIn(const std::vector<Menu*>& items, std::string_view name, int index) {
    for (Menu* m : items) {
        if (m->Index() == index && rt::TextEquals(m->Name(), name)) return m;
        if (Menu* sub = FindIn(m->Items(), name, index)) return sub;
    }
    return nullptr;
}
Menu* ShortcutIn(const std::vector<Menu*>& items, const Shortcut& s) {
    for (Menu* m : items) {
        if (m->Shortcut() == s) return m;
        if (Menu* sub = ShortcutIn(m->Items(), s)) return sub;
    }
    return nullptr;
}
bool Contains(const Menu& root, const Menu* m) {
    for (; m; m = m->Parent())
        if (m == &root) return true;
    return false;
}
}  // namespace

Menu* Form::FindMenu(std::string_view name, int index) const {
    return FindIn(menuBarView_, name, index);
}

void Form::PopupMenu(Menu& menu, std::optional<int> x, std::optional<int> y) {
    if (&menu.GetForm() != this) detail::InvalidCall(name_);
    detail::GestureAside aside;  // the item chosen is a gesture of its own
    Menu* chosen = Host::Current().PopupMenu(*this, menu, x, y);
    if (chosen && chosen != &menu && Contains(menu, chosen)) chosen->UserClick();
}

bool Form::HandleShortcut(int keyCode, int shiftState) {
    Shortcut s{keyCode, shiftState};
    Menu* m = ShortcutIn(menuBarView_, s);
    if (!m || !m->IsAvailable()) return false;
    m->UserClick();
    return true;
}

// ---- Focus ----------------------------------------------------------------------

void Form::NormalizeTabOrder() {
    std::vector<Control*> order = controlsView_;
    std::stable_sort(order.begin(), order.end(), TabLess);
    for (size_t i = 0; i < order.size(); ++i) order[i]->tabIndex_ = static_cast<int>(i);
}

void Form::ControlTabIndexChanged(Control& c, int newIndex) {
    // The siblings that share one numbering: the form's controls, or the parts of
    // one user control.
    std::vector<Control*> order;
    if (c.form_ == this)
        order = controlsView_;
    else if (c.Container())
        order = c.Container()->Children();
    std::stable_sort(order.begin(), order.end(), TabLess);
    std::erase(order, &c);
    size_t at = std::min<size_t>(static_cast<size_t>(newIndex), order.size());
    order.insert(order.begin() + static_cast<long>(at), &c);
    for (size_t i = 0; i < order.size(); ++i) order[i]->tabIndex_ = static_cast<int>(i);
}

std::vector<Control*> Form::TabUnits() const {
    std::vector<Control*> units = controlsView_;
    std::stable_sort(units.begin(), units.end(), TabLess);
    return units;
}

std::vector<Control*> Form::Leaves() const {
    std::vector<Control*> out;
    for (Control* u : TabUnits()) AppendLeaves(u, out);
    return out;
}

std::vector<Control*> Form::FocusOrder() const {
    std::vector<Control*> out;
    for (Control* c : Leaves())
        if (Reachable(c)) out.push_back(c);
    return out;
}

Control* Form::ActiveControl() const {
    return focus_ ? UnitOf(focus_) : nullptr;
}

bool Form::MoveFocus(Control* to, bool validate, int onward) {
    Control* from = focus_;
    if (from == to) return true;
    Control* unitFrom = UnitOf(from);
    Control* unitTo = UnitOf(to);
    if (validate && from && to && from != arriving_) {
        bool sameUnit = unitFrom == unitTo;
        Control* validated = sameUnit ? from : unitFrom;
        Control* target = sameUnit ? to : unitTo;
        if (target->CausesValidation() && validated != validating_) {
            // For a button, the checks owed for the controls left before come first, in the
            // order they were left, then the check of the one left now; a last round takes
            // that one when its check still cannot run.
            if (RecheckBefore(*target, validated)) return false;
            if (focus_ != from) return focus_ == to;  // a handler moved the focus itself
            if (RaiseValidate(validated)) return false;
            if (focus_ != from) return focus_ == to;
            if (RecheckUnchecked(*target)) return false;
            if (focus_ != from) return focus_ == to;
        }
    }
    if (onward != 0 && to && !Reachable(to)) {
        // The check of the field left locked the one Tab was going to (a field it filled
        // in): the focus goes on past it, the check passed.
        to = NextReachable(to, onward > 0);
        if (!to || to == from) return false;
        unitTo = UnitOf(to);
    }
    if (to && !to->IsShown()) {
        // A control on a page behind: its pages come to the front first (outermost
        // first), while the focus stays where it was until it moves here.
        std::vector<std::pair<TabStrip*, int>> pages;
        for (Control* c = to; c->Container(); c = c->Container())
            if (c->Page() >= 0)
                pages.emplace_back(static_cast<TabStrip*>(c->Container()), c->Page());
        const bool before = bringingPages_;
        bringingPages_ = true;
        for (auto it = pages.rbegin(); it != pages.rend(); ++it) it->first->SetTab(it->second);
        bringingPages_ = before;
        if (focus_ != from) return focus_ == to;  // a page's handler moved the focus itself
    }
    focus_ = to;
    {
        auto observers = observers_;
        for (auto* o : observers) o->FocusChanged(*this, from, to);
    }
    // The focus has moved: an error of a LostFocus or GotFocus handler (one that met the
    // database out of reach, say) is shown in the error box, and the move stands.
    auto raise = [](Event<>& e) {
        try {
            e();
        } catch (const rt::Error& error) {
            ErrorBox(error);
        }
    };
    if (from) {
        Control* const before = arriving_;
        arriving_ = to;
        raise(from->OnLostFocus);
        if (unitFrom != unitTo && unitFrom != from) raise(unitFrom->OnLostFocus);
        arriving_ = before;
    }
    if (to && focus_ == to) {
        if (unitFrom != unitTo && unitTo != to) raise(unitTo->OnGotFocus);
        if (focus_ == to) raise(to->OnGotFocus);
    }
    if (focus_ == to) arrivedText_ = TextOf(to);
    return focus_ == to;
}

bool Form::TypedSinceFocus() const {
    const auto* box = dynamic_cast<const TextBox*>(focus_);
    return box && box->Text() != arrivedText_;
}

bool Form::RecheckBefore(Control& button, Control* leaving) {
    if (button.GetKind() != Kind::CommandButton) return false;
    // Typed in the control being left: that typing came after the fields left before it and
    // wins over what their checks write there, as it would have with their checks run as they
    // were left.
    auto* box = dynamic_cast<TextBox*>(focus_);
    const std::string typed = TextOf(focus_);
    const bool changed = TypedSinceFocus();
    const bool stopped = RecheckUnchecked(button, leaving);
    if (changed && box->Text() != typed) box->SetText(typed);
    return stopped;
}

void Form::RunCheck(Control&, bool, const std::function<void()>& check) {
    check();
}

std::optional<rt::Error> Form::ValidateMarked(Control* unit, bool again, bool& cancel) {
    struct Restore {
        Control*& slot;
        Control* before;
        ~Restore() { slot = before; }
    } restore{validating_, validating_};
    validating_ = unit;
    try {
        RunCheck(*unit, again, [&] { unit->OnValidate(cancel); });
    } catch (const rt::Error& e) {
        return e;
    }
    return std::nullopt;
}

bool Form::RaiseValidate(Control* unit) {
    bool cancel = false;
    if (const auto error = ValidateMarked(unit, false, cancel)) {
        // The check could not run: the error box says why and the gesture that left the
        // control stops there. Left again while it still cannot run, the control lets the
        // focus go without a second box: the check stays undone (the control's value is not
        // accepted), and a button that causes validation runs it again, after the controls
        // left before this last leaving.
        const auto at = std::find(unchecked_.begin(), unchecked_.end(), unit);
        const bool again = at != unchecked_.end();
        if (again) unchecked_.erase(at);
        unchecked_.push_back(unit);
        if (again) return false;
        ErrorBox(*error);
        return true;
    }
    std::erase(unchecked_, unit);
    return cancel;
}

bool Form::RecheckUnchecked(Control& button, const Control* leaving) {
    if (unchecked_.empty() || button.GetKind() != Kind::CommandButton) return false;
    // In the order they were last left; the first that still cannot run, or refuses, stops the
    // button there and the ones after it stay to be checked.
    const std::vector<const Control*> pending = unchecked_;
    for (const Control* left : pending) {
        if (left == leaving) continue;
        // A check run before this one (a handler that validates another field) took it.
        if (std::find(unchecked_.begin(), unchecked_.end(), left) == unchecked_.end()) continue;
        Control* unit = nullptr;
        for (Control* u : controlsView_)
            if (u == left) unit = u;
        // Gone, hidden or disabled since: nothing of it to check. One on a page behind is
        // still the form's value and is checked.
        if (!unit || !unit->IsShownOrBehindPage() || !unit->IsEnabledInContext()) {
            std::erase(unchecked_, left);
            continue;
        }
        bool cancel = false;
        if (const auto error = ValidateMarked(unit, true, cancel)) {
            // Still cannot run: the button does nothing, the box says why.
            ErrorBox(*error);
            return true;
        }
        std::erase(unchecked_, left);
        // Refused now that it runs: the focus goes back to the control, as its own leaving
        // would have kept it there.
        if (cancel) {
            if (unit->CanReachFocus()) unit->SetFocus();
            return true;
        }
    }
    return false;
}

bool Form::Reachable(const Control* c) const {
    return c->TakesFocus() && c->CanReachFocus() && TabStopInContext(c);
}

Control* Form::NextReachable(const Control* after, bool forward) const {
    std::vector<Control*> leaves = Leaves();
    if (leaves.empty()) return nullptr;
    auto it = std::find(leaves.begin(), leaves.end(), after);
    long n = static_cast<long>(leaves.size());
    long start = it == leaves.end() ? (forward ? -1 : 0) : it - leaves.begin();
    for (long step = 1; step <= n; ++step) {
        long i = ((start + (forward ? step : -step)) % n + n) % n;
        Control* c = leaves[static_cast<size_t>(i)];
        if (c == focus_) return nullptr;
        if (Reachable(c)) return c;
    }
    return nullptr;
}

bool Form::FocusNext(bool forward) {
    Control* c = NextReachable(focus_, forward);
    return c && MoveFocus(c, true, forward ? 1 : -1);
}

namespace {
// Whether a control may keep or take the focus, whatever the state of its form: a form
// disabled for a while (during a long check) keeps its focused control.
bool HoldsFocus(const Control& c) {
    return c.TakesFocus() && c.IsShown() && c.IsEnabledInContext();
}
}  // namespace

void Form::ControlAvailabilityChanged(Control& changed) {
    if (!focus_ || destroying_ || bringingPages_ || (loaded_ && HoldsFocus(*focus_))) return;
    (void)changed;
    // The focus moves on without validation, as the platform moves it away from a
    // control that is disabled or hidden.
    std::vector<Control*> leaves = Leaves();
    auto it = std::find(leaves.begin(), leaves.end(), focus_);
    long n = static_cast<long>(leaves.size());
    long start = it == leaves.end() ? -1 : it - leaves.begin();
    for (long step = 1; step < n; ++step) {
        Control* c = leaves[static_cast<size_t>((start + step) % n)];
        if (loaded_ && HoldsFocus(*c) && TabStopInContext(c)) {
            MoveFocus(c, false);
            return;
        }
    }
    Control* from = focus_;
    focus_ = nullptr;
    auto observers = observers_;
    for (auto* o : observers) o->FocusChanged(*this, from, nullptr);
    from->OnLostFocus();
}

void Form::ButtonRoleChanged(Control& button, bool isDefault) {
    for (Control* c : controlsView_) {
        if (c == &button || c->GetKind() != Kind::CommandButton) continue;
        auto* b = static_cast<CommandButton*>(c);
        if (isDefault && b->Default())
            b->SetDefault(false);
        else if (!isDefault && b->Cancel())
            b->SetCancel(false);
    }
}

// ---- Keys ------------------------------------------------------------------------

bool Form::PressByKey(Control& button) {
    if (!button.IsShown() || !button.IsEnabledInContext()) return false;
    if (button.CausesValidation()) {
        // As MoveFocus does for a button: the owed checks, the field left, the owed again.
        if (Control* leaving = focus_ && !button.HasFocus() ? UnitOf(focus_) : nullptr) {
            if (RecheckBefore(button, leaving)) return true;
            if (RaiseValidate(leaving)) return true;
        }
        if (RecheckUnchecked(button)) return true;
    }
    button.RaiseClick();
    return true;
}

bool Form::HandleAccessKey(char letter) {
    std::vector<Control*> units = TabUnits();
    for (size_t i = 0; i < units.size(); ++i) {
        Control* c = units[i];
        const std::string* caption = CaptionOf(c);
        if (!caption || AccessKey(*caption) != letter) continue;
        if (!c->IsShown() || !c->IsEnabledInContext()) continue;
        if (c->GetKind() == Kind::Label || c->GetKind() == Kind::Frame) {
            // Focus passes to the next control after it in tab order.
            for (size_t j = i + 1; j < units.size(); ++j) {
                std::vector<Control*> leaves;
                AppendLeaves(units[j], leaves);
                for (Control* l : leaves)
                    if (l->TakesFocus() && l->CanFocus()) {
                        MoveFocus(l, true);
                        return true;
                    }
            }
            return true;
        }
        c->UserClick();
        return true;
    }
    return false;
}

bool Form::HandleNavigation(int keyCode, int shiftState) {
    if (keyCode == key::Space && focus_ && shiftState == 0) {
        Kind k = focus_->GetKind();
        if (k == Kind::CommandButton || k == Kind::CheckBox || k == Kind::OptionButton) {
            focus_->UserClick();
            return true;
        }
    }
    return false;
}

bool Form::TakesKeysNow() const {
    return !IsBusy() || (focus_ && focus_->InputWhileBusy());
}

bool Form::UserKeyDown(int keyCode, int shiftState) {
    if (!loaded_ || !enabled_ || !TakesKeysNow()) return true;
    detail::NewGesture();
    if (HandleShortcut(keyCode, shiftState)) return true;
    if ((shiftState & shift::Alt) && !(shiftState & shift::Ctrl) &&
        ((keyCode >= 'A' && keyCode <= 'Z') || (keyCode >= '0' && keyCode <= '9')))
        if (HandleAccessKey(static_cast<char>(keyCode))) return true;
    if (keyCode == key::Tab && !(shiftState & (shift::Ctrl | shift::Alt))) {
        FocusNext(!(shiftState & shift::Shift));
        return true;
    }
    if (keyCode == key::Return && shiftState == 0) {
        if (focus_ && focus_->GetKind() == Kind::CommandButton) {
            focus_->UserClick();
            return true;
        }
        for (Control* c : controlsView_)
            if (c->GetKind() == Kind::CommandButton && static_cast<CommandButton*>(c)->Default())
                if (PressByKey(*c)) return true;
    }
    if (keyCode == key::Escape && shiftState == 0) {
        for (Control* c : controlsView_)
            if (c->GetKind() == Kind::CommandButton && static_cast<CommandButton*>(c)->Cancel())
                if (PressByKey(*c)) return true;
    }
    int code = keyCode, sh = shiftState;
    // The form's own events run with KeyPreview, or when the form itself has the focus
    // (no control holds it).
    if (keyPreview_ || !focus_) {
        OnKeyDown(code, sh);
        if (code == 0) return true;
    }
    if (focus_) {
        focus_->HandleKeyDown(code, sh);
        if (code == 0) return true;
    }
    return HandleNavigation(code, sh);
}

void Form::UserKeyPress(int keyAscii) {
    if (!loaded_ || !enabled_ || !TakesKeysNow()) return;
    detail::NewGesture();
    int code = keyAscii;
    if (keyPreview_ || !focus_) {
        OnKeyPress(code);
        if (code == 0) return;
    }
    if (focus_) focus_->HandleKeyPress(code);
}

void Form::UserKeyUp(int keyCode, int shiftState) {
    if (!loaded_ || !enabled_ || !TakesKeysNow()) return;
    int code = keyCode, sh = shiftState;
    if (keyPreview_ || !focus_) {
        OnKeyUp(code, sh);
        if (code == 0) return;
    }
    if (focus_) focus_->HandleKeyUp(code, sh);
}

namespace {
// The character a key types, 0 for none.
int CharOfKey(int keyCode, int shiftState) {
    if (shiftState & shift::Alt) return 0;
    if (shiftState & shift::Ctrl) return keyCode == key::Return ? keyCode : 0;
    if (keyCode == key::Return || keyCode == key::Back || keyCode == key::Escape ||
        keyCode == key::Space || keyCode == key::Tab)
        return keyCode;
    if (keyCode >= 'A' && keyCode <= 'Z')
        return (shiftState & shift::Shift) ? keyCode : keyCode + ('a' - 'A');
    if (keyCode >= '0' && keyCode <= '9' && !(shiftState & shift::Shift)) return keyCode;
    return 0;
}
}  // namespace

void Form::UserPressKey(int keyCode, int shiftState) {
    bool used = UserKeyDown(keyCode, shiftState);
    if (!used) {
        int ch = CharOfKey(keyCode, shiftState);
        if (ch) UserKeyPress(ch);
    }
    UserKeyUp(keyCode, shiftState);
}

void Form::UserType(std::string_view text) {
    for (char32_t c : rt::ToU32(text)) {
        if (c == U'\n' || c == U'\r') {
            UserPressKey(key::Return);
        } else if (c == U'\t') {
            UserPressKey(key::Tab);
        } else {
            UserKeyPress(detail::CodeOfChar(c));
        }
    }
}

void Form::UserClickForm() {
    if (!loaded_ || !enabled_) return;
    detail::NewGesture();
    OnClick();
}

void Form::UserDblClickForm() {
    if (!loaded_ || !enabled_) return;
    detail::NewGesture();
    OnDblClick();
}

void Form::UserMouseDown(int button, int shiftState, int x, int y) {
    if (!loaded_ || !enabled_) return;
    detail::NewGesture();
    OnMouseDown(button, shiftState, x, y);
}

void Form::UserMouseUp(int button, int shiftState, int x, int y) {
    if (loaded_ && enabled_) OnMouseUp(button, shiftState, x, y);
}

void Form::AddObserver(FormObserver* o) {
    if (o && std::find(observers_.begin(), observers_.end(), o) == observers_.end())
        observers_.push_back(o);
}

void Form::RemoveObserver(FormObserver* o) {
    std::erase(observers_, o);
}

// ---- Character codes ---------------------------------------------------------------

namespace detail {

std::string CharOfCode(int code) {
    if (code < 0) return {};
    if (code < 256) return rt::Cp1252ToUtf8(std::string(1, static_cast<char>(code)));
    return rt::FromCodePoint(static_cast<char32_t>(code));
}

int CodeOfChar(char32_t c) {
    if (c < 128) return static_cast<int>(c);
    std::string utf8 = rt::FromCodePoint(c);
    int code = rt::Cp1252Code(utf8);
    if (code >= 0 && rt::Cp1252ToUtf8(std::string(1, static_cast<char>(code))) == utf8) return code;
    return static_cast<int>(c);
}

}  // namespace detail

}  // namespace forms
