// The Qt host: forms shown in Qt windows, Qt's input turned into the model's
// gestures, and the host services (message and input boxes, file dialogs, the
// message loop, the pointer, the screen and text metrics).
#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QInputDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QWindow>
#include <cstdio>
#include <optional>

#include "convert.h"
#include "fonts.h"
#include "host_impl.h"
#include "keys.h"
#include "msgbox.h"
#include "qtui/qt_host.h"
#include "rt/action.h"
#include "rt/error.h"
#include "window_manager.h"

namespace qtui {

// The message is logged to stderr before the box opens, because the box blocks until it is
// answered. An rt::Error gets its own box and returns, so the lines after the try block run just
// for other standard exceptions.
void Guarded(const std::function<void()>& fn) {
    // Each event handed to the program is one broker's action.
    const rt::UserAction action;
    QString text;
    try {
        fn();
        return;
    } catch (const rt::Error& e) {
        // The program's error box, which says what to check.
        std::fprintf(stderr, "tekal: unhandled error in an event handler: Error: %ld (%s)\n",
                     static_cast<long>(e.Number()), e.Description().c_str());
        forms::ErrorBox(e);
        return;
    } catch (const std::exception& e) {
        text = QStringLiteral("Error: %1").arg(QString::fromUtf8(e.what()));
    }
    std::fprintf(stderr, "tekal: unhandled error in an event handler: %s\n",
                 text.toUtf8().constData());
    RunMessageBox(QApplication::activeWindow(), text, forms::mb::Critical, Q(forms::AppTitle()));
}

namespace {

// Buttons outside these three give 0, which OnMouse takes as a press to swallow without telling
// the model.
int ButtonOf(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton:
            return forms::button::Left;
        case Qt::RightButton:
            return forms::button::Right;
        case Qt::MiddleButton:
            return forms::button::Middle;
        default:
            return 0;
    }
}

// Watches the timers the host runs, to stop them when their control goes away.
class TimerWatcher : public forms::ControlObserver {
  public:
    explicit TimerWatcher(HostImpl& host) : host_(host) {}
    void ControlDestroyed(forms::Control& c) override {
        // The pointer serves just as a map key here. The control is being destroyed, so nothing
        // may be called through it.
        auto it = host_.timers.find(static_cast<forms::Timer*>(&c));
        if (it == host_.timers.end()) return;
        it->second->stop();
        // The control may be destroyed by its own Timer event, while this QTimer is still emitting
        // timeout. Ownership is therefore released and the deletion left to the event loop;
        // erasing the entry while it still owned the timer would delete it on the spot.
        it->second.release()->deleteLater();
        host_.timers.erase(it);
    }

  private:
    HostImpl& host_;
};

QApplication& EnsureApplication(int* argc, char** argv) {
    // An application object that already exists is reused, and the arguments are then ignored.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these
    // defaults are static and not locals of the call.
    static int defaultArgc = 1;
    static char defaultName[] = "tekal";
    static char* defaultArgv[] = {defaultName, nullptr};
    if (!argc) {
        argc = &defaultArgc;
        argv = defaultArgv;
    }
    // Owned for the rest of the process: Qt allows one application object.
    return *new QApplication(*argc, argv);
}

}  // namespace

// ---- HostImpl ------------------------------------------------------------------------------

HostImpl::HostImpl() : timerWatcher(std::make_unique<TimerWatcher>(*this)) {
    InstallFontSubstitutions();
    // One font for all the program draws: what has no font of its own (drop-down menus,
    // message boxes, the input box, tool tips) takes the forms' default one.
    QApplication::setFont(MakeFont(forms::Font{}));
    // The text of a disabled control in the system grey-text colour, dark enough to be
    // read on the grey of a disabled box (the style's own is a light grey); on the
    // style's button face and on a disabled list's grey selection, a grey that reads
    // at 4.5:1 there.
    QPalette palette = QApplication::palette();
    for (auto role : {QPalette::Text, QPalette::WindowText})
        palette.setColor(QPalette::Disabled, role, ToQColor(kSysGrayText));
    // Each role gets a grey worked out from the background it is drawn on, here the button face
    // and below the disabled highlight colour.
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, DisabledTextOnFace(palette));
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText,
                     DisabledTextOn(palette.color(QPalette::Disabled, QPalette::Highlight)));
    QApplication::setPalette(palette);
    // Hiding the last window must not end the program, since a loaded form may be shown again.
    // Drop ends the main loop instead, once no form is loaded.
    QApplication::setQuitOnLastWindowClosed(false);
    // Installed on the application, the filter sees the events of every widget before the widget
    // does. That is how the model hears of a key or press first.
    qApp->installEventFilter(this);
}

HostImpl::~HostImpl() {
    qApp->removeEventFilter(this);
    // The timers left in the map still have living controls, because TimerWatcher removes an entry
    // when its control dies. They must forget the watcher now, before it is destroyed with this
    // object.
    for (auto& [timer, qtimer] : timers) timer->RemoveObserver(timerWatcher.get());
    timers.clear();
    for (auto& [form, window] : windows_) delete window.data();
    while (overrideCursors-- > 0) QApplication::restoreOverrideCursor();
}

// The result is nullptr both for a form that never had a window and for one whose window Qt has
// already deleted, as the QPointer then reads as null.
FormWindow* HostImpl::Find(const forms::Form& form) const {
    auto it = windows_.find(&form);
    return it == windows_.end() ? nullptr : it->second.data();
}

// An entry whose window has died counts as missing and is overwritten with a new window.
FormWindow& HostImpl::Ensure(forms::Form& form) {
    if (FormWindow* w = Find(form)) return *w;
    auto* w = new FormWindow(*this, form);
    windows_[&form] = w;
    return *w;
}

void HostImpl::Drop(forms::Form& form) {
    auto it = windows_.find(&form);
    if (it == windows_.end()) return;
    QPointer<FormWindow> w = it->second;
    // The entry goes first, so that whatever Detach or hide sets off already finds no window for
    // this form.
    windows_.erase(it);
    if (!w) return;
    w->Detach();
    w->hide();
    // Not deleted at once: the window may be in the middle of handling an event.
    w->deleteLater();
    // Unloading the last form ends the innermost Exec with code 0. Forms that are loaded but
    // hidden keep it running.
    if (mainLoop && forms::LoadedForms().empty()) mainLoop->exit(0);
}

void HostImpl::Show(forms::Form& form, forms::Form* owner, bool modal) {
    // Taken before this window is made active: the window a modal one comes from.
    std::optional<FocusReturn> back;
    if (modal) back.emplace();
    FormWindow& w = Ensure(form);
    // Showing and activating run event handlers, and a modal show runs a whole event loop. The
    // window may be deleted meanwhile, so the code after the loop goes through this guard and not
    // through w.
    QPointer<FormWindow> guard(&w);
    w.SyncFlags();
    w.SyncGeometry();
    // Qt applies a change of modality only when a window is next shown, so it is set before the
    // show and left alone on a visible window.
    if (!w.isVisible()) w.setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    if (owner) {
        if (FormWindow* ow = Find(*owner)) {
            // windowHandle() stays null until the native window exists, and winId() forces its
            // creation. Without these two calls a first show could not be tied to its owner.
            w.winId();
            ow->winId();
            if (w.windowHandle() && ow->windowHandle()) {
                w.windowHandle()->setTransientParent(ow->windowHandle());
            }
        }
    }
    if (!w.isVisible()) AwaitWithdrawn(w);
    switch (form.WindowState()) {
        case forms::WindowState::Maximized:
            ShowMaximized(w);
            break;
        case forms::WindowState::Minimized:
            w.showMinimized();
            break;
        default:
            w.show();
            break;
    }
    w.raise();
    Activate(w);
    // The hook runs from the event loop, after this call has got past showing the window. The
    // pending flag folds several shows in a row into one hook call, and with the window as the
    // timer's context the call is dropped if the window is deleted first.
    if (shownHook && !w.shownHookPending) {
        w.shownHookPending = true;
        QTimer::singleShot(0, &w, [this, guard] {
            if (!guard) return;
            guard->shownHookPending = false;
            // The form is looked up again because it may have been hidden or unloaded between the
            // show and this callback.
            forms::Form* f = guard->Form();
            if (f && f->Visible() && shownHook) {
                // A copy is called, so the hook may replace itself through SetShownHook while it
                // runs.
                auto hook = shownHook;
                Guarded([&] { hook(*f); });
            }
        });
    }
    if (!modal) return;
    QEventLoop loop;
    w.modalLoop = &loop;
    // A handler run during the show may already have hidden or unloaded the form. Its quit would
    // have come before the loop started, and exec() would then wait for one that never comes.
    if (form.IsLoaded() && form.Visible()) loop.exec();
    if (guard) {
        // The loop is a local of this call, so the window must not keep a pointer to it after the
        // return.
        guard->modalLoop = nullptr;
        if (!guard->isVisible()) guard->setWindowModality(Qt::NonModal);
    }
}

// Hiding is what ends a modal show: quitting modalLoop lets the Show call that is waiting in it
// return to its caller.
void HostImpl::Hidden(forms::Form& form) {
    FormWindow* w = Find(form);
    if (!w) return;
    // Read before hide(), since the two window manager steps apply only to a window that was
    // really on screen.
    const bool shown = w->isVisible();
    if (shown) AwaitManaged(*w);
    w->hide();
    if (shown) NoteHidden(*w);
    w->setWindowModality(Qt::NonModal);
    if (w->modalLoop) w->modalLoop->quit();
}

QWidget* HostImpl::ActiveWindowOrNull() const {
    // An open modal dialog comes first, so a box raised from inside it gets that dialog as its
    // parent and not the form beneath.
    if (QWidget* m = QApplication::activeModalWidget()) return m;
    return QApplication::activeWindow();
}

// ---- Input ----------------------------------------------------------------------------------

void HostImpl::Deliver(QWidget* target, QEvent& e, ControlView* view) {
    // sendEvent passes through eventFilter again, and delivering_ is how the filter recognises the
    // event and lets it through. The outer values are kept and put back because a widget may open
    // a box while handling the event, and input arriving in that nested loop can be delivered in
    // turn.
    const QEvent* outer = delivering_;
    ControlView* outerView = deliveringView_;
    delivering_ = &e;
    deliveringView_ = view;
    QCoreApplication::sendEvent(target, &e);
    delivering_ = outer;
    deliveringView_ = outerView;
}

// Returning true stops an event here; returning false lets Qt carry on with it. Input for windows
// that are not a FormWindow, such as message boxes and file dialogs, and input in the menu bar is
// left to Qt.
bool HostImpl::eventFilter(QObject* obj, QEvent* e) {
    const QEvent::Type type = e->type();
    const bool key =
        type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                       type == QEvent::MouseButtonDblClick;
    if ((!key && !mouse && type != QEvent::InputMethod) || e == delivering_) return false;
    auto* target = qobject_cast<QWidget*>(obj);
    if (!target) return false;
    auto* window = dynamic_cast<FormWindow*>(target->window());
    if (!window || !window->Form() || window->InMenuBar(target)) return false;
    // A widget that takes its own input gets it, unless the program is busy.
    if (ControlView* v = window->ViewAt(target); v && v->OwnsInput()) return forms::IsBusy();
    if (key) return OnKey(*window, target, *static_cast<QKeyEvent*>(e));
    if (mouse) return OnMouse(*window, target, *static_cast<QMouseEvent*>(e));
    // Text composed by an input method arrives as characters typed.
    QPointer<FormWindow> guard(window);
    const forms::OneGesture press;
    // Only committed text counts. The provisional text shown while composing is not reported to
    // the model.
    const QString text = static_cast<QInputMethodEvent*>(e)->commitString();
    // Splitting into UCS-4 makes a character outside the basic plane one key press and not two
    // surrogate halves. The form is checked for each character, as the handler of one may unload
    // it before the next.
    for (char32_t c : text.toUcs4()) {
        if (!guard || !guard->Form()) break;
        forms::Form* form = guard->Form();
        Guarded([form, c] { form->UserKeyPress(CodeOfChar(c)); });
    }
    return true;
}

bool HostImpl::OnKey(FormWindow& w, QWidget* target, QKeyEvent& e) {
    forms::Form* form = w.Form();
    // A code of 0 means that the model has no code for the key. Key down and key up are then
    // skipped, though the characters it types are still reported.
    const int code = KeyCodeOf(e.key(), e.modifiers() & Qt::KeypadModifier);
    const int shiftState = ShiftOf(e.modifiers());
    // Qt asks with ShortcutOverride before it treats a key as a shortcut. Accepting it makes Qt
    // send an ordinary KeyPress, which comes back here. Alt+F with a menu title on F returns false
    // and opens the menu; Ctrl+Alt+F is accepted and goes to the model.
    if (e.type() == QEvent::ShortcutOverride) {
        // Alt and the access key of a menu title open that menu, as Qt's menu bar
        // does it; every other key comes to the model as a key press.
        if ((shiftState & forms::shift::Alt) && !(shiftState & forms::shift::Ctrl) &&
            w.IsMenuAccessKey(code)) {
            return false;
        }
        e.accept();
        return true;
    }
    const bool altKey = e.key() == Qt::Key_Alt || e.key() == Qt::Key_AltGr;
    if (e.type() == QEvent::KeyRelease) {
        if (code) Guarded([form, code, shiftState] { form->UserKeyUp(code, shiftState); });
        // The release of Alt goes on to Qt, because the menu bar needs both the press and the
        // release to follow the key.
        return !altKey;
    }
    QPointer<FormWindow> guard(&w);
    const forms::OneGesture press;  // the key, what it types and the button it presses
    // Once the keyboard is used, the style draws the focus of buttons, boxes and tabs.
    w.setAttribute(Qt::WA_KeyboardFocusChange);
    if (ControlView* focused = w.ViewOf(form->FocusedControl())) focused->BeforeKey();
    bool used = false;
    // used is set only when the handler completes. If it throws, Guarded shows the error and the
    // key goes on as not used.
    if (code) Guarded([&] { used = form->UserKeyDown(code, shiftState); });
    // The handler may have unloaded the form or closed its window, so neither form nor w may be
    // touched before this check. It is repeated after each call into the program.
    if (!guard || !guard->Form()) return true;
    if (altKey) return false;  // the menu bar follows Alt on its own
    if (used) return true;
    // One key can give several character codes or none, and each is a separate key press event in
    // the model.
    for (int ch : KeyPressCodes(e.key(), e.modifiers(), e.text())) {
        Guarded([form, ch] { form->UserKeyPress(ch); });
        if (!guard || !guard->Form()) return true;
    }
    // What the focused control's widget still does with the key (caret moves the
    // model leaves to the editor, list navigation, clipboard).
    ControlView* view = w.ViewOf(form->FocusedControl());
    // The view is looked up again because the handlers may have moved the focus. PassKeyToWidget
    // can itself run program code, which is why the guard is tested after it and before the
    // delivery.
    if (view && view->Widget() && view->PassKeyToWidget(e) && guard && guard->Form()) {
        Deliver(target, e, view);
    }
    // The key counts as handled even when no one used it, so Qt does not offer it to the parent
    // widgets and report it to the model again.
    return true;
}

bool HostImpl::OnMouse(FormWindow& w, QWidget* target, QMouseEvent& e) {
    forms::Form* form = w.Form();
    ControlView* view = w.ViewAt(target);
    // A press a widget left unhandled travels up to its parents; the model hears it once.
    if (view && view == deliveringView_) return false;
    forms::Control* c = view ? view->Control() : nullptr;
    // The view outlives its control, so a null control here means the control was destroyed while
    // its widget was still there to be clicked.
    if (view && !c) return true;  // a control that is going away
    const int button = ButtonOf(e.button());
    if (button == 0) return true;
    const int shiftState = ShiftOf(e.modifiers());
    // Positions are relative to the control's own widget, even when the event hit a child inside
    // it, such as the viewport of a list. For the form itself they are relative to the client
    // area, below the menu bar.
    QWidget* anchor = (view && view->Widget()) ? view->Widget() : w.Client();
    const QPoint local = anchor->mapFromGlobal(e.globalPosition().toPoint());
    const int x = Twips(local.x());
    const int y = Twips(local.y());
    const bool inside = anchor->rect().contains(local);
    QPointer<FormWindow> guard(&w);
    // Says whether c, view and the form may still be used after program code has run. The order
    // matters: the window is tested first because it owns the views, and c is only looked up as a
    // key, never dereferenced. A retired view stays in memory as long as its window, so reading
    // its control is valid.
    auto alive = [&] {
        return guard && guard->Form() && (!c || guard->ViewOf(c) == view) && view->Control();
    };

    if (!c) {
        // The form's own area.
        if (e.type() == QEvent::MouseButtonPress) {
            pressWindow_ = &w;
            pressControl_ = nullptr;
            pressRefused_ = false;
            afterDoubleClick_ = false;
            const forms::OneGesture press;
            Guarded([=] { form->UserMouseDown(button, shiftState, x, y); });
            pressGesture_ = press.Number();
        } else if (e.type() == QEvent::MouseButtonRelease) {
            // Taking up the number of the press puts the release and its click in the same gesture
            // as the press.
            const forms::OneGesture release(pressGesture_);
            // Worked out before MouseUp is raised, as that handler may run an event loop in which
            // another press changes these fields. A click needs the left button, a press that
            // began on this form's bare area and a release still inside it.
            const bool click = pressWindow_ == &w && !pressControl_ && !afterDoubleClick_ &&
                               button == forms::button::Left && inside;
            Guarded([=] { form->UserMouseUp(button, shiftState, x, y); });
            if (click && guard && guard->Form()) Guarded([form] { form->UserClickForm(); });
            afterDoubleClick_ = false;
        } else {
            // Qt sends press, release, double click, release. The model gets MouseDown, MouseUp,
            // Click, DblClick, MouseUp: the flag keeps the last release from raising a second
            // Click.
            afterDoubleClick_ = true;
            const forms::OneGesture press;
            if (button == forms::button::Left) Guarded([form] { form->UserDblClickForm(); });
            pressGesture_ = press.Number();
        }
        return true;
    }

    switch (e.type()) {
        case QEvent::MouseButtonPress: {
            // The press is recorded before any handler runs, so that the release can be matched to
            // it even when this case returns early.
            pressWindow_ = &w;
            pressControl_ = c;
            pressRefused_ = false;
            afterDoubleClick_ = false;
            pressGesture_ = 0;
            if (!c->IsEnabledInContext()) return true;
            // The press, its release and the click they make are one gesture.
            const forms::OneGesture press;
            // The focus moves first, through the model's validation: a refused
            // validation keeps it where it was and the press goes nowhere.
            if (c->TakesFocus() && !c->HasFocus() && c->CanFocus()) {
                bool moved = false;
                Guarded([&] { moved = c->UserFocus(); });
                // Stored before the early returns below, since moving the focus has already run
                // handlers under this gesture.
                pressGesture_ = press.Number();
                if (!alive()) return true;
                if (!moved) {
                    // The flag makes the matching release vanish too, so the control gets neither
                    // MouseUp nor Click for a press that it never saw.
                    pressRefused_ = true;
                    return true;
                }
            }
            Guarded([=] { c->UserMouseDown(button, shiftState, x, y); });
            pressGesture_ = press.Number();
            if (!alive()) return true;
            // The middle button would paste the X selection into an editor.
            if (view->NativeMouse() && e.button() != Qt::MiddleButton) Deliver(target, e, view);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            // A release counts only for the control on which the press began. If a handler opened
            // another window in between, or the press was refused, it is swallowed.
            if (pressRefused_ || pressWindow_ != &w || pressControl_ != c) {
                pressRefused_ = false;
                return true;
            }
            // The state is copied and cleared before MouseUp is raised, since a handler that runs
            // an event loop may receive a new press that sets these fields afresh.
            const bool wasDouble = afterDoubleClick_;
            afterDoubleClick_ = false;
            pressControl_ = nullptr;
            const forms::OneGesture release(pressGesture_);
            Guarded([=] { c->UserMouseUp(button, shiftState, x, y); });
            if (!alive()) return true;
            // The widget gets the release after the model has heard MouseUp. A button widget emits
            // its click during this delivery, so Click follows MouseUp.
            if (view->NativeMouse() && e.button() != Qt::MiddleButton) Deliver(target, e, view);
            if (!alive()) return true;
            // Runs after the delivery, when the widget has settled its own selection or tick and
            // the view can report it.
            view->AfterRelease();
            if (!alive()) return true;
            // Just for views whose widget has no click of its own; for the others a Click raised
            // here would be a second one. Dragging off the control before letting go cancels the
            // click.
            if (view->RaisesOwnClick() && !wasDouble && inside && button == forms::button::Left) {
                Guarded([c] { c->UserClick(); });
            }
            return true;
        }
        default: {  // double click: stands for the second press
            pressWindow_ = &w;
            pressControl_ = c;
            pressRefused_ = false;
            afterDoubleClick_ = true;
            const forms::OneGesture press;
            if (view->NativeMouse() && e.button() != Qt::MiddleButton) Deliver(target, e, view);
            // The delivery may have run the program's handlers through the widget's signals, so c
            // is checked again before it is used.
            if (!alive()) return true;
            if (view->RaisesOwnClick() && button == forms::button::Left) {
                Guarded([c] { c->UserDblClick(); });
            }
            pressGesture_ = press.Number();
            return true;
        }
    }
}

// ---- QtHost -------------------------------------------------------------------------------

QtHost::QtHost(int& argc, char** argv) {
    // The application object must exist before HostImpl is built, because its constructor sets
    // fonts and the palette and installs the event filter on it. The caller's argc and argv must
    // live as long as the application.
    EnsureApplication(&argc, argv);
    impl_ = std::make_unique<HostImpl>();
    previous_ = forms::Host::SetCurrent(this);
}

QtHost::QtHost() {
    EnsureApplication(nullptr, nullptr);
    impl_ = std::make_unique<HostImpl>();
    previous_ = forms::Host::SetCurrent(this);
}

QtHost::~QtHost() {
    // The previous host is put back only if this one is still current, so that a host installed
    // later is not displaced. This comes before the implementation goes, so calls to the current
    // host no longer land here.
    if (&forms::Host::Current() == this) forms::Host::SetCurrent(previous_);
    impl_.reset();
}

int QtHost::Exec() {
    // With no form loaded, no unload would come to end the loop, so it is not entered.
    if (forms::LoadedForms().empty()) return 0;
    QEventLoop loop;
    // Exec may be nested. Quit and Drop act on the innermost loop, and the outer one becomes
    // current again when this one ends.
    QEventLoop* outer = impl_->mainLoop;
    impl_->mainLoop = &loop;
    const int code = loop.exec();
    impl_->mainLoop = outer;
    return code;
}

// The code becomes the result of Exec. Outside Exec the call does nothing.
void QtHost::Quit(int code) {
    if (impl_->mainLoop) impl_->mainLoop->exit(code);
}

void QtHost::SetShownHook(std::function<void(forms::Form&)> hook) {
    impl_->shownHook = std::move(hook);
}

void QtHost::SetBoxHook(std::function<void(QDialog&)> hook) {
    impl_->boxHook = std::move(hook);
}

QWidget* QtHost::WindowOf(const forms::Form& form) const {
    return impl_->Find(form);
}

// A control that is on no form, whose form has no window, or whose kind has no widget gives
// nullptr.
QWidget* QtHost::WidgetOf(const forms::Control& control) const {
    forms::Form* form = control.GetForm();
    FormWindow* w = form ? impl_->Find(*form) : nullptr;
    ControlView* v = w ? w->ViewOf(&control) : nullptr;
    return v ? v->Widget() : nullptr;
}

void QtHost::FormLoaded(forms::Form& form) {
    impl_->Ensure(form);
}

void QtHost::FormUnloaded(forms::Form& form) {
    impl_->Drop(form);
}

void QtHost::ShowForm(forms::Form& form, forms::Form* owner) {
    impl_->Show(form, owner, false);
}

void QtHost::ShowModal(forms::Form& form, forms::Form* owner) {
    impl_->Show(form, owner, true);
}

void QtHost::HideForm(forms::Form& form) {
    impl_->Hidden(form);
}

forms::Menu* QtHost::PopupMenu(forms::Form& form, forms::Menu& menu, std::optional<int> x,
                               std::optional<int> y) {
    FormWindow* w = impl_->Find(form);
    QMenu popup(w);
    FillMenu(popup, menu, nullptr);
    QPoint at = QCursor::pos();
    // The position is used only when both coordinates are given. It is in twips from the corner of
    // the client area; otherwise the menu opens at the mouse pointer.
    if (x && y && w) at = w->Client()->mapToGlobal(QPoint(Px(*x), Px(*y)));
    // Blocks in the menu's own event loop until an item is chosen or the menu is dismissed.
    // Dismissal gives a null action, and so a null menu.
    QAction* chosen = popup.exec(at);
    return chosen ? static_cast<forms::Menu*>(chosen->data().value<void*>()) : nullptr;
}

void QtHost::TimerChanged(forms::Timer& timer) {
    auto it = impl_->timers.find(&timer);
    if (!timer.IsRunning()) {
        if (it != impl_->timers.end()) {
            it->second->stop();
            // The timer may be stopping itself from its own Timer event.
            it->second.release()->deleteLater();
            impl_->timers.erase(it);
            // Goes with the AddObserver made when the entry was created, so the watcher follows a
            // timer exactly as long as the timer is in the map.
            timer.RemoveObserver(impl_->timerWatcher.get());
        }
        return;
    }
    if (it == impl_->timers.end()) {
        auto qtimer = std::make_unique<QTimer>();
        forms::Timer* t = &timer;
        // The raw pointer stays valid in the callback because the watcher stops the QTimer when
        // the control is destroyed.
        QObject::connect(qtimer.get(), &QTimer::timeout,
                         [t] { Guarded([t] { t->RaiseTimer(); }); });
        timer.AddObserver(impl_->timerWatcher.get());
        it = impl_->timers.emplace(&timer, std::move(qtimer)).first;
    }
    // Starting a QTimer that is already running restarts it, so a change of interval begins a full
    // new period from now.
    it->second->start(timer.Interval());
}

forms::Answer QtHost::MsgBox(const forms::MsgBoxRequest& request) {
    return RunMessageBox(impl_->ActiveWindowOrNull(), Q(request.prompt), request.buttons,
                         Q(request.title), impl_->boxHook);
}

// Cancelling gives nullopt, while accepting an empty box gives an empty string. Callers can tell
// the two apart.
std::optional<std::string> QtHost::InputBox(const forms::InputBoxRequest& request) {
    QInputDialog dialog(impl_->ActiveWindowOrNull());
    dialog.setWindowTitle(Q(request.title));
    dialog.setLabelText(Q(request.prompt));
    // By default a label guesses whether its text is rich text, so a prompt containing "<b>" would
    // lose those characters and turn bold.
    for (QLabel* label : dialog.findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
    dialog.setTextValue(Q(request.defaultText));
    dialog.setOkButtonText(QStringLiteral("Aceptar"));
    dialog.setCancelButtonText(QStringLiteral("Cancelar"));
    // Arranged before exec(), which does not return until the box is closed.
    WhenShown(dialog, impl_->boxHook);
    FocusReturn back;
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return S(dialog.textValue());
}

namespace {

// "Description|*.a;*.b|Other|*.c" as Qt's name filters "Description (*.a *.b)".
QStringList NameFilters(const std::string& filter) {
    const QStringList parts = Q(filter).split(QLatin1Char('|'));
    QStringList out;
    // The parts are taken in pairs: the example above splits into four, giving "Description (*.a
    // *.b)" and "Other (*.c)". A last part without a partner is dropped, and an empty filter gives
    // no entries.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << QStringLiteral("%1 (%2)").arg(parts[i], patterns.simplified());
    }
    return out;
}

}  // namespace

// The request carries the settings in and the answer out. It is written only after the user
// accepts, so a cancelled dialog leaves its file name and filter index as they were.
bool QtHost::FileDialog(forms::FileDialogRequest& request) {
    QFileDialog dialog(impl_->ActiveWindowOrNull(), Q(request.title), Q(request.initDir));
    // Qt's own dialog is used so that the labels set below apply; a native one may ignore them.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    const bool mustExist = !request.save && (request.flags & forms::ofn::FileMustExist);
    dialog.setFileMode(mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (request.save && !(request.flags & forms::ofn::OverwritePrompt)) {
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    }
    dialog.setLabelText(QFileDialog::Accept,
                        request.save ? QStringLiteral("Guardar") : QStringLiteral("Abrir"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Buscar en:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nombre:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
    const QStringList filters = NameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // The request counts filters from 1 and Qt's list from 0. With three filters, an index of
        // 0 is taken as 1 and selects filters[0], and an index of 7 is taken as 3 and selects
        // filters[2].
        const int index = std::clamp(request.filterIndex, 1, static_cast<int>(filters.size()));
        dialog.selectNameFilter(filters[index - 1]);
    }
    if (!request.defaultExt.empty()) dialog.setDefaultSuffix(Q(request.defaultExt));
    if (!request.fileName.empty()) dialog.selectFile(Q(request.fileName));
    FocusReturn back;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    request.fileName = S(dialog.selectedFiles().first());
    const qsizetype chosen = filters.indexOf(dialog.selectedNameFilter());
    if (chosen >= 0) request.filterIndex = static_cast<int>(chosen) + 1;
    return true;
}

void QtHost::DoEvents() {
    // Handles what is waiting and returns without waiting for more. Event handlers may run inside
    // this call, so the caller's form may be changed or unloaded when it returns.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtHost::BusyEnded() {
    // Posted, so that the activation runs after the call that waited has returned.
    QMetaObject::invokeMethod(
        impl_.get(), [] { Guarded([] { forms::RunHeldActivation(); }); }, Qt::QueuedConnection);
}

void QtHost::SetMousePointer(forms::MousePointer p) {
    if (p == impl_->pointer) return;
    // Qt stacks override cursors, so the old one is taken off before a new one goes on. Otherwise
    // each change would leave one more to restore.
    while (impl_->overrideCursors > 0) {
        QApplication::restoreOverrideCursor();
        --impl_->overrideCursors;
    }
    // Stored before the switch, because the Default case returns early.
    impl_->pointer = p;
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (p) {
        case forms::MousePointer::Default:
            // Default leaves no override, so each widget shows its own cursor again. Arrow, by
            // contrast, forces the arrow over all of them.
            return;
        case forms::MousePointer::Hourglass:
            shape = Qt::WaitCursor;
            break;
        case forms::MousePointer::Cross:
            shape = Qt::CrossCursor;
            break;
        case forms::MousePointer::IBeam:
            shape = Qt::IBeamCursor;
            break;
        case forms::MousePointer::Arrow:
            shape = Qt::ArrowCursor;
            break;
    }
    QApplication::setOverrideCursor(QCursor(shape));
    ++impl_->overrideCursors;
}

forms::MousePointer QtHost::GetMousePointer() const {
    return impl_->pointer;
}

void QtHost::Beep() {
    QApplication::beep();
}

int QtHost::ScreenWidth() const {
    const QScreen* s = QGuiApplication::primaryScreen();
    // There may be no primary screen, for example while every monitor is disconnected; a fixed
    // size then stands in.
    return Twips(s ? s->geometry().width() : 1024);
}

int QtHost::ScreenHeight() const {
    const QScreen* s = QGuiApplication::primaryScreen();
    return Twips(s ? s->geometry().height() : 768);
}

double QtHost::TextWidth(const forms::Font& font, std::string_view text) {
    // The width of the widest line, as the runtime measured text with line breaks.
    const QFont f = MakeFont(font);
    double widest = 0;
    QString all = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // Both kinds of line break count as one: "ab\r\nabcd" is measured as "ab" and "abcd", and the
    // wider of the two is returned. Without this the "\r" would be measured as part of the line.
    all.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QString& line : all.split(QLatin1Char('\n'))) {
        widest = std::max(widest, TextWidthTwips(f, line));
    }
    return widest;
}

double QtHost::TextHeight(const forms::Font& font) {
    return TextHeightTwips(MakeFont(font));
}

void SaveScreenshot(const forms::Form& form, const std::string& path) {
    auto* host = dynamic_cast<QtHost*>(&forms::Host::Current());
    QWidget* window = host ? host->WindowOf(form) : nullptr;
    if (!window) {
        rt::Raise(rt::err::kNotAvailable, "SaveScreenshot",
                  "The form " + form.Name() + " has no window in the Qt host");
    }
    // Delivers the updates and layout requests still queued, so that the picture shows the form's
    // present state.
    QCoreApplication::sendPostedEvents();
    // grab() renders the widget itself and does not copy the screen, so windows lying over the
    // form do not appear in the picture.
    const QPixmap shot = window->grab();
    if (shot.isNull() || !shot.save(Q(path), "PNG")) {
        rt::Raise(75, "SaveScreenshot", "Path/File access error: " + path);
    }
}

void SaveScreenshotWithMenu(const forms::Form& form, const std::string& menu,
                            const std::string& path) {
    auto* host = dynamic_cast<QtHost*>(&forms::Host::Current());
    QWidget* window = host ? host->WindowOf(form) : nullptr;
    if (!window) {
        rt::Raise(rt::err::kNotAvailable, "SaveScreenshotWithMenu",
                  "The form " + form.Name() + " has no window in the Qt host");
    }
    const forms::Menu* item = form.FindMenu(menu);
    QMenuBar* bar = window->findChild<QMenuBar*>();
    QAction* action = nullptr;
    // An action is matched by the forms::Menu pointer in its data, not by its caption. Only the
    // titles of the bar are searched, so an item inside a menu ends in the error below, as does a
    // form without a menu bar.
    for (QAction* a : bar ? bar->actions() : QList<QAction*>())
        if (item && a->data().value<void*>() == item) action = a;
    if (!action || !action->menu()) {
        rt::Raise(rt::err::kInvalidProcedureCall, "SaveScreenshotWithMenu",
                  "The form " + form.Name() + " has no menu " + menu + " in its menu bar");
    }
    QMenu* popup = action->menu();
    bar->setActiveAction(action);
    // popup() returns at once, where exec() would wait for the user to choose. The events
    // processed next let the menu lay itself out and appear before it is grabbed.
    popup->popup(bar->mapToGlobal(bar->actionGeometry(action).bottomLeft()));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QPixmap shot = window->grab();
    {
        // The open menu is a window of its own and is missing from the form's picture, so it is
        // painted on top. The inner block ends the painter before the pixmap is saved.
        QPainter painter(&shot);
        // The menu's place within the window: with the window at (100, 100) and the menu at (110,
        // 150) on the screen, it is drawn at (10, 50). Any part beyond the window's edge is cut
        // off.
        const QPoint at = popup->mapToGlobal(QPoint(0, 0)) - window->mapToGlobal(QPoint(0, 0));
        painter.drawPixmap(at, popup->grab());
    }
    // The menu is closed before the save is attempted, so that an error raised there does not
    // leave it open.
    popup->hide();
    bar->setActiveAction(nullptr);
    if (shot.isNull() || !shot.save(Q(path), "PNG")) {
        rt::Raise(75, "SaveScreenshotWithMenu", "Path/File access error: " + path);
    }
}

}  // namespace qtui
