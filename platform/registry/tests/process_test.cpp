// The store shared by several processes: a second process sees every completed
// write, concurrent writers lose nothing, and a writer killed mid-write leaves the
// previous store whole.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "reg/registry.h"
#include "reg/registry_testing.h"
#include "rt/folders.h"
#include "testsupport/process.h"
#include "testsupport/temp_root.h"

using namespace reg;

namespace {

using testsupport::process::Child;

// Runs f in a child process: its result is the child's exit status.
template <class F>
int InChild(F&& f) {
    return Child(std::forward<F>(f)).Wait();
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
    EXPECT_EQ(InChild([] { return GetText("K", "v") == "first" ? 0 : 1; }), 0);
    EXPECT_EQ(InChild([] { return static_cast<int>(SetText("K", "v", "second")); }), 0);
    EXPECT_EQ(GetText("K", "v"), "second");
    EXPECT_EQ(InChild([] {
                  HKEY h = 0;
                  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, "K", KEY_WRITE, &h)) return 1;
                  return static_cast<int>(RegDeleteValue(h, "v"));
              }),
              0);
    long code = 0;
    GetText("K", "v", &code);
    EXPECT_EQ(code, ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryProcesses, ConcurrentWritersLoseNoUpdate) {
    ASSERT_EQ(SetText("K", "start", "x"), 0);
    std::vector<std::unique_ptr<Child>> children;
    for (int c = 0; c < 4; ++c) {
        children.push_back(std::make_unique<Child>([c] {
            for (int i = 0; i < 20; ++i)
                if (SetText("K", "c" + std::to_string(c) + "-" + std::to_string(i), "v")) return 1;
            return 0;
        }));
    }
    for (auto& child : children) EXPECT_EQ(child->Wait(), 0);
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
    EXPECT_EQ(InChild([] { return static_cast<int>(SetText("Other", "x", "y")); }), 0);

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

const Child* g_writer = nullptr;  // in the writer's process, its own end

// Tells the test the writer reached the stage, then waits to be killed.
void StopAt(WriteStage stage, WriteStage wanted) {
    if (stage == wanted) g_writer->HaltAt("reached");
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
        WriteHook hook = c.hook;
        Child writer([hook](const Child& self) {
            g_writer = &self;
            SetWriteHookForTests(hook);
            SetText("K", "v", std::string(100000, 'n'));
            return 3;  // not reached: the hook waits to be killed
        });
        ASSERT_EQ(writer.Receive(), "reached");
        writer.Kill();
        EXPECT_EQ(writer.Wait(), 128 + SIGKILL);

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
