#include "core/InstanciaUnica.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "rt/folders.h"

InstanciaUnica::~InstanciaUnica() {
    Suelta();
}

std::filesystem::path InstanciaUnica::Archivo() {
    return rt::folders::Root() / "Tekal.lock";
}

bool InstanciaUnica::Toma() {
    if (fd_ >= 0) return true;
    const int fd = ::open(Archivo().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void InstanciaUnica::Suelta() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}
