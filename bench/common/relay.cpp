// The delaying relay: one thread accepts, two per connection carry it, each direction
// holding what it read until its time has come: the set delay after the kernel took it
// in, the last stretch waited awake.
#include "relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

// What one direction holds at most before it stops reading (the sender then waits).
constexpr size_t kMaxHeld = 8u << 20;

// Both sockets of a relayed connection, closed once neither direction uses them.
struct Pair {
    int client, server;
    Pair(int c, int s) : client(c), server(s) {}
    ~Pair() {
        ::close(client);
        ::close(server);
    }
    void Cut() const {
        ::shutdown(client, SHUT_RDWR);
        ::shutdown(server, SHUT_RDWR);
    }
};

void NoDelay(int fd) {
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

// Sends all of it; false when the peer went or the relay stops.
bool SendAll(int to, const char* data, size_t size, int stop) {
    while (size > 0) {
        const ssize_t n = ::send(to, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            data += n;
            size -= static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
        pollfd p[2] = {{stop, POLLIN, 0}, {to, POLLOUT, 0}};
        if (::poll(p, 2, -1) < 0 && errno != EINTR) return false;
        if (p[0].revents) return false;
    }
    return true;
}

// How long before a chunk is due its thread stops sleeping and waits awake: a sleeping
// thread wakes tens of microseconds late.
constexpr auto kAwake = std::chrono::microseconds(80);

// Reads what `from` has; `arrived` is when the kernel took in the last of it (now when the
// kernel does not say), so that the relay's own wake-up does not count in the delay.
ssize_t Read(int from, std::vector<char>& buffer, Clock::time_point& arrived) {
    iovec io{buffer.data(), buffer.size()};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
    msghdr m{};
    m.msg_iov = &io;
    m.msg_iovlen = 1;
    m.msg_control = control;
    m.msg_controllen = sizeof control;
    const ssize_t n = ::recvmsg(from, &m, 0);
    const auto steady = Clock::now();
    arrived = steady;
    for (cmsghdr* c = CMSG_FIRSTHDR(&m); n > 0 && c; c = CMSG_NXTHDR(&m, c))
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
            timespec at;
            std::memcpy(&at, CMSG_DATA(c), sizeof at);
            timespec now;
            ::clock_gettime(CLOCK_REALTIME, &now);
            const auto ago = std::chrono::seconds(now.tv_sec - at.tv_sec) +
                             std::chrono::nanoseconds(now.tv_nsec - at.tv_nsec);
            if (ago > Clock::duration::zero() && ago < std::chrono::milliseconds(100))
                arrived = steady - std::chrono::duration_cast<Clock::duration>(ago);
        }
    return n;
}

// One direction of a connection: what `from` sends reaches `to` `oneWay` later.
void Carry(const std::shared_ptr<Pair>& pair, bool up, int stop, std::chrono::microseconds oneWay) {
    ::prctl(PR_SET_TIMERSLACK, 1UL);  // wake-ups to the microsecond, not the default 50
    const int from = up ? pair->client : pair->server;
    const int to = up ? pair->server : pair->client;
    const int one = 1;
    ::setsockopt(from, SOL_SOCKET, SO_TIMESTAMPNS, &one, sizeof one);
    struct Chunk {
        Clock::time_point due;
        std::string bytes;
    };
    std::deque<Chunk> held;
    size_t heldBytes = 0;
    bool ended = false;
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        // What is due goes out first.
        while (!held.empty() && held.front().due <= Clock::now()) {
            const Chunk& c = held.front();
            if (!SendAll(to, c.bytes.data(), c.bytes.size(), stop)) return pair->Cut();
            heldBytes -= c.bytes.size();
            held.pop_front();
        }
        if (ended && held.empty()) {
            ::shutdown(to, SHUT_WR);
            return;
        }
        // Not read while it ended or holds its most (a negative descriptor is left out: a
        // closed peer would wake the wait at once).
        const bool reads = !ended && heldBytes < kMaxHeld;
        pollfd p[2] = {{stop, POLLIN, 0}, {reads ? from : -1, POLLIN, 0}};
        timespec wait{};
        timespec* until = nullptr;
        if (!held.empty()) {
            const auto left = std::max(Clock::duration::zero(),
                                       held.front().due - kAwake - Clock::now());
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
            wait.tv_sec = static_cast<time_t>(ns / 1000000000);
            wait.tv_nsec = static_cast<long>(ns % 1000000000);
            until = &wait;
        }
        if (::ppoll(p, 2, until, nullptr) < 0 && errno != EINTR) return pair->Cut();
        if (p[0].revents) return pair->Cut();
        if (p[1].revents == 0) {
            // Near its time: awake until it is due, taking in what comes meanwhile.
            while (!held.empty() && Clock::now() < held.front().due) {
                pollfd q{reads ? from : -1, POLLIN, 0};
                if (::poll(&q, 1, 0) > 0) break;
            }
            continue;
        }
        Clock::time_point arrived;
        const ssize_t n = Read(from, buffer, arrived);
        if (n > 0) {
            held.push_back({arrived + oneWay, std::string(buffer.data(), size_t(n))});
            heldBytes += size_t(n);
        } else if (n == 0) {
            ended = true;
        } else if (errno != EINTR && errno != EAGAIN) {
            return pair->Cut();
        }
    }
}

}  // namespace

Relay::Relay(std::string host, int port, std::chrono::microseconds oneWay)
    : host_(std::move(host)), upstream_(port), oneWay_(oneWay) {
    if (::pipe(stop_) != 0) throw std::runtime_error("relay: no pipe");
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        const std::string why = std::strerror(errno);
        if (listener_ >= 0) ::close(listener_);
        ::close(stop_[0]);
        ::close(stop_[1]);
        throw std::runtime_error("relay: cannot listen on 127.0.0.1: " + why);
    }
    port_ = ntohs(a.sin_port);
    acceptor_ = std::thread([this] { Accept(); });
}

Relay::~Relay() {
    const char one = 1;
    (void)!::write(stop_[1], &one, 1);  // never read: every thread sees it
    acceptor_.join();
    std::list<Worker> workers;
    {
        std::lock_guard lock(mutex_);
        workers.swap(workers_);
    }
    for (Worker& w : workers) w.thread.join();
    ::close(listener_);
    ::close(stop_[0]);
    ::close(stop_[1]);
}

uint64_t Relay::Connections() const {
    std::lock_guard lock(mutex_);
    return connections_;
}

void Relay::Reap() {
    std::list<Worker> finished;
    {
        std::lock_guard lock(mutex_);
        for (auto it = workers_.begin(); it != workers_.end();)
            if (*it->done) {
                auto next = std::next(it);
                finished.splice(finished.end(), workers_, it);
                it = next;
            } else {
                ++it;
            }
    }
    for (Worker& w : finished) w.thread.join();
}

void Relay::Accept() {
    for (;;) {
        pollfd p[2] = {{stop_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        if (::poll(p, 2, -1) < 0 && errno != EINTR) return;
        if (p[0].revents) return;
        if (!p[1].revents) continue;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        Reap();
        size_t live;
        {
            std::lock_guard lock(mutex_);
            live = workers_.size() / 2;
        }
        const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(upstream_));
        if (live >= size_t(kMaxConnections) || server < 0 ||
            ::inet_pton(AF_INET, host_.c_str(), &a.sin_addr) != 1 ||
            ::connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(client);  // refused, as a full or unreachable server would
            if (server >= 0) ::close(server);
            continue;
        }
        NoDelay(client);
        NoDelay(server);
        auto pair = std::make_shared<Pair>(client, server);
        std::lock_guard lock(mutex_);
        ++connections_;
        for (bool up : {true, false}) {
            auto done = std::make_shared<std::atomic<bool>>(false);
            workers_.push_back({std::thread([pair, up, stop = stop_[0], oneWay = oneWay_, done] {
                                    Carry(pair, up, stop, oneWay);
                                    *done = true;
                                }),
                                done});
        }
    }
}

}  // namespace bench
