// The store shared by several processes: a second process sees every completed
// write, concurrent writers lose nothing, and a writer killed mid-write leaves the
// previous store whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "reg/registry.h"
#include "reg/registry_testing.h"
#include "rt/folders.h"
#include "testsupport/temp_root.h"

using namespace reg;

namespace {

// Runs f in a child process; its result is the child's exit code.
pid_t Spawn(const std::function<int()>& f) {
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(f());
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

long SetText(const std::string& path, const std::string& name, const std::string& text) {
    HKEY h = 0;
    long r = RegCreateKeyEx(HKEY_LOCAL_MACHINE, path, KEY_ALL_ACCESS, &h);
    if (r) return r;
    r = RegSetValueEx(h, name, REG_SZ, EncodeString(text));
    RegCloseKey(h);
    return r;
}

std::string GetText(const std::string& path, const std::string& name, long* code = nullptr) {
    HKEY h = 0;
    std::string data;
    long r = RegOpenKeyEx(HKEY_LOCAL_MACHINE, path, KEY_READ, &h);
    if (r == 0) {
        r = RegQueryValueEx(h, name, nullptr, &data);
        RegCloseKey(h);
    }
    if (code) *code = r;
    return DecodeString(data);
}

class RegistryProcesses : public ::testing::Test {
  protected:
    void TearDown() override {
        SetWriteHookForTests(nullptr);
        ResetForTests();
    }
    testsupport::TempRoot root_;
};

TEST_F(RegistryProcesses, AnotherProcessSeesEveryCompletedWrite) {
    ASSERT_EQ(SetText("K", "v", "first"), 0);
    ASSERT_EQ(GetText("K", "v"), "first");  // now cached in this process
    EXPECT_EQ(Wait(Spawn([] { return GetText("K", "v") == "first" ? 0 : 1; })), 0);
    EXPECT_EQ(Wait(Spawn([] { return static_cast<int>(SetText("K", "v", "second")); })), 0);
    EXPECT_EQ(GetText("K", "v"), "second");
    EXPECT_EQ(Wait(Spawn([] {
                  HKEY h = 0;
                  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, "K", KEY_WRITE, &h)) return 1;
                  return static_cast<int>(RegDeleteValue(h, "v"));
              })),
              0);
    long code = 0;
    GetText("K", "v", &code);
    EXPECT_EQ(code, ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryProcesses, ConcurrentWritersLoseNoUpdate) {
    ASSERT_EQ(SetText("K", "start", "x"), 0);
    std::vector<pid_t> children;
    for (int c = 0; c < 4; ++c) {
        children.push_back(Spawn([c] {
            for (int i = 0; i < 20; ++i)
                if (SetText("K", "c" + std::to_string(c) + "-" + std::to_string(i), "v")) return 1;
            return 0;
        }));
    }
    for (pid_t p : children) EXPECT_EQ(Wait(p), 0);
    HKEY h = 0;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "K", KEY_READ, &h), 0);
    uint32_t n = 0;
    while (RegEnumValue(h, n, nullptr) == ERROR_SUCCESS) ++n;
    EXPECT_EQ(n, 81u);
    RegCloseKey(h);
}

TEST_F(RegistryProcesses, KeyNamesHoldingABackslashSurviveAnotherProcessesWrite) {
    // Such names come only from a file: "%5C" in a key name is a backslash inside it.
    // The writer spells the escape in small letters.
    const std::string keys =
        "[Software]\n"
        "[Software\\a%5cb]\n"
        "\"v\"=\"kept\"\n"
        "[%5c]\n"
        "\"w\"=\"root key\"\n";
    std::filesystem::create_directories(rt::folders::Registry());
    std::string upper = keys;
    for (size_t p; (p = upper.find("%5c")) != std::string::npos;) upper.replace(p, 3, "%5C");
    std::ofstream(rt::folders::Registry() / "HKLM.reg") << upper;
    EXPECT_EQ(Wait(Spawn([] { return static_cast<int>(SetText("Other", "x", "y")); })), 0);

    std::ifstream in(rt::folders::Registry() / "HKLM.reg");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(keys), std::string::npos) << text;  // the same keys and values
    ResetForTests();
    long code = -1;
    EXPECT_EQ(GetText("Other", "x", &code), "y");
    EXPECT_EQ(code, ERROR_SUCCESS);  // the root is still readable
    HKEY h = 0;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software", KEY_READ, &h), 0);
    std::string name;
    EXPECT_EQ(RegEnumKeyEx(h, 0, &name), 0);
    EXPECT_EQ(name, "a\\b");  // one key, not a key "a" holding a key "b"
    EXPECT_EQ(RegEnumKeyEx(h, 1, &name), ERROR_NO_MORE_ITEMS);
    RegCloseKey(h);
}

int g_signalFd = -1;

// Tells the parent the writer reached the stage, then waits to be killed.
void StopAt(WriteStage stage, WriteStage wanted) {
    if (stage != wanted) return;
    char c = 'x';
    [[maybe_unused]] auto n = ::write(g_signalFd, &c, 1);
    while (true) ::pause();
}

void StopAtLocked(WriteStage s) {
    StopAt(s, WriteStage::Locked);
}
void StopAtTempWritten(WriteStage s) {
    StopAt(s, WriteStage::TempWritten);
}

TEST_F(RegistryProcesses, WriterKilledMidWriteLeavesPreviousStore) {
    struct Case {
        const char* name;
        WriteHook hook;
    } cases[] = {{"holding the lock", StopAtLocked},
                 {"between temporary file and rename", StopAtTempWritten}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(SetText("K", "v", "before"), 0);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        g_signalFd = fds[1];
        WriteHook hook = c.hook;
        pid_t pid = Spawn([hook] {
            SetWriteHookForTests(hook);
            SetText("K", "v", std::string(100000, 'n'));
            return 3;  // not reached: the hook waits to be killed
        });
        char got = 0;
        ASSERT_EQ(::read(fds[0], &got, 1), 1);
        ::kill(pid, SIGKILL);
        EXPECT_EQ(Wait(pid), 128 + SIGKILL);
        ::close(fds[0]);
        ::close(fds[1]);

        ResetForTests();  // read as a new process would
        EXPECT_EQ(GetText("K", "v"), "before");
        // The dead writer's lock is gone: the next write goes through.
        EXPECT_EQ(SetText("K", "v", "after"), 0);
        ResetForTests();
        EXPECT_EQ(GetText("K", "v"), "after");
    }
    EXPECT_FALSE(std::filesystem::exists(rt::folders::Registry() / "HKLM.reg.tmp"));
}

}  // namespace
