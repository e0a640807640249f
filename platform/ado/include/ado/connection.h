#pragma once
// A connection to the local database or a database server.
//
// The connection text keeps the original form
//   "Driver={SQL SERVER};Server=(local);Database=TekalSQL; UID=…;PWD=…;"
// A server "(local)" or empty opens the embedded database named by Database in the
// Tekal folder's data directory (WAL journal, busy time-out = command time-out).
// Any other server ("host" or "host,port") opens Database on that database server as
// UID with PWD.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ado/errors.h"
#include "ado/types.h"
#include "rt/variant.h"

namespace ado {

class Recordset;
namespace detail {
class Backend;
class HeldWrites;
struct ServerAddress;
}  // namespace detail

class Connection;

// What a connection's database held at one moment, as far as a cache of its rows needs
// to know: two stamps differ after any write of that connection (committed or not), a
// schema change, a commit of another connection, or the connection opened anew.
struct ChangeStamp {
    uint64_t engine = 0, changes = 0, dataVersion = 0, schema = 0;
    bool operator==(const ChangeStamp&) const = default;
};

// A connection's schema at one moment: two stamps differ after a schema change of any
// connection, or the connection opened anew.
struct SchemaStamp {
    uint64_t engine = 0, version = 0;
    bool operator==(const SchemaStamp&) const = default;
};

// Called when an embedded database is opened: `created` is true when its file did not
// exist before. The database module installs the schema's creation and upgrade here.
// Without an initializer, opening a database whose file does not exist fails.
// A new database is built under a temporary name, one open at a time, and takes its
// name only once the initializer has succeeded; the initializer must not open the
// database it is building on another connection.
using DatabaseInitializer = std::function<void(Connection& connection, bool created)>;
void SetDatabaseInitializer(DatabaseInitializer initializer);

// The longest workstation identifier (the text's WSID) the database keeps: the width of
// the columns that hold it (the declarations' lock, the work tables' installation).
inline constexpr long kWorkstationIdLength = 20;
// Fails (kFail) when the identifier is not UTF-8 text or is longer than kWorkstationIdLength
// characters, trailing blanks counted; a database server's open checks its WSID so.
void CheckWorkstationId(const std::string& id);
// Whether two workstation identifiers name one workstation, as the server's hold and the work
// tables compare them: case-blind, trailing blanks ignored.
bool SameWorkstation(const std::string& a, const std::string& b);

// The session that holds this process's workstation identifier on a database server, as
// the check below sees it: each statement runs there in a transaction of its own, apart
// from every connection's (their transactions, what their actions read), so the check
// never enters the connection whose call it runs in.
class HoldSession {
  public:
    // The identifier held.
    virtual const std::string& Workstation() const = 0;
    // Runs one statement of the program's SQL with text values for its "?" (nullopt: NULL):
    // the number of rows it gave or changed; its first row's columns as text (NULL: nullopt)
    // in `first` when given. One round trip; fails with the server's error or loss.
    virtual long Execute(std::string_view sql,
                         const std::vector<std::optional<std::string>>& values,
                         std::vector<std::optional<std::string>>* first = nullptr) = 0;
    // As Connection::WorkstationConnected: one round trip, none for this identifier.
    virtual bool WorkstationConnected(const std::string& id) = 0;

  protected:
    ~HoldSession() = default;
};

// Called when this process's hold of its workstation identifier on a database server was
// taken again after the identifier had been free (every session of the workstation ended:
// the server restarted, or the network was cut past its keep-alives), never at its first
// take nor when the workstation's other sessions kept it meanwhile: another workstation may
// have taken over what this one was working on. It runs inside the call that took the hold again,
// before that call sends anything, and what it raises fails that call; until it returns
// it is called again at the start of every further call to that database (the
// connections and the hold stay open). It must not use the program's connections. One
// check for the process; nullptr for none.
using WorkstationCheck = std::function<void(HoldSession& hold)>;
void SetWorkstationCheck(WorkstationCheck check);

// A row a write on a database server must find still marked as this workstation's: in
// `table`, the row whose `keyColumn` holds `key` must hold `mark` in `markColumn` (compared
// as that column compares). Names are plain SQL names (letters, digits and "_").
struct RowFence {
    std::string table, keyColumn, key, markColumn, mark;
};
// What the program answers a write before it goes out: the rows it must pass, every one
// of them (none: the write goes on unfenced), or a refusal (not empty: the write fails with
// kPermissionDenied and these words, and nothing is sent).
struct FenceAsk {
    std::vector<RowFence> fences;
    std::string refusal;
};
// What the row showed a write it refused: whether there is a row, its mark (empty: none)
// and whether the workstation that mark names is connected now.
struct FenceFound {
    bool row = false;
    std::string mark;
    bool markConnected = false;
};
// The write fence (one for the process; nullptr for none). On a database server every
// statement that writes, in a transaction or alone, is asked first; a fenced one reads each
// row's mark with its lock inside its own transaction (sent ahead of it, in its round trip,
// however many rows; once a transaction for each row), so another workstation's take of
// any of them waits for that transaction's end, and the write goes on only while every mark
// is still its `mark`. Otherwise nothing of it is written (a transaction it was in can only
// be rolled back) and it fails with kPermissionDenied and the words `refused` gives for the
// first row that refused (the rows are read in the order of their table, key column and
// key). The embedded file, which one workstation opens, asks nothing.
using WriteFence = std::function<FenceAsk()>;
using FenceRefused = std::function<std::string(const RowFence& fence, const FenceFound& found)>;
void SetWriteFence(WriteFence ask, FenceRefused refused);

class Connection : public rt::Object, public std::enable_shared_from_this<Connection> {
  public:
    static std::shared_ptr<Connection> Create();
    ~Connection() override;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Raises kObjectOpen when already open. user and password are accepted for the
    // original's signature; the embedded database has no logins of its own.
    void Open(std::string_view connectionString = {}, std::string_view user = {},
              std::string_view password = {}, long options = adOptionUnspecified);
    // Rolls back an open transaction, then closes. Raises kObjectClosed when closed.
    // The session is kept open for the next Open of the same connection text while
    // another connection of the process has the database open (see the README).
    void Close();
    long State() const;

    // The text given; once open, without its password.
    std::string ConnectionString() const;
    void SetConnectionString(std::string_view text);
    long CommandTimeout() const { return commandTimeout_; }  // seconds, 0 = no limit
    void SetCommandTimeout(long seconds);
    long CursorLocation() const { return cursorLocation_; }
    void SetCursorLocation(long location);

    // One level of transaction: BeginTrans inside a transaction raises
    // kTransactionExists, CommitTrans or RollbackTrans outside one kNoTransaction.
    // What record sets' batch updates wrote inside a transaction that ends without a
    // commit (RollbackTrans, Close, a failed commit that ends it) is pending in them again.
    long BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    bool InTransaction() const;
    // The isolation of the transactions BeginTrans begins from now on: adXactReadCommitted
    // (the default) or adXactRepeatableRead, a snapshot: its reads see the database as it
    // was at its first statement and hold nothing up. Any other value raises
    // kInvalidArgument; an open transaction keeps the isolation it began with.
    long IsolationLevel() const { return isolationLevel_; }
    void SetIsolationLevel(long level);

    // Runs SQL text (several statements separated by ";" give several results).
    // Returns the first result (an open record set for a query, a closed one for an
    // action statement), or nullptr when options holds adExecuteNoRecords.
    std::shared_ptr<Recordset> Execute(std::string_view sql, long* recordsAffected = nullptr,
                                       long options = adCmdText);

    ado::Errors& Errors() { return errors_; }
    const ado::Errors& Errors() const { return errors_; }

    // The database file of an open embedded connection (empty on a server).
    std::filesystem::path DatabasePath() const;
    std::string DatabaseName() const;
    // Where the open database is: its file, or its server and name.
    std::string DatabaseLocation() const;
    // Whether the open database is on a database server.
    bool OnServer() const;
    // Whether the workstation of that identifier holds it on this database server now,
    // that is, is connected (this process's own identifier included): one query of the
    // server's locks. Its hold ends with its process, killed or not, and with a connection
    // the server found dead. False on the embedded file, which no other workstation opens.
    bool WorkstationConnected(const std::string& id);

    detail::Backend& EngineRef() const;  // raises kObjectClosed when closed
    // The record sets' batch writes that the open transaction holds.
    detail::HeldWrites& Held() { return *held_; }

    // The database's present stamp (an empty one when closed). Cheap: no table is read. On
    // a database server both are read once in a broker's action (rt::UserAction) while no
    // connection of the process writes: another workstation's commit shows in the next one.
    ado::ChangeStamp Stamp() const;
    // The schema's present stamp (an empty one when closed).
    ado::SchemaStamp Schema() const;

    // A query as a record set or command opens it: its text and its parameters' values.
    struct Query {
        std::string sql;
        std::vector<rt::Variant> values;
    };
    // Within a broker's action (rt::UserAction) on a database server: asks for the rows of
    // these queries in one round trip, so that a record set or command opened afterwards in
    // the action on the same text with the same values takes them without one, while no
    // connection of the process wrote what they read. On the embedded file, or outside an
    // action, nothing: each query is asked when it is opened.
    void ReadAhead(const std::vector<Query>& queries);

  private:
    Connection();
    void OpenServer(const std::string& text, const detail::ServerAddress& address,
                    const DatabaseInitializer& init);
    // Commits or rolls back the open transaction with `sql`.
    void EndTrans(const char* sql, bool commit);
    bool CreateDatabaseFile(const std::filesystem::path& path, const std::string& name,
                            const DatabaseInitializer& init);
    std::string connectionString_;
    long commandTimeout_ = 30;
    long cursorLocation_ = adUseServer;
    long isolationLevel_ = adXactReadCommitted;
    ado::Errors errors_;
    std::unique_ptr<detail::Backend> engine_;
    std::unique_ptr<detail::HeldWrites> held_;
    std::string poolText_, poolWhere_;  // while open: its session's key in the pool
};

using ConnectionPtr = std::shared_ptr<Connection>;

// Starts a transaction unless one is open; otherwise joins it through a savepoint, so
// that a failure inside undoes only the work done here. Without Commit, the destructor
// rolls back what was done since the start.
class JoinedTransaction {
  public:
    explicit JoinedTransaction(Connection& connection);
    ~JoinedTransaction();
    JoinedTransaction(const JoinedTransaction&) = delete;
    JoinedTransaction& operator=(const JoinedTransaction&) = delete;
    void Commit();
    bool Joined() const { return joined_; }

  private:
    Connection& conn_;
    bool joined_ = false;
    bool done_ = false;
    std::string savepoint_;
};

}  // namespace ado
