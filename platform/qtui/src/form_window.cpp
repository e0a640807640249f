// The window of a form: its frame, menu bar and client area, kept in step with the
// model's form, and the window events that become the model's gestures.
#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QWindow>

#include "convert.h"
#include "fonts.h"
#include "host_impl.h"
#include "window_manager.h"

namespace qtui {

using forms::Prop;

// The order matters. client_ must exist before BuildMenuBar, which can end in LayoutChildren, and
// before AddView, which uses it as the default parent. SyncGeometry comes last because the
// window's height includes the finished menu bar.
FormWindow::FormWindow(HostImpl& host, forms::Form& form)
    : QWidget(nullptr, Qt::Window), host_(host), form_(&form) {
    setObjectName(Q(form.Name()));
    // NoFocus keeps Tab and mouse clicks from focusing the window or the client area; FocusChanged
    // can still focus the window by calling setFocus.
    setFocusPolicy(Qt::NoFocus);
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    client_->setFocusPolicy(Qt::NoFocus);
    // A plain child widget does not paint its palette's window colour unless asked to, and
    // SyncColors relies on that colour being painted.
    client_->setAutoFillBackground(true);
    form.AddObserver(this);
    BuildMenuBar();
    for (forms::Control* c : form.Controls()) AddView(*c);
    SyncFlags();
    SyncColors();
    setWindowTitle(Q(form.Caption()));
    setFont(MakeFont(form.Font()));
    SyncGeometry();
}

// Detaching first lets each view in views_ release its control and stops the model's notifications
// before the views are destroyed.
FormWindow::~FormWindow() {
    Detach();
    views_.clear();
    retired_.clear();
}

// Cuts the tie to the model, whether the form or the window goes first. A second call returns at
// once because form_ is null by then, and the same null is what the event handlers and model
// callbacks test before they touch the form.
void FormWindow::Detach() {
    if (!form_) return;
    form_->RemoveObserver(this);
    for (auto& [control, view] : views_) view->DetachControl();
    form_ = nullptr;
    actions_.clear();
    // Ends the nested event loop of a modal form, which would otherwise go on waiting for a form
    // that is gone.
    if (modalLoop) modalLoop->quit();
}

ControlView* FormWindow::ViewOf(const forms::Control* c) const {
    auto it = views_.find(c);
    return it == views_.end() ? nullptr : it->second.get();
}

// Climbs from w through its parents and returns the view of the nearest registered widget, so an
// inner part of a composite widget leads to the view that owns it. The client area and the window
// itself give null.
ControlView* FormWindow::ViewAt(QWidget* w) const {
    for (QWidget* x = w; x && x != this; x = x->parentWidget()) {
        auto it = byWidget_.find(x);
        if (it != byWidget_.end()) return it->second;
    }
    return nullptr;
}

bool FormWindow::InMenuBar(QWidget* w) const {
    for (QWidget* x = w; x && x != this; x = x->parentWidget()) {
        if (x == menuBar_) return true;
    }
    return false;
}

// Moves a view's entry to a replacement widget; with a null replacement the old entry is just
// removed.
void FormWindow::Rebind(QWidget* old, QWidget* now, ControlView* view) {
    byWidget_.erase(old);
    if (now) byWidget_[now] = view;
}

// Takes a view out of both lookups but keeps the object in retired_, so a call still running
// inside the view does not lose it. The widget entry has to go as well, because byWidget_ holds
// plain pointers.
void FormWindow::Retire(const forms::Control* c) {
    auto it = views_.find(c);
    if (it == views_.end()) return;
    if (QWidget* w = it->second->Widget()) byWidget_.erase(w);
    retired_.push_back(std::move(it->second));
    views_.erase(it);
}

void FormWindow::AddView(forms::Control& c) {
    // A control that already has a view is left alone, so adding it twice does no harm.
    if (views_.count(&c)) return;
    QWidget* parent = client_;
    // A control goes inside its container only if the container's view already exists and offers a
    // parent widget; otherwise it lands directly on the client area.
    if (ControlView* box = ViewOf(c.Container()); box && box->ChildParent()) {
        parent = box->ChildParent();
    }
    auto view = MakeView(*this, c);
    ControlView* raw = view.get();
    // The view is registered before Create runs, so ViewOf can already find it during creation.
    views_[&c] = std::move(view);
    raw->Create(parent);
    // Create can leave a view without a widget, as ExternalView does when no maker is registered
    // for the kind.
    if (raw->Widget()) byWidget_[raw->Widget()] = raw;
    // The parts of a user control are not among the form's controls.
    if (c.GetKind() == forms::Kind::UserControl) {
        for (forms::Control* part : c.Children()) AddView(*part);
    }
}

// ---- Geometry and appearance ---------------------------------------------------------

int FormWindow::MenuBarPixels() const {
    // isHidden reads the bar's own flag. isVisible would be false until the window is shown, and
    // the bar's height would be missing from the first layout.
    return (menuBar_ && !menuBar_->isHidden()) ? menuBar_->sizeHint().height() : 0;
}

// Sizes the window from the model's client area plus the menu bar. For example, 4500 by 3000 twips
// gives 300 by 200 pixels, and a visible bar of 25 pixels makes the window 225 high.
void FormWindow::SyncGeometry() {
    if (!form_) return;
    const int w = Px(form_->ScaleWidth());
    const int h = Px(form_->ScaleHeight()) + MenuBarPixels();
    const bool fixed = form_->BorderStyle() != forms::FormBorder::Sizable &&
                       form_->BorderStyle() != forms::FormBorder::SizableToolWindow;
    const bool maximised = form_->WindowState() == forms::WindowState::Maximized;
    if (fixed) {
        setFixedSize(w, h);
    } else {
        // Lifts the limits an earlier setFixedSize may have left, in case the border style has
        // changed to a sizable one.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (!maximised && size() != QSize(w, h)) resize(w, h);
    }
    // While maximised, the window manager decides place and size, so the model's values are not
    // applied.
    if (!maximised) {
        const QPoint at(Px(form_->Left()), Px(form_->Top()));
        if (pos() != at) move(at);
    }
    LayoutChildren();
}

void FormWindow::LayoutChildren() {
    const int bar = MenuBarPixels();
    if (menuBar_) menuBar_->setGeometry(0, 0, width(), bar);
    // The height is held at zero when the window is shorter than its menu bar. Docked views follow
    // below because they need the client area's new size.
    client_->setGeometry(0, bar, width(), std::max(0, height() - bar));
    for (auto& [control, view] : views_)
        if (view->Docked()) view->SyncGeometry();
}

void FormWindow::SyncFlags() {
    if (!form_) return;
    using B = forms::FormBorder;
    Qt::WindowFlags flags = Qt::Window;
    if (form_->IsModal()) flags = Qt::Dialog;
    switch (form_->BorderStyle()) {
        case B::None:
            flags |= Qt::FramelessWindowHint;
            break;
        case B::FixedToolWindow:
        case B::SizableToolWindow:
            // Plain assignment: the tool window type replaces Window or Dialog, for a modal form
            // too.
            flags = Qt::Tool;
            break;
        default:
            break;
    }
    if (form_->BorderStyle() != B::None) {
        // CustomizeWindowHint turns off Qt's default title bar hints, so just the buttons added
        // here are requested.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (form_->ControlBox()) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            const bool sizable = form_->BorderStyle() == B::Sizable;
            if (form_->MinButton() && sizable) flags |= Qt::WindowMinimizeButtonHint;
            if (form_->MaxButton() && sizable) flags |= Qt::WindowMaximizeButtonHint;
        }
    }
    // Changing the flags hides the window, so it is done only on a real difference, and a window
    // that was on screen is shown again afterwards.
    if (windowFlags() != flags) {
        const bool shown = isVisible();
        if (shown) AwaitManaged(*this);
        setWindowFlags(flags);  // hides the window
        if (shown) {
            NoteHidden(*this);
            AwaitWithdrawn(*this);
            show();
        }
    }
    const QPixmap icon = LoadPicture(form_->Icon());
    setWindowIcon(icon.isNull() ? QIcon() : QIcon(icon));
    const bool wasEnabled = isEnabled();
    setEnabled(form_->Enabled());
    // Qt drops the focus inside a window it disables; enabled again, the model's focused
    // control takes it back.
    if (!wasEnabled && isEnabled()) {
        if (ControlView* v = ViewOf(form_->FocusedControl()); v && v->Widget())
            v->Widget()->setFocus(Qt::OtherFocusReason);
    }
    if (form_->MousePointer() == forms::MousePointer::Default) {
        unsetCursor();
    } else {
        setCursor(form_->MousePointer() == forms::MousePointer::Hourglass ? Qt::WaitCursor
                                                                          : Qt::ArrowCursor);
    }
}

void FormWindow::SyncColors() {
    if (!form_) return;
    QPalette pal = client_->palette();
    // Only the client area's palette changes; child widgets that set no window colour of their own
    // inherit it.
    pal.setColor(QPalette::Window, ToQColor(form_->BackColor()));
    client_->setPalette(pal);
}

// ---- Menus ----------------------------------------------------------------------------

void FormWindow::BuildMenuBar() {
    // The stored actions belong to the old bar, so they are forgotten before it goes. deleteLater
    // keeps the old bar alive until control returns to the event loop, as this rebuild may run
    // inside a click on one of its own actions.
    actions_.clear();
    if (menuBar_) {
        menuBar_->hide();
        menuBar_->deleteLater();
        menuBar_ = nullptr;
    }
    if (!form_ || form_->MenuBar().empty()) return;
    auto* bar = new QMenuBar(this);
    // Keeps the bar inside the window on platforms with a global menu bar, since MenuBarPixels
    // counts its height there.
    bar->setNativeMenuBar(false);
    bool anyVisible = false;
    for (forms::Menu* top : form_->MenuBar()) {
        QAction* action = nullptr;
        if (!top->Items().empty()) {
            QMenu* menu = bar->addMenu(Q(top->Caption()));
            FillMenu(*menu, *top, &actions_);
            action = menu->menuAction();
        } else {
            action = bar->addAction(QString());
        }
        action->setData(QVariant::fromValue(static_cast<void*>(top)));
        ApplyMenuState(*action, *top);
        actions_[top] = action;
        anyVisible = anyVisible || top->Visible();
    }
    for (auto& [menu, action] : actions_) {
        // Separators and menus with items get no click handler; choosing a menu with items just
        // opens it.
        if (menu->IsSeparator() || !menu->Items().empty()) continue;
        const forms::Menu* item = menu;
        QObject::connect(action, &QAction::triggered, this, [this, item] {
            // The click can unload the form, so form_ is tested again afterwards. SyncMenu looks
            // the action up anew because the click may also have rebuilt the bar.
            if (!form_) return;
            Guarded([item] { const_cast<forms::Menu*>(item)->UserClick(); });
            // A check item shows the model's mark, whatever Qt toggled.
            if (form_) SyncMenu(*const_cast<forms::Menu*>(item));
        });
    }
    menuBar_ = bar;
    // With no visible top menu the bar stays hidden and takes no height.
    bar->setVisible(anyVisible);
    LayoutChildren();
}

void FormWindow::SyncMenu(forms::Menu& m) {
    auto it = actions_.find(&m);
    if (it != actions_.end()) ApplyMenuState(*it->second, m);
}

bool FormWindow::IsMenuAccessKey(int keyCode) const {
    if (!form_ || !menuBar_ || menuBar_->isHidden()) return false;
    for (const forms::Menu* top : form_->MenuBar()) {
        if (top->IsAvailable() && forms::AccessKey(top->Caption()) == keyCode) return true;
    }
    return false;
}

// ---- Following the model ------------------------------------------------------------------

void FormWindow::FormPropertyChanged(forms::Form&, Prop p) {
    if (!form_) return;
    switch (p) {
        case Prop::Caption:
            setWindowTitle(Q(form_->Caption()));
            break;
        case Prop::Geometry:
            SyncGeometry();
            break;
        case Prop::BackColor:
            SyncColors();
            break;
        case Prop::Font:
            setFont(MakeFont(form_->Font()));
            break;
        case Prop::WindowState:
            // A hidden window is left as it is.
            if (isVisible()) {
                if (form_->WindowState() == forms::WindowState::Maximized) {
                    ShowMaximized(*this);
                } else if (form_->WindowState() == forms::WindowState::Minimized) {
                    showMinimized();
                } else {
                    showNormal();
                    // SyncGeometry skips size and position while the form is maximised, so they
                    // are applied on the return to normal.
                    SyncGeometry();
                }
            }
            break;
        // Other properties may affect the flags, icon, enabled state or cursor. Geometry follows
        // because the border style decides whether the size is fixed.
        default:
            SyncFlags();
            SyncGeometry();
            break;
    }
}

void FormWindow::ControlAdded(forms::Form&, forms::Control& c) {
    if (form_) AddView(c);
}

void FormWindow::MenuAdded(forms::Form&, forms::Menu&) {
    if (!form_) return;
    BuildMenuBar();
    SyncGeometry();
}

void FormWindow::MenuChanged(forms::Form&, forms::Menu& m, Prop p) {
    if (!form_) return;
    // A changed item list, or a menu that has no action yet, needs a new bar; other changes update
    // the existing action.
    if (p == Prop::Items || !actions_.count(&m)) {
        BuildMenuBar();
        SyncGeometry();
        return;
    }
    SyncMenu(m);
    if (p == Prop::Visible && !m.Parent() && menuBar_) {
        bool anyVisible = false;
        for (const forms::Menu* top : form_->MenuBar()) anyVisible = anyVisible || top->Visible();
        // Equal values mean a mismatch: a hidden bar with a visible menu, or a shown bar without
        // one. Hiding the last top menu gives false on both sides, so the bar is hidden and the
        // window shrinks by its height.
        if (menuBar_->isHidden() == anyVisible) {
            menuBar_->setVisible(anyVisible);
            SyncGeometry();
        }
    }
}

void FormWindow::FocusChanged(forms::Form&, forms::Control*, forms::Control* to) {
    if (!form_) return;
    ControlView* v = ViewOf(to);
    if (v && v->Widget()) {
        v->Widget()->setFocus(Qt::OtherFocusReason);
    } else {
        // With no target widget the window itself takes the focus, so that the previous control
        // loses it.
        setFocus(Qt::OtherFocusReason);
    }
}

void FormWindow::FormDestroyed(forms::Form&) {
    // Detach clears form_, so the pointer is kept for Drop, which comes last.
    forms::Form* gone = form_;
    Detach();
    if (gone) host_.Drop(*gone);
}

// ---- Window events ------------------------------------------------------------------------

void FormWindow::closeEvent(QCloseEvent* e) {
    // The window closes only when the model unloads (or hides) the form.
    e->ignore();
    if (!form_) return;
    forms::Form* f = form_;
    Guarded([f] { f->UserClose(); });
}

void FormWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    LayoutChildren();
    if (!form_ || !isVisible()) return;
    const int clientW = width();
    const int clientH = std::max(0, height() - MenuBarPixels());
    // Comparing in pixels filters out resizes made by SyncGeometry and keeps rounding from
    // reaching the model: a width of 4507 twips shows as 300 pixels, which would convert back to
    // 4500.
    if (clientW == Px(form_->ScaleWidth()) && clientH == Px(form_->ScaleHeight())) return;
    // The user (or the window manager, maximising) resized the window.
    const int outerW = Twips(clientW) + (form_->Width() - form_->ScaleWidth());
    // The model expects outer sizes, so its own difference between outer and client size is added.
    // With Height 3400 and ScaleHeight 3000, a client height of 220 pixels becomes 3300 + 400 =
    // 3700 twips.
    const int outerH = Twips(clientH) + (form_->Height() - form_->ScaleHeight());
    forms::Form* f = form_;
    Guarded([f, outerW, outerH] { f->UserResized(outerW, outerH); });
    LayoutChildren();
}

void FormWindow::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    // The position of a maximised window is not reported, so the form keeps its normal Left and
    // Top.
    if (!form_ || !isVisible() || isMaximized()) return;
    const QPoint at = pos();
    if (at == QPoint(Px(form_->Left()), Px(form_->Top()))) return;
    if (!form_->Moveable()) {
        // Puts an immovable form back. The move event this causes matches the model's position and
        // stops at the comparison above.
        move(Px(form_->Left()), Px(form_->Top()));
        return;
    }
    forms::Form* f = form_;
    Guarded([f, at] { f->UserMoved(Twips(at.x()), Twips(at.y())); });
}

void FormWindow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (!form_) return;
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        forms::Form* f = form_;
        Guarded([f] { f->HostActivated(); });
    } else if (e->type() == QEvent::WindowStateChange) {
        const auto state = isMaximized()   ? forms::WindowState::Maximized
                           : isMinimized() ? forms::WindowState::Minimized
                                           : forms::WindowState::Normal;
        // A state change that came from the model already matches it and is not sent back.
        if (state != form_->WindowState()) {
            forms::Form* f = form_;
            Guarded([f, state] { f->SetWindowState(state); });
        }
    }
}

}  // namespace qtui
