// The database server engine when the server or the network fails it: unreachable, silent, a
// wrong password, the session lost in a transaction, first opens at once.
#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <latch>
#include <thread>

#include "fixture.h"
#include "rt/folders.h"
#include "testsupport/loopback.h"
#include "testsupport/pg_fake.h"
#include "testsupport/pg_server.h"
#include "testsupport/tls.h"

using namespace ado;
using adotest::ErrorOf;

class ServerTest : public adotest::AdoTest {
  protected:
    // The connection text of the test's database with another server name or password.
    std::string TextWith(const std::string& server, const std::string& password) const {
        return "Driver={SQL SERVER};Server=" + server + ";Database=" + db->Name() +
               "; UID=TEKAL;PWD=" + password + ";ServerCA=" + db->CaCert() + ";";
    }
};
ADOTEST_ON(Server, ServerTest);

TEST_P(ServerTest, AnOpenThatCannotLogInFailsClearlyWithoutThePassword) {
    int port = 0;
    ::close(testsupport::ListenLoopback(&port, "closed port"));  // nobody listens there now
    const std::string closed = "127.0.0.1," + std::to_string(port);
    const std::string wrong = "Wr0ng-Pa55word";
    struct Case {
        std::string text;
        std::string message;  // part of the refusal
    } cases[] = {
        {TextWith(closed, db->Password()),
         "The database server \"" + closed + "\" cannot be reached"},
        {TextWith(db->ServerName(), wrong), "Login failed for user 'TEKAL'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        auto other = Connection::Create();
        const rt::Error e = ErrorOf([&] { other->Open(c.text); });
        EXPECT_EQ(e.Number(), err::kFail);
        EXPECT_NE(e.Description().find(c.message), std::string::npos) << e.Description();
        for (const std::string& password : {wrong, db->Password()})
            EXPECT_EQ(e.Description().find(password), std::string::npos) << e.Description();
        EXPECT_EQ(other->State(), adStateClosed);
        ASSERT_EQ(other->Errors().Count(), 1);
        EXPECT_EQ(other->Errors().Item(0).description, e.Description());
    }
}

// A server that takes the connection and never answers (a hung host, a peer that is no
// database server): the open gives up at the connect time-out with the reason, no hang.
TEST_P(ServerTest, AServerThatNeverAnswersFailsTheOpenAtTheConnectTimeOut) {
    int port = 0;
    const int silent = testsupport::ListenLoopback(&port, "silent server");  // never accepts
    const std::string where = "127.0.0.1," + std::to_string(port);
    auto other = Connection::Create();
    const rt::Error e = ErrorOf([&] { other->Open(TextWith(where, db->Password())); });
    ::close(silent);
    EXPECT_EQ(e.Number(), err::kFail);
    EXPECT_NE(e.Description().find("The database server \"" + where + "\" cannot be reached"),
              std::string::npos)
        << e.Description();
    EXPECT_NE(e.Description().find("timeout"), std::string::npos) << e.Description();
    EXPECT_EQ(other->State(), adStateClosed);
}

// An office's database made by an earlier version of the layer (other definitions of its
// catalogue, without this version's mark) gets this version's at the next first open.
TEST_P(ServerTest, AnEarlierLayersDefinitionsAreMadeAnewAtTheNextFirstOpen) {
    Exec("CREATE TABLE OLD (A int NOT NULL, B varchar(10))");
    {
        PGconn* raw = PQconnectdb(testsupport::SharedPgServer().ConnInfo(db->Name()).c_str());
        PGresult* r = PQexec(raw,
                             "DROP VIEW tekal_information_columns; CREATE VIEW "
                             "tekal_information_columns AS SELECT 'OLD'::text AS table_name");
        EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(raw);
        PQclear(r);
        PQfinish(raw);
    }
    // Another text than the fixture's, so that no kept session serves it: a first open.
    auto other = Connection::Create();
    other->Open(TextWith(db->ServerName(), db->Password()) + " ");
    auto rs = other->Execute(
        "SELECT COLUMN_NAME, IS_NULLABLE FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = "
        "'OLD' ORDER BY ORDINAL_POSITION");
    std::string columns;
    for (; !rs->Eof(); rs->MoveNext())
        columns +=
            rs->Fields()[0L].Value().ToString() + ":" + rs->Fields()[1L].Value().ToString() + " ";
    EXPECT_EQ(columns, "A:NO B:YES ");
}

// The server ends the session in the middle of a transaction: the next call fails with
// the loss, and the transaction's rows are not kept.
TEST_P(ServerTest, ASessionLostInATransactionFailsClearlyAndKeepsNothingOfIt) {
    conn->BeginTrans();
    Exec("INSERT INTO PAY (CPAY) VALUES ('AR')");
    const long pid = conn->Execute("SELECT pg_backend_pid() AS P")->Value("P").ToLong();
    testsupport::SharedPgServer().Admin("SELECT pg_terminate_backend(" + std::to_string(pid) + ")");
    const rt::Error e = ErrorOf([&] { Exec("INSERT INTO PAY (CPAY) VALUES ('BR')"); });
    EXPECT_EQ(e.Number(), err::kFail);
    EXPECT_NE(e.Description().find("The connection to the database server \"" + db->ServerName() +
                                   "\" was lost"),
              std::string::npos)
        << e.Description();
    EXPECT_FALSE(conn->InTransaction());
    // Ending the transaction reports the loss too, not a transaction that never began.
    for (void (Connection::*end)() : {&Connection::RollbackTrans, &Connection::CommitTrans}) {
        const rt::Error r = ErrorOf([&] { (conn.get()->*end)(); });
        EXPECT_NE(r.Description().find("was lost"), std::string::npos) << r.Description();
    }
    EXPECT_EQ(ErrorOf([&] { Count("PAY"); }).Number(), err::kFail);  // still lost, no hang
    conn->Close();
    conn = Open();
    EXPECT_EQ(Count("PAY"), 0);
}

// Of two first opens of an empty database at the same moment, one makes the schema while
// the other waits for it; both then use it.
TEST_P(ServerTest, FirstOpensAtOnceMakeTheSchemaOnce) {
    const testsupport::EngineDb fresh(testsupport::DbEngine::Server);
    std::atomic<int> made{0};
    ado::SetDatabaseInitializer([&made](Connection& c, bool created) {
        if (!created) return;
        ++made;
        c.Execute("CREATE TABLE T (A int)", nullptr, adCmdText | adExecuteNoRecords);
        // The other open comes while this one is still making the schema.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    });
    std::latch start(2);
    std::string failures[2];
    long rows[2] = {-1, -1};
    auto open = [&](int i) {
        start.arrive_and_wait();
        try {
            auto c = Connection::Create();
            c->Open(fresh.ConnText());
            rows[i] = c->Execute("SELECT COUNT(*) AS N FROM T")->Value("N").ToLong();
        } catch (const rt::Error& e) {
            failures[i] = e.Description();
        }
    };
    std::thread a(open, 0), b(open, 1);
    a.join();
    b.join();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(failures[i], "");
        EXPECT_EQ(rows[i], 0);
    }
    EXPECT_EQ(made, 1);
}

// The time-out is set on the session; a transaction's roll-back also undoes it there,
// and the next command sets its own again.
TEST_P(ServerTest, TheTimeOutHoldsAfterARollBack) {
    conn->SetCommandTimeout(1);
    conn->BeginTrans();
    conn->SetCommandTimeout(30);
    Exec("DELETE FROM PAY");  // sets 30 s in the transaction
    conn->RollbackTrans();    // the session's time-out is 1 s again
    EXPECT_NO_THROW(Exec("SELECT pg_sleep(1.5)"));
}

// Whoever answers at the server's address is given nothing: without TLS, with a
// certificate of another authority, or asking for the password in clear, as an MD5 hash
// or not at all. The text's own settings change none of it.
TEST_P(ServerTest, AFakeServerGetsNoPassword) {
    using Ask = testsupport::PgFake::Ask;
    const std::string password = "Clave-De-La-0ficina";
    struct Case {
        Ask ask;
        bool tls;
        std::string extra;  // what the text adds to its server, database, user and password
    } cases[] = {
        {Ask::ClearText, false, "ServerCA=" + db->CaCert() + ";"},
        {Ask::ClearText, true, "ServerCA=" + db->CaCert() + ";"},
        {Ask::Md5, false, "ServerCA=" + db->CaCert() + ";"},
        {Ask::Md5, true, "Encrypt=yes;ServerCA=" + db->CaCert() + ";"},
        {Ask::Nothing, false, "Encrypt=yes;ServerCA=" + db->CaCert() + ";"},
        {Ask::ClearText, true, ""},  // no authority named
        {Ask::ClearText, false, "Encrypt=yes;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.ask)) + (c.tls ? " TLS " : " plain ") + c.extra);
        testsupport::PgFake fake(c.ask, c.tls);
        auto other = Connection::Create();
        const rt::Error e = ErrorOf([&] {
            other->Open("Driver={SQL SERVER};Server=127.0.0.1," + std::to_string(fake.Port()) +
                        ";Database=TekalSQL; UID=TEKAL;PWD=" + password + ";" + c.extra);
        });
        EXPECT_NE(e.Description().find("did not prove who it is; the password was not sent"),
                  std::string::npos)
            << e.Description();
        EXPECT_EQ(other->State(), adStateClosed);
        EXPECT_EQ(fake.Passwords(), 0);
        EXPECT_EQ(fake.Received().find(password), std::string::npos);
    }
}

// The office's server opens when it proves itself with a certificate of the authority the
// text names, over TLS; not with another authority's or none. A text that opts out
// ("Encrypt=no") takes a server without TLS.
TEST_P(ServerTest, TheServerOpensOnlyWhenItProvesItselfUnlessTheTextOptsOut) {
    auto c = Connection::Create();
    c->Open(TextWith(db->ServerName(), db->Password()));
    EXPECT_TRUE(c->Execute("SELECT ssl AS S FROM pg_stat_ssl WHERE pid = pg_backend_pid()")
                    ->Value("S")
                    .ToBool());
    c->Close();
    const testsupport::TestCa another("Another authority");
    const std::string anotherCa =
        another.WriteCert(rt::folders::Root() / "another-ca.crt").string();
    const std::string base = "Driver={SQL SERVER};Server=" + db->ServerName() +
                             ";Database=" + db->Name() + "; UID=TEKAL;PWD=" + db->Password() + ";";
    for (const std::string& extra :
         {"ServerCA=" + anotherCa + ";", std::string(), std::string("Encrypt=yes;")}) {
        SCOPED_TRACE(extra);
        auto refused = Connection::Create();
        const rt::Error e = ErrorOf([&] { refused->Open(base + extra); });
        EXPECT_NE(e.Description().find("did not prove who it is"), std::string::npos)
            << e.Description();
        EXPECT_EQ(e.Description().find(db->Password()), std::string::npos);
    }
    // A server without TLS: refused unless the text opts out.
    testsupport::PgServer plain;
    const testsupport::PgDatabase plainDb = plain.NewDatabase();
    const std::string plainText = "Driver={SQL SERVER};Server=" + plain.Host() + "," +
                                  std::to_string(plain.Port()) + ";Database=" + plainDb.Name() +
                                  "; UID=TEKAL;PWD=" + plain.Password() + ";";
    auto refused = Connection::Create();
    EXPECT_NE(ErrorOf([&] { refused->Open(plainText + "ServerCA=" + db->CaCert() + ";"); })
                  .Description()
                  .find("did not prove who it is"),
              std::string::npos);
    auto optedOut = Connection::Create();
    EXPECT_NO_THROW(optedOut->Open(plainText + "Encrypt=no;"));
    optedOut->Close();
}
