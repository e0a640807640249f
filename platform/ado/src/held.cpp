// Batch writes held by an open transaction, made pending again when it rolls back.
#include "held.h"

#include "batch.h"

namespace ado::detail {

HeldBatch::HeldBatch(const std::shared_ptr<RowStore>& store) : store_(store) {
    ++store->held;
}

HeldBatch::~HeldBatch() {
    if (auto s = store_.lock()) --s->held;
}

void HeldBatch::Restore() {
    const std::shared_ptr<RowStore> s = store_.lock();
    if (!s) return;  // the set is gone: nothing shows the rows any more
    for (auto h = rows.rbegin(); h != rows.rend(); ++h) {
        if (h->index >= s->rows.size()) continue;
        Row& r = s->rows[h->index];
        if (r.id != h->id) continue;
        switch (h->state) {
            case RowState::Modified:
                // Changed again or deleted since: still compared with what the table holds.
                if (r.state == RowState::Unchanged) r.state = RowState::Modified;
                if (r.state == RowState::Modified || r.state == RowState::Deleted)
                    r.original = std::move(h->original);
                break;
            case RowState::New:
                // The insert is undone: a new row again (deleted since: nothing to write),
                // without the key the table had generated for it.
                if (h->generatedField >= 0 &&
                    SameValue(r.values[static_cast<size_t>(h->generatedField)], h->generated))
                    r.values[static_cast<size_t>(h->generatedField)] = rt::Variant();
                r.state = r.state == RowState::Deleted || r.state == RowState::Gone ? RowState::Gone
                                                                                    : RowState::New;
                r.original.reset();
                break;
            case RowState::Deleted:
                if (r.state == RowState::Gone) {
                    r.state = RowState::Deleted;
                    r.original = std::move(h->original);
                }
                break;
            default:
                break;
        }
    }
    ++s->restores;
    rows.clear();
}

void HeldWrites::Begin() {
    levels_.clear();
    levels_.emplace_back();
}

void HeldWrites::Savepoint(const std::string& name) {
    // Only inside a transaction of BeginTrans, whose end the connection sees.
    if (!levels_.empty()) levels_.push_back(Level{name, {}});
}

size_t HeldWrites::Find(const std::string& name) const {
    for (size_t i = levels_.size(); i-- > 1;)
        if (levels_[i].savepoint == name) return i;
    return levels_.size();
}

void HeldWrites::Release(const std::string& name) {
    const size_t at = Find(name);
    if (at >= levels_.size()) return;
    Level& below = levels_[at - 1];
    for (size_t i = at; i < levels_.size(); ++i)
        for (auto& b : levels_[i].batches) below.batches.push_back(std::move(b));
    levels_.resize(at);
}

void HeldWrites::RestoreFrom(size_t level) {
    for (size_t i = levels_.size(); i-- > level;)
        for (auto b = levels_[i].batches.rbegin(); b != levels_[i].batches.rend(); ++b)
            (*b)->Restore();
    levels_.resize(level);
}

void HeldWrites::RollbackTo(const std::string& name) {
    const size_t at = Find(name);
    if (at < levels_.size()) RestoreFrom(at);
}

void HeldWrites::Committed() {
    levels_.clear();
}

void HeldWrites::RolledBack() {
    RestoreFrom(0);
}

void HeldWrites::Hold(std::unique_ptr<HeldBatch> batch) {
    if (batch->rows.empty() || levels_.empty()) return;
    levels_.back().batches.push_back(std::move(batch));
}

}  // namespace ado::detail
