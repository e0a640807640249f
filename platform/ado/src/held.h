#pragma once
// What an open transaction of a connection holds of record sets' batch writes: a batch
// update inside a caller's transaction marks its rows written, but the table keeps them
// only if that transaction commits. A roll-back of the transaction, or of a savepoint
// the batch ran after, makes those rows pending again, so a later batch update writes
// them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "internal.h"

namespace ado::detail {

// One row a batch update wrote, as it was before.
struct HeldRow {
    size_t index = 0;  // in the store's rows
    uint64_t id = 0;   // the row's id, to know it again
    RowState state = RowState::Unchanged;
    std::unique_ptr<std::vector<rt::Variant>> original;  // what the table held before
    long generatedField = -1;                            // a key the insert generated
    rt::Variant generated;
};

// The rows one batch update of one store wrote. While it lives, the store knows that
// some of its rows may become pending again (RowStore::held).
class HeldBatch {
  public:
    explicit HeldBatch(const std::shared_ptr<RowStore>& store);
    ~HeldBatch();
    HeldBatch(const HeldBatch&) = delete;
    HeldBatch& operator=(const HeldBatch&) = delete;
    std::vector<HeldRow> rows;
    // Puts the rows back to pending, the last written first.
    void Restore();

  private:
    std::weak_ptr<RowStore> store_;
};

// Per level of the open transaction (the transaction itself, then each savepoint of a
// JoinedTransaction), the batches written at that level.
class HeldWrites {
  public:
    // A transaction starts: nothing is held.
    void Begin();
    void Savepoint(const std::string& name);
    // The savepoint's batches now belong to the level below it.
    void Release(const std::string& name);
    // Rolled back to the savepoint (and released): its batches and those of later
    // savepoints become pending again.
    void RollbackTo(const std::string& name);
    void Committed();
    // The transaction ended without a commit: every batch held becomes pending again.
    void RolledBack();
    // A batch update inside the open transaction wrote these rows. Nothing is held in a
    // transaction that did not start through Begin (the layer's own, the initializer's).
    void Hold(std::unique_ptr<HeldBatch> batch);

  private:
    struct Level {
        std::string savepoint;  // empty for the transaction itself
        std::vector<std::unique_ptr<HeldBatch>> batches;
    };
    // The level of the savepoint, counted from the bottom; levels_.size() when none.
    size_t Find(const std::string& name) const;
    void RestoreFrom(size_t level);
    std::vector<Level> levels_;
};

}  // namespace ado::detail
