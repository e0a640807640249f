// The socket side of the provider link. A message is text and one NUL byte; the answer
// is read into 1,000 bytes, never more, and ends at its first NUL.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "farlo/farlo.h"
#include "internal.h"
#include "vostrin/vostrin.h"

namespace farlo {
namespace {

constexpr size_t kAnswerRoom = 1000;
constexpr int kSliceMs = 100;  // how often a wait looks at the stop request

enum class Espera { Lista, Vencida, Cancelada, Error };

// Waits for the events on the socket, in slices so that a stop request is seen.
Espera Aguarda(int fd, short events, std::chrono::milliseconds total,
               const std::atomic<bool>& stop) {
    auto limite = std::chrono::steady_clock::now() + total;
    for (;;) {
        if (stop) return Espera::Cancelada;
        auto resto = std::chrono::duration_cast<std::chrono::milliseconds>(
            limite - std::chrono::steady_clock::now());
        if (resto.count() <= 0) return Espera::Vencida;
        pollfd pf{fd, events, 0};
        int n = ::poll(&pf, 1, static_cast<int>(std::min<long long>(resto.count(), kSliceMs)));
        if (n > 0) return Espera::Lista;
        if (n < 0 && errno != EINTR) return Espera::Error;
    }
}

class Socket {
  public:
    ~Socket() {
        if (fd >= 0) ::close(fd);
    }
    int fd = -1;
};

std::string ConexionProvider(long n) {
    return "[" + std::to_string(n) + "] - Conexion Provider";
}
std::string MessageProvider(long n) {
    return "[" + std::to_string(n) + "] - Message Provider(FarloMsg)";
}
const char* const kCancelado = "Operacion cancelada por el usuario";

// FarloConnect: the address is a dotted IPv4 address, or else the host's first address
// by name; keep-alive on.
bool Conecta(const std::string& host, Socket& s, Enlace& out, const std::atomic<bool>& stop) {
    out.opName = "FarloConnect()";
    const int port = SocketServicePort(kProviderService);
    if (port == 0) {
        out.code = 1;
        out.error = ConexionProvider(EAI_SERVICE);
        return false;
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (::inet_aton(host.c_str(), &addr.sin_addr) == 0) {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* res = nullptr;
        int rc = host.empty() ? EAI_NONAME : ::getaddrinfo(host.c_str(), nullptr, &hints, &res);
        if (rc != 0 || res == nullptr) {
            out.opName += host;
            out.code = 1;
            out.error = ConexionProvider(rc != 0 ? rc : EAI_NONAME);
            return false;
        }
        addr.sin_addr = reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr;
        ::freeaddrinfo(res);
    }
    auto falla = [&](int e) {
        out.code = 1;
        out.error = ConexionProvider(e);
        return false;
    };
    s.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s.fd < 0) return falla(errno);
    // Connected without blocking, so that a stop request ends the wait; the system's
    // own connect time-out applies.
    const int flags = ::fcntl(s.fd, F_GETFL);
    ::fcntl(s.fd, F_SETFL, flags | O_NONBLOCK);
    if (::connect(s.fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        if (errno != EINPROGRESS && errno != EINTR) return falla(errno);
        for (;;) {
            Espera w = Aguarda(s.fd, POLLOUT, std::chrono::hours(24), stop);
            if (w == Espera::Cancelada) {
                out.code = 1;
                out.error = kCancelado;
                return false;
            }
            if (w == Espera::Lista) break;
            if (w == Espera::Error) return falla(errno);
        }
        int soerr = 0;
        socklen_t len = sizeof soerr;
        ::getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &soerr, &len);
        if (soerr != 0) return falla(soerr);
    }
    ::fcntl(s.fd, F_SETFL, flags);
    int on = 1;
    if (::setsockopt(s.fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on) != 0) return falla(errno);
    return true;
}

// FarloMsg: sends all bytes and the NUL, then receives until a NUL arrives. A wait
// that expires, a close by the provider or a full buffer without NUL is a time-out.
void Mensaje(int fd, const std::string& message, std::chrono::seconds wait, Enlace& out,
             const std::atomic<bool>& stop) {
    out.opName = "FarloMsg()";
    const std::string bytes = message + '\0';
    for (size_t sent = 0; sent < bytes.size();) {
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out.code = 1;
            out.error = MessageProvider(errno);
            return;
        }
        sent += static_cast<size_t>(n);
    }
    char buf[kAnswerRoom];
    size_t got = 0;
    for (;;) {
        Espera w = Aguarda(fd, POLLIN, wait, stop);
        if (w == Espera::Cancelada) {
            out.code = 1;
            out.error = kCancelado;
            return;
        }
        if (w == Espera::Error) {
            out.code = 1;
            out.error = MessageProvider(errno);
            return;
        }
        ssize_t n = w == Espera::Lista ? ::recv(fd, buf + got, kAnswerRoom - got, 0) : 0;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out.code = 1;
            out.error = MessageProvider(errno);
            return;
        }
        const char* nul =
            static_cast<const char*>(std::memchr(buf + got, '\0', static_cast<size_t>(n)));
        got += static_cast<size_t>(n);
        if (nul != nullptr) {
            out.answer.assign(buf, static_cast<size_t>(nul - buf));
            return;
        }
        if (n == 0 || got == kAnswerRoom) {
            out.code = 1;
            out.error = "Time Out";
            return;
        }
    }
}

}  // namespace

Enlace Intercambio(const std::string& host, const std::string& message, std::chrono::seconds wait,
                   const std::atomic<bool>& stop) {
    Enlace out;
    Socket s;
    if (Conecta(host, s, out, stop)) Mensaje(s.fd, message, wait, out, stop);
    return out;
}

}  // namespace farlo
