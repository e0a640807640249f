#pragma once
// Record sets held in memory: static read-only sets detached from the connection,
// read-write sets written back in one batch, and in-memory sets built field by field.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ado/command.h"
#include "ado/connection.h"
#include "ado/types.h"
#include "rt/variant.h"

namespace ado {

class Recordset;
namespace detail {
struct RowStore;
struct View;
class HeldBatch;
struct GeneratedKey;
struct FieldInfo;
struct Result;
struct RecordsetAccess;
}  // namespace detail

// A handle on one field of a record set; its value is that of the current row.
class Field {
  public:
    const std::string& Name() const;
    long Type() const;
    long DefinedSize() const;
    long ActualSize() const;  // characters of a text value, bytes of other kinds
    int Precision() const;
    int NumericScale() const;
    long Attributes() const;
    // Raise kNoCurrentRecord at BOF or EOF.
    rt::Variant Value() const;
    rt::Variant OriginalValue() const;
    // Converts to the field's type; a value that does not fit raises kMultipleStep.
    void SetValue(const rt::Variant& value) const;
    // For fields appended to a closed record set.
    void SetPrecision(int precision) const;
    void SetNumericScale(int scale) const;

  private:
    friend class Fields;
    Field(Recordset* rs, size_t index) : rs_(rs), index_(index) {}
    Recordset* rs_;
    size_t index_;
};

class Fields {
  public:
    long Count() const;
    Field Item(long index) const;             // raises kItemNotFound
    Field Item(std::string_view name) const;  // case-insensitive; raises kItemNotFound
    Field operator[](long index) const { return Item(index); }
    Field operator[](std::string_view name) const { return Item(name); }
    std::optional<long> IndexOf(std::string_view name) const;
    // Only while the record set is closed (raises kIllegalOperation otherwise).
    void Append(std::string_view name, long type, long definedSize = 0,
                long attributes = adFldUnspecified);

  private:
    friend class Recordset;
    explicit Fields(Recordset* rs) : rs_(rs) {}
    Recordset* rs_;
};

class Recordset : public rt::Object, public std::enable_shared_from_this<Recordset> {
  public:
    static std::shared_ptr<Recordset> Create();
    ~Recordset() override;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Opens on SQL text or a table name (adCmdTable) over `conn`; with no connection,
    // an empty source opens the appended fields as an empty in-memory set, and a source
    // with adCmdFile (or any source without a connection) opens a saved file.
    void Open(std::string_view source = {}, ConnectionPtr conn = nullptr,
              long cursorType = adOpenUnspecified, long lockType = adLockUnspecified,
              long options = adCmdUnspecified);
    void Open(const CommandPtr& command, long cursorType = adOpenUnspecified,
              long lockType = adLockUnspecified, long options = adCmdUnspecified);
    void Close();
    long State() const;

    const ConnectionPtr& ActiveConnection() const { return conn_; }
    void SetActiveConnection(ConnectionPtr conn) { conn_ = std::move(conn); }
    long CursorLocation() const { return cursorLocation_; }
    void SetCursorLocation(long location) { cursorLocation_ = location; }
    long CursorType() const { return cursorType_; }
    void SetCursorType(long type);
    long LockType() const { return lockType_; }
    void SetLockType(long type);
    const std::string& Source() const { return source_; }

    ado::Fields& Fields() { return fields_; }
    Field operator[](std::string_view name) { return fields_.Item(name); }
    rt::Variant Value(std::string_view field) { return fields_.Item(field).Value(); }
    void SetValue(std::string_view field, const rt::Variant& v) { fields_.Item(field).SetValue(v); }

    bool Bof() const;  // BOF (the C library owns the name EOF)
    bool Eof() const;
    long RecordCount() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();                // raises kNoCurrentRecord at EOF
    void MovePrevious();            // raises kNoCurrentRecord at BOF
    long AbsolutePosition() const;  // 1-based, adPosBOF, adPosEOF or adPosUnknown
    void SetAbsolutePosition(long position);
    rt::Variant Bookmark() const;
    void SetBookmark(const rt::Variant& bookmark);
    // Reads the rows the view shows, in order, without moving the cursor (a pending edit
    // is ended first, as a move ends it): `each` gets a row's bookmark and its values of
    // the fields `indexes` (an Empty value as Null, as Field::Value gives it), valid
    // during the call only; it must not change the record set. For readers of a whole
    // set, which would otherwise copy every value through the cursor.
    void ForEachRow(const std::vector<long>& indexes,
                    const std::function<void(const rt::Variant& bookmark,
                                             const rt::Variant* const* values)>& each);

    // Editing. AddNew appends a row and makes it current; Update ends the edit (written
    // at once for optimistic locks on a connection, kept pending for batch locks).
    void AddNew();
    void AddNew(const std::vector<std::string>& fields, const std::vector<rt::Variant>& values);
    void Update();
    void CancelUpdate();
    long EditMode() const;
    // adAffectCurrent, or adAffectGroup for every row the filter shows.
    void Delete(long affect = adAffectCurrent);
    // Sends every pending change in one transaction (a savepoint inside an open one):
    // all of it is written or, on a failure, none. Without a connection an in-memory
    // set just accepts its changes.
    void UpdateBatch(long affect = adAffectAll);
    void CancelBatch(long affect = adAffectAll);

    // "Field op value [AND|OR …]" with =, <>, <, >, <=, >=, LIKE; 'text', #date#,
    // numbers and Null as values. adFilterNone (0) or "" removes it.
    void SetFilter(const rt::Variant& criteria);
    const rt::Variant& Filter() const { return filter_; }
    // "Field [ASC|DESC], …", stable; "" removes it.
    void SetSort(std::string_view sort);
    const std::string& Sort() const { return sort_; }
    // One criterion. Starts at the current row (or `start`: adBookmarkFirst,
    // adBookmarkLast or a bookmark) after skipping `skipRows`; not found leaves the
    // record set at EOF (forward) or BOF (backward).
    void Find(std::string_view criteria, long skipRows = 0, long direction = adSearchForward,
              const rt::Variant& start = {});

    // A second cursor on the same rows; changes made through one show in the other.
    std::shared_ptr<Recordset> Clone(long lockType = adLockUnspecified);
    // The next result of a command of several statements, nullptr when none is left.
    std::shared_ptr<Recordset> NextRecordset(long* recordsAffected = nullptr);

    // Writes the rows the filter shows, with the fields' definitions, to a readable XML
    // file (replaced atomically). The format argument is accepted for the original's
    // signature; there is one format.
    void Save(const std::filesystem::path& path, long persistFormat = adPersistXML);

    // Records affected by the statement that produced this result.
    long RecordsAffected() const { return affected_; }

    // Internal: results queued behind this one by a command of several statements.
    struct Pending;

  private:
    friend class Field;
    friend class Fields;
    friend struct detail::RecordsetAccess;
    Recordset();

    void RequireOpen() const;
    void RequireClosed() const;
    void RequireUpdatable() const;
    void RequireCurrent() const;
    bool Immediate() const;
    void SyncView() const;
    void RebuildView() const;
    void Touch();
    size_t CurrentRow() const;
    const detail::FieldInfo& Info(size_t index) const;
    detail::FieldInfo& MutableInfo(size_t index);
    void BeginEdit();
    void WriteField(size_t field, const rt::Variant& value);
    void FinishEdit();
    void WriteNow(size_t rowIndex);
    void DeleteRow(size_t rowIndex);
    std::vector<size_t> Targets(long affect) const;
    // The pending rows of `targets` as they were before a batch wrote them.
    std::unique_ptr<detail::HeldBatch> HoldWritten(
        const std::vector<size_t>& targets, const std::vector<detail::GeneratedKey>& generated);
    void Adopt(detail::Result&& first, long cursorType, long lockType);
    void OpenResults(std::vector<detail::Result>&& results, long cursorType, long lockType);
    void LoadFile(const std::filesystem::path& path);

    bool open_ = false;
    ConnectionPtr conn_;
    long cursorLocation_ = adUseServer;
    long cursorType_ = adOpenForwardOnly;
    long lockType_ = adLockReadOnly;
    std::string source_;
    rt::Variant filter_;
    std::string sort_;
    long affected_ = -1;
    std::shared_ptr<detail::RowStore> store_;
    std::unique_ptr<detail::View> view_;
    std::shared_ptr<Pending> pending_;
    ado::Fields fields_;
};

using RecordsetPtr = std::shared_ptr<Recordset>;

}  // namespace ado
