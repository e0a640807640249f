#pragma once
// Inside the Qt host: the windows of the forms, the views that tie each control to
// its widget, and the event filter that turns Qt's input into the model's gestures.
#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "forms/forms.h"

class QAbstractButton;
class QMenuBar;
class QMenu;
class QAction;
class QKeyEvent;
class QMouseEvent;

namespace qtui {

class FormWindow;
class HostImpl;

// Runs a call into the model from a Qt callback. An error that escapes the
// program's handlers is shown in a box, so that the event loop survives it.
void Guarded(const std::function<void()>& fn);

// One control and its widget. The view follows the control's changes and reports
// what the user does with the widget back to the control.
class ControlView : public forms::ControlObserver {
  public:
    ControlView(FormWindow& window, forms::Control& control);
    ~ControlView() override;
    ControlView(const ControlView&) = delete;
    ControlView& operator=(const ControlView&) = delete;

    forms::Control* Control() const { return control_; }
    FormWindow& Window() const { return window_; }
    // The widget placed at the control's position; nullptr for controls without
    // one (timer, image list, common dialog).
    QWidget* Widget() const { return widget_; }
    // Where the controls inside this one go (frames, pictures, tab strips, user
    // controls).
    virtual QWidget* ChildParent() const { return widget_; }
    // Creates the widget under parent and shows every property.
    void Create(QWidget* parent);
    void SyncAll();
    // Places the widget at the control's position on the form.
    virtual void SyncGeometry();
    // Kept to an edge of the window's client area: placed again at each resize.
    virtual bool Docked() const { return false; }
    void SyncVisible();
    // The form is going away: stop following the control.
    void DetachControl();

    // Gestures. A widget that handles the mouse itself (editors, buttons, lists)
    // gets the button presses after the model has seen them; a view of a kind Qt
    // has no click for raises Click (and DblClick) itself.
    virtual bool NativeMouse() const { return false; }
    virtual bool RaisesOwnClick() const { return false; }
    // Called after a mouse button was released on the widget (selection, Click).
    virtual void AfterRelease() {}
    // Before a key goes to the model while this control has the focus: tell the
    // model what only the widget knows (the rows a list shows at once).
    virtual void BeforeKey() {}
    // What the widget still does with a key the model left alone: true when the
    // key goes on to the widget itself.
    virtual bool PassKeyToWidget(QKeyEvent& /*event*/) { return false; }
    // The widget takes the mouse and keys itself (a widget made by another module),
    // and may hold the keyboard focus.
    virtual bool OwnsInput() const { return false; }
    // The model's state re-applied after a user action the widget may have shown
    // differently (a tick, a row selection).
    virtual void Resync() { SyncAll(); }

    // ControlObserver
    void PropertyChanged(forms::Control&, forms::Prop p) override;
    void ControlDestroyed(forms::Control&) override;

  protected:
    virtual QWidget* Make(QWidget* parent) = 0;
    // The properties of this kind; common ones (geometry, visibility, enabled
    // state, tool tip, font, pointer) are handled by the base.
    virtual void Sync(forms::Prop p) = 0;
    // Colours are applied by kind: which palette roles carry back and fore colour.
    virtual void SyncColors();
    void SetPaletteColors(QPalette::ColorRole back, QPalette::ColorRole fore, bool fill);

    FormWindow& window_;
    forms::Control* control_;
    QPointer<QWidget> widget_;
    int syncing_ = 0;  // while the view writes to its widget, its signals are not the user's

    struct SyncScope {
        explicit SyncScope(ControlView& v) : v(v) { ++v.syncing_; }
        ~SyncScope() { --v.syncing_; }
        ControlView& v;
    };
    // Runs a user gesture on the control and then shows the model's state again.
    void UserAction(const std::function<void()>& fn);
    // A click of the button widget is the user's click on the control.
    void ClicksFrom(QAbstractButton* button);
    void SyncPointer();
};

std::unique_ptr<ControlView> MakeView(FormWindow& window, forms::Control& control);

// The window of one form: a menu bar and the client area on which the controls sit.
class FormWindow : public QWidget, public forms::FormObserver {
  public:
    FormWindow(HostImpl& host, forms::Form& form);
    ~FormWindow() override;

    forms::Form* Form() const { return form_; }
    HostImpl& Host() const { return host_; }
    QWidget* Client() const { return client_; }
    ControlView* ViewOf(const forms::Control* c) const;
    // The view of the control a widget belongs to (the widget or one of its parents).
    ControlView* ViewAt(QWidget* w) const;
    bool InMenuBar(QWidget* w) const;
    // A view replaced its widget (a text box that became multi-line).
    void Rebind(QWidget* old, QWidget* now, ControlView* view);
    // The control of a view was destroyed: the view is retired (kept until the
    // window goes, as it may be on the stack).
    void Retire(const forms::Control* c);
    // The model's form is gone or unloaded: stop following it.
    void Detach();
    void SyncGeometry();
    void SyncFlags();
    // The access keys of the menu bar's visible, enabled titles (for Alt+letter).
    bool IsMenuAccessKey(int keyCode) const;

    QEventLoop* modalLoop = nullptr;
    bool shownHookPending = false;

    // FormObserver
    void FormPropertyChanged(forms::Form&, forms::Prop p) override;
    void ControlAdded(forms::Form&, forms::Control& c) override;
    void MenuAdded(forms::Form&, forms::Menu&) override;
    void MenuChanged(forms::Form&, forms::Menu& m, forms::Prop p) override;
    void FocusChanged(forms::Form&, forms::Control* from, forms::Control* to) override;
    void FormDestroyed(forms::Form&) override;

  protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    void AddView(forms::Control& c);
    void BuildMenuBar();
    void SyncMenu(forms::Menu& m);
    void SyncColors();
    void LayoutChildren();
    int MenuBarPixels() const;

    HostImpl& host_;
    forms::Form* form_;
    QWidget* client_;
    QPointer<QMenuBar> menuBar_;
    std::map<const forms::Control*, std::unique_ptr<ControlView>> views_;
    std::map<const QWidget*, ControlView*> byWidget_;
    std::vector<std::unique_ptr<ControlView>> retired_;
    std::map<const forms::Menu*, QAction*> actions_;
};

// Builds the actions of a menu's items into a Qt menu; each action's data is the
// forms::Menu it stands for.
void FillMenu(QMenu& qmenu, forms::Menu& menu, std::map<const forms::Menu*, QAction*>* actions);
QString ActionText(const forms::Menu& menu);
void ApplyMenuState(QAction& action, const forms::Menu& menu);

class HostImpl : public QObject {
  public:
    HostImpl();
    ~HostImpl() override;

    FormWindow* Find(const forms::Form& form) const;
    FormWindow& Ensure(forms::Form& form);
    void Drop(forms::Form& form);
    void Show(forms::Form& form, forms::Form* owner, bool modal);
    void Hidden(forms::Form& form);
    void RunShownHook(FormWindow& w);
    QWidget* ActiveWindowOrNull() const;

    bool eventFilter(QObject* obj, QEvent* e) override;

    std::function<void(forms::Form&)> shownHook;
    std::function<void(QDialog&)> boxHook;
    forms::MousePointer pointer = forms::MousePointer::Default;
    int overrideCursors = 0;
    QEventLoop* mainLoop = nullptr;
    std::map<forms::Timer*, std::unique_ptr<QTimer>> timers;
    std::unique_ptr<forms::ControlObserver> timerWatcher;

  private:
    bool OnKey(FormWindow& w, QWidget* target, QKeyEvent& e);
    bool OnMouse(FormWindow& w, QWidget* target, QMouseEvent& e);
    // Hands an event to the widget as if the host were not there.
    void Deliver(QWidget* target, QEvent& e, ControlView* view);
    std::map<const forms::Form*, QPointer<FormWindow>> windows_;
    const QEvent* delivering_ = nullptr;     // the event being handed on to its widget
    ControlView* deliveringView_ = nullptr;  // and the view it belongs to
    // Where the last button went down: the form's window and control (nullptr for
    // the form itself), and whether the model refused the focus there.
    QPointer<FormWindow> pressWindow_;
    const forms::Control* pressControl_ = nullptr;
    bool pressRefused_ = false;
    unsigned long pressGesture_ = 0;  // the press's gesture, which its release goes on with
    bool afterDoubleClick_ = false;
};

}  // namespace qtui
