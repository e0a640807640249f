/*
 * Makes temporary folders that carry their maker's pid in the name, and removes entries whose
 * maker is gone. Pattern builds the names that Owner takes apart, so the two must change together.
 * A Folder also tries to lock itself, and RemoveAbandoned deletes only what it can lock.
 */
#include "rt/workfiles.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "rt/error.h"

namespace fs = std::filesystem;

namespace rt::work {

namespace {

constexpr size_t kRandom = 6;  // the X's of the pattern

// The process that made an entry and the entry's head; nullopt for a name of another shape.
std::optional<std::pair<pid_t, std::string_view>> Owner(std::string_view name) {
    if (name.size() < kRandom + 3 || name[name.size() - kRandom - 1] != '.') return std::nullopt;
    const std::string_view rest = name.substr(0, name.size() - kRandom - 1);
    size_t start = rest.size();
    while (start > 0 && rest[start - 1] >= '0' && rest[start - 1] <= '9') --start;
    // Nine digits fit into pid_t. "job-1234.aB3xYz" gives 1234 and "job-"; a head must not be
    // empty or end in a digit, which would be read as part of the pid.
    if (start == 0 || start == rest.size() || rest.size() - start > 9) return std::nullopt;
    pid_t pid = 0;
    for (size_t i = start; i < rest.size(); ++i) pid = pid * 10 + (rest[i] - '0');
    if (pid <= 0) return std::nullopt;
    return std::make_pair(pid, rest.substr(0, start));
}

bool Running(pid_t pid) {
    // Signal 0 only tests whether the process exists; EPERM means that it does, under another
    // user.
    return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace

std::string Pattern(const fs::path& folder, std::string_view head) {
    return (folder /
            (std::string(head) + std::to_string(::getpid()) + "." + std::string(kRandom, 'X')))
        .string();
}

bool Hold(int fd) {
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

size_t RemoveAbandoned(const fs::path& folder,
                       const std::function<bool(std::string_view head)>& ours) {
    size_t removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const auto owner = Owner(name);
        if (!owner || !ours(owner->second) || Running(owner->first)) continue;
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) continue;  // a symbolic link, or nothing we may open
        // A lock held elsewhere shows that the entry is still in use, although its maker has
        // ended.
        if (Hold(fd)) {
            std::error_code gone;
            if (fs::remove_all(it->path(), gone) > 0) ++removed;
        }
        ::close(fd);
    }
    return removed;
}

Folder::Folder(const fs::path& parent, std::string_view head) {
    std::error_code ec;
    if (fs::create_directories(parent, ec)) fs::permissions(parent, fs::perms::owner_all, ec);
    std::string pattern = Pattern(parent, head);
    // mkdtemp writes the final name over the X's, so path_ is set only afterwards.
    if (!::mkdtemp(pattern.data()))
        Raise(75, "rt.work.Folder", "Path/File access error: " + pattern);
    path_ = pattern;
    fd_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ >= 0) Hold(fd_);
}

Folder::~Folder() {
    std::error_code ec;
    // Comes before the close, so that a lock is still held during the deletion.
    fs::remove_all(path_, ec);
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace rt::work
