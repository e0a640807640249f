// The Qt host under a window manager: Xvfb and openbox started by the test. Skipped where
// either is not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QTest>
#include <chrono>
#include <string>
#include <thread>

#include "qt_app.h"
#include "qtui/qt_host.h"
#include "sample_form.h"
#include "testsupport/temp_root.h"
#include "window_manager.h"
#include "xvfb_server.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the names of the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace qtui {
namespace {

constexpr const char* kOpenbox = "/usr/bin/openbox";

// openbox on the test's display; ends with the test process.
class Openbox {
  public:
    explicit Openbox(const std::string& display) {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::setenv("DISPLAY", display.c_str(), 1);
            ::execl(kOpenbox, "openbox", "--sm-disable", static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~Openbox() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }

  private:
    pid_t pid_ = -1;
};

class UnderAWindowManager : public test::HostOnX {
  protected:
    static void SetUpTestSuite() {
        if (::access(test::kXvfb, X_OK) != 0 || ::access(kOpenbox, X_OK) != 0) return;
        static test::XvfbServer server;
        if (server.Display().empty()) return;
        static Openbox wm(server.Display());
        ::setenv("DISPLAY", server.Display().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        test::App();
        x_ = XOpenDisplay(server.Display().c_str());
        for (int i = 0; i < 500 && !HasWindowManager(); ++i) QTest::qWait(10);
    }
    void SetUp() override {
        if (::access(test::kXvfb, X_OK) != 0 || ::access(kOpenbox, X_OK) != 0)
            GTEST_SKIP() << test::kXvfb << " or " << kOpenbox << " is not installed";
        ASSERT_NE(x_, nullptr) << "Xvfb did not start";
        ASSERT_TRUE(HasWindowManager()) << "openbox did not start";
        host_ = std::make_unique<QtHost>();
        form_ = std::make_unique<test::FSample>();
    }

    // Waits (handling events) at most two seconds until `done` holds.
    template <class F>
    static bool Within2s(F done) {
        for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
             std::chrono::steady_clock::now() < end;) {
            if (done()) return true;
            QTest::qWait(10);
        }
        return done();
    }
    static bool Managed(Window w) {
        const Atom state = XInternAtom(x_, "WM_STATE", False);
        Atom type = 0;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(x_, w, state, 0, 1, False, state, &type, &format, &n, &after, &data);
        const bool managed = data && n == 1 && *reinterpret_cast<long*>(data) != 0;
        if (data) XFree(data);
        return managed;
    }
    static bool Viewable(Window w) {
        XWindowAttributes a{};
        return XGetWindowAttributes(x_, w, &a) && a.map_state == IsViewable;
    }

    static Display* x_;
};
Display* UnderAWindowManager::x_ = nullptr;

// A form shown modeless over its owner, hidden and shown modal at once, as the packages form
// is while its list loads: the manager handled the hiding after the window was shown again,
// and without waiting for that the window stayed unmapped while modal to the program, so
// no window took a key or a click.
TEST_F(UnderAWindowManager, AFormHiddenAndShownModalAtOnceStaysOnTheScreen) {
    form_->Show();
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        test::FSample child;
        child.Show(forms::ShowMode::Modeless, form_.get());
        QWidget* w = host_->WindowOf(child);
        ASSERT_NE(w, nullptr);
        const auto id = static_cast<Window>(w->winId());
        std::this_thread::sleep_for(std::chrono::milliseconds(round % 10 * 3));
        child.Hide();
        bool shown = false;
        test::WhenModal([&](QWidget*) {
            shown = Within2s([&] { return Managed(id) && Viewable(id); });
            child.Hide();
        });
        child.Show(forms::ShowMode::Modal, form_.get());
        EXPECT_TRUE(shown);
        child.Unload();
    }
}

}  // namespace
}  // namespace qtui
