#pragma once
// Writing the pending rows of a record set to its base table.
#include "internal.h"

namespace ado::detail {

// The base table of a record set's fields.
struct Target {
    std::string table;
    std::vector<size_t> fields;  // fields of the table, in record-set order
};

// The key columns of a record set's base table, found once and kept over the rows of
// one batch (the schema cannot change while the batch writes), with the base table's
// fields and the last insert's text (rows of a batch mostly assign the same fields).
struct KeyCache {
    bool known = false;
    std::string table;
    std::vector<size_t> keys;
    bool rowid = false;

    bool targetKnown = false;
    Target target;
    std::vector<size_t> unbased;       // fields without a base table
    std::vector<size_t> insertFields;  // the fields the cached insert assigns
    std::string insertSql;
};

// A generated key written into a new row, undone when the batch fails.
struct GeneratedKey {
    Row* row;
    size_t field;
};

// Inserts, updates or deletes the row in the database as its state says. Raises
// kRowNotFound when an update or delete finds the row gone or changed since it was read:
// an update compares the columns it writes, a delete every column. With
// `cache`, the table's key columns are looked up only for the first row written. With
// `generated`, a key the database generated for a new row is listed there.
void WriteRow(Backend& engine, RowStore& store, Row& row, long timeoutSeconds,
              KeyCache* cache = nullptr, std::vector<GeneratedKey>* generated = nullptr);
// Both values Null, or the same type and value (text compared exactly).
bool SameValue(const rt::Variant& a, const rt::Variant& b);

}  // namespace ado::detail
