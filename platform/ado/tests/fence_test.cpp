// The write fence on a database server: every write goes only while the program's row still
// carries this workstation's mark, read with its lock in the write's own transaction and in
// its round trip; another's take waits for that transaction; the file asks nothing.
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ado/wait.h"
#include "fixture.h"
#include "testsupport/process.h"

using namespace ado;
using adotest::ErrorOf;
namespace proc = testsupport::process;

namespace {

class Fence : public adotest::AdoTest {
  protected:
    void SetUp() override {
        AdoTest::SetUp();
        if (IsSkipped()) return;
        Exec("INSERT INTO PAY (CPAY, LPAYNAT) VALUES ('X', 'TK-A')");
        SetWriteFence(
            [this] {
                ++asked;
                if (!refusal.empty()) return FenceAsk{{}, refusal};
                if (!fenced) return FenceAsk{};
                FenceAsk ask;
                for (const std::string& key : keys)
                    ask.fences.push_back({"PAY", "CPAY", key, "LPAYNAT", "tk-a "});
                return ask;
            },
            [this](const RowFence& f, const FenceFound& what) {
                found = what;
                return "refused " + f.key;
            });
    }
    void TearDown() override {
        SetWriteFence(nullptr, nullptr);
        AdoTest::TearDown();
    }
    // A write outside the fence (the test's own).
    void Unfenced(const std::string& sql) {
        fenced = false;
        Exec(sql);
        fenced = true;
    }
    uint64_t TripsOf(const std::function<void()>& f) {
        const uint64_t before = RoundTrips();
        f();
        return RoundTrips() - before;
    }

    bool fenced = true;
    std::vector<std::string> keys{"X"};  // the rows of PAY it fences
    std::string refusal;
    int asked = 0;
    std::optional<FenceFound> found;
};
TEKAL_ON_BOTH_ENGINES(Fence);

TEST_P(Fence, AWriteGoesOnlyWhileTheRowCarriesTheMarkAndCostsNoRoundTrip) {
    auto insert = [this](int id) {
        Exec("INSERT INTO AMT (ID, QTY) VALUES (" + std::to_string(id) + ", 1)");
    };
    auto transaction = [&](int a, int b) {
        conn->BeginTrans();
        insert(a);
        insert(b);
        conn->CommitTrans();
    };
    // What a write and a transaction cost unfenced, then fenced: the same round trips.
    fenced = false;
    const uint64_t alone = TripsOf([&] { insert(1); });
    const uint64_t twoInOne = TripsOf([&] { transaction(2, 3); });
    fenced = true;
    EXPECT_EQ(TripsOf([&] { insert(4); }), alone);
    EXPECT_EQ(TripsOf([&] { transaction(5, 6); }), twoInOne);
    EXPECT_EQ(Count("AMT"), 6);
    if (!OnServer()) {
        // The file is one workstation's: nothing asked, nothing fenced.
        EXPECT_EQ(asked, 0);
        return;
    }
    EXPECT_GT(asked, 0);
    // Reads are never asked.
    const int writes = asked;
    EXPECT_EQ(Count("AMT"), 6);
    EXPECT_EQ(asked, writes);

    struct Case {
        const char* name;
        const char* change;  // what another workstation did to the row
        bool row;
        const char* mark;
    } cases[] = {
        {"another's mark", "UPDATE PAY SET LPAYNAT = 'TK-B' WHERE CPAY = 'X'", true, "TK-B"},
        {"no mark", "UPDATE PAY SET LPAYNAT = NULL WHERE CPAY = 'X'", true, ""},
        {"no row", "DELETE FROM PAY WHERE CPAY = 'X'", false, ""},
    };
    int id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unfenced(c.change);
        found.reset();
        // Alone: refused with the program's words, nothing written.
        rt::Error e = ErrorOf([&] { insert(++id); });
        EXPECT_EQ(e.Number(), rt::err::kPermissionDenied);
        EXPECT_EQ(e.Description(), "refused X");
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->row, c.row);
        EXPECT_EQ(found->mark, c.mark);
        EXPECT_FALSE(found->markConnected);
        // In a transaction whose earlier statements only read: refused, and the transaction
        // keeps nothing.
        conn->BeginTrans();
        EXPECT_EQ(Count("PAY"), c.row ? 1 : 0);
        e = ErrorOf([&] { insert(++id); });
        EXPECT_EQ(e.Description(), "refused X");
        ErrorOf([&] { conn->CommitTrans(); });
        EXPECT_FALSE(conn->InTransaction());
        EXPECT_EQ(Count("AMT"), 6);
        // An UPDATE and a DELETE as well.
        EXPECT_EQ(ErrorOf([&] { Exec("UPDATE AMT SET QTY = 2"); }).Description(), "refused X");
        EXPECT_EQ(ErrorOf([&] { Exec("DELETE FROM AMT"); }).Description(), "refused X");
        EXPECT_EQ(Count("AMT", "QTY = 1"), 6);
        if (c.row)
            Unfenced("UPDATE PAY SET LPAYNAT = 'TK-A' WHERE CPAY = 'X'");
        else
            Unfenced("INSERT INTO PAY (CPAY, LPAYNAT) VALUES ('X', 'TK-A')");
    }
    // A mark of a workstation connected now is told so.
    auto other = Connection::Create();
    other->Open(ConnText() + "WSID=TK-B;");
    auto mine = Connection::Create();
    mine->Open(ConnText() + "WSID=TK-A;");
    Unfenced("UPDATE PAY SET LPAYNAT = 'TK-B' WHERE CPAY = 'X'");
    found.reset();
    mine->BeginTrans();
    ErrorOf([&] {
        mine->Execute("INSERT INTO AMT (ID) VALUES (99)", nullptr, adCmdText | adExecuteNoRecords);
    });
    mine->RollbackTrans();
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(found->markConnected);
    // A refusal the program already knows: nothing is sent.
    refusal = "lost";
    EXPECT_EQ(TripsOf([&] { EXPECT_EQ(ErrorOf([&] { insert(50); }).Description(), "lost"); }), 0u);
}

// A fence of two rows: a write goes only while both carry the mark, in the round trips of a
// fence of one; either row another's or gone refuses it, and the refusal names that row. In a
// transaction a row the fence takes in after its first write is read at the next one.
TEST_P(Fence, AFenceOfTwoRowsRefusesAWriteWhenEitherRowIsNoLongerThisWorkstations) {
    if (!OnServer()) GTEST_SKIP() << "the file is one workstation's";
    Unfenced("INSERT INTO PAY (CPAY, LPAYNAT) VALUES ('Y', 'TK-A')");
    int id = 0;
    auto insert = [this, &id] {
        Exec("INSERT INTO AMT (ID, QTY) VALUES (" + std::to_string(++id) + ", 1)");
    };
    auto transaction = [&] {
        conn->BeginTrans();
        insert();
        insert();
        conn->CommitTrans();
    };
    const uint64_t alone = TripsOf(insert), inOne = TripsOf(transaction);
    keys = {"Y", "X", "Y"};
    EXPECT_EQ(TripsOf(insert), alone);
    EXPECT_EQ(TripsOf(transaction), inOne);
    ASSERT_EQ(Count("AMT"), 6);

    struct Case {
        const char *key, *change, *undo;
        bool row;
        const char* mark;
    } cases[] = {
        {"X", "UPDATE PAY SET LPAYNAT = 'TK-B' WHERE CPAY = 'X'",
         "UPDATE PAY SET LPAYNAT = 'TK-A' WHERE CPAY = 'X'", true, "TK-B"},
        {"Y", "UPDATE PAY SET LPAYNAT = 'TK-B' WHERE CPAY = 'Y'",
         "UPDATE PAY SET LPAYNAT = 'TK-A' WHERE CPAY = 'Y'", true, "TK-B"},
        {"Y", "DELETE FROM PAY WHERE CPAY = 'Y'",
         "INSERT INTO PAY (CPAY, LPAYNAT) VALUES ('Y', 'TK-A')", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        keys = {"X", "Y"};
        Unfenced(c.change);
        found.reset();
        EXPECT_EQ(ErrorOf(insert).Description(), std::string("refused ") + c.key);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->row, c.row);
        EXPECT_EQ(found->mark, c.mark);
        // A transaction fenced by the other row alone writes; once the fence holds both its
        // next write is refused, and it keeps nothing.
        keys = {std::string(c.key) == "X" ? "Y" : "X"};
        conn->BeginTrans();
        EXPECT_NO_THROW(insert());
        keys = {"X", "Y"};
        EXPECT_EQ(ErrorOf(insert).Description(), std::string("refused ") + c.key);
        ErrorOf([&] { conn->CommitTrans(); });
        EXPECT_FALSE(conn->InTransaction());
        EXPECT_EQ(Count("AMT"), 6);
        Unfenced(c.undo);
    }
}

// A fenced transaction that wrote holds the row: another workstation's take (a read with
// the update lock) waits for its end and then reads what it left; this workstation's own
// other connections write meanwhile without waiting for it.
TEST_P(Fence, AnotherWorkstationsTakeWaitsForTheFencedTransaction) {
    if (!OnServer()) GTEST_SKIP() << "the file is one workstation's";
    conn->BeginTrans();
    Exec("INSERT INTO AMT (ID, QTY) VALUES (1, 1)");
    auto second = Open();
    second->Execute("INSERT INTO AMT (ID, QTY) VALUES (2, 1)", nullptr,
                    adCmdText | adExecuteNoRecords);
    const std::string text = ConnText();
    proc::Child taker([text](proc::Child& self) {
        SetWriteFence(nullptr, nullptr);
        auto c = Connection::Create();
        c->Open(text + "WSID=TK-B;");
        c->BeginTrans();
        self.Send("asked");
        auto rs = c->Execute("SELECT LPAYNAT FROM PAY WITH (UPDLOCK) WHERE CPAY = 'X'");
        self.Send("took " + rs->Value("LPAYNAT").ToString());
        c->RollbackTrans();
    });
    ASSERT_EQ(taker.Receive(), "asked");
    EXPECT_EQ(taker.Receive(std::chrono::milliseconds(500)), "") << "the take did not wait";
    conn->CommitTrans();
    EXPECT_EQ(taker.Receive(std::chrono::seconds(20)), "took TK-A");
    EXPECT_EQ(taker.Wait(std::chrono::seconds(20)), 0);
    EXPECT_EQ(Count("AMT"), 2);
}

// Another workstation replaces the row (deletes it and makes it anew in one transaction, as
// a restore does) while a fenced transaction's first write waits on it: the fence reads the
// row again once the replace has committed and goes by the new row's mark. Before, the lock
// that waited found the old row gone and the write was refused as if the row were no more.
TEST_P(Fence, AFenceThatWaitedOnAReplacedRowGoesByTheNewRow) {
    if (!OnServer()) GTEST_SKIP() << "the file is one workstation's";
    const struct {
        const char* mark;  // the new row's
        bool stored;
    } cases[] = {{"TK-A", true}, {"TK-B", false}};
    const std::string text = ConnText();
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mark);
        const std::string mark = c.mark;
        proc::Child replacer([text, mark](proc::Child& self) {
            SetWriteFence(nullptr, nullptr);
            auto r = Connection::Create();
            r->Open(text + "WSID=TK-R;");
            auto exec = [&](const std::string& sql) {
                r->Execute(sql, nullptr, adCmdText | adExecuteNoRecords);
            };
            r->BeginTrans();
            exec("DELETE FROM PAY WHERE CPAY = 'X'");
            exec("INSERT INTO PAY (CPAY, LPAYNAT) VALUES ('X', '" + mark + "')");
            self.Send("replaced");
            // Until the fenced write waits for this transaction.
            auto watch = Connection::Create();
            watch->Open(text + "WSID=TK-R;");
            for (int i = 0; i < 2000; ++i) {
                auto rs = watch->Execute(
                    "SELECT count(*) AS N FROM pg_stat_activity WHERE datname = "
                    "current_database() AND wait_event_type = 'Lock'");
                if (rs->Value("N").ToLong() > 0) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            r->CommitTrans();
        });
        ASSERT_EQ(replacer.Receive(std::chrono::seconds(20)), "replaced");
        found.reset();
        conn->BeginTrans();
        auto write = [&] {
            Exec("INSERT INTO AMT (ID, QTY) VALUES (" + std::to_string(++id) + ", 1)");
            Exec("INSERT INTO AMT (ID, QTY) VALUES (" + std::to_string(++id) + ", 1)");
            conn->CommitTrans();
        };
        if (c.stored) {
            write();
            EXPECT_FALSE(found.has_value());
        } else {
            EXPECT_EQ(ErrorOf(write).Description(), "refused X");
            if (conn->InTransaction()) conn->RollbackTrans();
            ASSERT_TRUE(found.has_value());
            EXPECT_TRUE(found->row);
            EXPECT_EQ(found->mark, "TK-B");
        }
        EXPECT_EQ(replacer.Wait(std::chrono::seconds(20)), 0);
        Unfenced("UPDATE PAY SET LPAYNAT = 'TK-A' WHERE CPAY = 'X'");
        if (HasFailure()) break;
    }
    EXPECT_EQ(Count("AMT"), 2);
}

}  // namespace
