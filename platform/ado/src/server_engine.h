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
};
// "host" or "host,port" (a port of digits); false when it is neither.
bool ParseServerName(std::string_view server, std::string& host, std::string& port);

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

    const std::filesystem::path& Path() const override { return noPath_; }
    bool OnServer() const override { return true; }
    ResultsList Run(std::string_view sql, const std::vector<const rt::Variant*>& inputs,
                    const std::vector<long>& types, long timeoutSeconds) override;
    void Exec(const char* sql) override;
    void Begin(long timeoutSeconds) override;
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
        bool use_ = false;
        std::optional<CacheWrite> write_;  // told before the statement runs
        std::string key_;
        uint64_t ticket_ = 0;
    };
    // What keys a query's result: its text, typing and values as sent.
    static std::string KeyOf(const Prepared& p, const std::vector<Value>& values);
    // A table of the catalogue as last read, not a view (nor, `written`, one whose writes
    // may change other tables).
    bool KnownTable(const std::string& name, bool written) const;
    // What a statement may change (nothing for a query); the catalogue read first when the
    // session has none.
    std::optional<CacheWrite> WriteOf(const Prepared& p);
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
    // A query of the layer itself.
    pg_result* Query(const std::string& sql, const std::vector<std::string>& params = {});
    // A statement without parameters prepared once per session under `name`.
    pg_result* QueryPrepared(const char* name, const char* sql, bool& prepared);
    std::shared_ptr<RowStore> ReadRows(pg_result* res, Prepared& p);
    std::vector<FieldInfo> Describe(pg_result* res, const Prepared& p, std::vector<int>& sources);
    void LoadCatalogue();
    const Table* TableOf(const std::string& name);
    [[noreturn]] void FailResult(pg_result* res, const Prepared* p);
    [[noreturn]] void FailLost();

    // ---- The session (server_session.cpp) ----
    // A call's start: refuses a call that an event pumped while this connection waits
    // makes; opens the connection again when it was lost outside a transaction (or its
    // lost transaction was ended), or when an idle one is found gone (a restarted server).
    void Enter();
    // Runs `f`; when the connection is lost under it, the call began outside a
    // transaction and `redo` (it writes nothing), the connection is opened again and `f`
    // run once more.
    template <class F>
    auto Redoable(bool redo, F&& f) -> decltype(f());
    void Reconnect();
    static uint64_t NextSerial();
    // The connection marked lost and closed; `why` for the messages.
    void MarkLost(std::string why);
    // Sends what `queued` tells was queued (one round trip, counted here: its answers are
    // waited for); fails with the loss or the time-out.
    void Send(bool queued, ServerWait& wait);
    // The next result, waiting without blocking; at the deadline the server is asked to
    // cancel and given a moment to answer, else the connection is given up.
    pg_result* Next(ServerWait& wait);
    // A query without parameters (maybe several statements): its first error, else its
    // last result.
    pg_result* Simple(const std::string& sql);
    pg_result* Collect(ServerWait& wait);  // the results of what was sent, as Simple gives them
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
    std::string where_;  // "host,port/database" for messages
    std::filesystem::path noPath_;
    pid_t pid_ = 0;
    uint64_t serial_ = 0;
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
    bool savepoints_ = false;  // the statements of the savepoint around each are prepared

    // The catalogue of declared types, read at a schema version.
    long catalogueVersion_ = -1;
    long schemaVersion_ = -1;                   // as last read
    std::map<unsigned, Table> tables_;          // by the server's table id
    std::map<std::string, unsigned> tableIds_;  // lower-case name -> id
    std::set<unsigned> missing_;                // ids of tables it does not hold (temporary ones)
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> keys_;

    static constexpr size_t kCacheSize = 256;
    std::list<std::pair<std::string, std::shared_ptr<Batch>>> lru_;
    std::unordered_map<std::string_view, decltype(lru_)::iterator> cache_;
    std::unordered_map<std::string, std::shared_ptr<Prepared>> internal_;

    std::shared_ptr<ServerCache> rows_;  // the database's results kept within actions
    bool holding_ = false;  // the open transaction wrote (held in rows_) or locked rows
};

template <class F>
auto ServerEngine::Redoable(bool redo, F&& f) -> decltype(f()) {
    // Inside a transaction, or one lost and not yet ended: nothing is run again.
    if (!redo || InTransaction() || lost_) return f();
    try {
        return f();
    } catch (const rt::Error&) {
        // Given up at the deadline: a second wait as long is no answer.
        if (!lost_ || timedOut_ || lostTx_) throw;
    }
    Reconnect();
    if (owner_) owner_->Errors().Clear();
    return f();
}

}  // namespace ado::detail
