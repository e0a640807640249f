// Connections: the connection text, transactions, errors, SQL text, parameters,
// stored procedures and the catalogue.
#include <fstream>
#include <thread>

#include "fixture.h"
#include "rt/folders.h"

using namespace ado;
using adotest::ErrorOf;

// Adds nothing to its base; the class gives the suite its name. The tests run on both engines, and
// where these differ on purpose a test asks OnServer().
class ConnectionTest : public adotest::AdoTest {};
TEKAL_ON_BOTH_ENGINES(ConnectionTest);
// The connection texts of the embedded file: the server "(local)" in any case, or none.
class LocalConnectionTest : public adotest::AdoTest {};
ADOTEST_ON(Embedded, LocalConnectionTest);

// Each refusal has to name the part that was wrong, the server or the database, so that whoever
// reads the message can correct the connection text.
TEST_P(LocalConnectionTest, ConnectionTextOpensTheLocalDatabaseOrRefusesClearly) {
    struct Case {
        const char* text;
        bool opens;
        const char* message;  // part of the refusal
    } cases[] = {
        {"Driver={SQL SERVER};Server=(local);Database=TekalSQL; UID=TEKAL;PWD=x;", true, ""},
        {"Driver={SQL SERVER};Server=(LOCAL);Database=TekalSQL;", true, ""},
        {"Driver={SQL SERVER};Server=;Database=TekalSQL;", true, ""},
        {"Driver={SQL SERVER};Server=BROKER01;Database=TekalSQL;", false, "BROKER01"},
        {"Driver={SQL SERVER};Server=(local);Database=Other;", false, "Other"},
        {"Driver={SQL SERVER};Server=(local);Database=../etc;", false, "../etc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new connection for each text, so that neither the open state nor the errors of one
        // case reach the next.
        auto conn2 = Connection::Create();
        if (c.opens) {
            conn2->Open(c.text);
            EXPECT_EQ(conn2->State(), adStateOpen);
            EXPECT_EQ(conn2->DatabasePath(), rt::folders::Data() / "TekalSQL.db");
        } else {
            ado::SetDatabaseInitializer(nullptr);  // an unknown database is not created
            const rt::Error e = ErrorOf([&] { conn2->Open(c.text); });
            EXPECT_EQ(e.Number(), err::kFail);
            EXPECT_NE(e.Description().find(c.message), std::string::npos) << e.Description();
            EXPECT_EQ(conn2->State(), adStateClosed);
            // A failed open leaves the connection closed but keeps its one error readable in the
            // collection.
            ASSERT_EQ(conn2->Errors().Count(), 1);
            EXPECT_EQ(conn2->Errors().Item(0).number, err::kFail);
        }
    }
}

// A value in braces holds ";", "=", blanks and "}}" for "}": a password of them is one
// value, names no server, and no part of it shows in the open connection's text.
TEST_P(LocalConnectionTest, BracedValuesAreWholeAndTheirPasswordNeverShows) {
    // Braces stand around the server and the database, with blanks outside the second pair: both
    // must be taken off for the values while the text itself stays as written.
    const std::string head =
        "Driver={SQL SERVER};Server={(local)};Database= {TekalSQL} ; UID=TEKAL;";
    // Split at the first ";", the second text would name another server and be refused. In
    // "{x}};y}" the doubled brace is one "}" of the value, which ends at the last one. An unclosed
    // brace runs to the end of the text.
    for (const char* pwd : {"PWD={pa;ss};", "PWD={a=b;Server=BROKER01};", "Password={ lead};",
                            "PWD={x}};y};Encrypt=no;", "PWD={unclosed;Server=BROKER01"}) {
        SCOPED_TRACE(pwd);
        auto conn2 = Connection::Create();
        conn2->Open(head + pwd);
        EXPECT_EQ(conn2->DatabasePath(), rt::folders::Data() / "TekalSQL.db");
        const std::string shown = conn2->ConnectionString();
        // "UID=TEKAL;" is 10 characters long and ends the head, so finding it at head.size() - 10
        // shows that everything before it came back at its full length.
        EXPECT_EQ(shown.find("UID=TEKAL;"), head.size() - 10) << shown;
        // The pieces are chosen so that none occurs in the head. The "ss" also matches the keyword
        // "Password", so that may not be shown either.
        for (const char* part : {"pa", "ss", "BROKER01", "lead", "x}", "y}", "unclosed"})
            EXPECT_EQ(shown.find(part), std::string::npos) << shown;
        conn2->Close();
    }
}

TEST_P(ConnectionTest, ConnectionStringOfAnOpenConnectionHidesThePassword) {
    const std::string password = OnServer() ? db->Password() : "s3cret";
    // Makes sure that the password really is in the text used to open; otherwise the check for its
    // absence below would pass without proving anything.
    ASSERT_NE(ConnText().find("PWD=" + password), std::string::npos);
    EXPECT_EQ(conn->ConnectionString().find(password), std::string::npos);
    EXPECT_NE(conn->ConnectionString().find("UID=TEKAL"), std::string::npos);
    // A second open is refused and leaves the connection open, so the first Close after it
    // succeeds and only the second one fails.
    EXPECT_EQ(ErrorOf([&] { conn->Open(ConnText()); }).Number(), err::kObjectOpen);
    conn->Close();
    EXPECT_EQ(ErrorOf([&] { conn->Close(); }).Number(), err::kObjectClosed);
}

// The first open of an empty database makes its schema completely or not at all.
TEST_P(ConnectionTest, ANewDatabaseTakesItsNameOnlyCompleteAndAFailedOpenKeepsOthersFiles) {
    namespace fs = std::filesystem;
    const fs::path data = rt::folders::Data();
    const testsupport::EngineDb otherDb(GetParam(), "Other");
    const std::string other = otherDb.ConnText();
    // The initializer creates T in a new database and then fails in one of two cases: with true
    // while a database is being created, with false when one that exists is opened. With false a
    // creation therefore succeeds.
    auto failing = [](bool onCreate) {
        ado::SetDatabaseInitializer([onCreate](Connection& c, bool created) {
            if (created)
                c.Execute("CREATE TABLE T (A int)", nullptr, adCmdText | adExecuteNoRecords);
            if (created == onCreate) throw rt::Error(err::kFail, "test", "initializer failed");
        });
    };
    // A creation that fails leaves neither the database nor its temporary file.
    failing(true);
    // The failure comes after T was created, so there is work to throw away and not just an empty
    // file.
    EXPECT_THROW(Connection::Create()->Open(other), rt::Error);
    for (const char* name : {"Other.db", "Other.db-wal", "Other.db.new", "Other.db.new-wal"})
        EXPECT_FALSE(fs::exists(data / name)) << name;
    // What a build of the embedded file cut short left under the temporary name does not
    // stop the next one.
    if (!OnServer()) {
        // The leftover is no database and has a journal beside it. The next build must take up
        // neither, or the open below would fail.
        std::ofstream(data / "Other.db.new") << "half a database";
        std::ofstream(data / "Other.db.new-journal") << "its journal";
    }
    failing(false);
    auto c = Connection::Create();
    c->Open(other);
    // T exists and is empty, so the initializer ran to its end in the new database.
    EXPECT_EQ(c->Execute("SELECT COUNT(*) AS N FROM T")->Value("N").ToLong(), 0);
    c->Execute("INSERT INTO T VALUES (1)", nullptr, adCmdText | adExecuteNoRecords);
    c->Close();
    EXPECT_FALSE(fs::exists(data / "Other.db.new"));
    // An open of an existing database that fails leaves its file and rows alone.
    failing(false);
    EXPECT_THROW(Connection::Create()->Open(other), rt::Error);
    // The initializer belongs to no single connection, so the failing one has to be replaced
    // before the last open can succeed.
    ado::SetDatabaseInitializer([](Connection&, bool) {});
    c->Open(other);
    // The row written before the failed open is still there, so that open neither created the
    // database again nor emptied it.
    EXPECT_EQ(c->Execute("SELECT COUNT(*) AS N FROM T")->Value("N").ToLong(), 1);
}

TEST_P(ConnectionTest, TransactionsAreOneLevelAndRollBack) {
    // Without an open transaction both calls are errors; neither is passed over in silence.
    EXPECT_EQ(ErrorOf([&] { conn->CommitTrans(); }).Number(), err::kNoTransaction);
    EXPECT_EQ(ErrorOf([&] { conn->RollbackTrans(); }).Number(), err::kNoTransaction);
    conn->BeginTrans();
    EXPECT_TRUE(conn->InTransaction());
    // The refused second begin leaves the first transaction open, as the rollback below still
    // works and undoes the row.
    EXPECT_EQ(ErrorOf([&] { conn->BeginTrans(); }).Number(), err::kTransactionExists);
    Exec("INSERT INTO PAY (CPAY) VALUES ('AR')");
    conn->RollbackTrans();
    EXPECT_EQ(Count("PAY"), 0);
    conn->BeginTrans();
    Exec("INSERT INTO PAY (CPAY) VALUES ('AR')");
    conn->CommitTrans();
    EXPECT_EQ(Count("PAY"), 1);
    // Closing inside a transaction rolls it back.
    conn->BeginTrans();
    Exec("INSERT INTO PAY (CPAY) VALUES ('BR')");
    conn->Close();
    conn = Open();
    EXPECT_EQ(Count("PAY"), 1);
    // Savepoints of the caller's own SQL.
    conn->BeginTrans();
    Exec("SAVEPOINT S1");
    Exec("INSERT INTO PAY (CPAY) VALUES ('CL')");
    // ROLLBACK TO undoes the work since the savepoint but keeps the savepoint itself, so the
    // RELEASE after the next insert is still valid.
    Exec("ROLLBACK TO S1");
    Exec("INSERT INTO PAY (CPAY) VALUES ('UY')");
    Exec("RELEASE S1");
    conn->CommitTrans();
    // Of the two rows only 'UY', written after the partial rollback, is kept.
    EXPECT_EQ(Count("PAY", "CPAY IN ('CL', 'UY')"), 1);
    EXPECT_EQ(Count("PAY", "CPAY = 'UY'"), 1);
}

TEST_P(ConnectionTest, JoinedTransactionStartsOrJoinsAndUndoesOnlyItsOwnWork) {
    {  // alone: its own transaction, rolled back without Commit
        // Leaving the block without Commit undoes the work. With no transaction open the object
        // started its own, so nothing is left open afterwards.
        JoinedTransaction tx(*conn);
        EXPECT_FALSE(tx.Joined());
        Exec("INSERT INTO PAY (CPAY) VALUES ('AR')");
    }
    EXPECT_FALSE(conn->InTransaction());
    EXPECT_EQ(Count("PAY"), 0);

    conn->BeginTrans();
    Exec("INSERT INTO PAY (CPAY) VALUES ('AR')");
    {
        JoinedTransaction tx(*conn);
        EXPECT_TRUE(tx.Joined());
        Exec("INSERT INTO PAY (CPAY) VALUES ('BR')");
    }  // undone
    {
        JoinedTransaction tx(*conn);
        Exec("INSERT INTO PAY (CPAY) VALUES ('CL')");
        // In a joined transaction Commit only keeps the work within the caller's transaction,
        // which is still open below and is committed by the caller.
        tx.Commit();
    }
    EXPECT_TRUE(conn->InTransaction());  // the caller's transaction goes on
    conn->CommitTrans();
    // 'AR' from the caller and 'CL' from the committed block; 'BR' went with its own block.
    EXPECT_EQ(Count("PAY"), 2);
    EXPECT_EQ(Count("PAY", "CPAY = 'BR'"), 0);

    // Joined before the transaction ran anything, then undone: only its own work goes.
    conn->BeginTrans();
    {
        JoinedTransaction tx(*conn);
        Exec("INSERT INTO PAY (CPAY) VALUES ('UY')");
    }
    // The caller's transaction must still be usable after the joined part was undone, and this row
    // must be kept by its commit.
    Exec("INSERT INTO PAY (CPAY) VALUES ('PE')");
    conn->CommitTrans();
    EXPECT_EQ(Count("PAY", "CPAY IN ('UY', 'PE')"), 1);
    EXPECT_EQ(Count("PAY", "CPAY = 'PE'"), 1);
}

// A statement that fails first thing inside a joined transaction undoes only itself: the
// joined work goes on and is kept or undone as a whole, the caller's work stays.
TEST_P(ConnectionTest, AStatementFailingFirstInAJoinedTransactionUndoesOnlyItself) {
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "joined work committed" : "joined work undone");
        // The second pass inserts the same keys as the first, so the table has to be empty again.
        Exec("DELETE FROM PAY");
        conn->BeginTrans();
        Exec("INSERT INTO PAY (CPAY) VALUES ('AR')");
        {
            JoinedTransaction tx(*conn);
            // The duplicate key fails as the very first statement of the joined work, before any
            // statement has succeeded there.
            EXPECT_EQ(adotest::ErrorOf([&] { Exec("INSERT INTO PAY (CPAY) VALUES ('AR')"); })
                          .Number(),
                      err::kErrorsInCommand);
            // Succeeds only if the failure before it left the transaction usable; the next
            // duplicate tests the same once the joined work holds a row.
            Exec("INSERT INTO PAY (CPAY) VALUES ('BR')");
            EXPECT_EQ(adotest::ErrorOf([&] { Exec("INSERT INTO PAY (CPAY) VALUES ('BR')"); })
                          .Number(),
                      err::kErrorsInCommand);
            Exec("INSERT INTO PAY (CPAY) VALUES ('CL')");
            if (commit) tx.Commit();
        }
        Exec("INSERT INTO PAY (CPAY) VALUES ('UY')");
        conn->CommitTrans();
        // Committed, the rows are AR, BR, CL and UY, which makes 4; undone, only the caller's AR
        // and UY stay, which makes 2.
        EXPECT_EQ(Count("PAY"), commit ? 4 : 2);
        EXPECT_EQ(Count("PAY", "CPAY IN ('BR', 'CL')"), commit ? 2 : 0);
    }
}

TEST_P(ConnectionTest, DatabaseFailuresCarryTheNumbersCallersTest) {
    // These rows are what the duplicates below run into, one in each of the three tables.
    Exec("INSERT INTO PAY (CPAY, LPAYNAT) VALUES ('AR', 'ARGENTINA')");
    Exec("INSERT INTO SEQ (NAME) VALUES ('ONE')");
    Exec("INSERT INTO LINE VALUES ('D1', '0001', 'X')");
    // A repeated primary key and the repeated name in SEQ carry different numbers, so callers can
    // tell them apart. 'ar ' repeats 'AR' because keys compare without regard to case or trailing
    // blanks.
    struct Case {
        const char* sql;
        long number;
        const char* text;
    } cases[] = {
        {"INSERT INTO PAY (CPAY) VALUES ('AR')", err::kErrorsInCommand,
         "Violation of PRIMARY KEY constraint"},
        {"INSERT INTO PAY (CPAY) VALUES ('ar ')", err::kErrorsInCommand,
         "Violation of PRIMARY KEY constraint"},
        {"INSERT INTO LINE VALUES ('D1', '0001', 'Y')", err::kErrorsInCommand,
         "Violation of PRIMARY KEY constraint 'PK_LINE'"},
        {"INSERT INTO SEQ (NAME) VALUES ('ONE')", err::kIntegrityViolation, "duplicate key"},
        {"INSERT INTO LINE (IDDT, NART) VALUES ('D2', '0001')", err::kIntegrityViolation,
         "Cannot insert the value NULL into column 'DESCR', table 'LINE'"},
        {"SELEC * FROM PAY", err::kErrorsInCommand, "syntax error"},
        {"SELECT * FROM NOPE", err::kNoTable, "Invalid object name 'NOPE'."},
        {"SELECT NOPE FROM PAY", err::kErrorsInCommand, "Invalid column name 'NOPE'."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        const rt::Error e = ErrorOf([&] { Exec(c.sql); });
        EXPECT_EQ(e.Number(), c.number);
        EXPECT_NE(e.Description().find(c.text), std::string::npos) << e.Description();
        EXPECT_EQ(e.Source(), kProviderSource);
        // The collection holds the last failure only: it stays at 1 through all the cases instead
        // of growing with each.
        ASSERT_EQ(conn->Errors().Count(), 1);
        EXPECT_EQ(conn->Errors().Item(0).description, e.Description());
    }
    // None of the failed inserts left a row behind.
    EXPECT_EQ(Count("PAY"), 1);
}

// A writer waits for the row another connection's open transaction holds, up to its
// command time-out.
TEST_P(ConnectionTest, SecondConnectionReadsWhileTheFirstWritesAndWritersTimeOut) {
    Exec("INSERT INTO PAY (CPAY) VALUES ('AR')");
    conn->BeginTrans();
    Exec("UPDATE PAY SET LPAYNAT = 'mine' WHERE CPAY = 'AR'");
    Exec("INSERT INTO PAY (CPAY) VALUES ('BR')");
    auto reader = Open();
    auto rs = reader->Execute("SELECT COUNT(*) AS N FROM PAY WHERE LPAYNAT IS NULL");
    EXPECT_EQ(rs->Value("N").ToLong(), 1);  // committed rows only, without waiting
    // One second keeps the test short, and the writer below is meant to use it up.
    reader->SetCommandTimeout(1);
    const char* update = "UPDATE PAY SET LPAYNAT = 'theirs' WHERE CPAY = 'AR'";
    const rt::Error e =
        ErrorOf([&] { reader->Execute(update, nullptr, adCmdText | adExecuteNoRecords); });
    EXPECT_EQ(e.Number(), err::kTimeout);
    EXPECT_EQ(e.Description(), "Timeout expired");
    conn->CommitTrans();
    // The same statement passes once the first transaction has ended, so the time-out did not harm
    // the connection that waited.
    reader->Execute(update, nullptr, adCmdText | adExecuteNoRecords);
    EXPECT_EQ(Count("PAY"), 2);
    EXPECT_EQ(Count("PAY", "LPAYNAT = 'theirs'"), 1);
}

// A repeatable-read transaction is a snapshot: what it reads stays as at its first
// statement while another connection writes and commits without waiting for it.
TEST_P(ConnectionTest, ARepeatableReadTransactionReadsOneSnapshotAndHoldsNoWriterUp) {
    Exec("INSERT INTO PAY (CPAY) VALUES ('AR')");
    EXPECT_EQ(conn->IsolationLevel(), adXactReadCommitted);
    // A level the connection does not take is refused when it is set, not later when a transaction
    // begins.
    EXPECT_EQ(ErrorOf([&] { conn->SetIsolationLevel(1048576); }).Number(), err::kInvalidArgument);
    auto other = Open();
    // Should the writer have to wait for the snapshot after all, it fails here within a second
    // instead of hanging the test.
    other->SetCommandTimeout(1);
    conn->SetIsolationLevel(adXactRepeatableRead);
    conn->BeginTrans();
    // The level is taken when a transaction begins, so this change counts only for the next one;
    // the counts below would otherwise see the other connection's row.
    conn->SetIsolationLevel(adXactReadCommitted);  // the open transaction keeps its own
    // This read has to come before the other connection writes, since the first statement fixes
    // what the snapshot shows.
    EXPECT_EQ(Count("PAY"), 1);
    other->BeginTrans();
    other->Execute("INSERT INTO PAY (CPAY) VALUES ('BR')", nullptr, adCmdText | adExecuteNoRecords);
    other->Execute("UPDATE PAY SET LPAYNAT = 'theirs' WHERE CPAY = 'AR'", nullptr,
                   adCmdText | adExecuteNoRecords);
    other->CommitTrans();
    // The other connection has committed one new row and one changed row. The snapshot shows
    // neither: still one row, still with its Null.
    EXPECT_EQ(Count("PAY"), 1);
    EXPECT_EQ(Count("PAY", "LPAYNAT IS NULL"), 1);
    conn->CommitTrans();
    EXPECT_EQ(Count("PAY", "LPAYNAT = 'theirs'"), 1);
    // The next transaction is at read committed again: it sees a commit made meanwhile.
    conn->BeginTrans();
    EXPECT_EQ(Count("PAY"), 2);
    conn->CommitTrans();
}

// A row read with the update-lock hint inside a transaction is the reader's until it
// commits: a second connection claiming it the same way waits (here past its time-out),
// then reads what the first wrote.
TEST_P(ConnectionTest, ARowReadWithTheUpdateLockWaitsForItsHolder) {
    Exec("INSERT INTO PAY (CPAY) VALUES ('AR')");
    const char* claim = "SELECT CPAY, LPAYNAT FROM PAY WITH(UPDLOCK) WHERE CPAY = 'AR'";
    conn->BeginTrans();
    EXPECT_TRUE(conn->Execute(claim)->Value("LPAYNAT").IsNull());
    auto other = Open();
    other->SetCommandTimeout(1);
    // The file's writers wait at the start of the transaction, the server's at the row.
    EXPECT_EQ(ErrorOf([&] {
                  other->BeginTrans();
                  other->Execute(claim);
              }).Number(),
              err::kTimeout);
    // Where the wait happened decides whether the second connection has a transaction open by now.
    // One left open would make its BeginTrans below fail.
    if (other->InTransaction()) other->RollbackTrans();
    Exec("UPDATE PAY SET LPAYNAT = 'first' WHERE CPAY = 'AR'");
    conn->CommitTrans();
    other->BeginTrans();
    // Reading 'first' shows that the row was read after the holder's commit, not as it stood when
    // the claim first waited.
    EXPECT_EQ(other->Execute(claim)->Value("LPAYNAT").ToString(), "first");
    other->CommitTrans();
}

TEST_P(ConnectionTest, LongQueriesStopAtTheCommandTimeout) {
    conn->SetCommandTimeout(1);
    const rt::Error e = ErrorOf([&] {
        // The recursion has no end condition, and MAX can give no row before it has read them all.
        // Only the time-out can end this query.
        conn->Execute(
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT MAX(x) FROM c");
    });
    EXPECT_EQ(e.Number(), err::kTimeout);
}

TEST_P(ConnectionTest, TextComparesCaseBlindAndIgnoresTrailingBlanks) {
    Exec("INSERT INTO PAY (CPAY, LPAYNAT) VALUES ('AR', 'Año Nuevo')");
    // 'A' finds nothing, as the comparison is no prefix match, and n does not stand for ñ although
    // Ñ does. LEN counts characters and not bytes, giving 9 for "Año Nuevo", and leaves out
    // trailing blanks.
    struct Case {
        const char* where;
        long rows;
    } cases[] = {
        {"CPAY = 'ar'", 1},           {"CPAY = 'AR  '", 1},         {"CPAY = 'A'", 0},
        {"LPAYNAT = 'AÑO NUEVO'", 1}, {"LPAYNAT = 'ano nuevo'", 0}, {"LEN(LPAYNAT) = 9", 1},
        {"LEN('ab  ') = 2", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(Count("PAY", c.where), c.rows) << c.where;
}

// The original server's update-lock hints: the file's transaction holds the write lock
// already, so the hint is taken off; the server locks the rows read. The set stays
// updatable.
TEST_P(ConnectionTest, TableHintsLeaveTheSetUpdatable) {
    // The stored text contains a hint itself, which must come back whole: only a hint in the
    // statement's own syntax may be taken off, not one inside a value.
    Exec("INSERT INTO PAY (CPAY, LPAYNAT) VALUES ('AR', 'x WITH(UPDLOCK)')");
    auto rs = Query("SELECT CPAY, LPAYNAT FROM PAY p WITH (UPDLOCK, ROWLOCK) WHERE CPAY = 'AR'",
                    adLockBatchOptimistic);
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Value("LPAYNAT").ToString(), "x WITH(UPDLOCK)");
    rs->SetValue("LPAYNAT", rt::Variant("y"));
    rs->Update();
    // Under batch locking Update only keeps the change in the set, and UpdateBatch writes it to
    // the table.
    rs->UpdateBatch();
    EXPECT_EQ(Count("PAY", "LPAYNAT = 'y'"), 1);
}

TEST_P(ConnectionTest, SeveralStatementsGiveSeveralResults) {
    long affected = 0;
    auto rs = conn->Execute(
        "INSERT INTO PAY (CPAY) VALUES ('AR'); INSERT INTO PAY (CPAY) VALUES ('BR');"
        "SELECT CPAY FROM PAY ORDER BY CPAY; UPDATE PAY SET LPAYNAT = 'x'",
        &affected);
    // The two inserts count one row each and the UPDATE two, which makes 4; the rows of the SELECT
    // are not counted.
    EXPECT_EQ(affected, 4);
    EXPECT_EQ(rs->State(), adStateClosed);  // an action statement
    EXPECT_EQ(rs->RecordsAffected(), 1);
    // The results come in the order of the statements: insert, insert, select, update. An action
    // statement gives a closed set, which is still a result and has to be stepped over.
    rs = rs->NextRecordset();
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->State(), adStateClosed);
    rs = rs->NextRecordset();
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->State(), adStateOpen);
    EXPECT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->Value("CPAY").ToString(), "AR");
    long last = 0;
    rs = rs->NextRecordset(&last);
    ASSERT_TRUE(rs);
    // The count given here belongs to the UPDATE alone, not to the whole batch.
    EXPECT_EQ(last, 2);
    EXPECT_EQ(rs->NextRecordset(), nullptr);
}

TEST_P(ConnectionTest, ParametersBindValuesOfEveryKind) {
    auto cmd = Command::Create();
    cmd->SetActiveConnection(conn);
    // Eight placeholders, matched by position to the parameters added below, whose names are all
    // empty.
    cmd->SetCommandText(
        "INSERT INTO AMT (ID, CODE, QTY, AMOUNT, NOTE, WHEN_, FLAG, RATIO) VALUES (?, ?, ?, ?, ?, "
        "?, ?, ?)");
    cmd->SetCommandType(adCmdText);
    auto& p = cmd->Parameters();
    p.Add("", adInteger, adParamInput, 4, int32_t{7});
    p.Add("", adVarChar, adParamInput, 4, "O'B");  // quotes travel as data
    p.Add("", adSmallInt, adParamInput, 2, int16_t{-3});
    p.Add("", adNumeric, adParamInput, 0, rt::Decimal::Parse("1234567890123.45"));
    p.Add("", adVarChar, adParamInput, 0, "café");
    p.Add("", adDBTimeStamp, adParamInput, 0, rt::Date(2004, 3, 15, 10, 20, 30));
    p.Add("", adBoolean, adParamInput, 0, true);
    // With adEmpty the parameter declares no type, so the value's own type, here a double, decides
    // how it is bound.
    p.Add("", adEmpty, adParamInput, 0, 0.25);
    long affected = 0;
    EXPECT_EQ(cmd->Execute(&affected, adCmdText | adExecuteNoRecords), nullptr);
    EXPECT_EQ(affected, 1);
    // The two text bounds enclose one day, so the row is found only if the stored date compares
    // properly with date texts, time of day included.
    auto rs = Query("SELECT * FROM AMT WHERE WHEN_ >= '2004-03-15' AND WHEN_ < '2004-03-16'");
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Value("CODE").ToString(), "O'B ");  // char(4)
    EXPECT_EQ(rs->Value("QTY").Type(), rt::VarType::Integer);
    EXPECT_EQ(rs->Value("AMOUNT").ToDecimal().ToString(), "1234567890123.45");
    EXPECT_EQ(rs->Value("NOTE").ToString(), "café");
    EXPECT_EQ(rs->Value("WHEN_").ToDate(), rt::Date(2004, 3, 15, 10, 20, 30));
    EXPECT_EQ(rs->Value("FLAG").ToBool(), true);
    EXPECT_EQ(rs->Value("RATIO").ToDouble(), 0.25);
    // The insert does not name RATE, so the column is Null.
    EXPECT_TRUE(rs->Value("RATE").IsNull());

    // Index 7 is the eighth parameter, which leaves seven for eight placeholders. The opposite
    // case, seven for a single placeholder, follows and fails with another number.
    cmd->Parameters().Delete(7);
    EXPECT_EQ(ErrorOf([&] { cmd->Execute(); }).Number(), err::kMissingParameters);
    cmd->SetCommandText("SELECT ? AS A");
    EXPECT_EQ(ErrorOf([&] { cmd->Execute(); }).Number(), err::kErrorsInCommand);
    cmd->Parameters().Clear();
    // An object has no form a column could hold, so it is refused by its type.
    cmd->Parameters().Add("", adEmpty, adParamInput, 0, rt::Variant(rt::ObjectPtr(conn)));
    EXPECT_EQ(ErrorOf([&] { cmd->Execute(); }).Number(), err::kWrongType);
}

// A NUL in a text value: the file stores the whole value, the server refuses it (its text
// holds no NUL) and writes nothing, where it must never keep the value cut at the NUL.
TEST_P(ConnectionTest, ATextHoldingANulIsKeptWholeOrRefused) {
    // The length has to be given: from the literal alone the string would end at the NUL after
    // "Sur". The 9 counts 3 letters, the NUL and 5 letters.
    const std::string valor("Sur\0Norte", 9);
    auto cmd = Command::Create();
    cmd->SetActiveConnection(conn);
    cmd->SetCommandText("INSERT INTO PAY (CPAY, LPAYNAT) VALUES ('AR', ?)");
    cmd->SetCommandType(adCmdText);
    cmd->Parameters().Add("", adVarChar, adParamInput, 40, valor);
    if (OnServer()) {
        const rt::Error e = ErrorOf([&] { cmd->Execute(); });
        EXPECT_EQ(e.Number(), err::kErrorsInCommand);
        EXPECT_NE(e.Description().find("0x00"), std::string::npos) << e.Description();
        // The refused insert must not leave a shortened row either.
        EXPECT_EQ(Count("PAY"), 0);
    } else {
        cmd->Execute();
        // Both sides are strings with a length, so the comparison goes past the NUL and would
        // notice a value cut there.
        EXPECT_EQ(Query("SELECT LPAYNAT FROM PAY")->Value("LPAYNAT").ToString(), valor);
    }
}

TEST_P(ConnectionTest, StoredProceduresGetArgumentsAndGiveBackValuesAndRows) {
    // Registered as "sp_Test" and called as "SP_TEST", so the name is found in any case. Arguments
    // can be taken by position or by name; the return value is not counted, so Arg(0) is @CODE.
    RegisterProcedure("sp_Test", [](ProcedureCall& call) {
        call.Execute("INSERT INTO PAY (CPAY, LPAYNAT) VALUES (?, ?)",
                     {call.Arg(0), call.Arg("@NAME")});
        call.Select("SELECT CPAY, LPAYNAT FROM PAY WHERE CPAY = ?", {call.Arg(0)});
        call.Select("SELECT COUNT(*) AS N FROM PAY");
        call.SetOutput("@OUT", "done");
        call.SetReturnValue(int32_t{42});
    });
    auto cmd = Command::Create();
    cmd->SetActiveConnection(conn);
    cmd->SetCommandText("SP_TEST");
    cmd->SetCommandType(adCmdStoredProc);
    auto& p = cmd->Parameters();
    p.Add("RETURN_VALUE", adInteger, adParamReturnValue, 0, {});
    p.Add("@CODE", adVarChar, adParamInput, 3, "AR");
    p.Add("@NAME", adVarChar, adParamInput, 40, "ARGENTINA");
    p.Add("@OUT", adVarChar, adParamOutput, 10, {});
    long affected = 0;
    auto rs = cmd->Execute(&affected);
    // Only the insert inside the procedure counts; its two selects add nothing.
    EXPECT_EQ(affected, 1);
    // Here the return value does count: it is Item(0), and @CODE, left unchanged by the call, is
    // Item(1).
    EXPECT_EQ(p.Item(0)->Value().ToLong(), 42);
    EXPECT_EQ(p.Item("@OUT")->Value().ToString(), "done");
    EXPECT_EQ(p.Item(1)->Value().ToString(), "AR");
    ASSERT_EQ(rs->State(), adStateOpen);
    EXPECT_EQ(rs->Value("LPAYNAT").ToString(), "ARGENTINA");
    // Each Select of the procedure is a result of its own, reached in the order in which they ran.
    rs = rs->NextRecordset();
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Value("N").ToLong(), 1);

    cmd->SetCommandText("sp_Missing");
    const rt::Error e = ErrorOf([&] { cmd->Execute(); });
    EXPECT_EQ(e.Number(), err::kErrorsInCommand);
    EXPECT_EQ(e.Description(), "Could not find stored procedure 'sp_Missing'.");
}

TEST_P(ConnectionTest, CatalogueAnswersFromTheDeclaredTypes) {
    // The table is asked for as 'amt' and found as AMT, since catalogue names compare without
    // regard to case as well.
    auto rs = Query(
        "SELECT COLUMN_NAME, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH, NUMERIC_PRECISION, "
        "NUMERIC_SCALE, IS_NULLABLE, ORDINAL_POSITION FROM INFORMATION_SCHEMA.COLUMNS "
        "WHERE TABLE_NAME = 'amt' ORDER BY ORDINAL_POSITION");
    // Null stands for a property the type does not have: a number has no length, a text no
    // precision, a datetime neither.
    struct Col {
        const char* name;
        const char* type;
        rt::Variant length, precision, scale;
        const char* nullable;
    } expected[] = {
        {"ID", "int", rt::Null, int32_t{10}, int32_t{0}, "NO"},
        {"CODE", "char", int32_t{4}, rt::Null, rt::Null, "YES"},
        {"QTY", "smallint", rt::Null, int32_t{5}, int32_t{0}, "YES"},
        {"AMOUNT", "numeric", rt::Null, int32_t{15}, int32_t{2}, "YES"},
        {"RATE", "numeric", rt::Null, int32_t{9}, int32_t{4}, "YES"},
        {"NOTE", "text", int32_t{2147483647}, rt::Null, rt::Null, "YES"},
        {"WHEN_", "datetime", rt::Null, rt::Null, rt::Null, "YES"},
    };
    long ordinal = 1;
    // Only the leading columns are compared, in their declared order; AMT has others after them,
    // such as FLAG and RATIO.
    for (const auto& c : expected) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(rs->Eof());
        EXPECT_EQ(rs->Value("COLUMN_NAME").ToString(), c.name);
        EXPECT_EQ(rs->Value("DATA_TYPE").ToString(), c.type);
        // The second half accepts a Null on both sides, so an expected Null matches only a Null
        // and never a number.
        EXPECT_TRUE(rs->Value("CHARACTER_MAXIMUM_LENGTH") == c.length ||
                    (rs->Value("CHARACTER_MAXIMUM_LENGTH").IsNull() && c.length.IsNull()));
        EXPECT_TRUE(rs->Value("NUMERIC_PRECISION") == c.precision ||
                    (rs->Value("NUMERIC_PRECISION").IsNull() && c.precision.IsNull()));
        EXPECT_TRUE(rs->Value("NUMERIC_SCALE") == c.scale ||
                    (rs->Value("NUMERIC_SCALE").IsNull() && c.scale.IsNull()));
        EXPECT_EQ(rs->Value("IS_NULLABLE").ToString(), c.nullable);
        EXPECT_EQ(rs->Value("ORDINAL_POSITION").ToLong(), ordinal++);
        rs->MoveNext();
    }
}

TEST_P(ConnectionTest, TableNamesFromOutsideAreCheckedAgainstTheSchema) {
    // The answer is the name as the schema spells it, not as it was passed, and brackets around it
    // are taken off.
    EXPECT_EQ(sql::Table(*conn, "pay"), "PAY");
    EXPECT_EQ(sql::Table(*conn, "[PAY]"), "PAY");
    EXPECT_EQ(sql::Column(*conn, "PAY", "lpaynat"), "\"LPAYNAT\"");
    // The whole text is looked up as one name. No table is called that, so it is refused before it
    // can become part of a statement.
    EXPECT_EQ(ErrorOf([&] { sql::Table(*conn, "PAY; DROP TABLE PAY"); }).Number(), err::kNoTable);
    EXPECT_EQ(ErrorOf([&] { sql::Column(*conn, "PAY", "x"); }).Number(), err::kErrorsInCommand);
    // The literal always carries a time, midnight for a date without one. The number below keeps
    // its scale, so the last zero of -12.50 stays.
    EXPECT_EQ(sql::DateLiteral(rt::Date(2004, 3, 15)), "'2004-03-15 00:00:00'");
    EXPECT_EQ(sql::NumberLiteral(rt::Decimal::Parse("-12.50")), "-12.50");
    auto rs = Recordset::Create();
    // With adCmdTable the source is a table name rather than SQL text, and it is found in any
    // case.
    rs->Open("pay", conn, adOpenStatic, adLockReadOnly, adCmdTable);
    EXPECT_EQ(rs->Fields().Count(), 4);
}

TEST_P(ConnectionTest, StampsChangeWithEveryWriteCommitAndSchemaChangeButNotWithReads) {
    const ChangeStamp antes = conn->Stamp();
    const SchemaStamp esquema = conn->Schema();
    // An open connection has an engine number other than 0; a closed one gives the empty stamp, as
    // checked at the end.
    EXPECT_NE(antes.engine, 0u);
    Count("PAY");
    EXPECT_EQ(conn->Stamp(), antes);
    EXPECT_EQ(conn->Schema(), esquema);

    // A write of this connection, committed or not.
    conn->BeginTrans();
    Exec("INSERT INTO PAY (CPAY) VALUES ('AR')");
    const ChangeStamp escrito = conn->Stamp();
    // The stamp moves although the write is not committed, so whatever was kept from before it no
    // longer counts as current.
    EXPECT_NE(escrito, antes);
    conn->RollbackTrans();
    EXPECT_EQ(conn->Schema(), esquema);

    // A commit of another connection, its schema change too.
    auto otra = Open();
    // Taken after the second connection has opened, so that only its insert lies between the two
    // stamps.
    const ChangeStamp propio = conn->Stamp();
    otra->Execute("INSERT INTO PAY (CPAY) VALUES ('UY')", nullptr, adCmdText | adExecuteNoRecords);
    EXPECT_NE(conn->Stamp(), propio);
    otra->Execute("CREATE TABLE OTRA (A int)", nullptr, adCmdText | adExecuteNoRecords);
    EXPECT_NE(conn->Schema(), esquema);

    // A schema change of this connection; a connection opened anew.
    const SchemaStamp luego = conn->Schema();
    const ChangeStamp sinDdl = conn->Stamp();
    Exec("DROP TABLE OTRA");
    EXPECT_NE(conn->Schema(), luego);
    EXPECT_NE(conn->Stamp(), sinDdl);
    const ChangeStamp cerrando = conn->Stamp();
    conn->Close();
    EXPECT_EQ(conn->Stamp(), ChangeStamp{});
    EXPECT_EQ(conn->Schema(), SchemaStamp{});
    conn->Open(ConnText());
    // The engine number differs after reopening, so a stamp kept from before the close cannot
    // equal one of the new connection.
    EXPECT_NE(conn->Stamp().engine, cerrando.engine);
}

// A table without a key keeps its rows' insertion order (rowid), which only a query naming
// it sees: its fields and catalogue are the declared ones on both engines.
TEST_P(ConnectionTest, AKeylessTableKeepsItsInsertionOrderOutOfSight) {
    Exec("CREATE TABLE MRKX (IDDT varchar(16) COLLATE TEXT_CI, MARCA varchar(4) COLLATE TEXT_CI)");
    // The marks are inserted in an order that is neither ascending nor descending, so an order by
    // value could not pass for the order of insertion.
    for (const char* m : {"ZZ", "AA", "MM"})
        Exec(std::string("INSERT INTO MRKX VALUES ('D1', '") + m + "')");
    Exec("UPDATE MRKX SET IDDT = 'D1' WHERE MARCA = 'ZZ'");  // moves the row on the server
    auto rs = conn->Execute("SELECT * FROM MRKX");
    // Two fields only: "*" does not bring the rowid along, although the query below can name it.
    ASSERT_EQ(rs->Fields().Count(), 2);
    EXPECT_EQ(rs->Fields().Item(1).Name(), "MARCA");
    std::string order;
    for (rs = conn->Execute("SELECT MARCA FROM MRKX M ORDER BY M.rowid"); !rs->Eof();
         rs->MoveNext())
        order += rs->Value("MARCA").ToString() + " ";
    EXPECT_EQ(order, "ZZ AA MM ");
    EXPECT_EQ(Count("INFORMATION_SCHEMA.COLUMNS", "TABLE_NAME = 'MRKX'"), 2);
    // The check of column names refuses it too, as it is not a declared column.
    EXPECT_EQ(ErrorOf([&] { ado::sql::Column(*conn, "MRKX", "rowid"); }).Number(),
              err::kErrorsInCommand);
}

// A key over a column that takes Null keeps rows with Null there, each distinct, and
// stays the table's key on both engines, also after the table is renamed.
TEST_P(ConnectionTest, AKeyOverAColumnThatTakesNullKeepsNullRows) {
    Exec(
        "CREATE TABLE DHX (C varchar(3) COLLATE TEXT_CI NOT NULL, D datetime, "
        "PRIMARY KEY (C, D))");
    // The rename comes before any row, so the key's name in the failure below has to follow the
    // new table name: PK_DHY and not PK_DHX.
    Exec("ALTER TABLE DHX RENAME TO DHY");
    // The same row twice: with Null in a key column the two do not count as duplicates.
    for (int i = 0; i < 2; ++i) Exec("INSERT INTO DHY (C, D) VALUES ('001', NULL)");
    Exec("INSERT INTO DHY (C, D) VALUES ('001', '2020-01-01 00:00:00')");
    // With a real date in the same column the second row is a duplicate, so the key is in force
    // and not simply dropped.
    const rt::Error e =
        ErrorOf([&] { Exec("INSERT INTO DHY (C, D) VALUES ('001', '2020-01-01 00:00:00')"); });
    EXPECT_EQ(e.Number(), err::kErrorsInCommand);
    EXPECT_EQ(e.Description(),
              "Violation of PRIMARY KEY constraint 'PK_DHY'. Cannot insert duplicate key in "
              "object 'DHY'.");
    std::string key;
    // The pk value is the column's place in the key, from 1, and 0 for a column outside it, so the
    // order shows the key as declared: C, then D.
    for (auto rs = conn->Execute("SELECT name FROM pragma_table_info('DHY') WHERE pk > 0 "
                                 "ORDER BY pk");
         !rs->Eof(); rs->MoveNext())
        key += rs->Value("name").ToString() + " ";
    EXPECT_EQ(key, "C D ");
    // The two rows with Null and the one with a date.
    EXPECT_EQ(Count("DHY"), 3);
    // The catalogue gives the key's columns as taking no Null, as the file always did.
    std::string nullable;
    for (auto rs = Query("SELECT COLUMN_NAME, IS_NULLABLE FROM INFORMATION_SCHEMA.COLUMNS "
                         "WHERE TABLE_NAME = 'DHY' ORDER BY ORDINAL_POSITION");
         !rs->Eof(); rs->MoveNext())
        nullable +=
            rs->Value("COLUMN_NAME").ToString() + "=" + rs->Value("IS_NULLABLE").ToString() + " ";
    EXPECT_EQ(nullable, "C=NO D=NO ");
}

// A statement run again gives the same values (on the server the second run answers in
// its binary form, the first in text), for every type, sign, size and Null.
TEST_P(ConnectionTest, AStatementRunAgainGivesTheSameValues) {
    // Chosen for the edges: both ends of smallint, very large and very small doubles, numbers next
    // to zero in their scale, an empty text beside a Null one, and a date from before 1900.
    const char* rows[] = {
        "(1, 'ab', -32768, -1234567890123.45, 0.0001, 'x', '1899-12-30 00:00:00', 1, -1.5e300, "
        "-9223372036854775807)",
        "(2, 'abcd', 32767, 0.10, -99999.9999, '', '2000-01-01 00:00:00', 0, 0.1, 0)",
        "(3, NULL, 0, 100, 1.2000, 'long text ñ', '1969-07-20 20:17:40', NULL, 3, 42)",
        "(4, ' ', NULL, NULL, 0, NULL, '2026-12-18 23:59:59', 1, NULL, NULL)",
        "(5, 'z', 7, -0.01, -0.0001, 'y', NULL, 0, 1e-300, 9223372036854775807)"};
    for (const char* r : rows)
        Exec(std::string("INSERT INTO AMT (ID, CODE, QTY, AMOUNT, RATE, NOTE, WHEN_, FLAG, RATIO, "
                         "BIG) VALUES ") +
             r);
    // Declared columns, then aggregates, then bare literals, whose types come from the result and
    // not from a table. The first literal has 28 digits, more than a double could carry.
    const char* queries[] = {
        "SELECT * FROM AMT ORDER BY ID",
        "SELECT SUM(AMOUNT) AS S, MIN(RATE) AS R, COUNT(*) AS N, MAX(WHEN_) AS W, MAX(BIG) AS B "
        "FROM AMT",
        "SELECT 123456789012345678901234.5678 AS BIGNUM, -0.5 AS HALF, 10000 AS TENK, 'a' AS T"};
    for (const char* q : queries) {
        SCOPED_TRACE(q);
        auto first = conn->Execute(q);
        // The values of the first run are copied out, so the later runs are compared with what was
        // read then.
        std::vector<std::vector<rt::Variant>> seen;
        for (; !first->Eof(); first->MoveNext()) {
            seen.emplace_back();
            for (long i = 0; i < first->Fields().Count(); ++i)
                seen.back().push_back(first->Fields().Item(i).Value());
        }
        for (int run = 0; run < 2; ++run) {
            auto again = conn->Execute(q);
            size_t row = 0;
            for (; !again->Eof(); again->MoveNext(), ++row) {
                // Stops the test when a later run gives more rows, before the index below would
                // leave the list. Fewer rows are caught by the count after the loop.
                ASSERT_LT(row, seen.size());
                for (long i = 0; i < again->Fields().Count(); ++i) {
                    const rt::Variant v = again->Fields().Item(i).Value();
                    const rt::Variant& w = seen[row][static_cast<size_t>(i)];
                    // The type is compared as well as the text, since a 1 read as another type
                    // could print the same.
                    EXPECT_EQ(v.Type(), w.Type()) << row << " " << i;
                    if (v.Type() == w.Type() && !v.IsNull())
                        EXPECT_EQ(v.ToString(), w.ToString()) << row << " " << i;
                }
            }
            EXPECT_EQ(row, seen.size());
        }
    }
}
