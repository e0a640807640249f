#pragma once
// The tariff control's trace files. A name is made as the control always made it (the
// trace folder and the file name joined as they stand, "C:\" + "listas.trc"); of that
// only the last name counts, and the file lives in the Tekal folder's owner-only trace
// directory ("C:\temp" + "listas.trc" is "templistas.trc" there).
#include <cstdio>
#include <filesystem>
#include <string>

namespace arancel {

// The path in the trace directory for folder + name.
std::string TracePath(const std::string& folder, const std::string& name);
// The same in `dir`, the trace directory already looked up (for several files at once).
std::string TracePath(const std::filesystem::path& dir, const std::string& folder,
                      const std::string& name);

// A trace file opened for writing ("w": emptied) or appending ("a"), owner-only.
// Texts are written in Windows-1252, as the files always were.
class TraceFile {
  public:
    TraceFile(const std::string& path, bool append);
    ~TraceFile();
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;
    bool IsOpen() const { return f_ != nullptr; }
    void Write(const std::string& utf8);
    void Close();

  private:
    std::FILE* f_ = nullptr;
};

// Creates (or empties) the file; false when it cannot be created. An empty file is left
// untouched.
bool EmptyTraceFile(const std::string& path);

}  // namespace arancel
