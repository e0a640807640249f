/*
 * Builds the paths of trace files and writes or empties those files. TracePath reduces a folder
 * and a name to one file name inside a directory, and the result is what TraceFile and
 * EmptyTraceFile open. TraceFile takes UTF-8 and stores Windows-1252; if opening fails it holds no
 * stream, and Write and Close then do nothing.
 */
#include "arancel/trace_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "rt/encoding.h"
#include "rt/folders.h"

namespace arancel {

std::string TracePath(const std::string& folder, const std::string& name) {
    return TracePath(rt::folders::Trace(), folder, name);
}

std::string TracePath(const std::filesystem::path& dir, const std::string& folder,
                      const std::string& name) {
    std::string joined = folder + name;
    // Either slash separates, and no separator is added in the join: "C:\temp" and "listas.trc"
    // give "templistas.trc".
    const size_t slash = joined.find_last_of("/\\");
    if (slash != std::string::npos) joined = joined.substr(slash + 1);
    if (joined.empty() || joined == "." || joined == "..") joined = name;
    return (dir / joined).string();
}

TraceFile::TraceFile(const std::string& path, bool append) {
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    const int fd = ::open(path.c_str(), flags, 0600);
    if (fd < 0) return;
    f_ = ::fdopen(fd, append ? "a" : "w");
    // A failed fdopen leaves the descriptor with its caller; after success fclose closes it.
    if (f_ == nullptr) ::close(fd);
}

TraceFile::~TraceFile() {
    Close();
}

void TraceFile::Write(const std::string& utf8) {
    if (f_ == nullptr) return;
    const std::string bytes = rt::Utf8ToCp1252(utf8);
    std::fwrite(bytes.data(), 1, bytes.size(), f_);
}

void TraceFile::Close() {
    if (f_ != nullptr) std::fclose(f_);
    // Cleared so that the destructor's Close after an explicit one does nothing.
    f_ = nullptr;
}

bool EmptyTraceFile(const std::string& path) {
    // A file that is already empty is left as it is: every call empties the same files,
    // and most calls find them so; one look spares opening and truncating each.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0) return true;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

}  // namespace arancel
