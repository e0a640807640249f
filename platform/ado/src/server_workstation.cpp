// A workstation's identifier held on the database server while the workstation is
// connected: the work tables and the declarations' locks are keyed by it, so two processes
// of one identifier at once would mix their work. The hold is a session advisory lock on a
// session of its own, one per process, identifier and database: the program's further
// connections (a library's, a kept session, one opened again after a loss) share it, and
// it ends with that session (the process ended, killed or cut off), never by a clean-up.
// A hold taken again after it had ended owes the program's check (ado::SetWorkstationCheck),
// which runs its statements on the hold's session.
#include <libpq-fe.h>
#include <openssl/crypto.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "rt/text.h"
#include "server_engine.h"

namespace ado::detail {

namespace {

// The hold's session is idle by design: the server never ends it for idleness (a setting
// of the server's or the role's), only with the workstation (the server's keep-alives that
// every session asks for end it with a machine or a network that died).
constexpr const char* kHoldSettings =
    " -c idle_session_timeout=0 -c idle_in_transaction_session_timeout=0";

struct WorkstationHold {
    PGconn* pg = nullptr;
    pid_t pid = 0;          // a child after fork() holds nothing of its parent's
    bool taking = false;    // being taken, by a call further up this thread
    bool held = false;      // this process held it before: a new take is a take again
    bool owed = false;      // taken again: the program's check has not returned since
    bool checking = false;  // the check runs, in a call further up this thread
    // How its session connects, and the identifier as compared: the watch takes it again
    // while a connection of this process uses it (`users`: open, not kept idle).
    std::vector<std::string> keys, values;
    std::string comparable;
    int users = 0;
};

// Recursive: a wait's pump may open another connection on the same thread.
std::recursive_mutex gHoldsMutex;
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
    hold.taking = hold.checking = false;
    hold.held = mine && hold.held;
    hold.owed = mine && hold.owed;
}

// The hold's session connected and its lock taken: the session, else null with the reason
// (`inUse`: another process holds the identifier now).
PGconn* TakeHold(const WorkstationHold& hold, ServerWait& wait, std::string& why, bool& inUse) {
    inUse = false;
    bool late = false;
    PGconn* pg = ConnectWaiting(hold.keys, hold.values, wait, late);
    why = late ? "timeout expired" : pg ? PQerrorMessage(pg) : "out of memory";
    bool held = false;
    if (!late && pg && PQstatus(pg) == CONNECTION_OK) {
        const std::string key = std::to_string(WorkstationKey(hold.comparable));
        const char* param[] = {key.c_str()};
        CountRoundTrip();
        if (PQsendQueryParams(pg, "SELECT pg_try_advisory_lock($1::bigint)", 1, nullptr, param,
                              nullptr, nullptr, 0) == 1 &&
            Flush(pg, wait) == WaitEnd::Ready && AwaitResult(pg, wait) == WaitEnd::Ready) {
            PGresult* r = PQgetResult(pg);
            const bool answered = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1;
            held = answered && std::string_view(PQgetvalue(r, 0, 0)) == "t";
            if (!answered) why = PQresultErrorMessage(r);
            inUse = answered && !held;
            PQclear(r);
            while ((r = PQgetResult(pg)) != nullptr) PQclear(r);
        } else {
            why = PQerrorMessage(pg);
        }
    }
    if (held) return pg;
    PQfinish(pg);
    return nullptr;
}

// Held before: what this workstation was working on may have been taken meanwhile.
void Owes(WorkstationHold& hold) {
    if (hold.held && !hold.owed && TheCheck()) {
        hold.owed = true;
        ++gOwed;
    }
    hold.held = true;
}

// The watch of this process's holds: a hold whose session ends (ended alone on the server,
// or with the others while the workstation is idle) is taken again at once, from a thread
// of its own, so that no copy of this workstation's identifier starts and no other
// workstation finds it gone while it lives. Its sockets are waited on; a hold it cannot
// take again is left to the next call, which takes it or is refused.
bool gWatchEnded = false;  // the process is ending: nothing is taken again any more

void Watch() {
    for (;;) {
        std::vector<pollfd> sockets;
        {
            std::lock_guard lock(gHoldsMutex);
            for (auto& [key, h] : HoldsOfThisProcess())
                if (h.pg && h.pid == ::getpid() && !h.taking && !h.checking)
                    sockets.push_back(pollfd{PQsocket(h.pg), POLLIN, 0});
        }
        if (::poll(sockets.data(), sockets.size(), 250) <= 0) continue;
        std::lock_guard lock(gHoldsMutex);
        if (gWatchEnded) return;
        for (auto& [key, h] : HoldsOfThisProcess()) {
            if (!h.pg || h.pid != ::getpid() || h.taking || h.checking || StillThere(h.pg))
                continue;
            if (h.users <= 0) {
                // No connection uses it now: the next one takes it again.
                PQfinish(h.pg);
                h.pg = nullptr;
                continue;
            }
            PQfinish(h.pg);
            h.pg = nullptr;
            bool waiting = false;
            ServerWait wait(15, waiting);
            std::string why;
            bool inUse = false;
            h.pg = TakeHold(h, wait, why, inUse);
            if (h.pg) Owes(h);
        }
        // What the TLS library keeps for this thread (a read, a take) goes each time, as
        // it would with a thread that ends.
        OPENSSL_thread_stop();
    }
}

// The watch, once in each process that holds; a child after fork() starts its own. The
// holds' lock is free in a child whatever the watch held at the fork.
void Watched() {
    static pid_t watching = 0;
    if (watching == ::getpid()) return;
    static const bool forks = [] {
        ::pthread_atfork([] { gHoldsMutex.lock(); }, [] { gHoldsMutex.unlock(); },
                         [] { new (&gHoldsMutex) std::recursive_mutex; });
        return true;
    }();
    (void)forks;
    watching = ::getpid();
    gWatchEnded = false;
    // At the process's end (its server stopping with it, the libraries' own clean-up
    // under way) nothing is taken again: the end waits for a take under way.
    static const bool ends = [] {
        std::atexit([] {
            std::lock_guard lock(gHoldsMutex);
            gWatchEnded = true;
        });
        return true;
    }();
    (void)ends;
    std::thread(Watch).detach();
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
        PQfinish(hold_.pg);
        hold_.pg = nullptr;
        e_.FailWith(err::kFail, "The database server \"" + e_.where_ +
                                    "\" cannot be reached: " + FirstLine(why));
    }
    ServerEngine& e_;
    WorkstationHold& hold_;
};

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
    std::lock_guard lock(gHoldsMutex);
    WorkstationHold& hold = HoldsOfThisProcess()[HoldKey(pg_, comparable)];
    holdSlot_ = &hold;
    UsesHold(true);
    if (hold.pg && hold.pid == ::getpid() && StillThere(hold.pg)) return;
    // A connection that a wait's pump opens meanwhile: the call that waits takes it.
    if (hold.taking && hold.pid == ::getpid()) return;
    if (hold.pg && hold.pid == ::getpid()) PQfinish(hold.pg);
    Ends(hold);
    hold.taking = true;
    hold.keys = connKeys_;
    hold.values = connValues_;
    hold.comparable = comparable;
    for (size_t i = 0; i < hold.keys.size(); ++i) {
        if (hold.keys[i] == "options") hold.values[i] += kHoldSettings;
        if (hold.keys[i] == "application_name") hold.values[i] = "Tekal workstation";
    }
    ServerWait wait(15, waiting_);
    std::string why;
    bool inUse = false;
    PGconn* pg = TakeHold(hold, wait, why, inUse);
    if (!pg) {
        Ends(hold);
        if (inUse)
            FailWith(err::kFail, "The workstation identifier \"" + *id +
                                     "\" is in use by another workstation connected to the "
                                     "database server \"" +
                                     where_ + "\" now");
        FailWith(err::kFail,
                 "The database server \"" + where_ + "\" cannot be reached: " + FirstLine(why));
    }
    hold.pg = pg;
    hold.taking = false;
    Owes(hold);
    UsesHold(true);
    Watched();
}

void ServerEngine::CheckHold() {
    if (!workstation_ || !pg_) return;
    std::lock_guard lock(gHoldsMutex);
    if (gOwed.load(std::memory_order_relaxed) == 0) {
        // A hold whose session ended since (killed alone, or after this connection was
        // opened again) shows it on its socket: taken again before the call goes on, no
        // round trip otherwise.
        const auto* held = static_cast<const WorkstationHold*>(holdSlot_);
        if (!held || held->taking || held->checking ||
            (held->pg && held->pid == ::getpid() && StillThere(held->pg)))
            return;
    }
    // Taken again first when its session has ended since (the check's own loss).
    HoldWorkstation(workstation_);
    WorkstationHold& hold = HoldsOfThisProcess()[HoldKey(pg_, Comparable(*workstation_))];
    if (!hold.owed || hold.pid != ::getpid() || !hold.pg) return;
    // A call that an event pumped during the check's wait makes on another connection.
    if (hold.checking) FailWith(err::kStillExecuting, DescriptionOf(err::kStillExecuting));
    const WorkstationCheck check = TheCheck();
    if (!check) {
        hold.owed = false;
        --gOwed;
        return;
    }

    hold.checking = true;
    try {
        OnHold session(*this, hold);
        check(session);
    } catch (const rt::Error& e) {
        hold.checking = false;
        if (owner_) {
            owner_->Errors().Clear();
            ErrorInfo info;
            info.number = e.Number();
            info.description = e.Description();
            info.source = e.Source();
            owner_->Errors().Add(info);
        }
        throw;
    } catch (...) {
        hold.checking = false;
        throw;
    }
    hold.checking = false;
    hold.owed = false;
    --gOwed;
}

void ServerEngine::UsesHold(bool uses) {
    if (!holdSlot_ || usesHold_ == uses) return;
    std::lock_guard lock(gHoldsMutex);
    auto* hold = static_cast<WorkstationHold*>(holdSlot_);
    if (hold->pid != 0 && hold->pid != ::getpid()) return;
    usesHold_ = uses;
    hold->users += uses ? 1 : -1;
}

bool ServerEngine::HolderConnected(const std::string& id) {
    try {
        if (!InTransaction()) return WorkstationConnected(id);
        if (!workstation_ || Comparable(id).empty()) return false;
        std::lock_guard lock(gHoldsMutex);
        auto* hold = static_cast<WorkstationHold*>(holdSlot_);
        if (!hold || !hold->pg || hold->pid != ::getpid() || hold->checking) return false;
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
