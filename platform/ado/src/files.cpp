#include "files.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

namespace ado::detail {

namespace {

bool Sync(const std::filesystem::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    const int e = errno;
    ::close(fd);
    errno = e;
    return ok;
}

}  // namespace

bool MoveIntoPlace(const std::filesystem::path& from, const std::filesystem::path& to,
                   bool replace) {
    if (!Sync(from, O_RDONLY)) return false;
    int rc = -1;
    if (!replace) {
        rc = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
        // A file system without the flag: callers hold a lock for the name and have
        // found it free, so a plain rename is safe there.
        if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) replace = true;
    }
    if (replace) rc = ::rename(from.c_str(), to.c_str());
    if (rc != 0) return false;
    // The rename lasts only once the folder's entry is on disk too; the file is in place
    // either way, so a folder that cannot be flushed is not a failure.
    const std::filesystem::path folder = to.has_parent_path() ? to.parent_path() : ".";
    const int e = errno;
    Sync(folder, O_RDONLY | O_DIRECTORY);
    errno = e;
    return true;
}

FileLock::FileLock(const std::filesystem::path& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno != EINTR) {
            error_ = errno;
            return;
        }
    }
    locked_ = true;
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace ado::detail
