// The first open of a new Tekal folder, in several processes at once and cut short by a
// kill at any moment: the database that remains is whole, with its seed rows.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "ado/ado.h"
#include "db/database.h"
#include "rt/error.h"
#include "rt/folders.h"
#include "testsupport/process.h"
#include "testsupport/temp_root.h"
#include "testsupport/test_database.h"

namespace {

using testsupport::DbEngine;
using testsupport::process::Child;
using testsupport::process::Gate;

// Opens the database (creating it when missing) and inserts one parameter row.
int OpenAndInsert(const std::string& text, int option) {
    db::Install();
    auto conn = ado::Connection::Create();
    conn->Open(text);
    conn->Execute("INSERT INTO PTR (ctpt, aptr, cptrnat) VALUES ('RACE', " +
                      std::to_string(option) + ", 'x')",
                  nullptr, ado::adCmdText | ado::adExecuteNoRecords);
    conn->Close();
    return 0;
}

long Count(ado::Connection& conn, const std::string& sql) {
    return conn.Execute(sql)->Fields().Item(0L).Value().ToLong();
}

// A new empty database of the engine, with a Tekal folder of its own.
struct NewDatabase {
    explicit NewDatabase(DbEngine engine) : db(engine) {}
    testsupport::TempRoot root;
    testsupport::EngineDb db;
};

// Opens the database as the program does and checks what every database must be:
// whole, every table there, the seed rows in. Returns the rows the children inserted.
long ExpectWholeDatabase(const std::string& text) {
    db::Install();
    auto conn = ado::Connection::Create();
    conn->Open(text);
    // The file's own check; a server keeps its storage whole itself.
    if (!conn->OnServer()) {
        EXPECT_EQ(conn->Execute("PRAGMA integrity_check")->Fields().Item(0L).Value().ToString(),
                  "ok");
    }
    for (const std::string& t : db::SchemaTables())
        EXPECT_TRUE(ado::sql::TableExists(*conn, t)) << t;
    EXPECT_EQ(Count(*conn,
                    "SELECT COUNT(*) FROM PTR WHERE ctpt = 'MNLDAP' AND aptr = 1 AND "
                    "cptrnat = 'F'"),
              1);
    return Count(*conn, "SELECT COUNT(*) FROM PTR WHERE ctpt = 'RACE'");
}

class Creation : public testsupport::DbEngineTest {};

// A few rounds of the one moment (scripts/kill-creation repeats them at length).
TEST_P(Creation, TwoFirstOpensAtOnceBothSucceedAndKeepBothRows) {
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        NewDatabase base(GetParam());
        const std::string text = base.db.ConnText();
        Gate gate;
        Child a([&] {
            gate.Wait();
            return OpenAndInsert(text, 1);
        });
        Child b([&] {
            gate.Wait();
            return OpenAndInsert(text, 2);
        });
        ASSERT_TRUE(gate.Arrived(2));
        gate.Open();
        EXPECT_EQ(a.Wait(), 0);
        EXPECT_EQ(b.Wait(), 0);
        EXPECT_EQ(ExpectWholeDatabase(text), 2);
    }
}

// Kill points spread over the whole creation, a few in CI; TEKAL_KILL_ROUNDS sets how many
// (scripts/kill-creation runs a long campaign).
TEST_P(Creation, KilledAtAnyPointTheNextOpenHasTheWholeDatabase) {
    int rounds = 8;
    if (const char* r = std::getenv("TEKAL_KILL_ROUNDS"); r && std::atoi(r) > 1)
        rounds = std::atoi(r);
    using Clock = std::chrono::steady_clock;
    Clock::duration creation{};
    {
        NewDatabase base(GetParam());
        const std::string text = base.db.ConnText();
        const auto start = Clock::now();
        Child c([&] { return OpenAndInsert(text, 1); });
        ASSERT_EQ(c.Wait(), 0);
        creation = Clock::now() - start;
    }
    int cut = 0;  // kills that came before the creation was done
    for (int round = 0; round < rounds; ++round) {
        const auto delay = creation * round / (rounds - 1);
        SCOPED_TRACE(
            "killed after " +
            std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(delay).count()) +
            " us");
        NewDatabase base(GetParam());
        const std::string text = base.db.ConnText();
        Child c([&] { return OpenAndInsert(text, 1); });
        std::this_thread::sleep_for(delay);
        c.Kill();
        if (c.Wait() == 128 + SIGKILL) ++cut;
        EXPECT_LE(ExpectWholeDatabase(text), 1);
    }
    EXPECT_GT(cut, 0);  // some kills did land inside the creation
}

TEKAL_ON_BOTH_ENGINES(Creation);

}  // namespace
