#pragma once
// The waits of a call on the database server: the socket is waited on, never the
// server, so the program's windows keep painting (its wait hooks, ado/wait.h) and the
// call ends at its deadline whatever the server does.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct pg_conn;
struct pollfd;

namespace ado::detail {

// One round trip's waits under one deadline (none for a time-out of 0 seconds). After
// the first 20 ms the program's busy scope is taken and its pump called about every 20 ms.
class ServerWait {
  public:
    // `waiting` is true while the wait lasts: a call that a pumped event makes on the
    // same connection meanwhile is refused.
    ServerWait(long timeoutSeconds, bool& waiting);
    ~ServerWait();
    ServerWait(const ServerWait&) = delete;
    ServerWait& operator=(const ServerWait&) = delete;

    // Until `socket` can be read (or written, or has failed): false at the deadline.
    bool Until(int socket, bool write);
    // Until `done()` (asked about every 20 ms, the pump called between): false at the
    // deadline.
    bool UntilDone(const std::function<bool()>& done);
    // The hold's watch's waits: each sleeps in `sleep` (the socket's pollfd, the time left in
    // ms or -1) until the socket is ready or the deadline, never in the program's 20 ms
    // slices; `sleep` returns false to end the wait as at the deadline (the process ends).
    using Sleeper = std::function<bool(pollfd& socket, int timeoutMs)>;
    void SleepsIn(Sleeper sleep) { sleeper_ = std::move(sleep); }
    // A further allowance of `ms` from now (for the server's own time-out to answer, then
    // for the answer to a cancel); how many were given.
    void Allow(int ms);
    int Allowances() const { return allowances_; }

  private:
    // Until the socket is ready, sleeping on it.
    bool Sleep(int socket, bool write);
    void Pump();

    std::chrono::steady_clock::time_point start_, deadline_;
    bool limited_;
    int allowances_ = 0;
    bool& waiting_;
    std::shared_ptr<void> busy_;
    bool busyTaken_ = false;
    Sleeper sleeper_;
};

enum class WaitEnd : uint8_t { Ready, Lost, Late };

// One more round trip (ado::RoundTrips): called where a wait for the server's answer begins.
void CountRoundTrip();

// Sends what libpq holds of the connection (in non-blocking mode).
WaitEnd Flush(pg_conn* pg, ServerWait& wait);
// Until the next PQgetResult does not block.
WaitEnd AwaitResult(pg_conn* pg, ServerWait& wait);
// Whether an idle connection is still there: what the server sent meanwhile is read
// without waiting, so a session the server ended (a restart) reads as gone.
bool StillThere(pg_conn* pg);
// Connects (one round trip, whatever the handshake takes) as PQconnectdbParams does, with
// keep-alives that notice a dead network within the time-out, without blocking; the connection is
// left in non-blocking mode. `late` tells the deadline was reached first.
pg_conn* ConnectWaiting(const std::vector<std::string>& keys,
                        const std::vector<std::string>& values, ServerWait& wait, bool& late);
// Asks the server to cancel what the connection runs, on a thread of its own: a server
// that does not answer must not hold the call.
void CancelRunning(pg_conn* pg);

// A fault point for tests: asked before COMMIT is sent (sent false) and once it is sent,
// before its answer is read (sent true), with the session's backend and transaction; true
// at sent cuts the connection there, as a network failure would.
using CommitProbe = std::function<bool(bool sent, int backendPid, const std::string& txid)>;
void SetCommitProbe(CommitProbe probe);
bool AskCommitProbe(bool sent, int backendPid, const std::string& txid);

// A fault point for tests: asked as a take of the workstation's hold begins (`watch`: made
// by the hold's watch, else by a call's own thread); true fails that take as a server that
// cannot be reached would.
using TakeProbe = std::function<bool(bool watch)>;
void SetTakeProbe(TakeProbe probe);
bool AskTakeProbe(bool watch);

// How many times the hold's watch of this process woke up (each return of its sleep).
uint64_t WatchWakeUps();

}  // namespace ado::detail
