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
    sqlite3_stmt* q = conn.EngineRef().Prepared(
        "SELECT 1 FROM sqlite_schema WHERE type IN ('table', 'view') AND name = ? COLLATE NOCASE");
    sqlite3_bind_text(q, 1, std::string(name).c_str(), -1, SQLITE_TRANSIENT);
    const bool found = sqlite3_step(q) == SQLITE_ROW;
    sqlite3_reset(q);
    return found;
}

std::string Column(Connection& conn, std::string_view table, std::string_view column) {
    detail::Engine& e = conn.EngineRef();
    std::string t = detail::CheckedTable(e, table);
    if (!t.empty() && t.front() == '"') t = t.substr(1, t.size() - 2);
    sqlite3_stmt* q =
        e.Prepared("SELECT name FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE");
    sqlite3_bind_text(q, 1, t.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(q, 2, std::string(column).c_str(), -1, SQLITE_TRANSIENT);
    std::string found;
    if (sqlite3_step(q) == SQLITE_ROW)
        found = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
    sqlite3_reset(q);
    if (found.empty())
        e.FailWith(err::kErrorsInCommand, "Invalid column name '" + std::string(column) + "'.");
    return detail::QuoteId(found);
}

}  // namespace ado::sql
