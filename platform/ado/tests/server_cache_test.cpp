// What a broker's action read from a database server is used again within that action:
// the same query with the same values costs no second round trip, a write of this process
// is seen by the next read, another workstation's by the next action, and a transaction's
// own rows never reach another connection. On the embedded file every read is its own.
#include <libpq-fe.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../src/server_cache.h"
#include "../src/server_sql.h"
#include "ado/wait.h"
#include "fixture.h"
#include "rt/action.h"
#include "testsupport/pg_server.h"
#include "testsupport/process.h"

using namespace ado;

namespace {

class CacheTest : public adotest::AdoTest {
  protected:
    void SetUp() override {
        adotest::AdoTest::SetUp();
        if (IsSkipped()) return;
        Exec("INSERT INTO PAY (CPAY, LPAYNAT) VALUES ('AR', 'Argentina')");
        Exec("INSERT INTO PAY (CPAY, LPAYNAT) VALUES ('BR', 'Brasil')");
        for (int id = 1; id <= 3; ++id)
            Exec("INSERT INTO AMT (ID, CODE) VALUES (" + std::to_string(id) + ", 'C" +
                 std::to_string(id) + "')");
    }
    // The rows of a query, one text per row ("AR=Argentina").
    static std::vector<std::string> Rows(const RecordsetPtr& rs) {
        std::vector<std::string> out;
        for (; !rs->Eof(); rs->MoveNext()) {
            std::string row;
            for (long i = 0; i < rs->Fields().Count(); ++i) {
                const rt::Variant v = rs->Fields().Item(i).Value();
                row += (i ? "=" : "") + (v.IsNull() ? std::string() : v.ToString());
            }
            out.push_back(row);
        }
        return out;
    }
    std::vector<std::string> Read(const ConnectionPtr& c, const std::string& sql) {
        return Rows(c->Execute(sql));
    }
    // The rows of a query with one typed parameter.
    std::vector<std::string> ReadWith(const ConnectionPtr& c, const std::string& sql, long type,
                                      const rt::Variant& value) {
        auto cmd = Command::Create();
        cmd->SetActiveConnection(c);
        cmd->SetCommandText(sql);
        cmd->Parameters().Append(Command::CreateParameter("", type, adParamInput, 10, value));
        return Rows(cmd->Execute());
    }
    // A record set's batch update of one column of the rows `sql` reads.
    static void UpdateBatch(const ConnectionPtr& c, const std::string& sql, const char* column,
                            const char* value) {
        auto rs = Recordset::Create();
        rs->SetCursorLocation(adUseClient);
        rs->Open(sql, c, adOpenStatic, adLockBatchOptimistic);
        rs->SetValue(column, value);
        rs->Update();
        rs->UpdateBatch();
    }
    // The round trips `f` costs; on the embedded file none.
    static uint64_t Trips(const std::function<void()>& f) {
        const uint64_t before = RoundTrips();
        f();
        return RoundTrips() - before;
    }
    static constexpr const char* kNames = "SELECT CPAY, LPAYNAT FROM PAY ORDER BY CPAY";
};
TEKAL_ON_BOTH_ENGINES(CacheTest);

TEST_P(CacheTest, WithinAnActionTheSameQueryIsReadOnceAndServedAsACopy) {
    const std::string byCode = "SELECT LPAYNAT FROM PAY WHERE CPAY = ?";
    Read(conn, kNames);  // the statement prepared and its fields described
    const std::vector<std::string> all = {"AR=Argentina", "BR=Brasil"};
    // Outside an action every read is asked for.
    EXPECT_EQ(Trips([&] { EXPECT_EQ(Read(conn, kNames), all); }), OnServer() ? 1u : 0u);
    EXPECT_EQ(Trips([&] { EXPECT_EQ(Read(conn, kNames), all); }), OnServer() ? 1u : 0u);
    auto other = Open();
    Read(other, kNames);  // its time-out set
    rt::UserAction action;
    EXPECT_EQ(Read(conn, kNames), all);
    EXPECT_EQ(Trips([&] { EXPECT_EQ(Read(conn, kNames), all); }), 0u);
    // Another connection of the process gets what this one read.
    EXPECT_EQ(Trips([&] { EXPECT_EQ(Read(other, kNames), all); }), 0u);
    // A set that changes its rows changes its own copy only.
    {
        auto rs = Query(kNames, adLockBatchOptimistic);
        rs->SetValue("LPAYNAT", "changed");
        rs->Update();
    }
    EXPECT_EQ(Read(conn, kNames), all);
    // The values as sent key it: the same value given as another type is another query.
    EXPECT_EQ(ReadWith(conn, byCode, adVarChar, "BR"), std::vector<std::string>{"Brasil"});
    EXPECT_EQ(Trips([&] {
                  EXPECT_EQ(ReadWith(conn, byCode, adVarChar, "BR"),
                            std::vector<std::string>{"Brasil"});
              }),
              0u);
    EXPECT_EQ(ReadWith(conn, byCode, adVarChar, "AR"), std::vector<std::string>{"Argentina"});
    EXPECT_EQ(ReadWith(conn, "SELECT CODE FROM AMT WHERE ID = ?", adInteger, 2),
              std::vector<std::string>{"C2  "});
    EXPECT_EQ(ReadWith(conn, "SELECT CODE FROM AMT WHERE ID = ?", adVarChar, "3"),
              std::vector<std::string>{"C3  "});
}

// What a connection of this process writes is seen by the next read of any of them; an
// UPDATE of columns the query does not name leaves what it read in use.
TEST_P(CacheTest, AWriteOfThisProcessIsSeenByTheNextRead) {
    struct Case {
        const char* what;
        std::function<void(const ConnectionPtr&)> write;
        std::vector<std::string> after;
        bool kept;  // what the action read is still used
    } cases[] = {
        {"an insert",
         [](const ConnectionPtr& c) { c->Execute("INSERT INTO PAY (CPAY) VALUES ('CL')"); },
         {"AR=Argentina", "BR=Brasil", "CL="},
         false},
        {"a delete",
         [](const ConnectionPtr& c) { c->Execute("DELETE FROM PAY WHERE CPAY = 'BR'"); },
         {"AR=Argentina"},
         false},
        {"an update of a column it reads",
         [](const ConnectionPtr& c) {
             c->Execute("UPDATE PAY SET LPAYNAT = 'Chile' WHERE CPAY = 'AR'");
         },
         {"AR=Chile", "BR=Brasil"},
         false},
        {"an update of other columns",
         [](const ConnectionPtr& c) {
             c->Execute("UPDATE PAY SET DPAYEFF = '2024-01-01', DPAYFIN = NULL WHERE CPAY = 'AR'");
         },
         {"AR=Argentina", "BR=Brasil"},
         true},
        {"a record set's batch update",
         [](const ConnectionPtr& c) {
             UpdateBatch(c, "SELECT * FROM PAY WHERE CPAY = 'BR'", "LPAYNAT", "Bolivia");
         },
         {"AR=Argentina", "BR=Bolivia"},
         false},
        {"a schema statement",
         [](const ConnectionPtr& c) { c->Execute("CREATE TABLE OTHER (A int)"); },
         {"AR=Argentina", "BR=Brasil"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Exec("DELETE FROM PAY");
        Exec("INSERT INTO PAY (CPAY, LPAYNAT) VALUES ('AR', 'Argentina')");
        Exec("INSERT INTO PAY (CPAY, LPAYNAT) VALUES ('BR', 'Brasil')");
        Exec("DROP TABLE IF EXISTS OTHER");
        rt::UserAction action;
        Read(conn, kNames);
        c.write(Open());
        const uint64_t trips = Trips([&] { EXPECT_EQ(Read(conn, kNames), c.after); });
        if (OnServer()) EXPECT_EQ(trips == 0, c.kept) << trips;
    }
}

// A connection whose transaction wrote reads its own rows from the server; another
// connection never gets them, and sees them once committed, in the same action.
TEST_P(CacheTest, ATransactionThatWroteSeesItsOwnRowsAndNoOtherConnectionGetsThem) {
    auto other = Open();
    const std::vector<std::string> before = {"AR=Argentina", "BR=Brasil"};
    const std::vector<std::string> with = {"AR=Argentina", "BR=Brasil", "CL=Chile"};
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "committed" : "rolled back");
        rt::UserAction action;
        EXPECT_EQ(Read(other, kNames), before);
        conn->BeginTrans();
        EXPECT_EQ(Read(conn, kNames), before);
        Exec("INSERT INTO PAY (CPAY, LPAYNAT) VALUES ('CL', 'Chile')");
        EXPECT_EQ(Read(conn, kNames), with);
        EXPECT_EQ(Trips([&] { EXPECT_EQ(Read(conn, kNames), with); }), OnServer() ? 1u : 0u);
        EXPECT_EQ(Read(other, kNames), before);
        EXPECT_EQ(Read(other, kNames), before);
        if (commit)
            conn->CommitTrans();
        else
            conn->RollbackTrans();
        EXPECT_EQ(Read(other, kNames), commit ? with : before);
        EXPECT_EQ(Read(conn, kNames), commit ? with : before);
    }
}

// Within an action a transaction reads what the database holds when it reads, not what this
// or another connection of the process read before: another workstation's commit made
// meanwhile is read and the transaction's write builds on it, so that change is not lost.
// A stamp asked for inside the transaction sees that commit too.
TEST_P(CacheTest, ATransactionReadsWhatAnotherWorkstationCommittedMeanwhile) {
    const std::string qty = "SELECT QTY FROM AMT WHERE ID = 1";
    auto other = Open();
    struct Case {
        const char* what;
        bool byOther;  // the first read on another connection of the process
        bool inside;   // the first read inside the transaction (the commit during it)
    } cases[] = {
        {"read before the transaction", false, false},
        {"read by another connection before it", true, false},
        {"read earlier in the transaction", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // On the file a transaction holds the database's write lock from its beginning:
        // no other workstation commits during it.
        if (c.inside && !OnServer()) continue;
        Exec("UPDATE AMT SET QTY = 1 WHERE ID = 1");
        rt::UserAction action;
        if (c.inside) conn->BeginTrans();
        EXPECT_EQ(Read(c.byOther ? other : conn, qty), std::vector<std::string>{"1"});
        const ChangeStamp stamp = conn->Stamp();
        // Another workstation commits 2.
        testsupport::process::Child workstation([&] {
            auto mine = Open();
            mine->Execute("UPDATE AMT SET QTY = 2 WHERE ID = 1", nullptr,
                          adCmdText | adExecuteNoRecords);
        });
        ASSERT_EQ(workstation.Wait(), 0);
        if (!c.inside) conn->BeginTrans();
        EXPECT_NE(conn->Stamp(), stamp);
        const std::vector<std::string> read = Read(conn, qty);
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0], "2");
        Exec("UPDATE AMT SET QTY = " + std::to_string(std::stoi(read[0]) + 10) + " WHERE ID = 1");
        conn->CommitTrans();
        // The other workstation's 2 plus this one's 10.
        rt::UserAction next;
        EXPECT_EQ(Read(other, qty), std::vector<std::string>{"12"});
    }
}

TEST_P(CacheTest, ReadAheadAsksForEveryQueryInOneRoundTrip) {
    const std::string byId = "SELECT CODE FROM AMT WHERE ID = ?";
    Read(conn, kNames);  // the catalogue read
    const std::vector<Connection::Query> queries = {
        {kNames, {}},
        {byId, {rt::Variant(int32_t{2})}},
        {"SELECT X FROM MISSING", {}},
        {"SELECT LPAYNAT FROM PAY WHERE CPAY = ?", {rt::Variant("BR")}},
    };
    // Outside an action: nothing asked.
    EXPECT_EQ(Trips([&] { conn->ReadAhead(queries); }), 0u);
    rt::UserAction action;
    EXPECT_EQ(Trips([&] { conn->ReadAhead(queries); }), OnServer() ? 1u : 0u);
    EXPECT_EQ(conn->Errors().Count(), 0);
    const uint64_t opens = Trips([&] {
        EXPECT_EQ(Read(conn, kNames), (std::vector<std::string>{"AR=Argentina", "BR=Brasil"}));
        // A Variant keys as a command's typed parameter of the same value.
        EXPECT_EQ(ReadWith(conn, byId, adInteger, 2), std::vector<std::string>{"C2  "});
        EXPECT_EQ(ReadWith(conn, "SELECT LPAYNAT FROM PAY WHERE CPAY = ?", adVarChar, "BR"),
                  std::vector<std::string>{"Brasil"});
    });
    EXPECT_EQ(opens, 0u);
    const rt::Error e = adotest::ErrorOf([&] { Read(conn, "SELECT X FROM MISSING"); });
    EXPECT_EQ(e.Number(), err::kNoTable);
    // Already read: asked for no more.
    EXPECT_EQ(Trips([&] { conn->ReadAhead({queries[0], queries[1]}); }), 0u);
}

// Queries that differ only in the value they hold one column to are asked for together (on
// the server one statement for all the values) and each open gets its own rows, as read
// alone: values that differ in case, none found, another declaration's rows. Where a row
// holds a value equal to one of them that is not the same word, the rows are left to each
// query's opening.
TEST_P(CacheTest, ReadAheadOfQueriesForSeveralValuesGivesEachItsOwnRows) {
    const std::string byKey = "SELECT * FROM LINE WHERE IDDT = ? AND NART = ? ORDER BY NART";
    for (const char* row : {"('D1', '0001', 'uno')", "('D1', '0002', 'dos')",
                            "('D1', 'A1', 'a-uno')", "('D2', '0001', 'otro')",
                            "('D3', 'B\u00AD1', 'blando')", "('D3', '0004', 'cuatro')"})
        Exec(std::string("INSERT INTO LINE (IDDT, NART, DESCR) VALUES ") + row);
    const std::vector<std::pair<std::string, std::string>> plain = {
        {"D1", "0001"}, {"D1", "0002"}, {"D1", "0003"}, {"D1", "a1"}, {"D2", "0001"}};
    const std::vector<std::pair<std::string, std::string>> hyphen = {{"D3", "B1"}, {"D3", "0004"}};
    auto read = [&](const std::pair<std::string, std::string>& key) {
        auto cmd = Command::Create();
        cmd->SetActiveConnection(conn);
        cmd->SetCommandText(byKey);
        for (const std::string& v : {key.first, key.second})
            cmd->Parameters().Append(
                Command::CreateParameter("", adVarChar, adParamInput, 16, rt::Variant(v)));
        return Rows(cmd->Execute());
    };
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> alone;
    for (const auto* keys : {&plain, &hyphen})
        for (const auto& key : *keys) alone[key] = read(key);
    EXPECT_EQ(alone[plain[3]], std::vector<std::string>{"D1=A1=a-uno"});
    EXPECT_TRUE(alone[plain[2]].empty());
    // The server's collation ignores the soft hyphen: "B1" finds "B-1", not the same word.
    if (OnServer()) EXPECT_EQ(alone[hyphen[0]].size(), 1u);

    rt::UserAction action;
    std::vector<Connection::Query> queries;
    for (const auto* keys : {&plain, &hyphen})
        for (const auto& [iddt, nart] : *keys)
            queries.push_back({byKey, {rt::Variant(iddt), rt::Variant(nart)}});
    EXPECT_EQ(Trips([&] { conn->ReadAhead(queries); }), OnServer() ? 1u : 0u);
    for (const auto& key : plain) {
        SCOPED_TRACE(key.first + "/" + key.second);
        const uint64_t trips = Trips([&] { EXPECT_EQ(read(key), alone[key]); });
        if (OnServer()) EXPECT_EQ(trips, 0u);
    }
    for (const auto& key : hyphen) {
        SCOPED_TRACE(key.first + "/" + key.second);
        EXPECT_EQ(read(key), alone[key]);
    }
    if (OnServer())
        EXPECT_GE(Count("pg_prepared_statements", "statement LIKE '%NART IN (%'"), 1);
}

// A write that holds its table's text columns to plain values ("IDDT = ? AND NART = ?")
// drops only what read rows those values may hold, under the column's collation; a column
// it sets, a literal or anything else drops every reader of the table, as before.
TEST_P(CacheTest, AWriteByKeyLeavesWhatReadOtherRowsInUse) {
    const std::string byKey = "SELECT DESCR FROM LINE WHERE IDDT = ? AND NART = ?";
    auto run = [](const ConnectionPtr& c, const std::string& sql,
                  const std::vector<std::string>& values) {
        auto cmd = Command::Create();
        cmd->SetActiveConnection(c);
        cmd->SetCommandText(sql);
        for (const std::string& v : values)
            cmd->Parameters().Append(
                Command::CreateParameter("", adVarChar, adParamInput, 16, rt::Variant(v)));
        return cmd->Execute();
    };
    const std::vector<std::pair<std::string, std::string>> keys = {
        {"D1", "0001"}, {"D1", "0002"}, {"D1", "0003"}, {"D2", "0001"}};
    struct Case {
        const char* what;
        std::function<void(const ConnectionPtr&)> write;
        std::vector<std::vector<std::string>> after;  // of each key
        std::vector<bool> kept;  // what the action read of each key is still used
    } cases[] = {
        {"a record set's batch update of one row",
         [](const ConnectionPtr& c) {
             UpdateBatch(c, "SELECT * FROM LINE WHERE IDDT = 'D1' AND NART = '0001'", "DESCR",
                         "UNO");
         },
         {{"UNO"}, {"dos"}, {}, {"otro"}},
         {false, true, true, true}},
        {"an update by a key that differs in case only",
         [&](const ConnectionPtr& c) {
             run(c, "UPDATE LINE SET DESCR = ? WHERE IDDT = ? AND NART = ?", {"x", "d1", "0001"});
         },
         {{"x"}, {"dos"}, {}, {"otro"}},
         {false, true, true, true}},
        {"an update that moves a row to another key",
         [&](const ConnectionPtr& c) {
             run(c, "UPDATE LINE SET NART = ? WHERE IDDT = ? AND NART = ?", {"0003", "D1", "0001"});
         },
         {{}, {"dos"}, {"uno"}, {"otro"}},
         {false, false, false, true}},
        {"a delete of one row",
         [&](const ConnectionPtr& c) {
             run(c, "DELETE FROM LINE WHERE NART = ? AND IDDT = ?", {"0002", "D1"});
         },
         {{"uno"}, {}, {}, {"otro"}},
         {true, false, true, true}},
        {"an update by literals",
         [](const ConnectionPtr& c) {
             c->Execute("UPDATE LINE SET DESCR = 'y' WHERE IDDT = 'D2' AND NART = '0001'");
         },
         {{"uno"}, {"dos"}, {}, {"y"}},
         {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Exec("DELETE FROM LINE");
        Exec("INSERT INTO LINE (IDDT, NART, DESCR) VALUES ('D1', '0001', 'uno')");
        Exec("INSERT INTO LINE (IDDT, NART, DESCR) VALUES ('D1', '0002', 'dos')");
        Exec("INSERT INTO LINE (IDDT, NART, DESCR) VALUES ('D2', '0001', 'otro')");
        rt::UserAction action;
        for (const auto& [iddt, nart] : keys) run(conn, byKey, {iddt, nart});
        c.write(Open());
        for (size_t k = 0; k < keys.size(); ++k) {
            SCOPED_TRACE(keys[k].first + "/" + keys[k].second);
            const uint64_t trips = Trips([&] {
                EXPECT_EQ(Rows(run(conn, byKey, {keys[k].first, keys[k].second})), c.after[k]);
            });
            if (OnServer()) EXPECT_EQ(trips == 0, c.kept[k]) << trips;
        }
    }
}

class ServerCacheTest : public CacheTest {};
ADOTEST_ON(Server, ServerCacheTest);

// A read-ahead keeps its results up to half the room of the database's results: the first
// ones stay, those past it are asked for at their opening.
TEST_P(ServerCacheTest, AReadAheadKeepsAtMostHalfTheRoom) {
    Exec("DELETE FROM AMT");
    PGconn* raw = PQconnectdb(testsupport::SharedPgServer().ConnInfo(db->Name()).c_str());
    ASSERT_EQ(PQstatus(raw), CONNECTION_OK) << PQerrorMessage(raw);
    // About 3 MB a result: three of them pass half of the 16 MB.
    PQclear(PQexec(raw,
                   "INSERT INTO amt (id, note) SELECT g, repeat('x', 4000) FROM "
                   "generate_series(1, 700) g"));
    PQfinish(raw);
    const std::string notes = "SELECT ID, NOTE FROM AMT WHERE ID > ? ORDER BY ID";
    Read(conn, kNames);  // the catalogue read
    rt::UserAction action;
    std::vector<Connection::Query> queries;
    for (int32_t from : {0, -1, -2}) queries.push_back({notes, {rt::Variant(from)}});
    EXPECT_EQ(Trips([&] { conn->ReadAhead(queries); }), 1u);
    for (int32_t from : {0, -1})
        EXPECT_EQ(Trips([&] { EXPECT_EQ(ReadWith(conn, notes, adInteger, from).size(), 700u); }),
                  0u)
            << from;
    EXPECT_EQ(Trips([&] { EXPECT_EQ(ReadWith(conn, notes, adInteger, -2).size(), 700u); }), 1u);
}

// A query of a known table that fails ahead leaves those after it to their opening, which
// read what they would have; it is not asked for ahead again, so the others are then.
TEST_P(ServerCacheTest, AQueryThatFailsAheadIsLeftOutOfTheNextReadAhead) {
    const std::string fails = "SELECT CPAY, 1 / 0 FROM PAY";
    const std::string byCode = "SELECT LPAYNAT FROM PAY WHERE CPAY = ?";
    Read(conn, kNames);  // the catalogue read
    for (const uint64_t opening : {1u, 0u}) {
        SCOPED_TRACE(opening ? "first" : "again");
        rt::UserAction action;
        conn->Errors().Clear();
        EXPECT_EQ(Trips([&] {
                      conn->ReadAhead({{fails, {}}, {byCode, {rt::Variant("BR")}}});
                  }),
                  1u);
        EXPECT_EQ(conn->Errors().Count(), 0);
        EXPECT_EQ(Trips([&] {
                      EXPECT_EQ(ReadWith(conn, byCode, adVarChar, "BR"),
                                std::vector<std::string>{"Brasil"});
                  }),
                  opening);
        EXPECT_EQ(adotest::ErrorOf([&] { Read(conn, fails); }).Number(), err::kErrorsInCommand);
    }
}

// What another workstation commits is seen by the broker's next action.
TEST_P(ServerCacheTest, AnotherWorkstationsCommitIsSeenInTheNextAction) {
    PGconn* raw = PQconnectdb(testsupport::SharedPgServer().ConnInfo(db->Name()).c_str());
    ASSERT_EQ(PQstatus(raw), CONNECTION_OK) << PQerrorMessage(raw);
    {
        rt::UserAction action;
        EXPECT_EQ(Read(conn, kNames), (std::vector<std::string>{"AR=Argentina", "BR=Brasil"}));
        PQclear(PQexec(raw, "UPDATE pay SET lpaynat = 'Chile' WHERE cpay = 'AR'"));
        // Within the action: what it read.
        EXPECT_EQ(Trips([&] { Read(conn, kNames); }), 0u);
    }
    PQfinish(raw);
    rt::UserAction next;
    EXPECT_EQ(Read(conn, kNames), (std::vector<std::string>{"AR=Chile", "BR=Brasil"}));
}

// A transaction that locks rows reads what it then reads as it is, not as the action read
// it before.
TEST_P(ServerCacheTest, ATransactionThatLockedRowsReadsThemAnew) {
    PGconn* raw = PQconnectdb(testsupport::SharedPgServer().ConnInfo(db->Name()).c_str());
    ASSERT_EQ(PQstatus(raw), CONNECTION_OK) << PQerrorMessage(raw);
    rt::UserAction action;
    Read(conn, kNames);
    PQclear(PQexec(raw, "UPDATE pay SET lpaynat = 'Chile' WHERE cpay = 'AR'"));
    PQfinish(raw);
    conn->BeginTrans();
    EXPECT_EQ(Read(conn, "SELECT LPAYNAT FROM PAY WITH (UPDLOCK) WHERE CPAY = 'AR'"),
              std::vector<std::string>{"Chile"});
    EXPECT_EQ(Read(conn, kNames), (std::vector<std::string>{"AR=Chile", "BR=Brasil"}));
    conn->RollbackTrans();
}

// A write whose trigger changes another table (made outside the layer) gives up everything
// read.
TEST_P(ServerCacheTest, AWriteThatATriggerCarriesFurtherIsSeenEverywhere) {
    PGconn* raw = PQconnectdb(testsupport::SharedPgServer().ConnInfo(db->Name()).c_str());
    PGresult* r = PQexec(raw,
                         "CREATE FUNCTION amt_names() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                         " UPDATE pay SET lpaynat = 'Chile'; RETURN NEW; END $$;"
                         "CREATE TRIGGER amt_names AFTER INSERT ON amt FOR EACH ROW EXECUTE"
                         " FUNCTION amt_names()");
    EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(raw);
    PQclear(r);
    PQfinish(raw);
    auto other = Open();
    rt::UserAction action;
    Read(conn, kNames);
    other->Execute("INSERT INTO AMT (ID) VALUES (9)");
    EXPECT_EQ(Read(conn, kNames), (std::vector<std::string>{"AR=Chile", "BR=Chile"}));
}

// A transaction lost with its connection fails every call until the caller ends it: what
// the action read before is not given instead.
TEST_P(ServerCacheTest, ATransactionLostWithItsConnectionIsNotAnsweredFromWhatWasRead) {
    rt::UserAction action;
    conn->BeginTrans();
    Read(conn, kNames);
    const long pid = conn->Execute("SELECT pg_backend_pid() AS P")->Value("P").ToLong();
    testsupport::SharedPgServer().Admin("SELECT pg_terminate_backend(" + std::to_string(pid) +
                                        ", 10000)");
    EXPECT_NE(adotest::ErrorOf([&] { Exec("INSERT INTO AMT (ID) VALUES (9)"); })
                  .Description()
                  .find("was lost"),
              std::string::npos);
    EXPECT_NE(adotest::ErrorOf([&] { Read(conn, kNames); }).Description().find("was lost"),
              std::string::npos);
    adotest::ErrorOf([&] { conn->RollbackTrans(); });
    EXPECT_EQ(Read(conn, kNames), (std::vector<std::string>{"AR=Argentina", "BR=Brasil"}));
}

// Locks, the time and functions not known to answer alike are asked for each time; so is
// a result of more rows than a result kept may hold.
TEST_P(ServerCacheTest, WhatMayAnswerOtherwiseIsNeverKept) {
    Exec("INSERT INTO AMT (ID) SELECT g FROM generate_series(4, 1001) g");
    rt::UserAction action;
    struct Case {
        const char* sql;
        bool inTransaction;
    } cases[] = {
        {"SELECT LPAYNAT FROM PAY WITH (UPDLOCK) WHERE CPAY = 'AR'", true},
        {"SELECT GETDATE() AS D", false},
        {"SELECT random() AS R", false},
        {"SELECT ID FROM AMT", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        if (c.inTransaction) conn->BeginTrans();
        Read(conn, c.sql);
        EXPECT_EQ(Trips([&] { Read(conn, c.sql); }), 1u);
        if (c.inTransaction) conn->RollbackTrans();
    }
    Read(conn, "SELECT ID FROM AMT WHERE ID <= 1000");
    EXPECT_EQ(Trips([&] { Read(conn, "SELECT ID FROM AMT WHERE ID <= 1000"); }), 0u);
}

// A write drops every result that read what it may have changed, and only those.
TEST(ServerCacheStoreTest, AWriteDropsTheResultsItTouches) {
    using detail::CacheWrite;
    using detail::ServerAccess;
    auto read = [](std::vector<std::string> tables, std::vector<std::string> columns, bool all) {
        ServerAccess a;
        a.kind = ServerAccess::Read;
        a.cacheable = true;
        a.tables = std::move(tables);
        a.columns = std::move(columns);  // sorted, as the translator gives them
        a.allColumns = all;
        return a;
    };
    const std::vector<std::pair<std::string, ServerAccess>> results = {
        {"x", read({"t"}, {"a", "x"}, false)},
        {"y", read({"t"}, {"y"}, false)},
        {"whole", read({"t"}, {}, true)},
        {"count", read({"t"}, {}, false)},
        {"join", read({"t", "u"}, {"k", "z"}, false)},
        {"other", read({"u"}, {"x"}, false)},
    };
    const struct {
        CacheWrite write;
        std::vector<std::string> left;
    } cases[] = {
        {{false, "t", {"x"}}, {"y", "count", "join", "other"}},
        {{false, "t", {"y", "z"}}, {"x", "count", "other"}},
        {{false, "t", {}}, {"other"}},
        {{false, "u", {"k"}}, {"x", "y", "whole", "count", "other"}},
        {{false, "v", {}}, {"x", "y", "whole", "count", "join", "other"}},
        {{true, "", {}}, {}},
    };
    detail::RowStore rows;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.write.table + (c.write.columns.empty() ? "" : "." + c.write.columns[0]));
        detail::ServerCache store;
        rt::UserAction action;
        for (const auto& [key, reads] : results) store.Fill(key, reads, rows, store.Ticket());
        store.Wrote(c.write, nullptr);
        std::vector<std::string> left;
        for (const auto& [key, reads] : results)
            if (store.Has(key)) left.push_back(key);
        EXPECT_EQ(left, c.left);
    }
}

// A statement's text keeps its number in the keys; past the room for texts one forgotten
// takes a new number, and no number ever stands for two texts.
TEST(ServerCacheStoreTest, NoNumberStandsForTwoTexts) {
    detail::ServerCache store;
    const uint64_t first = store.TextNumber("SELECT 0");
    EXPECT_EQ(store.TextNumber("SELECT 0"), first);
    std::map<uint64_t, std::string> textOf;
    for (size_t i = 0; i <= detail::ServerCache::kMaxTexts + 1; ++i)
        for (const std::string& text : {"SELECT " + std::to_string(i), std::string("SELECT 0")}) {
            EXPECT_EQ(textOf.emplace(store.TextNumber(text), text).first->second, text);
        }
}

// What the translator tells of what a statement reads and writes.
TEST(ServerAccessTest, TheTablesAndColumnsOfAStatement) {
    using detail::ServerAccess;
    struct Case {
        const char* sql;
        ServerAccess::Kind kind;
        bool cacheable;
        std::vector<std::string> tables;
        std::vector<std::string> columns;  // Update: the columns set; Read: some it names
        bool allColumns;
    } cases[] = {
        {"SELECT * FROM APL WHERE iliq = ?", ServerAccess::Read, true, {"apl"}, {"iliq"}, true},
        {"SELECT cptrnat, lptrnat FROM PTR WHERE ctpt = ? AND aptr = ?",
         ServerAccess::Read,
         true,
         {"ptr"},
         {"cptrnat", "lptrnat", "ctpt", "aptr"},
         false},
        {"SELECT COUNT(*) AS N, MAX(a.X) FROM A a JOIN [B] AS b ON b.K = a.K WHERE EXISTS "
         "(SELECT 1 FROM C WHERE C.K = a.K)",
         ServerAccess::Read,
         true,
         {"a", "b", "c"},
         {"k", "x"},
         false},
        {"SELECT a.* FROM A a, B", ServerAccess::Read, true, {"a", "b"}, {}, true},
        {"SELECT A FROM A", ServerAccess::Read, true, {"a"}, {}, true},
        {"SELECT 1 FROM MMC WHERE IDDT = ? LIMIT 1", ServerAccess::Read, true, {"mmc"}, {}, false},
        {"SELECT X FROM A WITH (UPDLOCK) WHERE K = ?", ServerAccess::Read, false, {"a"}, {}, false},
        {"SELECT X FROM A WHERE K = ? FOR SHARE", ServerAccess::Read, false, {"a"}, {}, false},
        {"SELECT GETDATE() AS D", ServerAccess::Read, false, {}, {}, false},
        {"SELECT CURRENT_TIMESTAMP", ServerAccess::Read, false, {}, {}, false},
        {"SELECT nextval('s')", ServerAccess::Read, false, {}, {}, false},
        {"SELECT * FROM pragma_table_info('A')", ServerAccess::Read, false, {}, {}, true},
        {"SELECT X FROM main.A", ServerAccess::Read, false, {}, {}, false},
        {"PRAGMA user_version", ServerAccess::Read, false, {}, {}, false},
        {"WITH t AS (SELECT 1) SELECT * FROM t", ServerAccess::Unknown, false, {}, {}, false},
        {"UPDATE ART SET CARTSTUDEV = ?, CARTETA = ? WHERE IDDT = ? AND NART = ?",
         ServerAccess::Update,
         false,
         {"art"},
         {"cartstudev", "carteta"},
         false},
        {"UPDATE RGD SET AZAR = 'J', (X, Y) = (1, 2) WHERE IDDT = ?",
         ServerAccess::Update,
         false,
         {"rgd"},
         {"azar", "x", "y"},
         false},
        {"UPDATE A SET X = X + 1, B.Y = 2", ServerAccess::Rows, false, {"a"}, {}, false},
        {"DELETE FROM DSN WHERE IDDT = ?", ServerAccess::Rows, false, {"dsn"}, {}, false},
        {"INSERT OR IGNORE INTO T (A) VALUES (?)", ServerAccess::Rows, false, {"t"}, {}, false},
        {"CREATE TABLE T (A int)", ServerAccess::Unknown, false, {}, {}, false},
        {"PRAGMA user_version = 3", ServerAccess::Unknown, false, {}, {}, false},
        {"SAVEPOINT s", ServerAccess::None, false, {}, {}, false},
        {"TRUNCATE T", ServerAccess::Unknown, false, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const ServerAccess a = detail::ToServerSql(c.sql).access;
        EXPECT_EQ(a.kind, c.kind);
        EXPECT_EQ(a.cacheable, c.cacheable);
        const std::string_view sql = c.sql;
        EXPECT_EQ(a.locks, sql.find("UPDLOCK") != sql.npos || sql.find("FOR SHARE") != sql.npos);
        if (c.kind == ServerAccess::Read && !c.cacheable) continue;
        EXPECT_EQ(a.tables, c.tables);
        if (c.kind == ServerAccess::Update) EXPECT_EQ(a.columns, c.columns);
        if (c.kind == ServerAccess::Read) {
            for (const std::string& col : c.columns)
                EXPECT_TRUE(std::binary_search(a.columns.begin(), a.columns.end(), col)) << col;
            EXPECT_EQ(a.allColumns, c.allColumns);
        }
    }
}

// The columns a statement's WHERE holds to one parameter each, by which a write and a
// query are told to reach other rows; none where the statement may reach rows otherwise.
TEST(ServerAccessTest, TheColumnsAStatementHoldsToOneValue) {
    using Pins = std::vector<std::pair<std::string, int>>;
    const struct {
        const char* sql;
        Pins pins;
    } cases[] = {
        {"SELECT * FROM ART WHERE iddt = ? AND NART = ? ORDER BY NART", {{"iddt", 1}, {"nart", 2}}},
        {"SELECT * FROM ART WHERE NART = ?2 AND [IDDT] = ?1", {{"nart", 2}, {"iddt", 1}}},
        {"UPDATE ART SET A = ?, B = ? WHERE \"IDDT\" = ? AND NART = ? AND C IS ?",
         {{"iddt", 3}, {"nart", 4}}},
        {"DELETE FROM ART WHERE IDDT = ? AND (X = 1 OR Y = 2)", {{"iddt", 1}}},
        {"SELECT * FROM ART WHERE IDDT = ? AND NART = ? + 1 AND NOT X = ?", {{"iddt", 1}}},
        {"SELECT * FROM ART WHERE IDDT = ? AND NART = 'x' AND A.B = ?", {{"iddt", 1}}},
        {"SELECT * FROM ART WHERE IDDT = ? OR NART = ?", {}},
        {"SELECT * FROM ART WHERE X BETWEEN ? AND NART = ?", {}},
        {"SELECT * FROM ART WHERE CASE WHEN X = 1 THEN 1 END = 1 AND NART = ?", {}},
        {"SELECT * FROM ART a JOIN BNF b ON b.NART = a.NART WHERE IDDT = ?", {}},
        {"SELECT * FROM ART, BNF WHERE IDDT = ?", {}},
        {"SELECT * FROM ART WHERE NART IN (SELECT NART FROM ART WHERE X = 1) AND IDDT = ?", {}},
        {"SELECT * FROM ART WHERE IDDT = ? UNION SELECT * FROM ART WHERE IDDT = ?", {}},
        {"UPDATE ART SET A = B.A FROM BNF B WHERE IDDT = ?", {}},
        {"INSERT INTO ART (IDDT) SELECT IDDT FROM DDT WHERE IDDT = ?", {}},
        {"SELECT * FROM ART WHERE IDDT = ? GROUP BY NART HAVING NART = ?", {{"iddt", 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(detail::ToServerSql(c.sql).access.pins, c.pins);
    }
}

}  // namespace
