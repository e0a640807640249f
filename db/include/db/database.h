#pragma once
// The local database "TekalSQL": creating a fresh one, bringing an older one up to
// the schema, and its stored procedures.
#include <string>
#include <vector>

#include "ado/connection.h"

namespace db {

// Registers the stored procedures and makes every embedded connection create its
// database on first use and upgrade one that does not carry this schema's stamp (once
// per process and file). Called once at start-up by the program and by tests.
void Install();

// Runs every DDL file and the seed rows, in one transaction, and stamps the file.
void CreateDatabase(ado::Connection& conn);
// Adds the tables, columns and indexes the schema has and the database lacks, in one
// transaction; rows are kept. A column that cannot be added in place (a key, or NOT
// NULL without a default), a column whose declared type changed, or a table that gains
// its primary key, rebuilds the table with the rows copied over, each value converted
// to its column's type; a value that does not fit fails the upgrade and changes nothing.
// Then stamps the file with the stamp and the generation. A database of a higher
// generation than SchemaGeneration() fails it before anything is written.
void UpgradeDatabase(ado::Connection& conn);

// The stamp of the schema built in (its SQL files and the upgrade's revision): a
// positive number kept in the file's user version (`PRAGMA user_version`) by the
// creation and the upgrade.
long SchemaStamp();

// The schema's generation, kept in the database (table ESQGEN) beside the stamp by the
// creation and the upgrade: raised by every release that changes the schema. A database
// of a higher generation (a newer program upgraded it) is refused by the upgrade before
// anything is written; one without it counts as generation 0.
long SchemaGeneration();

void RegisterProcedures();

// The tables the schema defines, in file order.
std::vector<std::string> SchemaTables();
// True when the schema defines the table (any case) without a primary key: its rows'
// stored order is its `rowid`'s.
bool SchemaTableWithoutKey(const std::string& table);
// The columns of the table's primary key in key order, upper case; none for a table without
// a key or one the schema does not define.
std::vector<std::string> SchemaKeyColumns(const std::string& table);

}  // namespace db
