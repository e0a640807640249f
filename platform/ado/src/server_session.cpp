// The server engine's session: its round trips, which wait without blocking the window and
// end at the call's time-out; a connection opened again after a loss outside a
// transaction; what became of a transaction whose COMMIT lost its connection.
#include <libpq-fe.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "rt/text.h"
#include "server_engine.h"

namespace ado::detail {

namespace {

// At the command time-out the server's own statement time-out ends the statement at the same
// moment: its answer is waited for a little before the server is told to cancel, since a
// cancel that reaches the server after the statement ended would cancel the next one.
constexpr int kServerGraceMs = 250;
// How long a statement the server was asked to cancel has to answer before its connection
// is given up.
constexpr int kCancelGraceMs = 750;
// How long the status of a transaction whose COMMIT was cut off is asked for.
constexpr long kResolveSeconds = 15;

bool StartsWithWord(std::string_view text, std::string_view word) {
    const std::string t = rt::Trim(text);
    return t.size() >= word.size() && EqualsNoCase(t.substr(0, word.size()), word) &&
           (t.size() == word.size() ||
            !(std::isalnum(static_cast<unsigned char>(t[word.size()])) || t[word.size()] == '_'));
}

bool IsCommit(std::string_view sql) {
    return StartsWithWord(sql, "COMMIT") || StartsWithWord(sql, "END");
}

}  // namespace

void ServerEngine::Enter(bool probe, bool check) {
    if (waiting_) FailWith(err::kStillExecuting, DescriptionOf(err::kStillExecuting));
    writing_ = false;
    if (lost_) {
        // A lost transaction fails every call until the caller ends it.
        if (!lostInTx_) Reconnect(check);
        return;
    }
    // A transaction whose BEGIN is still held has nothing on the server yet.
    callInTx_ = InTransaction() && !beginHeld_;
    // A round trip of the layer's own left unanswered (its wait given up) keeps the session
    // busy: outside a transaction of the caller's (none began on the server) nothing of one
    // is lost with it, and the next call opens the connection again.
    if (callInTx_ && txid_.empty() && pg_ && PQtransactionStatus(pg_) == PQTRANS_ACTIVE)
        callInTx_ = false;
    // The check a hold taken again owes, before anything of this call goes out.
    if (check) CheckHold();
    if (probe) Probe(check);
}

void ServerEngine::Probe(bool check) {
    if (!lost_ && !callInTx_ && !StillThere(pg_)) Reconnect(check);
}

void ServerEngine::Reconnect(bool check) {
    LeaveHold();
    if (pg_ && ::getpid() == pid_) PQfinish(pg_);
    pg_ = nullptr;
    lost_ = lostTx_ = lostInTx_ = timedOut_ = callInTx_ = false;
    lostWhy_.clear();
    txid_.clear();
    // A new session: nothing of it to forget or check at its close. A transaction whose
    // BEGIN is held stays held for it.
    discardHeld_ = dirty_ = false;
    EndedTransaction();
    // What the session had prepared went with it.
    for (auto& [text, batch] : lru_)
        for (auto& p : batch->statements) p->name.clear();
    for (auto& [sql, p] : internal_) p->name.clear();
    fencePrepared_.clear();
    savepoints_ = stampPrepared_ = false;
    timeout_ = -1;
    serial_ = link_ = NextSerial();
    ServerWait wait(15, waiting_);
    bool late = false;
    pg_ = ConnectWaiting(connKeys_, connValues_, wait, late);
    // Given up: the next call tries again, and a transaction begun meanwhile is lost with
    // it (the caller ends it).
    const auto abandona = [this] {
        PQfinish(pg_);
        pg_ = nullptr;
        lost_ = true;
        lostTx_ = lostInTx_ = beginHeld_;
    };
    if (!late && pg_ && PQstatus(pg_) == CONNECTION_OK) {
        // The workstation's hold went with a restarted server: taken again, or refused
        // when another workstation took it meanwhile (and the next call asks again).
        try {
            HoldWorkstation(workstation_);
        } catch (...) {
            abandona();
            throw;
        }
        // Taken again: the program's check, before the call that reconnected goes on (one
        // that is never refused asks it at its first statement). Its refusal fails that
        // call and keeps the new session.
        if (check) CheckHold();
        return;
    }
    const std::string why = late  ? std::string("timeout expired")
                            : pg_ ? std::string(PQerrorMessage(pg_))
                                  : std::string("out of memory");
    abandona();
    // Told as the first connection tells it: a refused password or certificate is no
    // server that cannot be reached.
    FailConnect(why);
}

void ServerEngine::MarkLost(std::string why) {
    if (lost_) return;
    lost_ = true;
    lostTx_ = lostInTx_ = callInTx_ || beginInFlight_;
    if (beginInFlight_) {
        // Nothing of the transaction reached the server for good: held again, whole.
        freshLoss_ = true;
        beginHeld_ = true;
        heldInFlight_.insert(heldInFlight_.end(), held_.begin(), held_.end());
        held_ = std::move(heldInFlight_);
    }
    HeldSent();
    lostWhy_ = std::move(why);
    fencedKey_.clear();  // a transaction sent again asks the fence again
    LeaveHold();
    if (pg_ && ::getpid() == pid_) PQfinish(pg_);
    pg_ = nullptr;
}

void ServerEngine::FailLost() {
    MarkLost(FirstLine(pg_ ? PQerrorMessage(pg_) : ""));
    std::string text = "The connection to the database server \"" + where_ + "\" was lost" +
                       (lostWhy_.empty() ? "" : ": " + lostWhy_) + ".";
    if (lostTx_)
        text += " The work of its open transaction was not kept.";
    else if (writing_)
        text += " Whether the server kept what its statement wrote cannot be told.";
    FailWith(err::kFail, text);
}

void ServerEngine::Send(bool queued, ServerWait& wait) {
    if (!queued) FailLost();
    CountRoundTrip();  // every send is waited on for its answer
    switch (Flush(pg_, wait)) {
        case WaitEnd::Ready:
            return;
        case WaitEnd::Lost:
            FailLost();
        case WaitEnd::Late:
            // The server takes nothing in: no cancel would reach it either.
            timedOut_ = true;
            MarkLost("the server did not answer within the time-out");
            FailWith(err::kTimeout, DescriptionOf(err::kTimeout));
    }
}

PGresult* ServerEngine::Next(ServerWait& wait) {
    for (;;) {
        switch (AwaitResult(pg_, wait)) {
            case WaitEnd::Ready:
                return PQgetResult(pg_);
            case WaitEnd::Lost:
                FailLost();
            case WaitEnd::Late:
                if (wait.Allowances() == 0) {
                    wait.Allow(kServerGraceMs);
                    continue;
                }
                if (wait.Allowances() == 1) {
                    CancelRunning(pg_);
                    wait.Allow(kCancelGraceMs);
                    continue;
                }
                timedOut_ = true;
                MarkLost("the server did not answer within the time-out");
                FailWith(err::kTimeout, DescriptionOf(err::kTimeout));
        }
    }
}

PGresult* ServerEngine::Collect(ServerWait& wait, int txidAt) {
    PGresult* last = nullptr;
    PGresult* error = nullptr;
    try {
        for (int at = 0; PGresult* r = Next(wait); ++at) {
            if (PQresultStatus(r) == PGRES_FATAL_ERROR && !error) {
                error = r;
                continue;
            }
            if (at == txidAt && PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1)
                txid_ = PQgetvalue(r, 0, 0);
            PQclear(last);
            last = r;
        }
    } catch (...) {
        PQclear(last);
        PQclear(error);
        throw;
    }
    HeldSent();
    if (error) {
        // A time-out sent with it went with the statements' implicit transaction.
        if (!InTransaction()) timeout_ = -1;
        PQclear(last);
        return error;
    }
    return last;
}

PGresult* ServerEngine::Simple(const std::string& sql, Carry carry) {
    if (lost_ || !pg_) FailLost();
    int txidAt = -1;
    std::string text;
    if (carry != Carry::None) text = HeldText(carry == Carry::All, txidAt);
    text += sql;
    ServerWait wait(callTimeout_, waiting_);
    Send(PQsendQuery(pg_, text.c_str()) == 1, wait);
    return Collect(wait, txidAt);
}

void ServerEngine::Quietly(const std::string& sql) noexcept {
    try {
        PQclear(Simple(sql, Carry::None));
    } catch (...) {
        // Left to the next call, which finds the connection as it is.
    }
}

PGresult* ServerEngine::Query(const std::string& sql, const std::vector<std::string>& params,
                              bool carry) {
    Enter();
    return Redoable(true, [&] {
        if (lost_ || !pg_) FailLost();
        if (params.empty()) {
            PGresult* result = Simple(sql, carry ? Carry::All : Carry::None);
            const auto status = PQresultStatus(result);
            if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
                FailResult(result, nullptr);
            return result;
        }
        std::vector<const char*> values;
        for (const auto& p : params) values.push_back(p.c_str());
        ServerWait wait(callTimeout_, waiting_);
        Send(PQsendQueryParams(pg_, sql.c_str(), static_cast<int>(values.size()), nullptr,
                               values.data(), nullptr, nullptr, 0) == 1,
             wait);
        PGresult* result = Collect(wait);
        const auto status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) FailResult(result, nullptr);
        return result;
    });
}

PGresult* ServerEngine::QueryPrepared(const char* name, const char* sql, bool& prepared) {
    Enter();
    return Redoable(true, [&] {
        if (lost_ || !pg_) FailLost();
        ServerWait wait(callTimeout_, waiting_);
        // Prepared in the same round trip as its first run.
        if (PQenterPipelineMode(pg_) != 1) FailLost();
        const bool prepare = !prepared;
        bool sent = !prepare || PQsendPrepare(pg_, name, sql, 0, nullptr) == 1;
        sent &= PQsendQueryPrepared(pg_, name, 0, nullptr, nullptr, nullptr, 0) == 1;
        sent &= PQpipelineSync(pg_) == 1;
        Send(sent, wait);
        PGresult* result = nullptr;
        PGresult* error = nullptr;
        try {
            // Its answers up to the sync's.
            for (;;) {
                PGresult* r = Next(wait);
                if (!r) {
                    if (PQstatus(pg_) == CONNECTION_BAD) FailLost();
                    continue;  // the end of one command's answers
                }
                const auto status = PQresultStatus(r);
                if (status == PGRES_PIPELINE_SYNC) {
                    PQclear(r);
                    break;
                }
                if (status == PGRES_FATAL_ERROR && !error)
                    error = r;
                else if (status == PGRES_TUPLES_OK && !result)
                    result = r;
                else
                    PQclear(r);
            }
        } catch (...) {
            PQclear(result);
            PQclear(error);
            throw;
        }
        PQexitPipelineMode(pg_);
        if (error) {
            PQclear(result);
            FailResult(error, nullptr);
        }
        prepared = true;  // a prepared statement outlives a roll-back
        if (!result) FailResult(nullptr, nullptr);
        return result;
    });
}

void ServerEngine::ExecIn(const char* sql) {
    if (lost_ || !pg_) FailLost();
    if (!LeavesNothing(sql) &&
        !(StartsWithWord(sql, "BEGIN") || StartsWithWord(sql, "COMMIT") ||
          StartsWithWord(sql, "END") || StartsWithWord(sql, "ROLLBACK") ||
          StartsWithWord(sql, "SAVEPOINT") || StartsWithWord(sql, "RELEASE")))
        dirty_ = true;
    // A roll-back also undoes the time-out set in the transaction (or after the savepoint).
    const bool rollback = StartsWithWord(sql, "ROLLBACK");
    if (rollback) timeout_ = -1;
    PGresult* r = Simple(sql, rollback ? Carry::AllButTimeout : Carry::All);
    if (rollback) timeout_ = -1;
    if (rollback && !InTransaction()) EndedTransaction();
    const auto status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) FailResult(r, nullptr);
    PQclear(r);
}

void ServerEngine::Exec(const char* sql) {
    // A roll-back is never refused by the hold's check: it writes nothing, and refused it
    // would leave its transaction open.
    Enter(true, !StartsWithWord(sql, "ROLLBACK"));
    if (lost_ && lostInTx_ && (IsCommit(sql) || StartsWithWord(sql, "ROLLBACK"))) {
        // The caller ends the lost transaction: told once more, then it is over.
        lostInTx_ = false;
        DropHeld();
        EndedTransaction();
        FailLost();
    }
    if (IsCommit(sql) && !lost_) return Commit(sql);
    // A roll-back, to a savepoint too, may undo the fence's lock: the next write asks again.
    if (StartsWithWord(sql, "ROLLBACK") || StartsWithWord(sql, "ABORT") ||
        StartsWithWord(sql, "BEGIN") || StartsWithWord(sql, "START"))
        fencedKey_.clear();
    if (Hold(sql)) return;
    Redoable(true, [&] { ExecIn(sql); });
}

void ServerEngine::SetTimeout(long seconds) {
    // Sent with the next statement.
    callTimeout_ = wantTimeout_ = seconds;
}

void ServerEngine::Begin(long timeoutSeconds, bool snapshot) {
    // Held, nothing sent: its first statement is checked as it goes out.
    Enter(true, false);
    SetTimeout(timeoutSeconds);
    // Sent with the transaction's first statement.
    txid_.clear();
    txWrote_ = false;
    fencedKey_.clear();
    beginHeld_ = true;
    snapshot_ = snapshot;
}

void ServerEngine::Commit(const std::string& sql) {
    if (beginHeld_) {
        // Nothing of the transaction was sent: nothing to commit, but its savepoints, whose
        // failure fails the commit. It writes nothing, so a loss sends it again.
        if (held_.empty()) return DropHeld();
        Redoable(true, [&] {
            if (lost_ || !pg_) FailLost();
            CommitAnswered(Simple(sql, Carry::AllButTimeout));
        });
        return;
    }
    const std::string txid = txid_;
    txid_.clear();
    const int backend = PQbackendPID(pg_);
    writing_ = true;
    AskCommitProbe(false, backend, txid);
    try {
        if (lost_ || !pg_) FailLost();
        int txidAt = -1;
        const std::string text = HeldText(false, txidAt) + sql;
        ServerWait wait(callTimeout_, waiting_);
        Send(PQsendQuery(pg_, text.c_str()) == 1, wait);
        if (AskCommitProbe(true, backend, txid)) {
            MarkLost("the connection was cut (a test's fault point)");
            FailLost();
        }
        PGresult* r = Collect(wait);
        writing_ = false;
        EndedTransaction();
        CommitAnswered(r);
        return;
    } catch (const rt::Error&) {
        writing_ = false;
        EndedTransaction();
        if (!lost_) throw;
    }
    // The loss ends the transaction for the caller: this call says what became of it.
    lostInTx_ = false;
    const bool late = timedOut_;
    const std::string why = lostWhy_;
    switch (Resolve(txid, backend)) {
        case Outcome::Kept:
            if (owner_) owner_->Errors().Clear();
            return;
        case Outcome::NotKept:
            if (late) FailWith(err::kTimeout, DescriptionOf(err::kTimeout));
            FailWith(err::kFail, "The connection to the database server \"" + where_ +
                                     "\" was lost" + (why.empty() ? "" : ": " + why) +
                                     ". The work of its open transaction was not kept.");
        case Outcome::Unknown:
            break;
    }
    FailWith(err::kFail,
             "The connection to the database server \"" + where_ +
                 "\" was lost while its transaction was being committed" +
                 (why.empty() ? "" : ": " + why) +
                 ". Whether the server kept the work of the transaction cannot be told: check "
                 "what it wrote before doing it again.");
}

ServerEngine::Outcome ServerEngine::Resolve(const std::string& txid, int backendPid) {
    if (txid.empty()) return Outcome::Unknown;
    try {
        const long before = callTimeout_;
        callTimeout_ = kResolveSeconds;
        struct Restore {
            long& t;
            long v;
            ~Restore() { t = v; }
        } restore{callTimeout_, before};
        Reconnect();
        for (int round = 0; round < 2; ++round) {
            PGresult* r = Query("SELECT pg_xact_status($1::xid8)", {txid});
            const std::string status = PQgetisnull(r, 0, 0) ? "" : PQgetvalue(r, 0, 0);
            PQclear(r);
            if (status == "committed") return Outcome::Kept;
            if (status == "aborted") return Outcome::NotKept;
            if (status != "in progress" || round > 0) return Outcome::Unknown;
            // Its session still runs on the server (the network was cut): ended, it
            // commits or rolls back before it goes, and the status is final.
            PQclear(Query(
                "SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE pid = "
                "$1::int AND backend_xid::text::numeric = $2::xid8::text::numeric % 4294967296",
                {std::to_string(backendPid), txid}));
        }
    } catch (const rt::Error&) {
        // The server cannot be asked: it cannot be told.
    }
    return Outcome::Unknown;
}

bool ServerEngine::ReadOnly(const Prepared& p) {
    if (p.control || p.st.ddl.kind != ServerDdl::None) return false;
    return StartsWithWord(p.st.text, "SELECT") || StartsWithWord(p.st.text, "VALUES");
}

}  // namespace ado::detail
