// Entry names, the destination folder's boundary and files published once complete.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>

#include "forms/host.h"
#include "internal.h"
#include "plemora/plemora.h"
#include "rt/workfiles.h"

namespace fs = std::filesystem;

namespace plemora::detail {

// Turns entry names into paths that stay under a destination folder, and writes files so that a
// target appears only when complete. RelativeTarget judges the text of a name, then Inside judges
// the resulting path on disk with links resolved; extraction needs both. A TempFile is created
// beside its target, filled through its descriptor and then published, or removed by its
// destructor.
std::string Texto(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf only measures and uses up its argument list, so the second pass needs
    // its own copy.
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(out.data(), out.size() + 1, format, again);
    va_end(again);
    return out;
}

void Error(const char* title, const std::string& text) {
    forms::MsgBox(text, forms::mb::OKOnly, title);
}

namespace {

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

bool HasDrive(std::string_view s) {
    // The cast matters because isalpha is undefined for negative char values.
    return s.size() >= 2 && std::isalpha(static_cast<unsigned char>(s[0])) && s[1] == ':';
}

}  // namespace

std::string StoredName(std::string_view item) {
    // The drive goes first so that the root behind it is exposed: "C:\a\b.txt" becomes "\a\b.txt",
    // then "a\b.txt".
    if (HasDrive(item)) item.remove_prefix(2);
    while (!item.empty() && IsSeparator(item.front())) item.remove_prefix(1);
    return std::string(item);
}

// A name ending in a separator, such as "docs/", gives an empty result, which is how extraction
// recognises a folder entry.
std::string_view BareName(std::string_view stored) {
    const size_t cut = stored.find_last_of("/\\");
    return cut == std::string_view::npos ? stored : stored.substr(cut + 1);
}

std::optional<fs::path> RelativeTarget(std::string_view name, bool withoutPath) {
    if (withoutPath) name = BareName(name);
    if (name.empty() || IsSeparator(name.front()) || HasDrive(name)) return std::nullopt;
    fs::path out;
    size_t start = 0;
    // The bound includes size() so that the last part is examined too. "a//./b\c" gives a/b/c,
    // while "a/../b" is refused although it would end up inside.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(start, end - start);
        if (part == "..") return std::nullopt;
        if (!part.empty() && part != ".") out /= std::string(part);
        start = end + 1;
    }
    if (out.empty()) return std::nullopt;
    return out;
}

bool Inside(const fs::path& folder, const fs::path& path) {
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(path, ec);
    if (ec) return false;
    auto f = folder.begin();
    auto p = real.begin();
    // Whole path parts are compared, not characters, so "/out2" does not count as inside "/out".
    for (; f != folder.end(); ++f, ++p)
        if (p == real.end() || *f != *p) return false;
    return p != real.end();  // the folder itself is no place for a file
}

mode_t NewFileMode() {
    static const mode_t mode = [] {
        // The umask can only be read by setting it, so it is put back at once. The result is
        // computed once per process; a mask of 022 gives 0644.
        const mode_t mask = ::umask(022);
        ::umask(mask);
        return static_cast<mode_t>(0666 & ~mask);
    }();
    return mode;
}

TempFile::TempFile(const fs::path& target) : target_(target) {
    // Using the target's own folder keeps the later rename within one file system.
    const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::string pattern = rt::work::Pattern(dir, "." + target.filename().string() + ".");
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) return;
    // Set only on success; an empty path tells the destructor there is nothing to unlink.
    path_ = pattern;
    rt::work::Hold(fd_);
}

TempFile::~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty() && !published_) ::unlink(path_.c_str());
}

bool TempFile::Publish(mode_t mode) {
    if (fd_ < 0) return false;
    // Mode and contents are settled before the rename, so the target name never refers to
    // unflushed data.
    const bool flushed = ::fchmod(fd_, mode) == 0 && ::fsync(fd_) == 0;
    const bool closed = ::close(fd_) == 0;
    // Cleared even if close failed, so the destructor does not close the descriptor again. After a
    // failure it still unlinks the temporary file.
    fd_ = -1;
    if (!flushed || !closed || std::rename(path_.c_str(), target_.c_str()) != 0) return false;
    published_ = true;
    // The folder too, so that the new name survives a power loss.
    const fs::path dir = target_.parent_path().empty() ? fs::path(".") : target_.parent_path();
    if (const int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY); d >= 0) {
        ::fsync(d);
        ::close(d);
    }
    return true;
}

}  // namespace plemora::detail

namespace plemora {

size_t RemoveAbandoned(const std::string& folder) {
    return rt::work::RemoveAbandoned(folder, [](std::string_view head) {
        return head.size() > 2 && head.front() == '.' && head.back() == '.';
    });
}

}  // namespace plemora
