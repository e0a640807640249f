#pragma once
// The base of every control of the form model, and UserControl, the base of
// composite controls built from other controls (such as the entry control).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/event.h"
#include "forms/observer.h"
#include "forms/types.h"

namespace forms {

class Form;
class TabStrip;

// Position and size in twips, relative to the client area of the container.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A control's name and, for a member of a control array, its index.
struct Name {
    Name(const char* n) : name(n) {}
    Name(std::string n) : name(std::move(n)) {}
    Name(std::string n, int i) : name(std::move(n)), index(i) {}
    std::string name;
    int index = -1;
};

enum class Kind {
    Label,
    TextBox,
    CommandButton,
    CheckBox,
    OptionButton,
    Frame,
    PictureBox,
    Image,
    ComboBox,
    ListBox,
    ListView,
    TabStrip,
    ProgressBar,
    StatusBar,
    Timer,
    CommonDialog,
    MonthCalendar,
    FileListBox,
    ImageList,
    UserControl,
    WebBrowser,
    ReportViewer,  // platform/report
};

class Control {
  public:
    Control(Kind kind, std::string name, int index = -1);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    Kind GetKind() const { return kind_; }
    const std::string& Name() const { return name_; }
    int Index() const { return index_; }  // -1 when not in a control array

    // The form this control lives on (through its containers); nullptr while the
    // control is not placed on a form.
    Form* GetForm() const;
    // The frame, picture box, tab strip or user control that holds it; nullptr for
    // a control placed directly on the form.
    Control* Container() const { return container_; }
    // The page of a tab strip container that holds it; -1 otherwise.
    int Page() const { return page_; }
    const std::vector<Control*>& Children() const { return children_; }

    // Geometry in twips.
    int Left() const { return rect_.left; }
    int Top() const { return rect_.top; }
    int Width() const { return rect_.width; }
    int Height() const { return rect_.height; }
    const Rect& Bounds() const { return rect_; }
    void SetLeft(int v) { Move({v, rect_.top, rect_.width, rect_.height}); }
    void SetTop(int v) { Move({rect_.left, v, rect_.width, rect_.height}); }
    void SetWidth(int v) { Move({rect_.left, rect_.top, v, rect_.height}); }
    void SetHeight(int v) { Move({rect_.left, rect_.top, rect_.width, v}); }
    void Move(const Rect& r);
    // The position on the form's client area (containers' offsets added).
    Rect FormBounds() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    // Visible itself, in every container, and on the current page of a tab strip.
    bool IsShown() const;
    // Visible itself and in every container, on the current page of each tab strip or
    // on a visible and enabled page behind it.
    bool IsShownOrBehindPage() const;
    // Enabled itself and in every container.
    bool IsEnabledInContext() const;

    int TabIndex() const { return tabIndex_; }
    void SetTabIndex(int v);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool v);
    bool CausesValidation() const { return causesValidation_; }
    void SetCausesValidation(bool v);

    const std::string& Tag() const { return tag_; }
    void SetTag(std::string v);
    const std::string& ToolTipText() const { return toolTip_; }
    void SetToolTipText(std::string v);
    Color ForeColor() const { return foreColor_; }
    void SetForeColor(Color c);
    Color BackColor() const { return backColor_; }
    void SetBackColor(Color c);
    const forms::Font& Font() const { return font_; }
    void SetFont(const forms::Font& f);
    forms::MousePointer MousePointer() const { return pointer_; }
    void SetMousePointer(forms::MousePointer p);

    // Focus. A control of a kind that holds the focus can take it when it is shown,
    // enabled in context, and its form is loaded.
    virtual bool TakesFocus() const { return false; }
    // CanFocus, or would be once the pages that hold it came to the front: as with the
    // original tab control, the focus (by code or by the Tab key) reaches a control on a
    // page behind, and that page comes to the front.
    bool CanReachFocus() const;
    // Takes the user's input while the windows are busy (forms::BusyScope).
    bool InputWhileBusy() const { return inputWhileBusy_; }
    void SetInputWhileBusy(bool v) { inputWhileBusy_ = v; }
    bool CanFocus() const;
    // True when this control, or for a user control one of its parts, has the focus.
    bool HasFocus() const;
    // Moves the focus here, validating the control that loses it when this control
    // causes validation. Raises invalid procedure call (5) when CanFocus is false;
    // returns false when the validation refused (the focus stayed).
    bool SetFocus();

    // Events (see the README for the order the model raises them in).
    Event<> OnClick;
    Event<> OnDblClick;
    Event<> OnGotFocus;
    Event<> OnLostFocus;
    Event<bool&> OnValidate;                // Cancel
    Event<int&, int&> OnKeyDown;            // KeyCode, Shift
    Event<int&, int&> OnKeyUp;              // KeyCode, Shift
    Event<int&> OnKeyPress;                 // KeyAscii (Windows-1252 code)
    Event<int, int, int, int> OnMouseDown;  // Button, Shift, X, Y (twips, control-relative)
    Event<int, int, int, int> OnMouseUp;

    // Raising an event only, without any effect of the user's action.
    void RaiseClick() { OnClick(); }
    void RaiseDblClick() { OnDblClick(); }

    // What a user does. Hosts call these for the real user; scripted tests call them
    // to act as one. A click on a disabled or hidden control does nothing and
    // returns false. A click on a control that takes the focus moves the focus
    // there first (with validation); when the validation refuses, nothing else
    // happens and the result is false.
    virtual bool UserClick();
    // Raises DblClick (the host reports the first click of a double click with
    // UserClick, as the platform does).
    virtual bool UserDblClick();
    // Raise MouseDown and MouseUp on a shown, enabled control; the focus moves with
    // the click that follows (UserClick), so a refusing field validates once.
    void UserMouseDown(int button, int shiftState, int x, int y);
    void UserMouseUp(int button, int shiftState, int x, int y);
    // The focus a press of the host's mouse moves here before its down (SetFocus, with
    // validation): the press's gesture counts from there, so what the field left shows
    // is told within it.
    bool UserFocus();

    // Keys that reach this control while it has the focus; the form routes them
    // here (see Form::UserKeyDown). Each raises the event and then does what the
    // control does with a key that survived (a text box types it).
    virtual void HandleKeyDown(int& keyCode, int& shiftState);
    virtual void HandleKeyPress(int& keyAscii);
    virtual void HandleKeyUp(int& keyCode, int& shiftState);

    void AddObserver(ControlObserver* o);
    void RemoveObserver(ControlObserver* o);

  protected:
    // A gesture reaches this control: its form is loaded and enabled, and the
    // control is shown and enabled in context (the gesture is then counted, Gestures).
    bool AcceptsGesture() const;
    // Before a gesture acts: moves the focus here (with validation) when the
    // control takes the focus and has not got it; false when refused.
    bool FocusForGesture();
    void NotifyChanged(Prop p);
    void NotifyItemAdded(int position);
    void NotifyItemRemoved(int position);
    void NotifyItemChanged(int position);
    void NotifyItemsReset();
    void NotifyEnsureVisible(int position);
    // The effect of a user's click before Click is raised (a check box toggles).
    // Returns false to raise no Click.
    virtual bool ClickAction() { return true; }
    // Where the control goes when asked to take r (a docked control keeps to its
    // edge of the form).
    virtual Rect Placement(const Rect& r) const { return r; }
    virtual void GeometryChanged(const Rect& /*old*/) {}
    // Called when the control is placed on a form, its form is loaded or unloaded,
    // or its Enabled changes.
    virtual void StateChanged() {}

  private:
    friend class Form;
    friend class UserControl;
    void Attach(Form* form, Control* container, int page);
    void AvailabilityChanged();  // enabled or visible changed: move a focus that became invalid

    Kind kind_;
    std::string name_;
    int index_;
    Form* form_ = nullptr;  // set for controls placed on a form directly or in containers
    Control* container_ = nullptr;
    int page_ = -1;
    std::vector<Control*> children_;
    long seq_ = 0;  // creation order, breaks ties of TabIndex
    Rect rect_;
    bool enabled_ = true;
    bool visible_ = true;
    int tabIndex_ = 0;
    bool tabStop_ = true;
    bool inputWhileBusy_ = false;
    bool causesValidation_ = true;
    std::string tag_;
    std::string toolTip_;
    Color foreColor_ = color::SysWindowText;
    Color backColor_ = color::SysButtonFace;
    forms::Font font_;
    forms::MousePointer pointer_ = forms::MousePointer::Default;
    std::vector<ControlObserver*> observers_;
};

// A composite control: its parts are controls it creates and owns (AddPart), laid
// out relative to itself. The parts are not in the form's control list, as the
// parts of a user control were not; the focus moves into them, and the user
// control raises GotFocus, LostFocus and Validate as one unit towards the form.
class UserControl : public Control {
  public:
    UserControl(std::string name, int index = -1);
    ~UserControl() override;

    const std::vector<Control*>& Parts() const { return Children(); }
    bool TakesFocus() const override;  // when one of its parts does
    // The part that has the focus, nullptr when none.
    Control* ActivePart() const;

    Event<> OnResize;  // raised when the size changes

  protected:
    template <class T, class... A>
    T& AddPart(forms::Name name, const Rect& r, A&&... args) {
        auto p = std::make_unique<T>(std::move(name.name), name.index, std::forward<A>(args)...);
        T& ref = *p;
        AdoptPart(std::move(p), r);
        return ref;
    }
    void GeometryChanged(const Rect& old) override;

  private:
    void AdoptPart(std::unique_ptr<Control> part, const Rect& r);
    void StateChanged() override;  // passes form state on to the parts
    std::vector<std::unique_ptr<Control>> parts_;
};

}  // namespace forms
