#pragma once
// The host shows the forms of the model and talks to the user: the Qt host for a
// broker, the scripted host for tests. The program reaches the current host
// through the free functions below (MsgBox, InputBox, DoEvents, the pointer,
// text metrics) and never through a host's own type.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "forms/msgbox.h"
#include "forms/types.h"

namespace rt {
class Error;
}  // namespace rt

namespace forms {

class Form;
class Menu;
class Timer;

struct MsgBoxRequest {
    std::string prompt;
    int buttons = mb::OKOnly;  // buttons | icon | default button | modality
    std::string title;         // already defaulted to the application title
};

struct InputBoxRequest {
    std::string prompt;
    std::string title;
    std::string defaultText;
};

// What a file dialog asks for; the host fills fileName and filterIndex on OK.
struct FileDialogRequest {
    bool save = false;
    std::string title;
    std::string initDir;
    std::string filter;  // "Description|*.ext|Description|*.a;*.b"
    int filterIndex = 1;
    std::string fileName;  // proposed name in, chosen full path out
    std::string defaultExt;
    long flags = 0;  // ofn:: flags
};

class Host {
  public:
    virtual ~Host() = default;

    // The process-wide current host. When none was set, every call that needs a
    // user fails with "not available" (error 429); the bookkeeping calls do nothing.
    static Host& Current();
    // Installs a host (nullptr: none); returns the previous one.
    static Host* SetCurrent(Host* host);

    // Forms. The model calls these; a host renders and observes the form.
    virtual void FormLoaded(Form&) = 0;
    virtual void FormUnloaded(Form&) = 0;
    virtual void ShowForm(Form& form, Form* owner) = 0;
    // Returns when the form is hidden or unloaded (the Qt host runs a nested loop;
    // the scripted host runs the test's action for the form).
    virtual void ShowModal(Form& form, Form* owner) = 0;
    virtual void HideForm(Form&) = 0;
    // Shows a pop-up menu at a point of the form (twips) or at the pointer; returns
    // the item chosen, nullptr for none. The model then raises its Click.
    virtual Menu* PopupMenu(Form& form, Menu& menu, std::optional<int> x, std::optional<int> y) = 0;
    // A timer started, stopped or changed its interval (Timer::IsRunning tells which).
    virtual void TimerChanged(Timer&) = 0;

    // Talking to the user.
    virtual Answer MsgBox(const MsgBoxRequest& request) = 0;
    // The text entered, or nullopt when cancelled.
    virtual std::optional<std::string> InputBox(const InputBoxRequest& request) = 0;
    // true on OK, with request.fileName the chosen path; false on cancel.
    virtual bool FileDialog(FileDialogRequest& request) = 0;

    // The message loop, pointer and sound.
    virtual void DoEvents() = 0;
    virtual void SetMousePointer(MousePointer p) = 0;
    virtual MousePointer GetMousePointer() const = 0;
    virtual void Beep() = 0;

    // The screen and text measures, in twips.
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    virtual double TextWidth(const Font& font, std::string_view text) = 0;
    virtual double TextHeight(const Font& font) = 0;

    // The program's last wait ended (BusyScope), on whatever thread it ran: the host runs
    // RunHeldActivation from its loop, once the call that waited has returned.
    virtual void BusyEnded() {}
};

// The application title: the title of message and input boxes that name none.
void SetAppTitle(std::string title);
const std::string& AppTitle();

// The box of an error an event handler did not handle (a field's check, a list or a click
// that met the database out of reach, say): the program installs its own, which says what
// to check; until then "Error: n (description)" titled AppTitle(). The host's last-resort
// guard and a field's Validate show it.
void SetErrorBox(std::function<void(const rt::Error&)> box);
void ErrorBox(const rt::Error& e);

// The user's gesture the forms took last (a click, a key, a menu item chosen), as a number
// that no other gesture has, of any host; 0 while the current host has taken none. What
// the program told within a gesture it need not tell again before the next: the number is
// the same until then.
unsigned long Gestures();

// One press of the user as the host takes it is one gesture, however many of the User…
// calls it makes: a mouse button on a control (the focus it moves, its down, its up and the
// click it makes) or a key (its down, what it types, the button it presses). While the
// object lives, the first call that counts a gesture counts it and the others add none.
// Made with the number of a press (Number() of the press's object), it goes on with that
// gesture, as the release that ends the press does, if none other has been counted since.
// What the user does in a box, a modal form or a DoEvents the press waits on are gestures
// of their own.
class OneGesture {
  public:
    OneGesture() : OneGesture(0) {}
    explicit OneGesture(unsigned long pressed);
    ~OneGesture();
    OneGesture(const OneGesture&) = delete;
    OneGesture& operator=(const OneGesture&) = delete;
    // The gesture the press has counted, 0 while none.
    unsigned long Number() const;

  private:
    bool wasOpen_;
    unsigned long wasNumber_;
};

// The program's message box, as the original runtime's MsgBox.
Answer MsgBox(std::string_view prompt, int buttons = mb::OKOnly, std::string_view title = {});
// The program's say over each message box before it shows: false, and the box is not
// shown (the program told what it stood for its own way); MsgBox then answers OK, or
// Cancel when the box asked a question. One for the program; nullptr for none.
void SetBoxCheck(std::function<bool(std::string_view prompt)> check);
// The runtime's InputBox: the text entered, "" when cancelled.
std::string InputBox(std::string_view prompt, std::string_view title = {},
                     std::string_view defaultText = {});
void DoEvents();
void Beep();

// The screen's mouse pointer (Screen.MousePointer).
MousePointer ScreenMousePointer();
void SetScreenMousePointer(MousePointer p);

// A mouse pointer for the length of a scope: set when made, and the pointer that was
// there before put back when the scope ends. Normal() ends it early with the default
// pointer (before a window or box the user must work with).
class PointerScope {
  public:
    explicit PointerScope(MousePointer p) : before_(ScreenMousePointer()) {
        SetScreenMousePointer(p);
    }
    ~PointerScope() {
        if (!on_) return;
        try {
            SetScreenMousePointer(before_);
        } catch (...) {
            // A host that is gone has no pointer to restore.
        }
    }
    PointerScope(const PointerScope&) = delete;
    PointerScope& operator=(const PointerScope&) = delete;
    void Normal() {
        if (on_) SetScreenMousePointer(MousePointer::Default);
        on_ = false;
    }

  private:
    MousePointer before_;
    bool on_ = true;
};

// While the program waits on a server its windows are busy: they repaint, but take no
// user input (clicks, keys, menus, closing) except at controls that allow it
// (Control::SetInputWhileBusy: the main window's Cancel button), and a window activated
// meanwhile hears its Activate once the last scope has ended (Host::BusyEnded). Scopes
// nest; the state is the process's.
class BusyScope {
  public:
    BusyScope();
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};
bool IsBusy();

// The hourglass while a scope works.
class Hourglass : public PointerScope {
  public:
    Hourglass() : PointerScope(MousePointer::Hourglass) {}
};

int ScreenWidth();
int ScreenHeight();

// Measures of text in a font, in twips, from the current host.
double TextWidth(const Font& font, std::string_view text);
double TextHeight(const Font& font);

}  // namespace forms
