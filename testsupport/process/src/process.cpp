#include "testsupport/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

namespace testsupport::process {

namespace {

using Clock = std::chrono::steady_clock;

// The ends of pipes that only the test's side may hold: every child closes them first, so
// that a gate opens and a channel ends when the test closes its end, whatever children
// were made meanwhile.
std::mutex gMutex;
std::vector<int> gParentOnly;

void Keep(int fd) {
    std::lock_guard<std::mutex> lock(gMutex);
    gParentOnly.push_back(fd);
}

void CloseKept(int& fd) {
    if (fd < 0) return;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        gParentOnly.erase(std::remove(gParentOnly.begin(), gParentOnly.end(), fd),
                          gParentOnly.end());
    }
    ::close(fd);
    fd = -1;
}

void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

void Pipe(int fds[2]) {
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe");
}

int MsLeft(Clock::time_point end) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// Writes all of `data` before `end`; a closed other side is a false, not a SIGPIPE.
bool WriteAll(int fd, const std::string& data, Clock::time_point end) {
    sigset_t pipe, old;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipe, &old);
    bool ok = true;
    for (size_t done = 0; done < data.size();) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno == EAGAIN) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, MsLeft(end)) == 0) {
                ok = false;
                break;
            }
        } else if (n < 0 && errno != EINTR) {
            if (errno == EPIPE && !sigismember(&old, SIGPIPE)) {
                const timespec now{};
                ::sigtimedwait(&pipe, nullptr, &now);
            }
            ok = false;
            break;
        }
    }
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return ok;
}

// Failed checks of the running test so far (in the child: the test's, then its own).
int FailedChecks() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test) return 0;
    const ::testing::TestResult* result = test->result();
    int failed = 0;
    for (int i = 0; i < result->total_part_count(); ++i)
        if (result->GetTestPartResult(i).failed()) ++failed;
    return failed;
}

int StatusOf(int raw) {
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

int Reap(pid_t pid) {
    int raw = 0;
    while (::waitpid(pid, &raw, 0) < 0)
        if (errno != EINTR) return -1;
    return StatusOf(raw);
}

}  // namespace

void Child::Start(const std::function<int(Child&)>& body) {
    int toChild[2], toParent[2];
    Pipe(toChild);
    try {
        Pipe(toParent);
    } catch (...) {
        ::close(toChild[0]);
        ::close(toChild[1]);
        throw;
    }
    ::fcntl(toChild[1], F_SETFL, O_NONBLOCK);
    ::fcntl(toParent[1], F_SETFL, O_NONBLOCK);
    Keep(toChild[1]);
    Keep(toParent[0]);
    std::fflush(nullptr);  // what is buffered is written once, by the test
    // Counted here: GoogleTest's lock may be held by another thread of the test at the fork.
    const int failedBefore = FailedChecks();
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
        // Killed with the thread that made it; the test may have ended before this line.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(kOrphaned);
        // Without taking the lock: another thread of the test may have held it at the fork.
        for (int fd : gParentOnly) ::close(fd);
        gParentOnly.clear();
        in_ = toChild[0];
        out_ = toParent[1];
        RunInChild(body, failedBefore);
    }
    ::close(toChild[0]);
    ::close(toParent[1]);
    in_ = toParent[0];
    out_ = toChild[1];
    if (pid_ < 0) {
        const int error = errno;
        Close();
        throw std::system_error(error, std::generic_category(), "fork");
    }
}

void Child::RunInChild(const std::function<int(Child&)>& body, int failedBefore) {
    int status = kRaised;
    try {
        status = body(*this);
        if (status == 0 && FailedChecks() > failedBefore) status = kCheckFailed;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "child %d: %s\n", static_cast<int>(::getpid()), e.what());
    } catch (...) {
        std::fprintf(stderr, "child %d: an exception was raised\n", static_cast<int>(::getpid()));
    }
    std::fflush(nullptr);
    ::_exit(status);
}

Child::~Child() {
    if (pid_ > 0 && status_ < 0) {
        ::kill(pid_, SIGKILL);
        Reap(pid_);
    }
    Close();
}

void Child::Close() {
    CloseKept(in_);
    CloseKept(out_);
}

void Child::Kill() const {
    if (pid_ > 0 && status_ < 0) ::kill(pid_, SIGKILL);
}

void Child::Stop() const {
    if (pid_ > 0 && status_ < 0) ::kill(pid_, SIGSTOP);
}

int Child::Wait(std::chrono::milliseconds deadline) {
    if (pid_ <= 0 || status_ >= 0) return status_;
    const auto end = Clock::now() + deadline;
    // Woken at the child's end where the kernel gives a descriptor of the process, else
    // short naps that grow to 2 ms.
    const int ended = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    auto nap = std::chrono::microseconds(100);
    for (;;) {
        int raw = 0;
        const pid_t got = ::waitpid(pid_, &raw, WNOHANG);
        if (got == pid_) {
            status_ = StatusOf(raw);
            break;
        }
        if (got < 0 && errno != EINTR) {
            ADD_FAILURE() << "child " << pid_ << " cannot be waited for: " << std::strerror(errno);
            status_ = 255;
            break;
        }
        if (Clock::now() >= end) {
            ADD_FAILURE() << "child " << pid_ << " still running after " << deadline.count()
                          << " ms: killed";
            ::kill(pid_, SIGKILL);
            status_ = Reap(pid_);
            break;
        }
        if (ended >= 0) {
            pollfd p{ended, POLLIN, 0};
            ::poll(&p, 1, MsLeft(end));
        } else {
            std::this_thread::sleep_for(nap);
            nap = std::min(nap * 2, std::chrono::microseconds(2000));
        }
    }
    if (ended >= 0) ::close(ended);
    return status_;
}

int RunTestAnew(const std::vector<std::string>& env, std::chrono::milliseconds deadline) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string exe = "test";
    std::string filter =
        std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    char* argv[] = {exe.data(), filter.data(), nullptr};
    std::vector<std::string> all = env;
    for (char** e = environ; *e; ++e) all.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : all) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::fflush(nullptr);  // what is buffered is written once
    pid_t pid = 0;
    if (const int e = ::posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, envp.data());
        e != 0) {
        ADD_FAILURE() << "the test's own process cannot be started: " << std::strerror(e);
        return 255;
    }
    const auto end = Clock::now() + deadline;
    for (;;) {
        int raw = 0;
        const pid_t got = ::waitpid(pid, &raw, WNOHANG);
        if (got == pid) return StatusOf(raw);
        if (got < 0 && errno != EINTR) {
            ADD_FAILURE() << "process " << pid << " cannot be waited for: " << std::strerror(errno);
            return 255;
        }
        if (Clock::now() >= end) {
            ADD_FAILURE() << "the test's own process " << pid << " still running after "
                          << deadline.count() << " ms: killed";
            ::kill(pid, SIGKILL);
            return Reap(pid);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool Child::Send(const std::string& text) const {
    std::string line;
    for (char c : text) {
        if (c == '\n')
            line += "\\n";
        else if (c == '\\')
            line += "\\\\";
        else
            line += c;
    }
    line += '\n';
    return WriteAll(out_, line, Clock::now() + kDeadline);
}

std::string Child::Receive(std::chrono::milliseconds deadline) const {
    const auto end = Clock::now() + deadline;
    std::string line;
    bool escaped = false;
    for (;;) {
        pollfd p{in_, POLLIN, 0};
        const int ready = ::poll(&p, 1, MsLeft(end));
        if (ready < 0 && errno == EINTR) continue;
        if (ready != 1) return "";
        char c = 0;
        const ssize_t n = ::read(in_, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n != 1) return "";
        if (escaped) {
            line += c == 'n' ? '\n' : c;
            escaped = false;
        } else if (c == '\\') {
            escaped = true;
        } else if (c == '\n') {
            return line;
        } else {
            line += c;
        }
    }
}

void Child::HaltAt(const std::string& point) const {
    Send(point);
    for (;;) ::pause();
}

Gate::Gate() : owner_(::getpid()) {
    Pipe(open_);
    try {
        Pipe(arrived_);
    } catch (...) {
        CloseFd(open_[0]);
        CloseFd(open_[1]);
        throw;
    }
    Keep(open_[1]);
    Keep(arrived_[0]);
}

Gate::~Gate() {
    Open();
    CloseKept(arrived_[0]);
    CloseFd(arrived_[1]);
    CloseFd(open_[0]);
}

void Gate::Wait() const {
    if (::getpid() == owner_)  // the test holds the gate shut: it would wait for itself
        throw std::logic_error("Gate::Wait is for a child process");
    WriteAll(arrived_[1], "x", Clock::now() + kDeadline);
    char c;
    while (::read(open_[0], &c, 1) < 0 && errno == EINTR) {
    }
}

bool Gate::Arrived(int children, std::chrono::milliseconds deadline) {
    const auto end = Clock::now() + deadline;
    while (count_ < children) {
        pollfd p{arrived_[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, MsLeft(end));
        if (ready < 0 && errno == EINTR) continue;
        char got[16];
        const ssize_t n = ready == 1 ? ::read(arrived_[0], got, sizeof got) : 0;
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ADD_FAILURE() << count_ << " of " << children << " children came to the gate within "
                          << deadline.count() << " ms";
            return false;
        }
        count_ += static_cast<int>(n);
    }
    return true;
}

void Gate::Open() {
    CloseKept(open_[1]);
}

}  // namespace testsupport::process
