#pragma once
// Values stored into whole-number columns (int, smallint, tinyint, bigint), one rule on
// both engines: a number with a fraction is cut toward zero, a text must spell a whole
// number, and a value out of the column's range is refused, as the original database
// server stored them.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "internal.h"

namespace ado::detail {

class Backend;

// Also a datetime column: it takes a date, or a text that spells one as the database keeps
// it ("yyyy-mm-dd[ hh:mm[:ss]]"), and refuses anything else on both engines.
enum class WholeKind : uint8_t { None, Tiny, Small, Int, Big, Date };

// The kind of a declared column type ("int", "smallint", "datetime"); None for any other
// type.
WholeKind WholeKindOf(std::string_view declared);

// The columns of a table in their order (name, declared type); empty when unknown.
using TableColumns =
    std::function<std::vector<std::pair<std::string, std::string>>(const std::string& table)>;

// The whole-number columns a statement stores bare parameters into (each `?` of
// INSERT … VALUES, or of SET col = ? in UPDATE and an upsert): the kind for each
// parameter number (index 0 unused), None elsewhere. Empty for other statements.
std::vector<WholeKind> WholeParameters(std::string_view statement, const TableColumns& columns);

// The value to bind for a parameter stored into a column of `kind`: `v` itself, or
// `holder` holding the whole number. A parameter of a type of its own (`type`, not
// adEmpty or adVariant) that is a whole-number type is converted by its binding and kept.
// A text that is no whole number fails with 0x80040E07, a value out of range with
// 0x80040E57, through `engine`.
const rt::Variant& FitWholeValue(Backend& engine, const rt::Variant& v, long type, WholeKind kind,
                                 rt::Variant& holder);

}  // namespace ado::detail
