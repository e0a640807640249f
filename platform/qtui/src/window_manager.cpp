#include "window_manager.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>
#include <cstring>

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

// The window the host last made active: the one a box comes from when the box opens
// before the system has told Qt which window is active (a box right after another).
QPointer<QWidget> g_activated;

}  // namespace

bool HasWindowManager() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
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
