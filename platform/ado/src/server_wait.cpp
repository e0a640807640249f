// The waits of a call on the database server.
#include "server_wait.h"

#include <libpq-fe.h>
#include <poll.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <thread>

#include "ado/wait.h"

namespace ado {

namespace {

std::mutex gHooksMutex;
WaitHooks gHooks;
std::thread::id gHooksThread;

std::mutex gProbeMutex;
detail::CommitProbe gProbe;
detail::TakeProbe gTakeProbe;

std::atomic<uint64_t> gRoundTrips{0};

// Whether each of the last 16 answers came within the spin (a bit each, the latest lowest).
std::atomic<uint32_t> gQuickAnswers{0xFFFF};

}  // namespace

uint64_t RoundTrips() {
    return gRoundTrips.load(std::memory_order_relaxed);
}

void SetWaitHooks(WaitHooks hooks) {
    std::lock_guard lock(gHooksMutex);
    gHooks = std::move(hooks);
    gHooksThread = std::this_thread::get_id();
}

namespace detail {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long a wait goes on before the windows are told, and how often they are pumped.
constexpr milliseconds kSlice{20};

// How long a wait for an answer looks at the socket before it sleeps, while at least half
// of the last answers came that soon: a server on the same machine or a fast network
// answers within it, and the call takes the answer without waking the processor for it.
// Behind a slower network the waits sleep at once.
constexpr std::chrono::microseconds kSpin{300};

bool SpinFor(int socket) {
    const uint32_t quick = gQuickAnswers.load(std::memory_order_relaxed) & 0xFFFF;
    if (__builtin_popcount(quick) < 8) return false;
    const auto until = Clock::now() + kSpin;
    do {
        pollfd p{socket, POLLIN, 0};
        if (::poll(&p, 1, 0) != 0) return true;
        // The server may have been woken on this processor.
        sched_yield();
    } while (Clock::now() < until);
    return false;
}

void Answered(bool quick) {
    uint32_t was = gQuickAnswers.load(std::memory_order_relaxed);
    while (!gQuickAnswers.compare_exchange_weak(was, ((was << 1) | (quick ? 1 : 0)) & 0xFFFF,
                                                std::memory_order_relaxed)) {
    }
}

}  // namespace

ServerWait::ServerWait(long timeoutSeconds, bool& waiting)
    : start_(Clock::now()), limited_(timeoutSeconds > 0), waiting_(waiting) {
    if (limited_) deadline_ = start_ + std::chrono::seconds(timeoutSeconds);
}

ServerWait::~ServerWait() = default;

void ServerWait::Allow(int ms) {
    limited_ = true;
    ++allowances_;
    deadline_ = Clock::now() + milliseconds(ms);
}

namespace {

// The connection's wait flag set while a wait lasts.
struct Waiting {
    bool& flag;
    bool before;
    explicit Waiting(bool& f) : flag(f), before(f) { flag = true; }
    ~Waiting() { flag = before; }
};

}  // namespace

bool ServerWait::Until(int socket, bool write) {
    Waiting waiting(waiting_);
    if (!write) {
        const auto from = Clock::now();
        if (SpinFor(socket)) {
            Answered(true);
            return true;
        }
        struct Timed {
            Clock::time_point from;
            ~Timed() { Answered(Clock::now() - from <= kSpin); }
        } timed{from};
        return Sleep(socket, write);
    }
    return Sleep(socket, write);
}

bool ServerWait::Sleep(int socket, bool write) {
    const short events = static_cast<short>(write ? POLLOUT : POLLIN);
    for (;;) {
        milliseconds slice = sleeper_ ? milliseconds(-1) : kSlice;
        if (limited_) {
            const auto left = std::chrono::duration_cast<milliseconds>(deadline_ - Clock::now()) +
                              milliseconds(1);
            if (left.count() <= 0 || Clock::now() >= deadline_) return false;
            slice = slice.count() < 0 ? left : std::min(slice, left);
        }
        pollfd p{socket, events, 0};
        if (sleeper_) {
            if (!sleeper_(p, static_cast<int>(slice.count()))) return false;
            if (p.revents != 0) return true;
            continue;
        }
        const int r = ::poll(&p, 1, static_cast<int>(slice.count()));
        // Ready, or failed: libpq tells what became of the connection.
        if (r > 0 || (r < 0 && errno != EINTR)) return true;
        Pump();
    }
}

bool ServerWait::UntilDone(const std::function<bool()>& done) {
    Waiting waiting(waiting_);
    for (;;) {
        if (done()) return true;
        milliseconds slice = kSlice;
        if (limited_) {
            const auto left = std::chrono::duration_cast<milliseconds>(deadline_ - Clock::now());
            if (left.count() <= 0) return done();
            slice = std::min(slice, left + milliseconds(1));
        }
        ::poll(nullptr, 0, static_cast<int>(slice.count()));
        Pump();
    }
}

void ServerWait::Pump() {
    if (Clock::now() - start_ < kSlice) return;
    std::function<std::shared_ptr<void>()> busy;
    std::function<void()> pump;
    {
        std::lock_guard lock(gHooksMutex);
        if (gHooksThread != std::this_thread::get_id()) return;
        if (!busyTaken_) busy = gHooks.busy;
        pump = gHooks.pump;
    }
    // A hook's failure does not end the call: the server's answer is still owed.
    try {
        if (!busyTaken_) {
            busyTaken_ = true;
            if (busy) busy_ = busy();
        }
        if (pump) pump();
    } catch (...) {
    }
}

void CountRoundTrip() {
    gRoundTrips.fetch_add(1, std::memory_order_relaxed);
}

WaitEnd Flush(PGconn* pg, ServerWait& wait) {
    for (;;) {
        const int r = PQflush(pg);
        if (r == 0) return WaitEnd::Ready;
        if (r < 0) return WaitEnd::Lost;
        // The server may be sending while it reads: what it sent is taken in.
        if (!wait.Until(PQsocket(pg), true)) return WaitEnd::Late;
        if (PQconsumeInput(pg) == 0) return WaitEnd::Lost;
    }
}

WaitEnd AwaitResult(PGconn* pg, ServerWait& wait) {
    for (;;) {
        if (PQstatus(pg) == CONNECTION_BAD) return WaitEnd::Lost;
        if (!PQisBusy(pg)) return WaitEnd::Ready;
        if (!wait.Until(PQsocket(pg), false)) return WaitEnd::Late;
        if (PQconsumeInput(pg) == 0) return WaitEnd::Lost;
    }
}

bool StillThere(PGconn* pg) {
    if (!pg || PQstatus(pg) != CONNECTION_OK) return false;
    // A session the server ended sends its reason, then the end of the stream: read on
    // until nothing more is there.
    for (int reads = 0; reads < 8; ++reads) {
        pollfd p{PQsocket(pg), POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0) break;
        if (PQconsumeInput(pg) == 0) return false;
    }
    return PQstatus(pg) == CONNECTION_OK;
}

PGconn* ConnectWaiting(const std::vector<std::string>& keys, const std::vector<std::string>& values,
                       ServerWait& wait, bool& late) {
    late = false;
    std::vector<const char*> k, v;
    for (size_t i = 0; i < keys.size(); ++i) {
        k.push_back(keys[i].c_str());
        v.push_back(values[i].c_str());
    }
    // A dead network is noticed within the default command time-out (30 s) even when no
    // call waits: keep-alives after 10 s of silence, 3 unanswered 5 s apart; data the
    // server does not acknowledge for 30 s ends the connection.
    const std::pair<const char*, const char*> alive[] = {{"keepalives", "1"},
                                                         {"keepalives_idle", "10"},
                                                         {"keepalives_interval", "5"},
                                                         {"keepalives_count", "3"},
                                                         {"tcp_user_timeout", "30000"}};
    for (const auto& [key, value] : alive)
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            k.push_back(key);
            v.push_back(value);
        }
    k.push_back(nullptr);
    v.push_back(nullptr);
    PGconn* pg = PQconnectStartParams(k.data(), v.data(), 0);
    if (!pg || PQstatus(pg) == CONNECTION_BAD) return pg;
    CountRoundTrip();
    for (PostgresPollingStatusType s = PGRES_POLLING_WRITING;;) {
        if (s == PGRES_POLLING_OK || s == PGRES_POLLING_FAILED) break;
        if (!wait.Until(PQsocket(pg), s == PGRES_POLLING_WRITING)) {
            late = true;
            return pg;
        }
        s = PQconnectPoll(pg);
    }
    if (PQstatus(pg) == CONNECTION_OK) PQsetnonblocking(pg, 1);
    return pg;
}

void CancelRunning(PGconn* pg) {
    PGcancel* cancel = PQgetCancel(pg);
    if (!cancel) return;
    CountRoundTrip();
    std::thread([cancel] {
        char why[256];
        PQcancel(cancel, why, sizeof why);
        PQfreeCancel(cancel);
    }).detach();
}

void SetCommitProbe(CommitProbe probe) {
    std::lock_guard lock(gProbeMutex);
    gProbe = std::move(probe);
}

bool AskCommitProbe(bool sent, int backendPid, const std::string& txid) {
    CommitProbe probe;
    {
        std::lock_guard lock(gProbeMutex);
        probe = gProbe;
    }
    return probe && probe(sent, backendPid, txid);
}

void SetTakeProbe(TakeProbe probe) {
    std::lock_guard lock(gProbeMutex);
    gTakeProbe = std::move(probe);
}

bool AskTakeProbe(bool watch) {
    TakeProbe probe;
    {
        std::lock_guard lock(gProbeMutex);
        probe = gTakeProbe;
    }
    return probe && probe(watch);
}

}  // namespace detail
}  // namespace ado
