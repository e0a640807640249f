// The server engine's schema: the layer's own objects in a database, made or checked at the
// first open; the catalogue of tables with the declared types the program wrote; schema
// statements with those types kept in comments.
#include <libpq-fe.h>

#include <algorithm>
#include <cctype>

#include "rt/text.h"
#include "server_engine.h"

namespace ado::detail {

namespace {

// The lock every first open of a database takes while it makes or checks the schema.
constexpr const char* kSchemaLock = "SELECT pg_advisory_xact_lock(7262736574616)";

// The layer's own objects in a database: the case-blind collation of text columns and the
// layer's row (schema version, the schema's stamp), made with the database; then its
// definitions, made anew whenever a database holds another version of them (the mark in
// the view's comment): the table information, the rounding of STDEV and VAR to 15
// significant digits, the write fence's refusal (a row that is not one, or whose mark is
// not the workstation's, fails the transaction: server_fence.cpp; a row not found is read
// again once, in a statement of its own) and the catalogue view. A column's comment holds its
// name and declared type as the program wrote them, with the catalogue's view of that type,
// separated by tabs. A key over columns that take Null is a unique index named as a
// primary key ("<table>_pkey"), taken for the table's key. The insertion order of a keyless table
// (a column rowid without a comment) is left out of both.
constexpr const char* kLayerTables = R"sql(
CREATE COLLATION IF NOT EXISTS tekal_ci (provider = icu, locale = 'und-u-ks-level2', deterministic = false);
CREATE TABLE tekal_layer (only_row smallint PRIMARY KEY DEFAULT 1 CHECK (only_row = 1),
  schema_version bigint NOT NULL DEFAULT 0, user_version bigint NOT NULL DEFAULT 0);
INSERT INTO tekal_layer DEFAULT VALUES;
)sql";
// The version of the definitions below; a change of them takes a new one.
constexpr const char* kLayerMark = "tekal layer 4";
constexpr const char* kLayerDefinitions = R"sql(
DROP VIEW IF EXISTS tekal_information_columns;
DROP FUNCTION IF EXISTS tekal_table_info(text);
DROP FUNCTION IF EXISTS tekal_digits15(numeric);
DROP FUNCTION IF EXISTS tekal_fence(bigint, boolean, text);
DROP FUNCTION IF EXISTS tekal_fence(bigint, boolean, text, text, text, text, text, text);
CREATE FUNCTION tekal_table_info(t text) RETURNS TABLE (cid int, name text, type text,
  "notnull" int, dflt_value text, pk int) LANGUAGE sql STABLE AS $$
SELECT a.attnum::int - 1,
  coalesce(nullif(split_part(d.description, E'\t', 1), ''), a.attname::text),
  coalesce(nullif(split_part(d.description, E'\t', 2), ''), format_type(a.atttypid, a.atttypmod)),
  a.attnotnull::int, pg_get_expr(df.adbin, df.adrelid),
  coalesce((SELECT k.n::int FROM unnest(i.indkey::int2[]) WITH ORDINALITY AS k(att, n)
            WHERE k.att = a.attnum), 0)
FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped
LEFT JOIN pg_description d ON d.objoid = c.oid AND d.classoid = 'pg_class'::regclass
  AND d.objsubid = a.attnum
LEFT JOIN pg_attrdef df ON df.adrelid = c.oid AND df.adnum = a.attnum
LEFT JOIN pg_index i ON i.indrelid = c.oid AND (i.indisprimary OR (i.indisunique
  AND i.indexrelid = to_regclass(quote_ident(c.relname || '_pkey'))))
WHERE c.relnamespace = current_schema()::regnamespace AND c.relname = lower(t)
  AND c.relkind IN ('r', 'v', 'p') AND NOT (a.attname = 'rowid' AND d.description IS NULL)
ORDER BY a.attnum $$;
CREATE FUNCTION tekal_digits15(v numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$
SELECT CASE WHEN v = 0 THEN 0 ELSE trim_scale(round(v, 14 - floor(log(abs(v)))::int)) END $$;
CREATE FUNCTION tekal_fence(n bigint, ok boolean, mark text, tab text, keycol text,
  markcol text, k text, own text) RETURNS int LANGUAGE plpgsql AS $$
BEGIN
  -- A row the caller's lock waited on and that was replaced meanwhile (deleted and made
  -- anew, as a restore does) is gone for the calling statement; this one sees the new row.
  IF n = 0 THEN
    EXECUTE format('SELECT count(*), bool_and(f.m = %L), max(f.m::text) FROM (SELECT %I AS m'
      ' FROM %I WHERE %I = %L FOR KEY SHARE) f', own, markcol, tab, keycol, k) INTO n, ok, mark;
  END IF;
  IF n = 1 AND ok THEN RETURN 1; END IF;
  RAISE EXCEPTION USING ERRCODE = 'TKF01', MESSAGE = 'the row is not this workstation''s',
    DETAIL = CASE WHEN n = 0 THEN 'none' ELSE 'mark:' || coalesce(mark, '') END;
END $$;
CREATE VIEW tekal_information_columns AS
SELECT current_database()::text AS table_catalog, 'dbo'::text AS table_schema,
  coalesce(obj_description(c.oid, 'pg_class'), c.relname::text) COLLATE tekal_ci AS table_name,
  coalesce(nullif(split_part(d.description, E'\t', 1), ''), a.attname::text) COLLATE tekal_ci
    AS column_name,
  row_number() OVER (PARTITION BY c.oid ORDER BY a.attnum)::int AS ordinal_position,
  pg_get_expr(df.adbin, df.adrelid) AS column_default,
  CASE WHEN a.attnotnull OR a.attnum = ANY (i.indkey::int2[]) THEN 'NO' ELSE 'YES' END
    AS is_nullable,
  coalesce(nullif(split_part(d.description, E'\t', 3), ''), format_type(a.atttypid, NULL))
    AS data_type,
  nullif(split_part(d.description, E'\t', 4), '')::int AS character_maximum_length,
  nullif(split_part(d.description, E'\t', 4), '')::int AS character_octet_length,
  nullif(split_part(d.description, E'\t', 5), '')::int AS numeric_precision,
  nullif(split_part(d.description, E'\t', 6), '')::int AS numeric_precision_radix,
  nullif(split_part(d.description, E'\t', 7), '')::int AS numeric_scale,
  nullif(split_part(d.description, E'\t', 8), '')::int AS datetime_precision
FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped
LEFT JOIN pg_description d ON d.objoid = c.oid AND d.classoid = 'pg_class'::regclass
  AND d.objsubid = a.attnum
LEFT JOIN pg_attrdef df ON df.adrelid = c.oid AND df.adnum = a.attnum
LEFT JOIN pg_index i ON i.indrelid = c.oid AND (i.indisprimary OR (i.indisunique
  AND i.indexrelid = to_regclass(quote_ident(c.relname || '_pkey'))))
WHERE c.relnamespace = current_schema()::regnamespace AND c.relkind IN ('r', 'v', 'p')
  AND c.relname NOT LIKE 'tekal\_%' AND NOT (a.attname = 'rowid' AND d.description IS NULL)
)sql";

std::string Literal(std::string_view s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// The server's name of a table or column written by the program: folded to lower case.
std::string ServerId(std::string_view name) {
    std::string out = "\"";
    for (char c : Lower(name)) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// The declared type of a column without one of ours, from the server's own.
std::string DeclaredFromServer(std::string_view type) {
    const std::string t = Lower(type);
    auto starts = [&](const char* p) { return t.rfind(p, 0) == 0; };
    if (starts("character varying")) return "varchar" + t.substr(17);
    if (starts("character") || starts("bpchar")) return "varchar";
    if (starts("timestamp") || t == "date") return "datetime";
    if (t == "integer") return "int";
    if (t == "double precision") return "float";
    if (t == "boolean") return "bit";
    if (t == "bytea") return "image";
    return t;
}

// The comment of a column: its name, declared type and the catalogue's view of it.
std::string ColumnComment(const std::string& name, const std::string& declared) {
    const FieldInfo f = DescribeDeclType(declared);
    std::string type;
    for (char c : declared) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') break;
        type += c;
    }
    const bool numeric = f.kind == Kind::Decimal || f.kind == Kind::Int16 ||
                         f.kind == Kind::Int32 || f.kind == Kind::Int64 || f.kind == Kind::UInt8 ||
                         f.kind == Kind::Double || f.kind == Kind::Single ||
                         f.kind == Kind::Currency;
    const bool text = f.kind == Kind::Text || f.kind == Kind::Char || f.kind == Kind::Blob;
    auto num = [](long n) { return std::to_string(n); };
    return name + '\t' + declared + '\t' + type + '\t' + (text ? num(f.definedSize) : "") + '\t' +
           (numeric ? num(f.precision) : "") + '\t' + (numeric ? "10" : "") + '\t' +
           (numeric ? num(f.kind == Kind::Decimal ? f.scale : (f.kind == Kind::Currency ? 4 : 0))
                    : "") +
           '\t' + (f.kind == Kind::Date ? num(f.scale) : "");
}

}  // namespace

void ServerEngine::CreateLayerObjects(bool tables) {
    if (tables) Exec(kLayerTables);
    Exec(kLayerDefinitions);
    Exec((std::string("COMMENT ON VIEW tekal_information_columns IS ") + Literal(kLayerMark))
             .c_str());
}

void ServerEngine::Initialize(Connection& conn, const DatabaseInitializer& init, bool first) {
    if (!first) {
        if (init) init(conn, false);
        return;
    }
    Exec("BEGIN");
    try {
        Exec(kSchemaLock);
        PGresult* r = Query(
            "SELECT to_regclass('tekal_layer') IS NULL, coalesce(obj_description("
            "to_regclass('tekal_information_columns'), 'pg_class'), '')");
        const bool created = std::string_view(PQgetvalue(r, 0, 0)) == "t";
        const bool current = std::string_view(PQgetvalue(r, 0, 1)) == kLayerMark;
        PQclear(r);
        // An office's database made by another version gets this one's definitions.
        if (created || !current) CreateLayerObjects(created);
        if (init) init(conn, created);
        Exec("COMMIT");
    } catch (...) {
        if (InTransaction()) Quietly("ROLLBACK");
        throw;
    }
}

Result ServerEngine::RunDdl(Prepared& p) {
    const ServerDdl& d = p.st.ddl;
    std::string sql = p.st.text;
    if (d.kind == ServerDdl::CreateTable)
        sql += ";\nCOMMENT ON TABLE " + ServerId(d.table) + " IS " + Literal(d.table);
    if (d.kind == ServerDdl::CreateTable || d.kind == ServerDdl::AddColumn)
        for (const auto& c : d.columns)
            sql += ";\nCOMMENT ON COLUMN " + ServerId(d.table) + "." + ServerId(c.name) + " IS " +
                   Literal(ColumnComment(c.name, c.declared));
    if (d.kind == ServerDdl::RenameTable) {
        sql += ";\nCOMMENT ON TABLE " + ServerId(d.newName) + " IS " + Literal(d.newName);
        // The key's index keeps the table's name, by which the catalogue finds a key over
        // columns that take Null.
        sql += ";\nALTER INDEX IF EXISTS " + ServerId(d.table + "_pkey") + " RENAME TO " +
               ServerId(d.newName + "_pkey");
    }
    sql += ";\nUPDATE tekal_layer SET schema_version = schema_version + 1";
    const bool inTx = InTransaction();
    if (inTx) sql = "SAVEPOINT tekal_statement;\n" + sql + ";\nRELEASE tekal_statement";
    PGresult* error = Simple(sql);
    if (PQresultStatus(error) != PGRES_FATAL_ERROR) {
        PQclear(error);
        error = nullptr;
    }
    catalogueVersion_ = -1;
    dirty_ = true;
    Wrote(true);
    if (error) {
        if (inTx) Quietly("ROLLBACK TO SAVEPOINT tekal_statement; RELEASE tekal_statement");
        FailResult(error, &p);
    }
    Result r;
    r.affected = 0;
    return r;
}

void ServerEngine::LoadCatalogue() {
    PGresult* r = Query(
        // The table's comment joined, and the tables others' writes reach read once as sets:
        // a function or a subquery for each column makes a new session's first look 6x slower.
        "SELECT c.oid::int8, a.attnum, c.relname, coalesce(td.description, ''),"
        " a.attname, coalesce(d.description, ''), format_type(a.atttypid, a.atttypmod),"
        " coalesce((SELECT k.n::int FROM unnest(i.indkey::int2[]) WITH ORDINALITY AS k(att, n)"
        " WHERE k.att = a.attnum), 0), (SELECT schema_version FROM tekal_layer), a.attnotnull,"
        " c.relkind = 'v', c.relhasrules OR c.oid IN (SELECT f.confrelid FROM pg_constraint f)"
        " OR c.oid IN (SELECT g.tgrelid FROM pg_trigger g WHERE NOT g.tgisinternal)"
        " FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT"
        " a.attisdropped LEFT JOIN pg_description td ON td.objoid = c.oid AND td.classoid ="
        " 'pg_class'::regclass AND td.objsubid = 0"
        " LEFT JOIN pg_description d ON d.objoid = c.oid AND d.classoid ="
        " 'pg_class'::regclass AND d.objsubid = a.attnum LEFT JOIN pg_index i ON i.indrelid ="
        " c.oid AND (i.indisprimary OR (i.indisunique AND i.indexrelid ="
        " to_regclass(quote_ident(c.relname || '_pkey')))) WHERE c.relnamespace ="
        " current_schema()::regnamespace AND"
        " c.relkind IN ('r', 'v', 'p') ORDER BY 1, 2");
    ResultGuard guard{r};
    tables_.clear();
    tableIds_.clear();
    keys_.clear();
    missing_.clear();
    for (int i = 0; i < PQntuples(r); ++i) {
        const unsigned id = static_cast<unsigned>(std::atoll(PQgetvalue(r, i, 0)));
        const size_t att = static_cast<size_t>(std::atol(PQgetvalue(r, i, 1)));
        Table& t = tables_[id];
        if (t.name.empty()) {
            const std::string declared = PQgetvalue(r, i, 3);
            t.name = declared.empty() ? std::string(PQgetvalue(r, i, 2)) : declared;
            tableIds_[Lower(t.name)] = id;
            tableIds_[PQgetvalue(r, i, 2)] = id;
            t.view = std::string_view(PQgetvalue(r, i, 10)) == "t";
            t.writesOthers = std::string_view(PQgetvalue(r, i, 11)) == "t";
        }
        if (t.columns.size() < att) t.columns.resize(att);
        Column& c = t.columns[att - 1];
        c.table = t.name;
        const std::string comment = PQgetvalue(r, i, 5);
        const size_t tab1 = comment.find('\t');
        if (tab1 != std::string::npos) {
            c.name = comment.substr(0, tab1);
            const size_t tab2 = comment.find('\t', tab1 + 1);
            c.declared = comment.substr(
                tab1 + 1, tab2 == std::string::npos ? std::string::npos : tab2 - tab1 - 1);
        } else {
            c.name = PQgetvalue(r, i, 4);
            c.declared = DeclaredFromServer(PQgetvalue(r, i, 6));
        }
        c.key = std::atoi(PQgetvalue(r, i, 7));
        c.notNull = std::string_view(PQgetvalue(r, i, 9)) == "t";
        c.hidden = tab1 == std::string::npos && c.name == "rowid";
        schemaVersion_ = std::atol(PQgetvalue(r, i, 8));
    }
    catalogueVersion_ = schemaVersion_ < 0 ? 0 : schemaVersion_;
    // Prepared queries describe their fields anew.
}

const ServerEngine::Table* ServerEngine::TableOf(const std::string& name) {
    if (name.empty()) return nullptr;
    if (catalogueVersion_ < 0) {
        try {
            LoadCatalogue();
        } catch (const rt::Error&) {
            return nullptr;
        }
    }
    return Held(Lower(name));
}

const ServerEngine::Table* ServerEngine::Held(const std::string& lower) const {
    auto id = tableIds_.find(lower);
    if (id == tableIds_.end()) return nullptr;
    auto t = tables_.find(id->second);
    return t == tables_.end() ? nullptr : &t->second;
}

const std::vector<std::pair<std::string, std::string>>& ServerEngine::KeyColumns(
    const std::string& table) {
    Schema();  // the catalogue as the server now has it
    const std::string key = Lower(table);
    auto it = keys_.find(key);
    if (it != keys_.end()) return it->second;
    std::vector<std::pair<std::string, std::string>> out;
    if (const Table* t = TableOf(table)) {
        std::vector<const Column*> cols;
        for (const Column& c : t->columns)
            if (c.key > 0) cols.push_back(&c);
        std::sort(cols.begin(), cols.end(),
                  [](const Column* a, const Column* b) { return a->key < b->key; });
        for (const Column* c : cols) {
            // A generated whole-number key is declared "integer", as the embedded file's.
            out.emplace_back(c->name,
                             rt::UCase(c->declared) == "INTEGER" ? "INTEGER" : c->declared);
        }
    }
    return keys_[key] = std::move(out);
}

std::optional<std::string> ServerEngine::FindTable(const std::string& name) {
    Schema();
    if (const Table* t = TableOf(name)) return t->name;
    return std::nullopt;
}

std::optional<std::string> ServerEngine::FindColumn(const std::string& table,
                                                    const std::string& column) {
    Schema();
    if (const Table* t = TableOf(table))
        for (const Column& c : t->columns)
            if (!c.name.empty() && !c.hidden && EqualsNoCase(c.name, column)) return c.name;
    return std::nullopt;
}

}  // namespace ado::detail
