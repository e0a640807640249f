// What the server engine holds for its next send, so that it costs no round trip of its
// own: BeginTrans's BEGIN (sent with the transaction's first statement, with the query of
// its identifier), the caller's SAVEPOINT and RELEASE, the time-out, DISCARD SEQUENCES of
// a kept session taken again. The close that keeps a session; the stamps, read once in
// a broker's action.
#include <libpq-fe.h>

#include <unistd.h>

#include <atomic>
#include <string_view>

#include "rt/action.h"
#include "rt/text.h"
#include "server_engine.h"

namespace ado::detail {

namespace {

// Every write of a connection of this process to a database server: a statement that
// changed rows, a schema statement, the end of a transaction that wrote.
std::atomic<uint64_t> gServerWrites{0};
// The schema statements among them (and the ends of transactions that ran one).
std::atomic<uint64_t> gSchemaWrites{0};

bool FirstWordIs(std::string_view sql, std::initializer_list<const char*> words) {
    const std::vector<Token> t = Tokenize(sql);
    if (t.empty() || !t[0].word || t[0].quoted) return false;
    for (const char* w : words)
        if (EqualsNoCase(WordOf(sql, t[0]), w)) return true;
    return false;
}

struct Cleared {
    PGresult* r;
    ~Cleared() { PQclear(r); }
};

bool SecondWordIs(std::string_view sql, const char* word) {
    const std::vector<Token> t = Tokenize(sql);
    return t.size() > 1 && t[1].word && !t[1].quoted && EqualsNoCase(WordOf(sql, t[1]), word);
}

}  // namespace

bool ServerEngine::LeavesNothing(std::string_view sql) {
    const std::vector<Token> tokens = Tokenize(sql);
    if (tokens.empty() || !tokens[0].word || tokens[0].quoted) return false;
    const std::string_view first = WordOf(sql, tokens[0]);
    const bool query = EqualsNoCase(first, "SELECT") || EqualsNoCase(first, "VALUES") ||
                       EqualsNoCase(first, "WITH");
    if (!query && !EqualsNoCase(first, "INSERT") && !EqualsNoCase(first, "UPDATE") &&
        !EqualsNoCase(first, "DELETE"))
        return false;
    for (const Token& t : tokens) {
        if (!t.word || t.quoted) continue;
        const std::string_view w = WordOf(sql, t);
        // A temporary table (SELECT … INTO TEMP, CREATE TEMP …) or a session setting.
        if (EqualsNoCase(w, "TEMP") || EqualsNoCase(w, "TEMPORARY") ||
            EqualsNoCase(w, "SET_CONFIG") || (query && EqualsNoCase(w, "INTO")))
            return false;
    }
    return true;
}

bool ServerEngine::Hold(const char* sql) {
    if (!InTransaction()) return false;
    if (FirstWordIs(sql, {"ROLLBACK", "ABORT"}) && !SecondWordIs(sql, "TO")) {
        // Held savepoints are undone with the transaction; one that sent nothing ends here.
        held_.clear();
        if (!beginHeld_) return false;
        DropHeld();
        return true;
    }
    if (!FirstWordIs(sql, {"SAVEPOINT", "RELEASE"})) return false;
    held_.emplace_back(sql);
    return true;
}

std::vector<std::string> ServerEngine::TakeHeld(bool timeout, int& txidAt) {
    std::vector<std::string> out;
    txidAt = -1;
    // A snapshot's isolation is set only before anything of its transaction runs: its
    // BEGIN goes first.
    const bool snapshot = beginHeld_ && snapshot_;
    if (discardHeld_ && !snapshot) out.emplace_back("DISCARD SEQUENCES");
    if (beginHeld_) {
        out.emplace_back(snapshot ? kSnapshotBegin : "BEGIN");
        // The transaction's identifier comes with its BEGIN: what became of it can be asked
        // for when its COMMIT loses the connection.
        txidAt = static_cast<int>(out.size());
        out.emplace_back(kTxidQuery);
        beginInFlight_ = true;
        beginHeld_ = false;
    }
    if (discardHeld_ && snapshot) out.emplace_back("DISCARD SEQUENCES");
    discardHeld_ = false;
    for (std::string& s : held_) out.push_back(s);
    heldInFlight_ = std::move(held_);
    held_.clear();
    if (timeout && wantTimeout_ >= 0 && wantTimeout_ != timeout_) {
        out.push_back("SET statement_timeout = " + std::to_string(wantTimeout_ * 1000));
        timeout_ = wantTimeout_;
    }
    return out;
}

std::string ServerEngine::SavepointOf(std::string_view held) {
    const std::vector<Token> t = Tokenize(held);
    if (t.size() != 2 || !FirstWordIs(held, {"SAVEPOINT"}) || !t[1].word || t[1].quoted) return {};
    return std::string(WordOf(held, t[1]));
}

std::string ServerEngine::HeldText(bool timeout, int& txidAt) {
    std::string text;
    // Each on lines of its own: a comment in one ends at its line.
    for (const std::string& h : TakeHeld(timeout, txidAt)) text += h + "\n;\n";
    return text;
}

void ServerEngine::HeldSent() {
    beginInFlight_ = false;
    heldInFlight_.clear();
}

void ServerEngine::DropHeld() {
    fencedKey_.clear();
    beginHeld_ = beginInFlight_ = false;
    held_.clear();
    heldInFlight_.clear();
}

void ServerEngine::Wrote(bool schema) {
    ++changes_;
    gServerWrites.fetch_add(1, std::memory_order_relaxed);
    if (schema) gSchemaWrites.fetch_add(1, std::memory_order_relaxed);
    if (InTransaction()) {
        txWrote_ = true;
        txSchema_ = txSchema_ || schema;
    }
}

void ServerEngine::EndedTransaction() {
    if (txWrote_) gServerWrites.fetch_add(1, std::memory_order_relaxed);
    // A schema statement rolled back takes its schema back with it.
    if (txSchema_) gSchemaWrites.fetch_add(1, std::memory_order_relaxed);
    txWrote_ = txSchema_ = false;
    fencedKey_.clear();
    // What it wrote is no longer its own: results that read it may be kept again.
    Settle();
}

namespace {

// The snapshot's stamp with the process's own writes taken in: any write of a connection
// of this process changes it without a read.
uint64_t WithOwnWrites(uint64_t snapshot) {
    return snapshot ^ (gServerWrites.load(std::memory_order_relaxed) * 0x9E3779B97F4A7C15ull);
}

}  // namespace

uint64_t ServerEngine::WritesFollowed(ActionMemo::Follows f) {
    using F = ActionMemo::Follows;
    if (f == F::Nothing) return 0;
    return (f == F::Schema ? gSchemaWrites : gServerWrites).load(std::memory_order_relaxed);
}

bool ServerEngine::Holds(const ActionMemo& memo) const {
    const uint64_t action = rt::CurrentUserAction();
    return action != 0 && memo.action == action && memo.session == link_ &&
           memo.writes == WritesFollowed(memo.follows) && pg_ && !lost_;
}

void ServerEngine::Remember(ActionMemo& memo) const {
    memo.action = rt::CurrentUserAction();
    memo.writes = WritesFollowed(memo.follows);
    memo.session = link_;
}

void ServerEngine::CommitAnswered(PGresult* r) {
    const bool failed = PQresultStatus(r) == PGRES_FATAL_ERROR;
    // The server answers the COMMIT of a transaction it aborted with a roll-back.
    const bool aborted = !failed && std::string_view(PQcmdStatus(r)) == "ROLLBACK";
    if (!failed && !aborted) {
        PQclear(r);
        return;
    }
    // A held statement failed before the COMMIT: the transaction is rolled back, and the
    // time-out set in it with it.
    if (InTransaction()) Quietly("ROLLBACK");
    timeout_ = -1;
    if (failed) FailResult(r, nullptr);
    PQclear(r);
    FailWith(err::kFail,
             "The transaction was rolled back: a statement of it failed on the database server, "
             "so nothing of it was kept.");
}

bool ServerEngine::Park() noexcept {
    if (!pg_ || lost_ || PQstatus(pg_) != CONNECTION_OK || ::getpid() != pid_) return false;
    try {
        if (InTransaction()) Exec("ROLLBACK");
        if (!dirty_) {
            // It ran nothing that leaves a temporary table or a setting: kept as it is, the
            // last values of its sequences forgotten with its next send.
            discardHeld_ = true;
            owner_ = nullptr;
            UsesHold(false);
            return true;
        }
        // What a fresh session would not have closes it instead: a temporary table or a
        // setting of its own (the time-out is the engine's). The last value of a
        // sequence is forgotten.
        PGresult* r = Simple(
            "DISCARD SEQUENCES; SELECT EXISTS (SELECT FROM pg_class WHERE"
            " relnamespace = pg_my_temp_schema()) OR EXISTS (SELECT FROM"
            " pg_settings WHERE source = 'session' AND name <> "
            "'statement_timeout')");
        const Cleared guard{r};
        if (PQresultStatus(r) != PGRES_TUPLES_OK || PQntuples(r) != 1 ||
            std::string_view(PQgetvalue(r, 0, 0)) != "f")
            return false;
        dirty_ = false;
    } catch (...) {
        return false;
    }
    owner_ = nullptr;
    UsesHold(false);
    return true;
}

bool ServerEngine::Current() noexcept {
    return pg_ && !lost_ && PQstatus(pg_) == CONNECTION_OK && ::getpid() == pid_;
}

bool ServerEngine::Askable() {
    try {
        Enter();
    } catch (const rt::Error&) {
        return false;
    }
    return pg_ && !lost_;
}

ChangeStamp ServerEngine::Stamp() {
    ChangeStamp s;
    if (!Askable()) return s;
    s.engine = serial_;
    s.changes = changes_;
    // Inside a transaction it asks the server, as the transaction's reads do: a cache of
    // rows checked by it sees another workstation's commit made since the action read it.
    if (!InTransaction() && Holds(stampMemo_) && Holds(schemaMemo_)) {
        // Read in this action, and no schema statement of the process since.
        s.dataVersion = WithOwnWrites(stampData_);
        s.schema = static_cast<uint64_t>(schemaVersion_);
        return s;
    }
    try {
        // Asked for before most reads: prepared once per session.
        PGresult* r = QueryPrepared(
            "tekal_stamp", "SELECT pg_current_snapshot()::text, schema_version FROM tekal_layer",
            stampPrepared_);
        const Cleared guard{r};
        if (PQntuples(r) == 1) {
            // Any transaction that wrote and ended since changes the snapshot.
            const std::string snap = PQgetvalue(r, 0, 0);
            uint64_t h = 1469598103934665603ull;
            for (unsigned char c : snap) h = (h ^ c) * 1099511628211ull;
            stampData_ = h;
            s.dataVersion = WithOwnWrites(h);
            schemaVersion_ = std::atol(PQgetvalue(r, 0, 1));
            s.schema = static_cast<uint64_t>(schemaVersion_);
            Remember(stampMemo_);
            Remember(schemaMemo_);
        }
    } catch (const rt::Error&) {
        s.dataVersion = ++changes_;
    }
    if (schemaVersion_ != catalogueVersion_) catalogueVersion_ = -1;
    return s;
}

SchemaStamp ServerEngine::Schema() {
    SchemaStamp s;
    if (!Askable()) return s;
    s.engine = serial_;
    try {
        // Read once in a broker's action while no connection of the process writes.
        if (!Holds(schemaMemo_)) {
            PGresult* r = Query("SELECT schema_version FROM tekal_layer");
            const Cleared guard{r};
            if (PQntuples(r) == 1) schemaVersion_ = std::atol(PQgetvalue(r, 0, 0));
            Remember(schemaMemo_);
        }
    } catch (const rt::Error&) {
        return s;
    }
    s.version = static_cast<uint64_t>(schemaVersion_);
    if (schemaVersion_ != catalogueVersion_) {
        catalogueVersion_ = -1;
        keys_.clear();
    }
    return s;
}

}  // namespace ado::detail
