/*
 * Keeps the state shared by the form's controls and decides when a control may take focus or user
 * input. Setters store a value and then tell the attached observers, mostly only when it differs.
 * Questions about the form, visibility and enabling climb the container links, so a control's
 * answer depends on its ancestors. User gestures pass AcceptsGesture, then FocusForGesture where
 * focus matters, and only then raise the event. A user control owns its parts, which reach the
 * form through it.
 */
#include "forms/control.h"

#include <algorithm>

#include "forms/form.h"
#include "forms/host.h"
#include "forms/tabstrip.h"
#include "internal.h"

namespace forms {

Control::Control(Kind kind, std::string name, int index)
    : kind_(kind), name_(std::move(name)), index_(index) {}

// By now the derived class is already gone, so observers and the form may use only the Control
// part of this object. The container link must still hold here, because GetForm may need it to
// find the form.
Control::~Control() {
    auto observers = observers_;
    for (auto* o : observers) o->ControlDestroyed(*this);
    if (Form* f = GetForm()) f->ControlDestroying(*this);
    if (container_) std::erase(container_->children_, this);
}

Form* Control::GetForm() const {
    if (form_) return form_;
    return container_ ? container_->GetForm() : nullptr;
}

// The container's child list holds plain pointers; the destructor takes this one out again.
void Control::Attach(Form* form, Control* container, int page) {
    form_ = form;
    container_ = container;
    page_ = page;
    if (container_) container_->children_.push_back(this);
}

// The placed rectangle is compared, not the requested one: a control whose Placement overrides the
// request stays silent when it ends up where it was. The new rectangle is stored before the calls,
// so observers and GeometryChanged read the new position.
void Control::Move(const Rect& requested) {
    Rect r = Placement(requested);
    if (r == rect_) return;
    Rect old = rect_;
    rect_ = r;
    NotifyChanged(Prop::Geometry);
    GeometryChanged(old);
}

// Adds up the offsets of the containers: a control at left 100 in a frame at left 200 gives 300.
// The size stays the control's own.
Rect Control::FormBounds() const {
    Rect r = rect_;
    for (const Control* c = container_; c; c = c->container_) {
        r.left += c->rect_.left;
        r.top += c->rect_.top;
    }
    return r;
}

void Control::SetEnabled(bool v) {
    if (detail::Assign(enabled_, v)) NotifyChanged(Prop::Enabled);
    // Runs even when the value is unchanged, as does the availability call; only the notification
    // depends on a change.
    StateChanged();
    AvailabilityChanged();
}

void Control::SetVisible(bool v) {
    if (detail::Assign(visible_, v)) NotifyChanged(Prop::Visible);
    AvailabilityChanged();
}

void Control::AvailabilityChanged() {
    if (Form* f = GetForm()) f->ControlAvailabilityChanged(*this);
}

bool Control::IsShown() const {
    if (!visible_) return false;
    if (!container_) return true;
    if (!container_->IsShown()) return false;
    // A page of 0 or more implies that the container is a TabStrip; the unchecked cast relies on
    // this. Controls placed elsewhere must keep a negative page.
    if (page_ >= 0) return static_cast<const TabStrip*>(container_)->Tab() == page_;
    return true;
}

bool Control::IsShownOrBehindPage() const {
    if (!visible_) return false;
    if (!container_) return true;
    if (!container_->IsShownOrBehindPage()) return false;
    if (page_ >= 0) {
        const auto* tabs = static_cast<const TabStrip*>(container_);
        // The current page counts even if its tab is disabled; another page counts only if its tab
        // is both visible and enabled, so that it could be turned to.
        return tabs->Tab() == page_ || (tabs->TabVisible(page_) && tabs->TabEnabled(page_));
    }
    return true;
}

bool Control::IsEnabledInContext() const {
    for (const Control* c = this; c; c = c->container_)
        if (!c->enabled_) return false;
    return true;
}

void Control::SetTabIndex(int v) {
    if (v < 0) detail::InvalidValue(name_);
    Form* f = GetForm();
    // On a loaded form the form carries out the change, as it concerns the order among controls.
    // Before that the number is stored as given, so duplicates can occur.
    if (f && f->IsLoaded()) {
        f->ControlTabIndexChanged(*this, v);
    } else {
        tabIndex_ = v;
    }
    NotifyChanged(Prop::TabIndex);
}

void Control::SetTabStop(bool v) {
    if (detail::Assign(tabStop_, v)) NotifyChanged(Prop::TabStop);
}

void Control::SetCausesValidation(bool v) {
    causesValidation_ = v;
}

void Control::SetTag(std::string v) {
    if (detail::Assign(tag_, std::move(v))) NotifyChanged(Prop::Tag);
}

void Control::SetToolTipText(std::string v) {
    if (detail::Assign(toolTip_, std::move(v))) NotifyChanged(Prop::ToolTipText);
}

void Control::SetForeColor(Color c) {
    if (detail::Assign(foreColor_, c)) NotifyChanged(Prop::ForeColor);
}

void Control::SetBackColor(Color c) {
    if (detail::Assign(backColor_, c)) NotifyChanged(Prop::BackColor);
}

void Control::SetFont(const forms::Font& f) {
    if (detail::Assign(font_, f)) NotifyChanged(Prop::Font);
}

void Control::SetMousePointer(forms::MousePointer p) {
    if (detail::Assign(pointer_, p)) NotifyChanged(Prop::MousePointer);
}

bool Control::CanFocus() const {
    Form* f = GetForm();
    return f && f->IsLoaded() && f->Enabled() && TakesFocus() && IsShown() && IsEnabledInContext();
}

// Looser than CanFocus: a control on a tab page not currently shown also qualifies if its tab can
// be selected.
bool Control::CanReachFocus() const {
    Form* f = GetForm();
    return f && f->IsLoaded() && f->Enabled() && TakesFocus() && IsShownOrBehindPage() &&
           IsEnabledInContext();
}

// True also for a container of the focused control, so a user control has the focus while one of
// its parts does.
bool Control::HasFocus() const {
    Form* f = GetForm();
    if (!f) return false;
    for (const Control* c = f->FocusedControl(); c; c = c->container_)
        if (c == this) return true;
    return false;
}

namespace {
// The part of a user control that takes the focus for it: the first in its order.
Control* FocusTarget(Control* c) {
    auto* uc = dynamic_cast<UserControl*>(c);
    if (!uc) return c;
    Control* best = nullptr;
    for (Control* p : uc->Parts()) {
        if (!p->CanReachFocus()) continue;
        // The strict comparison keeps the earlier part on a tie. With tab indexes 2, 0 and 1,
        // where the part with 0 is disabled, the part with 1 wins.
        if (!best || p->TabIndex() < best->TabIndex()) best = p;
    }
    // The chosen part may itself be a user control, so the search goes down until it finds a plain
    // control or nothing.
    return best ? FocusTarget(best) : nullptr;
}
}  // namespace

bool Control::SetFocus() {
    if (!CanReachFocus()) detail::InvalidCall(name_);
    // Focus already inside a user control stays on its current part instead of jumping to the
    // first one.
    if (HasFocus()) return true;
    Control* target = FocusTarget(this);
    if (!target) detail::InvalidCall(name_);
    return GetForm()->MoveFocus(target, true);
}

// Uses IsShown, not the looser test, since the user cannot click what lies behind another page. A
// new gesture is started only once all checks pass.
bool Control::AcceptsGesture() const {
    if (IsBusy() && !inputWhileBusy_) return false;
    Form* f = GetForm();
    if (!(f && f->IsLoaded() && f->Enabled() && IsShown() && IsEnabledInContext())) return false;
    detail::NewGesture();
    return true;
}

// Returns whether the gesture may go on. A control that takes no focus lets it proceed and leaves
// the focus where it is.
bool Control::FocusForGesture() {
    if (!TakesFocus()) return true;
    // A button that causes validation and has the focus already (it came there without a
    // check, as when a page was turned) still checks the fields left unchecked first.
    if (HasFocus())
        return GetKind() != Kind::CommandButton || !CausesValidation() ||
               !GetForm()->RecheckUnchecked(*this);
    Control* target = FocusTarget(this);
    return !target || GetForm()->MoveFocus(target, true);
}

bool Control::UserClick() {
    if (!AcceptsGesture() || !FocusForGesture()) return false;
    // ClickAction can withhold the Click event; the gesture still counts as done and returns true.
    if (ClickAction()) OnClick();
    return true;
}

bool Control::UserDblClick() {
    if (!AcceptsGesture() || !FocusForGesture()) return false;
    OnDblClick();
    return true;
}

void Control::UserMouseDown(int button, int shiftState, int x, int y) {
    if (AcceptsGesture()) OnMouseDown(button, shiftState, x, y);
}

bool Control::UserFocus() {
    (void)AcceptsGesture();
    // Makes its own check and raises an error if the control cannot be reached, where UserClick
    // would just return false.
    return SetFocus();
}

void Control::UserMouseUp(int button, int shiftState, int x, int y) {
    if (AcceptsGesture()) OnMouseUp(button, shiftState, x, y);
}

void Control::HandleKeyDown(int& keyCode, int& shiftState) {
    OnKeyDown(keyCode, shiftState);
}
void Control::HandleKeyPress(int& keyAscii) {
    OnKeyPress(keyAscii);
}
void Control::HandleKeyUp(int& keyCode, int& shiftState) {
    OnKeyUp(keyCode, shiftState);
}

void Control::AddObserver(ControlObserver* o) {
    // Null and repeated observers are ignored, so a single RemoveObserver detaches one completely.
    if (o && std::find(observers_.begin(), observers_.end(), o) == observers_.end())
        observers_.push_back(o);
}

void Control::RemoveObserver(ControlObserver* o) {
    std::erase(observers_, o);
}

// Observers are copied before each call so that one may detach itself.
void Control::NotifyChanged(Prop p) {
    auto observers = observers_;
    for (auto* o : observers) o->PropertyChanged(*this, p);
}
void Control::NotifyItemAdded(int position) {
    auto observers = observers_;
    for (auto* o : observers) o->ItemAdded(*this, position);
}
void Control::NotifyItemRemoved(int position) {
    auto observers = observers_;
    for (auto* o : observers) o->ItemRemoved(*this, position);
}
void Control::NotifyItemChanged(int position) {
    auto observers = observers_;
    for (auto* o : observers) o->ItemChanged(*this, position);
}
void Control::NotifyItemsReset() {
    auto observers = observers_;
    for (auto* o : observers) o->ItemsReset(*this);
}
void Control::NotifyEnsureVisible(int position) {
    auto observers = observers_;
    for (auto* o : observers) o->EnsureVisible(*this, position);
}

// ---- UserControl --------------------------------------------------------------

UserControl::UserControl(std::string name, int index)
    : Control(Kind::UserControl, std::move(name), index) {}

// A part's destructor uses its container link to find the form and to leave the child list, so
// both must still exist.
UserControl::~UserControl() {
    // Parts go first, newest first, while this control is still whole.
    while (!parts_.empty()) parts_.pop_back();
}

bool UserControl::TakesFocus() const {
    for (Control* p : Parts())
        if (p->TakesFocus()) return true;
    return false;
}

Control* UserControl::ActivePart() const {
    Form* f = GetForm();
    if (!f) return nullptr;
    // Climbs from the focused control to the direct child of this one, so focus deep inside a
    // nested user control yields the outer part that holds it.
    for (Control* c = f->FocusedControl(); c; c = c->Container())
        if (c->Container() == this) return c;
    return nullptr;
}

void UserControl::AdoptPart(std::unique_ptr<Control> part, const Rect& r) {
    // No form is set: GetForm finds it through this control, which may itself be placed on a form
    // later.
    part->Attach(nullptr, this, -1);
    // Read before the part is appended, so the first part gets 0 and the third gets 2, for both
    // the sequence and the tab index.
    part->seq_ = static_cast<long>(parts_.size());
    part->tabIndex_ = static_cast<int>(parts_.size());
    part->rect_ = r;
    parts_.push_back(std::move(part));
}

void UserControl::GeometryChanged(const Rect& old) {
    // A pure move raises no Resize.
    if (old.width != Width() || old.height != Height()) OnResize();
}

void UserControl::StateChanged() {
    // Enabling or disabling this control alters what IsEnabledInContext gives for its parts, so
    // they are told too; nested user controls pass it on.
    for (auto& p : parts_) p->StateChanged();
}

}  // namespace forms
