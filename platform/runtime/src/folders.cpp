/*
 * Works out one root folder from the environment, caches it under a mutex and hands out named
 * subfolders, creating most of them on request. The root stays fixed until Reset, so later changes
 * to the environment are not seen before then.
 */
#include "rt/folders.h"

#include <sys/stat.h>

#include <cstdlib>
#include <mutex>
#include <optional>

namespace fs = std::filesystem;

namespace rt::folders {
namespace {

std::mutex g_mutex;
std::optional<fs::path> g_root;
std::optional<fs::path> g_registry;  // g_root's registry folder, asked for on every read

fs::path ComputeRoot() {
    // A variable set to an empty string counts as unset.
    if (const char* r = std::getenv("TEKAL_ROOT"); r && *r) return fs::path(r);
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "tekal";
    if (const char* h = std::getenv("HOME"); h && *h)
        return fs::path(h) / ".local" / "share" / "tekal";
    return fs::temp_directory_path() / "tekal";
}

// The root, made on first use; g_mutex held.
const fs::path& RootHeld() {
    if (!g_root) {
        g_root = ComputeRoot();
        // A failure to create the folder is ignored here and the path is returned anyway.
        std::error_code ec;
        fs::create_directories(*g_root, ec);
    }
    return *g_root;
}

fs::path Sub(const char* name, fs::perms perms = fs::perms::owner_all | fs::perms::group_read |
                                                 fs::perms::group_exec) {
    // Root() takes g_mutex, which is not recursive, so Sub must not be called with it held.
    fs::path p = Root() / name;
    std::error_code ec;
    // Permissions are set only on a folder just created; an existing one keeps its own.
    if (fs::create_directories(p, ec)) fs::permissions(p, perms, ec);
    return p;
}

}  // namespace

fs::path Root() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return RootHeld();
}

fs::path Registry() {
    return Sub("registry", fs::perms::owner_all);
}
// Unlike Registry(), does not create the subfolder.
fs::path RegistryPath() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_registry) g_registry = RootHeld() / "registry";
    return *g_registry;
}
fs::path Data() {
    return Sub("data");
}
fs::path Install() {
    return Sub("EXE");
}
fs::path Output() {
    return Sub("TekalOut");
}
fs::path Backup() {
    return Sub("backup");
}
fs::path Trace() {
    return Sub("trace", fs::perms::owner_all);
}
fs::path Work() {
    return Sub("work", fs::perms::owner_all);
}

void Reset() {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Both are dropped together because the registry path derives from the root.
    g_root.reset();
    g_registry.reset();
}

}  // namespace rt::folders
