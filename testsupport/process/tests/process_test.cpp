// The race and kill tests' child processes: the status a child ends with, a hung child
// that fails the test instead of hanging it, no child outliving its test, the gate and
// the line channel.
#include "testsupport/process.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using testsupport::process::Child;
using testsupport::process::Gate;
namespace process = testsupport::process;

// The process is gone: no such process, or a zombie of another parent.
bool Gone(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    const auto paren = line.rfind(')');
    return paren != std::string::npos && line.compare(paren + 1, 3, " Z ") == 0;
}

bool GoneWithin(pid_t pid, std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!Gone(pid)) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(ProcessChild, EndsWithTheStatusOfItsBody) {
    struct Case {
        const char* name;
        std::function<int()> body;
        int status;
    };
    const std::vector<Case> cases = {
        {"its result", [] { return 7; }, 7},
        {"raised", []() -> int { throw std::runtime_error("refused"); }, process::kRaised},
        {"a check failed in it",
         [] {
             EXPECT_EQ(1, 2) << "(a child's own failure, expected)";
             return 0;
         },
         process::kCheckFailed},
        {"a signal", [] { return ::raise(SIGTERM); }, 128 + SIGTERM},
    };
    for (const Case& c : cases) {
        Child child(c.body);
        EXPECT_EQ(child.Wait(), c.status) << c.name;
        EXPECT_EQ(child.Wait(), c.status) << c.name << ", asked again";
    }
    Child nothing([](Child&) {});
    EXPECT_EQ(nothing.Wait(), 0);
}

TEST(ProcessChild, AHungChildFailsTheTestAndIsKilledAtTheDeadline) {
    Child hung([] { ::pause(); });
    int status = -1;
    EXPECT_NONFATAL_FAILURE(status = hung.Wait(50ms), "still running after 50 ms: killed");
    EXPECT_EQ(status, 128 + SIGKILL);
    EXPECT_TRUE(Gone(hung.Pid()));
}

// Set by the test below in its own process only.
int gLeftByThisProcess = 0;

// The test run again alone in a new process: what this one left is not there, the values
// given are; its status says the test passed there, and a hung one is killed.
TEST(ProcessAnew, RunsTheTestAloneInANewProcessWithTheValuesGiven) {
    const char* mode = std::getenv("PROCESS_ANEW_MODE");
    if (mode) {
        EXPECT_EQ(gLeftByThisProcess, 0);
        if (std::string(mode) == "hang") ::pause();
        EXPECT_EQ(std::string(mode), "pass");
        return;
    }
    gLeftByThisProcess = 1;
    EXPECT_EQ(process::RunTestAnew({"PROCESS_ANEW_MODE=pass"}), 0);
    int status = -1;
    EXPECT_NONFATAL_FAILURE(status = process::RunTestAnew({"PROCESS_ANEW_MODE=hang"}, 2s),
                            "still running after 2000 ms: killed");
    EXPECT_EQ(status, 128 + SIGKILL);
}

TEST(ProcessChild, NeverOutlivesItsTest) {
    pid_t left = -1;
    {
        Child running([] { ::pause(); });
        left = running.Pid();
    }
    EXPECT_TRUE(Gone(left)) << "the destructor kills a child still running";

    // A test process killed (here a child standing for it): its own children die with it.
    Child test([](Child& self) {
        Child inner([] { ::pause(); });
        self.Send(std::to_string(inner.Pid()));
        ::pause();
    });
    const std::string inner = test.Receive();
    ASSERT_FALSE(inner.empty());
    test.Kill();
    EXPECT_EQ(test.Wait(), 128 + SIGKILL);
    EXPECT_TRUE(GoneWithin(std::stoi(inner), 5s));
}

TEST(ProcessChild, TalksOverItsLineChannelAndHaltsAtAPoint) {
    Child echo([](Child& self) {
        for (std::string text; !(text = self.Receive()).empty();) self.Send("<" + text + ">");
    });
    const std::string text = "two\nlines, a back\\slash and \\n";
    echo.Send(text);
    EXPECT_EQ(echo.Receive(), "<" + text + ">");
    echo.Send("");  // an empty text ends the echo
    EXPECT_EQ(echo.Wait(), 0);
    EXPECT_EQ(echo.Receive(1s), "") << "an ended child says nothing, at once";

    Child halted([](Child& self) { self.HaltAt("half-way"); });
    EXPECT_EQ(halted.Receive(), "half-way");
    EXPECT_EQ(halted.Receive(20ms), "") << "it waits there";
    halted.Kill();
    EXPECT_EQ(halted.Wait(), 128 + SIGKILL);
}

TEST(ProcessGate, LetsTheChildrenGoOnlyOnceOpened) {
    Gate gate;
    std::vector<std::unique_ptr<Child>> children;
    for (int i = 0; i < 3; ++i) {
        children.push_back(std::make_unique<Child>([&](Child& self) {
            gate.Wait();
            self.Send("through");
        }));
    }
    ASSERT_TRUE(gate.Arrived(3));
    for (auto& c : children) EXPECT_EQ(c->Receive(20ms), "") << "still at the gate";
    gate.Open();
    for (auto& c : children) {
        EXPECT_EQ(c->Receive(), "through");
        EXPECT_EQ(c->Wait(), 0);
    }
    EXPECT_THROW(gate.Wait(), std::logic_error) << "the test never waits at its own gate";
}

TEST(ProcessGate, ReportsAChildThatNeverComes) {
    Gate gate;
    Child comes([&] { gate.Wait(); });
    Child stays([] { ::pause(); });
    bool arrived = true;
    EXPECT_NONFATAL_FAILURE(arrived = gate.Arrived(2, 100ms),
                            "1 of 2 children came to the gate within 100 ms");
    EXPECT_FALSE(arrived);
    gate.Open();
    EXPECT_EQ(comes.Wait(), 0);
}

}  // namespace
