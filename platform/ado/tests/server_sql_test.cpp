// The statements of the embedded engine's dialect as the database server takes them.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "../src/server_sql.h"

namespace {

using ado::detail::ServerDdl;
using ado::detail::ToServerSql;

// One statement and the exact text expected for it. The rows are separate inputs to the same
// function, so a row can be added or moved without touching the others.
struct TextCase {
    // Names the rule the row is about; it is the trace text, so a failure shows which of the many
    // rows broke.
    const char* what;
    // Written as a C++ literal, so a quoted name needs escaped quotes and a line break is a real
    // character of the statement: the comment in "-- why ?\n" ends there.
    const char* in;
    // Compared character for character. Keywords, names and blanks that need no change must come
    // out as they went in, so "COLLATE nocase" written as "collate nocase" is expected as "collate
    // tekal_ci", with the small "collate" kept.
    const char* out;
    // The highest parameter number, not the count of question marks. In "SELECT ?, ?5, ?, ?2" the
    // first mark takes 1, the bare one after ?5 takes 5 + 1 = 6, and ?2 names 2, so four marks
    // give 6. "iddt = ?2, x = ?2 WHERE iddt = ?1" has three marks and gives 2. Marks inside
    // literals and comments do not count.
    int parameters;
};

// Clauses the rewrite adds have fixed places. ON CONFLICT DO NOTHING goes before RETURNING and
// before a trailing "--" comment, which would otherwise swallow it. A group's ORDER BY goes after
// HAVING and before LIMIT, FOR UPDATE after LIMIT, and all of them before a closing semicolon. The
// added ORDER BY repeats the group expressions in their rewritten form, so LEN(A) appears there as
// length(rtrim(A)). Subqueries, compound selects, DISTINCT selects and selects already ordered get
// none; with DISTINCT the server would refuse to order by a B that is not selected.
const TextCase kTextCases[] = {
    // Parameters, and what looks like one in literals and comments.
    {"parameters in order", "SELECT * FROM PAY WHERE CPAY = ? AND LPAYNAT = ?",
     "SELECT * FROM PAY WHERE CPAY = $1 AND LPAYNAT = $2", 2},
    {"literals and comments are kept",
     "UPDATE T SET A = ?/* ? IS ? */ WHERE B = 'it''s ? LIKE x' AND C = ? -- why ?\n",
     "UPDATE T SET A = $1/* ? IS ? */ WHERE B = 'it''s ? LIKE x' AND C = $2 -- why ?\n", 2},
    {"a parameter next to a word", "SELECT ?AS N FROM T WHERE A=?",
     "SELECT $1 AS N FROM T WHERE A=$2", 2},
    {"numbered parameters", "UPDATE BUL SET iddt = ?2, x = ?2 WHERE iddt = ?1",
     "UPDATE BUL SET iddt = $2, x = $2 WHERE iddt = $1", 2},
    {"a bare parameter after a numbered one", "SELECT ?, ?5, ?, ?2", "SELECT $1, $5, $6, $2", 6},
    {"blanks and line breaks kept", "SELECT\tA\n  FROM T\r\n WHERE B =\t?",
     "SELECT\tA\n  FROM T\r\n WHERE B =\t$1", 1},
    // Quoted names.
    {"quoted names folded",
     "SELECT \"Total\", [My Col], T.\"A\"\"b\", [a\"b] FROM [Pay] WHERE \"X\" = 1",
     "SELECT \"total\", \"my col\", T.\"a\"\"b\", \"a\"\"b\" FROM \"pay\" WHERE \"x\" = 1", 0},
    {"double quotes inside a literal", "SELECT '\"Q\"' FROM T", "SELECT '\"Q\"' FROM T", 0},
    // Collations.
    {"collations",
     "SELECT A FROM T WHERE A = B COLLATE TEXT_CI AND C = D collate nocase AND S > ? COLLATE "
     "TEKAL_DEC AND E < F COLLATE BINARY",
     "SELECT A FROM T WHERE A = B COLLATE tekal_ci AND C = D collate tekal_ci AND S > $1 AND E < F "
     "COLLATE \"C\"",
     1},
    {"another collation left as written", "SELECT A FROM T WHERE A = B COLLATE \"de_DE\"",
     "SELECT A FROM T WHERE A = B COLLATE \"de_DE\"", 0},
    // LIKE and its pattern.
    {"LIKE with ESCAPE", "SELECT LPOR FROM POR WHERE LPOR LIKE ? ESCAPE '!'",
     "SELECT LPOR FROM POR WHERE LPOR ILIKE $1 COLLATE \"C\" ESCAPE '!'", 1},
    {"NOT LIKE before a concatenation", "SELECT A FROM T WHERE A NOT LIKE 'x%' || B",
     "SELECT A FROM T WHERE A NOT ILIKE 'x%' COLLATE \"C\" || B", 0},
    {"LIKE a numbered parameter", "SELECT A FROM T WHERE A LIKE ?1 AND B NOT LIKE ?2 || '%'",
     "SELECT A FROM T WHERE A ILIKE $1 COLLATE \"C\" AND B NOT ILIKE $2 COLLATE \"C\" || '%'", 2},
    {"LIKE a dotted name", "SELECT A FROM T, U WHERE A like U.B AND C = 1",
     "SELECT A FROM T, U WHERE A ILIKE U.B COLLATE \"C\" AND C = 1", 0},
    {"LIKE a call with nested parentheses",
     "SELECT A FROM T WHERE A LIKE upper(substr(B, 1, (2))) AND C = 1",
     "SELECT A FROM T WHERE A ILIKE upper(substr(B, 1, (2))) COLLATE \"C\" AND C = 1", 0},
    {"LIKE a parenthesised group", "SELECT A FROM T WHERE (A LIKE ((? || '%')) OR B)",
     "SELECT A FROM T WHERE (A ILIKE (($1 || '%')) COLLATE \"C\" OR B)", 1},
    {"LIKE a CASE", "SELECT A FROM T WHERE A LIKE CASE WHEN B THEN 'x' ELSE 'y' END AND C",
     "SELECT A FROM T WHERE A ILIKE CASE WHEN B THEN 'x' ELSE 'y' END COLLATE \"C\" AND C", 0},
    {"the pattern's own collation", "SELECT A FROM T WHERE A LIKE ? COLLATE NOCASE",
     "SELECT A FROM T WHERE A ILIKE $1 COLLATE \"C\"", 1},
    {"the operand's own collation",
     "SELECT A FROM T WHERE A COLLATE BINARY NOT LIKE ? OR B COLLATE TEXT_CI LIKE 'x'",
     "SELECT A FROM T WHERE A NOT ILIKE $1 COLLATE \"C\" OR B ILIKE 'x' COLLATE \"C\"", 1},
    {"LIKE in a literal or comment", "SELECT 'a LIKE b' FROM T -- LIKE c\nWHERE 1",
     "SELECT 'a LIKE b' FROM T -- LIKE c\nWHERE 1", 0},
    // IS.
    {"IS with values",
     "SELECT A FROM T WHERE A IS ? AND B IS NOT ? AND H IS 'x' AND I IS NOT (J + 1)",
     "SELECT A FROM T WHERE A IS NOT DISTINCT FROM $1 AND B IS DISTINCT FROM $2 AND H IS NOT "
     "DISTINCT FROM 'x' AND I IS DISTINCT FROM (J + 1)",
     2},
    {"IS that the server has",
     "SELECT A FROM T WHERE C IS NULL AND D IS NOT NULL AND E IS TRUE AND E IS NOT FALSE AND E "
     "IS UNKNOWN AND F IS NOT DISTINCT FROM G AND F IS DISTINCT FROM G",
     "SELECT A FROM T WHERE C IS NULL AND D IS NOT NULL AND E IS TRUE AND E IS NOT FALSE AND E "
     "IS UNKNOWN AND F IS NOT DISTINCT FROM G AND F IS DISTINCT FROM G",
     0},
    // Functions.
    {"functions",
     "SELECT STDEV(A), var(B), Len (C), ISNULL(D, 0), ifnull(E, ''), GETDATE(), getdate ( ) FROM T",
     "SELECT tekal_digits15(stddev_samp(CAST(A AS numeric(1000,40)))), "
     "tekal_digits15(var_samp(CAST(B AS numeric(1000,40)))), length (rtrim(C)), coalesce(D, 0), "
     "coalesce(E, ''), "
     "LOCALTIMESTAMP(0), LOCALTIMESTAMP(0) FROM T",
     0},
    {"function names without a call", "SELECT LEN, VAR, U.LEN(x) FROM T WHERE A ISNULL",
     "SELECT LEN, VAR, U.LEN(x) FROM T WHERE A ISNULL", 0},
    {"table information", "SELECT name, dflt_value FROM pragma_table_info(?)",
     "SELECT name, dflt_value FROM tekal_table_info($1)", 1},
    // INSERT OR IGNORE.
    {"INSERT OR IGNORE", "INSERT OR IGNORE INTO PTR (ctpt, aptr) VALUES ('A', 1)",
     "INSERT INTO PTR (ctpt, aptr) VALUES ('A', 1) ON CONFLICT DO NOTHING", 0},
    {"INSERT OR IGNORE with RETURNING", "insert or ignore into T (A) VALUES (?) RETURNING A",
     "insert into T (A) VALUES ($1) ON CONFLICT DO NOTHING RETURNING A", 1},
    {"INSERT OR IGNORE before a comment",
     "INSERT OR IGNORE INTO T SELECT A FROM U WHERE B LIKE ? -- copy\n",
     "INSERT INTO T SELECT A FROM U WHERE B ILIKE $1 COLLATE \"C\" ON CONFLICT DO NOTHING -- "
     "copy\n",
     1},
    // The catalogue.
    {"the catalogue's columns",
     "SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = ?",
     "SELECT COLUMN_NAME FROM tekal_information_columns WHERE TABLE_NAME = $1", 1},
    {"the catalogue's columns in any case", "SELECT * FROM information_schema . \"Columns\"",
     "SELECT * FROM tekal_information_columns", 0},
    {"other catalogue views", "SELECT * FROM INFORMATION_SCHEMA.TABLES",
     "SELECT * FROM INFORMATION_SCHEMA.TABLES", 0},
    // PRAGMA user_version.
    {"reading the version", "PRAGMA user_version", "SELECT user_version FROM tekal_layer", 0},
    {"writing the version", "pragma USER_VERSION = 12345",
     "UPDATE tekal_layer SET user_version = 12345", 0},
    {"writing the version in parentheses", "PRAGMA user_version(7);",
     "UPDATE tekal_layer SET user_version = 7", 0},
    // Where nulls sort.
    {"nulls sort first going up and last going down",
     "SELECT A FROM T ORDER BY A, B DESC, C ASC, D DESC NULLS FIRST LIMIT 1",
     "SELECT A FROM T ORDER BY A NULLS FIRST, B DESC NULLS LAST, C ASC NULLS FIRST, D DESC NULLS "
     "FIRST LIMIT 1",
     0},
    {"nulls in a subquery and a window",
     "SELECT (SELECT B FROM U ORDER BY B DESC LIMIT 1) AS X, row_number() OVER (PARTITION BY A "
     "ORDER BY C) FROM T ORDER BY 1",
     "SELECT (SELECT B FROM U ORDER BY B DESC NULLS LAST LIMIT 1) AS X, row_number() OVER "
     "(PARTITION BY A ORDER BY C NULLS FIRST) FROM T ORDER BY 1 NULLS FIRST",
     0},
    {"nulls after other rewrites",
     "SELECT A FROM T ORDER BY S COLLATE TEKAL_DEC DESC, A COLLATE NOCASE, \"B\", C LIKE 'x%'",
     "SELECT A FROM T ORDER BY S DESC NULLS LAST, A COLLATE tekal_ci NULLS FIRST, \"b\" NULLS "
     "FIRST, C ILIKE 'x%' COLLATE \"C\" NULLS FIRST",
     0},
    // Groups in the order of their expressions, as the embedded engine gives them.
    {"groups in order", "SELECT count(*), lptrnat FROM ptr WHERE cptrnat = ? GROUP BY lptrnat",
     "SELECT count(*), lptrnat FROM ptr WHERE cptrnat = $1 GROUP BY lptrnat ORDER BY lptrnat "
     "NULLS FIRST",
     1},
    {"groups in order after HAVING, before LIMIT, with the expressions rewritten",
     "SELECT LEN(A), [B] FROM T GROUP BY LEN(A), [B] COLLATE NOCASE HAVING count(*) > ? LIMIT 1",
     "SELECT length(rtrim(A)), \"b\" FROM T GROUP BY length(rtrim(A)), \"b\" COLLATE tekal_ci "
     "HAVING count(*) > $1 ORDER BY length(rtrim(A)) NULLS FIRST, \"b\" COLLATE tekal_ci NULLS "
     "FIRST LIMIT 1",
     1},
    {"groups an insert reads in order",
     "INSERT INTO S (A, N) SELECT A, count(*) FROM T GROUP BY A;",
     "INSERT INTO S (A, N) SELECT A, count(*) FROM T GROUP BY A ORDER BY A NULLS FIRST;", 0},
    {"groups already ordered", "SELECT A FROM T GROUP BY A ORDER BY A DESC",
     "SELECT A FROM T GROUP BY A ORDER BY A DESC NULLS LAST", 0},
    {"groups of a compound select", "SELECT A FROM T GROUP BY A UNION SELECT B FROM U",
     "SELECT A FROM T GROUP BY A UNION SELECT B FROM U", 0},
    {"groups of a DISTINCT select", "SELECT DISTINCT A FROM T GROUP BY A, B",
     "SELECT DISTINCT A FROM T GROUP BY A, B", 0},
    {"groups in subqueries",
     "SELECT X FROM (SELECT A AS X FROM T GROUP BY A) WHERE X IN (SELECT B FROM U GROUP BY B)",
     "SELECT X FROM (SELECT A AS X FROM T GROUP BY A) WHERE X IN (SELECT B FROM U GROUP BY B)", 0},
    // Table hints: update locks held to the end of the transaction.
    {"an update lock", "SELECT IDDT, CDDTTEKALID FROM DDT WITH(UPDLOCK) WHERE IDDTEXT = ?",
     "SELECT IDDT, CDDTTEKALID FROM DDT WHERE IDDTEXT = $1 FOR UPDATE", 1},
    {"hints after aliases, the lock after LIMIT",
     "SELECT A FROM T x WITH (UPDLOCK, ROWLOCK) JOIN U WITH (rowlock) ON 1 ORDER BY A LIMIT 1;",
     "SELECT A FROM T x JOIN U ON 1 ORDER BY A NULLS FIRST LIMIT 1 FOR UPDATE;", 0},
    {"a row lock alone", "SELECT A FROM T WITH (ROWLOCK)", "SELECT A FROM T", 0},
    {"WITH that is no hint", "WITH C AS (SELECT 1) SELECT * FROM C WITH (NOLOCK)",
     "WITH C AS (SELECT 1) SELECT * FROM C WITH (NOLOCK)", 0},
    // The layer's own check of a char value in a batch write: exact, blanks at the end aside.
    {"a char value compared exactly",
     "UPDATE T SET A = ? WHERE \"K\" IS ? AND rtrim(\"C\", ' ') IS rtrim(?, ' ') COLLATE BINARY",
     "UPDATE T SET A = $1 WHERE \"k\" IS NOT DISTINCT FROM $2 AND rtrim(\"c\", ' ') IS NOT "
     "DISTINCT FROM rtrim($3, ' ') COLLATE \"C\"",
     3},
    // Schema statements.
    {"an index", "CREATE INDEX IF NOT EXISTS PTR_CPTRNAT ON PTR (ctpt, cptrnat)",
     "CREATE INDEX IF NOT EXISTS PTR_CPTRNAT ON PTR (ctpt, cptrnat)", 0},
};

// A wrong text or count is a non-fatal failure, so the rows after it still run. An exception from
// the rewrite is different: it leaves the loop, the framework fails the test, and the remaining
// rows go unchecked.
TEST(ServerSqlTest, RewritesEachStatement) {
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(c.what);
        // The rewrite needs the statement alone, without a connection, so these rows run with no
        // server. They also fix how far a rule reaches: LEN and VAR change only as calls, while a
        // bare LEN is a column and U.LEN(x) belongs to a schema, and both stay as written.
        const auto st = ToServerSql(c.in);
        // Two rewrites are easy to misread here. "A IS ?" becomes IS NOT DISTINCT FROM and "B IS
        // NOT ?" becomes IS DISTINCT FROM, so the NOT changes sides while the meaning stays. LIKE
        // becomes ILIKE with COLLATE "C" placed right after the pattern's first operand, as in
        // 'x%' COLLATE "C" || B, so the end of a call, a group or a CASE has to be found first. A
        // collation already on either side is dropped, because the server refuses two different
        // explicit collations in one comparison.
        EXPECT_EQ(st.text, c.out);
        // Checked apart from the text, since a text with the right $ numbers could still come with
        // a wrong count, as when one number is used twice.
        EXPECT_EQ(st.parameters, c.parameters);
    }
}

// A schema statement with both results expected of it: the text for the server, and the
// description of what it changes. The two differ on purpose, since the text holds the server's
// types and folded names while the description keeps what the statement declared.
struct DdlCase {
    const char* in;
    const char* out;
    // Other stands for schema statements described by their kind alone, such as those on indexes
    // and views; None is for a statement that changes no schema, such as a SELECT.
    ServerDdl::Kind kind;
    // The name without its quotes but in its written case: [Tx] gives Tx here, although the text
    // for the server says "tx". It is empty for Other, even where an index names its table.
    const char* table;
    // Filled for a rename only: tekal_rebuild_DDT is then the table and DDT the new name.
    const char* newName;
    // The declared type is in small letters, without blanks inside or what follows it: "numeric(
    // 15, 2 )" gives numeric(15,2), and "varchar(3) COLLATE TEXT_CI NOT NULL" gives varchar(3).
    // The length survives only here, as the server's column is a plain bpchar or text. Table
    // constraints such as UNIQUE (A) add no entry.
    std::vector<std::pair<std::string, std::string>> columns;  // name, declared
    // True where a rowid column is added because the table declares no primary key; a UNIQUE
    // constraint does not count as one. WITHOUT ROWID suppresses it, as in the [Tx] row. It comes
    // last with a default so that the rows without it can leave it out.
    bool hiddenRowid = false;
};

// The rows hold the rules for keys. A primary key on the server makes its columns NOT NULL, so a
// key over a column that may be null becomes a UNIQUE constraint named as the server would name
// the key: P with a nullable B gets "p_pkey". With A and B both NOT NULL the key stays as written.
// A lone "integer PRIMARY KEY" becomes an identity column instead, while "int PRIMARY KEY" does
// not and follows the rule for nullable columns.
const DdlCase kDdlCases[] = {
    {"CREATE TABLE PAY (CPAY varchar(3) COLLATE TEXT_CI NOT NULL PRIMARY KEY, LPAYNAT "
     "varchar(40), CODE char(4), NOTE text COLLATE TEXT_CI, D datetime, S smalldatetime, B bit, "
     "TI tinyint, F float, R real, M money, IM image, VB varbinary(16), BL blob, I int, N "
     "numeric( 15, 2 ), DE decimal(9,4), SI smallint, BI bigint, PRIMARY KEY (CPAY, CODE), "
     "UNIQUE (LPAYNAT), CHECK (I > 0), FOREIGN KEY (CODE) REFERENCES U (C))",
     "CREATE TABLE PAY (CPAY bpchar COLLATE tekal_ci NOT NULL PRIMARY KEY, LPAYNAT text, CODE "
     "bpchar, NOTE bpchar COLLATE tekal_ci, D timestamp(0), S timestamp(0), B smallint, TI "
     "smallint, F double precision, R real, M numeric(19,4), IM bytea, VB bytea, BL bytea, I "
     "int, N numeric( 15, 2 ), DE decimal(9,4), SI smallint, BI bigint, CONSTRAINT \"pay_pkey\" "
     "UNIQUE (CPAY, CODE), UNIQUE (LPAYNAT), CHECK (I > 0), FOREIGN KEY (CODE) REFERENCES U (C))",
     ServerDdl::CreateTable,
     "PAY",
     "",
     {{"CPAY", "varchar(3)"},
      {"LPAYNAT", "varchar(40)"},
      {"CODE", "char(4)"},
      {"NOTE", "text"},
      {"D", "datetime"},
      {"S", "smalldatetime"},
      {"B", "bit"},
      {"TI", "tinyint"},
      {"F", "float"},
      {"R", "real"},
      {"M", "money"},
      {"IM", "image"},
      {"VB", "varbinary(16)"},
      {"BL", "blob"},
      {"I", "int"},
      {"N", "numeric(15,2)"},
      {"DE", "decimal(9,4)"},
      {"SI", "smallint"},
      {"BI", "bigint"}}},
    {"CREATE TABLE IF NOT EXISTS [Tx] (\"Ab\" nvarchar(5) COLLATE TEXT_CI, B nchar(2) COLLATE "
     "TEXT_CI, C ntext, D NCHAR(1), E varchar(9) COLLATE NOCASE, F char(3) COLLATE BINARY) "
     "WITHOUT ROWID",
     "CREATE TABLE IF NOT EXISTS \"tx\" (\"ab\" bpchar COLLATE tekal_ci, B bpchar COLLATE "
     "tekal_ci, C text, D bpchar, E text COLLATE tekal_ci, F bpchar COLLATE \"C\")",
     ServerDdl::CreateTable,
     "Tx",
     "",
     {{"Ab", "nvarchar(5)"},
      {"B", "nchar(2)"},
      {"C", "ntext"},
      {"D", "nchar(1)"},
      {"E", "varchar(9)"},
      {"F", "char(3)"}}},
    {"CREATE TABLE K (ID integer PRIMARY KEY, V int)",
     "CREATE TABLE K (ID integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, V int)",
     ServerDdl::CreateTable,
     "K",
     "",
     {{"ID", "integer"}, {"V", "int"}}},
    {"CREATE TABLE K (ID INTEGER PRIMARY KEY AUTOINCREMENT)",
     "CREATE TABLE K (ID integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY)",
     ServerDdl::CreateTable,
     "K",
     "",
     {{"ID", "integer"}}},
    {"CREATE TABLE MRK (IDDT varchar(16) COLLATE TEXT_CI NOT NULL, NART varchar(4), VALOR int)",
     "CREATE TABLE MRK (IDDT bpchar COLLATE tekal_ci NOT NULL, NART text, VALOR int, rowid "
     "bigint GENERATED BY DEFAULT AS IDENTITY)",
     ServerDdl::CreateTable,
     "MRK",
     "",
     {{"IDDT", "varchar(16)"}, {"NART", "varchar(4)"}, {"VALOR", "int"}},
     true},
    {"CREATE TABLE U (A int,\n  UNIQUE (A),\n  CHECK (A > 0)\n)",
     "CREATE TABLE U (A int,\n  UNIQUE (A),\n  CHECK (A > 0), rowid bigint GENERATED BY DEFAULT AS "
     "IDENTITY\n)",
     ServerDdl::CreateTable,
     "U",
     "",
     {{"A", "int"}},
     true},
    {"CREATE TABLE P (A int NOT NULL, B int NOT NULL, CONSTRAINT PK_P PRIMARY KEY (A, B))",
     "CREATE TABLE P (A int NOT NULL, B int NOT NULL, CONSTRAINT PK_P PRIMARY KEY (A, B))",
     ServerDdl::CreateTable,
     "P",
     "",
     {{"A", "int"}, {"B", "int"}}},
    // A key over a column that takes Null: a unique key named as the server's key.
    {"CREATE TABLE P (A int NOT NULL, B int, CONSTRAINT PK_P PRIMARY KEY (A, B))",
     "CREATE TABLE P (A int NOT NULL, B int, CONSTRAINT \"p_pkey\" UNIQUE (A, B))",
     ServerDdl::CreateTable,
     "P",
     "",
     {{"A", "int"}, {"B", "int"}}},
    {"CREATE TABLE K (ID int PRIMARY KEY, J integer)",
     "CREATE TABLE K (ID int CONSTRAINT \"k_pkey\" UNIQUE, J integer)",
     ServerDdl::CreateTable,
     "K",
     "",
     {{"ID", "int"}, {"J", "integer"}}},
    {"ALTER TABLE DDT ADD COLUMN CDDTX varchar(5) COLLATE TEXT_CI",
     "ALTER TABLE DDT ADD COLUMN CDDTX bpchar COLLATE tekal_ci",
     ServerDdl::AddColumn,
     "DDT",
     "",
     {{"CDDTX", "varchar(5)"}}},
    {"ALTER TABLE DDT ADD DDDTX datetime",
     "ALTER TABLE DDT ADD DDDTX timestamp(0)",
     ServerDdl::AddColumn,
     "DDT",
     "",
     {{"DDDTX", "datetime"}}},
    {"ALTER TABLE tekal_rebuild_DDT RENAME TO DDT",
     "ALTER TABLE tekal_rebuild_DDT RENAME TO DDT",
     ServerDdl::RenameTable,
     "tekal_rebuild_DDT",
     "DDT",
     {}},
    {"DROP TABLE IF EXISTS [Old]",
     "DROP TABLE IF EXISTS \"old\"",
     ServerDdl::DropTable,
     "Old",
     "",
     {}},
    {"DROP TABLE DDT", "DROP TABLE DDT", ServerDdl::DropTable, "DDT", "", {}},
    {"CREATE UNIQUE INDEX X ON T (A COLLATE TEXT_CI)",
     "CREATE UNIQUE INDEX X ON T (A COLLATE tekal_ci)",
     ServerDdl::Other,
     "",
     "",
     {}},
    {"CREATE VIEW V AS SELECT A FROM T",
     "CREATE VIEW V AS SELECT A FROM T",
     ServerDdl::Other,
     "",
     "",
     {}},
    {"DROP INDEX X", "DROP INDEX X", ServerDdl::Other, "", "", {}},
    {"DROP VIEW V", "DROP VIEW V", ServerDdl::Other, "", "", {}},
    {"SELECT A FROM T", "SELECT A FROM T", ServerDdl::None, "", "", {}},
};

// Each row checks text and description from the same call, so a change to the type mapping that
// also leaks into the declared types shows up here.
TEST(ServerSqlTest, SchemaStatementsTellWhatTheyChange) {
    for (const DdlCase& c : kDdlCases) {
        // The statement itself serves as the trace, as these rows carry no name.
        SCOPED_TRACE(c.in);
        const auto st = ToServerSql(c.in);
        EXPECT_EQ(st.text, c.out);
        EXPECT_EQ(st.ddl.kind, c.kind);
        EXPECT_EQ(st.ddl.table, c.table);
        EXPECT_EQ(st.ddl.newName, c.newName);
        // The reported columns are copied into plain pairs so that one comparison covers number,
        // order, names and types, and a failure prints both lists whole.
        std::vector<std::pair<std::string, std::string>> columns;
        for (const auto& col : st.ddl.columns) columns.emplace_back(col.name, col.declared);
        EXPECT_EQ(columns, c.columns);
        // The added rowid is told by this flag alone: for MRK the text ends with a rowid column,
        // yet the column list stops at VALOR.
        EXPECT_EQ(st.ddl.hiddenRowid, c.hiddenRowid);
    }
}

// A statement and the names its select list should yield, in the order of the list.
struct NamesCase {
    const char* in;
    // First the name in small letters, as the server reports it after folding, then the spelling
    // in the statement. "SUM(M.VALOR) AS "Total"" gives total and Total.
    std::vector<std::pair<std::string, std::string>> names;
};

// An item has an entry when it has an alias, with or without AS, or is a plain column, where the
// last part of a dotted name counts: P.LPTRNAT gives lptrnat. Unnamed expressions, constants and
// stars are left out, so positions in this list are not positions in the result. The outermost
// select counts, not a subquery or a WITH, and in a UNION the first select. When two names fold to
// the same one, as Dup and DUP do, the first spelling stays.
const NamesCase kNamesCases[] = {
    {"SELECT DISTINCT M.NART AS Nart, SUM(M.VALOR) AS \"Total\", P.LPTRNAT, count(*), 'A' "
     "marca, CASE WHEN X THEN 0 ELSE 1 END AS PARTE, CASE WHEN X THEN 0 END, *, T.*, "
     "(art.NartX), 1, a + b, Lower(x) lx, c IS NULL, [Sp Ace] FROM MRK M ORDER BY Nart",
     {{"nart", "Nart"},
      {"total", "Total"},
      {"lptrnat", "LPTRNAT"},
      {"marca", "marca"},
      {"parte", "PARTE"},
      {"nartx", "NartX"},
      {"lx", "lx"},
      {"sp ace", "Sp Ace"}}},
    {"SELECT ? AS Valor", {{"valor", "Valor"}}},
    {"SELECT (SELECT MAX(X) AS Q FROM U) AS Mx, A FROM T WHERE B = (SELECT C AS W FROM V)",
     {{"mx", "Mx"}, {"a", "A"}}},
    {"SELECT lpayabr AS Texto FROM pay UNION SELECT lprv AS other FROM PRV", {{"texto", "Texto"}}},
    {"WITH C AS (SELECT X AS Inner1 FROM U) SELECT Y AS Outer1 FROM C", {{"outer1", "Outer1"}}},
    {"SELECT A AS Dup, B AS DUP FROM T", {{"dup", "Dup"}}},
    {"UPDATE T SET A = 1", {}},
};

TEST(ServerSqlTest, NamesOfTheSelectList) {
    for (const NamesCase& c : kNamesCases) {
        SCOPED_TRACE(c.in);
        // A statement without a select list, such as the UPDATE, must give an empty list rather
        // than an error.
        EXPECT_EQ(ToServerSql(c.in).selectNames, c.names);
    }
}

// Refusals come as std::invalid_argument before anything could reach a server. They cover
// statements with no counterpart, parameter numbers out of range or run into a letter, a column
// without a type, and parentheses left open or closed once too often. "?2x" is refused although
// "?AS" is accepted, because the letters there follow a bare mark.
TEST(ServerSqlTest, RefusesWhatTheServerHasNoFormOf) {
    const struct {
        const char* in;
        // Part of the message is enough, but it has to match in case: "insert or abort" is
        // reported as "INSERT OR abort", with the fixed words in capitals and the statement's own
        // word as written.
        const char* message;  // a part of the text
    } cases[] = {
        {"INSERT OR REPLACE INTO T VALUES (1)", "INSERT OR REPLACE"},
        {"REPLACE INTO T VALUES (1)", "REPLACE INTO"},
        {"insert or abort into t values (1)", "INSERT OR abort"},
        {"PRAGMA table_info(DDT)", "PRAGMA table_info is not available on a database server"},
        {"PRAGMA journal_mode = WAL", "PRAGMA journal_mode is not available"},
        {"PRAGMA user_version = abc", "whole number"},
        {"SELECT ?0", "?0 is no parameter number"},
        {"SELECT ?99999", "?99999 is no parameter number"},
        {"SELECT ?2x", "?2x is no parameter number"},
        {"CREATE TABLE T (A, B int)", "The column A has no type"},
        {"CREATE TRIGGER X AFTER INSERT ON T BEGIN SELECT 1; END", "CREATE TRIGGER"},
        {"CREATE TABLE CCM (IDDT varchar(1", "parentheses of the statement do not match"},
        {"SELECT (A FROM T) WHERE B IN (1))", "parentheses of the statement do not match"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        // Only std::invalid_argument is caught. Any other exception type ends the loop and fails
        // the test, so the kind of the refusal is checked along with its text.
        try {
            ToServerSql(c.in);
            // Reached only when the call returned. It records the failure without throwing, so the
            // next statements are still tried.
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            // The whole message is printed when the expected part is missing, which shows whether
            // the statement was refused for another reason.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
