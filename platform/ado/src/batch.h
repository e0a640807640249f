#pragma once
// Writing the pending rows of a record set to its base table.
#include "internal.h"

namespace ado::detail {

// Inserts, updates or deletes the row in the database as its state says. Raises
// kRowNotFound when an update or delete finds no row with the original values.
void WriteRow(Engine& engine, RowStore& store, Row& row, long timeoutSeconds);
// Both values Null, or the same type and value (text compared exactly).
bool SameValue(const rt::Variant& a, const rt::Variant& b);

}  // namespace ado::detail
