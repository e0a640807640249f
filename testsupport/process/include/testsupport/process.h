#pragma once
// Child processes for the tests that race processes or kill one at a point: a child runs a
// function after fork, talks with the test over a line channel and never outlives the
// test; a gate lets several children go at the same moment.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace testsupport::process {

// How long a child may run, or keep the other side waiting, before it counts as hung.
inline constexpr std::chrono::milliseconds kDeadline = std::chrono::seconds(120);

// Exit statuses that the child's body does not choose.
inline constexpr int kCheckFailed = 1;  // a GoogleTest check failed in the child
inline constexpr int kRaised = 100;     // the body raised (its message goes to stderr)
inline constexpr int kOrphaned = 101;   // the test ended before the child started

// A child process running `body` after fork: `int body()` or `int body(Child& self)`, whose
// result is the exit status, or the same returning nothing (status 0). A check that failed
// in the child turns 0 into kCheckFailed. The child ends with _exit: no destructor, exit
// handler or leak check of the test's copy runs there. It is killed (parent-death signal)
// when the thread that made it ends, and by the destructor when still running.
class Child {
  public:
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Child>>>
    explicit Child(F&& body) {
        Start([&body](Child& self) -> int {
            if constexpr (std::is_invocable_v<F&, Child&>)
                return Run(body, self);
            else
                return Run(body);
        });
    }
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t Pid() const { return pid_; }
    void Kill() const;  // SIGKILL, at once
    void Stop() const;  // SIGSTOP: frozen, as a hung workstation would be

    // Waits for the child's end, at most `deadline`: its exit status, or 128 + the signal
    // that ended it. A child still running at the deadline fails the test and is killed.
    // Once it has ended, the same status again.
    int Wait(std::chrono::milliseconds deadline = kDeadline);

    // The line channel, used on both sides (in the child, `self` is its own end): a text
    // as one line (line ends inside it travel escaped); false when the other side has ended
    // (or left it unread for kDeadline).
    bool Send(const std::string& text) const;
    // The next text from the other side; "" once that side has ended, or said nothing
    // within `deadline`.
    std::string Receive(std::chrono::milliseconds deadline = kDeadline) const;
    // In the child: tells the test `point`, then waits there to be killed.
    [[noreturn]] void HaltAt(const std::string& point) const;

  private:
    template <class F, class... A>
    static int Run(F& body, A&... a) {
        using R = std::invoke_result_t<F&, A&...>;
        static_assert(std::is_void_v<R> || std::is_same_v<R, int>,
                      "a child's body returns its exit status (int) or nothing");
        if constexpr (std::is_void_v<R>) {
            body(a...);
            return 0;
        } else {
            return body(a...);
        }
    }
    void Start(const std::function<int(Child&)>& body);
    [[noreturn]] void RunInChild(const std::function<int(Child&)>& body, int failedBefore);
    void Close();

    pid_t pid_ = -1;
    int status_ = -1;  // once reaped
    int in_ = -1, out_ = -1;
};

// Runs the current test again, alone, in a process started anew from this test binary: a
// new program, not a fork, so nothing of this process comes along (its threads, the
// libraries it loaded, what earlier tests left behind). `env` ("NAME=value") is added to
// its environment; the test tells by it that it runs there. Its exit status (0 when the
// test passed there), or 128 + the signal that ended it; one still running at the deadline
// fails the test and is killed.
int RunTestAnew(const std::vector<std::string>& env = {},
                std::chrono::milliseconds deadline = kDeadline);

// A gate across processes, made before the children that wait at it: each child says it is
// there and waits; the test, once all have come, opens it and lets them all go at once.
class Gate {
  public:
    Gate();
    ~Gate();  // opens
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

    // In a child: says it has come, then waits until the gate opens (or the test ends).
    void Wait() const;
    // In the test: waits until `children` in all have come, at most `deadline`; false
    // (and the test fails) when fewer came.
    bool Arrived(int children, std::chrono::milliseconds deadline = kDeadline);
    void Open();

  private:
    int open_[2] = {-1, -1};     // closing [1] lets the children waiting on [0] go
    int arrived_[2] = {-1, -1};  // a byte from each child that came
    int count_ = 0;
    pid_t owner_;  // the test's process
};

}  // namespace testsupport::process
