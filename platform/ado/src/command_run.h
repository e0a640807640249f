#pragma once
// Running a command: SQL text, a table or a stored procedure.
#include <memory>
#include <string_view>

#include "ado/command.h"
#include "ado/recordset.h"
#include "internal.h"

namespace ado::detail {

struct CommandRequest {
    ConnectionPtr conn;
    std::string_view text;
    long type = adCmdText;
    Parameters* params = nullptr;
    bool noRecords = false;
    long timeout = 30;
    long cursorType = adOpenForwardOnly;
    long lockType = adLockReadOnly;
};

// Runs the command; returns its first result as a record set (nullptr with
// noRecords) and queues the others behind it.
std::shared_ptr<Recordset> RunCommand(const CommandRequest& req, long* recordsAffected);
// The results of a command, for Recordset::Open.
ResultsList RunForResults(const CommandRequest& req, long* recordsAffected);

// The table name checked against the schema, ready for SQL.
std::string CheckedTable(Backend& engine, std::string_view name);

// Record sets made from results.
struct RecordsetAccess {
    static std::shared_ptr<Recordset> FromResults(const ConnectionPtr& conn, ResultsList results,
                                                  std::string_view source, long cursorType,
                                                  long lockType);
};

}  // namespace ado::detail
