// Literals and checked names for SQL text.
#include "ado/sql.h"

#include "command_run.h"
#include "internal.h"

namespace ado::sql {

std::string DateLiteral(const rt::Date& date) {
    return "'" + detail::IsoText(date) + "'";
}

std::string NumberLiteral(const rt::Decimal& number) {
    return number.ToString();
}

std::string IntegerLiteral(long long number) {
    return std::to_string(number);
}

std::string Table(Connection& conn, std::string_view name) {
    return detail::CheckedTable(conn.EngineRef(), name);
}

bool TableExists(Connection& conn, std::string_view name) {
    return conn.EngineRef().FindTable(std::string(name)).has_value();
}

std::string Column(Connection& conn, std::string_view table, std::string_view column) {
    detail::Backend& e = conn.EngineRef();
    std::string t = detail::CheckedTable(e, table);
    if (!t.empty() && t.front() == '"') t = t.substr(1, t.size() - 2);
    const std::string found = e.FindColumn(t, std::string(column)).value_or("");
    if (found.empty())
        e.FailWith(err::kErrorsInCommand, "Invalid column name '" + std::string(column) + "'.");
    return detail::QuoteId(found);
}

}  // namespace ado::sql
