#pragma once
// What the packing and unpacking sources share: the boxes, the safe entry names and the
// files that are written under a temporary name and published once complete.
#include <sys/types.h>

#include <cstdarg>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace plemora::detail {

// printf-style text of the control's messages and listing lines.
std::string Texto(const char* format, ...) __attribute__((format(printf, 1, 2)));

// An error box: OK only, no icon.
void Error(const char* title, const std::string& text);

// The name an entry is stored under: the item without a drive ("C:") or a root ("/",
// "\"), so that extraction never reaches outside its folder.
std::string StoredName(std::string_view item);

// The bare name of an entry: the text after its last "/" or "\".
std::string_view BareName(std::string_view stored);

// Where an entry goes, relative to the destination folder: its bare name, or its stored
// name with both separators taken as folder separators. Empty when the name climbs out
// ("..") or starts at a root or a drive; a "." part or a repeated separator is dropped.
std::optional<std::filesystem::path> RelativeTarget(std::string_view name, bool withoutPath);

// Whether `path` (existing or not) stays inside `folder` once every symbolic link of its
// existing part is resolved. `folder` must be canonical.
bool Inside(const std::filesystem::path& folder, const std::filesystem::path& path);

// The permissions of a new file under the process's umask.
mode_t NewFileMode();

// A file created empty beside `target`, under a hidden temporary name of this process
// (".name.<pid>.XXXXXX", held locked while open), removed again when the object ends
// unless it was published.
class TempFile {
  public:
    explicit TempFile(const std::filesystem::path& target);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool Ok() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    const std::filesystem::path& Path() const { return path_; }
    // Flushes it to disk, gives it `mode`, closes it and renames it over the target
    // (the folder flushed too).
    bool Publish(mode_t mode);

  private:
    std::filesystem::path target_;
    std::filesystem::path path_;
    int fd_ = -1;
    bool published_ = false;
};

}  // namespace plemora::detail
