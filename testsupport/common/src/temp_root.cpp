#include "testsupport/temp_root.h"

#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "rt/folders.h"

namespace fs = std::filesystem;

namespace testsupport {

TempRoot::TempRoot() {
    static std::atomic<int> counter{0};
    fs::path base = fs::temp_directory_path();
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
