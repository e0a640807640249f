#pragma once
// Gives a test its own Tekal folder: a fresh temporary directory set as TEKAL_ROOT
// for the life of the object, removed afterwards. Tests never touch the user's
// settings and can run in parallel. It is made in TEKAL_ROOT_BASE when set, else in the
// memory folder, else in the system's temporary directory.
#include <filesystem>
#include <string>

namespace testsupport {

// /dev/shm when it is a memory file system this process may write in, else empty: a
// test's files there cost no flushes to a disk (the embedded database's commits and a
// server's files are the costliest part of many tests on one).
const std::filesystem::path& MemoryFolder();

class TempRoot {
  public:
    TempRoot();
    ~TempRoot();
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
    std::string previous_;
    bool hadPrevious_ = false;
};

}  // namespace testsupport
