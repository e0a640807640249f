#pragma once
// Files beside the database: replacing a file so that a crash or power loss leaves the
// old one or the new one whole, and a lock file for work one process at a time does.
#include <filesystem>

namespace ado::detail {

// Flushes `from` to disk, renames it to `to` and flushes the folder; false (errno
// set) when `to` was not replaced, `from` then left in place. With `replace` false a
// `to` that exists is kept (errno EEXIST).
bool MoveIntoPlace(const std::filesystem::path& from, const std::filesystem::path& to,
                   bool replace);

// An exclusive flock on a lock file (created when missing) for the life of the object.
class FileLock {
  public:
    explicit FileLock(const std::filesystem::path& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool Locked() const { return locked_; }
    int Error() const { return error_; }  // errno of the failure when not locked

  private:
    int fd_ = -1;
    int error_ = 0;
    bool locked_ = false;
};

}  // namespace ado::detail
