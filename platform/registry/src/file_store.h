#pragma once
// One root's file on disk with its cached tree: shared-locked reads that reload
// when another process replaced the file, exclusive-locked writes that re-read,
// apply and replace the file atomically.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tree.h"

namespace reg::detail {

class RootFile {
  public:
    RootFile(std::filesystem::path dir, std::string fileName);
    ~RootFile();
    RootFile(const RootFile&) = delete;
    RootFile& operator=(const RootFile&) = delete;

    // Runs f over the current tree under a shared lock; returns f's code, or the
    // store's own failure (1015 corrupt file, 1016 I/O failure).
    long Read(const std::function<long(const Tree&)>& f);
    // Runs f over the current tree under an exclusive lock. When f returns 0 and
    // sets *changed, the tree is written back before the lock is released.
    long Write(const std::function<long(Tree&, bool* changed)>& f);

  private:
    long Refresh();
    long Persist();
    void Forget();
    void Hold(int fd);  // keeps fd open as the tree's file, with its identity

    std::filesystem::path dir_;
    std::string fileName_;
    std::filesystem::path path_;  // dir_ / fileName_
    Tree tree_;
    bool loaded_ = false;
    bool present_ = false;  // the file existed when the tree was read
    int heldFd_ = -1;       // the file the tree came from, kept open so its identity is stable
    dev_t heldDev_ = 0;     // its device and inode, read when it was opened
    ino_t heldIno_ = 0;
};

}  // namespace reg::detail
