// Creating and upgrading the local database from the DDL files built into the program.
//
// The DDL files use the declared types of the original database (varchar(n), char(n),
// numeric(p,s), int, smallint, datetime, text) so that field metadata and the catalogue
// answer with them. Text columns get the case-blind collation TEXT_CI unless they name
// a collation of their own.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <mutex>
#include <set>
#include <stdexcept>

#include "ado/ado.h"
#include "db/database.h"
#include "embedded.h"
#include "rt/error.h"
#include "rt/text.h"

namespace db {

namespace {

struct ColumnDef {
    std::string name;
    std::string type;        // the declared type, "(n)" joined on: "numeric(12,3)"
    std::string definition;  // the element as it goes into CREATE TABLE
    bool notNull = false;
    bool hasDefault = false;
    bool key = false;  // PRIMARY KEY or UNIQUE on the column itself
};

struct TableDef {
    std::string name;
    std::vector<std::string> elements;  // columns and table constraints
    std::vector<ColumnDef> columns;
    bool primaryKey = false;              // a PRIMARY KEY on a column or of the table
    std::vector<std::string> keyColumns;  // its columns in order, upper case
    std::string CreateSql(const std::string& as) const {
        std::string sql = "CREATE TABLE " + as + " (";
        for (size_t i = 0; i < elements.size(); ++i) sql += (i ? ", " : "") + elements[i];
        return sql + ")";
    }
};

struct Schema {
    std::vector<TableDef> tables;
    std::vector<std::string> others;  // indexes and views, with IF NOT EXISTS
    std::vector<std::string> seeds;
    std::vector<std::string> missingSeeds;  // the seeds as inserts that keep existing rows
};

[[noreturn]] void Bad(const std::string& file, const std::string& what) {
    throw rt::Error(ado::err::kFail, "db.Schema", "Schema file " + file + ": " + what);
}

// Trims blanks, tabs and line breaks.
std::string Strip(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Statements of a file, comments taken off; ";" inside quotes does not split.
std::vector<std::string> Statements(std::string_view text) {
    std::vector<std::string> out;
    std::string cur;
    char quote = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            cur += c;
            if (c == quote) quote = 0;
        } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
            while (i < text.size() && text[i] != '\n') ++i;
            cur += '\n';
        } else if (c == '\'' || c == '"') {
            quote = c;
            cur += c;
        } else if (c == ';') {
            if (!Strip(cur).empty()) out.push_back(Strip(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!Strip(cur).empty()) out.push_back(Strip(cur));
    return out;
}

// Splits at the commas outside parentheses and quotes.
std::vector<std::string> TopLevel(std::string_view s) {
    std::vector<std::string> out;
    int depth = 0;
    char quote = 0;
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == ',' && depth == 0) {
            out.push_back(Strip(s.substr(start, i - start)));
            start = i + 1;
        }
    }
    out.push_back(Strip(s.substr(start)));
    return out;
}

// Whitespace-separated words; blanks inside parentheses do not split.
std::vector<std::string> Words(std::string_view s) {
    std::vector<std::string> out;
    std::string cur;
    int depth = 0;
    for (char c : s) {
        if (std::isspace(static_cast<unsigned char>(c)) && depth == 0) {
            if (!cur.empty()) out.push_back(std::move(cur));
            cur.clear();
            continue;
        }
        if (c == '(') ++depth;
        if (c == ')') --depth;
        cur += c;
    }
    if (!cur.empty()) out.push_back(std::move(cur));
    return out;
}

bool IsTextType(std::string_view type) {
    std::string base;
    for (char c : type) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        base += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return base == "varchar" || base == "char" || base == "text" || base == "nvarchar" ||
           base == "nchar" || base == "ntext";
}

ColumnDef ParseColumn(const std::string& element, const std::string& file) {
    std::vector<std::string> words = Words(element);
    if (words.size() < 2) Bad(file, "column without a type: " + element);
    ColumnDef col;
    col.name = words[0];
    if (col.name.size() >= 2 && (col.name.front() == '"' || col.name.front() == '['))
        col.name = col.name.substr(1, col.name.size() - 2);
    // The type is the second word, with "(n)" written apart from it joined on.
    size_t next = 2;
    std::string type = words[1];
    if (next < words.size() && words[next].front() == '(') type += words[next++];
    bool collate = false;
    for (size_t i = next; i < words.size(); ++i) {
        const std::string w = Upper(words[i]);
        if (w == "COLLATE") collate = true;
        if (w == "DEFAULT") col.hasDefault = true;
        if (w == "UNIQUE") col.key = true;
        if (w == "PRIMARY") col.key = true;
        if (w == "NULL" && i > 0 && Upper(words[i - 1]) == "NOT") col.notNull = true;
    }
    col.type = type;
    std::string def = words[0] + " " + type;
    if (IsTextType(type) && !collate) def += " COLLATE TEXT_CI";
    for (size_t i = next; i < words.size(); ++i) def += " " + words[i];
    col.definition = def;
    return col;
}

TableDef ParseTable(const std::string& stmt, const std::string& file) {
    const size_t open = stmt.find('(');
    const size_t close = stmt.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        Bad(file, "CREATE TABLE without a column list");
    TableDef t;
    const std::vector<std::string> head = Words(stmt.substr(0, open));
    if (head.size() != 3) Bad(file, "unexpected CREATE TABLE form: " + stmt.substr(0, open));
    t.name = head[2];
    for (const std::string& e :
         TopLevel(std::string_view(stmt).substr(open + 1, close - open - 1))) {
        const std::string first = Upper(Words(e).empty() ? "" : Words(e)[0]);
        if (first == "PRIMARY" || first == "UNIQUE" || first == "CONSTRAINT" || first == "CHECK" ||
            first == "FOREIGN") {
            const std::string up = Upper(e);
            if (const size_t at = up.find("PRIMARY KEY"); at != std::string::npos) {
                t.primaryKey = true;
                const size_t open = up.find('(', at), close = up.find(')', at);
                if (open != std::string::npos && close != std::string::npos && close > open)
                    for (const std::string& k : TopLevel(up.substr(open + 1, close - open - 1)))
                        t.keyColumns.push_back(Strip(k));
            }
            t.elements.push_back(e);
            continue;
        }
        ColumnDef c = ParseColumn(e, file);
        if (Upper(c.definition).find("PRIMARY KEY") != std::string::npos) {
            t.primaryKey = true;
            t.keyColumns.push_back(Upper(c.name));
        }
        t.elements.push_back(c.definition);
        t.columns.push_back(std::move(c));
    }
    return t;
}

// "CREATE [UNIQUE] INDEX x …" / "CREATE VIEW x …" with IF NOT EXISTS after the kind.
std::string IfNotExists(const std::string& stmt, const std::string& file) {
    const std::string up = Upper(stmt);
    for (const char* kind : {"CREATE UNIQUE INDEX ", "CREATE INDEX ", "CREATE VIEW "}) {
        const std::string k = kind;
        if (up.rfind(k, 0) == 0) {
            if (up.find("IF NOT EXISTS") != std::string::npos) return stmt;
            return stmt.substr(0, k.size()) + "IF NOT EXISTS " + stmt.substr(k.size());
        }
    }
    Bad(file, "only CREATE TABLE, CREATE INDEX and CREATE VIEW belong in a schema file: " +
                  stmt.substr(0, 40));
}

// A seed row "INSERT INTO T …" as "INSERT OR IGNORE INTO T …": added where its key is
// missing, a row of that key left as it is. So the table must have a key.
std::string SeedIfMissing(const std::string& stmt, const std::vector<TableDef>& tables,
                          const std::string& file) {
    const std::string head = "INSERT INTO ";
    if (Upper(stmt).rfind(head, 0) != 0)
        Bad(file, "a seed file holds only INSERT INTO statements: " + stmt.substr(0, 40));
    const std::string rest = stmt.substr(head.size());
    const std::string table = rest.substr(0, rest.find_first_of(" (\n\t"));
    const auto t = std::find_if(tables.begin(), tables.end(),
                                [&](const TableDef& d) { return rt::TextEquals(d.name, table); });
    // A key of its own: a column or table constraint PRIMARY KEY or UNIQUE.
    const bool keyed =
        t != tables.end() &&
        std::any_of(t->elements.begin(), t->elements.end(), [](const std::string& e) {
            const std::vector<std::string> words = Words(e);
            return std::any_of(words.begin(), words.end(), [](const std::string& w) {
                return Upper(w) == "PRIMARY" || Upper(w) == "UNIQUE";
            });
        });
    if (!keyed) Bad(file, "seed rows go into a table with a key: " + table);
    return "INSERT OR IGNORE INTO " + rest;
}

const Schema& TheSchema() {
    static const Schema schema = [] {
        Schema s;
        for (size_t i = 0; i < detail::kEmbeddedCount; ++i) {
            const detail::EmbeddedFile& f = detail::kEmbedded[i];
            const std::string file = std::string(f.group) + "/" + f.name;
            for (std::string& stmt : Statements(f.text)) {
                if (std::string_view(f.group) == "seed") {
                    s.missingSeeds.push_back(SeedIfMissing(stmt, s.tables, file));
                    s.seeds.push_back(std::move(stmt));
                } else if (Upper(stmt).rfind("CREATE TABLE ", 0) == 0) {
                    s.tables.push_back(ParseTable(stmt, file));
                } else {
                    s.others.push_back(IfNotExists(stmt, file));
                }
            }
        }
        return s;
    }();
    return schema;
}

void Run(ado::Connection& conn, const std::string& sql) {
    conn.Execute(sql, nullptr, ado::adCmdText | ado::adExecuteNoRecords);
}

struct ExistingColumn {
    std::string name;
    std::string type;  // as the file declares it
};

std::vector<ExistingColumn> ExistingColumns(ado::Connection& conn, const std::string& table) {
    auto cmd = ado::Command::Create();
    cmd->SetActiveConnection(conn.shared_from_this());
    cmd->SetCommandText("SELECT name, type FROM pragma_table_info(?)");
    cmd->SetCommandType(ado::adCmdText);
    cmd->Parameters().Add("", ado::adVarChar, ado::adParamInput, 0, table);
    auto rs = cmd->Execute();
    std::vector<ExistingColumn> out;
    for (; !rs->Eof(); rs->MoveNext())
        out.push_back({rs->Value("name").ToString(), rs->Value("type").ToString()});
    return out;
}

// A declared type in one comparable spelling: lower case, no blanks, and the stored form
// of an exact numeric column ("numeric text(12,3)") as the schema writes it.
std::string ComparableType(std::string_view type) {
    std::string out;
    for (char c : type)
        if (!std::isspace(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* kind : {"numeric", "decimal"}) {
        const std::string stored = std::string(kind) + "text";
        if (out.rfind(stored, 0) == 0) out = kind + out.substr(stored.size());
    }
    return out;
}

// The columns of the table's primary key in order, upper case; none without one.
std::vector<std::string> KeyColumns(ado::Connection& conn, const std::string& table) {
    auto cmd = ado::Command::Create();
    cmd->SetActiveConnection(conn.shared_from_this());
    cmd->SetCommandText("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk");
    cmd->SetCommandType(ado::adCmdText);
    cmd->Parameters().Add("", ado::adVarChar, ado::adParamInput, 0, table);
    std::vector<std::string> out;
    for (auto rs = cmd->Execute(); !rs->Eof(); rs->MoveNext())
        out.push_back(Upper(rs->Value("name").ToString()));
    return out;
}

// Builds the table anew from its definition and copies the rows of the columns both have,
// those of a table without a key in the order they were stored (a database server reads
// them in the order they lie in its storage). The layer fits each copied value to its
// column's new type, and a value that does not fit fails the upgrade.
void Rebuild(ado::Connection& conn, const TableDef& t,
             const std::vector<ExistingColumn>& existing) {
    const std::string temp = "tekal_rebuild_" + t.name;
    Run(conn, t.CreateSql(temp));
    std::string cols;
    for (const ColumnDef& c : t.columns)
        for (const ExistingColumn& e : existing)
            if (rt::TextEquals(c.name, e.name))
                cols += (cols.empty() ? "" : ", ") + ado::sql::Column(conn, t.name, e.name);
    if (!cols.empty())
        Run(conn, "INSERT INTO " + temp + " (" + cols + ") SELECT " + cols + " FROM " + t.name +
                      (t.primaryKey ? "" : " ORDER BY rowid"));
    Run(conn, "DROP TABLE " + t.name);
    Run(conn, "ALTER TABLE " + temp + " RENAME TO " + t.name);
}

std::vector<std::vector<std::string>> Rows(ado::Connection& conn, const std::string& sql) {
    auto rs = conn.Execute(sql);
    std::vector<std::vector<std::string>> out;
    for (; !rs->Eof(); rs->MoveNext()) {
        std::vector<std::string> row;
        for (long i = 0; i < rs->Fields().Count(); ++i)
            row.push_back(rs->Fields().Item(i).Value().ToString());
        out.push_back(std::move(row));
    }
    return out;
}

// A name or text in quotes q, the quotes inside doubled.
std::string Quoted(const std::string& name, char q = '"') {
    std::string out(1, q);
    for (char c : name) out += c == q ? std::string(2, q) : std::string(1, c);
    return out + q;
}

// Tables written before numeric columns were stored exactly hold their amounts as the
// engine's doubles: each is built anew (the layer gives its numeric columns the exact
// form) and its rows copied over, with its indexes and triggers; views are set aside
// meanwhile. Runs inside the caller's transaction, so a failure changes nothing.
void ConvertNumericColumns(ado::Connection& conn) {
    const auto tables = Rows(
        conn,
        "SELECT m.name, m.sql FROM sqlite_schema AS m WHERE m.type = 'table'"
        " AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND EXISTS (SELECT 1 FROM"
        " pragma_table_info(m.name) AS p WHERE (lower(p.type) LIKE 'numeric%' OR lower(p.type)"
        " LIKE 'decimal%') AND lower(p.type) NOT LIKE 'numeric text%' AND lower(p.type) NOT LIKE"
        " 'decimal text%')");
    if (tables.empty()) return;
    const auto views =
        Rows(conn, "SELECT name, sql FROM sqlite_schema WHERE type = 'view' AND sql IS NOT NULL");
    for (const auto& v : views) Run(conn, "DROP VIEW " + Quoted(v[0]));
    for (const auto& t : tables) {
        const std::string& name = t[0];
        const std::string temp = "tekal_convert_" + name;
        const auto extras =
            Rows(conn,
                 "SELECT sql FROM sqlite_schema WHERE type IN ('index', 'trigger') AND"
                 " sql IS NOT NULL AND name NOT LIKE 'tekal\\_dec\\_%' ESCAPE '\\' AND"
                 " tbl_name = " +
                     Quoted(name, '\''));
        Run(conn, "CREATE TABLE " + Quoted(temp) + " " + t[1].substr(t[1].find('(')));
        Run(conn, "INSERT INTO " + Quoted(temp) + " SELECT * FROM " + Quoted(name));
        Run(conn, "DROP TABLE " + Quoted(name));
        Run(conn, "ALTER TABLE " + Quoted(temp) + " RENAME TO " + Quoted(name));
        for (const auto& e : extras) Run(conn, e[0]);
    }
    for (const auto& v : views) Run(conn, v[1]);
}

std::mutex gUpgradedMutex;
std::set<std::string> gUpgraded;

// Raised whenever the upgrade comes to change an existing file in a way the SQL files do
// not show (as the exact numeric columns did), so that every file is checked once more.
constexpr uint32_t kUpgradeRevision = 1;

// The schema's generation: raised by every release that changes the schema (db/README.md).
constexpr long kSchemaGeneration = 1;

// The schema's stamp that a file keeps once it is created or upgraded.
void WriteStamp(ado::Connection& conn) {
    Run(conn, "PRAGMA user_version = " + std::to_string(SchemaStamp()));
}

long StoredStamp(ado::Connection& conn) {
    return conn.Execute("PRAGMA user_version")->Value("user_version").ToLong();
}

// The generation beside the stamp, in the database's one row of ESQGEN; a database
// without it (made before generations) is of generation 0.
void WriteGeneration(ado::Connection& conn) {
    const std::string g = std::to_string(kSchemaGeneration);
    Run(conn, "INSERT OR IGNORE INTO ESQGEN (IESQGEN, NESQGEN) VALUES (1, " + g + ")");
    Run(conn, "UPDATE ESQGEN SET NESQGEN = " + g + " WHERE IESQGEN = 1");
}

long StoredGeneration(ado::Connection& conn) {
    if (ExistingColumns(conn, "ESQGEN").empty()) return 0;
    auto rs = conn.Execute("SELECT MAX(NESQGEN) AS G FROM ESQGEN");
    return rs->Eof() || rs->Value("G").IsNull() ? 0 : rs->Value("G").ToLong();
}

// A database a newer program upgraded is not this program's to change: refused before
// anything is written, so the newer ones keep their schema and its rows.
void RefuseNewer(ado::Connection& conn) {
    const long stored = StoredGeneration(conn);
    if (stored <= kSchemaGeneration) return;
    throw rt::Error(ado::err::kFail, "db.Schema",
                    "The database was upgraded by a newer version of the program (schema "
                    "generation " +
                        std::to_string(stored) + "; this version knows up to " +
                        std::to_string(kSchemaGeneration) +
                        "): update this workstation's program. The database was left as it is.");
}

}  // namespace

long SchemaStamp() {
    static const long stamp = [] {
        // FNV-1a over the upgrade's revision and every built-in file's group, name and text.
        uint32_t h = 2166136261u;
        auto add = [&h](std::string_view bytes) {
            for (unsigned char c : bytes) h = (h ^ c) * 16777619u;
            h = (h ^ 0xffu) * 16777619u;  // ends each piece
        };
        add(std::to_string(kUpgradeRevision));
        for (size_t i = 0; i < detail::kEmbeddedCount; ++i) {
            add(detail::kEmbedded[i].group);
            add(detail::kEmbedded[i].name);
            add(detail::kEmbedded[i].text);
        }
        // A positive 31-bit number: never the 0 of a file that has none.
        const long s = static_cast<long>(h & 0x7fffffffu);
        return s ? s : 1L;
    }();
    return stamp;
}

long SchemaGeneration() {
    return kSchemaGeneration;
}

std::vector<std::string> SchemaTables() {
    std::vector<std::string> out;
    for (const auto& t : TheSchema().tables) out.push_back(t.name);
    return out;
}

bool SchemaTableWithoutKey(const std::string& table) {
    for (const auto& t : TheSchema().tables)
        if (rt::TextEquals(t.name, table)) return !t.primaryKey;
    return false;
}

std::vector<std::string> SchemaKeyColumns(const std::string& table) {
    for (const auto& t : TheSchema().tables)
        if (rt::TextEquals(t.name, table)) return t.keyColumns;
    return {};
}

void CreateDatabase(ado::Connection& conn) {
    const Schema& s = TheSchema();
    ado::JoinedTransaction tx(conn);
    for (const TableDef& t : s.tables) Run(conn, t.CreateSql(t.name));
    for (const std::string& o : s.others) Run(conn, o);
    for (const std::string& seed : s.seeds) Run(conn, seed);
    WriteGeneration(conn);
    WriteStamp(conn);
    tx.Commit();
}

void UpgradeDatabase(ado::Connection& conn) {
    const Schema& s = TheSchema();
    RefuseNewer(conn);
    ado::JoinedTransaction tx(conn);
    // Only embedded files of old versions hold amounts as doubles.
    if (!conn.OnServer()) ConvertNumericColumns(conn);
    for (const TableDef& t : s.tables) {
        const std::vector<ExistingColumn> existing = ExistingColumns(conn, t.name);
        if (existing.empty()) {
            Run(conn, t.CreateSql(t.name));
            continue;
        }
        std::vector<const ColumnDef*> missing;
        bool rebuild = false;
        for (const ColumnDef& c : t.columns) {
            const auto has = std::find_if(
                existing.begin(), existing.end(),
                [&](const ExistingColumn& e) { return rt::TextEquals(e.name, c.name); });
            if (has != existing.end()) {
                // A column whose type changed: the table is built anew, its values converted.
                if (ComparableType(has->type) != ComparableType(c.type)) rebuild = true;
                continue;
            }
            missing.push_back(&c);
            if (c.key || (c.notNull && !c.hasDefault)) rebuild = true;
        }
        // A table that gained its key or whose key changed its columns: rows repeating
        // the key cannot move, and the open fails with the file unchanged.
        if (!rebuild && t.primaryKey && KeyColumns(conn, t.name) != t.keyColumns) rebuild = true;
        if (rebuild) {
            Rebuild(conn, t, existing);
            continue;
        }
        for (const ColumnDef* c : missing)
            Run(conn, "ALTER TABLE " + t.name + " ADD COLUMN " + c->definition);
    }
    // Indexes the schema replaced by others of a new name (the work tables' indexes
    // that gained the installation's column first).
    for (const char* retirado : {"IMP_HOJA", "SUFVAL_VOR"})
        Run(conn, std::string("DROP INDEX IF EXISTS ") + retirado);
    for (const std::string& o : s.others) Run(conn, o);
    // Seed rows a database lacks (its creation cut short by an older build, say).
    for (const std::string& seed : s.missingSeeds) Run(conn, seed);
    WriteGeneration(conn);
    WriteStamp(conn);
    tx.Commit();
}

void Install() {
    RegisterProcedures();
    ado::SetDatabaseInitializer([](ado::Connection& conn, bool created) {
        if (created) {
            CreateDatabase(conn);
            std::lock_guard lock(gUpgradedMutex);
            gUpgraded.insert(conn.DatabaseLocation());
            return;
        }
        {
            std::lock_guard lock(gUpgradedMutex);
            if (gUpgraded.count(conn.DatabaseLocation())) return;
        }
        // A file stamped with this schema has it all: one read of its header.
        if (StoredStamp(conn) != SchemaStamp()) UpgradeDatabase(conn);
        std::lock_guard lock(gUpgradedMutex);
        gUpgraded.insert(conn.DatabaseLocation());
    });
}

}  // namespace db
