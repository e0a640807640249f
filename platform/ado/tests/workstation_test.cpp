// A workstation's identifier (the text's WSID) on a database server: held by one process
// at a time while it is connected, refused to a second one before it writes anything,
// free again once the holder's connection has ended.
#include <libpq-fe.h>
#include <signal.h>
#include <sys/ioctl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "../src/server_engine.h"
#include "../src/server_wait.h"
#include "ado/wait.h"
#include "fixture.h"
#include "testsupport/loopback.h"
#include "testsupport/pg_server.h"
#include "testsupport/process.h"
#include "testsupport/test_database.h"

using namespace ado;
using adotest::ErrorOf;
namespace proc = testsupport::process;

namespace {

// In a child: copies of a workstation's identifier (opens of `text`) started over and over
// until the test says to end, `opened` run on each that opens; tells "ready", then how
// many opened of how many and the last refusal other than an identifier in use.
std::unique_ptr<proc::Child> Copies(const std::string& text,
                                    std::function<void(const ConnectionPtr&)> opened = {}) {
    return std::make_unique<proc::Child>([text, opened](proc::Child& self) {
        int copies = 0, tries = 0;
        std::string other;
        self.Send("ready");
        while (self.Receive(std::chrono::milliseconds(0)).empty()) {
            ++tries;
            auto c = Connection::Create();
            try {
                c->Open(text);
            } catch (const rt::Error& e) {
                if (e.Description().find("is in use by another workstation") == std::string::npos)
                    other = e.Description();
                continue;
            }
            ++copies;
            if (opened) opened(c);
        }
        self.Send(std::to_string(copies) + " of " + std::to_string(tries) + other);
    });
}

// In a child: opens `text`, tells "open" or the refusal, and ends.
std::unique_ptr<proc::Child> Opens(const std::string& text) {
    return std::make_unique<proc::Child>([text](proc::Child& self) {
        auto c = Connection::Create();
        try {
            c->Open(text);
            self.Send("open");
        } catch (const rt::Error& e) {
            self.Send(e.Description());
        }
    });
}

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
         "database keeps it as text, " +
             guarda},
        {"TK-\tN9",
         "The workstation identifier \"TK-\\x09N9\" holds a control character: "
         "the database keeps it as text, " +
             guarda},
        {"TK-\xC2\x85N9",
         "The workstation identifier \"TK-\\x85N9\" holds a control "
         "character: the database keeps it as text, " +
             guarda},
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

// The lock key of identifier `id` (as the work tables compare it), as a hold takes it.
std::string KeyOf(const std::string& id) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : "tekal workstation\n" + id) h = (h ^ c) * 1099511628211ull;
    return std::to_string(static_cast<int64_t>(h));
}

// A session that keeps the identifier's share while this process holds nothing of it: this
// process's own earlier take, whose answer was lost while the server kept the session. The
// first open takes its share beside it, and keeps the identifier once that session has
// ended; the same session named as another process's keeps the identifier from the open.
TEST_P(Workstation, AFirstTakeBesideItsOwnLostTryOpensAndBesideAnothersIsRefused) {
    if (!OnServer()) GTEST_SKIP() << "the file takes no identifier";
    PGconn* lost = PQconnectdb(testsupport::SharedPgServer().ConnInfo(db->Name()).c_str());
    struct Finish {
        PGconn*& pg;
        ~Finish() { PQfinish(pg); }
    } finish{lost};
    ASSERT_EQ(PQstatus(lost), CONNECTION_OK) << PQerrorMessage(lost);
    const auto run = [&](const std::string& sql) {
        PGresult* r = PQexec(lost, sql.c_str());
        const bool ok =
            PQresultStatus(r) == PGRES_TUPLES_OK || PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        return ok;
    };
    ASSERT_TRUE(run("SELECT pg_advisory_lock_shared(" + KeyOf("TK-0018") + ")"));
    const struct {
        const char* name;
        std::string application;
        bool opens;
    } cases[] = {
        {"another process's", "Tekal workstation of another process", false},
        {"this process's", ado::detail::ApplicationName(true), true},
    };
    auto mine = Connection::Create();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(run("SET application_name = '" + c.application + "'"));
        if (c.opens) {
            try {
                mine->Open(TextOf("TK-0018"));
            } catch (const rt::Error& e) {
                ADD_FAILURE() << e.Description();
            }
            continue;
        }
        const rt::Error e = ErrorOf([&] { mine->Open(TextOf("TK-0018")); });
        EXPECT_NE(e.Description().find("is in use by another workstation"), std::string::npos)
            << e.Description();
    }
    ASSERT_EQ(mine->State(), adStateOpen);
    PQfinish(lost);
    lost = nullptr;
    const std::string copy = Opens(TextOf("TK-0018"))->Receive();
    EXPECT_NE(copy.find("is in use by another workstation"), std::string::npos) << copy;
}

// A hold whose session ends while its process lives is taken again at once, idle or not:
// its session ended alone, every session ended (the hold's too, or 300 ms after the others
// and a call that opened them again), the server's idleness time-out at a second; a copy of the
// identifier started then is refused, and the calls go on. While the server lets no session in, the
// call fails; once it does, the hold is taken again.
TEST_P(Workstation, AHoldThatEndsWhileItsProcessLivesIsTakenAgainAtOnce) {
    if (!OnServer()) GTEST_SKIP() << "the file takes no identifier";
    auto& server = testsupport::SharedPgServer();
    const std::string inDb = "datname = '" + db->Name() + "' AND pid <> pg_backend_pid()";
    auto holdPid = [&] {
        return server.Admin(
            "SELECT coalesce(string_agg(pid::text, ','), '') FROM "
            "pg_stat_activity WHERE application_name LIKE 'Tekal workstation %' AND " +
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
        server.Admin(
            "SELECT count(pg_terminate_backend(pid, 10000)) FROM pg_stat_activity "
            "WHERE " +
            inDb + " AND " + which);
    };
    struct Case {
        const char* name;
        std::string end;  // what ends the hold's session
        bool holdLast;    // the others first, a call opening them again, then the hold
    } cases[] = {
        {"the hold's session alone", "application_name LIKE 'Tekal workstation %'", false},
        {"every session", "true", false},
        {"every session, the hold's last", "application_name LIKE 'Tekal workstation %'", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = holdPid();
        ASSERT_FALSE(before.empty());
        if (c.holdLast) {
            end("application_name NOT LIKE 'Tekal workstation %'");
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
        "SELECT string_agg(pid::text, ',') FROM pg_stat_activity WHERE application_name LIKE "
        "'Tekal workstation %' AND backend_start = (SELECT max(backend_start) FROM "
        "pg_stat_activity WHERE application_name LIKE 'Tekal workstation %' AND " +
        inDb + ")");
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

// The network between this process and the test's server, which the test cuts: each
// connection to Port() goes on to the server. Cut() drops this side of every connection (the
// server keeps its side, and its sessions with it, as a network cut near the workstation
// does) and takes new connections in without ever answering them, as a server that accepts
// and never answers; Mend() lets new ones through again (those taken in meanwhile too).
class Relay {
  public:
    explicit Relay(int serverPort) : to_(serverPort) {
        listen_ = testsupport::ListenLoopback(&port_, "relay", 64);
        thread_ = std::thread([this] { Run(); });
    }
    ~Relay() {
        stop_ = true;
        thread_.join();
        for (size_t i = 0; i < pairs_; ++i) {
            ::close(client_[i]);
            ::close(server_[i]);
        }
        for (int fd : kept_) ::close(fd);
        for (size_t i = 0; i < stalls_; ++i) {
            ::close(stalledClient_[i]);
            ::close(stalledServer_[i]);
        }
        ::close(listen_);
    }
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;

    int Port() const { return port_; }
    void Cut() { Ask(1); }
    void Mend() { Ask(2); }
    // Stalls the connection that reaches the server from `clientPort` (the session's client
    // port there): nothing more goes either way and both sides stay open, as a server that
    // has stopped answering that session while it keeps the others.
    void Stall(int clientPort) {
        stallPort_ = clientPort;
        Ask(3);
    }
    // How many bytes the workstation sent on the stalled connections meanwhile.
    int Unanswered() {
        std::lock_guard lock(mutex_);
        int total = 0;
        for (size_t i = 0; i < stalls_; ++i) {
            int n = 0;
            if (::ioctl(stalledClient_[i], FIONREAD, &n) == 0) total += n;
        }
        return total;
    }

  private:
    void Ask(int what) {
        std::unique_lock lock(mutex_);
        asked_ = what;
        done_.wait(lock, [this] { return asked_ == 0; });
    }
    // Under the mutex: the connection to the server from `stallPort_` left alone.
    void StallAsked() {
        size_t kept = 0;
        for (size_t i = 0; i < pairs_; ++i) {
            sockaddr_in addr{};
            socklen_t size = sizeof addr;
            const bool match =
                ::getsockname(server_[i], reinterpret_cast<sockaddr*>(&addr), &size) == 0 &&
                ntohs(addr.sin_port) == stallPort_ && stalls_ < kPairs;
            if (match) {
                stalledClient_[stalls_] = client_[i];
                stalledServer_[stalls_++] = server_[i];
            } else {
                client_[kept] = client_[i];
                server_[kept++] = server_[i];
            }
        }
        pairs_ = kept;
    }
    // Allocates nothing (arrays of its own): a test forks while it runs, and a child must
    // not inherit the allocator's lock in the middle of an allocation.
    void Run() {
        static char buffer[65536];
        while (!stop_) {
            {
                std::lock_guard lock(mutex_);
                if (asked_ == 1) {
                    cut_ = true;
                    for (size_t i = 0; i < pairs_; ++i) {
                        ::close(client_[i]);
                        kept_.push_back(server_[i]);
                    }
                    pairs_ = 0;
                }
                if (asked_ == 2) cut_ = false;
                if (asked_ == 3) StallAsked();
                if (asked_ != 0) {
                    asked_ = 0;
                    done_.notify_all();
                }
            }
            pollfd fds[1 + 2 * kPairs];
            fds[0] = pollfd{cut_ ? -1 : listen_, POLLIN, 0};
            for (size_t i = 0; i < pairs_; ++i) {
                fds[1 + 2 * i] = pollfd{client_[i], POLLIN, 0};
                fds[2 + 2 * i] = pollfd{server_[i], POLLIN, 0};
            }
            if (::poll(fds, 1 + 2 * pairs_, 10) <= 0) continue;
            size_t kept = 0;
            for (size_t i = 0; i < pairs_; ++i) {
                bool open = true;
                for (int side = 0; side < 2 && open; ++side) {
                    if (!(fds[1 + 2 * i + side].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                    const int from = side == 0 ? client_[i] : server_[i];
                    const int to = side == 0 ? server_[i] : client_[i];
                    const ssize_t n = ::recv(from, buffer, sizeof buffer, 0);
                    open = n > 0 && testsupport::SendAll(to, buffer, static_cast<size_t>(n));
                }
                if (open) {
                    client_[kept] = client_[i];
                    server_[kept++] = server_[i];
                } else {
                    ::close(client_[i]);
                    ::close(server_[i]);
                }
            }
            pairs_ = kept;
            if (!(fds[0].revents & POLLIN)) continue;
            const int client = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            addr.sin_port = htons(static_cast<uint16_t>(to_));
            if (client >= 0 && pairs_ < kPairs &&
                ::connect(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
                client_[pairs_] = client;
                server_[pairs_++] = server;
            } else {
                if (client >= 0) ::close(client);
                ::close(server);
            }
        }
    }

    static constexpr size_t kPairs = 32;
    int to_, port_ = 0, listen_ = -1;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable done_;
    int asked_ = 0;  // 1: cut, 2: mend, 3: stall
    bool cut_ = false;
    int client_[kPairs] = {}, server_[kPairs] = {};  // each connection's two sides
    size_t pairs_ = 0;
    int stallPort_ = 0;
    int stalledClient_[kPairs] = {}, stalledServer_[kPairs] = {};
    size_t stalls_ = 0;
    std::vector<int> kept_;  // the server's side of a cut connection (grown only by Cut)
};

// A workstation's identifier while its hold's session ends and is taken again: kept by the
// workstation's other sessions all along, so a copy never starts and nobody gets the
// identifier's lock even for a moment, and the calls never wait on the take again.
class HoldAgain : public Workstation {
  protected:
    void SetUp() override {
        Workstation::SetUp();
        if (!IsSkipped() && !OnServer()) GTEST_SKIP() << "the file takes no identifier";
    }
    testsupport::PgServer& Server() const { return testsupport::SharedPgServer(); }
    // The text of workstation `id` that connects through `relay`.
    std::string TextVia(const Relay& relay, const std::string& id) const {
        std::string text = TextOf(id);
        const std::string direct = "," + std::to_string(Server().Port()) + ";";
        text.replace(text.find(direct), direct.size(), "," + std::to_string(relay.Port()) + ";");
        return text;
    }
    // The server process of this database's hold (the workstation session that keeps an
    // advisory lock), "" when there is none.
    std::string HoldPid() const {
        return Server().Admin(
            "SELECT coalesce(string_agg(pid::text, ','), '') FROM pg_stat_activity WHERE "
            "application_name LIKE 'Tekal workstation %' AND datname = '" +
            db->Name() +
            "' AND pid IN (SELECT pid FROM pg_locks WHERE locktype = 'advisory' AND granted)");
    }
    // Ends the session of server process `pid`: waits until it has gone unless `stopped`
    // (a stopped listener never sees it go).
    void EndHold(const std::string& pid, bool stopped = false) const {
        Server().Admin("SELECT pg_terminate_backend(" + pid + (stopped ? ")" : ", 10000)"));
    }
    // A hold other than `before` within `within`: its server process.
    std::string HeldAgain(const std::string& before, std::chrono::milliseconds within) const {
        const auto until = std::chrono::steady_clock::now() + within;
        for (;;) {
            const std::string now = HoldPid();
            if (!now.empty() && now != before) return now;
            if (std::chrono::steady_clock::now() > until) return "";
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // In a child: writes as workstation `id` until told to end (a transaction of three
    // statements each time), with a check of the hold taken again (two reads on the hold's
    // session; with `pause`, between them it tells "checking" and waits for a word); tells
    // "open", then how many calls failed of how many, and the first failure, and stays
    // connected.
    std::unique_ptr<proc::Child> Busy(const std::string& id, bool pause = false) {
        return std::make_unique<proc::Child>([this, id, pause](proc::Child& self) {
            SetWorkstationCheck([&self, pause](HoldSession& hold) {
                hold.Execute("SELECT COUNT(*) FROM PAY", {});
                if (pause && self.Send("checking")) self.Receive(std::chrono::seconds(10));
                hold.Execute("SELECT COUNT(*) FROM PAY", {});
            });
            auto c = Connection::Create();
            c->Open(TextOf(id));
            self.Send("open");
            int failed = 0, writes = 0;
            std::string first;
            auto exec = [&](const std::string& sql) {
                c->Execute(sql, nullptr, adCmdText | adExecuteNoRecords);
            };
            while (self.Receive(std::chrono::milliseconds(0)).empty()) {
                const std::string n = std::to_string(++writes);
                try {
                    c->BeginTrans();
                    exec("INSERT INTO LINE (IDDT, NART, DESCR) VALUES ('B', '" + n + "', 'x')");
                    exec("UPDATE LINE SET DESCR = 'y' WHERE IDDT = 'B' AND NART = '" + n + "'");
                    exec("INSERT INTO LINE (IDDT, NART, DESCR) VALUES ('C', '" + n + "', 'x')");
                    c->CommitTrans();
                } catch (const rt::Error& e) {
                    if (failed++ == 0) first = e.Description();
                    if (c->InTransaction()) c->RollbackTrans();
                }
            }
            // Connected until it is killed.
            self.HaltAt(std::to_string(failed) + " of " + std::to_string(writes) + first);
        });
    }
    // The identifier's lock key as pg_try_advisory_lock takes it, read from the hold's.
    std::string KeyOfHold(const std::string& pid) const {
        const std::string halves = Server().Admin(
            "SELECT classid || ' ' || objid FROM pg_locks WHERE locktype = 'advisory' AND "
            "granted AND pid = " +
            pid);
        const size_t blank = halves.find(' ');
        const uint64_t high = std::stoull(halves.substr(0, blank)),
                       low = std::stoull(halves.substr(blank + 1));
        return std::to_string(static_cast<int64_t>((high << 32) | low));
    }
};
TEKAL_ON_BOTH_ENGINES(HoldAgain);

// A busy workstation whose hold's session is ended three times in a row, in rounds, while a
// copy of its identifier starts over and over and a bare session tries the identifier's
// lock as fast as it can: the copy never starts, the lock is never free, every call of the
// workstation stores.
TEST_P(HoldAgain, ACopyStartedAtAnyMomentOfATakeAgainNeverStarts) {
    auto a = Busy("TK-0010");
    ASSERT_EQ(a->Receive(), "open");
    const std::string first = HoldPid();
    ASSERT_FALSE(first.empty());
    const std::string key = KeyOfHold(first);
    const std::string conninfo = Server().ConnInfo(db->Name());
    proc::Child probe([&](proc::Child& self) {
        PGconn* pg = PQconnectdb((conninfo + " application_name=probe").c_str());
        int got = 0;
        self.Send(PQstatus(pg) == CONNECTION_OK ? "ready" : PQerrorMessage(pg));
        while (self.Receive(std::chrono::milliseconds(0)).empty()) {
            PGresult* r = PQexec(pg, ("SELECT pg_try_advisory_lock(" + key + ")").c_str());
            if (PQresultStatus(r) == PGRES_TUPLES_OK && PQgetvalue(r, 0, 0)[0] == 't') {
                ++got;
                PQclear(PQexec(pg, ("SELECT pg_advisory_unlock(" + key + ")").c_str()));
            }
            PQclear(r);
        }
        self.Send(std::to_string(got));
        PQfinish(pg);
    });
    auto copy = Copies(TextOf("tk-0010"));
    ASSERT_EQ(probe.Receive(), "ready");
    ASSERT_EQ(copy->Receive(), "ready");
    std::string hold = first;
    for (int round = 0; round < 3; ++round)
        for (int end = 0; end < 3; ++end) {
            SCOPED_TRACE("round " + std::to_string(round) + ", end " + std::to_string(end));
            EndHold(hold);
            hold = HeldAgain(hold, std::chrono::seconds(10));
            ASSERT_FALSE(hold.empty());
        }
    probe.Send("end");
    copy->Send("end");
    a->Send("end");
    EXPECT_EQ(probe.Receive(), "0");
    const std::string copies = copy->Receive();
    EXPECT_EQ(copies.substr(0, 2), "0 ") << copies;
    const std::string calls = a->Receive();
    EXPECT_EQ(calls.substr(0, 2), "0 ") << calls;
    EXPECT_EQ(Count("LINE", "IDDT = 'B' AND DESCR = 'y'"), Count("LINE", "IDDT = 'C'"));
}

// A hold whose session is ended in the middle of the workstation's calls, in rounds (and,
// where a call checks the hold taken again, in the middle of that check): every call
// stores, since its own session kept the identifier and nobody took anything; once the
// ends stop the hold is back without a call, and a copy is refused.
TEST_P(HoldAgain, AHoldEndedInTheMiddleOfACallLetsTheCallStore) {
    auto a = Busy("TK-0011", true);
    ASSERT_EQ(a->Receive(), "open");
    std::string hold = HoldPid();
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_FALSE(hold.empty());
        EndHold(hold);
        if (a->Receive(std::chrono::milliseconds(300)) == "checking") {
            Server().Admin(
                "SELECT count(pg_terminate_backend(pid, 10000)) FROM "
                "pg_stat_activity WHERE application_name LIKE 'Tekal workstation %' AND "
                "datname = '" +
                db->Name() + "'");
            a->Send("go");
        }
        hold = HeldAgain(hold, std::chrono::seconds(10));
    }
    a->Send("end");
    std::string calls = a->Receive();
    while (calls == "checking") {
        a->Send("go");
        calls = a->Receive();
    }
    EXPECT_EQ(calls.substr(0, 2), "0 ") << calls;
    const long writes = std::stol(calls.substr(calls.find(" of ") + 4));
    EXPECT_EQ(Count("LINE", "IDDT = 'C'"), writes);
    EXPECT_EQ(Count("LINE", "IDDT = 'B' AND DESCR = 'y'"), writes);
    auto copy = Starts("TK-0011", "O");
    const std::string refused = copy->Receive();
    EXPECT_NE(refused.find("is in use by another workstation"), std::string::npos) << refused;
}

// The server stopped and started again while the workstation is idle: its hold is back
// within the keep-alives' time, without a call of the workstation's, and a copy is refused.
TEST_P(HoldAgain, AfterARestartAnIdleWorkstationsHoldIsBackWithoutACall) {
    auto mine = Connection::Create();
    mine->Open(TextOf("TK-0012"));
    ASSERT_FALSE(HoldPid().empty());
    Server().Restart();
    conn.reset();  // the fixture's connection went with the server
    EXPECT_FALSE(HeldAgain("", std::chrono::seconds(25)).empty());
    auto copy = Starts("TK-0012", "O");
    EXPECT_NE(copy->Receive().find("is in use by another workstation"), std::string::npos);
    EXPECT_NO_THROW(mine->Execute("SELECT COUNT(*) FROM PAY"));
    conn = Open();
}

// A call while the hold is taken again against a server that takes connections in but does
// not answer: the call waits only for its own time-out, the windows painting meanwhile.
TEST_P(HoldAgain, ACallWhileTheHoldIsTakenAgainWaitsOnlyForItsOwnTimeout) {
    auto mine = Connection::Create();
    mine->Open(TextOf("TK-0013"));
    mine->SetCommandTimeout(1);
    const std::string hold = HoldPid();
    ASSERT_FALSE(hold.empty());
    int pumps = 0;
    ado::SetWaitHooks({.busy = {}, .pump = [&] { ++pumps; }});
    struct Resume {
        const testsupport::PgServer& server;
        ~Resume() {
            server.Signal(SIGCONT);
            ado::SetWaitHooks({});
        }
    } resume{Server()};
    // The server takes no new session in (its listener stopped), then answers nothing.
    ::kill(Server().Pid(), SIGSTOP);
    EndHold(hold, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // the take again under way
    Server().Signal(SIGSTOP);
    const auto start = std::chrono::steady_clock::now();
    const rt::Error e = ErrorOf([&] { mine->Execute("SELECT COUNT(*) FROM PAY"); });
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(e.Number(), err::kTimeout);
    EXPECT_LT(took, std::chrono::seconds(3));
    EXPECT_GT(pumps, 20);  // about every 20 ms
    Server().Signal(SIGCONT);
    EXPECT_NO_THROW(mine->Execute("SELECT COUNT(*) FROM PAY"));
    EXPECT_FALSE(HeldAgain(hold, std::chrono::seconds(20)).empty());
}

// An idle workstation's watch sleeps: it wakes at most once a second (its thread's switches
// counted by the system).
TEST_P(HoldAgain, AnIdleWorkstationsWatchSleeps) {
    auto mine = Connection::Create();
    mine->Open(TextOf("TK-0014"));
    auto switches = [] {
        long total = -1;
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
            std::ifstream comm(task.path() / "comm");
            std::string name;
            std::getline(comm, name);
            if (name != "tekal-hold") continue;
            std::ifstream status(task.path() / "status");
            total = 0;
            for (std::string line; std::getline(status, line);)
                if (line.find("ctxt_switches:") != std::string::npos)
                    total += std::stol(line.substr(line.find(':') + 1));
        }
        return total;
    };
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const long before = switches();
    ASSERT_GE(before, 0) << "no watch thread";
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_LE(switches() - before, 3);
    EXPECT_NO_THROW(mine->Execute("SELECT COUNT(*) FROM PAY"));
}

// The network cut near the workstation while the server keeps its sessions (and their
// shares of the identifier), then back: the hold and the connection are taken again beside
// this process's own old sessions, never "in use by another workstation", and the write is
// stored while those sessions still live on the server.
TEST_P(HoldAgain, AReconnectBesideItsOwnDroppedSessionsStores) {
    Relay relay(Server().Port());
    auto mine = Connection::Create();
    mine->Open(TextVia(relay, "TK-0015"));
    EXPECT_NO_THROW(mine->Execute("INSERT INTO PAY (CPAY) VALUES ('R1')"));
    // The hold's session and the connection's, each keeping a share.
    const std::string old = Server().Admin(
        "SELECT string_agg(pid::text, ',') FROM pg_stat_activity WHERE datname = '" + db->Name() +
        "' AND pid IN (SELECT pid FROM pg_locks WHERE locktype = 'advisory' AND granted)");
    relay.Cut();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the watch's take under way
    relay.Mend();
    for (const char* mark : {"R2", "R3"}) {
        SCOPED_TRACE(mark);
        try {
            mine->Execute(std::string("INSERT INTO PAY (CPAY) VALUES ('") + mark + "')");
        } catch (const rt::Error& e) {
            ADD_FAILURE() << e.Description();
        }
    }
    EXPECT_EQ(Count("PAY", "CPAY LIKE 'R%'"), 3);
    EXPECT_EQ(Server().Admin("SELECT count(*) FROM pg_stat_activity WHERE pid IN (" + old + ")"),
              "2")
        << "the dropped sessions ended before the reconnect";
    auto copy = Starts("TK-0015", "O");
    EXPECT_NE(copy->Receive().find("is in use by another workstation"), std::string::npos);
}

// A take again made by a call's own thread that fails (the watch's failed just before):
// the watch tries again with its pauses, and the hold is back without another call.
TEST_P(HoldAgain, ATakeThatFailedOnACallsThreadIsTriedAgainByTheWatch) {
    auto mine = Connection::Create();
    mine->Open(TextOf("TK-0016"));
    const std::string hold = HoldPid();
    ASSERT_FALSE(hold.empty());
    std::atomic<int> byWatch{0}, byCall{0};
    struct Clear {
        ~Clear() { ado::detail::SetTakeProbe(nullptr); }
    } clear;
    // The call's take lasts past the watch's next try, then fails.
    ado::detail::SetTakeProbe([&](bool watch) {
        ++(watch ? byWatch : byCall);
        if (!watch) std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return true;
    });
    EndHold(hold);
    for (int i = 0; i < 500 && byWatch == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_GT(byWatch, 0);
    auto second = Connection::Create();
    const rt::Error e = ErrorOf([&] { second->Open(TextOf("TK-0016")); });
    EXPECT_NE(e.Description().find("cannot be reached"), std::string::npos) << e.Description();
    EXPECT_EQ(byCall, 1);
    ado::detail::SetTakeProbe(nullptr);
    EXPECT_FALSE(HeldAgain(hold, std::chrono::seconds(10)).empty());
    EXPECT_NO_THROW(mine->Execute("SELECT COUNT(*) FROM PAY"));
}

// A server that takes connections in and never answers, while the watch takes the hold
// again: the watch sleeps on its take until the connect's time-out, and a fork at any
// moment of the takes leaves the child free to connect (in rounds, each child connecting
// at once to the server, within its time-out; each of four offsets twice).
TEST_P(HoldAgain, AgainstAServerThatNeverAnswersTheWatchSleepsAndAForkCanConnect) {
    Relay relay(Server().Port());
    auto mine = Connection::Create();
    mine->Open(TextVia(relay, "TK-0017"));
    relay.Cut();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the take under way
    const uint64_t before = ado::detail::WatchWakeUps();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_LE(ado::detail::WatchWakeUps() - before, 2u);
    const std::string text = ConnText();
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        relay.Mend();
        ASSERT_NO_THROW(mine->Execute("SELECT COUNT(*) FROM PAY"));
        relay.Cut();  // the watch takes the hold again now
        std::this_thread::sleep_for(std::chrono::milliseconds(round % 4));
        auto child = Opens(text);
        EXPECT_EQ(child->Receive(std::chrono::seconds(20)), "open");
        EXPECT_EQ(child->Wait(std::chrono::seconds(5)), 0);
    }
}

// The session of this database's hold `pid` as the server sees it: its client port.
int ClientPort(const testsupport::PgServer& server, const std::string& pid) {
    return std::stoi(server.Admin("SELECT client_port FROM pg_stat_activity WHERE pid = " + pid));
}

// Until `relay` has taken in what the watch sends to renew the hold's lease (due 10 s after
// the take), at most 20 s.
bool RenewalUnderWay(Relay& relay) {
    for (int i = 0; i < 2000; ++i) {
        if (relay.Unanswered() > 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Set in the environment of the process that ends while a renewal waits.
constexpr const char* kEnds = "TEKAL_HOLD_ENDS";

// The process ends while the watch renews a hold's lease on a session the server no longer
// answers, and another hold of it (its session found ended by a call) waits to be taken
// again: the exit's wake-up ends the renewal and the watch with it, at once, and no take is
// asked once the exit began. Run in a process started anew, which ends with its connections
// open as the program does.
TEST_P(HoldAgain, TheExitEndsTheWatchAtARenewalUnderWayWithoutATake) {
    if (!std::getenv(kEnds)) {
        EXPECT_EQ(proc::RunTestAnew({std::string(kEnds) + "=1"}, std::chrono::seconds(90)), 0);
        return;
    }
    using Clock = std::chrono::steady_clock;
    static std::atomic<bool> ending{false};
    static std::atomic<int> takes{0};
    static std::atomic<Clock::rep> endAt{0};
    ado::detail::SetTakeProbe([](bool watch) {
        if (!ending) return false;
        if (watch) ++takes;
        return true;
    });
    // Registered before the watch's own clean-up at the exit, so run after it.
    std::atexit([] {
        if (!ending) return;  // the test failed before its exit, and says so
        const auto took = Clock::now() - Clock::time_point(Clock::duration(endAt.load()));
        if (takes == 0 && took < std::chrono::milliseconds(1500)) return;
        std::fprintf(stderr, "at the exit: %d takes asked, the watch ended after %lld ms\n",
                     takes.load(),
                     static_cast<long long>(
                         std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
        std::fflush(stderr);
        ::_exit(3);
    });
    // Both live on through the exit: the stalled session, and the connections left open.
    static auto* relay = new Relay(Server().Port());
    static auto* open = new std::vector<ConnectionPtr>{Connection::Create(), Connection::Create()};
    (*open)[0]->Open(TextVia(*relay, "TK-0019"));
    const std::string renewed = HoldPid();
    ASSERT_FALSE(renewed.empty());
    relay->Stall(ClientPort(Server(), renewed));
    (*open)[1]->Open(TextOf("TK-0020"));
    // Registered after the watch's clean-up, so run before it: the exit begins.
    std::atexit([] {
        endAt = Clock::now().time_since_epoch().count();
        ending = true;
    });
    const std::string other = Server().Admin(
        "SELECT pid FROM pg_stat_activity WHERE application_name LIKE 'Tekal workstation %' AND "
        "datname = '" +
        db->Name() + "' AND pid <> " + renewed);
    ASSERT_FALSE(other.empty());
    ASSERT_TRUE(RenewalUnderWay(*relay));
    // The other hold's session ended (its process gone, its socket closed): a call finds it.
    EndHold(other);
    const pid_t ended = std::stoi(other);
    for (int i = 0; i < 1000 && ::kill(ended, 0) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_NO_THROW((*open)[1]->Execute("SELECT COUNT(*) FROM PAY"));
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

namespace {

// A workstation's identifier in a database of the product's schema, where its hold leaves a
// lease (its process and when the server last saw it hold): while the workstation may
// still be coming back, a copy of its identifier never starts.
class Lease : public testsupport::DbEngineTest {};
TEKAL_ON_BOTH_ENGINES(Lease);

// Workstation A (a process) with declaration X marked as its own, away a moment (its takes
// of the hold failing, as where its network or machine stalls) while every one of its
// sessions ends: the server restarted (A idle, or writing all along), or its sessions ended
// three times in a row. Copies of its identifier started over and over meanwhile (each that
// opens runs the start's clean-up, as the program's start does: its marks cleared, its
// finished declarations deleted) never start, X keeps A's mark, and A's next write is
// stored. Killed, it starts again at once.
TEST_P(Lease, ACopyNeverStartsWhileTheWorkstationComesBack) {
    testsupport::TestDatabase tdb(GetParam());
    if (!tdb.OnServer()) GTEST_SKIP() << "the file takes no identifier";
    auto& server = testsupport::SharedPgServer();
    const std::string id = "TK-0020";
    const std::string text = tdb.ConnText() + "WSID=" + id + ";";
    tdb.Insert("DDT", {{"IDDT", "1"}, {"IDDTEXT", "X"}, {"CDDTETA", "1"}, {"CDDTTEKALID", id}});
    // While this file is there A is away: every take of its hold fails as where the server
    // cannot be reached.
    const std::filesystem::path away =
        std::filesystem::temp_directory_path() / ("tekal-away-" + std::to_string(::getpid()));
    struct Back {
        std::filesystem::path file;
        ~Back() { std::filesystem::remove(file); }
    } back{away};
    proc::Child a([&](proc::Child& self) {
        ado::detail::SetTakeProbe([&away](bool) { return std::filesystem::exists(away); });
        auto c = Connection::Create();
        c->Open(text);
        self.Send("open");
        int n = 0;
        const auto write = [&] {
            testsupport::Ejecuta(c, "UPDATE DDT SET CDDTAGR = ? WHERE IDDT = '1'",
                                 {rt::Variant(std::to_string(++n))});
        };
        for (std::string word = self.Receive(); word == "write" || word == "busy";
             word = self.Receive()) {
            // Busy: writes all along (failing while away) until told to write once more.
            while (word == "busy") {
                try {
                    write();
                } catch (const rt::Error&) {
                }
                if (const std::string next = self.Receive(std::chrono::milliseconds(0));
                    !next.empty())
                    word = next;
            }
            try {
                write();
                self.Send("stored");
            } catch (const rt::Error& e) {
                self.Send(e.Description());
            }
        }
    });
    ASSERT_EQ(a.Receive(), "open");
    const struct {
        const char* name;
        bool awayFirst;  // away before its sessions end, else right after
        bool busy;       // writing all along
        std::function<void()> end;
    } cases[] = {
        {"the server restarted", true, false, [&] { server.Restart(); }},
        {"the server restarted, A busy", true, true, [&] { server.Restart(); }},
        {"its sessions ended three times in a row", false, false,
         [&] {
             for (int i = 0; i < 3; ++i) server.EndLockHolders();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto copies = Copies(text, [&](const ConnectionPtr& copy) {
            testsupport::Ejecuta(copy, "UPDATE DDT SET CDDTTEKALID = NULL WHERE CDDTTEKALID = ?",
                                 {rt::Variant(id)});
            testsupport::Ejecuta(copy,
                                 "DELETE FROM DDT WHERE CDDTETA IS NOT NULL AND CDDTTEKALID = ?",
                                 {rt::Variant(id)});
        });
        ASSERT_EQ(copies->Receive(), "ready");
        const auto goes = [&] { std::ofstream{away}; };
        if (c.busy) a.Send("busy");
        if (c.awayFirst) goes();
        c.end();
        if (!c.awayFirst) goes();
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        std::filesystem::remove(away);
        a.Send("write");
        EXPECT_EQ(a.Receive(), "stored");
        copies->Send("end");
        const std::string copied = copies->Receive();
        EXPECT_EQ(copied.substr(0, 2), "0 ") << copied;
        // Tried more than once while A was away, however slow the machine.
        EXPECT_GE(std::stol(copied.substr(copied.find(" of ") + 4)), 2) << copied;
        EXPECT_EQ(tdb.Count("DDT", "IDDT = '1' AND CDDTTEKALID = ?", {rt::Variant(id)}), 1);
    }

    // Killed, it is gone for good: its next start on its machine opens at once (its system
    // closed its sessions), its lease left aside.
    a.Kill();
    a.Wait();
    std::string again;
    for (int i = 0; i < 20 && again != "open"; ++i) {
        again = Opens(text)->Receive();
        if (again != "open") std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(again, "open");
}

}  // namespace
