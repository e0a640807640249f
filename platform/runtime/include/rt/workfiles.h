#pragma once
// Work files and folders of one process: named "<head><pid>.XXXXXX" after the process that
// made them and held under a lock while it lives, so that what a killed process left is
// found and removed later without touching what a running one still uses.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace rt::work {

// The mkstemp/mkdtemp pattern of an entry of this process in `folder`.
std::string Pattern(const std::filesystem::path& folder, std::string_view head);

// Marks fd's entry as in use until fd is closed (an exclusive lock); false when the lock
// could not be taken.
bool Hold(int fd);

// Removes the entries of `folder` named "<head><pid>.<six characters>" for which `ours(head)`
// holds, a file or a folder with all it holds, once their process has ended and nobody holds
// their lock. An entry of a process that still runs (or of this one) stays, and so does a
// symbolic link. Returns how many it removed.
size_t RemoveAbandoned(const std::filesystem::path& folder,
                       const std::function<bool(std::string_view head)>& ours);

// A folder of this process in `parent` (created when missing, owner only), named
// `head` + pid + ".XXXXXX" and held while the object lives; removed with everything in it
// when the object ends, whatever way it ends. Raises 75 when it cannot be made.
class Folder {
  public:
    Folder(const std::filesystem::path& parent, std::string_view head);
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
    int fd_ = -1;
};

}  // namespace rt::work
