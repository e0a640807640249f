// A workstation's identifier (the text's WSID) on a database server: held by one process
// at a time while it is connected, refused to a second one before it writes anything,
// free again once the holder's connection has ended.
#include <chrono>
#include <optional>
#include <thread>

#include "ado/wait.h"
#include "fixture.h"
#include "testsupport/pg_server.h"
#include "testsupport/process.h"

using namespace ado;
using adotest::ErrorOf;
namespace proc = testsupport::process;

namespace {

class Workstation : public adotest::AdoTest {
  protected:
    std::string TextOf(const std::string& id) const { return ConnText() + "WSID=" + id + ";"; }

    // In a child: opens as workstation `id` with an initializer that marks PAY; tells the
    // test "open" or the refusal, then stays connected until it is killed.
    std::unique_ptr<proc::Child> Starts(const std::string& id, const std::string& mark) {
        return std::make_unique<proc::Child>([this, id, mark](proc::Child& self) {
            SetDatabaseInitializer([mark](Connection& c, bool) {
                c.Execute("INSERT INTO PAY (CPAY) VALUES ('" + mark + "')", nullptr,
                          adCmdText | adExecuteNoRecords);
            });
            auto c = Connection::Create();
            try {
                c->Open(TextOf(id));
            } catch (const rt::Error& e) {
                self.Send(e.Description());
                return;
            }
            self.HaltAt("open");
        });
    }
};
TEKAL_ON_BOTH_ENGINES(Workstation);

// Two processes of one identifier: the second is refused and writes nothing; the first
// one's own further connections are not refused; once it is killed a new one is taken.
TEST_P(Workstation, ASecondProcessOfOneIdentifierIsRefusedUntilTheFirstHasEnded) {
    auto first = Starts("TK-0001", "A");
    ASSERT_EQ(first->Receive(), "open");
    // As the work tables compare it, trailing blanks aside and case-blind: the same.
    auto second = Starts("{tk-0001 }", "B");
    const std::string refusal = second->Receive();
    EXPECT_EQ(Count("PAY", "CPAY = 'A'"), 1);
    if (!OnServer()) {
        // The file is one workstation's: nothing to hold.
        EXPECT_EQ(refusal, "open");
        return;
    }
    EXPECT_EQ(second->Wait(std::chrono::seconds(10)), 0);
    EXPECT_NE(refusal.find("The workstation identifier \"tk-0001 \" is in use by another"),
              std::string::npos)
        << refusal;
    EXPECT_EQ(Count("PAY", "CPAY = 'B'"), 0);

    // This process: one hold for all of its connections, a kept session taken back too.
    auto own = Connection::Create();
    own->Open(TextOf("TK-0002"));
    auto again = Connection::Create();
    again->Open(TextOf("TK-0002"));
    own->Close();
    own->Open(TextOf("TK-0002"));
    EXPECT_EQ(own->State(), adStateOpen);

    first->Kill();
    first->Wait();
    // The server ends the killed one's session as its socket closes: a moment at most.
    std::string taken;
    for (int i = 0; i < 50 && taken != "open"; ++i) {
        auto next = Starts("TK-0001", "C");
        taken = next->Receive();
        if (taken != "open") std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(taken, "open");
}

TEST_P(Workstation, AnEmptyIdentifierIsRefusedBeforeAnythingIsWritten) {
    if (!OnServer()) GTEST_SKIP() << "the file takes no identifier";
    for (const std::string id : {"", "   "}) {
        SCOPED_TRACE("'" + id + "'");
        SetDatabaseInitializer([](Connection& c, bool) {
            c.Execute("INSERT INTO PAY (CPAY) VALUES ('E')", nullptr,
                      adCmdText | adExecuteNoRecords);
        });
        auto c = Connection::Create();
        const rt::Error e = ErrorOf([&] { c->Open(TextOf(id)); });
        EXPECT_NE(e.Description().find("The workstation identifier is empty"), std::string::npos)
            << e.Description();
        EXPECT_EQ(c->State(), adStateClosed);
        EXPECT_EQ(Count("PAY", "CPAY = 'E'"), 0);
    }
}

// An identifier the columns that keep it cannot hold (longer than they are, or bytes that
// are no text) would make every lock of a declaration fail later: refused at the open on a
// server, by the check the program runs on the file.
TEST_P(Workstation, AnIdentifierItsColumnsCannotHoldIsRefusedBeforeAnythingIsWritten) {
    const std::string largo(kWorkstationIdLength + 1, 'T');
    const std::string justo(kWorkstationIdLength, 'T');
    EXPECT_NO_THROW(CheckWorkstationId(justo));
    EXPECT_NO_THROW(CheckWorkstationId("TK-Ñandú"));
    const std::string guarda = "in the lock of each declaration it holds and in its work rows";
    auto noEsTexto = [&](const std::string& id) {
        return "The workstation identifier \"" + id +
               "\" is not UTF-8 text: the database keeps it as text, " + guarda;
    };
    const std::string cortado = "TK-\xC3";                   // a sequence cut short
    const std::string ansi = std::string("TK-\xFF") + "01";  // a stray single byte
    const struct {
        std::string id, refusal;
    } casos[] = {
        {largo, "The workstation identifier \"" + largo +
                    "\" has 21 characters: the database keeps at most 20 of it, " + guarda},
        {ansi, noEsTexto(ansi)},
        {cortado, noEsTexto(cortado)},
        // A control character inside: a NUL would end the text where it is shown.
        {std::string("TK-N9\0X", 7),
         "The workstation identifier \"TK-N9\\x00X\" holds a control character: the "
         "database keeps it as text, " + guarda},
        {"TK-\tN9", "The workstation identifier \"TK-\\x09N9\" holds a control character: "
                    "the database keeps it as text, " + guarda},
        {"TK-\xC2\x85N9", "The workstation identifier \"TK-\\x85N9\" holds a control "
                          "character: the database keeps it as text, " + guarda},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.refusal);
        const rt::Error check = ErrorOf([&] { CheckWorkstationId(caso.id); });
        EXPECT_EQ(check.Description(), caso.refusal);
        if (!OnServer()) continue;
        SetDatabaseInitializer([](Connection& c, bool) {
            c.Execute("INSERT INTO PAY (CPAY) VALUES ('L')", nullptr,
                      adCmdText | adExecuteNoRecords);
        });
        auto c = Connection::Create();
        const rt::Error e = ErrorOf([&] { c->Open(TextOf(caso.id)); });
        EXPECT_EQ(e.Description(), caso.refusal);
        EXPECT_EQ(c->State(), adStateClosed);
        EXPECT_EQ(Count("PAY", "CPAY = 'L'"), 0);
    }
    if (!OnServer()) return;
    auto c = Connection::Create();
    c->Open(TextOf(justo));
    EXPECT_EQ(Count("PAY", "CPAY = 'L'"), 1);
}

// A hold whose session ends while its process lives is taken again at once, idle or not:
// its session ended alone, every session ended (the hold's too, or 300 ms after the others
// and a call that opened them again), the server's idleness time-out at a second; a copy of the identifier started then is refused, and the calls go on. While
// the server lets no session in, the call fails; once it does, the hold is taken again.
TEST_P(Workstation, AHoldThatEndsWhileItsProcessLivesIsTakenAgainAtOnce) {
    if (!OnServer()) GTEST_SKIP() << "the file takes no identifier";
    auto& server = testsupport::SharedPgServer();
    const std::string inDb = "datname = '" + db->Name() + "' AND pid <> pg_backend_pid()";
    auto holdPid = [&] {
        return server.Admin("SELECT coalesce(string_agg(pid::text, ','), '') FROM "
                            "pg_stat_activity WHERE application_name = 'Tekal workstation' AND " +
                            inDb);
    };
    auto mine = Connection::Create();
    mine->Open(TextOf("TK-0003"));
    auto heldAgain = [&](const std::string& before) {
        std::string now;
        for (int i = 0; i < 100; ++i) {
            now = holdPid();
            if (!now.empty() && now != before) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    };
    auto end = [&](const std::string& which) {
        server.Admin("SELECT count(pg_terminate_backend(pid, 10000)) FROM pg_stat_activity "
                     "WHERE " + inDb + " AND " + which);
    };
    struct Case {
        const char* name;
        std::string end;  // what ends the hold's session
        bool holdLast;    // the others first, a call opening them again, then the hold
    } cases[] = {
        {"the hold's session alone", "application_name = 'Tekal workstation'", false},
        {"every session", "true", false},
        {"every session, the hold's last", "application_name = 'Tekal workstation'", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = holdPid();
        ASSERT_FALSE(before.empty());
        if (c.holdLast) {
            end("application_name <> 'Tekal workstation'");
            EXPECT_NO_THROW(mine->Execute("SELECT COUNT(*) FROM PAY"));
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        end(c.end);
        // Idle: taken again without a call of this process.
        ASSERT_TRUE(heldAgain(before));
        auto copy = Starts("TK-0003", "O");
        EXPECT_NE(copy->Receive().find("is in use by another workstation"), std::string::npos);
        EXPECT_NO_THROW(mine->Execute("SELECT COUNT(*) FROM PAY"));
    }
    conn.reset();  // the fixture's connection went with the sessions

    // The server's idleness time-out at a second: the idle hold stays.
    server.Admin("ALTER DATABASE \"" + db->Name() + "\" SET idle_session_timeout = '1s'");
    auto later = Connection::Create();
    later->Open(TextOf("TK-0009"));
    const std::string idleHold = server.Admin(
        "SELECT string_agg(pid::text, ',') FROM pg_stat_activity WHERE application_name = "
        "'Tekal workstation' AND backend_start = (SELECT max(backend_start) FROM "
        "pg_stat_activity WHERE application_name = 'Tekal workstation' AND " + inDb + ")");
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_NE(holdPid().find(idleHold), std::string::npos);
    auto copy = Starts("TK-0009", "P");
    EXPECT_NE(copy->Receive().find("is in use by another workstation"), std::string::npos);
    EXPECT_NO_THROW(later->Execute("SELECT COUNT(*) FROM PAY"));
    server.Admin("ALTER DATABASE \"" + db->Name() + "\" RESET idle_session_timeout");

    // While the server lets nobody in, the hold cannot be taken again: the call fails and
    // the next ones try again; once it does, the hold is there again.
    server.Admin("ALTER DATABASE \"" + db->Name() + "\" ALLOW_CONNECTIONS false");
    server.Admin("SELECT count(pg_terminate_backend(pid, 10000)) FROM pg_stat_activity WHERE " +
                 inDb);
    EXPECT_NE(ErrorOf([&] { mine->Execute("SELECT COUNT(*) FROM PAY"); })
                  .Description()
                  .find("cannot be reached"),
              std::string::npos);
    server.Admin("ALTER DATABASE \"" + db->Name() + "\" ALLOW_CONNECTIONS true");
    EXPECT_NO_THROW(mine->Execute("SELECT COUNT(*) FROM PAY"));
    EXPECT_TRUE(Open()->WorkstationConnected("TK-0003"));
}

}  // namespace

namespace {

// Whether another workstation is there: while its process holds the identifier (frozen too,
// its connection still open), and no longer once it is killed. The file has no one else.
TEST_P(Workstation, AnotherWorkstationIsConnectedWhileItsProcessHoldsTheIdentifier) {
    auto mine = Connection::Create();
    mine->Open(TextOf("TK-0004"));
    EXPECT_EQ(mine->WorkstationConnected("tk-0004 "), OnServer());
    EXPECT_FALSE(mine->WorkstationConnected("TK-0005"));
    EXPECT_FALSE(mine->WorkstationConnected(""));
    auto other = Starts("TK-0005", "W");
    ASSERT_EQ(other->Receive(), "open");
    EXPECT_EQ(mine->WorkstationConnected("TK-0005"), OnServer());
    EXPECT_EQ(mine->WorkstationConnected("tk-0005"), OnServer());
    EXPECT_FALSE(mine->WorkstationConnected("TK-0006"));
    other->Stop();
    EXPECT_EQ(mine->WorkstationConnected("TK-0005"), OnServer());
    other->Kill();
    other->Wait();
    bool there = true;
    for (int i = 0; i < 50 && there; ++i) {
        there = mine->WorkstationConnected("TK-0005");
        if (there) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_FALSE(there);
}

}  // namespace

namespace {

// The program's check of a hold taken again: never at the first take nor while the hold
// lasts (no round trip of its own), once when it was taken again, inside the call that
// took it and before that call writes; its refusal fails that call, and it is asked again
// at the next call until it lets one go on.
TEST_P(Workstation, AHoldTakenAgainIsCheckedBeforeTheCallThatTookItGoesOn) {
    if (!OnServer()) GTEST_SKIP() << "the file takes no identifier";
    struct Quita {
        ~Quita() { SetWorkstationCheck(nullptr); }
    } quita;
    int checks = 0;
    std::string refusal = "taken by another";
    std::optional<std::string> seen;
    bool otherThere = true;
    SetWorkstationCheck([&](HoldSession& hold) {
        ++checks;
        EXPECT_EQ(hold.Workstation(), "TK-0007");
        std::vector<std::optional<std::string>> row;
        EXPECT_EQ(hold.Execute("SELECT CPAY FROM PAY WHERE CPAY = ?", {"K"}, &row), 1);
        seen = row.empty() ? std::nullopt : row[0];
        EXPECT_EQ(hold.Execute("UPDATE PAY SET CPAY = ? WHERE CPAY = ?", {"K", "K"}), 1);
        EXPECT_TRUE(hold.WorkstationConnected("tk-0007 "));
        otherThere = hold.WorkstationConnected("TK-0008");
        if (!refusal.empty()) rt::Raise(77, "Check", refusal);
    });
    auto mine = Connection::Create();
    mine->Open(TextOf("TK-0007"));
    auto write = [&](const std::string& mark) {
        mine->Execute("INSERT INTO PAY (CPAY) VALUES ('" + mark + "')", nullptr,
                      adCmdText | adExecuteNoRecords);
    };
    write("K");
    const uint64_t before = RoundTrips();
    write("L");
    const uint64_t aWrite = RoundTrips() - before;
    EXPECT_EQ(checks, 0);

    testsupport::SharedPgServer().Admin(
        "SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE datname = '" +
        db->Name() + "' AND pid <> pg_backend_pid()");
    conn.reset();  // the fixture's own connection went with them
    const rt::Error e = ErrorOf([&] { write("M"); });
    EXPECT_EQ(e.Number(), 77);
    EXPECT_EQ(e.Description(), refusal);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(seen, "K");
    EXPECT_FALSE(otherThere);
    conn = Open();
    EXPECT_EQ(Count("PAY", "CPAY = 'M'"), 0);

    // Owed until it returns: asked again at the next call, of any connection to the database.
    auto again = Connection::Create();
    const rt::Error e2 = ErrorOf([&] { again->Open(TextOf("TK-0007")); });
    EXPECT_EQ(e2.Description(), refusal);
    EXPECT_EQ(checks, 2);
    // A transaction's statement is refused too, and its roll-back ends it all the same.
    mine->BeginTrans();
    EXPECT_EQ(ErrorOf([&] { write("M"); }).Description(), refusal);
    EXPECT_EQ(checks, 3);
    EXPECT_NO_THROW(mine->RollbackTrans());
    EXPECT_FALSE(mine->InTransaction());
    refusal.clear();
    write("M");
    EXPECT_EQ(checks, 4);
    EXPECT_EQ(Count("PAY", "CPAY = 'M'"), 1);
    // Done: the calls cost what they did before it.
    const uint64_t after = RoundTrips();
    write("N");
    EXPECT_EQ(RoundTrips() - after, aWrite);
    again->Open(TextOf("TK-0007"));
    EXPECT_EQ(checks, 4);
}

}  // namespace
