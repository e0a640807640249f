// The object's states, transactions, command members and error report.
#include "com/com.h"
#include "fixture.h"

using namespace brumet;
using brumettest::BrumetBase;
using brumettest::BrumetTest;

namespace {

// Takes an IBrumetRW object through its states: not open, open, in a transaction, in savepoints,
// released and failing. Calls that should fail go through Status, which returns the error's
// number, or 0, and leaves the error in last. What a transaction kept is judged by counting the
// rows of PAY through db, not through the object under test. This insert may run several times in
// one test, so PAY must accept repeated 'AR' rows.
const char* kInsert = "INSERT INTO PAY (CPAY) VALUES ('AR')";

TEST_P(BrumetTest, MembersFollowTheStateOfTheObject) {
    auto rs = ado::Recordset::Create();
    rs->Fields().Append("A", ado::adInteger);
    rs->Open();
    struct Case {
        const char* call;
        // The calls are held as functions, so that each runs inside Status in the loop and not
        // while the table is built.
        std::function<void()> f;
    } beforeOpen[] = {
        {"GetRecordSet", [&] { b->GetRecordSet("SELECT 1", {}, E_CMD_TEXT); }},
        {"GetCustomRecordSet", [&] { b->GetCustomRecordSet("SELECT 1", {}, E_CMD_TEXT); }},
        {"Execute", [&] { b->Execute(kInsert, {}, E_CMD_TEXT); }},
        {"BeginTransaction", [&] { b->BeginTransaction(); }},
        {"EndTransaction", [&] { b->EndTransaction(); }},
        {"Close", [&] { b->Close(); }},
        {"BatchInsert", [&] { b->BatchInsert("PAY", rs); }},
        {"GetRecordSetAsXML", [&] { b->GetRecordSetAsXML("PAY", {}, E_CMD_TABLE); }},
    };
    for (const auto& c : beforeOpen) {
        SCOPED_TRACE(c.call);
        // Status has to run before the checks on last, which otherwise still holds the error of
        // the case before.
        EXPECT_EQ(Status(c.f), kNotOpen);
        EXPECT_EQ(last.Description(), "The connection isn't open");
        EXPECT_EQ(last.Source(), kProgId);
        const auto info = com::GetErrorInfo();  // the thread's error information too
        ASSERT_TRUE(info);
        EXPECT_EQ(info->description, "The connection isn't open");
        EXPECT_EQ(info->source, kProgId);
        EXPECT_EQ(info->interfaceName, "IBrumetRW");
    }
    // Unlike the calls above, this one is accepted on an object that was never opened, so an error
    // handler can call it without knowing how far its caller got.
    EXPECT_EQ(Status([&] { b->CloseOnError(); }), 0);  // nothing to end
    EXPECT_EQ(Status([&] { b->CopyRecordSet(rs); }), 0);

    OpenIt();
    // The refused Open must not replace or close the connection in use; the insert below proves
    // that it still works.
    EXPECT_EQ(Status([&] { OpenIt(); }), kAlreadyOpen);
    EXPECT_EQ(last.Description(), "The connection already is open");
    EXPECT_EQ(b->Execute(kInsert, {}, E_CMD_TEXT), 1);  // the first connection stays open
    EXPECT_EQ(Status([&] { b->EndTransaction(); }), kNoTransaction);
    EXPECT_EQ(last.Description(), "You aren't in a transaction");
    b->BeginTransaction();
    EXPECT_EQ(Status([&] { b->BeginTransaction(); }), kNestedTransaction);
    EXPECT_EQ(last.Description(), "You are in a transaction. You can't make nested transactions");
    // Succeeds because the refused nested begin left the first transaction open. An error here
    // would escape and fail the test.
    b->EndTransaction();
    b->Close();
    EXPECT_EQ(Status([&] { b->Close(); }), kNotOpen);
}

TEST_P(BrumetTest, EndingATransactionCommitsOnlyForZero) {
    struct Case {
        const char* how;
        // The defaults of the two members are opposite: EndTransaction() keeps the row and
        // CloseOnError() drops it. With an argument they agree: 0 keeps the row, while 1 or 7
        // drops it. Close takes no argument and drops it.
        std::function<void(IBrumetRW&)> end;
        long rows;
    } cases[] = {
        {"EndTransaction()", [](IBrumetRW& o) { o.EndTransaction(); }, 1},
        {"EndTransaction(0)", [](IBrumetRW& o) { o.EndTransaction(0); }, 1},
        {"EndTransaction(1)", [](IBrumetRW& o) { o.EndTransaction(1); }, 0},
        {"EndTransaction(7)", [](IBrumetRW& o) { o.EndTransaction(7); }, 0},
        {"CloseOnError()", [](IBrumetRW& o) { o.CloseOnError(); }, 0},
        {"CloseOnError(0)", [](IBrumetRW& o) { o.CloseOnError(0); }, 1},
        {"CloseOnError(7)", [](IBrumetRW& o) { o.CloseOnError(7); }, 0},
        {"Close", [](IBrumetRW& o) { o.Close(); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // The cases share one database, so the row a committing case left must go before the next
        // count.
        db.Exec("DELETE FROM PAY");
        // Each case gets its own object, because some of them end with the connection closed and
        // others with it still open.
        auto o = CreateBrumetRW();
        o->Open(db.ConnText());
        o->BeginTransaction();
        o->Execute(kInsert, {}, E_CMD_TEXT);
        c.end(*o);
        EXPECT_EQ(db.Count("PAY"), c.rows);
    }
}

TEST_P(BrumetTest, SavepointsUndoOnlyTheirOwnWorkAndEndWithTheTransaction) {
    OpenIt();
    EXPECT_FALSE(b->InTransaction());
    // A savepoint needs a transaction around it; one is not started implicitly.
    EXPECT_EQ(Status([&] { b->BeginSavepoint(); }), kNoTransaction);
    b->BeginTransaction();
    EXPECT_TRUE(b->InTransaction());
    // The same code as without a transaction, although one is open here: it also means that there
    // is no savepoint to end.
    EXPECT_EQ(Status([&] { b->EndSavepoint(); }), kNoTransaction);  // none open
    b->Execute(kInsert, {}, E_CMD_TEXT);
    b->BeginSavepoint();
    b->Execute(kInsert, {}, E_CMD_TEXT);
    b->BeginSavepoint();
    b->Execute(kInsert, {}, E_CMD_TEXT);
    // Savepoints end from the innermost outwards, so this rollback concerns the second one and the
    // next call ends the first.
    b->EndSavepoint(E_TRANS_ROLLBACK);  // the third row goes
    b->EndSavepoint(E_TRANS_COMMIT);    // the second stays in the transaction
    b->BeginSavepoint();
    b->Execute(kInsert, {}, E_CMD_TEXT);  // left open: the commit keeps it
    b->EndTransaction(E_TRANS_COMMIT);
    EXPECT_FALSE(b->InTransaction());
    // Four inserts ran: the first, second and fourth remain, and the third was undone with its
    // savepoint.
    EXPECT_EQ(db.Count("PAY"), 3);

    db.Exec("DELETE FROM PAY");
    b->BeginTransaction();
    b->BeginSavepoint();
    b->Execute(kInsert, {}, E_CMD_TEXT);
    b->EndSavepoint(E_TRANS_COMMIT);
    b->EndTransaction(E_TRANS_ROLLBACK);  // a kept savepoint goes with its transaction
    EXPECT_EQ(db.Count("PAY"), 0);
}

TEST_P(BrumetTest, ReleasingAnObjectInsideATransactionRollsBack) {
    OpenIt();
    b->BeginTransaction();
    b->Execute(kInsert, {}, E_CMD_TEXT);
    // Holds the connection beyond the object's life, so its state can still be read. It also shows
    // that releasing the object closes the connection, even while someone else refers to it.
    auto conn = b->Connection();
    // The object is released here only because b is its single owner; another shared pointer to it
    // would keep the transaction open.
    b.reset();
    EXPECT_EQ(conn->State(), ado::adStateClosed);
    EXPECT_EQ(db.Count("PAY"), 0);
}

TEST_P(BrumetTest, ReadOnlySetsAreDetachedAndReadWriteSetsStayConnected) {
    OpenIt();
    db.Insert("PAY", {{"CPAY", "AR"}});
    auto ro = b->GetRecordSet("SELECT * FROM PAY", {}, E_CMD_TEXT, E_RS_READ_ONLY);
    // With no active connection the set can be used after the object is closed, but it has no way
    // to send changes back.
    EXPECT_EQ(ro->ActiveConnection(), nullptr);
    EXPECT_EQ(ro->CursorType(), ado::adOpenStatic);
    EXPECT_EQ(ro->LockType(), ado::adLockReadOnly);
    // Different type numbers, 1 and 5, lead to the same connected set.
    for (long type : {1L, 5L}) {
        auto rw = b->GetRecordSet("SELECT * FROM PAY", {}, E_CMD_TEXT, type);
        EXPECT_EQ(rw->ActiveConnection(), b->Connection());
        EXPECT_EQ(rw->CursorType(), ado::adOpenDynamic);
        EXPECT_EQ(rw->LockType(), ado::adLockBatchOptimistic);
    }
    auto rw = b->GetRecordSet("SELECT * FROM PAY", {}, E_CMD_TEXT, E_RS_READ_WRITE);
    rw->SetValue("LPAYNAT", "ARGENTINA");
    // Under batch locking SetValue changes only the record set; the table gets the new value when
    // UpdateBatch sends it, which needs the live connection.
    rw->UpdateBatch();
    EXPECT_EQ(db.Count("PAY", "LPAYNAT = 'ARGENTINA'"), 1);
    // Here the caller picks lock, cursor type and cursor location, and the set stays connected.
    auto custom = b->GetCustomRecordSet("SELECT * FROM PAY", {}, E_CMD_TEXT, E_LOCK_OPTIMISTIC,
                                        E_CURSOR_KEYSET, E_CURSOR_LOCATION_CLIENT);
    EXPECT_EQ(custom->LockType(), ado::adLockOptimistic);
    EXPECT_EQ(custom->CursorType(), ado::adOpenKeyset);
    EXPECT_EQ(custom->ActiveConnection(), b->Connection());
}

TEST_P(BrumetTest, ExecuteCountsTheRecordsAndStoredProceduresAreTheDefault) {
    OpenIt();
    for (const char* c : {"AR", "BR", "CL"}) db.Insert("PAY", {{"CPAY", c}});
    EXPECT_EQ(b->Execute("UPDATE PAY SET LPAYNAT = 'x'", {}, E_CMD_TEXT), 3);
    ado::RegisterProcedure("sp_Paises", [](ado::ProcedureCall& c) {
        EXPECT_EQ(c.ArgCount(), 0u);
        c.Select("SELECT CPAY FROM PAY ORDER BY CPAY");
    });
    // No command type is given, so the text is taken as the name of a procedure.
    auto rs = b->GetRecordSet("sp_Paises");
    EXPECT_EQ(rs->RecordCount(), 3);
    // Rows that a procedure selects are not counted as affected: three are returned, yet the
    // result is 0.
    EXPECT_EQ(b->Execute("sp_Paises"), 0);
}

TEST_P(BrumetTest, ConnectionIsReachableBeforeOpenAndKeepsItsSettings) {
    auto conn = b->Connection();
    EXPECT_EQ(conn->State(), ado::adStateClosed);
    EXPECT_EQ(conn->CursorLocation(), ado::adUseClient);
    // Set before Open on purpose: if Open made a new connection, the 900 would be lost, and so
    // would the pointer callers already hold.
    conn->SetCommandTimeout(900);
    OpenIt();
    EXPECT_EQ(b->Connection(), conn);
    EXPECT_EQ(conn->CommandTimeout(), 900);
    EXPECT_EQ(conn->State(), ado::adStateOpen);
}

TEST_P(BrumetTest, DataLayerFailuresKeepTheirCodeInMessage102) {
    OpenIt();
    const char* insert = "INSERT INTO ERR (NUMERO) VALUES (1)";
    b->Execute(insert, {}, E_CMD_TEXT);
    // The second insert repeats the key 1. The error keeps the data layer's own number, and the
    // provider's details go into the description.
    EXPECT_EQ(Status([&] { b->Execute(insert, {}, E_CMD_TEXT); }), ado::err::kErrorsInCommand);
    EXPECT_EQ(last.Source(), kProgId);
    // A result of 0 from rfind with start position 0 means that the description begins with this
    // text.
    EXPECT_EQ(
        last.Description().rfind("Description: Violation of PRIMARY KEY constraint 'PK_ERR'.", 0),
        0u)
        << last.Description();
    // Both numbers are the same 32-bit code, first as signed decimal and then in hexadecimal.
    EXPECT_NE(last.Description().find(
                  ", Source: Tekal Data Provider, ErrorNumber: -2147217900(80040E14)"),
              std::string::npos)
        << last.Description();
    // A separate object, since b is open and would refuse a second Open before trying the server.
    auto other = CreateBrumetRW();
    EXPECT_EQ(
        Status([&] { other->Open("Driver={SQL SERVER};Server=ELSEWHERE;Database=TekalSQL;"); }),
        ado::err::kFail);
    EXPECT_EQ(other->Connection()->State(), ado::adStateClosed);
    EXPECT_EQ(Status([&] { other->Close(); }), kNotOpen);
}

// A connection to the database server lost inside a transaction: rolling back or closing
// leaves the object out of the transaction and closed, so that it opens again.
TEST(BrumetServidor, ALostConnectionEndsItsTransactionAndClosesForTheNextOpen) {
    // The test relies on PostgreSQL functions, so it is skipped when no server can be reached.
    if (const std::string why = testsupport::ServerUnavailable(); !why.empty()) GTEST_SKIP() << why;
    testsupport::TestDatabase db(testsupport::DbEngine::Server);
    struct Caso {
        const char* como;
        bool rollBack;
    } casos[] = {{"roll back, then close", true}, {"close", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.como);
        auto b = CreateBrumetRW();
        b->Open(db.ConnText());
        // Has to be asked through the object's own connection, because pg_backend_pid names the
        // process serving the session that asks, and before that process is ended.
        const std::string pid =
            b->GetRecordSet("SELECT pg_backend_pid() AS P", {}, E_CMD_TEXT)->Value("P").ToString();
        b->BeginTransaction();
        b->Execute(kInsert, {}, E_CMD_TEXT);
        testsupport::SharedPgServer().Admin("SELECT pg_terminate_backend(" + pid + ")");
        // The object learns of the loss from this failing call, with its transaction still begun.
        EXPECT_THROW(b->Execute(kInsert, {}, E_CMD_TEXT), rt::Error);
        if (c.rollBack) {
            try {
                b->EndTransaction(E_TRANS_ROLLBACK);
            } catch (const rt::Error&) {
                // The work is gone either way; the transaction must be over.
            }
            EXPECT_FALSE(b->InTransaction());
        }
        // In the second case this is the first attempt to end the transaction, on a connection
        // that is already dead, and it still must not throw.
        EXPECT_NO_THROW(b->Close());
        EXPECT_EQ(b->Connection()->State(), ado::adStateClosed);
        // Nothing after this makes sense without an open connection, so a failure stops the test.
        ASSERT_NO_THROW(b->Open(db.ConnText()));
        b->BeginTransaction();
        b->Execute(kInsert, {}, E_CMD_TEXT);
        b->EndTransaction(E_TRANS_COMMIT);
        EXPECT_EQ(db.Count("PAY"), 1);  // the lost transaction's row is not kept
        db.Exec("DELETE FROM PAY");
    }
}

// Only identity and error support are checked, which do not depend on the engine, so this runs
// once on the fixture's default engine.
TEST_F(BrumetBase, TheClassIsCreatedByItsProgIdsAndGivesErrorInformation) {
    // Registration comes first, because com::Create looks the class up by its identifier.
    ASSERT_TRUE(RegisterClasses());
    for (const char* id : {"Brumet.AdoRW", "Brumet.AdoRW.1", kClsid}) {
        SCOPED_TRACE(id);
        auto o = com::Create<IBrumetRW>(id);
        ASSERT_TRUE(o);
        EXPECT_EQ(o->Connection()->State(), ado::adStateClosed);
        // The cast gives null if the object does not also implement this interface.
        auto info = std::dynamic_pointer_cast<com::ISupportErrorInfo>(o);
        ASSERT_TRUE(info);
        EXPECT_TRUE(info->InterfaceSupportsErrorInfo("IBrumetRW"));
        EXPECT_FALSE(info->InterfaceSupportsErrorInfo("IOther"));
    }
}

TEKAL_ON_BOTH_ENGINES(BrumetTest);

}  // namespace
