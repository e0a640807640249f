#pragma once
// What a connection asks of the database it opened: the embedded file (Engine) or a
// database server (ServerEngine).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ado/connection.h"
#include "pool.h"
#include "rt/variant.h"

namespace ado::detail {

struct Result;
using ResultsList = std::vector<Result>;
struct FieldInfo;

class Backend : public Session {
  public:
    const std::string& Name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    // The database file; empty on a server.
    virtual const std::filesystem::path& Path() const = 0;
    virtual bool OnServer() const = 0;

    // Runs a command text with its input values in order. Results of every statement.
    virtual ResultsList Run(std::string_view sql, const std::vector<const rt::Variant*>& inputs,
                            const std::vector<long>& types, long timeoutSeconds) = 0;
    // Runs internal SQL without parameters or results (savepoints, roll-backs).
    virtual void Exec(const char* sql) = 0;
    // Starts the transaction of BeginTrans (the command time-out bounds the wait); a
    // snapshot holds nothing up and reads the database as at its first statement.
    virtual void Begin(long timeoutSeconds, bool snapshot) = 0;
    virtual bool InTransaction() const = 0;
    // Whether the server ended the connection under it (the embedded file never does).
    virtual bool Lost() const { return false; }

    // Records the failure in the connection's errors and throws it.
    [[noreturn]] virtual void FailWith(long number, std::string description, long native = 0) = 0;

    // The key columns of a table (name, declared type), read once per schema.
    virtual const std::vector<std::pair<std::string, std::string>>& KeyColumns(
        const std::string& table) = 0;
    // Runs a single-statement internal write with its values (each converted to its type),
    // the amounts fitted as Run fits them. The rows it changed.
    virtual long RunWrite(const std::string& sql,
                          const std::vector<std::pair<const rt::Variant*, long>>& values,
                          long timeoutSeconds) = 0;
    // The key the last insert of this session generated.
    virtual int64_t LastInsertId() = 0;
    // The name of a table or view as the schema spells it; nullopt when there is none.
    virtual std::optional<std::string> FindTable(const std::string& name) = 0;
    // The name of a column of a table as the schema spells it; nullopt when there is none.
    virtual std::optional<std::string> FindColumn(const std::string& table,
                                                  const std::string& column) = 0;

    // Serves `owner` from now on, as a session opened anew (a new stamp).
    virtual void Adopt(Connection& owner) = 0;
    virtual ChangeStamp Stamp() = 0;
    virtual SchemaStamp Schema() = 0;
    // Asks for the rows of the queries ahead of their opening (see Connection::ReadAhead);
    // nothing on an engine that keeps no rows read.
    virtual void ReadAhead(const std::vector<Connection::Query>& /*queries*/) {}
    // Whether a workstation of that identifier is connected to the database (server only).
    virtual bool WorkstationConnected(const std::string& /*id*/) { return false; }

  private:
    std::string name_;
};

}  // namespace ado::detail
