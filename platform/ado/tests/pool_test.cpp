// Sessions kept open between a Close and the next Open of the same connection text: the
// next user finds what a fresh connection finds, never another database's or process's.
#include <sqlite3.h>

#include <filesystem>
#include <functional>

#include "fixture.h"
#include "rt/folders.h"
#include "testsupport/process.h"

using namespace ado;
using adotest::ErrorOf;

// Closes connections and opens them again with the same text, then checks what the next user is
// given. The address of the engine session tells whether a session was reused, and queries show
// whether anything of the last user remains. The fixture's conn usually stays open beside them and
// serves as the other connection that changes tables. Further tests cover a child process and, for
// the embedded engine alone, the database file itself.
class PoolTest : public adotest::AdoTest {};
TEKAL_ON_BOTH_ENGINES(PoolTest);
// What the embedded file's sessions must do with the file itself.
class PoolFileTest : public adotest::AdoTest {};
// Embedded only, because these tests copy, rename and look for files on disk.
ADOTEST_ON(Embedded, PoolFileTest);

namespace {

namespace fs = std::filesystem;

fs::path PoolDatabaseFile() {
    return rt::folders::Data() / "TekalSQL.db";
}

// Takes the connection as an argument because these tests compare several, while the fixture's
// helpers use conn alone. The query must return a row with a number in its first column.
long PoolScalar(Connection& c, const std::string& sql) {
    return c.Execute(sql)->Fields()[0L].Value().ToLong();
}

void PoolExec(Connection& c, const std::string& sql) {
    c.Execute(sql, nullptr, adCmdText | adExecuteNoRecords);
}

// The text of AMT.AMOUNT of a row as the database holds it.
std::string StoredAmount(Connection& c, int id) {
    // Joining an empty text makes the engine itself turn the number into text, so the digits seen
    // are the stored ones and not the layer's reading of the column's scale.
    auto rs = c.Execute("SELECT AMOUNT || '' AS T FROM AMT WHERE ID = " + std::to_string(id));
    return rs->Eof() ? "(none)" : rs->Value("T").ToString();
}

}  // namespace

// `conn` stays open throughout, so the sessions closed meanwhile are kept for the next
// opening.
TEST_P(PoolTest, AKeptSessionStartsAsAFreshConnection) {
    {
        auto first = Open();
        // The address is kept only for comparison and is not followed after the Close.
        detail::Backend* session = &first->EngineRef();
        first->Close();
        auto next = Open();
        ASSERT_EQ(&next->EngineRef(), session) << "a plain close keeps its session";
    }
    // One connection runs leave and closes without tidying up; the next one opened runs check.
    struct Case {
        const char* name;
        std::function<void(Connection&)> leave;  // what the last user left behind
        std::function<void(Connection&)> check;  // what the next user finds
    };
    std::vector<Case> cases = {
        {"a transaction",
         [](Connection& c) {
             // The transaction is still open at the Close, so the row must be gone and the next
             // user must be outside any transaction.
             c.BeginTrans();
             PoolExec(c, "INSERT INTO PAY (CPAY) VALUES ('AR')");
         },
         [](Connection& c) {
             EXPECT_FALSE(c.InTransaction());
             EXPECT_EQ(PoolScalar(c, "SELECT COUNT(*) FROM PAY"), 0);
         }},
        {"a savepoint",
         [onServer = OnServer()](Connection& c) {
             // The embedded engine starts a transaction at a savepoint, the server only
             // takes one inside a transaction.
             if (onServer) c.BeginTrans();
             PoolExec(c, "SAVEPOINT LEFT_OVER");
             PoolExec(c, "INSERT INTO PAY (CPAY) VALUES ('AR')");
         },
         [](Connection& c) {
             EXPECT_FALSE(c.InTransaction());
             EXPECT_EQ(PoolScalar(c, "SELECT COUNT(*) FROM PAY"), 0);
             // The savepoint's name must be gone too; releasing it would succeed if the old
             // transaction were still there.
             EXPECT_THROW(PoolExec(c, "RELEASE LEFT_OVER"), rt::Error);
         }},
        {"a temporary table",
         [](Connection& c) { PoolExec(c, "CREATE TEMP TABLE SCRATCH (A int)"); },
         [](Connection& c) {
             EXPECT_EQ(ErrorOf([&] { c.Execute("SELECT * FROM SCRATCH"); }).Number(),
                       err::kNoTable);
         }},
    };
    // The rest in each engine's own SQL.
    const std::vector<Case> embedded = {
        {"a setting", [](Connection& c) { PoolExec(c, "PRAGMA case_sensitive_like = ON"); },
         [](Connection& c) {
             // SQLite's LIKE ignores the case of ASCII letters by default, so a setting left on
             // would give 0 here.
             EXPECT_EQ(PoolScalar(c, "SELECT CASE WHEN 'a' LIKE 'A' THEN 1 ELSE 0 END"), 1);
         }},
        {"an attached database",
         [](Connection& c) { PoolExec(c, "ATTACH DATABASE ':memory:' AS SIDE"); },
         [](Connection& c) {
             EXPECT_EQ(
                 PoolScalar(c, "SELECT COUNT(*) FROM pragma_database_list WHERE name = 'SIDE'"), 0);
         }},
        {"the last inserted row and the rows changed",
         [](Connection& c) { PoolExec(c, "INSERT INTO SEQ (NAME) VALUES ('one'), ('two')"); },
         [](Connection& c) {
             EXPECT_EQ(PoolScalar(c, "SELECT last_insert_rowid()"), 0);
             EXPECT_EQ(PoolScalar(c, "SELECT changes()"), 0);
             EXPECT_EQ(PoolScalar(c, "SELECT total_changes()"), 0);
             // One more insert shows that the counters start from zero: a total carried over from
             // the two rows before would give 3, not 1.
             PoolExec(c, "INSERT INTO SEQ (NAME) VALUES ('three')");
             EXPECT_EQ(PoolScalar(c, "SELECT changes()"), 1);
             EXPECT_EQ(PoolScalar(c, "SELECT total_changes()"), 1);
         }},
    };
    const std::vector<Case> server = {
        {"a setting", [](Connection& c) { PoolExec(c, "SET extra_float_digits = 3"); },
         [](Connection& c) {
             EXPECT_EQ(PoolScalar(c, "SELECT current_setting('extra_float_digits')::int"), 1);
         }},
        {"a setting made by a query",
         [](Connection& c) { PoolExec(c, "SELECT set_config('extra_float_digits', '3', false)"); },
         [](Connection& c) {
             EXPECT_EQ(PoolScalar(c, "SELECT current_setting('extra_float_digits')::int"), 1);
         }},
        {"the last inserted row",
         [](Connection& c) { PoolExec(c, "INSERT INTO SEQ (NAME) VALUES ('one'), ('two')"); },
         [](Connection& c) {
             // PostgreSQL raises an error for lastval until the session has drawn a number from a
             // sequence. The sequence itself belongs to the database and has given out 1 and 2, so
             // the next row gets 3.
             EXPECT_THROW(PoolScalar(c, "SELECT lastval()"), rt::Error);
             PoolExec(c, "INSERT INTO SEQ (NAME) VALUES ('three')");
             EXPECT_EQ(PoolScalar(c, "SELECT lastval()"), 3);
         }},
    };
    // Only the list of the engine in use is added, so the names put into SEQ, which must be
    // unique, do not meet those of the other list.
    for (const Case& c : OnServer() ? server : embedded) cases.push_back(c);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto last = Open();
        c.leave(*last);
        last->Close();
        auto next = Open();
        c.check(*next);
        next->Close();
    }
}

TEST_P(PoolTest, AKeptSessionFollowsAnotherConnectionsSchemaChange) {
    auto insert = [](const ConnectionPtr& c, int id) {
        auto cmd = Command::Create();
        cmd->SetActiveConnection(c);
        cmd->SetCommandText("INSERT INTO AMT (ID, AMOUNT) VALUES (?, ?)");
        cmd->Parameters().Add("", adInteger, adParamInput, 0, int32_t{id});
        // The value has one decimal more than the new column will take: with scale 2 it stays
        // 1.26, with scale 1 it rounds to 1.3.
        cmd->Parameters().Add("", adNumeric, adParamInput, 0, rt::Decimal::Parse("1.26"));
        cmd->Execute(nullptr, adExecuteNoRecords);
    };
    auto last = Open();
    // This first insert lets the session learn the column with its old scale before it is closed
    // and kept.
    insert(last, 1);
    last->Close();
    // Another connection gives the column another scale.
    Exec("DROP TABLE AMT");
    Exec("CREATE TABLE AMT (ID int NOT NULL PRIMARY KEY, AMOUNT numeric(15,1))");
    auto next = Open();
    insert(next, 2);
    EXPECT_EQ(StoredAmount(*next, 2), "1.3");
}

TEST_P(PoolFileTest, AReplacedDatabaseFileIsServedByNoOldSession) {
    const fs::path file = PoolDatabaseFile();
    const fs::path copy = rt::folders::Data() / "Copy.db";
    // The copy is made before the row goes in, so its PAY is empty; a count of 1 at the end would
    // come from the old file.
    Exec("VACUUM INTO '" + copy.string() + "'");
    auto last = Open();
    PoolExec(*last, "INSERT INTO PAY (CPAY) VALUES ('AR')");
    last->Close();
    // The copy takes the file's place, as a restore of the file would.
    fs::rename(copy, file);
    fs::remove(file.string() + "-wal");
    fs::remove(file.string() + "-shm");
    auto next = Open();
    EXPECT_EQ(PoolScalar(*next, "SELECT COUNT(*) FROM PAY"), 0);
}

TEST_P(PoolFileTest, NothingStaysOpenAfterTheLastUserCloses) {
    auto other = Open();
    EXPECT_EQ(PoolScalar(*other, "SELECT COUNT(*) FROM PAY"), 0);
    other->Close();
    conn->Close();
    // The last close folded the log into the file and removed it: nobody has it open.
    EXPECT_FALSE(fs::exists(PoolDatabaseFile().string() + "-wal"));
    // Opened with SQLite directly, so the layer's own sessions play no part in the check.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(PoolDatabaseFile().c_str(), &raw), SQLITE_OK);
    // Taking the file exclusively fails while another connection holds it open, even one in this
    // same process.
    EXPECT_EQ(sqlite3_exec(raw, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
}

TEST_P(PoolTest, AChildProcessNeverUsesTheParentsSessions) {
    auto last = Open();
    detail::Backend* parents = &last->EngineRef();
    last->Close();
    testsupport::process::Child child([&] {
        // The exit code carries the result to the parent: 0 is good, 1 means the parent's session
        // was handed out, 2 that something was thrown.
        int code = 0;
        try {
            auto mine = Open();
            if (&mine->EngineRef() == parents) code = 1;
            PoolExec(*mine, "INSERT INTO PAY (CPAY) VALUES ('CH')");
            mine->Close();
        } catch (...) {
            code = 2;
        }
        return code;
    });
    const int status = child.Wait();
    // A status from 128 up stands for a signal, so 139 is reported as signal 11.
    ASSERT_LT(status, 128) << "ended by signal " << status - 128;
    EXPECT_EQ(status, 0) << "1: the child was given the parent's session";
    auto again = Open();
    // The child's use and end must not have spoiled the session kept here: the parent gets the
    // same one back, and through it sees the child's row.
    EXPECT_EQ(&again->EngineRef(), parents);
    EXPECT_EQ(PoolScalar(*again, "SELECT COUNT(*) FROM PAY WHERE CPAY = 'CH'"), 1);
}

// What a session keeps of the schema (a query's fields, a table's key) follows another
// connection's change of it.
TEST_P(PoolTest, WhatASessionKeepsOfTheSchemaFollowsAnotherConnectionsChange) {
    // Run once so that the session has seen LINE with three columns; the same text is run again
    // after the change.
    EXPECT_EQ(conn->Execute("SELECT * FROM LINE")->Fields().Count(), 3);
    auto batch = Query("SELECT * FROM PAY", adLockBatchOptimistic);
    batch->AddNew();
    batch->Fields()["CPAY"].SetValue("AR");
    // Writing this row makes the session find PAY's key, at this point CPAY alone.
    batch->UpdateBatch();

    auto other = Open();
    PoolExec(*other, "DROP TABLE LINE");
    PoolExec(*other,
             "CREATE TABLE LINE (IDDT varchar(16) NOT NULL PRIMARY KEY, AMOUNT numeric(9,2))");
    PoolExec(*other, "DROP TABLE PAY");
    PoolExec(*other,
             "CREATE TABLE PAY (CPAY varchar(3) NOT NULL, LPAYNAT varchar(40) NOT NULL,"
             " DPAYEFF datetime, DPAYFIN datetime, PRIMARY KEY (CPAY, LPAYNAT))");
    // Both rows share CPAY and differ only in LPAYNAT, so an update still going by the old key
    // would change two rows.
    PoolExec(*other, "INSERT INTO PAY VALUES ('AR', 'x', NULL, NULL), ('AR', 'y', NULL, NULL)");

    auto rs = conn->Execute("SELECT * FROM LINE");
    ASSERT_EQ(rs->Fields().Count(), 2);
    EXPECT_EQ(rs->Fields()[1L].Type(), adNumeric);
    // The row is found by the table's new key: one row written, not both.
    batch = Query("SELECT * FROM PAY", adLockBatchOptimistic);
    batch->Fields()["DPAYEFF"].SetValue(rt::Date(2020, 1, 1));
    batch->UpdateBatch();
    EXPECT_EQ(PoolScalar(*other, "SELECT COUNT(*) FROM PAY WHERE DPAYEFF IS NOT NULL"), 1);
}
