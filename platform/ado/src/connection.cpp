// Connections: the connection text, opening the embedded database, transactions.
#include "ado/connection.h"
#include "ado/conntext.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "ado/recordset.h"
#include "command_run.h"
#include "files.h"
#include "held.h"
#include "internal.h"
#include "rt/error.h"
#include "rt/folders.h"
#include "rt/text.h"
#include "server_engine.h"

namespace ado {

namespace {

std::mutex gInitMutex;
DatabaseInitializer gInitializer;

struct Pair {
    std::string key;          // lower case
    std::string value;        // braces taken off, "}}" read as "}"
    size_t from = 0, to = 0;  // the entry's place in the text, ";" excluded
};

// "key=value;…": a value in braces holds what it holds, ";" and blanks at its ends
// included, with "}}" for a "}" inside ("Driver={SQL SERVER}", "PWD={a;b}}c}"); one
// without braces ends at the next ";", blanks around it dropped.
std::vector<Pair> ParseConnectionText(std::string_view text) {
    std::vector<Pair> out;
    size_t i = 0;
    while (i < text.size()) {
        Pair p;
        p.from = i;
        size_t end = text.find_first_of(";=", i);
        if (end == std::string_view::npos || text[end] == ';') {  // no "=": nothing to read
            i = end == std::string_view::npos ? text.size() : end + 1;
            continue;
        }
        p.key = rt::LCase(rt::Trim(text.substr(i, end - i)));
        size_t v = end + 1;
        while (v < text.size() && text[v] == ' ') ++v;
        if (v < text.size() && text[v] == '{') {
            size_t j = v + 1;
            for (; j < text.size(); ++j) {
                if (text[j] != '}') {
                    p.value += text[j];
                } else if (j + 1 < text.size() && text[j + 1] == '}') {
                    p.value += '}';
                    ++j;
                } else {
                    break;
                }
            }
            // What follows the closing brace up to the ";" belongs to no value.
            end = text.find(';', std::min(j, text.size()));
        } else {
            end = text.find(';', v);
            p.value =
                rt::Trim(text.substr(v, (end == std::string_view::npos ? text.size() : end) - v));
        }
        if (end == std::string_view::npos) end = text.size();
        p.to = end;
        out.push_back(std::move(p));
        i = end + 1;
    }
    return out;
}

std::string ValueOf(const std::vector<Pair>& pairs, std::initializer_list<std::string_view> keys) {
    for (const auto& p : pairs)
        for (auto k : keys)
            if (p.key == k) return p.value;
    return {};
}

// The text without its password entries.
std::string WithoutPassword(std::string_view text) {
    std::string out;
    size_t kept = 0;  // the text up to here is copied or dropped
    for (const Pair& p : ParseConnectionText(text)) {
        if (p.key != "pwd" && p.key != "password") continue;
        out.append(text.substr(kept, p.from - kept));
        kept = std::min(p.to + 1, text.size());
    }
    out.append(text.substr(kept));
    return out;
}

bool ValidDatabaseName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name[0] == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    });
}

// A failed open: recorded in the connection's errors and raised.
[[noreturn]] void FailOpen(Errors& errors, std::string description) {
    errors.Clear();
    errors.Add(ErrorInfo{err::kFail, description, std::string(kProviderSource), 0});
    throw rt::Error(err::kFail, std::string(kProviderSource), std::move(description));
}

}  // namespace

std::string ConnectionTextValue(std::string_view text, std::string_view key) {
    const std::string k = rt::LCase(rt::Trim(key));
    for (const Pair& p : ParseConnectionText(text))
        if (p.key == k) return p.value;
    return {};
}

std::string ConnectionTextWithoutPassword(std::string_view text) {
    return WithoutPassword(text);
}

std::string detail::WorkstationIdRefusal(const std::string& id) {
    // A server refuses such bytes in a text value: each lock and work row would fail.
    if (!rt::IsValidUtf8(id))
        return "The workstation identifier \"" + id +
               "\" is not UTF-8 text: the database keeps it as text, in the lock of each "
               "declaration it holds and in its work rows";
    // A control character (a NUL among them) ends or changes the text where the server, a
    // message or a file shows it: another identifier than the one the settings hold.
    std::string shown;
    bool control = false;
    for (size_t i = 0; i < id.size(); ++i) {
        const auto c = static_cast<unsigned char>(id[i]);
        const bool c1 = c == 0xC2 && i + 1 < id.size() &&
                        static_cast<unsigned char>(id[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(id[i + 1]) <= 0x9F;
        if (c < 0x20 || c == 0x7F || c1) {
            const unsigned code = c1 ? static_cast<unsigned char>(id[++i]) : c;
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", code);
            shown += hex;
            control = true;
        } else {
            shown += id[i];
        }
    }
    if (control)
        return "The workstation identifier \"" + shown +
               "\" holds a control character: the database keeps it as text, in the lock of "
               "each declaration it holds and in its work rows";
    const long n = rt::Len(id);
    if (n <= kWorkstationIdLength) return {};
    return "The workstation identifier \"" + id + "\" has " + std::to_string(n) +
           " characters: the database keeps at most " + std::to_string(kWorkstationIdLength) +
           " of it, in the lock of each declaration it holds and in its work rows";
}

void CheckWorkstationId(const std::string& id) {
    const std::string refusal = detail::WorkstationIdRefusal(id);
    if (!refusal.empty()) detail::Raise(err::kFail, kProviderSource, refusal);
}

void SetDatabaseInitializer(DatabaseInitializer initializer) {
    std::lock_guard lock(gInitMutex);
    gInitializer = std::move(initializer);
}

Connection::Connection() : held_(std::make_unique<detail::HeldWrites>()) {}

Connection::~Connection() {
    if (!engine_) return;
    held_->RolledBack();
    engine_.reset();
    detail::pool::Leave(poolWhere_);
}

std::shared_ptr<Connection> Connection::Create() {
    return std::shared_ptr<Connection>(new Connection());
}

long Connection::State() const {
    return engine_ ? adStateOpen : adStateClosed;
}

std::string Connection::ConnectionString() const {
    return engine_ ? WithoutPassword(connectionString_) : connectionString_;
}

void Connection::SetConnectionString(std::string_view text) {
    if (engine_)
        detail::Raise(err::kObjectOpen, "ADODB.Connection",
                      detail::DescriptionOf(err::kObjectOpen));
    connectionString_ = std::string(text);
}

void Connection::SetCommandTimeout(long seconds) {
    if (seconds < 0)
        detail::Raise(err::kInvalidArgument, "ADODB.Connection",
                      detail::DescriptionOf(err::kInvalidArgument));
    commandTimeout_ = seconds;
}

void Connection::SetCursorLocation(long location) {
    if (location != adUseNone && location != adUseServer && location != adUseClient)
        detail::Raise(err::kInvalidArgument, "ADODB.Connection",
                      detail::DescriptionOf(err::kInvalidArgument));
    cursorLocation_ = location;
}

void Connection::SetIsolationLevel(long level) {
    if (level != adXactReadCommitted && level != adXactRepeatableRead)
        detail::Raise(err::kInvalidArgument, "ADODB.Connection",
                      detail::DescriptionOf(err::kInvalidArgument));
    isolationLevel_ = level;
}

void Connection::Open(std::string_view connectionString, std::string_view user,
                      std::string_view password, long) {
    if (engine_)
        detail::Raise(err::kObjectOpen, "ADODB.Connection",
                      detail::DescriptionOf(err::kObjectOpen));
    const std::string text(connectionString.empty() ? std::string_view(connectionString_)
                                                    : connectionString);
    const auto pairs = ParseConnectionText(text);
    auto fail = [&](std::string description) { FailOpen(errors_, std::move(description)); };
    const std::string server = ValueOf(pairs, {"server", "data source"});
    std::string database = ValueOf(pairs, {"database", "initial catalog"});
    if (database.empty()) database = "TekalSQL";
    if (!ValidDatabaseName(database))
        fail("Cannot open database \"" + database + "\" requested by the login. The login failed.");
    DatabaseInitializer init;
    {
        std::lock_guard lock(gInitMutex);
        init = gInitializer;
    }
    if (!server.empty() && !rt::TextEquals(server, "(local)")) {
        detail::ServerAddress a;
        a.server = server;
        if (!detail::ParseServerName(server, a.host, a.port))
            fail("The database server name \"" + server +
                 "\" is not valid: a host name or address, with a port after a comma.");
        a.database = database;
        a.user = ValueOf(pairs, {"uid", "user id", "user"});
        if (user.size()) a.user = std::string(user);
        if (a.user.empty()) a.user = "TEKAL";
        a.password = ValueOf(pairs, {"pwd", "password"});
        // The server proves itself unless the text opts out ("Encrypt=no").
        const std::string encrypt = rt::LCase(ValueOf(pairs, {"encrypt"}));
        a.verify = !(encrypt == "no" || encrypt == "false" || encrypt == "optional");
        a.authority = ValueOf(pairs, {"serverca"});
        if (password.size()) a.password = std::string(password);
        for (const auto& p : pairs)
            if (p.key == "wsid" || p.key == "workstation id") a.workstation = p.value;
        OpenServer(text, a, init);
        return;
    }

    const std::filesystem::path path = rt::folders::Data() / (database + ".db");
    connectionString_ = text;
    std::error_code ec;
    bool created = false;
    if (!std::filesystem::exists(path, ec)) {
        if (!init)
            fail("Cannot open database \"" + database +
                 "\" requested by the login. The login failed.");
        created = CreateDatabaseFile(path, database, init);
    }
    const std::string where = path.string();
    if (!created) {
        std::unique_ptr<detail::Session> parked = detail::pool::Take(text, where);
        if (dynamic_cast<detail::Engine*>(parked.get()))
            engine_.reset(static_cast<detail::Engine*>(parked.release()));
    }
    if (engine_)
        engine_->Adopt(*this);
    else
        engine_ = std::make_unique<detail::Engine>(*this, path, false);
    engine_->SetName(database);
    poolText_ = text;
    poolWhere_ = where;
    detail::pool::Enter(where);
    if (init && !created) {
        try {
            init(*this, false);
        } catch (...) {
            engine_.reset();  // the file stays as it is: this open did not create it
            detail::pool::Leave(where);
            throw;
        }
    }
}

// A server's database: a kept session of the same text, else a new one; the first open
// of a session makes or checks the schema under the database's lock.
void Connection::OpenServer(const std::string& text, const detail::ServerAddress& a,
                            const DatabaseInitializer& init) {
    const std::string where = "server:" + a.host + "," + a.port + "/" + a.database;
    connectionString_ = text;
    bool fresh = false;
    std::unique_ptr<detail::Session> parked = detail::pool::Take(text, where);
    if (dynamic_cast<detail::ServerEngine*>(parked.get())) {
        engine_.reset(static_cast<detail::ServerEngine*>(parked.release()));
        engine_->Adopt(*this);
    } else {
        engine_ = std::make_unique<detail::ServerEngine>(*this, a);
        fresh = true;
    }
    engine_->SetName(a.database);
    poolText_ = text;
    poolWhere_ = where;
    detail::pool::Enter(where);
    try {
        // Before anything is written: a workstation refused here leaves the database as it is.
        static_cast<detail::ServerEngine&>(*engine_).HoldWorkstation(a.workstation);
        static_cast<detail::ServerEngine&>(*engine_).Initialize(*this, init, fresh);
    } catch (...) {
        engine_.reset();
        detail::pool::Leave(where);
        throw;
    }
}

// A new database is built under a temporary name and renamed into place complete, so its
// name never shows a half-built file. A lock file makes first opens take turns: the first
// builds, the others then find its file. Returns whether this open built the file.
bool Connection::CreateDatabaseFile(const std::filesystem::path& path, const std::string& name,
                                    const DatabaseInitializer& init) {
    auto fail = [&](const std::string& what, int error) {
        FailOpen(errors_,
                 "Cannot create database \"" + name + "\": " + what + ": " + std::strerror(error));
    };
    const detail::FileLock lock(path.string() + ".lock");
    if (!lock.Locked()) fail("the lock file cannot be taken", lock.Error());
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return false;  // built meanwhile by another open
    // Only the holder of the lock uses the temporary name: what is there was left by a
    // build that was cut short.
    const std::string temp = path.string() + ".new";
    auto removeTemp = [&] {
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            std::filesystem::remove(temp + suffix, ec);
    };
    removeTemp();
    try {
        engine_ = std::make_unique<detail::Engine>(*this, path, true, temp);
        engine_->SetName(name);
        // Nothing needs to reach the disk before the whole file is flushed for the rename.
        engine_->Exec("PRAGMA synchronous=OFF");
        init(*this, true);
        // One self-contained file: the write-ahead log folded in before the rename, then
        // the file marked for write-ahead logging again, so that no open after the
        // rename has to switch the journal while another open reads the file.
        engine_->Exec("PRAGMA journal_mode=DELETE");
        engine_->Exec("PRAGMA journal_mode=WAL");
        engine_.reset();
    } catch (...) {
        engine_.reset();
        removeTemp();
        throw;
    }
    if (!detail::MoveIntoPlace(temp, path, false)) {
        const int e = errno;
        removeTemp();
        if (e == EEXIST) return false;  // placed by an open that does not take the lock
        fail("the new file cannot take its name", e);
    }
    removeTemp();
    return true;
}

void Connection::Close() {
    if (!engine_)
        detail::Raise(err::kObjectClosed, "ADODB.Connection",
                      detail::DescriptionOf(err::kObjectClosed));
    if (engine_->InTransaction()) engine_->Exec("ROLLBACK");
    held_->RolledBack();
    detail::pool::Give(poolText_, poolWhere_, std::move(engine_));
    detail::pool::Leave(poolWhere_);
}

detail::Backend& Connection::EngineRef() const {
    if (!engine_)
        detail::Raise(err::kObjectClosed, "ADODB.Connection",
                      detail::DescriptionOf(err::kObjectClosed));
    return *engine_;
}

std::filesystem::path Connection::DatabasePath() const {
    return EngineRef().Path();
}
std::string Connection::DatabaseName() const {
    return EngineRef().Name();
}
std::string Connection::DatabaseLocation() const {
    EngineRef();
    return poolWhere_;
}
bool Connection::OnServer() const {
    return EngineRef().OnServer();
}

bool Connection::WorkstationConnected(const std::string& id) {
    return EngineRef().WorkstationConnected(id);
}

void Connection::ReadAhead(const std::vector<Query>& queries) {
    if (engine_ && !queries.empty()) engine_->ReadAhead(queries);
}

ChangeStamp Connection::Stamp() const {
    return engine_ ? engine_->Stamp() : ChangeStamp{};
}

SchemaStamp Connection::Schema() const {
    return engine_ ? engine_->Schema() : SchemaStamp{};
}

bool Connection::InTransaction() const {
    return engine_ && engine_->InTransaction();
}

long Connection::BeginTrans() {
    detail::Backend& e = EngineRef();
    if (e.InTransaction())
        e.FailWith(err::kTransactionExists, detail::DescriptionOf(err::kTransactionExists));
    e.Begin(commandTimeout_, isolationLevel_ == adXactRepeatableRead);
    held_->Begin();
    return 1;
}

void Connection::CommitTrans() {
    EndTrans("COMMIT", true);
}

void Connection::RollbackTrans() {
    EndTrans("ROLLBACK", false);
}

void Connection::EndTrans(const char* sql, bool commit) {
    detail::Backend& e = EngineRef();
    // On a connection the server lost, the statement reports the loss.
    if (!e.InTransaction() && !e.Lost())
        e.FailWith(err::kNoTransaction, detail::DescriptionOf(err::kNoTransaction));
    try {
        e.Exec(sql);
    } catch (...) {
        // Ended all the same (a commit the server refused, a lost connection): nothing of
        // it was kept. A transaction left open (a busy file) keeps what it holds.
        if (!e.InTransaction()) held_->RolledBack();
        throw;
    }
    if (commit)
        held_->Committed();
    else
        held_->RolledBack();
}

std::shared_ptr<Recordset> Connection::Execute(std::string_view sql, long* recordsAffected,
                                               long options) {
    detail::CommandRequest req;
    req.conn = shared_from_this();
    req.text = sql;
    req.type = options < 0 ? adCmdText : (options & ~adExecuteNoRecords);
    if (req.type == adCmdUnknown || req.type == 0) req.type = adCmdText;
    req.noRecords = options >= 0 && (options & adExecuteNoRecords);
    req.timeout = commandTimeout_;
    return detail::RunCommand(req, recordsAffected);
}

JoinedTransaction::JoinedTransaction(Connection& connection) : conn_(connection) {
    detail::Backend& e = conn_.EngineRef();
    if (e.InTransaction()) {
        static std::atomic<int> counter{0};
        joined_ = true;
        savepoint_ = "tekal_join_" + std::to_string(++counter);
        e.Exec(("SAVEPOINT " + savepoint_).c_str());
        conn_.Held().Savepoint(savepoint_);
    } else {
        conn_.BeginTrans();
    }
}

JoinedTransaction::~JoinedTransaction() {
    if (done_ || conn_.State() != adStateOpen) return;
    try {
        detail::Backend& e = conn_.EngineRef();
        if (joined_) {
            e.Exec(("ROLLBACK TO " + savepoint_).c_str());
            conn_.Held().RollbackTo(savepoint_);
            e.Exec(("RELEASE " + savepoint_).c_str());
        } else if (e.InTransaction()) {
            conn_.RollbackTrans();
        }
    } catch (...) {
        // A failing roll-back leaves the transaction to the caller's own roll-back.
    }
}

void JoinedTransaction::Commit() {
    if (done_) return;
    detail::Backend& e = conn_.EngineRef();
    if (joined_) {
        e.Exec(("RELEASE " + savepoint_).c_str());
        conn_.Held().Release(savepoint_);
    } else {
        conn_.CommitTrans();
    }
    done_ = true;
}

const ErrorInfo& Errors::Item(long index) const {
    if (index < 0 || index >= Count())
        detail::Raise(err::kItemNotFound, "ADODB.Errors",
                      detail::DescriptionOf(err::kItemNotFound));
    return items_[static_cast<size_t>(index)];
}

}  // namespace ado
