// Record sets: navigation, editing, batch writing, filter, sort, find and clones.
#include "ado/recordset.h"

#include <algorithm>

#include "batch.h"
#include "command_run.h"
#include "criteria.h"
#include "held.h"
#include "internal.h"
#include "persist.h"
#include "rt/text.h"

namespace ado {

namespace detail {

// One cursor's view of the rows of a store: which rows, in what order, where.
struct View {
    // Sorting and filtering rearrange these indices and leave the store's rows where they are.
    std::vector<size_t> rows;  // indices into the store's rows
    long pos = 0;              // -1: BOF; rows.size(): EOF
    bool onDeleted = false;    // the current row was just deleted
    // Store index of the row behind `onDeleted`. That row has already left `rows`, so Targets
    // needs this to let UpdateBatch or CancelBatch reach it with adAffectCurrent.
    size_t deletedRow = 0;
    // The store's generation that `rows` was built for. When the two differ, another cursor has
    // changed the row set and SyncView rebuilds.
    uint64_t generation = 0;
    std::unique_ptr<Criteria> filter;
    std::vector<SortKey> sort;
    long editMode = adEditNone;
    // An index into the store, not a position in `rows`, so it still names the edited row after
    // the view is rebuilt.
    size_t editRow = 0;
    // Where the cursor stood before AddNew; CancelUpdate returns there.
    long addPrevPos = 0;
    // Values from before the edit, for CancelUpdate. Stays unused for a row made by AddNew and
    // while editBackupInOriginal holds.
    std::vector<rt::Variant> editBackup;
    RowState editPrevState = RowState::Unchanged;
    // The row already carried an `original` from an earlier unwritten change, so cancelling this
    // edit must not discard it.
    bool editHadOriginal = false;
    // The store's count of rolled-back batch writes when the edit began.
    uint64_t editRestores = 0;
    // The row was unchanged and no clone shares the rows: its first write keeps the
    // values in `original`, which then stands for editBackup.
    bool editBackupInOriginal = false;
};

}  // namespace detail

// Results of a command beyond its first, and the index of the one to hand out next. NextRecordset
// passes the object along from one record set to the following one.
struct Recordset::Pending {
    detail::ResultsList results;
    size_t next = 0;
};

using detail::Raise;
using detail::RowState;

namespace {
constexpr std::string_view kSource = "ADODB.Recordset";
[[noreturn]] void Fail(long number) {
    Raise(number, kSource, detail::DescriptionOf(number));
}
// Deleted rows await a batch write and Gone rows are finished with. Both are hidden but keep their
// slot in the store, so the indices held by other views stay valid.
bool Visible(RowState s) {
    return s != RowState::Deleted && s != RowState::Gone;
}
bool IsPending(RowState s) {
    return s == RowState::Modified || s == RowState::New || s == RowState::Deleted;
}
}  // namespace

// Even a closed set owns a store and a view. Fields can therefore be appended before Open, and the
// methods here need no null checks on either.
Recordset::Recordset()
    : store_(std::make_shared<detail::RowStore>()),
      view_(std::make_unique<detail::View>()),
      fields_(this) {}

// Defined here, where detail::View is complete, because the unique_ptr to it has to delete it.
Recordset::~Recordset() = default;

std::shared_ptr<Recordset> Recordset::Create() {
    return std::shared_ptr<Recordset>(new Recordset());
}

long Recordset::State() const {
    return open_ ? adStateOpen : adStateClosed;
}

void Recordset::RequireOpen() const {
    if (!open_) Fail(err::kObjectClosed);
}
void Recordset::RequireClosed() const {
    if (open_) Fail(err::kObjectOpen);
}
void Recordset::RequireUpdatable() const {
    RequireOpen();
    if (lockType_ == adLockReadOnly) Fail(err::kNotUpdatable);
}

// True when an edit goes to the database as soon as FinishEdit runs. Otherwise changes stay
// pending in the store until UpdateBatch; a set without a connection is never immediate, whatever
// its lock type.
bool Recordset::Immediate() const {
    return conn_ && (lockType_ == adLockOptimistic || lockType_ == adLockPessimistic);
}

void Recordset::SetCursorType(long type) {
    RequireClosed();
    cursorType_ = type;
}
void Recordset::SetLockType(long type) {
    RequireClosed();
    lockType_ = type;
}

// ---- opening and closing ---------------------------------------------------------

void Recordset::Adopt(detail::Result&& first, long cursorType, long lockType) {
    // Kept even when the result has no columns, so the count survives on a set that ends up
    // closed.
    affected_ = first.affected;
    cursorType_ = cursorType == adOpenUnspecified ? adOpenForwardOnly : cursorType;
    lockType_ = lockType == adLockUnspecified ? adLockReadOnly : lockType;
    if (first.hasColumns) {
        store_ = std::move(first.store);
        open_ = true;
    } else {
        // A statement without columns leaves the set closed, over a fresh empty store instead of
        // the previous one.
        store_ = std::make_shared<detail::RowStore>();
        open_ = false;
    }
    view_ = std::make_unique<detail::View>();
    RebuildView();
}

void Recordset::OpenResults(detail::ResultsList&& results, long cursorType, long lockType) {
    // Guarantees that front() below has an element to refer to.
    if (results.empty()) results.emplace_back();
    Adopt(std::move(results.front()), cursorType, lockType);
    if (results.size() > 1) {
        pending_ = std::make_shared<Pending>();
        pending_->results = std::move(results);
        // Entry 0 was moved out by Adopt just above, so handing out starts at 1.
        pending_->next = 1;
    } else {
        pending_.reset();
    }
}

void Recordset::Open(std::string_view source, ConnectionPtr conn, long cursorType, long lockType,
                     long options) {
    RequireClosed();
    // A null connection keeps the one from an earlier Open, which Close does not clear either.
    if (conn) conn_ = std::move(conn);
    // The no-records flag is stripped so that the comparisons below see a plain type: adCmdText |
    // adExecuteNoRecords becomes adCmdText. Negative options mean that no type was given.
    const long type = options < 0 ? adCmdUnknown : (options & ~adExecuteNoRecords);
    // A source without a connection can only be a file. With adCmdFile any connection stays set,
    // so a later UpdateBatch writes the loaded rows through it.
    if (type == adCmdFile || (!conn_ && !source.empty())) {
        source_ = std::string(source);
        LoadFile(std::filesystem::path(std::string(source)));
        return;
    }
    if (!conn_) {
        // An in-memory set of the appended fields.
        if (store_->fields.empty()) Fail(err::kIllegalOperation);
        store_->Clear();
        open_ = true;
        cursorType_ = cursorType == adOpenUnspecified ? adOpenStatic : cursorType;
        // The defaults differ from those in Adopt: an in-memory set can be edited unless the
        // caller asks for a read-only lock, while a command's result is read-only by default.
        lockType_ = lockType == adLockUnspecified ? adLockBatchOptimistic : lockType;
        view_ = std::make_unique<detail::View>();
        RebuildView();
        return;
    }
    detail::CommandRequest req;
    req.conn = conn_;
    req.text = source;
    req.type = (type == adCmdUnknown || type == adCmdUnspecified) ? adCmdText : type;
    req.timeout = conn_->CommandTimeout();
    source_ = std::string(source);
    OpenResults(detail::RunForResults(req, nullptr), cursorType, lockType);
}

void Recordset::Open(const CommandPtr& command, long cursorType, long lockType, long options) {
    RequireClosed();
    if (!command || !command->ActiveConnection()) Fail(err::kConnectionInvalid);
    conn_ = command->ActiveConnection();
    detail::CommandRequest req;
    req.conn = conn_;
    req.text = command->CommandText();
    // Negative options fall back to the command's own type, not to adCmdUnknown as in the overload
    // that takes a source text.
    const long type = options < 0 ? command->CommandType() : (options & ~adExecuteNoRecords);
    req.type = (type == adCmdUnknown || type == adCmdUnspecified) ? adCmdText : type;
    req.params = &command->Parameters();
    req.timeout = command->CommandTimeout();
    source_ = command->CommandText();
    OpenResults(detail::RunForResults(req, nullptr), cursorType, lockType);
}

void Recordset::LoadFile(const std::filesystem::path& path) {
    // Loaded before anything else changes: if this throws, the set is still closed and keeps its
    // former store.
    store_ = detail::LoadRecordset(path);
    open_ = true;
    cursorType_ = adOpenStatic;
    lockType_ = adLockBatchOptimistic;
    view_ = std::make_unique<detail::View>();
    pending_.reset();
    RebuildView();
}

// Does not call FinishEdit, so an edit in progress is not sent to the database. The store is
// replaced, not cleared, because clones may still share it. The connection and source stay for a
// later Open.
void Recordset::Close() {
    RequireOpen();
    open_ = false;
    store_ = std::make_shared<detail::RowStore>();
    view_ = std::make_unique<detail::View>();
    pending_.reset();
    filter_ = rt::Variant();
    sort_.clear();
}

// Hands out the results one set at a time. With three results, the first call returns entry 1 and
// gives the new set the pending list with `next` at 2; calling NextRecordset on that set returns
// entry 2. A second call on the same set gives nullptr and a count of -1.
std::shared_ptr<Recordset> Recordset::NextRecordset(long* recordsAffected) {
    if (!pending_ || pending_->next >= pending_->results.size()) {
        if (recordsAffected) *recordsAffected = -1;
        return nullptr;
    }
    auto next = std::shared_ptr<Recordset>(new Recordset());
    next->conn_ = conn_;
    next->source_ = source_;
    next->cursorLocation_ = cursorLocation_;
    next->Adopt(std::move(pending_->results[pending_->next]), cursorType_, lockType_);
    if (pending_->next + 1 < pending_->results.size()) {
        next->pending_ = pending_;
        ++pending_->next;
    }
    // This set lets go of the list whether or not it was passed on, so each result is handed out
    // once.
    pending_.reset();
    if (recordsAffected) *recordsAffected = next->affected_;
    return next;
}

// The clone shares the store, so both sets see the same rows, values and pending changes. It has a
// view of its own, starting on the first row with no filter or sort, and does not receive pending
// results.
std::shared_ptr<Recordset> Recordset::Clone(long lockType) {
    RequireOpen();
    auto c = std::shared_ptr<Recordset>(new Recordset());
    c->store_ = store_;
    c->conn_ = conn_;
    c->open_ = true;
    c->cursorLocation_ = cursorLocation_;
    c->cursorType_ = cursorType_;
    c->lockType_ = lockType == adLockUnspecified ? lockType_ : lockType;
    c->source_ = source_;
    c->RebuildView();
    return c;
}

// Writes the rows of the view, in its order: rows hidden by the filter are left out. FinishEdit
// comes first, so on an immediate set a pending edit reaches the database before the file is
// written.
void Recordset::Save(const std::filesystem::path& path, long) {
    RequireOpen();
    FinishEdit();
    SyncView();
    std::vector<const detail::Row*> rows;
    rows.reserve(view_->rows.size());
    for (size_t i : view_->rows) rows.push_back(&store_->rows[i]);
    detail::SaveRecordset(path, store_->fields, rows);
}

// ---- the view --------------------------------------------------------------------

void Recordset::RebuildView() const {
    // Filters first, then sorts the remaining indices, and puts the cursor on the first row. A
    // caller that wants to keep its position has to restore it afterwards, as SyncView does.
    detail::View& v = *view_;
    v.rows.clear();
    for (size_t i = 0; i < store_->rows.size(); ++i) {
        const detail::Row& r = store_->rows[i];
        if (Visible(r.state) && (!v.filter || v.filter->Match(r))) v.rows.push_back(i);
    }
    if (!v.sort.empty()) {
        // The first key that differs decides. Sorting by a descending, then b, turns (1,5), (2,3),
        // (2,1) into (2,1), (2,3), (1,5). The sort is stable, so rows equal in all keys keep their
        // store order.
        std::stable_sort(v.rows.begin(), v.rows.end(), [&](size_t a, size_t b) {
            for (const auto& k : v.sort) {
                const int c = detail::CompareValues(store_->rows[a].values[k.field],
                                                    store_->rows[b].values[k.field]);
                if (c != 0) return k.descending ? c > 0 : c < 0;
            }
            return false;
        });
    }
    v.generation = store_->generation;
    // With no rows, position 0 counts as both BOF and EOF, because those tests look for an empty
    // view first.
    v.pos = 0;
    v.onDeleted = false;
}

void Recordset::SyncView() const {
    detail::View& v = *view_;
    if (v.generation == store_->generation) return;
    // Rows were added or removed through another cursor: keep the current row.
    const bool hadRow = v.pos >= 0 && v.pos < static_cast<long>(v.rows.size());
    // Remembers the store index, since positions in the view may shift during the rebuild.
    const size_t current = hadRow ? v.rows[static_cast<size_t>(v.pos)] : 0;
    const long oldPos = v.pos;
    RebuildView();
    if (hadRow) {
        auto it = std::find(v.rows.begin(), v.rows.end(), current);
        // A row that is no longer visible leaves the cursor at its old position, limited to the
        // end: position 5 in a view that now has 3 rows becomes 3, which is EOF.
        v.pos = it != v.rows.end() ? static_cast<long>(it - v.rows.begin())
                                   : std::min<long>(oldPos, static_cast<long>(v.rows.size()));
    } else {
        // BOF stays BOF, while EOF moves to the new end; keeping the old number could land on a
        // row that was added.
        v.pos = oldPos < 0 ? -1 : static_cast<long>(v.rows.size());
    }
}

void Recordset::Touch() {
    // For changes this cursor has already applied to its own view: other cursors see a new
    // generation and rebuild, this one does not. A view that was already behind stays behind, or
    // the changes of others would be missed.
    const bool inSync = view_->generation == store_->generation;
    ++store_->generation;
    if (inSync) view_->generation = store_->generation;
}

void Recordset::RequireCurrent() const {
    RequireOpen();
    SyncView();
    // Tested before the range, because after a delete `pos` may point at a valid row, the one that
    // followed.
    if (view_->onDeleted) Fail(err::kDeletedRow);
    if (view_->pos < 0 || view_->pos >= static_cast<long>(view_->rows.size()))
        Fail(err::kNoCurrentRecord);
}

// The result indexes the store's rows, not the view.
size_t Recordset::CurrentRow() const {
    RequireCurrent();
    return view_->rows[static_cast<size_t>(view_->pos)];
}

bool Recordset::Bof() const {
    RequireOpen();
    SyncView();
    // A row just deleted still counts as the cursor's place, so neither Bof nor Eof holds until
    // the cursor moves.
    if (view_->onDeleted) return false;
    return view_->rows.empty() || view_->pos < 0;
}

bool Recordset::Eof() const {
    RequireOpen();
    SyncView();
    if (view_->onDeleted) return false;
    return view_->rows.empty() || view_->pos >= static_cast<long>(view_->rows.size());
}

long Recordset::RecordCount() const {
    RequireOpen();
    SyncView();
    return static_cast<long>(view_->rows.size());
}

void Recordset::MoveFirst() {
    RequireOpen();
    // As in the other moves, the edit is finished before the position changes: if the write fails,
    // the cursor is still on the edited row.
    FinishEdit();
    SyncView();
    view_->onDeleted = false;
    view_->pos = 0;
}

void Recordset::MoveLast() {
    RequireOpen();
    FinishEdit();
    SyncView();
    view_->onDeleted = false;
    view_->pos = view_->rows.empty() ? 0 : static_cast<long>(view_->rows.size()) - 1;
}

void Recordset::MoveNext() {
    RequireOpen();
    FinishEdit();
    SyncView();
    if (view_->onDeleted) {  // the row behind the deleted one is already in place
        view_->onDeleted = false;
        return;
    }
    // Stepping off the last row is allowed and reaches EOF; only a further step fails. With 3
    // rows, position 2 moves to 3, and the next call raises.
    if (Eof()) Fail(err::kNoCurrentRecord);
    ++view_->pos;
}

void Recordset::MovePrevious() {
    RequireOpen();
    FinishEdit();
    SyncView();
    if (view_->onDeleted) {
        view_->onDeleted = false;
        // `pos` names the row that followed the deleted one, so one less is the row before it.
        // After deleting the first row this gives -1, BOF.
        --view_->pos;
        return;
    }
    if (Bof()) Fail(err::kNoCurrentRecord);
    --view_->pos;
}

long Recordset::AbsolutePosition() const {
    RequireOpen();
    SyncView();
    if (view_->rows.empty()) return adPosUnknown;
    if (view_->pos < 0) return adPosBOF;
    if (view_->pos >= static_cast<long>(view_->rows.size())) return adPosEOF;
    return view_->pos + 1;
}

void Recordset::SetAbsolutePosition(long position) {
    RequireOpen();
    FinishEdit();
    SyncView();
    if (position < 1 || position > static_cast<long>(view_->rows.size()))
        Fail(err::kInvalidArgument);
    view_->onDeleted = false;
    view_->pos = position - 1;
}

rt::Variant Recordset::Bookmark() const {
    // The row's id, not its position, so a bookmark holds across sorting and filtering and also
    // works in a clone of the same store. Ids up to 2^53 pass through a double exactly.
    return rt::Variant(static_cast<double>(store_->rows[CurrentRow()].id));
}

// Passes each row of the view to `each` without moving the cursor. The callback must not add,
// delete, filter or sort through this set, since the loop is walking the view's own list of rows.
void Recordset::ForEachRow(
    const std::vector<long>& indexes,
    const std::function<void(const rt::Variant&, const rt::Variant* const*)>& each) {
    RequireOpen();
    FinishEdit();
    SyncView();
    std::vector<size_t> fields;
    fields.reserve(indexes.size());
    for (long i : indexes) {
        if (i < 0) Fail(err::kItemNotFound);
        // Called for its range check alone: an unknown field fails before the first row is passed
        // on.
        Info(static_cast<size_t>(i));
        fields.push_back(static_cast<size_t>(i));
    }
    static const rt::Variant kNull(rt::Null);
    // One array serves all rows, so the callback must copy the values it wants to keep beyond its
    // call.
    std::vector<const rt::Variant*> values(fields.size());
    for (size_t row : view_->rows) {
        const detail::Row& r = store_->rows[row];
        for (size_t k = 0; k < fields.size(); ++k) {
            const rt::Variant& v = r.values[fields[k]];
            values[k] = v.IsEmpty() ? &kNull : &v;
        }
        each(rt::Variant(static_cast<double>(r.id)), values.data());
    }
}

void Recordset::SetBookmark(const rt::Variant& bookmark) {
    RequireOpen();
    FinishEdit();
    SyncView();
    if (!bookmark.IsNumericType()) Fail(err::kInvalidArgument);
    const auto id = static_cast<uint64_t>(bookmark.ToDouble());
    // Row ids are unique: the search starts at the current row and wraps around, so the
    // usual walks back and forth over nearby rows stay short.
    const size_t n = view_->rows.size();
    const size_t desde =
        view_->pos > 0 && static_cast<size_t>(view_->pos) < n ? static_cast<size_t>(view_->pos) : 0;
    for (size_t j = 0; j < n; ++j) {
        // With 5 rows and a start at 3 the order is 3, 4, 0, 1, 2.
        const size_t k = (desde + j) % n;
        if (store_->rows[view_->rows[k]].id == id) {
            view_->onDeleted = false;
            view_->pos = static_cast<long>(k);
            return;
        }
    }
    // Also reached for a row that exists but is deleted or hidden by the filter; the position is
    // then unchanged.
    Fail(err::kInvalidArgument);
}

// ---- editing ---------------------------------------------------------------------

long Recordset::EditMode() const {
    RequireOpen();
    if (view_->onDeleted) return adEditDelete;
    return view_->editMode;
}

void Recordset::BeginEdit() {
    RequireUpdatable();
    const size_t idx = CurrentRow();
    // WriteField comes through here for each value, but only the first call of an edit takes the
    // backup. After AddNew the mode is already adEditAdd, and no backup is needed.
    if (view_->editMode != adEditNone) return;
    detail::Row& r = store_->rows[idx];
    view_->editMode = adEditInProgress;
    view_->editRow = idx;
    view_->editPrevState = r.state;
    view_->editHadOriginal = r.original != nullptr;
    view_->editRestores = store_->restores;
    // A roll-back may give the row an original of its own while the edit runs.
    view_->editBackupInOriginal = r.state == RowState::Unchanged && !r.original &&
                                  store_.use_count() == 1 && store_->held == 0;
    // A row with earlier unwritten changes needs its own copy. If a value went from 1 to 2 in a
    // previous edit and this one makes it 3, cancelling has to give 2, while `original` holds 1.
    if (!view_->editBackupInOriginal) view_->editBackup = r.values.Copy();
}

void Recordset::WriteField(size_t field, const rt::Variant& value) {
    BeginEdit();
    const detail::FieldInfo& f = store_->fields[field];
    // Converted before the row is touched: a value that cannot be converted leaves the row's
    // values and state as they were.
    rt::Variant v = detail::CoerceToField(f, value);
    detail::Row& r = store_->rows[view_->editRow];
    // The first change keeps the old values for OriginalValue and CancelBatch. New rows stay New
    // and get no original, and an already modified row keeps the one it has.
    if (r.state == RowState::Unchanged) {
        r.original = std::make_unique<std::vector<rt::Variant>>(r.values.Copy());
        r.state = RowState::Modified;
    }
    r.values[field] = std::move(v);
}

void Recordset::FinishEdit() {
    if (!open_ || view_->editMode == adEditNone) return;
    if (Immediate()) {
        WriteNow(view_->editRow);  // a failure leaves the edit in progress
    }
    // On a set that is not immediate this merely ends the edit: the row stays Modified or New
    // until UpdateBatch.
    view_->editMode = adEditNone;
    view_->editBackup.clear();
}

void Recordset::WriteNow(size_t rowIndex) {
    detail::Backend& e = conn_->EngineRef();
    detail::Row& r = store_->rows[rowIndex];
    // The row's state and original change only after Commit. If the write or the commit throws,
    // they still describe the unwritten change, so it can be tried again or cancelled.
    JoinedTransaction tx(*conn_);
    detail::WriteRow(e, *store_, r, conn_->CommandTimeout());
    tx.Commit();
    if (r.state == RowState::Deleted) {
        r.state = RowState::Gone;
    } else {
        r.state = RowState::Unchanged;
    }
    r.original.reset();
}

void Recordset::Update() {
    RequireOpen();
    FinishEdit();
}

void Recordset::CancelUpdate() {
    RequireOpen();
    detail::View& v = *view_;
    if (v.editMode == adEditNone) return;
    detail::Row& r = store_->rows[v.editRow];
    if (v.editMode == adEditAdd) {
        // The row's slot stays in the store, since removing it would shift the indices other views
        // hold.
        r.state = RowState::Gone;
        auto it = std::find(v.rows.begin(), v.rows.end(), v.editRow);
        if (it != v.rows.end()) v.rows.erase(it);
        Touch();
        // Limited to the current end, as the view may have become shorter since AddNew.
        v.pos = std::min<long>(v.addPrevPos, static_cast<long>(v.rows.size()));
    } else if (v.editRestores != store_->restores) {
        // A roll-back made the row pending again meanwhile: its state and original stand.
        r.values.Assign(std::move(v.editBackup));
    } else {
        // With the backup in `original`, a missing original means that the edit wrote no value, so
        // there is nothing to put back.
        if (!v.editBackupInOriginal)
            r.values.Assign(std::move(v.editBackup));
        else if (r.original)
            r.values.Assign(std::move(*r.original));
        r.state = v.editPrevState;
        // An original made by this edit goes with it; an older one is still needed by CancelBatch.
        if (!v.editHadOriginal) r.original.reset();
    }
    v.editMode = adEditNone;
    v.editBackup.clear();
}

void Recordset::AddNew() {
    RequireUpdatable();
    FinishEdit();
    SyncView();
    detail::View& v = *view_;
    store_->AddRow(RowState::New);
    const size_t idx = store_->rows.size() - 1;
    // Appended at the end regardless of filter and sort; the next RebuildView puts the row in its
    // place or hides it.
    v.rows.push_back(idx);
    // Keeps this view in step with the store, so the next SyncView does not rebuild it and perhaps
    // filter out the still blank row.
    Touch();
    v.addPrevPos = v.pos;
    v.pos = static_cast<long>(v.rows.size()) - 1;
    v.onDeleted = false;
    v.editMode = adEditAdd;
    v.editRow = idx;
}

// The sizes are compared before a row is added. If a name or value is refused later, the exception
// leaves the new row in edit, and CancelUpdate removes it.
void Recordset::AddNew(const std::vector<std::string>& fields,
                       const std::vector<rt::Variant>& values) {
    if (fields.size() != values.size()) Fail(err::kInvalidArgument);
    AddNew();
    for (size_t i = 0; i < fields.size(); ++i) fields_.Item(fields[i]).SetValue(values[i]);
    Update();
}

void Recordset::DeleteRow(size_t idx) {
    // Changes the row alone; removing it from the view and telling other cursors is left to
    // Delete.
    detail::Row& r = store_->rows[idx];
    if (Immediate() && r.state != RowState::New) {
        if (!r.original) r.original = std::make_unique<std::vector<rt::Variant>>(r.values.Copy());
        const RowState before = r.state;
        r.state = RowState::Deleted;
        try {
            WriteNow(idx);
        } catch (...) {
            // The database refused the deletion, so the row becomes visible again in its former
            // state.
            r.state = before;
            throw;
        }
        return;
    }
    if (r.state == RowState::New) {
        // Never written to the database, so there is nothing to delete there, now or in a batch.
        r.state = RowState::Gone;
        return;
    }
    // The row stays in the store as Deleted until UpdateBatch writes the deletion or CancelBatch
    // brings it back.
    if (!r.original) r.original = std::make_unique<std::vector<rt::Variant>>(r.values.Copy());
    r.state = RowState::Deleted;
}

void Recordset::Delete(long affect) {
    RequireUpdatable();
    if (view_->editMode == adEditAdd)
        CancelUpdate();
    else
        FinishEdit();
    detail::View& v = *view_;
    if (affect == adAffectCurrent) {
        const size_t idx = CurrentRow();
        DeleteRow(idx);
        // Only after DeleteRow succeeded. `pos` stays as it is and now names the following row:
        // with rows 4, 7, 9 and position 1, erasing 7 leaves 4, 9 and position 1 is row 9.
        // MoveNext and Find rely on this.
        v.rows.erase(v.rows.begin() + v.pos);
        v.onDeleted = true;
        v.deletedRow = idx;
    } else if (affect == adAffectGroup || affect == adAffectAll) {
        SyncView();
        // A group is what the filter lets through; adAffectAll replaces the list with all visible
        // rows of the store, including those the filter hides.
        std::vector<size_t> targets = v.rows;
        if (affect == adAffectAll) {
            targets.clear();
            for (size_t i = 0; i < store_->rows.size(); ++i)
                if (Visible(store_->rows[i].state)) targets.push_back(i);
        }
        for (size_t idx : targets) DeleteRow(idx);
        v.rows.clear();
        v.pos = 0;
        v.onDeleted = false;
    } else {
        Fail(err::kInvalidArgument);
    }
    Touch();
}

std::vector<size_t> Recordset::Targets(long affect) const {
    // For the current row the index is returned even if nothing is pending, so callers check the
    // state themselves. Otherwise it collects pending rows from the whole store, as deleted ones
    // appear in no view. Without a filter, group and all give the same list.
    std::vector<size_t> out;
    if (affect == adAffectCurrent) {
        if (view_->onDeleted)
            out.push_back(view_->deletedRow);
        else
            out.push_back(CurrentRow());
        return out;
    }
    if (affect != adAffectGroup && affect != adAffectAll) Fail(err::kInvalidArgument);
    for (size_t i = 0; i < store_->rows.size(); ++i) {
        const detail::Row& r = store_->rows[i];
        if (!IsPending(r.state)) continue;
        if (affect == adAffectGroup && view_->filter) {
            // A deleted row is judged by the values it had.
            if (!view_->filter->Match(r)) continue;
        }
        out.push_back(i);
    }
    return out;
}

void Recordset::UpdateBatch(long affect) {
    RequireOpen();
    FinishEdit();
    const std::vector<size_t> targets = Targets(affect);
    const bool pending = std::any_of(targets.begin(), targets.end(), [&](size_t idx) {
        return IsPending(store_->rows[idx].state);
    });
    // Written inside the caller's transaction: the rows as they were, for its roll-back.
    std::unique_ptr<detail::HeldBatch> held;
    // No transaction is started when there is nothing to write.
    if (conn_ && !pending) {
        conn_->EngineRef();  // a closed connection still refuses
    } else if (conn_) {
        detail::Backend& e = conn_->EngineRef();
        // Keys generated for new rows are kept only on success.
        std::vector<detail::GeneratedKey> generated;
        try {
            // All rows go into one transaction, and their states change only in the loop after it.
            // A failure at any row therefore leaves the whole batch pending.
            JoinedTransaction tx(*conn_);
            detail::KeyCache keys;
            for (size_t idx : targets)
                if (IsPending(store_->rows[idx].state))
                    detail::WriteRow(e, *store_, store_->rows[idx], conn_->CommandTimeout(), &keys,
                                     &generated);
            tx.Commit();
            // Has to run before the loop below, which resets the states and originals that
            // HoldWritten takes from the rows.
            if (tx.Joined()) held = HoldWritten(targets, generated);
        } catch (...) {
            for (const detail::GeneratedKey& g : generated) g.row->values[g.field] = rt::Variant();
            throw;
        }
    } else if (store_->HasBaseTables()) {
        // Rows that come from database tables cannot be accepted without a connection. A purely
        // in-memory set passes and just has its changes marked as done.
        Fail(err::kConnectionInvalid);
    }
    for (size_t idx : targets) {
        detail::Row& r = store_->rows[idx];
        // New and Modified rows become Unchanged, Deleted ones Gone. A Gone row can be a target as
        // the current deleted row and must stay Gone, or it would reappear.
        if (r.state == RowState::Deleted)
            r.state = RowState::Gone;
        else if (r.state != RowState::Gone)
            r.state = RowState::Unchanged;
        r.original.reset();
    }
    if (held) conn_->Held().Hold(std::move(held));
    Touch();
}

std::unique_ptr<detail::HeldBatch> Recordset::HoldWritten(
    const std::vector<size_t>& targets, const std::vector<detail::GeneratedKey>& generated) {
    auto held = std::make_unique<detail::HeldBatch>(store_);
    for (size_t idx : targets) {
        detail::Row& r = store_->rows[idx];
        if (!IsPending(r.state)) continue;
        detail::HeldRow h;
        h.index = idx;
        h.id = r.id;
        h.state = r.state;
        // Moved, not copied: the row is left without its original, which UpdateBatch discards next
        // anyway.
        h.original = std::move(r.original);
        // Generated keys are matched to the row by address, so no row may move in memory between
        // writing the batch and this point.
        for (const detail::GeneratedKey& g : generated)
            if (g.row == &r) {
                h.generatedField = static_cast<long>(g.field);
                h.generated = r.values[g.field];
            }
        held->rows.push_back(std::move(h));
    }
    return held;
}

void Recordset::CancelBatch(long affect) {
    RequireOpen();
    // The edit is undone first, so that the loop below sees the row as it was before the edit and
    // then reverts its earlier pending changes.
    if (view_->editMode != adEditNone) CancelUpdate();
    for (size_t idx : Targets(affect)) {
        detail::Row& r = store_->rows[idx];
        if (r.state == RowState::New) {
            r.state = RowState::Gone;
            continue;
        }
        if (r.original) r.values.Assign(std::move(*r.original));
        r.original.reset();
        r.state = RowState::Unchanged;
    }
    // Touch would not be enough: restored rows must reappear and old values may filter or sort
    // differently, so this view is rebuilt too. The cursor ends on the first row.
    ++store_->generation;
    RebuildView();
}

// ---- filter, sort, find ------------------------------------------------------------

void Recordset::SetFilter(const rt::Variant& criteria) {
    RequireOpen();
    FinishEdit();
    std::unique_ptr<detail::Criteria> parsed;
    if (criteria.IsNumericType()) {
        if (criteria.ToLong() != adFilterNone) Fail(err::kInvalidArgument);
    } else if (criteria.IsString()) {
        // A blank string removes the filter, just as adFilterNone and an empty variant do.
        if (!rt::Trim(*criteria.StringPtr()).empty())
            parsed = detail::ParseCriteria(*criteria.StringPtr(), *store_, false);
    } else if (!criteria.IsEmpty()) {
        Fail(err::kInvalidArgument);
    }
    // Replaced only once the criteria have been parsed, so a faulty expression leaves the previous
    // filter in force.
    view_->filter = std::move(parsed);
    filter_ = view_->filter ? criteria : rt::Variant(int32_t{adFilterNone});
    RebuildView();
}

void Recordset::SetSort(std::string_view sort) {
    RequireOpen();
    FinishEdit();
    // The filter stays in force: RebuildView applies both and puts the cursor on the first row.
    view_->sort = detail::ParseSort(sort, *store_);
    sort_ = std::string(sort);
    RebuildView();
}

void Recordset::Find(std::string_view criteria, long skipRows, long direction,
                     const rt::Variant& start) {
    RequireOpen();
    FinishEdit();
    SyncView();
    const auto c = detail::ParseCriteria(criteria, *store_, true);
    const long dir = direction == adSearchBackward ? -1 : 1;
    const long n = static_cast<long>(view_->rows.size());
    long i;
    if (start.IsEmpty() ||
        (start.Type() == rt::VarType::Long && start.ToLong() == adBookmarkCurrent)) {
        if (view_->onDeleted) {
            // The deleted row's place is taken by the one that followed it. A forward search
            // starts there, a backward one at the row before.
            i = dir > 0 ? view_->pos : view_->pos - 1;
            view_->onDeleted = false;
        } else {
            if (view_->pos < 0 || view_->pos >= n) Fail(err::kNoCurrentRecord);
            i = view_->pos;
        }
    } else if (start.Type() == rt::VarType::Long || start.Type() == rt::VarType::Integer) {
        // Bookmarks are handed out as doubles, so an integer here is read as one of the adBookmark
        // constants and not as a row id.
        const long kind = start.ToLong();
        if (kind == adBookmarkFirst)
            i = 0;
        else if (kind == adBookmarkLast)
            i = n - 1;
        else
            Fail(err::kInvalidArgument);
    } else {
        SetBookmark(start);
        i = view_->pos;
    }
    // The start row itself is tested when skipRows is 0. From position 5 with a skip of 2, a
    // backward search tests 3 first. A start beyond either end skips the loop and counts as not
    // found.
    for (i += skipRows * dir; i >= 0 && i < n; i += dir) {
        if (c->Match(store_->rows[view_->rows[static_cast<size_t>(i)]])) {
            view_->pos = i;
            return;
        }
    }
    // Without a match the cursor goes to EOF after a forward search and to BOF after a backward
    // one.
    view_->pos = dir > 0 ? n : -1;
}

// ---- fields ----------------------------------------------------------------------

const detail::FieldInfo& Recordset::Info(size_t index) const {
    if (index >= store_->fields.size()) Fail(err::kItemNotFound);
    return store_->fields[index];
}

detail::FieldInfo& Recordset::MutableInfo(size_t index) {
    if (index >= store_->fields.size()) Fail(err::kItemNotFound);
    return store_->fields[index];
}

const std::string& Field::Name() const {
    return rs_->Info(index_).name;
}
long Field::Type() const {
    return rs_->Info(index_).type;
}
long Field::DefinedSize() const {
    return rs_->Info(index_).definedSize;
}
int Field::Precision() const {
    return rs_->Info(index_).precision;
}
int Field::NumericScale() const {
    return rs_->Info(index_).scale;
}
long Field::Attributes() const {
    return rs_->Info(index_).attributes;
}

long Field::ActualSize() const {
    const rt::Variant v = Value();
    if (v.IsNull()) return 0;
    if (v.IsString()) return rt::Len(*v.StringPtr());
    // Other types report their defined size, whatever value they hold.
    return DefinedSize();
}

rt::Variant Field::Value() const {
    // Read once per field of every row a caller walks: the usual case checked in one go.
    const Recordset& rs = *rs_;
    const detail::View& view = *rs.view_;
    const detail::RowStore& store = *rs.store_;
    // These are the conditions that Info and CurrentRow check. If one fails, the slower path below
    // repeats them, to rebuild a view that is behind or to raise the matching error.
    if (rs.open_ && view.generation == store.generation && !view.onDeleted && view.pos >= 0 &&
        static_cast<size_t>(view.pos) < view.rows.size() && index_ < store.fields.size()) {
        const rt::Variant& v = store.rows[view.rows[static_cast<size_t>(view.pos)]].values[index_];
        return v.IsEmpty() ? rt::Variant(rt::Null) : v;
    }
    rs.Info(index_);
    const rt::Variant& v = store.rows[rs.CurrentRow()].values[index_];
    return v.IsEmpty() ? rt::Variant(rt::Null) : v;
}

rt::Variant Field::OriginalValue() const {
    rs_->Info(index_);
    const detail::Row& r = rs_->store_->rows[rs_->CurrentRow()];
    if (r.state == RowState::New) return rt::Null;
    // A row without an original has no unwritten change, so its present value is the original one.
    const rt::Variant& v = r.original ? (*r.original)[index_] : r.values[index_];
    return v.IsEmpty() ? rt::Variant(rt::Null) : v;
}

void Field::SetValue(const rt::Variant& value) const {
    // WriteField indexes the fields unchecked, so the range is tested here, before an edit begins.
    rs_->Info(index_);
    rs_->WriteField(index_, value);
}

void Field::SetPrecision(int precision) const {
    rs_->RequireClosed();
    rs_->MutableInfo(index_).precision = precision;
}

void Field::SetNumericScale(int scale) const {
    rs_->RequireClosed();
    rs_->MutableInfo(index_).scale = scale;
}

long Fields::Count() const {
    return static_cast<long>(rs_->store_->fields.size());
}

Field Fields::Item(long index) const {
    if (index < 0 || index >= Count()) Fail(err::kItemNotFound);
    // A Field holds just the record set's pointer and an index. It must not outlive the set, and
    // it reads whichever row is current when it is used.
    return Field(rs_, static_cast<size_t>(index));
}

Field Fields::Item(std::string_view name) const {
    const auto i = rs_->store_->IndexOf(name);
    if (!i) Fail(err::kItemNotFound);
    return Field(rs_, static_cast<size_t>(*i));
}

std::optional<long> Fields::IndexOf(std::string_view name) const {
    return rs_->store_->IndexOf(name);
}

void Fields::Append(std::string_view name, long type, long definedSize, long attributes) {
    if (rs_->open_) Fail(err::kIllegalOperation);
    if (name.empty() || rs_->store_->IndexOf(name)) Fail(err::kInvalidArgument);
    // The fields go into the closed set's store, where Open without a connection or source finds
    // them. Close replaces that store, so they must be appended again after it.
    rs_->store_->fields.push_back(detail::DescribeAppended(name, type, definedSize, attributes));
}

// ---- record sets made from command results ---------------------------------------------

std::shared_ptr<Recordset> detail::RecordsetAccess::FromResults(const ConnectionPtr& conn,
                                                                ResultsList results,
                                                                std::string_view source,
                                                                long cursorType, long lockType) {
    auto rs = std::shared_ptr<Recordset>(new Recordset());
    rs->conn_ = conn;
    rs->source_ = std::string(source);
    // The returned set is closed if the first result has no columns; NextRecordset still reaches
    // the others.
    rs->OpenResults(std::move(results), cursorType, lockType);
    return rs;
}

}  // namespace ado
