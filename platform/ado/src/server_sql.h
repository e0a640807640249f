#pragma once
// The SQL the program writes (the embedded engine's dialect), as the database server
// takes it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ado::detail {

// What a statement does to the schema, as far as the server engine's catalogue of
// declared types must follow it.
struct ServerDdl {
    enum Kind { None, CreateTable, AddColumn, DropTable, RenameTable, Other } kind = None;
    std::string table;    // as written, quotes taken off
    std::string newName;  // RenameTable: the new name
    struct Column {
        std::string name;      // as written
        std::string declared;  // the declared type as written, lower case, no blanks:
                               // "varchar(16)", "numeric(15,2)", "datetime", "int"
        bool notNull = false;  // declared NOT NULL
    };
    std::vector<Column> columns;  // CreateTable, AddColumn
    // CreateTable of a table without a primary key: the server's table ends in the column
    // "rowid" (bigint, generated), the embedded engine's insertion order that `rowid` in
    // the program's SQL names. Not one of `columns`: results and the catalogue leave it out.
    bool hiddenRowid = false;
};

// What a statement reads and writes, from its text alone (the engine checks the names
// against its catalogue): what a query's results may be used again for, and what a write
// makes stale.
struct ServerAccess {
    enum Kind : uint8_t {
        None,     // a transaction or savepoint statement: reads and writes no table
        Read,     // a query
        Rows,     // INSERT or DELETE: adds or removes rows of tables[0]
        Update,   // UPDATE of `columns` of tables[0]
        Unknown,  // may change anything: a schema statement, a CTE, what is not followed
    } kind = Unknown;
    // Read: no lock, only functions known to give the same answer for the same rows,
    // every table named plainly.
    bool cacheable = false;
    bool locks = false;  // Read: takes row locks (WITH (UPDLOCK), FOR UPDATE, FOR SHARE)
    std::vector<std::string> tables;   // lower case
    std::vector<std::string> columns;  // lower case: Read, every name it writes; Update, set
    bool allColumns = false;           // Read: "*", "T.*", a whole row or a NATURAL JOIN
    // A query, UPDATE or DELETE of tables[0] alone: the columns its WHERE holds to one
    // parameter each ("c = ?" joined to the rest by AND), with that parameter's number.
    std::vector<std::pair<std::string, int>> pins;  // lower case
    // Where each pin's "= ?" stands in the statement as written: its first and past-the-last
    // byte.
    std::vector<std::pair<size_t, size_t>> pinTerms;
};

struct ServerStatement {
    std::string text;    // for the server, parameters as $1, $2, …
    int parameters = 0;  // how many values it takes: the highest parameter number ("?"
                         // is the one after the highest so far, "?N" the N-th)
    bool numbered = false;  // some parameter is written "?N"
    ServerDdl ddl;
    ServerAccess access;
    // The result's column names as the select list writes them (lower case -> as written),
    // for the names the server gives folded to lower case.
    std::vector<std::pair<std::string, std::string>> selectNames;
};

// Translates one statement (no ";" between statements). Throws std::invalid_argument
// with a clear text for what the server cannot be given.
ServerStatement ToServerSql(std::string_view statement);

}  // namespace ado::detail
