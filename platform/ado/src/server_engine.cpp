// The database server engine over libpq.
#include "server_engine.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cstring>
#include <stdexcept>

#include "rt/text.h"
#include "server_values.h"
#include "whole.h"

namespace ado::detail {

namespace {

std::atomic<uint64_t> gServerEngines{1ull << 40};

// The quoted name in a server message: `relation "x" does not exist` -> x.
std::string QuotedIn(std::string_view msg) {
    const size_t a = msg.find('"');
    if (a == std::string_view::npos) return {};
    const size_t b = msg.find('"', a + 1);
    return b == std::string_view::npos ? std::string() : std::string(msg.substr(a + 1, b - a - 1));
}

// A name as the statement writes it (case and all), else as given.
std::string AsWritten(std::string_view statement, const std::string& name) {
    for (const Token& t : Tokenize(statement)) {
        if (!t.word) continue;
        const std::string_view w = WordOf(statement, t);
        if (EqualsNoCase(w, name)) return std::string(w);
    }
    return name;
}

}  // namespace

std::string FirstLine(std::string_view s) {
    const size_t nl = s.find('\n');
    return std::string(rt::Trim(nl == std::string_view::npos ? s : s.substr(0, nl)));
}

ResultGuard::~ResultGuard() {
    PQclear(r);
}

uint64_t ServerEngine::NextSerial() {
    return ++gServerEngines;
}

ServerEngine::~ServerEngine() {
    UsesHold(false);
    LeaveHold();
    // A connection made by another process (before a fork) is that process's: closing it
    // here would end its session.
    if (pg_ && ::getpid() == pid_) PQfinish(pg_);
    if (holding_) rows_->Release(this);
}

void ServerEngine::FailWith(long number, std::string description, long native) {
    ErrorInfo e;
    e.number = number;
    e.description = description;
    e.source = std::string(kProviderSource);
    e.nativeError = native;
    if (owner_) {
        owner_->Errors().Clear();
        owner_->Errors().Add(e);
    }
    throw rt::Error(number, std::string(kProviderSource), std::move(description));
}

void ServerEngine::FailResult(PGresult* res, const Prepared* p) {
    if (!pg_ || PQstatus(pg_) == CONNECTION_BAD) {
        PQclear(res);
        FailLost();
    }
    auto field = [&](int code) {
        const char* v = res ? PQresultErrorField(res, code) : nullptr;
        return std::string(v ? v : "");
    };
    const std::string state = field(PG_DIAG_SQLSTATE);
    std::string msg = field(PG_DIAG_MESSAGE_PRIMARY);
    if (msg.empty()) msg = FirstLine(pg_ ? PQerrorMessage(pg_) : "");
    const std::string table = field(PG_DIAG_TABLE_NAME);
    const std::string column = field(PG_DIAG_COLUMN_NAME);
    const std::string constraint = field(PG_DIAG_CONSTRAINT_NAME);
    const std::string detail = field(PG_DIAG_MESSAGE_DETAIL);
    PQclear(res);
    const std::string statement = p ? p->st.text : std::string();
    auto tableName = [&] {
        if (const Table* t = TableOf(table)) return t->name;
        return AsWritten(statement, table);
    };
    auto columnName = [&](const std::string& c) {
        if (const Table* t = TableOf(table))
            for (const Column& col : t->columns)
                if (EqualsNoCase(col.name, c)) return col.name;
        return AsWritten(statement, c);
    };
    if (state == "23505") {
        const std::string t = tableName();
        if (constraint.size() > 5 && constraint.compare(constraint.size() - 5, 5, "_pkey") == 0)
            FailWith(err::kErrorsInCommand, "Violation of PRIMARY KEY constraint 'PK_" + t +
                                                "'. Cannot insert duplicate key in object '" + t +
                                                "'.");
        // "Key (a, b)=(…) already exists."
        std::string cols;
        const size_t open = detail.find('('), close = detail.find(')');
        if (open != std::string::npos && close != std::string::npos && close > open) {
            std::string list = detail.substr(open + 1, close - open - 1);
            size_t i = 0;
            while (i <= list.size()) {
                size_t comma = list.find(',', i);
                if (comma == std::string::npos) comma = list.size();
                const std::string c(rt::Trim(std::string_view(list).substr(i, comma - i)));
                if (!c.empty()) cols += (cols.empty() ? "" : ", ") + t + "." + columnName(c);
                i = comma + 1;
            }
        }
        FailWith(err::kIntegrityViolation, "Cannot insert duplicate key row in object '" + t +
                                               "' with unique index (" + cols + ").");
    }
    if (state == "23502") {
        const bool update = rt::UCase(rt::Left(rt::Trim(statement), 6)) == "UPDATE";
        FailWith(err::kIntegrityViolation, "Cannot insert the value NULL into column '" +
                                               columnName(column) + "', table '" + tableName() +
                                               "'; column does not allow nulls. " +
                                               (update ? "UPDATE" : "INSERT") + " fails.");
    }
    if (state.rfind("23", 0) == 0) FailWith(err::kIntegrityViolation, msg);
    if (state == "22003") FailWith(err::kDataOverflow, kOverflowText, 8115);
    if (state == "22P02" && msg.find("numeric") != std::string::npos)
        FailWith(err::kCantConvert, kNotNumericText, 8114);
    if (state == "42P01")
        FailWith(err::kNoTable,
                 "Invalid object name '" + AsWritten(statement, QuotedIn(msg)) + "'.");
    if (state == "42703") {
        std::string c = QuotedIn(msg);
        if (c.empty()) c = msg;
        const size_t dot = c.rfind('.');
        if (dot != std::string::npos) c = c.substr(dot + 1);
        FailWith(err::kErrorsInCommand, "Invalid column name '" + AsWritten(statement, c) + "'.");
    }
    if (state == "57014" || state == "55P03") FailWith(err::kTimeout, DescriptionOf(err::kTimeout));
    // A deadlock (or a conflict of serialisable transactions) whose victim this transaction
    // is: the server rolls it back, and it may pass when run again.
    if (state == "40P01" || state == "40001")
        FailWith(err::kFail, std::string(err::kDeadlockText), err::kDeadlockNative);
    if (state.rfind("42", 0) == 0 || state.rfind("22", 0) == 0)
        FailWith(err::kErrorsInCommand, msg);
    FailWith(err::kFail, msg);
}

bool ServerEngine::InTransaction() const {
    if (!pg_ || lost_) return false;
    if (beginHeld_) return true;
    const auto s = PQtransactionStatus(pg_);
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
}

void ServerEngine::Translate(Prepared& p, std::string_view text) {
    p.source = std::string(text);
    try {
        p.st = ToServerSql(text);
    } catch (const std::invalid_argument& e) {
        FailWith(err::kErrorsInCommand, e.what());
    } catch (const std::exception& e) {
        // A fault of the translator is the layer's failure too, never another exception.
        FailWith(err::kErrorsInCommand,
                 std::string("The statement cannot be given to the database server: ") + e.what());
    }
    // A savepoint of the statement around these would undo or release theirs.
    const std::vector<Token> t = Tokenize(text);
    if (!t.empty() && t[0].word && !t[0].quoted)
        for (const char* w : {"SAVEPOINT", "RELEASE", "ROLLBACK", "BEGIN", "COMMIT", "END"})
            if (EqualsNoCase(WordOf(text, t[0]), w)) p.control = true;
    p.clean = !p.control && p.st.ddl.kind == ServerDdl::None && LeavesNothing(p.st.text);
}

std::shared_ptr<ServerEngine::Batch> ServerEngine::GetBatch(std::string_view sql) {
    if (auto it = cache_.find(sql); it != cache_.end()) {
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->second;
    }
    auto batch = std::make_shared<Batch>();
    for (std::string& text : SplitStatements(sql)) {
        auto p = std::make_shared<Prepared>();
        p->forXmlAuto = StripForXmlAuto(text);
        Translate(*p, text);
        batch->statements.push_back(std::move(p));
    }
    lru_.emplace_front(std::string(sql), batch);
    cache_.emplace(lru_.front().first, lru_.begin());
    if (lru_.size() > kCacheSize) {
        cache_.erase(lru_.back().first);
        for (auto& p : lru_.back().second->statements)
            if (!p->name.empty() && pg_) Quietly("DEALLOCATE " + p->name);
        lru_.pop_back();
    }
    return batch;
}

const std::vector<uint8_t>& ServerEngine::WholeOf(Prepared& p) {
    if (p.wholeSchema == schemaVersion_ || p.st.parameters == 0) return p.whole;
    p.whole.clear();
    for (WholeKind k : WholeParameters(p.source, [this](const std::string& table) {
             std::vector<std::pair<std::string, std::string>> out;
             const Table* t = TableOf(table);
             if (!t) {
                 Schema();  // made by another workstation since the catalogue was read
                 t = TableOf(table);
             }
             if (t)
                 for (const Column& c : t->columns)
                     if (!c.name.empty() && !c.hidden) out.emplace_back(c.name, c.declared);
             return out;
         }))
        p.whole.push_back(static_cast<uint8_t>(k));
    p.wholeSchema = schemaVersion_;
    return p.whole;
}

std::vector<unsigned> ServerEngine::TypesOf(const std::vector<Value>& values, Typing typing) {
    std::vector<unsigned> types(values.size(), 0);
    for (size_t i = 0; i < values.size(); ++i)
        if (!values[i].null &&
            (typing == Typing::All || (typing == Typing::Values && values[i].type != kText)))
            types[i] = values[i].type;
    return types;
}

PGresult* ServerEngine::Execute(Prepared& p, const std::vector<Value>& values) {
    if (lost_ || !pg_) FailLost();
    // Owed since the call began (a nested read of the layer's took the hold again and its
    // refusal was taken): asked again before the statement goes out.
    CheckHold();
    // A write goes only behind the reads of the rows it must find this workstation's: each
    // once a transaction, or with a write alone.
    struct FenceRead {
        const RowFence& row;
        std::string key, text;
        int at = -1;  // its command in the send, -1 when not sent
    };
    const std::vector<RowFence> fences = FenceFor(p);
    std::vector<FenceRead> fenceReads;
    for (const RowFence& f : fences) {
        std::string key = FenceKey(f);
        if (!(InTransaction() && !p.control && fencedKey_.contains(key)))
            fenceReads.push_back({f, std::move(key), FenceText(f)});
    }
    const int n = static_cast<int>(values.size());
    std::vector<const char*> texts(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        // The server's text holds no NUL, and the value would be cut there: refused as the
        // server refuses any byte its text cannot hold.
        if (!values[i].null && values[i].text.find('\0') != std::string::npos)
            FailWith(err::kErrorsInCommand, "invalid byte sequence for encoding \"UTF8\": 0x00");
        texts[i] = values[i].null ? nullptr : values[i].text.c_str();
    }
    auto typesOf = [&](Typing typing) { return TypesOf(values, typing); };
    // Prepared for values of other types: prepared anew for these, the old preparation given
    // up in the same send. A text is left to the statement, so one prepared for a number is
    // prepared anew for it; a Null fits any.
    std::string stale;
    if (!p.name.empty()) {
        const std::vector<Oid> now = typesOf(p.typing);
        for (size_t i = 0; i < now.size() && i < p.types.size(); ++i)
            if (!values[i].null && now[i] != p.types[i]) {
                stale = "DEALLOCATE " + p.name;
                p.name.clear();
                break;
            }
    }
    // A roll-back also undoes the time-out set in the transaction.
    if (p.control) timeout_ = -1;
    if (!p.clean) dirty_ = true;
    for (int attempt = 0;; ++attempt) {
        const bool inTx = InTransaction() && !p.control;
        const bool prepare = p.name.empty();
        // A statement prepared anew answers in text first: the binary form is asked for
        // once its result's types are known.
        if (prepare) p.binary = false;
        const std::string name = prepare ? "tekal_" + std::to_string(++nextName_) : p.name;
        const std::vector<Oid> types = typesOf(p.typing);
        ServerWait wait(callTimeout_, waiting_);
        if (PQenterPipelineMode(pg_) != 1) FailLost();
        int commands = 0, prepareAt = -1, execAt = -1, txidAt = -1, errorAt = -1;
        bool sent = true;
        const std::vector<std::string> held = TakeHeld(!p.control, txidAt);
        // A snapshot's BEGIN goes ahead of the preparations below, which would read.
        const size_t early = !held.empty() && held[0] == kSnapshotBegin ? 1 : 0;
        if (early) {
            sent &= PQsendQueryParams(pg_, held[0].c_str(), 0, nullptr, nullptr, nullptr, nullptr,
                                      0) == 1;
            ++commands;
        }
        if ((inTx || txidAt >= 0) && !savepoints_) {
            // The savepoint around each statement and the transaction's identifier, prepared
            // once per session.
            sent &= PQsendPrepare(pg_, "tekal_sp", "SAVEPOINT tekal_statement", 0, nullptr) == 1;
            sent &= PQsendPrepare(pg_, "tekal_rs", "RELEASE tekal_statement", 0, nullptr) == 1;
            sent &= PQsendPrepare(pg_, "tekal_tx", kTxidQuery, 0, nullptr) == 1;
            commands += 3;
            savepoints_ = true;
        }
        // What is held goes first (the transaction's BEGIN, the caller's savepoints).
        if (txidAt >= 0) txidAt += commands - static_cast<int>(early);
        for (size_t i = early; i < held.size(); ++i) {
            const std::string& h = held[i];
            sent &= (h == kTxidQuery
                         ? PQsendQueryPrepared(pg_, "tekal_tx", 0, nullptr, nullptr, nullptr, 0)
                         : PQsendQueryParams(pg_, h.c_str(), 0, nullptr, nullptr, nullptr, nullptr,
                                             0)) == 1;
            ++commands;
        }
        const int heldEnd = commands;
        // The fence's read of each row, once a transaction (its lock lasts to the end), else
        // with each write: alone, a statement and what goes with it before the sync are one
        // transaction, which the fence's refusal ends before the statement runs.
        // Prepared once per session and text, in the first send that needs it.
        std::map<int, std::string> fencePrepares;  // by command, the text prepared
        for (FenceRead& r : fenceReads) {
            r.at = -1;
            if (inTx && fencedKey_.contains(r.key)) continue;
            auto it =
                fencePrepared_
                    .try_emplace(r.text, "tekal_fence_" + std::to_string(fencePrepared_.size() + 1),
                                 false)
                    .first;
            const std::string& fenceName = it->second.first;
            const bool preparing = std::any_of(fencePrepares.begin(), fencePrepares.end(),
                                               [&](const auto& e) { return e.second == r.text; });
            if (!it->second.second && !preparing) {
                sent &= PQsendPrepare(pg_, fenceName.c_str(), r.text.c_str(), 2, nullptr) == 1;
                fencePrepares.emplace(commands++, r.text);
            }
            const char* fenceValues[] = {r.row.key.c_str(), r.row.mark.c_str()};
            sent &= PQsendQueryPrepared(pg_, fenceName.c_str(), 2, fenceValues, nullptr, nullptr,
                                        0) == 1;
            r.at = commands++;
        }
        // A caller's savepoint sent just before the statement stands for the statement's own:
        // a failure goes back to it.
        const std::string around = inTx && !held.empty() ? SavepointOf(held.back()) : "";
        const bool ownSavepoint = around.empty() || around == "tekal_statement";
        const std::string back =
            ownSavepoint ? "ROLLBACK TO SAVEPOINT tekal_statement; RELEASE tekal_statement"
                         : "ROLLBACK TO SAVEPOINT " + around;
        if (inTx && ownSavepoint) {
            sent &= PQsendQueryPrepared(pg_, "tekal_sp", 0, nullptr, nullptr, nullptr, 0) == 1;
            ++commands;
        }
        if (!stale.empty()) {
            sent &= PQsendQueryParams(pg_, stale.c_str(), 0, nullptr, nullptr, nullptr, nullptr,
                                      0) == 1;
            ++commands;
        }
        if (prepare) {
            sent &= PQsendPrepare(pg_, name.c_str(), p.st.text.c_str(), n, types.data()) == 1;
            prepareAt = commands++;
        }
        sent &= PQsendQueryPrepared(pg_, name.c_str(), n, texts.data(), nullptr, nullptr,
                                    p.binary ? 1 : 0) == 1;
        execAt = commands++;
        if (inTx && ownSavepoint) {
            sent &= PQsendQueryPrepared(pg_, "tekal_rs", 0, nullptr, nullptr, nullptr, 0) == 1;
            ++commands;
        }
        sent &= PQpipelineSync(pg_) == 1;
        Send(sent, wait);
        stale.clear();  // given up with that send, whatever its statement's end
        PGresult* result = nullptr;
        PGresult* error = nullptr;
        bool prepared = false;
        try {
            for (int c = 0; c < commands; ++c) {
                while (PGresult* r = Next(wait)) {
                    const auto status = PQresultStatus(r);
                    if (status == PGRES_FATAL_ERROR) {
                        if (!error) {
                            error = r;
                            errorAt = c;
                            continue;
                        }
                    } else if (c == txidAt && status == PGRES_TUPLES_OK && PQntuples(r) == 1) {
                        txid_ = PQgetvalue(r, 0, 0);
                    } else if (fencePrepares.contains(c) && status == PGRES_COMMAND_OK) {
                        fencePrepared_[fencePrepares[c]].second = true;
                    } else if (c == prepareAt && status == PGRES_COMMAND_OK) {
                        prepared = true;
                    } else if (c == execAt && !result &&
                               (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)) {
                        result = r;
                        continue;
                    }
                    PQclear(r);
                }
                if (PQstatus(pg_) == CONNECTION_BAD) break;
            }
            if (PQstatus(pg_) == CONNECTION_BAD) FailLost();
            // The sync's own result.
            while (PGresult* r = Next(wait)) {
                const bool sync = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
                PQclear(r);
                if (sync) break;
            }
        } catch (...) {
            PQclear(result);
            PQclear(error);
            throw;
        }
        PQexitPipelineMode(pg_);
        HeldSent();
        if (prepared) {
            p.name = name;
            p.types = types;
        }
        // Each row passed inside a transaction: its lock holds to the end, unless the
        // statement's failure goes back to a savepoint of the caller's set before it.
        const bool fenceHeld = inTx && (ownSavepoint || !error);
        for (const FenceRead& r : fenceReads)
            if (fenceHeld && r.at >= 0 && (!error || errorAt > r.at)) fencedKey_.insert(r.key);
        if (!error) return result;
        PQclear(result);
        // A time-out sent with it went with the pipeline's implicit transaction.
        if (!InTransaction()) timeout_ = -1;
        // A held statement's failure is the call's, the statement not run.
        if (errorAt < heldEnd) FailResult(error, nullptr);
        if (fencePrepares.contains(errorAt)) FailResult(error, nullptr);
        for (const FenceRead& r : fenceReads)
            if (errorAt == r.at) {
                const char* fs = PQresultErrorField(error, PG_DIAG_SQLSTATE);
                if (fs && std::string_view(fs) == "TKF01") FailFenced(error, r.row);
                FailResult(error, nullptr);
            }
        if (inTx) Quietly(back);
        const char* s = PQresultErrorField(error, PG_DIAG_SQLSTATE);
        const std::string state = s ? s : "";
        if (attempt < 3 && !prepared) {
            // The values' types do not fit where the statement puts them (a number compared
            // with a text column): their types are left to the statement.
            if (p.typing == Typing::Values &&
                (state == "42883" || state == "42804" || state == "42846" || state == "42725")) {
                PQclear(error);
                p.typing = Typing::None;
                continue;
            }
            // A parameter the statement does not tell the type of: sent with the value's.
            if (p.typing != Typing::All && state == "42P18") {
                PQclear(error);
                p.typing = Typing::All;
                continue;
            }
        }
        // A prepared query whose tables changed meanwhile: prepared anew.
        if (attempt < 3 && state == "0A000" && !prepare) {
            PQclear(error);
            Quietly("DEALLOCATE " + p.name);
            p.name.clear();
            continue;
        }
        FailResult(error, &p);
    }
}

Result ServerEngine::RunOne(Prepared& p, std::vector<Value>& values) {
    writing_ = !ReadOnly(p);
    if (p.st.ddl.kind != ServerDdl::None) return RunDdl(p);
    if (p.control && values.empty()) {
        // The caller's own COMMIT is told as CommitTrans tells it; its SAVEPOINT and RELEASE
        // are held for the next statement.
        Exec(p.st.text.c_str());
        Result r;
        r.affected = 0;
        return r;
    }
    PGresult* res = Execute(p, values);
    ResultGuard guard{res};
    Result r;
    if (PQresultStatus(res) == PGRES_TUPLES_OK && PQnfields(res) > 0) {
        r.hasColumns = true;
        r.store = ReadRows(res, p);
        r.affected = -1;
        if (p.forXmlAuto) r.store = RenderXmlAuto(*r.store);
    } else {
        const char* n = PQcmdTuples(res);
        r.affected = n && *n ? std::atol(n) : 0;
        if (r.affected > 0) Wrote();
    }
    return r;
}

ResultsList ServerEngine::Run(std::string_view sql, const std::vector<const rt::Variant*>& inputs,
                              const std::vector<long>& types, long timeoutSeconds) {
    std::shared_ptr<Batch> batch = GetBatch(sql);
    if (batch->statements.empty())
        FailWith(err::kErrorsInCommand, "Command text was not set for the command object.");
    Enter(false);
    SetTimeout(timeoutSeconds);
    ResultsList results;
    size_t next = 0;
    bool probed = false;
    for (auto& p : batch->statements) {
        // $N is the statement's N-th input, as "?N" is on the embedded engine.
        const size_t np = static_cast<size_t>(p->st.parameters);
        const bool last = p == batch->statements.back();
        if (next + np > inputs.size())
            FailWith(err::kMissingParameters, DescriptionOf(err::kMissingParameters));
        if (last && next + np < inputs.size())
            FailWith(err::kErrorsInCommand,
                     "The command has fewer parameter markers than the values given.");
        std::vector<Value> values = ValuesOf(*p, inputs, types, next);
        next += np;
        Cached cached(*this, *p, values);
        if (cached.Served(results)) continue;
        if (!probed) Probe();
        probed = true;
        // A statement that writes nothing is run again on a new connection when the one it
        // began on (outside a transaction) is lost under it.
        results.push_back(cached.Keep(Redoable(ReadOnly(*p), [&] { return RunOne(*p, values); })));
    }
    return results;
}

std::vector<ServerEngine::Value> ServerEngine::ValuesOf(
    Prepared& p, const std::vector<const rt::Variant*>& inputs, const std::vector<long>& types,
    size_t next) {
    const size_t np = static_cast<size_t>(p.st.parameters);
    std::vector<Value> values;
    values.reserve(np);
    const std::vector<uint8_t>& whole = WholeOf(p);
    for (size_t i = 0; i < np; ++i) {
        const size_t in = next + i;
        const long type = in < types.size() ? types[in] : adEmpty;
        // Stored into a whole-number column: a whole number on both engines.
        rt::Variant fitted;
        if (i + 1 < whole.size() && whole[i + 1] != 0 &&
            &FitWholeValue(*this, *inputs[in], type, static_cast<WholeKind>(whole[i + 1]),
                           fitted) == &fitted)
            values.push_back(ValueOf(fitted, adEmpty));
        else
            values.push_back(ValueOf(*inputs[in], type));
    }
    return values;
}

long ServerEngine::RunWrite(const std::string& sql,
                            const std::vector<std::pair<const rt::Variant*, long>>& values,
                            long timeoutSeconds) {
    auto& p = internal_[sql];
    if (!p) {
        auto made = std::make_shared<Prepared>();
        Translate(*made, sql);
        p = std::move(made);
    }
    Enter();
    SetTimeout(timeoutSeconds);
    std::vector<Value> vals;
    vals.reserve(values.size());
    for (const auto& [v, type] : values) vals.push_back(ValueOf(*v, type));
    Cached cached(*this, *p, vals);
    PGresult* res = Execute(*p, vals);
    ResultGuard guard{res};
    const char* n = PQcmdTuples(res);
    const long affected = n && *n ? std::atol(n) : 0;
    if (affected > 0) Wrote();
    return affected;
}

int64_t ServerEngine::LastInsertId() {
    // A kept session taken again forgets its sequences first.
    PGresult* r = Query("SELECT lastval()", {}, true);
    ResultGuard guard{r};
    return std::atoll(PQgetvalue(r, 0, 0));
}

void ServerEngine::Adopt(Connection& owner) {
    owner_ = &owner;
    serial_ = NextSerial();
    UsesHold(true);
}

}  // namespace ado::detail
