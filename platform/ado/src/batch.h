#pragma once
// Writing the pending rows of a record set to its base table.
#include "internal.h"

namespace ado::detail {

// The key columns of a record set's base table, found once and kept over the rows of
// one batch (the schema cannot change while the batch writes).
struct KeyCache {
    bool known = false;
    std::string table;
    std::vector<size_t> keys;
    bool rowid = false;
};

// Inserts, updates or deletes the row in the database as its state says. Raises
// kRowNotFound when an update or delete finds no row with the original values. With
// `cache`, the table's key columns are looked up only for the first row written.
void WriteRow(Engine& engine, RowStore& store, Row& row, long timeoutSeconds,
              KeyCache* cache = nullptr);
// Both values Null, or the same type and value (text compared exactly).
bool SameValue(const rt::Variant& a, const rt::Variant& b);

}  // namespace ado::detail
