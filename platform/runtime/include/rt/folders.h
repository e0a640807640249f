#pragma once
// The Tekal folder: everything of one installation lives below it.
// TEKAL_ROOT places it; otherwise $XDG_DATA_HOME/tekal, else ~/.local/share/tekal.
#include <filesystem>

namespace rt::folders {

std::filesystem::path Root();      // created on first use
std::filesystem::path Registry();  // the registry store's files
std::filesystem::path Data();      // the embedded database
std::filesystem::path Install();   // the default installation folder (EXE)
std::filesystem::path Output();    // default TekalOut
std::filesystem::path Backup();    // default BAK
std::filesystem::path Trace();     // trace and log files, owner-only permissions
std::filesystem::path Work();      // work folders of backup and restore, owner only

// The registry folder's path, not created: for reads, which find no file there when it
// does not exist; the store creates it (owner only) before its first write.
std::filesystem::path RegistryPath();

// Tests and tools that change TEKAL_ROOT in-process call this to forget the cache.
void Reset();

}  // namespace rt::folders
