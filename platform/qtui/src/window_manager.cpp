#include "window_manager.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace qtui {
namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : XCB_ATOM_NONE;
    std::free(r);
    return atom;
}

// The window a window's _NET_SUPPORTING_WM_CHECK names (XCB_WINDOW_NONE when none).
xcb_window_t Check(xcb_connection_t* c, xcb_window_t w, xcb_atom_t check) {
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t named = XCB_WINDOW_NONE;
    if (r && r->type == XCB_ATOM_WINDOW && r->format == 32 && xcb_get_property_value_length(r) >= 4)
        named = *static_cast<xcb_window_t*>(xcb_get_property_value(r));
    std::free(r);
    return named;
}

xcb_connection_t* Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Whether the window manager holds the window: its WM_STATE says Normal or Iconic (a
// manager deletes it, or sets Withdrawn, when it lets the window go).
bool Managed(xcb_connection_t* c, xcb_window_t w) {
    const xcb_atom_t state = Atom(c, "WM_STATE");
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, state, state, 0, 1), nullptr);
    bool managed = false;
    if (r && r->format == 32 && xcb_get_property_value_length(r) >= 4)
        managed = *static_cast<uint32_t*>(xcb_get_property_value(r)) != 0;
    std::free(r);
    return managed;
}

// The X window NoteHidden saw hidden, kept on the widget until it is shown again.
constexpr const char* kHidden = "tekalHiddenWindow";

// The window the host last made active: the one a box comes from when the box opens
// before the system has told Qt which window is active (a box right after another).
QPointer<QWidget> g_activated;

}  // namespace

bool HasWindowManager() {
    xcb_connection_t* c = Connection();
    if (!c) return true;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen) return true;
    const xcb_atom_t check = Atom(c, "_NET_SUPPORTING_WM_CHECK");
    if (check == XCB_ATOM_NONE) return false;
    // The manager's own window names itself; a stale property names a gone window.
    const xcb_window_t wm = Check(c, screen->root, check);
    return wm != XCB_WINDOW_NONE && Check(c, wm, check) == wm;
}

void ShowMaximized(QWidget& window) {
    window.showMaximized();
    if (HasWindowManager()) return;
    if (QScreen* s = window.screen()) window.setGeometry(s->availableGeometry());
}

void Activate(QWidget& window) {
    window.activateWindow();
    g_activated = &window;
}

// Polls until the manager holds the window (or no longer does), at most 300 ms.
void AwaitState(xcb_connection_t* c, xcb_window_t w, bool managed) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (Managed(c, w) != managed && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void AwaitManaged(QWidget& window) {
    xcb_connection_t* c = Connection();
    if (!c || !window.isVisible() || !window.testAttribute(Qt::WA_WState_Created) ||
        !HasWindowManager())
        return;
    AwaitState(c, static_cast<xcb_window_t>(window.winId()), true);
}

void NoteHidden(QWidget& window) {
    if (!Connection() || !window.testAttribute(Qt::WA_WState_Created) || !HasWindowManager())
        return;
    window.setProperty(kHidden, static_cast<qulonglong>(window.winId()));
}

void AwaitWithdrawn(QWidget& window) {
    const QVariant noted = window.property(kHidden);
    if (!noted.isValid()) return;
    window.setProperty(kHidden, QVariant());
    xcb_connection_t* c = Connection();
    const auto w = static_cast<xcb_window_t>(window.winId());
    // A window made anew since (its flags changed) is a new one to the manager.
    if (c && noted.toULongLong() == w) AwaitState(c, w, false);
}

FocusReturn::FocusReturn() : window_(QApplication::activeWindow()) {
    // A hidden active window is a box just closed, which Qt has not yet been told of.
    if ((!window_ || !window_->isVisible()) && g_activated && g_activated->isVisible())
        window_ = g_activated;
}

FocusReturn::~FocusReturn() {
    if (!window_ || !window_->isVisible() || HasWindowManager()) return;
    Activate(*window_);
}

}  // namespace qtui
