#pragma once
// Child processes for the tests that run the database in several processes at once.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <functional>
#include <stdexcept>

namespace dbtest {

// A child process running f; its exit status is f's result, 100 for an exception.
class Child {
  public:
    explicit Child(const std::function<int()>& f) {
        pid_ = ::fork();
        if (pid_ != 0) return;
        int code = 100;
        try {
            code = f();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "child %d: %s\n", static_cast<int>(::getpid()), e.what());
        }
        ::_exit(code);
    }
    void Kill() const { ::kill(pid_, SIGKILL); }
    // The exit status, or 128 + the signal that ended it.
    int Status() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

  private:
    pid_t pid_ = -1;
};

// A pipe the children wait on; closing it lets them all go at once.
class Gate {
  public:
    Gate() {
        if (::pipe(fds_) != 0) throw std::runtime_error("pipe failed");
    }
    ~Gate() { Open(); }
    void Wait() const {
        ::close(fds_[1]);
        char c;
        [[maybe_unused]] auto n = ::read(fds_[0], &c, 1);
    }
    void Open() {
        if (fds_[1] >= 0) ::close(fds_[1]);
        fds_[1] = -1;
    }

  private:
    int fds_[2] = {-1, -1};
};

}  // namespace dbtest
