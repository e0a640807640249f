// The embedded database of a connection: opening, configuration, SQL functions,
// statement cache, execution and the mapping of the engine's failures to our errors.
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <filesystem>

#include "internal.h"
#include "rt/text.h"
#include "whole.h"

namespace ado::detail {

namespace {

// Runs SQL for one Connection on one SQLite handle and turns rows, change counts and failures into
// the layer's own types. Run takes a cached Batch from GetBatch, then for each statement gets a
// plan, binds the inputs and steps it, reading rows through ReadRows. Writes whose numbers must be
// fitted to their columns run between BeginFitting and FinishFitting, with AbortFitting on
// failure. Cached plans and field lists are checked against schemaEpoch_ and SQLite's own
// counters, since a schema change makes them stale. Park, Current and Adopt let an open handle
// pass from one connection to the next.
int CollateText(void*, int na, const void* a, int nb, const void* b) {
    return CompareText(std::string_view(static_cast<const char*>(a), static_cast<size_t>(na)),
                       std::string_view(static_cast<const char*>(b), static_cast<size_t>(nb)));
}

// LEN(x): characters of the text without its trailing blanks.
void LenFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    // The byte count is asked for after the text, since fetching the text may convert the value
    // and change its length. "ab  " counts as 2.
    std::string_view s(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(argv[0])));
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    sqlite3_result_int64(ctx, rt::Len(s));
}

// tekal_coltype(declared type, what): the catalogue's view of a declared type.
void ColTypeFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const auto* d = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const auto* w = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const std::string decl = d ? d : "";
    const std::string what = w ? w : "";
    const FieldInfo f = DescribeDeclType(decl);
    if (what == "type") {
        std::string name;
        // The type name is the leading word in lower case: "NVARCHAR(50)" gives "nvarchar".
        for (char c : decl) {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') break;
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        sqlite3_result_text(ctx, name.c_str(), -1, SQLITE_TRANSIENT);
        return;
    }
    const bool numeric = f.kind == Kind::Decimal || f.kind == Kind::Int16 ||
                         f.kind == Kind::Int32 || f.kind == Kind::Int64 || f.kind == Kind::UInt8 ||
                         f.kind == Kind::Double || f.kind == Kind::Single ||
                         f.kind == Kind::Currency;
    // A question that does not apply to the kind, such as the length of a number, falls through to
    // the last branch and gives NULL.
    if (what == "length" &&
        (f.kind == Kind::Text || f.kind == Kind::Char || f.kind == Kind::Blob)) {
        sqlite3_result_int64(ctx, f.definedSize);
    } else if (what == "precision" && numeric) {
        sqlite3_result_int(ctx, f.precision);
    } else if (what == "radix" && numeric) {
        sqlite3_result_int(ctx, 10);
    } else if (what == "scale" && numeric) {
        // Only Decimal carries a scale of its own; Currency reports 4 and the other numeric kinds
        // 0.
        sqlite3_result_int(ctx,
                           f.kind == Kind::Decimal ? f.scale : (f.kind == Kind::Currency ? 4 : 0));
    } else if (what == "datetime" && f.kind == Kind::Date) {
        sqlite3_result_int(ctx, f.scale);
    } else {
        sqlite3_result_null(ctx);
    }
}

// An empty result means that the prefix was not found, which Fail uses to recognise the form of a
// message.
std::string After(std::string_view msg, std::string_view prefix) {
    const size_t p = msg.find(prefix);
    return p == std::string_view::npos ? std::string() : std::string(msg.substr(p + prefix.size()));
}

std::string Quote(std::string_view s) {
    return "'" + std::string(s) + "'";
}

}  // namespace

// The batch owns its prepared statements. It is held by shared_ptr, so one dropped from the cache
// during a Run lives until that Run lets go of it.
Batch::~Batch() {
    for (auto& s : statements)
        if (s.stmt) sqlite3_finalize(s.stmt);
}

namespace {
// Shared by all engines of the process. Each opening and each Adopt takes a new number, so stamps
// taken under different users of a handle never compare equal.
std::atomic<uint64_t> gEngines{0};
}

Engine::Engine(Connection& owner, const std::filesystem::path& path, bool create,
               const std::filesystem::path& file)
    : owner_(&owner), path_(path), pid_(::getpid()) {
    serial_ = ++gEngines;
    // A connection is used by one thread at a time, so the engine takes no locks of its own.
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    // A given file is opened in place of path, while path still supplies the name shown in
    // messages and in the catalogue.
    const int rc = sqlite3_open_v2((file.empty() ? path : file).c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails; it holds the message and must
        // be closed. Without one, memory ran out.
        const std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close_v2(db_);
        db_ = nullptr;
        FailWith(err::kFail, "Cannot open database \"" + path.stem().string() + "\": " + msg, rc);
    }
    // The destructor does not run for a constructor that throws, so the handle is closed here.
    try {
        Configure();
        // Taken after Configure has made its temporary view, so that Park sees only temporary
        // objects added later.
        tempSchema_ = PragmaValue("PRAGMA temp.schema_version");
    } catch (...) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw;
    }
}

Engine::~Engine() {
    // Entries of cache_ point into lru_, so they go first. All cached statements are finalized
    // before the handle is closed.
    cache_.clear();
    lru_.clear();
    for (auto& [sql, stmt] : internal_) sqlite3_finalize(stmt);
    internal_.clear();
    for (auto& [sql, st] : writes_) sqlite3_finalize(st.stmt);
    writes_.clear();
    ClearFitStatements();
    if (db_) sqlite3_close_v2(db_);
}

void Engine::Configure() {
    // Fail needs the extended codes to tell a primary key violation from a unique index or a NOT
    // NULL one.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 30000);
    // Mirrors the value SQLite was given, so that BeginDeadline can skip the call when nothing
    // changes.
    busyMs_ = 30000;
    Exec("PRAGMA journal_mode=WAL");
    sqlite3_create_collation_v2(db_, "TEXT_CI", SQLITE_UTF8, nullptr, CollateText, nullptr);
    sqlite3_create_function_v2(db_, "LEN", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               LenFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db_, "tekal_coltype", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               ColTypeFunction, nullptr, nullptr, nullptr);
    RegisterExactNumerics(db_);
    // SQLite calls Progress about every 1000 instructions of its virtual machine. It keeps this
    // pointer, as do the two functions below, so the engine must stay at its address.
    sqlite3_progress_handler(db_, 1000, &Engine::Progress, this);
    // Counted from the present user's opening on: a kept session counts as fresh.
    sqlite3_create_function_v2(db_, "total_changes", 0, SQLITE_UTF8, this, &Engine::TotalChanges,
                               nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db_, "changes", 0, SQLITE_UTF8, this, &Engine::Changes, nullptr,
                               nullptr, nullptr);
    const std::string catalog = path_.stem().string();
    // A temporary view belongs to this handle and leaves the file unchanged. SQLite numbers
    // columns from 0, hence cid + 1, and key columns are reported as not nullable even without NOT
    // NULL. The underscore in the last pattern is escaped because LIKE would let it stand for any
    // character.
    const std::string view =
        "CREATE TEMP VIEW IF NOT EXISTS tekal_information_schema_columns AS SELECT " +
        Quote(catalog) +
        " AS TABLE_CATALOG, 'dbo' AS TABLE_SCHEMA, m.name COLLATE TEXT_CI AS TABLE_NAME,"
        " p.name COLLATE TEXT_CI AS COLUMN_NAME, p.cid + 1 AS ORDINAL_POSITION,"
        " p.dflt_value AS COLUMN_DEFAULT,"
        " CASE WHEN p.\"notnull\" OR p.pk > 0 THEN 'NO' ELSE 'YES' END AS IS_NULLABLE,"
        " tekal_coltype(p.type, 'type') AS DATA_TYPE,"
        " tekal_coltype(p.type, 'length') AS CHARACTER_MAXIMUM_LENGTH,"
        " tekal_coltype(p.type, 'length') AS CHARACTER_OCTET_LENGTH,"
        " tekal_coltype(p.type, 'precision') AS NUMERIC_PRECISION,"
        " tekal_coltype(p.type, 'radix') AS NUMERIC_PRECISION_RADIX,"
        " tekal_coltype(p.type, 'scale') AS NUMERIC_SCALE,"
        " tekal_coltype(p.type, 'datetime') AS DATETIME_PRECISION"
        " FROM main.sqlite_schema AS m JOIN pragma_table_info(m.name, 'main') AS p"
        " WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\'";
    Exec(view.c_str());
    DropOldTriggers();
}

bool Engine::FileMoved() const {
    // Starts as moved and stays so unless SQLite says otherwise; a failed question therefore
    // counts as moved too.
    int moved = 1;
    return sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK ||
           moved != 0;
}

int Engine::PragmaValue(const char* sql) {
    sqlite3_stmt* q = Prepared(sql);
    const int rc = sqlite3_step(q);
    const int value = rc == SQLITE_ROW ? sqlite3_column_int(q, 0) : -1;
    sqlite3_reset(q);
    if (rc != SQLITE_ROW) Fail(rc);
    return value;
}

// Starts a new user on an open handle. SQLite's change counter cannot be set back, so its present
// value becomes the base: with 120 earlier changes, total_changes() answers 0, and 3 after three
// more rows.
void Engine::Adopt(Connection& owner) {
    owner_ = &owner;
    serial_ = ++gEngines;
    changesBase_ = sqlite3_total_changes64(db_);
}

void Engine::TotalChanges(sqlite3_context* ctx, int, sqlite3_value**) {
    auto* e = static_cast<Engine*>(sqlite3_user_data(ctx));
    sqlite3_result_int64(ctx, sqlite3_total_changes64(e->db_) - e->changesBase_);
}

void Engine::Changes(sqlite3_context* ctx, int, sqlite3_value**) {
    auto* e = static_cast<Engine*>(sqlite3_user_data(ctx));
    // Until the present user has changed something, SQLite would still report the count of the
    // previous user's last write, so 0 is given instead.
    const bool any = sqlite3_total_changes64(e->db_) != e->changesBase_;
    sqlite3_result_int64(ctx, any ? sqlite3_changes64(e->db_) : 0);
}

// Readies the handle for another user, or returns false if it must not be kept. Changed session
// settings and an unfinished fitting rule it out at once; an open transaction is rolled back
// first.
bool Engine::Park() noexcept {
    owner_ = nullptr;  // what fails here is no error of the connection that closed
    // A SQLite handle must not be used across a fork, so the process that opened it is compared
    // before any call on the handle.
    if (::getpid() != pid_ || sessionChanged_ || fitting_) return false;
    try {
        if (InTransaction() &&
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
        // Every statement of the layer is reset after its use: one that is not holds a
        // read of the database open.
        for (sqlite3_stmt* s = sqlite3_next_stmt(db_, nullptr); s; s = sqlite3_next_stmt(db_, s))
            if (sqlite3_stmt_busy(s)) return false;
        // Temporary tables, views or triggers of the last user.
        if (ddlRan_ && PragmaValue("PRAGMA temp.schema_version") != tempSchema_) return false;
        if (InTransaction() || FileMoved()) return false;
        // The schema its catalogue and plans were read at (none read yet: the present one).
        parkedSchema_ =
            exactSchema_.cookie >= 0 ? exactSchema_.cookie : PragmaValue("PRAGMA schema_version");
    } catch (...) {
        return false;
    }
    // Otherwise last_insert_rowid() would show the next user a row of the previous one.
    sqlite3_set_last_insert_rowid(db_, 0);
    EndDeadline();
    return true;
}

bool Engine::Current() noexcept {
    // The process is compared first: in a forked child the short circuit keeps FileMoved from
    // touching the handle.
    if (::getpid() != pid_ || FileMoved()) return false;
    // A schema change since its catalogue and plans were read (another connection's, the
    // upgrade, its own last user's): they would be stale.
    try {
        return PragmaValue("PRAGMA schema_version") == parkedSchema_;
    } catch (...) {
        return false;
    }
}

void Engine::DropOldTriggers() {
    // A file of an earlier version keeps triggers that fitted every written row; the
    // layer fits writes itself now. Dropped once, on opening; a file that cannot be
    // written keeps them (they still work, only slower).
    sqlite3_stmt* q = nullptr;
    bool any = false;
    if (sqlite3_prepare_v2(db_,
                           "SELECT 1 FROM sqlite_schema WHERE type = 'trigger' AND name LIKE"
                           " 'tekal\\_dec\\_%' ESCAPE '\\' LIMIT 1",
                           -1, &q, nullptr) == SQLITE_OK)
        any = sqlite3_step(q) == SQLITE_ROW;
    // Finalizing a null statement does nothing, so this also serves when the preparation failed.
    sqlite3_finalize(q);
    // Looking first spares an ordinary opening the write lock that BEGIN IMMEDIATE takes.
    if (!any) return;
    try {
        Exec("BEGIN IMMEDIATE");
        DropNumericTriggers(*this, "");
        Exec("COMMIT");
    } catch (const rt::Error&) {
        if (InTransaction()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        // FailWith has already recorded the failure with the owner; since opening goes on, the
        // entry is removed again.
        owner_->Errors().Clear();
    }
}

// A non-zero return makes SQLite stop the statement with SQLITE_INTERRUPT. The flag tells Fail
// that the deadline was the cause. A default time_point means no deadline.
int Engine::Progress(void* self) {
    auto* e = static_cast<Engine*>(self);
    if (e->deadline_ != std::chrono::steady_clock::time_point{} &&
        std::chrono::steady_clock::now() > e->deadline_) {
        e->timedOut_ = true;
        return 1;
    }
    return 0;
}

void Engine::BeginDeadline(long timeoutSeconds) {
    timedOut_ = false;
    deadline_ = timeoutSeconds > 0
                    ? std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds)
                    : std::chrono::steady_clock::time_point{};
    // Waiting for a lock executes no instructions, so Progress cannot end the wait and the busy
    // timeout needs the same limit: 5 seconds become 5000 ms. The seconds are capped at INT_MAX /
    // 1000 before multiplying, so the product fits an int. Zero or less means practically no
    // limit.
    const long ms =
        timeoutSeconds > 0 ? std::min<long>(timeoutSeconds, INT_MAX / 1000) * 1000 : INT_MAX;
    if (ms != busyMs_) {
        sqlite3_busy_timeout(db_, static_cast<int>(ms));
        busyMs_ = ms;
    }
}

// The time limit covers only the start of the transaction, mainly the wait for the write lock that
// BEGIN IMMEDIATE takes; each later statement sets its own.
void Engine::Begin(long timeoutSeconds, bool snapshot) {
    BeginDeadline(timeoutSeconds);
    try {
        // A snapshot is a read transaction: WAL gives it the file as at its first read,
        // and other connections write meanwhile.
        Exec(snapshot ? "BEGIN DEFERRED" : "BEGIN IMMEDIATE");
    } catch (...) {
        EndDeadline();
        throw;
    }
    EndDeadline();
}

// Gives the name as the schema spells it, whatever case the caller used, or nothing if no table or
// view has it.
std::optional<std::string> Engine::FindTable(const std::string& name) {
    sqlite3_stmt* q = Prepared(
        "SELECT name FROM sqlite_schema WHERE type IN ('table', 'view') AND name = ? COLLATE "
        "NOCASE");
    sqlite3_bind_text(q, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    std::optional<std::string> found;
    if (sqlite3_step(q) == SQLITE_ROW)
        found = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
    sqlite3_reset(q);
    return found;
}

std::optional<std::string> Engine::FindColumn(const std::string& table, const std::string& column) {
    sqlite3_stmt* q =
        Prepared("SELECT name FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE");
    // SQLITE_TRANSIENT makes SQLite copy the text. The statement stays cached with its binding
    // after the reset, when the caller's string may be gone.
    sqlite3_bind_text(q, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(q, 2, column.c_str(), -1, SQLITE_TRANSIENT);
    std::optional<std::string> found;
    if (sqlite3_step(q) == SQLITE_ROW)
        found = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
    sqlite3_reset(q);
    return found;
}

void Engine::Exec(const char* sql) {
    char* msg = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &msg);
    // The message is not needed, as Fail reads it from the handle, but SQLite allocated it and it
    // has to be freed.
    sqlite3_free(msg);
    if (rc != SQLITE_OK) Fail(rc);
}

// Never returns. The owner's list is emptied first, so it holds just this failure; while the
// engine is parked there is no owner and only the exception is raised.
void Engine::FailWith(long number, std::string description, long native) {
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

void Engine::Fail(int rc, sqlite3_stmt* stmt) {
    // Code, message and flag are copied before the reset, because later calls on the handle may
    // overwrite what SQLite remembers.
    const int ext = db_ ? sqlite3_extended_errcode(db_) : rc;
    const std::string msg = db_ ? sqlite3_errmsg(db_) : "";
    const bool timedOut = timedOut_;
    if (stmt) sqlite3_reset(stmt);
    // The low byte of an extended code is its primary code: SQLITE_CONSTRAINT_UNIQUE is 2067, and
    // 2067 & 0xff is 19, SQLITE_CONSTRAINT.
    const int primary = rc & 0xff;
    // An interrupt counts as a timeout only if Progress saw the deadline pass. Busy and locked
    // count as one in any case.
    if ((primary == SQLITE_INTERRUPT && timedOut) || primary == SQLITE_BUSY ||
        primary == SQLITE_LOCKED)
        FailWith(err::kTimeout, DescriptionOf(err::kTimeout), ext);
    if (primary == SQLITE_CONSTRAINT) {
        // "UNIQUE constraint failed: T.a, T.b" / "NOT NULL constraint failed: T.c"
        std::string cols = After(msg, "failed: ");
        // The table is what stands before the first dot: "T.a, T.b" gives "T".
        const std::string table = cols.substr(0, cols.find('.'));
        if (ext == SQLITE_CONSTRAINT_PRIMARYKEY)
            FailWith(err::kErrorsInCommand,
                     "Violation of PRIMARY KEY constraint 'PK_" + table +
                         "'. Cannot insert duplicate key in object '" + table + "'.",
                     ext);
        if (ext == SQLITE_CONSTRAINT_UNIQUE)
            FailWith(err::kIntegrityViolation,
                     "Cannot insert duplicate key row in object '" + table +
                         "' with unique index (" + cols + ").",
                     ext);
        if (ext == SQLITE_CONSTRAINT_NOTNULL) {
            const std::string column = cols.substr(cols.find('.') + 1);
            // The wording depends on the statement's first word. The text can still be read here,
            // as the statement was reset but not finalized; without a statement the message says
            // INSERT.
            const char* sql = stmt ? sqlite3_sql(stmt) : nullptr;
            const bool update = sql && rt::UCase(rt::Left(rt::Trim(sql), 6)) == "UPDATE";
            FailWith(err::kIntegrityViolation,
                     "Cannot insert the value NULL into column '" + column + "', table '" + table +
                         "'; column does not allow nulls. " + (update ? "UPDATE" : "INSERT") +
                         " fails.",
                     ext);
        }
        FailWith(err::kIntegrityViolation, msg, ext);
    }
    if (primary == SQLITE_ERROR) {
        // Values that do not fit a numeric column, reported as the original server did.
        if (msg == kOverflowText) FailWith(err::kDataOverflow, msg, 8115);
        if (msg == kNotNumericText) FailWith(err::kCantConvert, msg, 8114);
        // SQLite reports these cases under one general code, so only the message tells them apart:
        // "no such table: Orders" becomes "Invalid object name 'Orders'."
        if (std::string t = After(msg, "no such table: "); !t.empty())
            FailWith(err::kNoTable, "Invalid object name '" + t + "'.", ext);
        if (std::string c = After(msg, "no such column: "); !c.empty())
            FailWith(err::kErrorsInCommand, "Invalid column name '" + c + "'.", ext);
        FailWith(err::kErrorsInCommand, msg, ext);
    }
    FailWith(err::kFail, msg, ext);
}

std::shared_ptr<Batch> Engine::GetBatch(std::string_view sql) {
    if (auto it = cache_.find(sql); it != cache_.end()) {
        // splice moves the node to the front without copying it, so the iterators kept in cache_
        // stay valid.
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->second;
    }
    auto batch = std::make_shared<Batch>();
    for (std::string& text : SplitStatements(sql)) {
        Statement st;
        st.forXmlAuto = StripForXmlAuto(text);
        // The rewrites run from the inside out, beginning with the table hints, and the statement
        // is classified only once its final text is stored.
        st.text = RewriteNumericDdl(QuoteLongNumbers(RewriteCatalogue(StripTableHints(text))),
                                    &st.ddlTable);
        ClassifyStatement(st);
        batch->statements.push_back(std::move(st));
    }
    lru_.emplace_front(std::string(sql), batch);
    // The key is taken from the list's own copy of the text, since sql is a view of memory that
    // belongs to the caller.
    cache_.emplace(lru_.front().first, lru_.begin());
    if (lru_.size() > kCacheSize) {
        // The least recently used batch is at the back. Its cache_ entry is erased while the list
        // node still exists, because the key is read from that node.
        cache_.erase(lru_.back().first);
        lru_.pop_back();
    }
    return batch;
}

// Gathers what shows that data read earlier may be out of date: the engine's present user, its own
// changes, its own schema changes and commits by others. A difference in any of them makes two
// stamps unequal.
ChangeStamp Engine::Stamp() {
    ChangeStamp s;
    s.engine = serial_;
    s.changes = static_cast<uint64_t>(sqlite3_total_changes64(db_));
    s.schema = static_cast<uint64_t>(schemaEpoch_);
    // Commits of other connections (and their schema changes); this connection's own
    // writes are in the change count, its own schema changes in the epoch.
    sqlite3_stmt* q = Prepared("PRAGMA data_version");
    if (sqlite3_step(q) == SQLITE_ROW)
        s.dataVersion = static_cast<uint64_t>(sqlite3_column_int64(q, 0));
    sqlite3_reset(q);
    return s;
}

// The version is kept in the database file, so it also moves when another connection changes the
// schema.
SchemaStamp Engine::Schema() {
    SchemaStamp s;
    s.engine = serial_;
    sqlite3_stmt* q = Prepared("PRAGMA schema_version");
    if (sqlite3_step(q) == SQLITE_ROW)
        s.version = static_cast<uint64_t>(sqlite3_column_int64(q, 0));
    sqlite3_reset(q);
    return s;
}

// Hands out a cached statement that the caller must reset after use and must not finalize. The
// pointer should not be kept across another call, because a full cache is emptied as a whole.
sqlite3_stmt* Engine::Prepared(const std::string& sql) {
    if (auto it = internal_.find(sql); it != internal_.end()) return it->second;
    if (internal_.size() >= 256) {
        for (auto& [s, stmt] : internal_) sqlite3_finalize(stmt);
        internal_.clear();
    }
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) Fail(rc);
    internal_.emplace(sql, stmt);
    return stmt;
}

const std::vector<std::pair<std::string, std::string>>& Engine::KeyColumns(
    const std::string& table) {
    const int cookie = PragmaValue("PRAGMA schema_version");
    // The cookie shows schema changes by other connections, the epoch those made through Run.
    // Either one discards the lists of all tables.
    if (keysCookie_ != cookie || keysEpoch_ != schemaEpoch_) {
        keyColumns_.clear();
        keysCookie_ = cookie;
        keysEpoch_ = schemaEpoch_;
    }
    auto it = keyColumns_.find(table);
    if (it != keyColumns_.end()) return it->second;
    sqlite3_stmt* q = Prepared("SELECT name, type FROM pragma_table_info(?) WHERE pk > 0");
    sqlite3_bind_text(q, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    std::vector<std::pair<std::string, std::string>> keys;
    int rc;
    while ((rc = sqlite3_step(q)) == SQLITE_ROW)
        keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)),
                          reinterpret_cast<const char*>(sqlite3_column_text(q, 1)));
    sqlite3_reset(q);
    // The loop ends on any code other than a row, so completion is told from failure here, before
    // a partial list could be cached.
    if (rc != SQLITE_DONE) Fail(rc);
    return keyColumns_.emplace(table, std::move(keys)).first->second;
}

// Runs one statement, binding the values by position, and returns the rows it changed. Unlike Run
// it takes the text as it is, without the rewrites of GetBatch, and asks for a plan every time.
long Engine::RunWrite(const std::string& sql,
                      const std::vector<std::pair<const rt::Variant*, long>>& values,
                      long timeoutSeconds) {
    auto it = writes_.find(sql);
    if (it == writes_.end()) {
        if (writes_.size() >= 256) {
            // Emptying the map here is harmless to the lookup above, since its iterator is
            // replaced by the emplace below.
            for (auto& [text, old] : writes_) sqlite3_finalize(old.stmt);
            writes_.clear();
        }
        Statement st;
        st.text = sql;
        const int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()),
                                          SQLITE_PREPARE_PERSISTENT, &st.stmt, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(st.stmt);
            Fail(rc);
        }
        it = writes_.emplace(sql, std::move(st)).first;
    }
    Statement& st = it->second;
    sqlite3_stmt* stmt = st.stmt;
    const ExactPlan& plan = PlanOf(st, stmt);
    // Checked before the deadline starts, so this exit has none to end.
    if (!plan.refusal.empty()) FailWith(err::kErrorsInCommand, plan.refusal);
    BeginDeadline(timeoutSeconds);
    long changes = 0;
    try {
        for (size_t k = 0; k < values.size(); ++k)
            BindInput(stmt, static_cast<int>(k + 1), *values[k].first, values[k].second, &plan);
        if (plan.fitRows) BeginFitting();
        Step(stmt);
        // Read before FinishFitting, whose own updates would replace this count.
        changes = static_cast<long>(sqlite3_changes64(db_));
        if (plan.fitRows) FinishFitting(plan);
    } catch (...) {
        // A failure while binding comes before the savepoint exists; fitting_ tells whether there
        // is one to undo.
        if (fitting_) AbortFitting();
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        EndDeadline();
        throw;
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    EndDeadline();
    return changes;
}

void Engine::BindInput(sqlite3_stmt* stmt, int index, const rt::Variant& v, long type,
                       const ExactPlan* plan) {
    // Stored into a whole-number column: a whole number on both engines.
    if (plan && static_cast<size_t>(index) < plan->wholeParams.size() &&
        plan->wholeParams[static_cast<size_t>(index)] != 0) {
        rt::Variant whole;
        const auto kind = static_cast<WholeKind>(plan->wholeParams[static_cast<size_t>(index)]);
        const rt::Variant& fitted = FitWholeValue(*this, v, type, kind, whole);
        // The address shows whether FitWholeValue put a new value into whole. If it did not, the
        // original goes on to the checks below. The plan's lists are indexed by parameter number,
        // so their entry 0 belongs to no parameter.
        if (&fitted == &whole) {
            BindValue(stmt, index, whole, adEmpty);
            return;
        }
    }
    if (plan && static_cast<size_t>(index) < plan->paramFits.size()) {
        const auto [p, s] = plan->paramFits[static_cast<size_t>(index)];
        // A precision of 0 marks a parameter that needs no fitting and is bound as it is.
        if (p > 0) {
            switch (BindFitted(stmt, index, v, type, p, s)) {
                case Fit::Overflow:
                    FailWith(err::kDataOverflow, kOverflowText, 8115);
                case Fit::NotANumber:
                    FailWith(err::kCantConvert, kNotNumericText, 8114);
                default:
                    return;
            }
        }
    }
    BindValue(stmt, index, v, type);
}

void Engine::BeginFitting() {
    // The savepoint makes the write and the fitting after it succeed or fail together, inside an
    // open transaction or outside one. fitting_ is set last, so a savepoint that could not be
    // opened leaves nothing to abort.
    Exec("SAVEPOINT tekal_fit");
    written_.clear();
    lastWritten_.clear();
    lastWrittenTable_ = -1;
    sqlite3_update_hook(db_, &Engine::Written, this);
    fitting_ = true;
}

// SQLite calls this for each row changed while the hook is set. A hook must not run statements on
// its own connection, so the row is only noted and fitted later. Deleted rows have nothing to fit.
void Engine::Written(void* self, int op, const char* db, const char* table, sqlite3_int64 row) {
    if (op == SQLITE_DELETE) return;
    auto* e = static_cast<Engine*>(self);
    const size_t nd = std::strlen(db), nt = std::strlen(table);
    const std::string& last = e->lastWritten_;
    // Successive rows usually belong to one table, so the last name is compared in pieces instead
    // of building a string per row: "main" and "Orders" match "main.Orders" by length 11, the dot
    // at 4 and both parts. Only a new name is looked up; -1 marks a table that needs no fitting.
    if (!(last.size() == nd + 1 + nt && last.compare(0, nd, db) == 0 && last[nd] == '.' &&
          last.compare(nd + 1, nt, table) == 0)) {
        e->lastWritten_.assign(db).append(".").append(table);
        const auto t = e->exactSchema_.tableOf.find(e->lastWritten_);
        e->lastWrittenTable_ = t == e->exactSchema_.tableOf.end() ? -1 : t->second;
    }
    if (e->lastWrittenTable_ >= 0) e->written_.emplace_back(e->lastWrittenTable_, row);
}

sqlite3_stmt* Engine::FitStatement(int table, bool oneRow) {
    // The reference is to the map's own slot, so a statement prepared below is cached by the same
    // assignment. A failed preparation leaves the slot null, and the next call tries again.
    sqlite3_stmt*& stmt = fitStatements_[{table, oneRow}];
    if (!stmt) {
        const std::string sql =
            FitRowsSql(exactSchema_, exactSchema_.tables[static_cast<size_t>(table)], oneRow);
        const int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()),
                                          SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(stmt);
            stmt = nullptr;
            Fail(rc);
        }
    }
    return stmt;
}

void Engine::ClearFitStatements() {
    for (auto& [key, stmt] : fitStatements_) sqlite3_finalize(stmt);
    fitStatements_.clear();
}

void Engine::FinishFitting(const ExactPlan& plan) {
    // The hook goes first: the statements below write rows too, and would otherwise add to
    // written_ while it is being walked.
    sqlite3_update_hook(db_, nullptr, nullptr);
    for (const auto& [table, row] : written_) {
        sqlite3_stmt* fix = FitStatement(table, true);
        sqlite3_bind_int64(fix, 1, row);
        Step(fix);
        sqlite3_reset(fix);
    }
    // For these tables the plan asks for a pass over the table in place of single noted rows.
    for (int table : plan.fitTables) {
        sqlite3_stmt* fix = FitStatement(table, false);
        Step(fix);
        sqlite3_reset(fix);
    }
    written_.clear();
    Exec("RELEASE tekal_fit");
    // Cleared only after the release has succeeded; a failure before that leaves it set, and the
    // caller's handler then aborts the fitting.
    fitting_ = false;
}

void Engine::AbortFitting() noexcept {
    sqlite3_update_hook(db_, nullptr, nullptr);
    written_.clear();
    fitting_ = false;
    // After some failures the engine has rolled the whole transaction back already.
    sqlite3_exec(db_, "ROLLBACK TO tekal_fit", nullptr, nullptr, nullptr);
    sqlite3_exec(db_, "RELEASE tekal_fit", nullptr, nullptr, nullptr);
}

void Engine::Step(sqlite3_stmt* stmt) {
    int rc;
    // Rows are passed over, as the caller wants only the effect; the statement must run to its end
    // for the write to be complete.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) Fail(rc, stmt);
}

const ExactPlan& Engine::PlanOf(Statement& st, sqlite3_stmt* stmt) {
    const int prepares = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
    // SQLite prepares a statement again by itself when the schema has changed, so a higher count
    // betrays a change made elsewhere. The count belongs to one prepared statement; for a private
    // copy only the epoch can be compared.
    if (st.plan && st.planSchema == schemaEpoch_ &&
        (stmt != st.stmt || st.planPrepares == prepares))
        return *st.plan;
    // Read anew after a schema change of this connection or of another one.
    int cookie = -1;
    sqlite3_stmt* q = Prepared("PRAGMA schema_version");
    if (sqlite3_step(q) == SQLITE_ROW) cookie = sqlite3_column_int(q, 0);
    sqlite3_reset(q);
    if (exactSchema_.version != schemaEpoch_ || exactSchema_.cookie != cookie) {
        LoadExactSchema(db_, exactSchema_);
        exactSchema_.version = schemaEpoch_;
        exactSchema_.cookie = cookie;
        // These statements are keyed by table index, and a reloaded schema may number its tables
        // differently.
        ClearFitStatements();
    }
    auto plan = std::make_shared<ExactPlan>();
    const int columns = sqlite3_column_count(stmt);
    // With no exact columns in the schema and no parameters there is nothing to work out, so each
    // column just gets an empty mask.
    if (exactSchema_.any || sqlite3_bind_parameter_count(stmt) > 0)
        *plan = PlanExact(db_, exactSchema_, st.text, columns);
    else
        plan->columns.assign(static_cast<size_t>(columns), 0);
    if (sqlite3_bind_parameter_count(stmt) > 0)
        for (WholeKind k : WholeParameters(st.text, [this](const std::string& table) {
                 std::vector<std::pair<std::string, std::string>> out;
                 sqlite3_stmt* q = Prepared("SELECT name, type FROM pragma_table_info(?)");
                 sqlite3_bind_text(q, 1, table.c_str(), static_cast<int>(table.size()),
                                   SQLITE_TRANSIENT);
                 while (sqlite3_step(q) == SQLITE_ROW) {
                     const auto* n = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
                     const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(q, 1));
                     out.emplace_back(n ? n : "", t ? t : "");
                 }
                 sqlite3_reset(q);
                 sqlite3_clear_bindings(q);
                 return out;
             }))
            plan->wholeParams.push_back(static_cast<uint8_t>(k));
    st.plan = std::move(plan);
    st.planSchema = schemaEpoch_;
    // A plan made for a private copy is stored with -1, which no real count equals, so the
    // statement's own preparation plans anew.
    st.planPrepares = stmt == st.stmt ? prepares : -1;
    return *st.plan;
}

std::vector<FieldInfo> Engine::DescribeColumns(sqlite3_stmt* stmt) {
    const int n = sqlite3_column_count(stmt);
    std::vector<FieldInfo> fields;
    fields.reserve(static_cast<size_t>(n));
    for (int c = 0; c < n; ++c) {
        // An expression has no declared type and is described by the empty one.
        const char* decl = sqlite3_column_decltype(stmt, c);
        FieldInfo f = DescribeDeclType(decl ? decl : "");
        f.name = sqlite3_column_name(stmt, c);
        const char* table = sqlite3_column_table_name(stmt, c);
        const char* origin = sqlite3_column_origin_name(stmt, c);
        const char* dbName = sqlite3_column_database_name(stmt, c);
        bool nullable = true;
        // Only a column that comes straight from a table of the main database gets a base name and
        // counts as updatable. Computed columns and those of temporary tables stay nullable.
        if (table && origin && dbName && std::string_view(dbName) == "main") {
            int notNull = 0, pk = 0, autoinc = 0;
            if (sqlite3_table_column_metadata(db_, dbName, table, origin, nullptr, nullptr,
                                              &notNull, &pk, &autoinc) == SQLITE_OK) {
                f.baseTable = table;
                f.baseColumn = origin;
                f.key = pk != 0;
                nullable = !notNull && !pk;
                f.attributes |= adFldUpdatable;
            }
        }
        if (nullable) f.attributes |= adFldIsNullable | adFldMayBeNull;
        fields.push_back(std::move(f));
    }
    return fields;
}

std::shared_ptr<RowStore> Engine::ReadRows(sqlite3_stmt* stmt, const std::vector<bool>* exact,
                                           Statement* st) {
    auto store = std::make_shared<RowStore>();
    // The last run's row count is the best guess for this one and spares the list repeated growth.
    if (st) store->rows.reserve(st->rowsRead);
    // The first step first: a statement whose schema changed is prepared again by then.
    int rc = sqlite3_step(stmt);
    const int prepares = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
    // The field list is reused while neither the epoch nor SQLite's count of repeated preparations
    // has moved since it was stored.
    if (st && st->fieldsEpoch == schemaEpoch_ && st->fieldsPrepares == prepares) {
        store->fields = st->fields;
    } else {
        store->fields = DescribeColumns(stmt);
        if (st) {
            st->fields = store->fields;
            st->fieldsEpoch = schemaEpoch_;
            st->fieldsPrepares = prepares;
        }
    }
    for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt))
        store->AddRowWith(RowState::Unchanged, [&](size_t c) {
            const FieldInfo& f = store->fields[c];
            sqlite3_value* v = sqlite3_column_value(stmt, static_cast<int>(c));
            // A column without a fixed kind takes it from each value, so it can be settled only
            // after the last row has been read.
            if (f.kind == Kind::Infer)
                return ReadInferred(v, exact && c < exact->size() && (*exact)[c]);
            return ReadColumn(v, f);
        });
    if (rc != SQLITE_DONE) Fail(rc, stmt);
    SettleInferredFields(*store);
    if (st) st->rowsRead = store->rows.size();
    return store;
}

ResultsList Engine::Run(std::string_view sql, const std::vector<const rt::Variant*>& inputs,
                        const std::vector<long>& types, long timeoutSeconds) {
    std::shared_ptr<Batch> batch = GetBatch(sql);
    if (batch->statements.empty())
        FailWith(err::kErrorsInCommand, "Command text was not set for the command object.");
    BeginDeadline(timeoutSeconds);
    ResultsList results;
    size_t next = 0;
    for (Statement& st : batch->statements) {
        // Noted before the statement runs, so a failed one counts as well. Park reads both flags
        // to decide whether the handle can be kept.
        if (st.session) sessionChanged_ = true;
        if (st.ddl) ddlRan_ = true;
        // A statement still in use by an outer Run cannot be started again, so a private copy is
        // prepared and finalized afterwards.
        sqlite3_stmt* stmt = st.busy ? nullptr : st.stmt;
        bool own = false;
        if (!stmt) {
            // Prepared only when its turn comes, because it may name a table that an earlier
            // statement of the batch creates.
            const int rc =
                sqlite3_prepare_v3(db_, st.text.c_str(), static_cast<int>(st.text.size()),
                                   SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
            if (rc != SQLITE_OK) {
                EndDeadline();
                Fail(rc);
            }
            if (!st.busy && !st.stmt)
                st.stmt = stmt;
            else
                own = true;
        }
        // Leaves the statement reset and unbound whatever happens.
        struct Guard {
            Statement& st;
            sqlite3_stmt* stmt;
            bool own;
            bool wasBusy;
            ~Guard() {
                sqlite3_reset(stmt);
                sqlite3_clear_bindings(stmt);
                if (own)
                    sqlite3_finalize(stmt);
                else
                    st.busy = wasBusy;
            }
        } guard{st, stmt, own, st.busy};
        if (!own) st.busy = true;

        const ExactPlan* plan = st.amounts ? &PlanOf(st, stmt) : nullptr;
        if (plan && !plan->refusal.empty()) {
            EndDeadline();
            FailWith(err::kErrorsInCommand, plan->refusal);
        }
        const int np = sqlite3_bind_parameter_count(stmt);
        const bool last = &st == &batch->statements.back();
        // The statements share one list of inputs: if the first has two markers, the second starts
        // at inputs[2]. Too few values show at any statement, too many only at the last.
        if (next + static_cast<size_t>(np) > inputs.size()) {
            EndDeadline();
            FailWith(err::kMissingParameters, DescriptionOf(err::kMissingParameters));
        }
        if (last && next + static_cast<size_t>(np) < inputs.size()) {
            EndDeadline();
            FailWith(err::kErrorsInCommand,
                     "The command has fewer parameter markers than the values given.");
        }
        // Parameters given as Decimal: which of the first 63 they are.
        uint64_t decimals = 0;
        for (int i = 1; i <= np; ++i, ++next) {
            const long type = next < types.size() ? types[next] : adEmpty;
            try {
                BindInput(stmt, i, *inputs[next], type, plan);
            } catch (...) {
                EndDeadline();
                throw;
            }
            // Parameter i sets bit i, so numbers 1 and 3 give binary 1010. Bit 0 stays free, since
            // the column masks use it for "exact whatever the parameters are".
            if (i < 64 &&
                (inputs[next]->Type() == rt::VarType::Decimal || type == adNumeric ||
                 type == adDecimal) &&
                !inputs[next]->IsNull())
                decimals |= uint64_t{1} << i;
        }
        if (plan)
            for (const auto& [mask, text] : plan->parameterRefusals)
                if (mask & decimals) {
                    EndDeadline();
                    FailWith(err::kErrorsInCommand, text);
                }
        Result r;
        const int64_t before = sqlite3_total_changes64(db_);
        const bool fit = plan && plan->fitRows;
        try {
            if (fit) BeginFitting();
            if (sqlite3_column_count(stmt) > 0) {
                r.hasColumns = true;
                std::vector<bool> exact;
                if (plan)
                    for (uint64_t bits : plan->columns)
                        exact.push_back((bits & 1) || (bits & decimals));
                // The fields of the statement's own preparation are kept with it.
                r.store = ReadRows(stmt, &exact, own ? nullptr : &st);
                if (st.forXmlAuto) r.store = RenderXmlAuto(*r.store);
                r.affected = -1;
            } else {
                Step(stmt);
                if (!st.ddlTable.empty()) DropNumericTriggers(*this, st.ddlTable);
                // Makes the plans, field lists and key columns kept so far count as stale.
                if (st.ddl) ++schemaEpoch_;
                // The difference of the totals includes rows changed by triggers, and is taken
                // before FinishFitting adds its own updates. A statement that writes nothing
                // reports -1.
                r.affected = sqlite3_stmt_readonly(stmt)
                                 ? -1
                                 : static_cast<long>(sqlite3_total_changes64(db_) - before);
            }
            if (fit) FinishFitting(*plan);
        } catch (...) {
            // Undoes only the fitted statement at hand; what earlier statements of the batch did
            // is not rolled back here.
            if (fitting_) AbortFitting();
            EndDeadline();
            throw;
        }
        results.push_back(std::move(r));
    }
    EndDeadline();
    return results;
}

}  // namespace ado::detail
