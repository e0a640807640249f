#pragma once
// Internals of the data-access layer shared by its sources.
#include <sqlite3.h>
#include <sys/types.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ado/connection.h"
#include "ado/errors.h"
#include "ado/recordset.h"
#include "ado/types.h"
#include "backend.h"
#include "pool.h"
#include "rt/error.h"
#include "rt/variant.h"

namespace ado::detail {

// How values of a field are read and written.
enum class Kind : uint8_t {
    Text,  // varchar, text
    Char,  // char(n): padded with blanks to n characters
    Int16,
    Int32,
    Int64,
    UInt8,
    Bool,
    Decimal,  // numeric(p,s), decimal(p,s)
    Double,
    Single,
    Currency,
    Date,
    Blob,
    Infer,  // expression column: decided from the values read
};

// How a value fits a numeric(p,s) column: as it is, rewritten (rounded half away from
// zero to the scale), or not at all.
enum class Fit { Keep, Rewrite, Overflow, NotANumber };

struct FieldInfo {
    std::string name;
    long type = adEmpty;
    long definedSize = 0;
    int precision = 0;
    int scale = 0;
    long attributes = 0;
    Kind kind = Kind::Infer;
    std::string baseTable;  // empty for expressions and in-memory fields
    std::string baseColumn;
    bool key = false;
};

// The field's definition for a declared column type ("varchar(16)", "numeric(15,2)").
// Unknown or empty types give Kind::Infer.
FieldInfo DescribeDeclType(std::string_view declType);
// The definition of an appended in-memory field.
FieldInfo DescribeAppended(std::string_view name, long type, long definedSize, long attributes);
Kind KindOfType(long type);
bool IsTextType(long type);

enum class RowState : uint8_t { Unchanged, Modified, New, Deleted, Gone };

// The values of one row, held in its store's storage.
class Cells {
  public:
    rt::Variant& operator[](size_t i) { return p_[i]; }
    const rt::Variant& operator[](size_t i) const { return p_[i]; }
    size_t size() const { return n_; }
    rt::Variant* begin() { return p_; }
    rt::Variant* end() { return p_ + n_; }
    const rt::Variant* begin() const { return p_; }
    const rt::Variant* end() const { return p_ + n_; }
    std::vector<rt::Variant> Copy() const { return std::vector<rt::Variant>(p_, p_ + n_); }
    void Assign(std::vector<rt::Variant>&& v) {
        for (size_t i = 0; i < n_ && i < v.size(); ++i) p_[i] = std::move(v[i]);
    }

  private:
    friend struct RowStore;
    rt::Variant* p_ = nullptr;
    size_t n_ = 0;
};

void* AllocateBlock(size_t bytes);
void FreeBlock(void* p, size_t bytes);
// What AllocateBlock gives for `bytes`: large blocks come in a few sizes, so that the
// blocks of a closed set serve the next ones.
size_t BlockBytes(size_t bytes);

// Allocates the blocks of row values; a large block asks the system for huge pages,
// so that reading a large result does not fault in its memory 4 KB at a time.
template <typename T>
struct BlockAllocator {
    using value_type = T;
    static constexpr size_t kHuge = size_t{2} << 20;
    BlockAllocator() = default;
    template <typename U>
    BlockAllocator(const BlockAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(AllocateBlock(n * sizeof(T))); }
    void deallocate(T* p, size_t n) { FreeBlock(p, n * sizeof(T)); }
    friend bool operator==(const BlockAllocator&, const BlockAllocator&) { return true; }
};
struct Row {
    Cells values;
    std::unique_ptr<std::vector<rt::Variant>> original;  // values as last read or written
    RowState state = RowState::Unchanged;
    uint64_t id = 0;
};

struct RowStore {
    RowStore() = default;
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;

    std::vector<FieldInfo> fields;
    std::vector<Row> rows;  // never shrinks while open: removed rows stay as Gone
    uint64_t generation = 0;
    uint64_t nextId = 1;
    // Batch writes of its rows that an open transaction holds (see held.h), and how many
    // times such writes were rolled back and their rows made pending again.
    uint32_t held = 0;
    uint64_t restores = 0;

    // A row of Empty values (one per field); the fields must be complete by then.
    Row& AddRow(RowState state);
    Row& AddRow(std::vector<rt::Variant> values, RowState state);
    // A row whose value c is make(c), built in place.
    template <typename Make>
    Row& AddRowWith(RowState state, Make&& make) {
        Row& r = NewRow(state);
        auto& block = blocks_.back();
        // Converted where the value lives: make's result is built there, not moved there.
        struct Made {
            Make& make;
            size_t c;
            operator rt::Variant() const { return make(c); }
        };
        for (size_t c = 0; c < fields.size(); ++c) block.emplace_back(Made{make, c});
        return r;
    }
    void Clear();
    bool HasBaseTables() const;
    std::optional<long> IndexOf(std::string_view name) const;

  private:
    Row& NewRow(RowState state);
    // Values live in blocks of many rows, so that a row costs no allocation of its own;
    // a block never grows beyond the capacity it was made with, so cells stay put.
    std::vector<std::vector<rt::Variant, BlockAllocator<rt::Variant>>> blocks_;
};

// Value conversions between rt::Variant, the fields and the database.
// Converts `v` to the field's type; raises kMultipleStep when it does not fit.
rt::Variant CoerceToField(const FieldInfo& f, const rt::Variant& v);
// Reads a column's value of the current row of a statement for field `f`.
rt::Variant ReadColumn(sqlite3_value* v, const FieldInfo& f);
// Binds `v` (converted to `type` unless adEmpty or adVariant) at 1-based `index`.
// Text is bound without a copy: the value must live until the statement is reset.
void BindValue(sqlite3_stmt* stmt, int index, const rt::Variant& v, long type = adEmpty);
// Binds `v` as a numeric(p,s) column holds it, as BindValue would convert it first;
// returns Overflow or NotANumber without binding when it does not fit.
Fit BindFitted(sqlite3_stmt* stmt, int index, const rt::Variant& v, long type, int p, int s);
// Reads an expression column; `amount`: a text that spells a number is a Decimal.
rt::Variant ReadInferred(sqlite3_value* v, bool amount);
// Fixes the type of Kind::Infer fields from the values read and converts them.
void SettleInferredFields(RowStore& store);
// ISO "yyyy-mm-dd hh:mm:ss", as dates are stored.
std::string IsoText(const rt::Date& d);
// The same text written into `out`; its length.
size_t WriteIso(const rt::Date& d, char (&out)[48]);
std::optional<rt::Date> ParseIso(std::string_view s);
// Decimal from a double read from a numeric column, at the column's scale.
rt::Decimal DecimalFromStored(double d, int scale);
// The double nearest to the decimal when it has at most 15 significant digits.
std::optional<double> ExactDouble(const rt::Decimal& d);

// The text with its ASCII letters in lower case: how names of tables, columns and types
// compare.
inline std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

class Engine;

// Exact numerics. numeric(p,s) and decimal(p,s) columns are declared in their stored
// form "numeric text(p,s) COLLATE TEKAL_DEC": decimal text, in decimal order.
inline constexpr const char* kDecimalCollation = "TEKAL_DEC";
inline constexpr const char* kOverflowText =
    "Arithmetic overflow error converting numeric to data type numeric.";
inline constexpr const char* kNotNumericText = "Error converting data type varchar to numeric.";
// The decimal a text spells ("-12.50", "1e3", " 7 "), if any.
std::optional<rt::Decimal> DecimalOfText(std::string_view s);
// The collation, the fitting functions tekal_dec and tekal_dec_fix, and the exact SUM
// and AVG.
void RegisterExactNumerics(sqlite3* db);
// The value as the column holds it in `out` when it is to be rewritten.
Fit FitDecimal(const rt::Decimal& d, int p, int s, rt::Decimal& out);
// A text as the column would take it ("1.5", "1e3"; "abc" is no number).
Fit FitText(std::string_view t, int p, int s, rt::Decimal& out);
// True for the stored form of a numeric column's declared type ("numeric text(p,s)").
bool IsExactDeclaration(std::string_view decl);
// Gives the numeric columns of CREATE TABLE and ALTER TABLE … ADD their stored form;
// *table is the table created or altered (empty for other statements).
std::string RewriteNumericDdl(std::string_view statement, std::string* table);
// Writes number literals of more than 15 significant digits as text, which the engine
// would otherwise round to a double; numeric columns compare and store them exactly.
std::string QuoteLongNumbers(std::string_view statement);
// Drops the fitting triggers that earlier versions kept on the table (every table when
// `table` is empty).
void DropNumericTriggers(Engine& e, const std::string& table);

// The tables and indexes of the database by (schema 0 main / 1 temp, root page): for
// each column the numeric column it holds (an index into `names`) or -1.
struct ExactTree {
    std::vector<int> sources;
    int table = -1;  // the tree of a table with numeric columns: an index into `tables`
};
struct ExactColumn {
    std::string column;
    int precision, scale;
};
struct ExactTable {
    int schema;  // 0 main, 1 temp
    std::string name;
    std::vector<int> columns;  // its numeric columns, indexes into `columns`
    bool withoutRowid = false;
};
struct ExactSchema {
    int version = -1;  // the schema version it was read at
    int cookie = -1;   // the database's schema cookie when read
    bool any = false;  // some table has a numeric column
    std::map<std::pair<int, int>, ExactTree> trees;
    std::vector<std::string> names;      // "TABLE.COLUMN"
    std::vector<ExactColumn> columns;    // the same columns: name, precision, scale
    std::vector<ExactTable> tables;      // the tables with numeric columns
    std::map<std::string, int> tableOf;  // "main.T" / "temp.T" -> index into `tables`
};
void LoadExactSchema(sqlite3* db, ExactSchema& schema);
// UPDATE fitting the table's numeric columns where they need it: of the row ?1
// (`oneRow`) or of every row.
std::string FitRowsSql(const ExactSchema& schema, const ExactTable& t, bool oneRow);

// What a prepared statement does with numeric amounts.
struct ExactPlan {
    std::string refusal;  // the statement is refused with this text
    // Refused with the text when a parameter of the mask (bit k: parameter k) is a Decimal.
    std::vector<std::pair<uint64_t, std::string>> parameterRefusals;
    // Per result column: bit 0 an amount, bit k parameter k (an amount when a Decimal).
    std::vector<uint64_t> columns;
    // Writes. Parameter k goes only into numeric columns of precision and scale
    // paramFits[k] and is fitted when it is bound ({0, 0}: bound as it is).
    std::vector<std::pair<uint8_t, uint8_t>> paramFits;
    // The statement writes numeric columns otherwise (a literal, an expression, another
    // column, a trigger, what the plan cannot follow): the rows it writes are fitted
    // after it ran, inside a savepoint.
    bool fitRows = false;
    // Tables without rowid it writes (indexes into ExactSchema::tables): fitted whole.
    std::vector<int> fitTables;
    // Per parameter number: the WholeKind of the whole-number column it is stored into.
    std::vector<uint8_t> wholeParams;
};
// Sets whether a statement is a query or change (its program is planned), changes the
// schema or changes the session (a setting, an attached database), from its first word.
struct Statement;
void ClassifyStatement(Statement& st);
// Reads the compiled program of `sql` (a statement with `columns` result columns).
ExactPlan PlanExact(sqlite3* db, const ExactSchema& schema, const std::string& sql, int columns);

// Case-insensitive comparison that ignores trailing blanks, as the text columns
// compare in SQL.
int CompareText(std::string_view a, std::string_view b);
bool EqualsNoCase(std::string_view a, std::string_view b);
// Order of two values for Sort, Filter and Find (Null first).
int CompareValues(const rt::Variant& a, const rt::Variant& b);

// A statement of a command text, split at ";" and with our own clauses taken off.
struct Statement {
    std::string text;
    bool forXmlAuto = false;
    std::string ddlTable;  // a table created or altered
    sqlite3_stmt* stmt = nullptr;
    bool busy = false;
    // What the prepared statement does with amounts, and at which preparation.
    bool amounts = false;  // a query or change whose program may handle amounts
    bool ddl = false;      // changes the schema
    bool session = false;  // changes the session's settings or databases (PRAGMA, ATTACH)
    size_t rowsRead = 0;   // rows the query gave when last run
    // Its result's fields, described at this preparation and schema change.
    std::vector<FieldInfo> fields;
    int fieldsPrepares = -1;
    int fieldsEpoch = -1;
    std::shared_ptr<const ExactPlan> plan;
    int planPrepares = -1;
    int planSchema = -1;
};

struct Batch {
    std::vector<Statement> statements;
    ~Batch();
};

// One result of a command: an open record set (columns) or an action statement.
struct Result {
    bool hasColumns = false;
    std::shared_ptr<RowStore> store;
    long affected = 0;
};
using ResultsList = std::vector<Result>;

// A token of SQL text: a word (identifier or keyword, bare or quoted), a quoted
// literal or one character of punctuation.
struct Token {
    size_t begin, end;
    bool word;
    bool quoted;
};
// Tokens of SQL text; comments and blanks are skipped.
std::vector<Token> Tokenize(std::string_view s);
// The name a word token spells (quotes taken off).
std::string_view WordOf(std::string_view s, const Token& t);
bool Is(std::string_view s, const Token& t, std::string_view word);

// Splits SQL text into statements (keeps quoted text, comments and trigger bodies).
std::vector<std::string> SplitStatements(std::string_view sql);
// Takes a trailing "FOR XML AUTO" off; true when there was one.
bool StripForXmlAuto(std::string& statement);
// Points INFORMATION_SCHEMA.COLUMNS at the catalogue view of the embedded database.
std::string RewriteCatalogue(std::string_view statement);
// The original server's table hint at token i: "WITH (UPDLOCK)", "WITH (ROWLOCK)" or
// both. Gives the index of its ")" (0 when there is no hint there); `updlock` tells
// whether it asks for update locks.
size_t TableHintEnd(std::string_view s, const std::vector<Token>& toks, size_t i, bool& updlock);
// The statement without its table hints (the embedded engine serialises writers itself).
std::string StripTableHints(std::string_view statement);
// Renders the rows of `store` as the elements of an XML AUTO answer, split into rows
// of one column named "XML_AUTO".
std::shared_ptr<RowStore> RenderXmlAuto(const RowStore& store);

// The open embedded database of one connection; parked in the pool between users.
class Engine : public Backend {
  public:
    // `file`, when given, is opened in place of `path`: a database being built under a
    // temporary name, still named and reported by its own path.
    Engine(Connection& owner, const std::filesystem::path& path, bool create,
           const std::filesystem::path& file = {});
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    sqlite3* Db() const { return db_; }
    const std::filesystem::path& Path() const override { return path_; }
    bool OnServer() const override { return false; }

    // Runs a command text with its input values in order. Results of every statement.
    ResultsList Run(std::string_view sql, const std::vector<const rt::Variant*>& inputs,
                    const std::vector<long>& types, long timeoutSeconds) override;
    // Runs internal SQL without parameters or results (transactions, savepoints).
    void Exec(const char* sql) override;
    void Begin(long timeoutSeconds, bool snapshot) override;
    bool InTransaction() const override { return sqlite3_get_autocommit(db_) == 0; }

    // Maps the database's failure to our error, records it and throws.
    [[noreturn]] void Fail(int rc, sqlite3_stmt* stmt = nullptr);
    [[noreturn]] void FailWith(long number, std::string description, long native = 0) override;

    // A cached prepared statement for single-statement internal SQL that reads.
    sqlite3_stmt* Prepared(const std::string& sql);
    // The key columns of a table (name, declared type), read once per schema.
    const std::vector<std::pair<std::string, std::string>>& KeyColumns(
        const std::string& table) override;
    // Runs a cached single-statement internal write with its values (each converted to
    // its type, as BindValue does), the amounts fitted as Run fits them. The rows it
    // changed.
    long RunWrite(const std::string& sql,
                  const std::vector<std::pair<const rt::Variant*, long>>& values,
                  long timeoutSeconds) override;
    int64_t LastInsertId() override { return sqlite3_last_insert_rowid(db_); }
    std::optional<std::string> FindTable(const std::string& name) override;
    std::optional<std::string> FindColumn(const std::string& table,
                                          const std::string& column) override;
    void BeginDeadline(long timeoutSeconds);
    void EndDeadline() { deadline_ = {}; }
    void Step(sqlite3_stmt* stmt);  // one step of an action statement; raises on failure
    // `exact`: per column, whether an expression column's text is an amount (Decimal).
    // `st`, the cached statement `stmt` belongs to: its fields are described once per
    // preparation, and room is made at once for the rows it gave last time.
    std::shared_ptr<RowStore> ReadRows(sqlite3_stmt* stmt, const std::vector<bool>* exact,
                                       Statement* st);
    // The fields of a query's columns, from the declared types and the catalogue.
    std::vector<FieldInfo> DescribeColumns(sqlite3_stmt* stmt);

    // Serves `owner` from now on, as a session opened anew (a new stamp).
    void Adopt(Connection& owner) override;
    bool Park() noexcept override;
    bool Current() noexcept override;
    // See Connection::Stamp.
    ChangeStamp Stamp() override;
    SchemaStamp Schema() override;

  private:
    std::shared_ptr<Batch> GetBatch(std::string_view sql);
    void Configure();
    // The plan of a statement's program, renewed after the engine prepared it again.
    const ExactPlan& PlanOf(Statement& st, sqlite3_stmt* stmt);
    static int Progress(void* self);
    // Binds an input value, fitted when the plan writes it to a numeric column.
    void BindInput(sqlite3_stmt* stmt, int index, const rt::Variant& v, long type,
                   const ExactPlan* plan);
    // Around a statement whose written rows are fitted afterwards: a savepoint and the
    // update hook collecting the rows; Finish fits them (failing, it rolls back to the
    // savepoint), Abort rolls back.
    void BeginFitting();
    void FinishFitting(const ExactPlan& plan);
    void AbortFitting() noexcept;
    static void Written(void* self, int op, const char* db, const char* table, sqlite3_int64 row);
    sqlite3_stmt* FitStatement(int table, bool oneRow);
    void DropOldTriggers();

    // The file it opened is no longer under its name (replaced, removed): the session
    // would serve another database than a fresh one.
    bool FileMoved() const;
    int PragmaValue(const char* sql);

    Connection* owner_ = nullptr;  // none while parked
    sqlite3* db_ = nullptr;
    std::filesystem::path path_;
    pid_t pid_ = 0;                // the process that opened it
    int tempSchema_ = 0;           // the temporary schema's version once configured
    int parkedSchema_ = -1;        // when parked: the schema version its plans were read at
    bool sessionChanged_ = false;  // a PRAGMA or ATTACH ran: not parked
    bool ddlRan_ = false;          // a schema statement ran: its temporary schema is checked
    int64_t changesBase_ = 0;      // the engine's change count when its user opened it
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> keyColumns_;
    int keysCookie_ = -1, keysEpoch_ = -1;  // the schema the key columns were read at
    static void TotalChanges(sqlite3_context* ctx, int, sqlite3_value**);
    static void Changes(sqlite3_context* ctx, int, sqlite3_value**);
    std::chrono::steady_clock::time_point deadline_{};
    bool timedOut_ = false;
    long busyMs_ = -1;
    ExactSchema exactSchema_;
    int schemaEpoch_ = 0;  // counts the schema changes this connection made
    uint64_t serial_ = 0;  // this engine among the process's engines

    // Most recently used command texts and their prepared statements.
    static constexpr size_t kCacheSize = 128;
    std::list<std::pair<std::string, std::shared_ptr<Batch>>> lru_;
    std::unordered_map<std::string_view, decltype(lru_)::iterator> cache_;
    std::unordered_map<std::string, sqlite3_stmt*> internal_;
    std::unordered_map<std::string, Statement> writes_;  // internal writes and their plans

    // Fitting written rows: the rows written (table, rowid) while the hook is on.
    bool fitting_ = false;
    std::vector<std::pair<int, int64_t>> written_;
    std::string lastWritten_;  // "main.T" of the last row collected, and its table
    int lastWrittenTable_ = -1;
    std::map<std::pair<int, bool>, sqlite3_stmt*> fitStatements_;
    void ClearFitStatements();
};

// Why the workstation identifier cannot be kept (not UTF-8 text, or longer than
// kWorkstationIdLength); empty when it can.
std::string WorkstationIdRefusal(const std::string& id);

// Raises one of the layer's own errors (not recorded in Connection::Errors).
[[noreturn]] void Raise(long number, std::string_view source, std::string description);
std::string DescriptionOf(long number);

// Quotes an identifier for SQL ("name", doubling quotes).
std::string QuoteId(std::string_view name);

}  // namespace ado::detail
