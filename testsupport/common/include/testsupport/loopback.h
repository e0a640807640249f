#pragma once
// What the test servers on loopback share: a listening socket on 127.0.0.1 at a port of
// the system's choice, and whole sends and reads on a connection.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace testsupport {

// Listens on 127.0.0.1; sets *port. Throws std::runtime_error naming `who` on failure.
inline int ListenLoopback(int* port, const std::string& who, int backlog = 16) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error(who + ": socket failed");
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(fd, backlog) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        throw std::runtime_error(who + ": cannot listen on loopback");
    }
    *port = ntohs(addr.sin_port);
    return fd;
}

// Sends every byte; false when the peer is gone.
inline bool SendAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t k = ::send(fd, p, n, MSG_NOSIGNAL);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        p += k;
        n -= static_cast<size_t>(k);
    }
    return true;
}

// Reads exactly n bytes, giving up when the peer closes or `stopping` turns true (looked
// at every 100 ms).
inline bool ReadExactly(int fd, char* out, size_t n, const std::atomic<bool>& stopping) {
    size_t got = 0;
    while (got < n) {
        if (stopping) return false;
        ssize_t k = ::recv(fd, out + got, n - got, MSG_DONTWAIT);
        if (k > 0) {
            got += static_cast<size_t>(k);
            continue;
        }
        if (k == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) < 0 && errno != EINTR) return false;
    }
    return true;
}

}  // namespace testsupport
