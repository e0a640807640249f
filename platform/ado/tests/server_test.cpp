// The database server engine when the server or the network fails it: unreachable, silent, a
// wrong password, the session lost in a transaction or in its commit, a restart, a stopped
// server, first opens at once.
#include <libpq-fe.h>
#include <unistd.h>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <thread>
#include <vector>

#include "../src/server_wait.h"
#include "ado/wait.h"
#include "fixture.h"
#include "rt/action.h"
#include "rt/folders.h"
#include "testsupport/loopback.h"
#include "testsupport/pg_fake.h"
#include "testsupport/pg_server.h"
#include "testsupport/tls.h"

using namespace ado;
using adotest::ErrorOf;

class ServerTest : public adotest::AdoTest {
  protected:
    long BackendPid() { return conn->Execute("SELECT pg_backend_pid() AS P")->Value("P").ToLong(); }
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

// The server ends the session in the middle of a transaction: every call fails with the
// loss until the caller ends the transaction, which is told the loss once more; the
// transaction's rows are not kept, and the next call runs on a connection opened anew.
TEST_P(ServerTest, ASessionLostInATransactionFailsClearlyAndKeepsNothingOfIt) {
    for (void (Connection::*end)() : {&Connection::RollbackTrans, &Connection::CommitTrans}) {
        conn->BeginTrans();
        Exec("INSERT INTO PAY (CPAY) VALUES ('AR')");
        const long pid = BackendPid();
        testsupport::SharedPgServer().Admin("SELECT pg_terminate_backend(" + std::to_string(pid) +
                                            ", 10000)");
        const rt::Error e = ErrorOf([&] { Exec("INSERT INTO PAY (CPAY) VALUES ('BR')"); });
        EXPECT_EQ(e.Number(), err::kFail);
        EXPECT_NE(e.Description().find("The connection to the database server \"" +
                                       db->ServerName() + "\" was lost"),
                  std::string::npos)
            << e.Description();
        EXPECT_NE(e.Description().find("was not kept"), std::string::npos) << e.Description();
        EXPECT_FALSE(conn->InTransaction());
        EXPECT_NE(ErrorOf([&] { Count("PAY"); }).Description().find("was lost"),
                  std::string::npos);  // still lost, no hang
        const rt::Error r = ErrorOf([&] { (conn.get()->*end)(); });
        EXPECT_NE(r.Description().find("was not kept"), std::string::npos) << r.Description();
        EXPECT_EQ(Count("PAY"), 0);
        EXPECT_NE(BackendPid(), pid);
    }
}

// A COMMIT whose connection is lost: the layer asks the server, on a new connection, what
// became of the transaction. Lost once the server wrote the commit (its answer cut off),
// it is kept and the commit succeeds; lost before the COMMIT reached the server, it is
// told as not kept.
TEST_P(ServerTest, ACommitWhoseConnectionIsLostIsToldAsTheServerEndedIt) {
    auto& server = testsupport::SharedPgServer();
    for (const bool written : {true, false}) {
        SCOPED_TRACE(written ? "lost after the commit was written" : "lost before the COMMIT");
        ado::detail::SetCommitProbe([&](bool sent, int pid, const std::string& txid) {
            if (written && sent) {
                while (server.Admin("SELECT pg_xact_status('" + txid + "'::xid8)") != "committed")
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                return true;  // its answer never arrives
            }
            if (!written && !sent)
                server.Admin("SELECT pg_terminate_backend(" + std::to_string(pid) + ", 10000)");
            return false;
        });
        const std::string code = written ? "'KE'" : "'NK'";
        conn->BeginTrans();
        const long pid = BackendPid();
        Exec("INSERT INTO PAY (CPAY) VALUES (" + code + ")");
        if (written) {
            EXPECT_NO_THROW(conn->CommitTrans());
        } else {
            const rt::Error e = ErrorOf([&] { conn->CommitTrans(); });
            EXPECT_EQ(e.Number(), err::kFail);
            EXPECT_NE(e.Description().find("was lost"), std::string::npos) << e.Description();
            EXPECT_NE(e.Description().find("The work of its open transaction was not kept."),
                      std::string::npos)
                << e.Description();
        }
        ado::detail::SetCommitProbe(nullptr);
        EXPECT_FALSE(conn->InTransaction());
        EXPECT_EQ(Count("PAY", "CPAY = " + code), written ? 1 : 0);
        EXPECT_NE(BackendPid(), pid);  // on a connection opened anew
    }
}

// A transaction begun by the caller's own BEGIN carries no identifier the layer took: a
// COMMIT cut off after it was sent is told as one whose end cannot be told.
TEST_P(ServerTest, ACommitCutOffWithoutTheTransactionsIdentifierCannotBeTold) {
    ado::detail::SetCommitProbe([](bool sent, int, const std::string&) { return sent; });
    Exec("BEGIN");
    Exec("INSERT INTO PAY (CPAY) VALUES ('UN')");
    const rt::Error e = ErrorOf([&] { Exec("COMMIT"); });
    ado::detail::SetCommitProbe(nullptr);
    EXPECT_EQ(e.Number(), err::kFail);
    EXPECT_NE(e.Description().find("was lost while its transaction was being committed"),
              std::string::npos)
        << e.Description();
    EXPECT_NE(e.Description().find("cannot be told"), std::string::npos) << e.Description();
    EXPECT_FALSE(conn->InTransaction());
    EXPECT_LE(Count("PAY"), 1);  // on a connection opened anew
}

// A restarted server ended every session: an idle connection is opened again for its next
// call, a read and a writer's transaction alike, and each write is stored once.
TEST_P(ServerTest, AConnectionIdleWhenTheServerRestartsIsOpenedAgainForItsNextCall) {
    auto& server = testsupport::SharedPgServer();
    Exec("INSERT INTO PAY (CPAY) VALUES ('AR')");
    server.Restart();
    EXPECT_EQ(Count("PAY"), 1);
    server.Restart();
    conn->BeginTrans();
    Exec("INSERT INTO PAY (CPAY) VALUES ('BR')");
    conn->CommitTrans();
    server.Restart();
    Exec("UPDATE PAY SET LPAYNAT = 'x' WHERE CPAY = 'BR'");
    EXPECT_EQ(Count("PAY", "CPAY = 'BR' AND LPAYNAT = 'x'"), 1);
    EXPECT_EQ(Count("PAY"), 2);
}

// A connection opened again after its session ended tells a refused password as the first
// connection does, not as a server that cannot be reached; once the password is right again
// the next call connects.
TEST_P(ServerTest, AConnectionOpenedAgainTellsARefusedPasswordAsTheFirstOneDoes) {
    auto& server = testsupport::SharedPgServer();
    const std::string role = "tekal_again_" + std::to_string(::getpid());
    server.Admin("CREATE ROLE " + role + " LOGIN PASSWORD 'Primera-Clave-1'");
    auto other = Connection::Create();
    other->Open("Driver={SQL SERVER};Server=" + db->ServerName() + ";Database=" + db->Name() +
                "; UID=" + role + ";PWD=Primera-Clave-1;ServerCA=" + db->CaCert() + ";");
    auto session = [&] { return other->Execute("SELECT pg_backend_pid() AS P")->Value("P"); };
    const std::string pid = session().ToString();
    server.Admin("ALTER ROLE " + role + " PASSWORD 'Otra-Clave-2'");
    server.Admin("SELECT pg_terminate_backend(" + pid + ", 10000)");
    const rt::Error e = ErrorOf([&] { session(); });
    EXPECT_EQ(e.Number(), err::kFail);
    EXPECT_EQ(e.Description(), "Login failed for user '" + role + "' on the database server \"" +
                                   db->ServerName() + "\": the server refused the password.");
    server.Admin("ALTER ROLE " + role + " PASSWORD 'Primera-Clave-1'");
    EXPECT_NE(session().ToString(), pid);
    other->Close();
    server.Admin("SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE usename = '" +
                 role + "'");
    server.Admin("DROP ROLE " + role);
}

// A server that stops answering (its processes stopped): the call ends at its time-out with
// "Timeout expired", the program's wait hooks pumped meanwhile under one busy scope; once
// the server runs again the next call gets a new connection.
TEST_P(ServerTest, AStoppedServerEndsTheCallAtItsTimeOutWhileTheWindowIsPumped) {
    int pumps = 0, busy = 0, busyHeld = 0;
    long nested = 0;
    ado::SetWaitHooks({.busy = [&]() -> std::shared_ptr<void> {
                           ++busy;
                           ++busyHeld;
                           return std::shared_ptr<void>(nullptr, [&](void*) { --busyHeld; });
                       },
                       .pump =
                           [&] {
                               // An event that calls on the same connection meanwhile is
                               // refused: the connection is in another call's conversation.
                               if (++pumps == 1) nested = ErrorOf([&] { Count("PAY"); }).Number();
                           }});
    conn->SetCommandTimeout(1);
    EXPECT_EQ(Count("PAY"), 0);  // fast: no hook
    EXPECT_EQ(busy, 0);
    testsupport::SharedPgServer().Signal(SIGSTOP);
    const auto start = std::chrono::steady_clock::now();
    const rt::Error e = ErrorOf([&] { Count("PAY"); });
    const auto took = std::chrono::steady_clock::now() - start;
    testsupport::SharedPgServer().Signal(SIGCONT);
    ado::SetWaitHooks({});
    EXPECT_EQ(e.Number(), err::kTimeout);
    EXPECT_EQ(e.Description(), "Timeout expired");
    EXPECT_GE(took, std::chrono::seconds(1));
    EXPECT_LT(took, std::chrono::seconds(3));
    EXPECT_EQ(busy, 1);
    EXPECT_EQ(busyHeld, 0);
    EXPECT_GT(pumps, 20);  // about every 20 ms
    EXPECT_EQ(nested, err::kStillExecuting);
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

// Every wait for the server's answer is one round trip (ado::RoundTrips), whatever one send
// holds. The figures are the layer's promise: fewer round trips change them on purpose.
TEST_P(ServerTest, RoundTripsCountEveryWaitForTheServersAnswer) {
    const std::string query = "SELECT LPAYNAT FROM PAY WHERE CPAY = 'AR'";
    ConnectionPtr other;
    // An item's write-back: a transaction, a writer's savepoint inside it, the schema
    // asked for, one update.
    auto writeBack = [&] {
        conn->BeginTrans();
        JoinedTransaction joined(*conn);
        conn->Schema();
        Exec("UPDATE PAY SET LPAYNAT = 'x' WHERE CPAY = 'AR'");
        joined.Commit();
        conn->CommitTrans();
    };
    struct Step {
        const char* what;
        std::function<void()> run;
        uint64_t trips;
    } steps[] = {
        // The statement prepared and run in one pipeline; the catalogue read for its fields.
        {"a query prepared anew", [&] { conn->Execute(query); }, 2},
        {"the same query again", [&] { conn->Execute(query); }, 1},
        // Prepared anew for each value's type, the old preparation given up in the same send.
        {"a write run with a number, a text and a number again",
         [&] {
             auto cmd = Command::Create();
             cmd->SetActiveConnection(conn);
             cmd->SetCommandText("UPDATE PAY SET LPAYNAT = ? WHERE CPAY = 'ZZ'");
             for (const rt::Variant& v :
                  {rt::Variant(int32_t{7}), rt::Variant("abc"), rt::Variant(int32_t{8})}) {
                 cmd->Parameters().Clear();
                 cmd->Parameters().Append(
                     Command::CreateParameter("V", adEmpty, adParamInput, 0, v));
                 cmd->Execute(nullptr, adCmdText | adExecuteNoRecords);
             }
         },
         3},
        // The BEGIN and the transaction's identifier go with the insert; COMMIT.
        {"a transaction with one insert",
         [&] {
             conn->BeginTrans();
             Exec("INSERT INTO PAY (CPAY) VALUES ('AR')");
             conn->CommitTrans();
         },
         2},
        {"transactions that sent nothing",
         [&] {
             conn->BeginTrans();
             conn->RollbackTrans();
             conn->BeginTrans();
             conn->CommitTrans();
         },
         0},
        // Its savepoint and their release go with the COMMIT, whose answer tells of them.
        {"a transaction of a savepoint alone",
         [&] {
             conn->BeginTrans();
             JoinedTransaction joined(*conn);
             joined.Commit();
             conn->CommitTrans();
         },
         1},
        // The schema read; the BEGIN and the savepoint with the update; RELEASE and COMMIT.
        {"an item's write-back", writeBack, 3},
        // In a broker's action the schema that the stamp read is known.
        {"the write-back in an action after a stamp",
         [&] {
             rt::UserAction action;
             conn->Stamp();
             writeBack();
         },
         3},
        {"stamps and schemas in one action",
         [&] {
             rt::UserAction action;
             conn->Stamp();
             conn->Stamp();
             conn->Schema();
         },
         1},
        // Inside a transaction a query the action read and a stamp ask the server: the
        // query with the BEGIN, the stamp, the ROLLBACK.
        {"a query and a stamp again inside a transaction",
         [&] {
             rt::UserAction action;
             conn->Stamp();
             conn->Execute(query);
             conn->BeginTrans();
             conn->Execute(query);
             conn->Stamp();
             conn->RollbackTrans();
         },
         5},
        // The connect; the first open's BEGIN, lock, check of the layer's objects, COMMIT.
        {"a second connection opened", [&] { other = Open(); }, 5},
        // It ran nothing that leaves a temporary table or a setting: kept as it is.
        {"that connection closed", [&] { other->Close(); }, 0},
        {"its kept session taken again", [&] { other->Open(ConnText()); }, 0},
        // Its sequences forgotten and its time-out set with the statement; the catalogue
        // read by this session.
        {"the query on it", [&] { other->Execute(query); }, 2},
        // After a change of the schema, a result of no table's columns is described
        // without the catalogue: the statement alone.
        {"a table made", [&] { Exec("CREATE TABLE SCRATCH2 (A int)"); }, 1},
        {"a query of a function's columns after it",
         [&] { conn->Execute("SELECT name, type FROM pragma_table_info('PAY')"); }, 1},
        // A session that made a temporary table is checked at its close (and closed).
        {"a closed session that made a temporary table",
         [&] {
             Exec("CREATE TEMP TABLE SCRATCH (A int)");
             conn->Close();
         },
         2},
    };
    for (const Step& s : steps) {
        const uint64_t before = RoundTrips();
        s.run();
        EXPECT_EQ(RoundTrips() - before, s.trips) << s.what;
    }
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

// A refusal says which it is: a server that proved itself with the office's certificate but
// asks for the password in clear, as an MD5 hash or not at all (its authentication is set
// wrong), and a certificate of the office's authority that has expired. Neither is given the
// password.
TEST_P(ServerTest, ARefusalSaysWhetherTheServerProvedItselfOrItsCertificateExpired) {
    using Ask = testsupport::PgFake::Ask;
    const testsupport::TestCa office("The office's authority");
    const std::string ca = office.WriteCert(rt::folders::Root() / "office-ca.crt").string();
    const std::string password = "Clave-De-La-0ficina";
    struct Case {
        Ask ask;
        bool expired;
        const char* says;
    } cases[] = {
        {Ask::ClearText, false, "proved who it is but did not ask for the password by SCRAM"},
        {Ask::Md5, false, "proved who it is but did not ask for the password by SCRAM"},
        {Ask::Nothing, false, "proved who it is but did not ask for the password by SCRAM"},
        {Ask::ClearText, true, "did not prove who it is: its certificate expired on "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        testsupport::PgFake fake(c.ask, office, c.expired);
        auto other = Connection::Create();
        const std::string server = "127.0.0.1," + std::to_string(fake.Port());
        const rt::Error e = ErrorOf([&] {
            other->Open("Driver={SQL SERVER};Server=" + server +
                        ";Database=TekalSQL; UID=TEKAL;PWD=" + password + ";ServerCA=" + ca + ";");
        });
        EXPECT_NE(e.Description().find("The database server \"" + server + "\" " + c.says),
                  std::string::npos)
            << e.Description();
        EXPECT_NE(e.Description().find("the password was not sent"), std::string::npos)
            << e.Description();
        EXPECT_EQ(fake.Passwords(), 0);
        EXPECT_EQ(fake.Received().find(password), std::string::npos);
    }
}

// A text that opts out ("Encrypt=no") connects one way only: over TLS when the server offers
// it, else without; a refused password is never sent again.
TEST_P(ServerTest, AnOptedOutTextSendsThePasswordOnceOverTlsWhenOffered) {
    using Ask = testsupport::PgFake::Ask;
    for (const bool tls : {true, false}) {
        SCOPED_TRACE(tls ? "TLS" : "plain");
        testsupport::PgFake fake(Ask::ClearText, tls);
        auto other = Connection::Create();
        const rt::Error e = ErrorOf([&] {
            other->Open("Driver={SQL SERVER};Server=127.0.0.1," + std::to_string(fake.Port()) +
                        ";Database=TekalSQL; UID=TEKAL;PWD=clave;Encrypt=no;");
        });
        EXPECT_NE(e.Description().find("Login failed for user 'TEKAL'"), std::string::npos)
            << e.Description();
        // (This libpq answers a request for it in clear, once; a later one refuses.)
        EXPECT_LE(fake.Passwords(), 1);
        if (tls) EXPECT_EQ(fake.Connections(), 1);
    }
    // The real server, which offers TLS: taken over TLS.
    const std::string text = "Driver={SQL SERVER};Server=" + db->ServerName() +
                             ";Database=" + db->Name() + "; UID=TEKAL;PWD=";
    auto c = Connection::Create();
    c->Open(text + db->Password() + ";Encrypt=no;");
    EXPECT_TRUE(c->Execute("SELECT ssl AS S FROM pg_stat_ssl WHERE pid = pg_backend_pid()")
                    ->Value("S")
                    .ToBool());
    c->Close();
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

// The caller's SAVEPOINT and RELEASE go with the next statement or the COMMIT: one that
// fails there fails that call with its own error, and the transaction, which the server
// aborted, is never reported committed; nothing of it is kept.
TEST_P(ServerTest, AHeldSavepointThatFailsFailsTheCallThatCarriesItAndTheCommit) {
    struct Case {
        const char* what;
        bool insertBefore;  // the transaction sent a statement before the RELEASE
        bool statementAfter;
    } cases[] = {
        {"carried by the next statement", true, true},
        {"carried by the COMMIT", true, false},
        {"carried by the COMMIT with the BEGIN", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        conn->BeginTrans();
        if (c.insertBefore) Exec("INSERT INTO PAY (CPAY) VALUES ('AR')");
        EXPECT_NO_THROW(Exec("RELEASE SAVEPOINT NOSUCH"));  // held
        if (c.statementAfter) {
            const rt::Error e = ErrorOf([&] { Exec("INSERT INTO PAY (CPAY) VALUES ('BR')"); });
            EXPECT_NE(e.Description().find("nosuch"), std::string::npos) << e.Description();
        }
        const rt::Error e = ErrorOf([&] { conn->CommitTrans(); });
        if (c.statementAfter)
            EXPECT_NE(e.Description().find("was rolled back"), std::string::npos)
                << e.Description();
        else
            EXPECT_NE(e.Description().find("nosuch"), std::string::npos) << e.Description();
        EXPECT_FALSE(conn->InTransaction());
        EXPECT_EQ(Count("PAY"), 0);
    }
}

// A transaction whose BEGIN is still held has nothing on the server: a session found ended
// before its first statement, or cut under the send that carries the BEGIN, is opened
// again and the transaction sent anew, its write stored once. Cut again on the new one,
// the transaction is lost as any transaction is.
TEST_P(ServerTest, ALossWhileTheBeginIsHeldSendsTheTransactionAnewOrLosesItWhole) {
    enum class Cut : uint8_t { BeforeIdle, UnderTheFirstSendOnce, UnderEverySend };
    for (const Cut cut : {Cut::BeforeIdle, Cut::UnderTheFirstSendOnce, Cut::UnderEverySend}) {
        SCOPED_TRACE(static_cast<int>(cut));
        Exec("DELETE FROM PAY");
        const long pid = BackendPid();
        conn->BeginTrans();
        std::string insert = "INSERT INTO PAY (CPAY) SELECT 'AR'";
        if (cut == Cut::BeforeIdle)
            testsupport::SharedPgServer().Admin("SELECT pg_terminate_backend(" +
                                                std::to_string(pid) + ", 10000)");
        else if (cut == Cut::UnderTheFirstSendOnce)
            insert += " WHERE pg_backend_pid() <> " + std::to_string(pid) +
                      " OR pg_terminate_backend(pg_backend_pid())";
        else
            insert += " WHERE pg_terminate_backend(pg_backend_pid())";
        if (cut != Cut::UnderEverySend) {
            Exec(insert);
            conn->CommitTrans();
            EXPECT_EQ(Count("PAY", "CPAY = 'AR'"), 1);
        } else {
            const rt::Error e = ErrorOf([&] { Exec(insert); });
            EXPECT_NE(e.Description().find("The work of its open transaction was not kept."),
                      std::string::npos)
                << e.Description();
            EXPECT_NE(ErrorOf([&] { conn->RollbackTrans(); }).Description().find("was lost"),
                      std::string::npos);
            EXPECT_EQ(Count("PAY"), 0);
        }
        EXPECT_FALSE(conn->InTransaction());
        EXPECT_NE(BackendPid(), pid);
    }
}

// In a broker's action a stamp is read once: later ones answer without a round trip and do
// not see another workstation's commit, but do see at once a write of any connection of
// this process. The next action sees the other workstation's commit; outside an action
// every stamp asks the server.
TEST_P(ServerTest, AStampHoldsWithinABrokersActionUntilThisProcessWrites) {
    PGconn* workstation = PQconnectdb(testsupport::SharedPgServer().ConnInfo(db->Name()).c_str());
    auto commitThere = [&](const std::string& code) {
        PGresult* r =
            PQexec(workstation, ("INSERT INTO pay (cpay) VALUES ('" + code + "')").c_str());
        EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(workstation);
        PQclear(r);
    };
    ChangeStamp afterOwnWrite;
    {
        rt::UserAction action;
        const ChangeStamp first = conn->Stamp();
        const SchemaStamp schema = conn->Schema();
        commitThere("WA");
        const uint64_t before = RoundTrips();
        EXPECT_EQ(conn->Stamp(), first);
        EXPECT_EQ(conn->Schema(), schema);
        EXPECT_EQ(RoundTrips(), before);
        auto other = Open();
        other->Execute("INSERT INTO PAY (CPAY) VALUES ('PR')", nullptr,
                       adCmdText | adExecuteNoRecords);
        afterOwnWrite = conn->Stamp();
        EXPECT_NE(afterOwnWrite, first);
    }
    // The next action reads the server again, once; another workstation's commit meanwhile
    // shows in the action after it.
    ChangeStamp nextAction;
    {
        rt::UserAction next;
        nextAction = conn->Stamp();
        commitThere("WB");
        EXPECT_EQ(conn->Stamp(), nextAction);
    }
    {
        rt::UserAction next;
        EXPECT_NE(conn->Stamp(), nextAction);
    }
    const ChangeStamp outside = conn->Stamp();
    commitThere("WC");
    const uint64_t before = RoundTrips();
    EXPECT_NE(conn->Stamp(), outside);
    EXPECT_EQ(RoundTrips() - before, 1u);
    PQfinish(workstation);
}
