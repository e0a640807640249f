#pragma once
// The database server engine: database TekalSQL on a PostgreSQL server, spoken to over
// libpq. The same SQL as the embedded engine, translated (server_sql.h).
#include <sys/types.h>

#include <array>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend.h"
#include "internal.h"
#include "server_cache.h"
#include "server_sql.h"
#include "server_wait.h"

struct pg_conn;
struct pg_result;

namespace ado::detail {

struct ServerAddress {
    std::string server;  // as the connection text writes it ("host" or "host,port")
    std::string host, port;
    std::string database, user, password;
    // TLS with the server's certificate checked against `authority` (a certificate file)
    // and the server's name, the password answered only by SCRAM bound to that channel;
    // false (a workstation's opt-out): TLS when offered, unchecked.
    bool verify = true;
    std::string authority;
    // The workstation's identifier (the text's WSID), held on the server while connected;
    // none when the text names none.
    std::optional<std::string> workstation;
};
// "host" or "host,port" (a port of digits); false when it is neither.
bool ParseServerName(std::string_view server, std::string& host, std::string& port);

// What names this process on the server, in each of its sessions' application name: its
// machine (a hash of its host name and machine identifier), its process number and when it
// started, so that no other process on any machine has it (a child after fork() has its
// own).
const std::string& ProcessIdentity();
// Whether the process so named is known to be gone: one of this machine that no longer runs
// (its number free, or taken by a later process). False for another machine's.
bool ProcessGone(const std::string& identity);
// The application name of this process's sessions: the hold's (`hold`) or a connection's.
std::string ApplicationName(bool hold);
// The first line of a message, without blanks at its ends.
std::string FirstLine(std::string_view s);
// A result cleared at the end of the scope.
struct ResultGuard {
    pg_result* r;
    ~ResultGuard();
};

class ServerEngine : public Backend {
  public:
    // Connects within the connect time-out (15 s); fails with a clear error, recorded in
    // the owner's errors, that never holds the password.
    ServerEngine(Connection& owner, const ServerAddress& address);
    ~ServerEngine() override;
    ServerEngine(const ServerEngine&) = delete;
    ServerEngine& operator=(const ServerEngine&) = delete;

    // Makes the layer's own objects in an empty database, then calls `init` (created: the
    // schema was not there), all in one transaction under the database's own lock: of
    // several first opens at once one creates, the others wait and find it made.
    void Initialize(Connection& conn, const DatabaseInitializer& init, bool first);
    // Holds the workstation's identifier on the server for this process, once however many
    // connections it opens: a session lock on a session of its own, which ends with that
    // session (server_workstation.cpp). A session found ended is opened and locked again.
    // Fails when the identifier is empty or another process holds it now.
    void HoldWorkstation(const std::optional<std::string>& id);
    // Runs the program's check (ado::SetWorkstationCheck) while one is owed: after the
    // hold was taken again, until the check returns. Nothing, no round trip, otherwise.
    void CheckHold();
    // Whether a process holds that identifier on the server now (this one's included).
    bool WorkstationConnected(const std::string& id) override;
    // The same, asked on the hold's session when this connection's transaction cannot ask
    // (a refused write aborted it); false when it cannot be told.
    bool HolderConnected(const std::string& id);

    const std::filesystem::path& Path() const override { return noPath_; }
    bool OnServer() const override { return true; }
    ResultsList Run(std::string_view sql, const std::vector<const rt::Variant*>& inputs,
                    const std::vector<long>& types, long timeoutSeconds) override;
    void Exec(const char* sql) override;
    void Begin(long timeoutSeconds, bool snapshot) override;
    bool InTransaction() const override;
    // A transaction lost with its connection that the caller has not ended yet.
    bool Lost() const override { return lost_ && lostInTx_; }
    [[noreturn]] void FailWith(long number, std::string description, long native = 0) override;
    const std::vector<std::pair<std::string, std::string>>& KeyColumns(
        const std::string& table) override;
    long RunWrite(const std::string& sql,
                  const std::vector<std::pair<const rt::Variant*, long>>& values,
                  long timeoutSeconds) override;
    int64_t LastInsertId() override;
    std::optional<std::string> FindTable(const std::string& name) override;
    std::optional<std::string> FindColumn(const std::string& table,
                                          const std::string& column) override;
    void Adopt(Connection& owner) override;
    bool Park() noexcept override;
    bool Current() noexcept override;
    ChangeStamp Stamp() override;
    SchemaStamp Schema() override;
    void ReadAhead(const std::vector<Connection::Query>& queries) override;

  private:
    struct Column {
        std::string table, name, declared;  // as the schema spells them
        int key = 0;                        // position in the primary key, 0 for none
        bool notNull = false;
        bool hidden = false;  // the insertion order of a table without a key (rowid)
    };
    struct Table {
        std::string name;
        std::vector<Column> columns;  // by attribute number - 1 (dropped ones empty)
        bool view = false;
        // A foreign key's actions, a trigger or a rule may make a write change other tables.
        bool writesOthers = false;
    };
    // How a statement's parameters are typed when it is prepared: by the values' own
    // types, text left to the statement (first); every type left to the statement (the
    // values' types do not fit it); or text too (the statement does not tell a type).
    enum class Typing : uint8_t { Values, None, All };
    struct Prepared {
        ServerStatement st;
        bool control = false;  // a transaction or savepoint statement: run as it stands
        bool clean = false;    // can leave no temporary object or session setting
        // The columns of the result its fields were described from (table, column, type,
        // type modifier of each).
        std::vector<std::array<unsigned, 4>> shape;
        bool forXmlAuto = false;
        std::string name;             // of the prepared statement, empty until prepared
        std::vector<unsigned> types;  // the parameters' types it was prepared with
        Typing typing = Typing::Values;
        std::vector<FieldInfo> fields;
        std::vector<int> sources;  // the result column of each field
        bool binary = false;       // its results are asked for in the binary form
        long fieldsSchema = -1;
        // The statement as the program wrote it, and per parameter number the WholeKind of
        // the whole-number column it stores that parameter into (at `wholeSchema`).
        std::string source;
        std::vector<uint8_t> whole;
        long wholeSchema = -2;
        uint64_t textNumber = 0;  // its text's number in the results' keys, 0 until asked
        // The schema version and typing at which its read ahead failed (-2: never).
        long refusedAhead = -2;
        Typing refusedTyping = Typing::Values;
    };
    struct Batch {
        std::vector<std::shared_ptr<Prepared>> statements;
    };
    struct Value {  // one parameter as sent
        std::string text;
        bool null = true;
        unsigned type = 0;  // the server's type when it cannot tell from the statement
    };

    // One statement's use of the results kept within an action (server_cache.cpp): served
    // from what the action read, or its result kept; what it writes is dropped from them
    // when it ends, failed or not.
    class Cached {
      public:
        Cached(ServerEngine& e, Prepared& p, const std::vector<Value>& values);
        ~Cached();
        Cached(const Cached&) = delete;
        Cached& operator=(const Cached&) = delete;
        // Adds the kept result to `results`; false when there is none.
        bool Served(ResultsList& results);
        Result Keep(Result r);

      private:
        ServerEngine& e_;
        Prepared& p_;
        bool use_ = false;                 // kept, and served when `serve_`
        bool serve_ = false;               // outside a transaction
        std::optional<CacheWrite> write_;  // told before the statement runs
        std::vector<CachePin> writePins_;  // the rows of its table it may change
        std::string key_;
        const std::vector<Value>* values_ = nullptr;  // of the query, while it runs
        uint64_t ticket_ = 0;
    };
    // What keys a query's result: its text, typing and values as sent.
    std::string KeyOf(Prepared& p, const std::vector<Value>& values);
    // A table of the catalogue as last read, not a view (nor, `written`, one whose writes
    // may change other tables).
    bool KnownTable(const std::string& name, bool written) const;
    // What a statement may change (nothing for a query); the catalogue read first when the
    // session has none.
    std::optional<CacheWrite> WriteOf(const Prepared& p);
    // The statement's pins (CachePin) with `values`, but for the columns it `set`s.
    std::vector<CachePin> PinsOf(const Prepared& p, const std::vector<Value>& values,
                                 const std::vector<std::string>& set) const;
    // Gives up what the transaction held in the store once it ended.
    void Settle();
    // The values a statement is sent with: its inputs from `next` on, typed by `types`,
    // stored into whole-number columns as whole numbers.
    std::vector<Value> ValuesOf(Prepared& p, const std::vector<const rt::Variant*>& inputs,
                                const std::vector<long>& types, size_t next);

    // The statement for the server (fails with the translation's refusal).
    void Translate(Prepared& p, std::string_view text);
    std::shared_ptr<Batch> GetBatch(std::string_view sql);
    void SetTimeout(long seconds);
    // Runs one statement; its result, or the error as the server gave it.
    Result RunOne(Prepared& p, std::vector<Value>& values);
    Result RunDdl(Prepared& p);
    // Sends the statement (a savepoint around it inside a transaction) and returns its
    // result, or fails with the server's error.
    pg_result* Execute(Prepared& p, const std::vector<Value>& values);
    // The types a statement is prepared with for `values`: by its typing, a value's own
    // type or none (the statement's).
    static std::vector<unsigned> TypesOf(const std::vector<Value>& values, Typing typing);
    // A query of the layer itself; what is held goes with it only when `carry` (its failure
    // would not be the caller's otherwise).
    pg_result* Query(const std::string& sql, const std::vector<std::string>& params = {},
                     bool carry = false);
    // A statement without parameters prepared once per session under `name`.
    pg_result* QueryPrepared(const char* name, const char* sql, bool& prepared);
    std::shared_ptr<RowStore> ReadRows(pg_result* res, Prepared& p);
    std::vector<FieldInfo> Describe(pg_result* res, const Prepared& p, std::vector<int>& sources);
    void LoadCatalogue();
    const Table* TableOf(const std::string& name);
    // The table of that lower-case name in the catalogue as read (none read: null).
    const Table* Held(const std::string& lower) const;
    [[noreturn]] void FailResult(pg_result* res, const Prepared* p);
    // A connection that could not be made, with libpq's `msg`: a server that did not prove
    // who it is or asks for the password wrongly, a refused password, an unknown database,
    // else one that cannot be reached.
    [[noreturn]] void FailConnect(const std::string& msg);
    [[noreturn]] void FailLost();

    // ---- The write fence (server_fence.cpp) ----
    // The rows a statement must find this workstation's, each once, in the order of their
    // FenceKey (none for a read, a transaction's own statement, or no fence); fails with the
    // program's refusal when it refuses now.
    std::vector<RowFence> FenceFor(const Prepared& p);
    static std::string FenceKey(const RowFence& f);
    // The fence's read of a row, sent ahead of the statement (one for each row, in the
    // statement's send): its parameters are the key and mark.
    std::string FenceText(const RowFence& f);
    // The server refused the write (`error`, cleared here): fails with the program's words.
    [[noreturn]] void FailFenced(pg_result* error, const RowFence& f);
    // The hold's session as the program's check and the fence's refusal use it.
    class OnHold;

    // ---- The session (server_session.cpp) ----
    // A call's start: refuses a call that an event pumped while this connection waits
    // makes; opens the connection again when it was lost outside a transaction (or its
    // lost transaction was ended), or when an idle one is found gone (a restarted server).
    // Without `probe`, the idle connection is looked at by Probe() before the call's first
    // send (a call served from what the action read sends nothing). The check a hold taken
    // again owes (CheckHold) runs first unless `check` is false (a roll-back undoes).
    void Enter(bool probe = true, bool check = true);
    void Probe(bool check = true);
    // Runs `f`; when the connection is lost under it, the call began outside a
    // transaction and `redo` (it writes nothing), the connection is opened again and `f`
    // run once more.
    template <class F>
    auto Redoable(bool redo, F&& f) -> decltype(f());
    void Reconnect(bool check = true);
    static uint64_t NextSerial();
    // The connection marked lost and closed; `why` for the messages.
    void MarkLost(std::string why);
    // Sends what `queued` tells was queued (one round trip, counted here: its answers are
    // waited for); fails with the loss or the time-out.
    void Send(bool queued, ServerWait& wait);
    // The next result, waiting without blocking; at the deadline the server is asked to
    // cancel and given a moment to answer, else the connection is given up.
    pg_result* Next(ServerWait& wait);
    // What a send carries of what is held: all of it, all but the time-out (a roll-back
    // would undo it), or nothing (the layer's own statements).
    enum class Carry : uint8_t { All, AllButTimeout, None };
    // A query without parameters (maybe several statements), with what it carries of what
    // is held ahead of it: its first error, else its last result.
    pg_result* Simple(const std::string& sql, Carry carry = Carry::All);
    // The results of what was sent, as Simple gives them; the answer at `txidAt` (of what
    // was held) is the transaction's identifier.
    pg_result* Collect(ServerWait& wait, int txidAt = -1);
    // ---- What is held for the next send (server_held.cpp) ----
    // Whether the caller's statement is held (a SAVEPOINT or RELEASE in a transaction) or
    // needs no send (the ROLLBACK of a transaction that sent nothing).
    bool Hold(const char* sql);
    // What is held, in order, for the statements of the next send (the time-out too when
    // `timeout`); taken off the held ones and kept as in flight until HeldSent. `txidAt`:
    // the position of the identifier query, -1 without the BEGIN.
    std::vector<std::string> TakeHeld(bool timeout, int& txidAt);
    // The same as one text ahead of a query's own (simple protocol).
    std::string HeldText(bool timeout, int& txidAt);
    // The savepoint a held "SAVEPOINT name" sets; empty for any other statement.
    static std::string SavepointOf(std::string_view held);
    void HeldSent();  // what was in flight was answered
    void DropHeld();  // the transaction ended: what it held goes
    bool HoldsBegin() const { return beginHeld_; }
    static bool LeavesNothing(std::string_view sql);
    // A write of this session: the stamps of every connection of the process change; a
    // schema statement changes their schema stamps too.
    void Wrote(bool schema = false);
    void EndedTransaction();  // a transaction ended (its writes, if any, are now seen)
    // Whether what this session read in the broker's action at `memo` still holds.
    struct ActionMemo {
        uint64_t action = 0, writes = 0, session = 0;
        // What of the process's own makes it read anew: every write, only the schema
        // statements, or nothing (the stamp takes the process's writes in without a read).
        enum class Follows : uint8_t { Writes, Schema, Nothing } follows = Follows::Writes;
    };
    bool Holds(const ActionMemo& memo) const;
    static uint64_t WritesFollowed(ActionMemo::Follows f);  // the count `f` follows
    bool Askable();  // a stamp's call begun: false when there is no session to ask
    void Remember(ActionMemo& memo) const;
    // The end of a COMMIT's send: an error (a held statement's too) or a transaction the
    // server had aborted fails it, the transaction rolled back.
    void CommitAnswered(pg_result* r);
    void Quietly(const std::string& sql) noexcept;  // Simple, its failure left alone
    void ExecIn(const char* sql);
    // COMMIT: when the connection is lost under it, says what became of the transaction.
    void Commit(const std::string& sql);
    enum class Outcome : uint8_t { Kept, NotKept, Unknown };
    Outcome Resolve(const std::string& txid, int backendPid);
    static bool ReadOnly(const Prepared& p);
    Value ValueOf(const rt::Variant& v, long type);
    const std::vector<uint8_t>& WholeOf(Prepared& p);
    void CreateLayerObjects(bool tables);

    Connection* owner_ = nullptr;
    pg_conn* pg_ = nullptr;
    std::string where_;                       // "host,port/database" for messages
    std::string user_, database_;             // of the connection text, for messages
    bool verify_ = true;                      // the server must prove who it is
    std::optional<std::string> workstation_;  // held again at a reconnection
    void* holdSlot_ = nullptr;                // its hold in this process (server_workstation.cpp)
    bool usesHold_ = false;                   // counted among its hold's users
    // Counted among its hold's users (an open connection's engine), or no longer (kept idle,
    // closed): the hold is taken again at once only while it has users.
    void UsesHold(bool uses);
    // This session's share of the identifier's lock (every session of the workstation keeps
    // it, so the identifier stays taken while any of them lives): taken once a session, one
    // round trip; fails as the hold does when another workstation holds it. LeaveHold: the
    // session is closing.
    void ShareHold();
    void LeaveHold();
    int sharedBackend_ = 0;  // the server process of the session that shares it (0: none)
    std::filesystem::path noPath_;
    pid_t pid_ = 0;
    uint64_t serial_ = 0;
    // The server session's own number: a new one for each connection made, kept when a
    // kept session is taken again (what the action read of it still holds).
    uint64_t link_ = 0;
    uint64_t changes_ = 0;  // writes of this session
    long timeout_ = -1;     // the statement time-out set on the server, seconds
    int nextName_ = 0;
    bool lost_ = false;
    bool lostTx_ = false;    // lost inside a transaction
    bool lostInTx_ = false;  // ... that the caller has not ended yet
    bool timedOut_ = false;  // given up at the deadline
    bool callInTx_ = false;  // the call began inside a transaction
    bool writing_ = false;   // the statement under way may write
    bool waiting_ = false;   // a wait of this connection is under way
    std::string lostWhy_;
    long callTimeout_ = 30;                           // the call's time-out, seconds (0: none)
    std::string txid_;                                // of the open transaction, taken at BEGIN
    std::vector<std::string> connKeys_, connValues_;  // how it connects
    bool stampPrepared_ = false;
    long wantTimeout_ = -1;  // the time-out the calls ask for, sent with the next send
    // Held until the next send: BeginTrans's BEGIN (nothing of the transaction was sent
    // yet), the caller's SAVEPOINT and RELEASE, DISCARD SEQUENCES of a kept session taken.
    bool beginHeld_ = false;
    bool snapshot_ = false;  // the held BEGIN begins a snapshot (repeatable read)
    std::vector<std::string> held_;
    bool discardHeld_ = false;
    // What the send under way carries of it: lost, nothing of the transaction reached the
    // server, so it is held again for a send on a new connection.
    bool beginInFlight_ = false;
    std::vector<std::string> heldInFlight_;
    bool freshLoss_ = false;  // lost while sending the held BEGIN
    bool dirty_ = false;      // ran what may leave a temporary object or session setting
    bool txWrote_ = false;    // the open transaction wrote
    bool txSchema_ = false;   // the open transaction ran a schema statement
    // The fenced rows the open transaction passed (their FenceKey): their locks last to the
    // transaction's end, so its further writes send no read of them; empty when none, or
    // when it was rolled back.
    std::set<std::string> fencedKey_;
    // The fence's reads prepared in this session: by text, the name and whether the server
    // has it (a send that failed before it leaves it to the next).
    std::map<std::string, std::pair<std::string, bool>> fencePrepared_;
    ActionMemo stampMemo_{0, 0, 0, ActionMemo::Follows::Nothing},
        schemaMemo_{0, 0, 0, ActionMemo::Follows::Schema};
    uint64_t stampData_ = 0;   // the snapshot the action read
    bool savepoints_ = false;  // the statements of the savepoint around each are prepared

    // The catalogue of declared types, read at a schema version.
    long catalogueVersion_ = -1;
    long schemaVersion_ = -1;                   // as last read
    std::map<unsigned, Table> tables_;          // by the server's table id
    std::map<std::string, unsigned> tableIds_;  // lower-case name -> id
    std::set<unsigned> missing_;                // ids of tables it does not hold (temporary ones)
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> keys_;

    static constexpr size_t kCacheSize = 256;
    // Asked for with a transaction's BEGIN: its identifier.
    static constexpr const char* kTxidQuery = "SELECT pg_current_xact_id()::text";
    // BeginTrans's BEGIN of a snapshot (Connection::IsolationLevel adXactRepeatableRead).
    static constexpr const char* kSnapshotBegin = "BEGIN ISOLATION LEVEL REPEATABLE READ";
    std::list<std::pair<std::string, std::shared_ptr<Batch>>> lru_;
    std::unordered_map<std::string_view, decltype(lru_)::iterator> cache_;
    std::unordered_map<std::string, std::shared_ptr<Prepared>> internal_;

    std::shared_ptr<ServerCache> rows_;  // the database's results kept within actions
    bool holding_ = false;  // the open transaction wrote (held in rows_) or locked rows
};

template <class F>
auto ServerEngine::Redoable(bool redo, F&& f) -> decltype(f()) {
    // Inside a transaction, or one lost and not yet ended: nothing is run again; but a
    // transaction whose BEGIN goes out with this call had nothing on the server, so it is
    // sent again whole.
    const bool fresh = beginHeld_;
    if (lost_ || (!fresh && (!redo || InTransaction()))) return f();
    freshLoss_ = false;
    try {
        return f();
    } catch (const rt::Error&) {
        // Given up at the deadline: a second wait as long is no answer.
        if (!lost_ || timedOut_) throw;
        // Lost under the send of a held BEGIN: sent anew, whole; otherwise only what writes
        // nothing outside a transaction.
        if (!freshLoss_ && (lostTx_ || !redo)) throw;
    }
    Reconnect();
    if (owner_) owner_->Errors().Clear();
    return f();
}

}  // namespace ado::detail
