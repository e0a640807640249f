// A workstation's identifier held on the database server while the workstation is
// connected: the work tables and the declarations' locks are keyed by it, so two processes
// of one identifier at once would mix their work. The identifier's advisory lock is kept in
// shared mode by every session of the workstation: the hold (a session of its own, one per
// process, identifier and database) and each of the program's connections. A start takes
// it exclusively (refused while any session of another process keeps it) and then keeps it
// shared, so while any session of the workstation lives no copy of its identifier starts,
// and a hold whose own session ended is taken again beside the others' shares. Each session
// names its process on the server (ProcessIdentity, in its application name), so that a
// session of this process, live or dropped on this side while the server keeps it, is
// never counted as another workstation's. It ends with
// the last session (the process ended, killed or cut off), never by a clean-up. A hold
// taken again after the identifier had been free (every session ended) owes the program's
// check (ado::SetWorkstationCheck), which runs its statements on the hold's session.
// The identifier's last holder also leaves a lease in the database (table PTOARR of the
// product's schema: its process and when the server last saw it hold), written by each
// take and renewed by the watch: a take of another process is refused while the lease
// lives, so a workstation whose sessions all ended at once (a server restart, its sessions
// ended together) gets its identifier back before any copy of it starts.
#include <libpq-fe.h>
#include <openssl/crypto.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "rt/text.h"
#include "server_engine.h"

namespace ado::detail {

namespace {

using Clock = std::chrono::steady_clock;

// The hold's session is idle by design: the server never ends it for idleness (a setting
// of the server's or the role's), only with the workstation (the server's keep-alives that
// every session asks for end it with a machine or a network that died).
constexpr const char* kHoldSettings =
    " -c idle_session_timeout=0 -c idle_in_transaction_session_timeout=0";

// The watch's pauses between tries of a hold it cannot take again: doubled from the first
// to the last, then kept.
constexpr int kFirstRetryMs = 100;
constexpr int kLastRetryMs = 5000;
// A connect's time-out, the hold's as every connection's.
constexpr int kConnectMs = 15000;
// How long a workstation whose sessions all ended may take to be back: its longest pause and
// a connect. Within it of the server's start, the lease of a holder seen before the start
// lives, however old.
constexpr int kBackMs = kLastRetryMs + kConnectMs;
// The watch renews the lease of a hold in use this often, and a lease lives this long
// after it was last renewed: a renewal missed, then the way back, with a margin.
constexpr int kRenewMs = 10000;
constexpr int kLeaseMs = kRenewMs + kBackMs + 10000;

struct WorkstationHold {
    PGconn* pg = nullptr;
    pid_t pid = 0;          // a child after fork() holds nothing of its parent's
    bool taking = false;    // being taken (its connect and lock outside the holds' mutex)
    std::thread::id taker;  // ... by this thread
    bool held = false;      // this process held it before: a new take is a take again
    bool owed = false;      // taken again after a gap: the program's check has not returned
    bool checking = false;  // its session is in use by a call (the check, a refusal's ask)
    bool gap = false;       // a session found the identifier free: the next take owes
    // How its session connects, and the identifier as compared: the watch takes it again
    // while a connection of this process uses it (`users`: open, not kept idle).
    std::vector<std::string> keys, values;
    std::string comparable;
    int users = 0;
    // The lease's next renewal by the watch; none where the database has no lease table
    // (`leased` false until the next take).
    Clock::time_point renewAt{};
    bool leased = false;
    bool renewing = false;  // the watch renews it on the hold's session (`checking` too)
    // The watch's next try of a hold that was not taken again (by the watch or by a call),
    // and the pause after it.
    Clock::time_point retryAt{};
    int retryMs = 0;
};

// Recursive: a wait's pump may open another connection on the same thread. Never held
// across a round trip: a call or the exit never waits on a take or a check.
std::recursive_mutex gHoldsMutex;
// Held by the watch while it is awake, given up while it sleeps: a fork waits for it, so
// the child never inherits a lock of the database, GSSAPI or TLS libraries that the watch
// held in the middle of a take. Taken before gHoldsMutex.
std::mutex gLibMutex;
std::atomic<uint64_t> gWakeUps{0};
// How many holds owe the check: every call looks at it, and only then at the holds.
std::atomic<int> gOwed{0};

WorkstationCheck& TheCheck() {
    static auto* check = new WorkstationCheck;
    return *check;
}

// The server's session locks of one identifier's key, the key as its two halves.
constexpr const char* kConnectedQuery =
    "SELECT 1 FROM pg_catalog.pg_locks WHERE locktype = 'advisory' AND granted"
    " AND database = (SELECT oid FROM pg_catalog.pg_database"
    " WHERE datname = current_database())"
    " AND classid = $1::oid AND objid = $2::oid AND objsubid = 1";

// Never destroyed: the process's end closes the sessions, and with them the holds.
std::map<std::string, WorkstationHold>& HoldsOfThisProcess() {
    static auto* holds = new std::map<std::string, WorkstationHold>;
    return *holds;
}

// The identifier as the work tables compare it: case-blind, trailing blanks ignored.
std::string Comparable(const std::string& id) {
    std::string s = id;
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return rt::UCase(s);
}

// The lock's key: FNV-1a over the identifier, 64 bits (as the server's bigint).
int64_t WorkstationKey(const std::string& comparable) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : std::string("tekal workstation\n") + comparable)
        h = (h ^ c) * 1099511628211ull;
    return static_cast<int64_t>(h);
}

std::vector<std::string> ConnectedParams(const std::string& comparable) {
    const auto key = static_cast<uint64_t>(WorkstationKey(comparable));
    return {std::to_string(key >> 32), std::to_string(key & 0xffffffffu)};
}

// How many sessions other than this one keep the identifier's lock: of another process
// (this process's own, by their application name, left aside), or of any with `ownToo`.
std::string OthersQuery(const std::string& comparable, bool ownToo) {
    const std::vector<std::string> halves = ConnectedParams(comparable);
    return "SELECT count(*) FROM pg_catalog.pg_locks WHERE locktype = 'advisory' AND granted"
           " AND database = (SELECT oid FROM pg_catalog.pg_database WHERE datname ="
           " current_database()) AND classid = " +
           halves[0] + "::oid AND objid = " + halves[1] +
           "::oid AND objsubid = 1 AND pid <> pg_backend_pid()" +
           (ownToo ? std::string()
                   : " AND pid NOT IN (SELECT pid FROM pg_catalog.pg_stat_activity WHERE"
                     " application_name IN ('" +
                         ApplicationName(false) + "', '" + ApplicationName(true) + "'))");
}

// The hold's key in this process: the server, its database and the identifier.
std::string HoldKey(PGconn* pg, const std::string& comparable) {
    return std::string(PQhost(pg)) + "," + PQport(pg) + "/" + PQdb(pg) + "\n" + comparable;
}

// The hold as it stands once its session is gone: whether it was held and owes the check
// stays with this process.
void Ends(WorkstationHold& hold) {
    const bool mine = hold.pid == ::getpid();
    if (hold.owed && !mine) --gOwed;
    if (!mine && hold.pid != 0) hold.users = 0;  // a parent's connections are not this one's
    hold.pg = nullptr;
    hold.pid = ::getpid();
    hold.taking = hold.checking = hold.renewing = false;
    hold.held = mine && hold.held;
    hold.owed = mine && hold.owed;
    hold.gap = mine && hold.gap;
}

// Sends `sql` (statements of the layer's own, no parameters) and gives the first field of
// each statement's result; false with the reason when a statement failed or the session
// was lost or late.
// `state` gets the failed statement's SQLSTATE. The lease's renewal is not counted among the
// calls' round trips (`counted` false).
bool Ask(PGconn* pg, const std::string& sql, ServerWait& wait, std::vector<std::string>& firsts,
         std::string& why, std::string* state = nullptr, bool counted = true) {
    firsts.clear();
    if (counted) CountRoundTrip();
    if (PQsendQuery(pg, sql.c_str()) != 1 || Flush(pg, wait) != WaitEnd::Ready) {
        why = PQerrorMessage(pg);
        return false;
    }
    bool answered = true;
    for (;;) {
        if (AwaitResult(pg, wait) != WaitEnd::Ready) {
            why = PQstatus(pg) == CONNECTION_BAD ? PQerrorMessage(pg) : "timeout expired";
            return false;
        }
        PGresult* r = PQgetResult(pg);
        if (!r) break;
        if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 && PQnfields(r) == 1) {
            firsts.emplace_back(PQgetvalue(r, 0, 0));
        } else if (answered) {
            answered = false;
            why = PQresultErrorMessage(r);
            const char* code = PQresultErrorField(r, PG_DIAG_SQLSTATE);
            if (state) *state = code ? code : "";
        }
        PQclear(r);
    }
    return answered;
}

// The server's clock in milliseconds, as the lease keeps it.
constexpr const char* kNowMs = "(extract(epoch FROM clock_timestamp()) * 1000)::bigint";
constexpr const char* kStartMs = "(extract(epoch FROM pg_postmaster_start_time()) * 1000)::bigint";
constexpr const char* kNoTable = "42P01";

// A text as a literal of the session's.
std::string LiteralOn(PGconn* pg, const std::string& comparable) {
    char* quoted = PQescapeLiteral(pg, comparable.c_str(), comparable.size());
    std::string out = quoted ? quoted : "''";
    PQfreemem(quoted);
    return out;
}

// "leased " and the process of another's lease of the identifier (`id`, a literal) that
// lives, else NULL: renewed within kLeaseMs, or seen before the server's start while the
// server has been up less than kBackMs. `gone` is a holder found gone, left aside.
std::string LeasedToAnother(PGconn* pg, const std::string& id, const std::string& gone) {
    return std::string("(SELECT 'leased ' || l.cptoarrprc FROM ptoarr l WHERE l.cptoarr = ") + id +
           " AND l.cptoarrprc NOT IN ('" + ProcessIdentity() + "', " + LiteralOn(pg, gone) +
           ") AND (l.nptoarrvis > " + kNowMs + " - " + std::to_string(kLeaseMs) +
           " OR (l.nptoarrvis < " + kStartMs + " AND " + kNowMs + " < " + kStartMs + " + " +
           std::to_string(kBackMs) + ")) LIMIT 1)";
}

// The lease written for this process while this session keeps the identifier's lock and no
// session of another process does: how many rows it wrote.
std::string LeaseWrite(const std::string& id, const std::string& comparable) {
    const std::vector<std::string> halves = ConnectedParams(comparable);
    return "WITH w AS (INSERT INTO ptoarr (cptoarr, cptoarrprc, nptoarrvis) SELECT " + id + ", '" +
           ProcessIdentity() + "', " + kNowMs +
           " WHERE EXISTS (SELECT 1 FROM pg_catalog.pg_locks WHERE locktype = 'advisory' AND"
           " granted AND pid = pg_backend_pid() AND classid = " +
           halves[0] + "::oid AND objid = " + halves[1] + "::oid AND objsubid = 1) AND (" +
           OthersQuery(comparable, false) +
           ") = 0 ON CONFLICT (cptoarr) DO UPDATE SET cptoarrprc = EXCLUDED.cptoarrprc,"
           " nptoarrvis = EXCLUDED.nptoarrvis RETURNING 1) SELECT count(*) FROM w";
}

// What a take of the hold found.
enum class Taken : uint8_t {
    Free,    // the identifier was free: taken exclusively, then kept shared
    Beside,  // taken beside this process's own sessions, which kept it meanwhile
    InUse,   // another process holds it
    Failed,  // the server cannot be reached (or was late)
};

struct Take {
    PGconn* pg = nullptr;  // the hold's session, when taken
    Taken taken = Taken::Failed;
    std::string why;
    bool leased = false;  // the database keeps leases
};

// Connects the hold's session and takes the lock: exclusively, then shared in the same
// statement; or, where only this process's own sessions keep it (a hold it held before, or
// a take of its own whose answer was lost while the server kept its session), its share
// beside them. Refused, the lock untouched, while another process's lease of the
// identifier lives; taken, the lease is this process's, in the same round trip. A database
// without the lease table (one made or upgraded by the open that follows) is asked again
// without. Runs outside the holds' mutex, on the watch's thread (`watch`) or a call's.
Take TakeHold(const std::vector<std::string>& keys, const std::vector<std::string>& values,
              const std::string& comparable, ServerWait& wait, bool watch) {
    Take t;
    if (AskTakeProbe(watch)) {
        t.why = "the take was cut (a test's fault point)";
        return t;
    }
    bool late = false;
    PGconn* pg = ConnectWaiting(keys, values, wait, late);
    t.why = late ? "timeout expired" : pg ? PQerrorMessage(pg) : "out of memory";
    if (late || !pg || PQstatus(pg) != CONNECTION_OK) {
        PQfinish(pg);
        return t;
    }
    const std::string key = std::to_string(WorkstationKey(comparable));
    const std::string id = LiteralOn(pg, comparable);
    // Another's lease looked at first: the lock is left alone while it lives. The share
    // beside is taken only where no session of another process keeps the lock, so that a
    // copy's take never keeps a share of a live workstation's identifier, even a moment.
    const auto take = [&](bool leased, const std::string& gone) {
        const std::string lock = "CASE WHEN pg_try_advisory_lock(" + key +
                                 ") THEN (SELECT CASE WHEN pg_advisory_unlock(" + key +
                                 ") THEN 'free' END FROM pg_advisory_lock_shared(" + key +
                                 ")) WHEN CASE WHEN (" + OthersQuery(comparable, false) +
                                 ") = 0 THEN pg_try_advisory_lock_shared(" + key +
                                 ") ELSE false END THEN 'beside' ELSE 'refused' END";
        return "SELECT " +
               (leased ? "coalesce(" + LeasedToAnother(pg, id, gone) + ", " + lock + ")" : lock) +
               ";" + OthersQuery(comparable, false) +
               (leased ? ";" + LeaseWrite(id, comparable) : "");
    };
    std::vector<std::string> firsts;
    std::string state;
    t.leased = true;
    bool asked = Ask(pg, take(true, ""), wait, firsts, t.why, &state);
    if (!asked && state == kNoTable && PQstatus(pg) == CONNECTION_OK) {
        t.leased = false;
        asked = Ask(pg, take(false, ""), wait, firsts, t.why);
    }
    // Leased to a process of this machine that is gone (a workstation that crashed or was
    // killed starts again): its lease is over.
    if (asked && !firsts.empty() && firsts[0].rfind("leased ", 0) == 0 &&
        ProcessGone(firsts[0].substr(7)))
        asked = Ask(pg, take(true, firsts[0].substr(7)), wait, firsts, t.why);
    if (asked && firsts.size() == (t.leased ? 3u : 2u)) {
        if (firsts[0] == "free")
            t.taken = Taken::Free;
        else if (firsts[0] == "beside" && firsts[1] == "0")
            t.taken = Taken::Beside;
        else
            t.taken = Taken::InUse;
    }
    if (t.taken == Taken::Free || t.taken == Taken::Beside) {
        t.pg = pg;
        return t;
    }
    PQfinish(pg);
    return t;
}

// Held before: what this workstation was working on may have been taken meanwhile.
void Owes(WorkstationHold& hold) {
    if (hold.held && !hold.owed && TheCheck()) {
        hold.owed = true;
        ++gOwed;
    }
    hold.held = true;
}

// The watch's wake-up, which the program writes when the holds change (one taken, found
// gone, given back after a check, used again) or the process is ending.
std::atomic<bool> gWatchEnded{false};  // the process is ending: nothing is taken again
std::atomic<int> gWake{-1};
// The process whose watch runs, and whether it still does.
std::atomic<pid_t> gWatchOf{0};
std::atomic<bool> gWatchRuns{false};

void Wake() {
    const int fd = gWake.load();
    if (fd >= 0) {
        const uint64_t one = 1;
        (void)!::write(fd, &one, sizeof one);
    }
}

// A take's end, under the holds' mutex, whichever thread made it: the hold's session
// stored, its owing marked, and the watch looks at its socket from now on; else the watch
// tries it again after its pause, doubled each time up to the last.
void Store(WorkstationHold& hold, const Take& t) {
    hold.taking = false;
    if (!t.pg) {
        hold.retryMs = hold.retryMs == 0 ? kFirstRetryMs : std::min(hold.retryMs * 2, kLastRetryMs);
        hold.retryAt = Clock::now() + std::chrono::milliseconds(hold.retryMs);
        Wake();
        return;
    }
    hold.pg = t.pg;
    hold.retryMs = 0;
    // A table made by this open is there at the first renewal.
    hold.leased = true;
    hold.renewAt = Clock::now() + std::chrono::milliseconds(kRenewMs);
    const bool gap = t.taken == Taken::Free || hold.gap;
    hold.gap = false;
    if (gap) Owes(hold);
    hold.held = true;
    Wake();
}

// The hold's session found gone, under the mutex: closed, and due for a take again when a
// connection uses it (the next connection takes it otherwise).
void Gone(WorkstationHold& hold) {
    PQfinish(hold.pg);
    hold.pg = nullptr;
    hold.retryAt = Clock::now();
    hold.retryMs = 0;
}

// The watch of this process's holds: a hold whose session ends (ended alone on the server,
// or with the others while the workstation is idle) is taken again from a thread of its own
// while a connection of the process uses it, tried again with growing pauses until it is
// taken. It sleeps on the holds' sockets and on `gWake`; nothing else wakes it.
// What the TLS library keeps for the watch's thread (a read, a take) goes after each
// wake-up, as it would with a thread that ends; never once the process is ending: the
// library's own clean-up at the exit frees what that would touch.
std::mutex gTlsMutex;
void GivesBackTls() {
    std::lock_guard lock(gTlsMutex);
    if (!gWatchEnded) OPENSSL_thread_stop();
}

// The watch asleep on `fds` (its wake-up first) for at most `timeout` ms (-1: until one is
// ready), the libraries' lock given up meanwhile; its wake-up read when it was written.
void Sleeps(std::vector<pollfd>& fds, int timeout) {
    gLibMutex.unlock();
    const int r = ::poll(fds.data(), fds.size(), timeout);
    gLibMutex.lock();
    gWakeUps.fetch_add(1, std::memory_order_relaxed);
    if (r > 0 && (fds[0].revents & POLLIN)) {
        uint64_t n = 0;
        (void)!::read(fds[0].fd, &n, sizeof n);
    }
}

// A take's waits on the watch: on its socket and the wake-up, never in slices; ended once
// the process is ending.
bool TakeSleeps(pollfd& socket, int timeout) {
    std::vector<pollfd> fds{pollfd{gWake.load(), POLLIN, 0}, socket};
    Sleeps(fds, timeout);
    socket.revents = fds[1].revents;
    return !gWatchEnded;
}

// The watch renews the lease of each hold in use that is due, on the hold's session (marked
// in use meanwhile: a call that needs the session waits for it). A session lost or late is
// the hold gone; a database without the lease table renews nothing until the next take.
void Renews() {
    for (;;) {
        WorkstationHold* due = nullptr;
        std::string sql;
        {
            std::lock_guard lock(gHoldsMutex);
            const auto now = Clock::now();
            for (auto& [key, h] : HoldsOfThisProcess())
                if (h.pid == ::getpid() && !h.taking && !h.checking && h.pg && h.users > 0 &&
                    h.leased && h.renewAt <= now) {
                    due = &h;
                    break;
                }
            if (!due) return;
            due->checking = due->renewing = true;
            sql = LeaseWrite(LiteralOn(due->pg, due->comparable), due->comparable);
        }
        bool waiting = false;
        ServerWait wait(kConnectMs / 1000, waiting);
        wait.SleepsIn(TakeSleeps);
        std::vector<std::string> firsts;
        std::string why, state;
        const bool renewed = Ask(due->pg, sql, wait, firsts, why, &state, false);
        std::lock_guard lock(gHoldsMutex);
        due->checking = due->renewing = false;
        due->renewAt = Clock::now() + std::chrono::milliseconds(kRenewMs);
        if (gWatchEnded) return;
        if (!renewed && state == kNoTable) due->leased = false;
        // Lost, or late (the session is given up).
        if (!renewed && (state.empty() || PQstatus(due->pg) != CONNECTION_OK)) Gone(*due);
    }
}

void Watch() {
    const int wake = gWake.load();
    std::unique_lock lib(gLibMutex);
    for (;;) {
        std::vector<pollfd> fds{pollfd{wake, POLLIN, 0}};
        int timeout = -1;  // nothing due: asleep until a socket or the program wakes it
        {
            std::lock_guard lock(gHoldsMutex);
            const auto now = Clock::now();
            for (auto& [key, h] : HoldsOfThisProcess()) {
                if (h.pid != ::getpid() || h.taking || h.checking) continue;
                if (h.pg) {
                    fds.push_back(pollfd{PQsocket(h.pg), POLLIN, 0});
                    if (h.users > 0 && h.leased) {
                        const auto ms =
                            std::chrono::duration_cast<std::chrono::milliseconds>(h.renewAt - now)
                                .count();
                        const int due = static_cast<int>(std::max<int64_t>(0, ms));
                        timeout = timeout < 0 ? due : std::min(timeout, due);
                    }
                } else if (h.users > 0 && h.held) {
                    const auto ms =
                        std::chrono::duration_cast<std::chrono::milliseconds>(h.retryAt - now)
                            .count();
                    const int due = static_cast<int>(std::max<int64_t>(0, ms));
                    timeout = timeout < 0 ? due : std::min(timeout, due);
                }
            }
        }
        Sleeps(fds, timeout);
        if (gWatchEnded) return;
        WorkstationHold* due = nullptr;
        Take take;
        std::vector<std::string> keys, values;
        std::string comparable;
        Renews();
        if (gWatchEnded) return;  // the exit's wake-up ended a renewal under way
        {
            std::lock_guard lock(gHoldsMutex);
            const auto now = Clock::now();
            for (auto& [key, h] : HoldsOfThisProcess()) {
                if (h.pid != ::getpid() || h.taking || h.checking) continue;
                if (h.pg && !StillThere(h.pg)) Gone(h);
                if (!due && !h.pg && h.users > 0 && h.held && h.retryAt <= now) due = &h;
            }
            if (due) {
                due->taking = true;
                due->taker = std::this_thread::get_id();
                keys = due->keys;
                values = due->values;
                comparable = due->comparable;
            }
        }
        if (!due) {
            GivesBackTls();
            continue;
        }
        {
            bool waiting = false;
            ServerWait wait(15, waiting);
            wait.SleepsIn(TakeSleeps);
            take = TakeHold(keys, values, comparable, wait, true);
        }
        {
            std::lock_guard lock(gHoldsMutex);
            if (gWatchEnded || due->pid != ::getpid()) {
                PQfinish(take.pg);
                take.pg = nullptr;
            }
            Store(*due, take);
        }
        GivesBackTls();
    }
}

// The watch, once in each process that holds; a child after fork() starts its own. A fork
// waits until the watch sleeps (a take under way too, between its round trips), so the
// child finds the libraries' locks free; the holds' lock is free in a child whatever the
// watch held at the fork (it holds it only for moments, never across a round trip). Under
// the holds' mutex.
void Watched() {
    static pid_t watching = 0;
    if (watching == ::getpid()) return;
    static const bool forks = [] {
        ::pthread_atfork(
            [] {
                gLibMutex.lock();
                gHoldsMutex.lock();
            },
            [] {
                gHoldsMutex.unlock();
                gLibMutex.unlock();
            },
            [] {
                new (&gHoldsMutex) std::recursive_mutex;
                new (&gTlsMutex) std::mutex;
                new (&gLibMutex) std::mutex;
            });
        return true;
    }();
    (void)forks;
    watching = ::getpid();
    gWatchEnded = false;
    // A child's own wake-up: the parent's stays the parent's.
    const int inherited = gWake.exchange(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (inherited >= 0) ::close(inherited);
    // At the process's end (its server stopping with it, the libraries' own clean-up
    // under way) nothing is taken again; a take under way is stopped, not waited for. The
    // TLS library registers its own clean-up first, so that it runs after this one.
    static const bool ends = [] {
        OPENSSL_init_crypto(0, nullptr);
        std::atexit([] {
            {
                std::lock_guard lock(gTlsMutex);
                gWatchEnded = true;
            }
            Wake();
            // The watch leaves the libraries before their clean-up: a take under way stops
            // at this wake-up, and the watch ends.
            if (gWatchOf != ::getpid()) return;
            for (int i = 0; i < 2000 && gWatchRuns; ++i) ::usleep(1000);
        });
        return true;
    }();
    (void)ends;
    gWatchOf = ::getpid();
    gWatchRuns = true;
    std::thread([] {
        ::pthread_setname_np(::pthread_self(), "tekal-hold");
        Watch();
        gWatchRuns = false;
    }).detach();
}

}  // namespace

// The hold's session for the program's check and the fence's refusal: each statement waits
// as the engine's calls do (refusing a call on this connection meanwhile); one that is lost
// or late ends the hold, taken again (and checked) at the next call.
class ServerEngine::OnHold final : public HoldSession {
  public:
    OnHold(ServerEngine& e, WorkstationHold& hold) : e_(e), hold_(hold) {}
    const std::string& Workstation() const override { return *e_.workstation_; }
    long Execute(std::string_view sql, const std::vector<std::optional<std::string>>& values,
                 std::vector<std::optional<std::string>>* first) override {
        ServerStatement st;
        try {
            st = ToServerSql(sql);
        } catch (const std::exception& error) {
            e_.FailWith(err::kErrorsInCommand, error.what());
        }
        std::vector<const char*> params;
        for (const auto& v : values) params.push_back(v ? v->c_str() : nullptr);
        PGresult* r = Run(st.text, params);
        ResultGuard guard{r};
        if (first) {
            first->clear();
            if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0)
                for (int c = 0; c < PQnfields(r); ++c)
                    first->push_back(PQgetisnull(r, 0, c)
                                         ? std::nullopt
                                         : std::optional<std::string>(PQgetvalue(r, 0, c)));
        }
        if (PQresultStatus(r) == PGRES_TUPLES_OK) return PQntuples(r);
        const char* n = PQcmdTuples(r);
        return n && *n ? std::stol(n) : 0;
    }
    bool WorkstationConnected(const std::string& id) override {
        const std::string comparable = Comparable(id);
        if (comparable.empty()) return false;
        if (comparable == Comparable(*e_.workstation_)) return true;
        const std::vector<std::string> keys = ConnectedParams(comparable);
        PGresult* r = Run(kConnectedQuery, {keys[0].c_str(), keys[1].c_str()});
        ResultGuard guard{r};
        return PQntuples(r) > 0;
    }

  private:
    // One statement's result (tuples or command), else its failure.
    PGresult* Run(const std::string& text, const std::vector<const char*>& params) {
        PGconn* pg = hold_.pg;
        if (!pg) Gone("the workstation's hold was lost");
        ServerWait wait(e_.callTimeout_, e_.waiting_);
        CountRoundTrip();
        if (PQsendQueryParams(pg, text.c_str(), static_cast<int>(params.size()), nullptr,
                              params.data(), nullptr, nullptr, 0) != 1 ||
            Flush(pg, wait) != WaitEnd::Ready)
            Gone(PQerrorMessage(pg));
        PGresult* result = nullptr;
        for (;;) {
            if (AwaitResult(pg, wait) != WaitEnd::Ready) {
                PQclear(result);
                Gone(PQerrorMessage(pg));
            }
            PGresult* r = PQgetResult(pg);
            if (!r) break;
            if (result)
                PQclear(r);
            else
                result = r;
        }
        const auto status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
        if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) return result;
        const std::string why = result ? PQresultErrorMessage(result) : PQerrorMessage(pg);
        PQclear(result);
        if (PQstatus(pg) != CONNECTION_OK) Gone(why);
        e_.FailWith(err::kFail, FirstLine(why));
    }
    [[noreturn]] void Gone(const std::string& why) {
        {
            std::lock_guard lock(gHoldsMutex);
            detail::Gone(hold_);
        }
        Wake();
        e_.FailWith(err::kFail, "The database server \"" + e_.where_ +
                                    "\" cannot be reached: " + FirstLine(why));
    }
    ServerEngine& e_;
    WorkstationHold& hold_;
};

namespace {

std::string InUse(const std::string& id, const std::string& where) {
    return "The workstation identifier \"" + id +
           "\" is in use by another workstation connected to the database server \"" + where +
           "\" now";
}

// Until the watch's renewal of the hold's lease is over (a round trip, or its time-out): a
// call that needs the hold's session waits for it.
void AwaitRenewal(std::unique_lock<std::recursive_mutex>& lock, const WorkstationHold& hold) {
    while (hold.renewing) {
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        lock.lock();
    }
}

// The hold's session in use by this thread (the check, a refusal's ask): the watch leaves
// it alone meanwhile.
struct Checking {
    WorkstationHold& hold;
    explicit Checking(WorkstationHold& h) : hold(h) { hold.checking = true; }
    ~Checking() {
        std::lock_guard lock(gHoldsMutex);
        hold.checking = false;
        Wake();
    }
};

}  // namespace

void ServerEngine::HoldWorkstation(const std::optional<std::string>& id) {
    workstation_ = id;
    if (!id) return;
    const std::string comparable = Comparable(*id);
    if (comparable.empty())
        FailWith(err::kFail,
                 "The workstation identifier is empty: each workstation connected to the "
                 "database server \"" +
                     where_ + "\" needs one of its own");
    if (const std::string refusal = WorkstationIdRefusal(*id); !refusal.empty())
        FailWith(err::kFail, refusal);
    std::unique_lock lock(gHoldsMutex);
    WorkstationHold& hold = HoldsOfThisProcess()[HoldKey(pg_, comparable)];
    if (holdSlot_ != &hold) LeaveHold();
    holdSlot_ = &hold;
    if (hold.pid != ::getpid()) Ends(hold);
    UsesHold(true);
    // A connection that a wait's pump opens during this thread's take: the call that
    // waits takes it, and this session shares it at its next call.
    if (hold.taking && hold.taker == std::this_thread::get_id()) return;
    if (hold.pg && !hold.checking && !StillThere(hold.pg)) Gone(hold);
    ServerWait wait(15, waiting_);
    // Taken by the watch now: waited for within the connect time-out, the windows painting;
    // else (or it failed) taken here.
    while (!hold.pg) {
        if (hold.taking) {
            lock.unlock();
            const bool done = wait.UntilDone([&hold] {
                std::lock_guard l(gHoldsMutex);
                return !hold.taking;
            });
            lock.lock();
            if (!done)
                FailWith(err::kFail, "The database server \"" + where_ +
                                         "\" cannot be reached: timeout expired");
            continue;
        }
        hold.taking = true;
        hold.taker = std::this_thread::get_id();
        hold.keys = connKeys_;
        hold.values = connValues_;
        hold.comparable = comparable;
        for (size_t i = 0; i < hold.keys.size(); ++i) {
            if (hold.keys[i] == "options") hold.values[i] += kHoldSettings;
            if (hold.keys[i] == "application_name") hold.values[i] = ApplicationName(true);
        }
        const std::vector<std::string> keys = hold.keys, values = hold.values;
        lock.unlock();
        const Take t = TakeHold(keys, values, comparable, wait, false);
        lock.lock();
        Store(hold, t);
        if (!hold.pg) {
            if (t.taken == Taken::InUse) FailWith(err::kFail, InUse(*id, where_));
            FailWith(err::kFail, "The database server \"" + where_ +
                                     "\" cannot be reached: " + FirstLine(t.why));
        }
        Watched();
    }
    lock.unlock();
    ShareHold();
}

void ServerEngine::ShareHold() {
    auto* hold = static_cast<WorkstationHold*>(holdSlot_);
    if (!hold || !pg_ || PQstatus(pg_) != CONNECTION_OK) return;
    const int backend = PQbackendPID(pg_);
    if (sharedBackend_ == backend) return;
    LeaveHold();
    std::string comparable;
    {
        std::lock_guard lock(gHoldsMutex);
        if (hold->pid != ::getpid()) return;
        comparable = hold->comparable;
    }
    sharedBackend_ = backend;
    // Shared beside this process's other sessions: refused when a session of another
    // process keeps it, or one starts now (its exclusive take). Found alone, the identifier
    // was free since the hold's session ended: the hold's take again owes the check.
    const std::string sql = "SELECT pg_try_advisory_lock_shared(" +
                            std::to_string(WorkstationKey(comparable)) + ");" +
                            OthersQuery(comparable, false) + ";" + OthersQuery(comparable, true);
    std::vector<std::string> found;
    std::string why;
    ServerWait wait(15, waiting_);
    if (!Ask(pg_, sql, wait, found, why) || found.size() != 3) {
        LeaveHold();
        FailWith(err::kFail,
                 "The database server \"" + where_ + "\" cannot be reached: " + FirstLine(why));
    }
    if (found[0] != "t" || found[1] != "0") {
        LeaveHold();
        FailWith(err::kFail, InUse(*workstation_, where_));
    }
    if (found[2] == "0") {
        {
            std::lock_guard lock(gHoldsMutex);
            hold->gap = true;
            if (hold->pg && !hold->checking && !StillThere(hold->pg)) Gone(*hold);
        }
        Wake();
    }
}

void ServerEngine::LeaveHold() {
    sharedBackend_ = 0;
}

void ServerEngine::CheckHold() {
    if (!workstation_ || !pg_) return;
    std::unique_lock lock(gHoldsMutex);
    auto* held = static_cast<WorkstationHold*>(holdSlot_);
    const bool shares = held && held->pid == ::getpid() && sharedBackend_ != 0 &&
                        sharedBackend_ == PQbackendPID(pg_);
    if (shares && held->pg && !held->checking && !held->taking && !StillThere(held->pg)) {
        // The hold's session ended (killed alone, or after this connection was opened
        // again): the watch takes it again, and this call goes on meanwhile, its own session
        // keeping the identifier.
        Gone(*held);
        Wake();
    }
    if (shares && (gOwed.load(std::memory_order_relaxed) == 0 || !held->owed)) return;
    if (!shares || !held->pg) {
        // A session that does not share it yet, or a check owed without the hold's session.
        lock.unlock();
        HoldWorkstation(workstation_);
        lock.lock();
    }
    WorkstationHold& hold = *static_cast<WorkstationHold*>(holdSlot_);
    if (!hold.owed || hold.pid != ::getpid() || !hold.pg) return;
    AwaitRenewal(lock, hold);
    if (!hold.owed || hold.pid != ::getpid() || !hold.pg) return;
    // A call that an event pumped during the check's wait makes on another connection.
    if (hold.checking) FailWith(err::kStillExecuting, DescriptionOf(err::kStillExecuting));
    const WorkstationCheck check = TheCheck();
    if (!check) {
        hold.owed = false;
        --gOwed;
        return;
    }
    {
        Checking using_(hold);
        lock.unlock();
        try {
            OnHold session(*this, hold);
            check(session);
        } catch (const rt::Error& e) {
            if (owner_) {
                owner_->Errors().Clear();
                ErrorInfo info;
                info.number = e.Number();
                info.description = e.Description();
                info.source = e.Source();
                owner_->Errors().Add(info);
            }
            throw;
        }
    }
    lock.lock();
    if (hold.owed) {
        hold.owed = false;
        --gOwed;
    }
}

void ServerEngine::UsesHold(bool uses) {
    if (!holdSlot_ || usesHold_ == uses) return;
    std::lock_guard lock(gHoldsMutex);
    auto* hold = static_cast<WorkstationHold*>(holdSlot_);
    if (hold->pid != 0 && hold->pid != ::getpid()) return;
    usesHold_ = uses;
    hold->users += uses ? 1 : -1;
    // Used again while its session is gone: the watch takes it again.
    if (uses && hold->users == 1 && !hold->pg && hold->held) Wake();
}

bool ServerEngine::HolderConnected(const std::string& id) {
    try {
        if (!InTransaction()) return WorkstationConnected(id);
        if (!workstation_ || Comparable(id).empty()) return false;
        std::unique_lock lock(gHoldsMutex);
        auto* hold = static_cast<WorkstationHold*>(holdSlot_);
        // A parent's hold (after fork()) is renewed by no watch here.
        if (!hold || hold->pid != ::getpid()) return false;
        AwaitRenewal(lock, *hold);
        if (!hold->pg || hold->checking || hold->taking) return false;
        Checking using_(*hold);
        lock.unlock();
        OnHold session(*this, *hold);
        return session.WorkstationConnected(id);
    } catch (const rt::Error&) {
        return false;  // told as a declaration taken or removed
    }
}

bool ServerEngine::WorkstationConnected(const std::string& id) {
    const std::string comparable = Comparable(id);
    if (comparable.empty()) return false;
    if (workstation_ && Comparable(*workstation_) == comparable) return true;
    PGresult* r = Query(kConnectedQuery, ConnectedParams(comparable));
    ResultGuard guard{r};
    return PQntuples(r) > 0;
}

uint64_t WatchWakeUps() {
    return gWakeUps.load(std::memory_order_relaxed);
}

}  // namespace ado::detail

namespace ado {

bool SameWorkstation(const std::string& a, const std::string& b) {
    return detail::Comparable(a) == detail::Comparable(b);
}

void SetWorkstationCheck(WorkstationCheck check) {
    std::lock_guard lock(detail::gHoldsMutex);
    detail::TheCheck() = std::move(check);
}

}  // namespace ado
