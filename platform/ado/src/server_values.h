#pragma once
// Values between the layer and the database server: the server's type ids, and a column's
// value as the server wrote it (text or binary form) as the field takes it.
#include <string>
#include <string_view>

#include "internal.h"

namespace ado::detail {

// Server type ids.
constexpr unsigned kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25,
                   kFloat4 = 700, kFloat8 = 701, kBpchar = 1042, kVarchar = 1043, kDate = 1082,
                   kTimestamp = 1114, kNumeric = 1700;

std::string DoubleText(double d);
// bytea's text form ("\\x…") of bytes, and the bytes of that form.
std::string Hex(const std::string& bytes);
std::string Unhex(std::string_view s);
// A value of a column as the server wrote it, as the field takes it.
rt::Variant ReadText(std::string_view t, const FieldInfo& f, unsigned type);
rt::Variant ReadBinary(std::string_view b, const FieldInfo& f, unsigned type);
// The server has a binary form of the type that the layer reads.
bool BinaryType(unsigned type);

}  // namespace ado::detail
