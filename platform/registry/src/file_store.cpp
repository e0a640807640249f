#include "file_store.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "reg/registry.h"
#include "reg/registry_testing.h"

namespace fs = std::filesystem;

namespace reg::detail {
WriteHook g_hook = nullptr;

namespace {

long CodeOfErrno(int e) {
    switch (e) {
        case EACCES:
        case EPERM:
        case EROFS:
            return ERROR_ACCESS_DENIED;
        case ENOMEM:
            return ERROR_NOT_ENOUGH_MEMORY;
        default:
            return ERROR_REGISTRY_IO_FAILED;
    }
}

// flock on the root's lock file for the life of the object.
class FileLock {
  public:
    FileLock(const fs::path& path, bool exclusive) {
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            error_ = errno;
            return;
        }
        while (::flock(fd_, exclusive ? LOCK_EX : LOCK_SH) != 0) {
            if (errno != EINTR) {
                error_ = errno;
                return;
            }
        }
        locked_ = true;
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    bool Locked() const { return locked_; }
    int Error() const { return error_; }

  private:
    int fd_ = -1;
    int error_ = 0;
    bool locked_ = false;
};

bool WriteAll(int fd, const std::string& s) {
    size_t done = 0;
    while (done < s.size()) {
        ssize_t n = ::write(fd, s.data() + done, s.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool ReadAll(int fd, std::string* out) {
    char buf[65536];
    while (true) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        out->append(buf, static_cast<size_t>(n));
    }
}

void RunHook(WriteStage stage) {
    if (g_hook) g_hook(stage);
}

}  // namespace

RootFile::RootFile(fs::path dir, std::string fileName)
    : dir_(std::move(dir)), fileName_(std::move(fileName)), path_(dir_ / fileName_) {}

RootFile::~RootFile() {
    Forget();
}

void RootFile::Hold(int fd) {
    heldFd_ = fd;
    struct stat held;
    if (::fstat(fd, &held) == 0) {
        heldDev_ = held.st_dev;
        heldIno_ = held.st_ino;
    } else {  // unknown: the next read loads the file again
        heldDev_ = 0;
        heldIno_ = 0;
    }
}

void RootFile::Forget() {
    if (heldFd_ >= 0) ::close(heldFd_);
    heldFd_ = -1;
    loaded_ = false;
    present_ = false;
    tree_ = Tree{};
}

long RootFile::Refresh() {
    const fs::path& path = path_;
    struct stat now;
    if (::stat(path.c_str(), &now) != 0) {
        if (errno != ENOENT) return CodeOfErrno(errno);
        if (loaded_ && !present_) return ERROR_SUCCESS;
        Forget();
        loaded_ = true;  // no file yet: an empty root
        return ERROR_SUCCESS;
    }
    // Files are only ever replaced, never changed in place, so the same inode as the
    // one held open means the same content.
    // The held file's identity was taken when it was opened (an open file keeps its
    // inode), so this costs one stat.
    if (loaded_ && present_ && heldFd_ >= 0 && heldDev_ == now.st_dev && heldIno_ == now.st_ino)
        return ERROR_SUCCESS;
    Forget();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return CodeOfErrno(errno);
    std::string text;
    if (!ReadAll(fd, &text)) {
        int e = errno;
        ::close(fd);
        return CodeOfErrno(e);
    }
    Tree tree;
    if (!Parse(text, &tree, nullptr)) {
        ::close(fd);
        return ERROR_REGISTRY_CORRUPT;
    }
    tree_ = std::move(tree);
    Hold(fd);
    loaded_ = present_ = true;
    return ERROR_SUCCESS;
}

long RootFile::Persist() {
    fs::path path = dir_ / fileName_;
    fs::path temp = dir_ / (fileName_ + ".tmp");
    // Only the holder of the exclusive lock writes the temporary file, so one fixed
    // name serves; a file left by a killed writer is simply overwritten.
    int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return CodeOfErrno(errno);
    if (!WriteAll(fd, Serialize(tree_)) || ::fsync(fd) != 0) {
        int e = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return CodeOfErrno(e);
    }
    RunHook(WriteStage::TempWritten);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int e = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return CodeOfErrno(e);
    }
    if (int dfd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    if (heldFd_ >= 0) ::close(heldFd_);
    Hold(fd);
    present_ = true;
    return ERROR_SUCCESS;
}

long RootFile::Read(const std::function<long(const Tree&)>& f) {
    // Files are only ever replaced by a rename, so a reader always sees a whole file
    // without taking the lock; the lock orders the writers.
    if (long r = Refresh()) return r;
    return f(tree_);
}

long RootFile::Write(const std::function<long(Tree&, bool*)>& f) {
    // The folder as rt::folders::Registry() makes it: readers do not create it.
    std::error_code ec;
    if (fs::create_directories(dir_, ec)) fs::permissions(dir_, fs::perms::owner_all, ec);
    FileLock lock(dir_ / (fileName_ + ".lock"), true);
    if (!lock.Locked()) return CodeOfErrno(lock.Error());
    RunHook(WriteStage::Locked);
    if (long r = Refresh()) return r;
    bool changed = false;
    long r = f(tree_, &changed);
    if (r != ERROR_SUCCESS && changed) Forget();  // undo a half-applied change
    if (r != ERROR_SUCCESS || !changed) return r;
    if (long w = Persist()) {
        Forget();  // the tree no longer matches the file: read it again next time
        return w;
    }
    return ERROR_SUCCESS;
}

}  // namespace reg::detail

namespace reg {
void SetWriteHookForTests(WriteHook hook) {
    detail::g_hook = hook;
}
}  // namespace reg
