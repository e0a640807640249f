// A workstation's identifier held on the database server while the workstation is
// connected: the work tables and the declarations' locks are keyed by it, so two processes
// of one identifier at once would mix their work. The hold is a session advisory lock on a
// session of its own, one per process, identifier and database: the program's further
// connections (a library's, a kept session, one opened again after a loss) share it, and
// it ends with that session (the process ended, killed or cut off), never by a clean-up.
#include <libpq-fe.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <mutex>

#include "rt/text.h"
#include "server_engine.h"

namespace ado::detail {

namespace {

// The server ends the hold of a workstation that died with its machine or lost its
// network: its keep-alives on the hold's session after 10 s of silence, 3 unanswered 5 s
// apart, and 30 s for unacknowledged data (a killed program's system closes the
// connection at once).
constexpr const char* kServerAlive =
    " -c tcp_keepalives_idle=10 -c tcp_keepalives_interval=5 -c tcp_keepalives_count=3"
    " -c tcp_user_timeout=30000";

struct WorkstationHold {
    PGconn* pg = nullptr;
    pid_t pid = 0;        // a child after fork() holds nothing of its parent's
    bool taking = false;  // being taken, by a call further up this thread
};

// Recursive: a wait's pump may open another connection on the same thread.
std::recursive_mutex gHoldsMutex;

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
    const std::string database =
        std::string(PQhost(pg_)) + "," + PQport(pg_) + "/" + PQdb(pg_) + "\n" + comparable;
    std::lock_guard lock(gHoldsMutex);
    WorkstationHold& hold = HoldsOfThisProcess()[database];
    if (hold.pg && hold.pid == ::getpid() && StillThere(hold.pg)) return;
    // A connection that a wait's pump opens meanwhile: the call that waits takes it.
    if (hold.taking && hold.pid == ::getpid()) return;
    if (hold.pg && hold.pid == ::getpid()) PQfinish(hold.pg);
    hold = WorkstationHold{nullptr, ::getpid(), true};
    std::vector<std::string> keys = connKeys_, values = connValues_;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == "options") values[i] += kServerAlive;
        if (keys[i] == "application_name") values[i] = "Tekal workstation";
    }
    ServerWait wait(15, waiting_);
    bool late = false;
    PGconn* pg = ConnectWaiting(keys, values, wait, late);
    std::string why = late ? "timeout expired" : pg ? PQerrorMessage(pg) : "out of memory";
    bool held = false;
    if (!late && pg && PQstatus(pg) == CONNECTION_OK) {
        const std::string key = std::to_string(WorkstationKey(comparable));
        const char* param[] = {key.c_str()};
        CountRoundTrip();
        if (PQsendQueryParams(pg, "SELECT pg_try_advisory_lock($1::bigint)", 1, nullptr, param,
                              nullptr, nullptr, 0) == 1 &&
            Flush(pg, wait) == WaitEnd::Ready && AwaitResult(pg, wait) == WaitEnd::Ready) {
            PGresult* r = PQgetResult(pg);
            const bool answered = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1;
            held = answered && std::string_view(PQgetvalue(r, 0, 0)) == "t";
            if (!answered) why = PQresultErrorMessage(r);
            PQclear(r);
            while ((r = PQgetResult(pg)) != nullptr) PQclear(r);
            if (answered && !held) {
                PQfinish(pg);
                hold = WorkstationHold{};
                FailWith(err::kFail, "The workstation identifier \"" + *id +
                                         "\" is in use by another workstation connected to the "
                                         "database server \"" +
                                         where_ + "\" now");
            }
        } else {
            why = PQerrorMessage(pg);
        }
    }
    if (!held) {
        PQfinish(pg);
        hold = WorkstationHold{};
        FailWith(err::kFail,
                 "The database server \"" + where_ + "\" cannot be reached: " + FirstLine(why));
    }
    hold = WorkstationHold{pg, ::getpid()};
}

bool ServerEngine::WorkstationConnected(const std::string& id) {
    const std::string comparable = Comparable(id);
    if (comparable.empty()) return false;
    if (workstation_ && Comparable(*workstation_) == comparable) return true;
    // The server shows a session lock on a bigint key as its two halves.
    const auto key = static_cast<uint64_t>(WorkstationKey(comparable));
    PGresult* r = Query(
        "SELECT 1 FROM pg_catalog.pg_locks WHERE locktype = 'advisory' AND granted"
        " AND database = (SELECT oid FROM pg_catalog.pg_database"
        " WHERE datname = current_database())"
        " AND classid = $1::oid AND objid = $2::oid AND objsubid = 1",
        {std::to_string(key >> 32), std::to_string(key & 0xffffffffu)});
    ResultGuard guard{r};
    return PQntuples(r) > 0;
}

}  // namespace ado::detail
