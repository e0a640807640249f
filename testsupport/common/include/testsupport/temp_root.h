#pragma once
// Gives a test its own Tekal folder: a fresh temporary directory set as TEKAL_ROOT
// for the life of the object, removed afterwards. Tests never touch the user's
// settings and can run in parallel.
#include <filesystem>
#include <string>

namespace testsupport {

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
