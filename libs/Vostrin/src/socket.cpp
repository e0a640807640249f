// TCP sockets, reads and writes in pieces of 512 bytes with read time-outs, and the
// session packet: eight decimal digits of length, then the payload. Trace lines are
// formatted only when the I/O trace is on: most calls run without it.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "internal.h"

namespace vostrin {
namespace {

constexpr size_t kPiece = 512;
constexpr long kMaxPacket = 99999999;  // the most eight digits can state

int32_t SettingSeconds(const char* name, int32_t fallback) {
    auto v = Setting(name);
    if (!v) return fallback;
    long s = std::atol(v->c_str());  // not a number: 0 seconds
    if (s < 0) s = 0;
    if (s > 86400 * 365) s = 86400 * 365;
    return static_cast<int32_t>(s);
}

int32_t TimeoutRead() {
    Context& c = Ctx();
    if (c.timeoutRead < 0) c.timeoutRead = SettingSeconds("TIMEOUT_READ", 300);
    return c.timeoutRead;
}

int32_t TimeoutReadBlock() {
    Context& c = Ctx();
    if (c.timeoutReadBlock < 0) c.timeoutReadBlock = SettingSeconds("TIMEOUT_READ_BLOCK", 10);
    return c.timeoutReadBlock;
}

// The most one whole answer (its header and its payload) may take, however its bytes
// trickle in: an hour, room for the largest table at a slow line.
int32_t TimeoutReadTotal() {
    Context& c = Ctx();
    if (c.timeoutReadTotal < 0) c.timeoutReadTotal = SettingSeconds("TIMEOUT_READ_TOTAL", 3600);
    return c.timeoutReadTotal;
}

using Clock = std::chrono::steady_clock;

// How often a wait looks at the thread's cancel request.
constexpr auto kCancelSlice = std::chrono::milliseconds(100);

enum class Wait { Ready, TimedOut, Failed, Cancelled };

bool CancelRequested() {
    Context& c = Ctx();
    return c.cancel != nullptr && c.cancel(c.cancelArg) != 0;
}

// Polls one socket until it is ready or `until` passes; while the thread has a cancel
// request function, in short slices that ask it in between. Failed leaves errno set.
Wait PollUntil(pollfd& p, std::optional<Clock::time_point> until) {
    bool cancellable = Ctx().cancel != nullptr;
    for (;;) {
        if (CancelRequested()) return Wait::Cancelled;
        int64_t ms = -1;
        if (until) {
            auto left = std::chrono::ceil<std::chrono::milliseconds>(*until - Clock::now());
            ms = std::max<int64_t>(0, left.count());
        }
        if (cancellable && (ms < 0 || ms > kCancelSlice.count())) ms = kCancelSlice.count();
        errno = 0;
        int rc = ::poll(&p, 1, static_cast<int>(ms));
        if (rc < 0 && errno == EINTR) continue;
        if (rc < 0) return Wait::Failed;
        if (rc > 0) return Wait::Ready;
        if (until && Clock::now() >= *until) return Wait::TimedOut;
    }
}

// Room for incoming bytes. A payload buffer grows with the bytes that really arrive,
// so a peer's length never makes the client allocate more than it was sent.
struct Sink {
    char* data;
    size_t cap;
    bool grows;
    void Reserve(size_t need, size_t limit) {
        if (!grows || need <= cap) return;
        size_t next = std::min(limit, std::max({need, cap * 2, size_t{4096}}));
        data = static_cast<char*>(DmmRealloc(data, next));
        cap = next;
    }
};

// 0 when the socket is readable within the seconds given and before the answer's
// deadline, else -1 with the error recorded.
int WaitForRead(int sock, int32_t seconds, Clock::time_point deadline) {
    auto blockEnd = Clock::now() + std::chrono::seconds(seconds);
    pollfd p{sock, POLLIN, 0};
    switch (PollUntil(p, std::min(blockEnd, deadline))) {
        case Wait::Failed:
            RecordError("IO", -5, "IoWaitForRead()", {ErrnoName(errno)});
            return -1;
        case Wait::Cancelled:
            RecordError("IO", -9, "IoWaitForRead()");
            return -1;
        case Wait::TimedOut:
            RecordError("IO", deadline < blockEnd ? -8 : -6, "IoWaitForRead()");
            return -1;
        case Wait::Ready:
            break;
    }
    if ((p.revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
        RecordError("IO", -7, "IoWaitForRead()");
        return -1;
    }
    return 0;
}

// Reads pieces while each fills the whole 512 bytes asked; the bytes read, or -1.
long ReadPiece(int sock, Sink& sink, size_t got, size_t n, int32_t seconds,
               Clock::time_point deadline) {
    size_t total = 0;
    for (;;) {
        if (IoTraceOn()) IoTraceLine(Printf("File desciptor %d (IoRead)", sock));
        size_t ask = std::min(kPiece, n - got - total);
        sink.Reserve(got + total + ask, n);
        ssize_t k;
        int err;
        // Bytes already waiting are taken at once; the wait with its time-outs only
        // when none are there yet.
        if (CancelRequested()) {
            RecordError("IO", -9, "IoWaitForRead()");
            return -1;
        }
        do {
            errno = 0;
            k = ::recv(sock, sink.data + got + total, ask, MSG_DONTWAIT);
            err = errno;
        } while (k < 0 && err == EINTR);
        if (k < 0 && (err == EAGAIN || err == EWOULDBLOCK)) {
            if (WaitForRead(sock, seconds, deadline) < 0) return -1;
            do {
                errno = 0;
                k = ::recv(sock, sink.data + got + total, ask, 0);
                err = errno;
            } while (k < 0 && err == EINTR);
        }
        IoTraceLine("Hay algo para leer");
        if (IoTraceOn())
            IoTraceLine(Printf("IoRead -> leyo [%ld]   min [%d]   err [%s]", static_cast<long>(k),
                               static_cast<int>(ask), ErrnoName(err).c_str()));
        if (k > 0) total += static_cast<size_t>(k);
        if (k == static_cast<ssize_t>(kPiece)) {
            if (got + total == n) return static_cast<long>(total);
            continue;
        }
        if (k > 0) return static_cast<long>(total);
        RecordError("IO", -3, "IoRead()", {ErrnoName(err)});
        return -1;
    }
}

long ReadAll(int sock, Sink& sink, size_t n, Clock::time_point deadline) {
    if (IoTraceOn())
        IoTraceOpen("READ", Printf("%s (Read) -> Bytes [%ld]", "Inicio", static_cast<long>(n)));
    size_t got = 0;
    if (n > 0) {
        long k = ReadPiece(sock, sink, 0, n, TimeoutRead(), deadline);
        if (k < 0) {
            if (IoTraceOn()) IoTraceLine(Printf("l_result dio < 0 -> [%ld]", -1L));
            return -1;
        }
        got = static_cast<size_t>(k);
    }
    if (IoTraceOn())
        IoTraceLine(Printf("(Antes del While) Read -> leyo [%ld] bytes", static_cast<long>(got)));
    while (got < n) {
        IoTraceLine("Waiting for Reading ...");
        long k = ReadPiece(sock, sink, got, n, TimeoutReadBlock(), deadline);
        if (IoTraceOn()) IoTraceLine(Printf("Read -> [%ld] bytes", k));
        if (k < 0) return -1;
        IoTraceBytes(sink.data, got, static_cast<size_t>(k));
        got += static_cast<size_t>(k);
    }
    IoTraceClose();
    return static_cast<long>(n);
}

// Sends pieces of at most 512 bytes while each goes out whole; the bytes sent, or -1.
long WritePiece(int sock, const char* bytes, size_t n, int flags, int& err) {
    size_t sent = 0;
    ssize_t k;
    do {
        size_t chunk = std::min(kPiece, n - sent);
        do {
            errno = 0;
            k = ::send(sock, bytes + sent, chunk, MSG_NOSIGNAL | flags);
            err = errno;
        } while (k < 0 && err == EINTR);
        if (k > 0) sent += static_cast<size_t>(k);
    } while (k == static_cast<ssize_t>(kPiece) && sent < n);
    if (IoTraceOn()) IoTraceLine(Printf("File descriptor %d (IoWrite)", sock));
    if (k > 0) return static_cast<long>(sent);
    RecordError("IO", -2, "IoWrite()", {ErrnoName(err)});
    return -1;
}

// `flags` MSG_MORE holds the bytes back until the next write: a packet's header then
// leaves in one segment with its payload.
long WriteAll(int sock, const char* bytes, size_t n, int flags = 0) {
    if (IoTraceOn())
        IoTraceOpen("WRITE", Printf("%s (Write) -> Bytes [%ld]", "Inicio", static_cast<long>(n)));
    size_t written = 0;
    while (written < n) {
        IoTraceLine("Waiting for Writing ...");
        int err = 0;
        long k = WritePiece(sock, bytes + written, n - written, flags, err);
        if (IoTraceOn())
            IoTraceLine(Printf("Write -> [%ld] bytes err [%s]", k, ErrnoName(err).c_str()));
        if (k < 0) return -1;
        IoTraceBytes(bytes, written, static_cast<size_t>(k));
        written += static_cast<size_t>(k);
    }
    IoTraceClose();
    return static_cast<long>(n);
}

// Writes n bytes in pieces of at most 512 bytes, as WriteAll does, but hands the
// pieces to the system in one call: all but the last held back (as a header is for its
// payload), then the last, so that they leave together. A piece that goes out in part
// is sent on from where it stopped. False, with the error recorded, when a send fails.
bool WritePieces(int sock, const char* bytes, size_t n) {
    std::vector<iovec> pieces;
    pieces.reserve(n / kPiece + 1);
    for (size_t at = 0; at < n; at += kPiece)
        pieces.push_back({const_cast<char*>(bytes + at), std::min(kPiece, n - at)});
    std::vector<mmsghdr> msgs(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        msgs[i].msg_hdr.msg_iov = &pieces[i];
        msgs[i].msg_hdr.msg_iovlen = 1;
    }
    size_t at = 0;
    while (at < pieces.size()) {
        const bool last = at + 1 == pieces.size();
        const unsigned ask =
            last ? 1u : static_cast<unsigned>(std::min<size_t>(pieces.size() - 1 - at, 1024));
        errno = 0;
        const int k = ::sendmmsg(sock, &msgs[at], ask, MSG_NOSIGNAL | (last ? 0 : MSG_MORE));
        const int err = errno;
        if (k < 0 && err == EINTR) continue;
        if (k <= 0) {
            RecordError("IO", -2, "IoWrite()", {ErrnoName(err)});
            return false;
        }
        for (int i = 0; i < k; ++i, ++at) {
            if (msgs[at].msg_len == pieces[at].iov_len) continue;
            pieces[at].iov_base = static_cast<char*>(pieces[at].iov_base) + msgs[at].msg_len;
            pieces[at].iov_len -= msgs[at].msg_len;
            msgs[at].msg_len = 0;
            break;  // a piece sent in part ends what this call sent
        }
    }
    return true;
}

int CloseSocket(int sock) {
    if (::close(sock) != 0) {
        RecordError("IO", -1, "IoClose()", {ErrnoName(errno)});
        return -1;
    }
    return 0;
}

// One to four groups of one to three digits, each at most 255, separated by dots.
bool IsDotted(const char* host) {
    int groups = 0;
    const char* p = host;
    for (;;) {
        int digits = 0;
        int value = 0;
        while (*p >= '0' && *p <= '9') {
            value = value * 10 + (*p - '0');
            if (++digits > 3) return false;
            ++p;
        }
        if (digits == 0 || value > 255) return false;
        ++groups;
        if (*p == '\0') return groups <= 4;
        if (*p != '.' || groups == 4) return false;
        ++p;
    }
}

// A port number, or a TCP service looked up in the services database and then in the
// registry store's table of services; 0 when it is neither.
int ResolvePort(const char* port) {
    if (port == nullptr) return 0;
    long p = std::atol(port);
    if (p != 0) return p > 0 && p <= 65535 ? static_cast<int>(p) : 0;
    servent se{};
    servent* found = nullptr;
    char buf[1024];
    if (getservbyname_r(port, "tcp", &se, buf, sizeof buf, &found) == 0 && found != nullptr)
        return ntohs(static_cast<uint16_t>(found->s_port));
    return RegistryServicePort(port).value_or(0);
}

bool KeepAlive(int sock) {
    int on = 1;
    if (::setsockopt(sock, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on) != 0) return false;
    // A packet is written as header and payload: send each piece at once.
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return true;
}

thread_local std::string t_hostName;

}  // namespace
}  // namespace vostrin

using namespace vostrin;

extern "C" {

void PckSetData(PckRec* pck, const char* bytes, int32_t len) {
    if (pck == nullptr) return;
    if (bytes == nullptr) {
        pck->data = nullptr;
        pck->len = 0;
        return;
    }
    DmmFree(pck->data);
    if (len <= 0) {
        pck->data = nullptr;
        pck->len = 0;
        return;
    }
    pck->data = HeapCopy(bytes, static_cast<size_t>(len));
    pck->len = len;
}

char* PckGetData(const PckRec* pck) {
    return pck ? pck->data : nullptr;
}
int32_t PckGetLen(const PckRec* pck) {
    return pck ? pck->len : 0;
}

void PckFreeData(PckRec* pck) {
    if (pck == nullptr) return;
    DmmFree(pck->data);
    pck->data = nullptr;
    pck->len = 0;
}

PckRec* PckGetInPtr(void) {
    Context& c = Ctx();
    if (c.pckInFirst) {
        c.pckIn = PckRec{};
        c.pckInFirst = false;
    }
    return &c.pckIn;
}

PckRec* PckGetOutPtr(void) {
    Context& c = Ctx();
    if (c.pckOutFirst) {
        c.pckOut = PckRec{};
        c.pckOutFirst = false;
    }
    return &c.pckOut;
}

void SessionSet(int recvSock, int sendSock) {
    Context& c = Ctx();
    c.recvSock = recvSock;
    c.sendSock = sendSock;
}

int32_t SessionPacketSend(PckRec* pck) {
    Context& c = Ctx();
    long len = pck ? pck->len : 0;
    if (len < 0 || len > kMaxPacket || (len > 0 && pck->data == nullptr)) {
        RecordError("IO", -4, "SessionPacketSend()", {std::to_string(len)});
        return 0;
    }
    char header[16];
    std::snprintf(header, sizeof header, "%08ld", len);
    if (WriteAll(c.sendSock, header, 8, len > 0 ? MSG_MORE : 0) < 0) return 0;
    return WriteAll(c.sendSock, len > 0 ? pck->data : "", static_cast<size_t>(len)) < 0 ? 0 : 1;
}

int32_t SessionPacketsSend(PckRec* pcks, int32_t count) {
    // With the trace on, each packet goes as SessionPacketSend sends it, for its lines.
    if (IoTraceOn()) {
        for (int32_t i = 0; i < count; ++i)
            if (SessionPacketSend(pcks ? &pcks[i] : nullptr) == 0) return 0;
        return 1;
    }
    // The packets one after the other (each header, then its payload) are one write, in
    // pieces of at most 512 bytes as every write is, handed to the system in one call:
    // the same bytes in the same order, with fewer system calls and sends.
    std::string bytes;
    std::optional<long> refused;  // the length of a packet that cannot be sent
    for (int32_t i = 0; i < count; ++i) {
        PckRec* pck = pcks ? &pcks[i] : nullptr;
        const long len = pck ? pck->len : 0;
        if (len < 0 || len > kMaxPacket || (len > 0 && pck->data == nullptr)) {
            refused = len;
            break;
        }
        char header[16];
        std::snprintf(header, sizeof header, "%08ld", len);
        bytes.append(header, 8);
        if (len > 0) bytes.append(pck->data, static_cast<size_t>(len));
    }
    // What comes before a packet that cannot be sent goes out, as one at a time would.
    if (!WritePieces(Ctx().sendSock, bytes.data(), bytes.size())) return 0;
    if (refused) {
        RecordError("IO", -4, "SessionPacketSend()", {std::to_string(*refused)});
        return 0;
    }
    return 1;
}

int32_t SessionPacketReceive(PckRec* pck) {
    if (pck == nullptr) return 0;
    Context& c = Ctx();
    // One deadline for the whole answer: a peer that keeps sending a byte now and then
    // cannot hold the call beyond it.
    auto deadline = Clock::now() + std::chrono::seconds(TimeoutReadTotal());
    char header[9] = {};
    Sink head{header, 8, false};
    if (ReadAll(c.recvSock, head, 8, deadline) != 8) return 0;
    long n = 0;
    for (int i = 0; i < 8; ++i) {
        if (header[i] < '0' || header[i] > '9') {
            RecordError("IO", -4, "SessionPacketReceive()", {Visible(header, 8)});
            return 0;
        }
        n = n * 10 + (header[i] - '0');
    }
    char* data = nullptr;
    if (n > 0) {
        Sink body{nullptr, 0, true};
        if (ReadAll(c.recvSock, body, static_cast<size_t>(n), deadline) != n) {
            DmmFree(body.data);
            return 0;
        }
        data = body.data;
    }
    pck->data = data;
    pck->len = static_cast<int32_t>(n);
    return 1;
}

void SessionSetCancel(VaskCancelFn cancelled, void* arg) {
    Context& c = Ctx();
    c.cancel = cancelled;
    c.cancelArg = arg;
}

int32_t SessionEnd(void) {
    Context& c = Ctx();
    int32_t rc = 0;
    if (c.recvSock >= 0 && CloseSocket(c.recvSock) != 0) rc = -1;
    if (c.sendSock >= 0 && c.sendSock != c.recvSock && CloseSocket(c.sendSock) != 0) rc = -1;
    // Forget the closed descriptors: their numbers may soon belong to another socket.
    c.recvSock = -1;
    c.sendSock = -1;
    return rc;
}

int32_t SessionProcessSendAlarm(int) {
    RecordError("IO", -11, "SessionProcessSendAlarm()");
    return SessionEnd();
}

int32_t SessionProcessReceiveAlarm(int) {
    RecordError("IO", -11, "SessionProcessReceiveAlarm()");
    return SessionEnd();
}

int32_t SocketStartUp(void) {
    return 1;
}
int32_t SocketCleanUp(void) {
    return 1;
}

int SocketServicePort(const char* service) {
    return ResolvePort(service);
}

int SocketConnect(const char* host, const char* port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    if (host == nullptr || *host == '\0') {
        RecordError("SOCK", -8, "SocketConnect()");
        return -1;
    }
    if (IsDotted(host)) {
        in_addr_t a = ::inet_addr(host);
        if (a == INADDR_NONE) {
            RecordError("SOCK", -8, "SocketConnect()");
            return -1;
        }
        addr.sin_addr.s_addr = a;
    } else {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* res = nullptr;
        if (::getaddrinfo(host, nullptr, &hints, &res) != 0 || res == nullptr) {
            RecordError("SOCK", -8, "SocketConnect()");
            return -1;
        }
        addr.sin_addr = reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr;
        ::freeaddrinfo(res);
    }
    int p = ResolvePort(port);
    if (p == 0) {
        RecordError("SOCK", -2, "SocketConnect()");
        return -1;
    }
    addr.sin_port = htons(static_cast<uint16_t>(p));
    int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) {
        int e = errno;
        RecordError("SOCK", -3, "SocketConnect()", {std::to_string(e), ErrnoName(e)});
        return -1;
    }
    // Connected without blocking and waited for, so that a cancel request ends the wait;
    // the system's own connect time-out still applies.
    int flags = ::fcntl(s, F_GETFL);
    ::fcntl(s, F_SETFL, flags | O_NONBLOCK);
    int rc = ::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    if (rc != 0 && (errno == EINPROGRESS || errno == EINTR)) {
        pollfd pf{s, POLLOUT, 0};
        Wait w = PollUntil(pf, std::nullopt);
        if (w == Wait::Cancelled) {
            ::close(s);
            RecordError("IO", -9, "SocketConnect()");
            return -1;
        }
        if (w == Wait::Ready) {
            int soerr = 0;
            socklen_t len = sizeof soerr;
            ::getsockopt(s, SOL_SOCKET, SO_ERROR, &soerr, &len);
            errno = soerr;
            rc = soerr == 0 ? 0 : -1;
        }
    }
    if (rc == 0) ::fcntl(s, F_SETFL, flags);
    if (rc != 0) {
        int e = errno;
        ::close(s);
        RecordError("SOCK", -9, "SocketConnect()", {std::to_string(e), ErrnoName(e)});
        return -1;
    }
    if (!KeepAlive(s)) {
        ::close(s);
        RecordError("SOCK", -4, "SocketConnect()");
        return -1;
    }
    return s;
}

int SocketPassive(const char* service) {
    int p = ResolvePort(service);
    if (p == 0) {
        RecordError("SOCK", -2, "SocketPassive()");
        return -1;
    }
    int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) {
        int e = errno;
        RecordError("SOCK", -3, "SocketPassive()", {std::to_string(e), ErrnoName(e)});
        return -1;
    }
    int on = 1;
    if (::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) {
        ::close(s);
        RecordError("SOCK", -4, "SocketPassive()");
        return -1;
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    addr.sin_port = htons(static_cast<uint16_t>(p));
    if (::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(s);
        RecordError("SOCK", -5, "SocketPassive()");
        return -1;
    }
    if (::listen(s, 20) != 0) {
        ::close(s);
        RecordError("SOCK", -6, "SocketPassive()");
        return -1;
    }
    return s;
}

int SocketActive(int listenSock) {
    sockaddr_in peer{};
    socklen_t len = sizeof peer;
    int s;
    do {
        s = ::accept4(listenSock, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_CLOEXEC);
    } while (s < 0 && errno == EINTR);
    if (s < 0) {
        RecordError("SOCK", -7, "SocketActive()");
        return -1;
    }
    if (!KeepAlive(s)) {
        ::close(s);
        RecordError("SOCK", -4, "SocketActive()");
        return -1;
    }
    char text[INET_ADDRSTRLEN] = "";
    ::inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
    Ctx().peerAddr = text;
    return s;
}

char* SocketGetAddr(int sock, char* out) {
    if (out == nullptr) return nullptr;
    sockaddr_in peer{};
    socklen_t len = sizeof peer;
    char text[INET_ADDRSTRLEN] = "";
    if (::getpeername(sock, reinterpret_cast<sockaddr*>(&peer), &len) != 0 ||
        ::inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text) == nullptr) {
        std::snprintf(out, 32, "ERROR %d", errno);
        return out;
    }
    std::strcpy(out, text);
    return out;
}

char* SocketGetHostName(int sock) {
    sockaddr_in peer{};
    socklen_t len = sizeof peer;
    if (::getpeername(sock, reinterpret_cast<sockaddr*>(&peer), &len) != 0) return nullptr;
    char host[NI_MAXHOST];
    if (::getnameinfo(reinterpret_cast<sockaddr*>(&peer), len, host, sizeof host, nullptr, 0,
                      NI_NAMEREQD) != 0)
        return nullptr;
    t_hostName = host;
    return t_hostName.data();
}

}  // extern "C"
