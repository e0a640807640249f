#pragma once
// Pieces of SQL text that the data layer renders itself: literals of values the code
// has already parsed, and names from outside checked against the schema. Every other
// value goes into SQL as a "?" parameter.
#include <string>
#include <string_view>

#include "ado/connection.h"
#include "rt/date.h"
#include "rt/decimal.h"

namespace ado::sql {

// 'yyyy-mm-dd hh:mm:ss', the stored form of dates.
std::string DateLiteral(const rt::Date& date);
// Invariant decimal text ("-1234.50").
std::string NumberLiteral(const rt::Decimal& number);
std::string IntegerLiteral(long long number);

// The name of an existing table (or view), spelled as the schema spells it and quoted
// when it needs it. Raises kNoTable ("Invalid object name") when there is none.
std::string Table(Connection& conn, std::string_view name);
// The column of that table; raises kErrorsInCommand ("Invalid column name").
std::string Column(Connection& conn, std::string_view table, std::string_view column);
bool TableExists(Connection& conn, std::string_view name);

}  // namespace ado::sql
