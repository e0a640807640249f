// The Qt host on a bare X server: Xvfb started by the test, no window manager, as under a
// plain xvfb-run. Keys are sent to the window the X server gives the keyboard focus, as a
// user's typing goes. Skipped only where Xvfb is not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <chrono>
#include <string>

#include "qt_app.h"
#include "qtui/qt_host.h"
#include "sample_form.h"
#include "testsupport/temp_root.h"
#include "window_manager.h"
#include "xvfb_server.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the names of the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace qtui {
namespace {

class BareX : public test::HostOnX {
  protected:
    static void SetUpTestSuite() {
        static test::XvfbServer server;
        if (server.Display().empty()) return;
        ::setenv("DISPLAY", server.Display().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        test::App();
        x_ = XOpenDisplay(server.Display().c_str());
    }
    void SetUp() override {
        if (::access(test::kXvfb, X_OK) != 0) GTEST_SKIP() << test::kXvfb << " is not installed";
        ASSERT_NE(x_, nullptr) << "Xvfb did not start";
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        host_ = std::make_unique<QtHost>();
        form_ = std::make_unique<test::FSample>();
    }

    // The window the X server sends the keys to.
    static Window XFocus() {
        Window w = 0;
        int revert = 0;
        XGetInputFocus(x_, &w, &revert);
        return w;
    }
    // Waits (handling events) until the X focus is on `w`, at most two seconds.
    static bool FocusReaches(QWidget* w) {
        const Window want = static_cast<Window>(w->winId());
        for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
             std::chrono::steady_clock::now() < end;) {
            if (XFocus() == want) return true;
            QTest::qWait(10);
        }
        return XFocus() == want;
    }
    // A key typed at the keyboard: pressed and released at the X focus.
    static void Type(KeySym key) {
        XKeyEvent e{};
        e.display = x_;
        e.window = XFocus();
        e.root = DefaultRootWindow(x_);
        e.same_screen = True;
        e.keycode = XKeysymToKeycode(x_, key);
        for (int type : {KeyPress, KeyRelease}) {
            e.type = type;
            XSendEvent(x_, e.window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask,
                       reinterpret_cast<XEvent*>(&e));
        }
        XFlush(x_);
        QTest::qWait(50);
    }

    // The sample form, sizable, shown maximised; its window once on screen (null if not).
    QWidget* ShowMaximised() {
        form_->SetBorderStyle(forms::FormBorder::Sizable);
        form_->SetWindowState(forms::WindowState::Maximized);
        form_->Show();
        QWidget* w = host_->WindowOf(*form_);
        if (!w || !QTest::qWaitForWindowExposed(w)) return nullptr;
        QTest::qWait(50);
        return w;
    }

    static Display* x_;
};
Display* BareX::x_ = nullptr;

TEST_F(BareX, AMaximisedWindowTakesTheScreenItIsOn) {
    QWidget* w = ShowMaximised();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->geometry(), w->screen()->geometry());
    EXPECT_EQ(w->screen()->geometry(), QRect(0, 0, 1280, 800));
}

TEST_F(BareX, AfterABoxTheKeysReachTheFormItCameFrom) {
    form_->Show();
    QWidget* w = host_->WindowOf(*form_);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    ASSERT_TRUE(form_->txtIddt.SetFocus());
    ASSERT_TRUE(FocusReaches(w));
    Type(XK_a);
    EXPECT_EQ(form_->txtIddt.Text(), "a");
    // A box closed with its button: the keys go on to the form's field.
    const auto cierra = [](QWidget* box) {
        QTest::qWait(50);
        static_cast<QMessageBox*>(box)->defaultButton()->click();
    };
    test::WhenModal(cierra);
    forms::MsgBox("Debe ingresar un valor.", forms::mb::OKOnly);
    EXPECT_TRUE(FocusReaches(w)) << "the X focus is on window " << XFocus();
    Type(XK_b);
    EXPECT_EQ(form_->txtIddt.Text(), "ab");
    // Two boxes one after the other, the second before the form has its focus back from
    // the first (as the logon's): the keys still go back to the form.
    test::WhenModal(cierra);
    forms::MsgBox("Recuerde mantener la tarjeta dentro del lector", forms::mb::OKOnly);
    test::WhenModal(cierra);
    forms::MsgBox("Bienvenido", forms::mb::OKOnly);
    EXPECT_TRUE(FocusReaches(w)) << "the X focus is on window " << XFocus();
    Type(XK_c);
    EXPECT_EQ(form_->txtIddt.Text(), "abc");
}

TEST_F(BareX, WithAWindowManagerTheHostLeavesTheWindowsToIt) {
    // What a window manager announces: a window of its own named on the root window and
    // on itself. No manager acts on it, so whatever the host left undone stays undone.
    const Window root = DefaultRootWindow(x_);
    const Window marca = XCreateSimpleWindow(x_, root, 0, 0, 1, 1, 0, 0, 0);
    const Atom check = XInternAtom(x_, "_NET_SUPPORTING_WM_CHECK", False);
    for (Window w : {marca, root})
        XChangeProperty(x_, w, check, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&marca), 1);
    XSync(x_, False);
    EXPECT_TRUE(HasWindowManager());
    QWidget* w = ShowMaximised();
    ASSERT_NE(w, nullptr);
    EXPECT_NE(w->geometry(), w->screen()->geometry());
    XDeleteProperty(x_, root, check);
    XDestroyWindow(x_, marca);
    XSync(x_, False);
    EXPECT_FALSE(HasWindowManager());
}

}  // namespace
}  // namespace qtui
