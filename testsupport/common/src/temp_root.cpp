#include "testsupport/temp_root.h"

#include <linux/magic.h>
#include <stdlib.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "rt/folders.h"

namespace fs = std::filesystem;

namespace testsupport {

const fs::path& MemoryFolder() {
    static const fs::path folder = [] {
        struct statfs st {};
        if (::statfs("/dev/shm", &st) == 0 && st.f_type == TMPFS_MAGIC &&
            ::access("/dev/shm", W_OK | X_OK) == 0)
            return fs::path("/dev/shm");
        return fs::path();
    }();
    return folder;
}

TempRoot::TempRoot() {
    static std::atomic<int> counter{0};
    fs::path base = MemoryFolder().empty() ? fs::temp_directory_path() : MemoryFolder();
    if (const char* b = std::getenv("TEKAL_ROOT_BASE"); b && *b) base = b;
    std::string tmpl = (base / ("tekal-test-" + std::to_string(::getpid()) + "-" +
                                std::to_string(counter++) + "-XXXXXX"))
                           .string();
    if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed: " + tmpl);
    path_ = tmpl;
    if (const char* prev = std::getenv("TEKAL_ROOT")) {
        hadPrevious_ = true;
        previous_ = prev;
    }
    ::setenv("TEKAL_ROOT", path_.c_str(), 1);
    rt::folders::Reset();
}

TempRoot::~TempRoot() {
    if (hadPrevious_)
        ::setenv("TEKAL_ROOT", previous_.c_str(), 1);
    else
        ::unsetenv("TEKAL_ROOT");
    rt::folders::Reset();
    std::error_code ec;
    fs::remove_all(path_, ec);
}

}  // namespace testsupport
