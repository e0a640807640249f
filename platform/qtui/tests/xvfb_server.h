#pragma once
// Xvfb on a display of its choice, for the tests of the Qt host on X.
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "qtui/qt_host.h"
#include "sample_form.h"
#include "testsupport/temp_root.h"

namespace qtui::test {

constexpr const char* kXvfb = "/usr/bin/Xvfb";

// Xvfb on a display of its choice, with a 1280×800 screen; ends with the test process.
class XvfbServer {
  public:
    XvfbServer() {
        if (::access(kXvfb, X_OK) != 0) return;
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execl(kXvfb, "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24",
                    "-nolisten", "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string numero;
        for (char c;;) {
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, 20000) != 1 || ::read(fds[0], &c, 1) != 1 || c == '\n') break;
            numero += c;
        }
        ::close(fds[0]);
        if (!numero.empty()) display_ = ":" + numero;
    }
    ~XvfbServer() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    const std::string& Display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

// What a test of the host on X holds: a Tekal folder of its own, the host and the sample
// form, unloaded at the end.
class HostOnX : public ::testing::Test {
  protected:
    void TearDown() override {
        if (form_ && form_->IsLoaded()) form_->Unload();
        form_.reset();
        host_.reset();
    }

    testsupport::TempRoot root_;
    std::unique_ptr<QtHost> host_;
    std::unique_ptr<FSample> form_;
};

}  // namespace qtui::test
