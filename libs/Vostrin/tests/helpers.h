#pragma once
// What the Vostrin tests share: a private Tekal folder, the message files of the build,
// environment settings that are undone at the end, and the separators as bytes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "testsupport/temp_root.h"
#include "vostrin/vostrin.h"

namespace vostrin_test {

// Sets environment variables for the life of the object.
class ScopedEnv {
  public:
    ScopedEnv() = default;
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv() {
        for (auto& [name, old] : saved_) {
            if (old)
                ::setenv(name.c_str(), old->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    void Set(const std::string& name, const std::string& value) {
        Remember(name);
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    void Unset(const std::string& name) {
        Remember(name);
        ::unsetenv(name.c_str());
    }

  private:
    void Remember(const std::string& name) {
        if (saved_.count(name)) return;
        const char* v = std::getenv(name.c_str());
        saved_[name] = v ? std::optional<std::string>(v) : std::nullopt;
    }
    std::map<std::string, std::optional<std::string>> saved_;
};

// A registered thread with its own Tekal folder and the build's message files.
class VostrinTest : public ::testing::Test {
  protected:
    void SetUp() override {
        env_.Set("VASK", VOSTRIN_TEST_HOME);
        for (const char* s :
             {"AGT_PORT", "TIMEOUT_READ", "TIMEOUT_READ_BLOCK", "TIMEOUT_READ_TOTAL", "LOG_FILE",
              "DEBUG_FILE", "DEBUG_APL", "IO_DEBUG_FILE", "IO_DEBUG_APL", "IO_IPADDR", "SLK_KEY1",
              "SLK_KEY2", "SLK_ALPHABET"})
            env_.Unset(std::string("VASK_") + s);
        ASSERT_EQ(EheInitThread(), 1);
    }
    void TearDown() override { EheDeInitThread(); }

    std::filesystem::path TraceDir() const { return root_.Path() / "trace"; }

    testsupport::TempRoot root_;
    ScopedEnv env_;
};

// "[F]", "[L]" and "[B]" stand for the bytes 0xC9, 0xCA and 0xCB.
inline std::string Seps(std::string s) {
    const std::pair<const char*, char> marks[] = {
        {"[F]", '\xC9'}, {"[L]", '\xCA'}, {"[B]", '\xCB'}};
    for (auto& [mark, byte] : marks)
        for (size_t p; (p = s.find(mark)) != std::string::npos;) s.replace(p, 3, 1, byte);
    return s;
}
inline constexpr char F = '\xC9';
inline constexpr char L = '\xCA';
inline constexpr char B = '\xCB';

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The records of a trace or log file: eight length digits, then that many bytes.
inline std::vector<std::string> Records(const std::filesystem::path& p) {
    std::string all = ReadFile(p);
    std::vector<std::string> out;
    for (size_t at = 0; at + 8 <= all.size();) {
        size_t n = std::stoul(all.substr(at, 8));
        out.push_back(all.substr(at + 8, n));
        at += 8 + n;
    }
    return out;
}

// Runs f on a new thread that registers with the library: settings read once per
// thread (the read time-outs) start afresh there.
template <typename F>
void OnNewThread(F f) {
    std::thread t([&] {
        EheInitThread();
        f();
        EheDeInitThread();
    });
    t.join();
}

}  // namespace vostrin_test
