#pragma once
// A window of the program. Each form is a class derived from Form that creates its
// controls and menus in its constructor and wires their events to its handlers.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/control.h"
#include "forms/event.h"
#include "forms/menu.h"
#include "forms/observer.h"
#include "forms/types.h"
#include "rt/error.h"

namespace forms {

class TabStrip;

enum class FormBorder : int {
    None = 0,
    FixedSingle = 1,
    Sizable = 2,
    FixedDialog = 3,
    FixedToolWindow = 4,
    SizableToolWindow = 5,
};
enum class StartUpPosition : int { Manual = 0, CenterOwner = 1, CenterScreen = 2, Default = 3 };
enum class WindowState : int { Normal = 0, Minimized = 1, Maximized = 2 };
enum class ShowMode : int { Modeless = 0, Modal = 1 };
// Why a form is being unloaded (QueryUnload's UnloadMode).
enum class UnloadMode : int {
    ControlMenu = 0,
    Code = 1,
    AppWindows = 2,
    TaskManager = 3,
    Owner = 5
};

// Width and height a window's frame adds to its client area, in twips: a border of
// 4 pixels on each side and a caption of 20 pixels (16 for tool windows), when it
// has them. A form with a visible menu bar loses another 20 pixels of height.
int FrameExtraWidth(FormBorder b);
int FrameExtraHeight(FormBorder b);

class Form {
  public:
    explicit Form(std::string name);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& Name() const { return name_; }

    // ---- Properties ---------------------------------------------------------
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string v);
    // Outer position and size, in twips. A size change of a loaded form raises Resize.
    int Left() const { return rect_.left; }
    int Top() const { return rect_.top; }
    int Width() const { return rect_.width; }
    int Height() const { return rect_.height; }
    void SetLeft(int v) { Move({v, rect_.top, rect_.width, rect_.height}); }
    void SetTop(int v) { Move({rect_.left, v, rect_.width, rect_.height}); }
    void SetWidth(int v) { Move({rect_.left, rect_.top, v, rect_.height}); }
    void SetHeight(int v) { Move({rect_.left, rect_.top, rect_.width, v}); }
    void Move(const Rect& r);
    // The client area (ScaleWidth, ScaleHeight): the outer size less the frame.
    int ScaleWidth() const;
    int ScaleHeight() const;
    void SetClientSize(int width, int height);

    FormBorder BorderStyle() const { return border_; }
    void SetBorderStyle(FormBorder b);
    bool ControlBox() const { return controlBox_; }
    void SetControlBox(bool v);
    bool MinButton() const { return minButton_; }
    void SetMinButton(bool v);
    bool MaxButton() const { return maxButton_; }
    void SetMaxButton(bool v);
    bool ShowInTaskbar() const { return showInTaskbar_; }
    void SetShowInTaskbar(bool v);
    bool Moveable() const { return moveable_; }
    void SetMoveable(bool v);
    forms::StartUpPosition StartUpPosition() const { return startUp_; }
    void SetStartUpPosition(forms::StartUpPosition p);
    forms::WindowState WindowState() const { return windowState_; }
    void SetWindowState(forms::WindowState s);
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool v);
    const forms::Picture& Icon() const { return icon_; }
    void SetIcon(forms::Picture p);
    Color BackColor() const { return backColor_; }
    void SetBackColor(Color c);
    const forms::Font& Font() const { return font_; }
    void SetFont(const forms::Font& f);
    forms::MousePointer MousePointer() const { return pointer_; }
    void SetMousePointer(forms::MousePointer p);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string v) { tag_ = std::move(v); }

    // ---- Life ------------------------------------------------------------------
    // Load raises Load once until the form is unloaded; the form joins the loaded set.
    void Load();
    bool IsLoaded() const { return loaded_; }
    // Loads when needed, positions the form by StartUpPosition and shows it. Modal:
    // returns when the form has been hidden or unloaded. Raises 400 when showing
    // modally a form that is already shown, and 364 when Load unloaded it.
    void Show(ShowMode mode = ShowMode::Modeless, Form* owner = nullptr);
    void Hide();
    bool Visible() const { return visible_; }
    bool IsModal() const { return modal_; }
    Form* Owner() const { return owner_; }
    // Raises QueryUnload and Unload (either may cancel); then hides the form and
    // takes it out of the loaded set. Returns false when cancelled. The object
    // stays alive: a new opening uses a new instance (see Instance below).
    bool Unload(UnloadMode mode = UnloadMode::Code);

    // ---- Controls ----------------------------------------------------------------
    // Creates a control on the form, in a container (frame, picture box), or on a
    // page of a tab strip. The form owns it; Controls() lists them in creation order.
    template <class T, class... A>
    T& Add(forms::Name name, const Rect& r, A&&... args) {
        return static_cast<T&>(
            Adopt(Make<T>(std::move(name), std::forward<A>(args)...), nullptr, -1, r));
    }
    template <class T, class... A>
    T& AddTo(Control& container, forms::Name name, const Rect& r, A&&... args) {
        return static_cast<T&>(
            Adopt(Make<T>(std::move(name), std::forward<A>(args)...), &container, -1, r));
    }
    template <class T, class... A>
    T& AddToPage(TabStrip& tabs, int page, forms::Name name, const Rect& r, A&&... args) {
        return static_cast<T&>(
            AdoptOnPage(Make<T>(std::move(name), std::forward<A>(args)...), tabs, page, r));
    }
    const std::vector<Control*>& Controls() const { return controlsView_; }
    Control* Find(std::string_view name, int index = -1) const;
    // The members of a control array, by index.
    std::vector<Control*> ControlArray(std::string_view name) const;

    // ---- Menus -------------------------------------------------------------------
    Menu& AddMenu(std::string name, std::string caption, Shortcut shortcut = {}, int index = -1);
    const std::vector<Menu*>& MenuBar() const { return menuBarView_; }
    Menu* FindMenu(std::string_view name, int index = -1) const;
    // Shows a menu's items as a pop-up at a position on the form (twips), or at the
    // mouse pointer, and runs the chosen item's Click before returning.
    void PopupMenu(Menu& menu, std::optional<int> x = {}, std::optional<int> y = {});

    // ---- Focus -------------------------------------------------------------------
    // The control with the focus as the program sees it (a user control, not its
    // part); nullptr for none.
    Control* ActiveControl() const;
    // The control that really holds the focus (a part inside a user control).
    Control* FocusedControl() const { return focus_; }
    // Every control that may take the focus now, in tab order (parts of user
    // controls in place of the user control).
    std::vector<Control*> FocusOrder() const;
    // Moves the focus to the next (or previous) control in tab order, as the Tab
    // key does, with validation; false when refused or there is nowhere to go.
    bool FocusNext(bool forward = true);

    // ---- Events ------------------------------------------------------------------
    Event<> OnLoad;
    Event<> OnActivate;
    Event<> OnDeactivate;
    Event<> OnResize;
    Event<> OnClick;
    Event<> OnDblClick;
    Event<int&, UnloadMode> OnQueryUnload;  // Cancel, UnloadMode
    Event<int&> OnUnload;                   // Cancel
    Event<int&, int&> OnKeyDown;  // with KeyPreview (before the control) or without a focus
    Event<int&, int&> OnKeyUp;
    Event<int&> OnKeyPress;
    Event<int, int, int, int> OnMouseDown;  // Button, Shift, X, Y (twips)
    Event<int, int, int, int> OnMouseUp;

    // ---- What the host and the user do ----------------------------------------
    // The host's window became the active one: raises Activate and, the first
    // time after a show, gives the focus to the first control in tab order. While the
    // program waits (IsBusy) the activation is held until RunHeldActivation.
    void HostActivated();
    void HostDeactivated();
    bool IsActive() const { return active_; }
    // The user resized the window (outer size, twips): raises Resize.
    void UserResized(int width, int height);
    void UserMoved(int left, int top);
    // The close box, system menu or Alt+F4: unloads with UnloadMode ControlMenu.
    bool UserClose();
    // A key went down in the window: menu shortcuts; KeyPreview; the focused
    // control's KeyDown; then Tab and Shift+Tab, Enter for the default button,
    // Escape for the cancel button, Space on a button or box, Alt+letter access
    // keys. Returns true when the key was used up, so that the host sends no
    // KeyPress for it.
    bool UserKeyDown(int keyCode, int shiftState = 0);
    // A character (Windows-1252 code): KeyPreview, then the focused control.
    void UserKeyPress(int keyAscii);
    void UserKeyUp(int keyCode, int shiftState = 0);
    // KeyDown, KeyPress and KeyUp for one key, as a user types it.
    void UserPressKey(int keyCode, int shiftState = 0);
    // Types text into the focused control character by character (KeyPress only).
    void UserType(std::string_view text);
    // Gestures on the form's own area (no control under the pointer): each raises
    // its event while the form is loaded and enabled.
    void UserClickForm();
    void UserDblClickForm();
    void UserMouseDown(int button, int shiftState, int x, int y);
    void UserMouseUp(int button, int shiftState, int x, int y);

    void AddObserver(FormObserver* o);
    void RemoveObserver(FormObserver* o);

    // ---- Model internals used by controls and menus ---------------------------
    // onward (1 forward, -1 back): a Tab move, which goes on past a control the check of
    // the field left has made unreachable.
    bool MoveFocus(Control* to, bool validate, int onward = 0);
    void NotifyChanged(Prop p);
    void NotifyMenuChanged(Menu& m, Prop p);
    void ControlAvailabilityChanged(Control& c);
    void ControlTabIndexChanged(Control& c, int newIndex);
    void ButtonRoleChanged(Control& button, bool isDefault);
    void ControlDestroying(Control& c);
    // Before a command button that causes validation acts: each control left with its check
    // undone is checked again, in the order they were last left; true when one stops the
    // button (its check still cannot run, or it refuses, and the focus goes back to it). A
    // form may wrap it to see the whole round of checks. `leaving`, the control the focus is
    // leaving for the button, is passed over: its own check runs after this round, so that
    // no check of a field left later writes over what was typed in one left earlier.
    virtual bool RecheckUnchecked(Control& button, const Control* leaving = nullptr);

  protected:
    // Whether the focused text box shows another text than when the focus came to it: the
    // user typed there since. A form's RunCheck for the control being left may ask it.
    bool TypedSinceFocus() const;
    // Runs one control's check (`check` raises its Validate): on leaving it (`again` false)
    // or when a validating button checks it again (`again` true). A form may wrap it, to
    // undo what the check changed when it cannot run (an error escapes `check`, and must
    // travel on).
    virtual void RunCheck(Control& unit, bool again, const std::function<void()>& check);

  private:
    template <class T, class... A>
    static std::unique_ptr<Control> Make(forms::Name name, A&&... args) {
        return std::make_unique<T>(std::move(name.name), name.index, std::forward<A>(args)...);
    }
    Control& Adopt(std::unique_ptr<Control> c, Control* container, int page, const Rect& r);
    Control& AdoptOnPage(std::unique_ptr<Control> c, TabStrip& tabs, int page, const Rect& r);
    void NormalizeTabOrder();
    std::vector<Control*> TabUnits() const;
    void PlaceOnShow();
    bool HandleNavigation(int keyCode, int shiftState);
    bool HandleAccessKey(char letter);
    bool HandleShortcut(int keyCode, int shiftState);
    bool PressByKey(Control& button);
    std::vector<Control*> Leaves() const;
    // Tab reaches the control now; the next one Tab reaches after a control (none when
    // the order comes back to the focused one).
    bool Reachable(const Control* c) const;
    Control* NextReachable(const Control* after, bool forward) const;
    int MenuBarHeight() const;
    // The client area may have changed size: docked controls keep to their edges.
    void DockControls();
    void Forget();  // leaves the loaded set

    std::string name_;
    std::string caption_;
    Rect rect_{0, 0, 4800, 3600};
    FormBorder border_ = FormBorder::Sizable;
    bool controlBox_ = true;
    bool minButton_ = true;
    bool maxButton_ = true;
    bool showInTaskbar_ = true;
    bool moveable_ = true;
    forms::StartUpPosition startUp_ = forms::StartUpPosition::Default;
    forms::WindowState windowState_ = forms::WindowState::Normal;
    bool keyPreview_ = false;
    bool bringingPages_ = false;  // MoveFocus is bringing a page to the front
    // The control the focus is arriving at while the one left hears LostFocus: moved on
    // from there, it is not validated (it was never entered).
    Control* arriving_ = nullptr;
    // The control whose Validate runs: a focus move its handler asks for does not
    // validate it again (that would re-enter the same check without end).
    Control* validating_ = nullptr;
    // The controls whose last Validate could not run its check (an error the handler did
    // not handle, the database out of reach, say), in the order they were left so;
    // dereferenced only once found among the form's controls.
    std::vector<const Control*> unchecked_;
    // The text of the focused text box when the focus came to it (and its GotFocus ran).
    std::string arrivedText_;
    // The round of RecheckUnchecked a button runs before the check of the control left for it,
    // `leaving`; what was typed in that control since the focus came stays there.
    bool RecheckBefore(Control& button, Control* leaving);
    // Runs the unit's Validate with it marked as being validated; true when refused.
    bool RaiseValidate(Control* unit);
    // The same, through RunCheck: the error its handler raised, if any.
    std::optional<rt::Error> ValidateMarked(Control* unit, bool again, bool& cancel);
    // Keys reach the form unless it is busy and the focus is not at a control that
    // takes input while busy.
    bool TakesKeysNow() const;
    forms::Picture icon_;
    Color backColor_ = color::SysButtonFace;
    forms::Font font_;
    forms::MousePointer pointer_ = forms::MousePointer::Default;
    bool enabled_ = true;
    std::string tag_;

    bool loaded_ = false;
    bool visible_ = false;
    bool modal_ = false;
    bool active_ = false;
    bool focusPending_ = false;  // give the first control the focus at activation
    bool unloading_ = false;
    bool destroying_ = false;
    bool shownSinceLoad_ = false;
    Form* owner_ = nullptr;
    Control* focus_ = nullptr;
    long nextSeq_ = 0;

    std::vector<std::unique_ptr<Control>> controls_;
    std::vector<Control*> controlsView_;
    std::vector<std::unique_ptr<Menu>> menuBar_;
    std::vector<Menu*> menuBarView_;
    std::vector<FormObserver*> observers_;
};

// The loaded forms, in the order they were loaded (so that all can be closed).
std::vector<Form*> LoadedForms();
// The form whose window is active, nullptr for none.
Form* ActiveForm();
// Raises the activation held while the program waited (the last window activated
// meanwhile, if it is still shown); nothing while the program still waits. The host
// calls it from its loop after Host::BusyEnded.
void RunHeldActivation();

// One instance of a form at a time, created on first use, as a program refers to
// "the" window of a kind. Reset destroys the instance (unloading it first), so the
// next use starts afresh; never call it from inside that form's own handlers.
template <class T>
class Instance {
  public:
    T& Get() {
        if (!form_) form_ = std::make_unique<T>();
        return *form_;
    }
    T& operator*() { return Get(); }
    T* operator->() { return &Get(); }
    bool Exists() const { return form_ != nullptr; }
    void Reset() {
        if (form_ && form_->IsLoaded()) form_->Unload();
        form_.reset();
    }

  private:
    std::unique_ptr<T> form_;
};

}  // namespace forms
