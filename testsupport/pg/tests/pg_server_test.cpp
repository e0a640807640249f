#include "testsupport/pg_server.h"

#include <dirent.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <signal.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testsupport::PgOptions;
using testsupport::PgServer;

class PgServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (auto why = PgServer::Missing(); !why.empty()) GTEST_SKIP() << why;
    }
};

// "" when a connection opens, else libpq's reason.
std::string ConnectError(const std::string& conninfo) {
    PGconn* c = PQconnectdb(conninfo.c_str());
    std::string why = PQstatus(c) == CONNECTION_OK ? "" : PQerrorMessage(c);
    PQfinish(c);
    return why;
}

// The first value of `sql` over a new connection; "ERROR: ..." when it fails.
std::string QueryOne(const std::string& conninfo, const std::string& sql) {
    PGconn* c = PQconnectdb(conninfo.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        std::string why = std::string("ERROR: ") + PQerrorMessage(c);
        PQfinish(c);
        return why;
    }
    PGresult* r = PQexec(c, sql.c_str());
    std::string out;
    if (PQresultStatus(r) == PGRES_TUPLES_OK)
        out = PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    else if (PQresultStatus(r) != PGRES_COMMAND_OK)
        out = std::string("ERROR: ") + PQresultErrorMessage(r);
    PQclear(r);
    PQfinish(c);
    return out;
}

// /proc/<pid>/stat from the state on; empty when the process is gone, even when it goes
// while the file is read (the read then fails, which the stream takes as no more text).
std::vector<std::string> StatOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::ostringstream all;
    all << in.rdbuf();
    const std::string s = all.str();
    std::vector<std::string> f;
    const size_t close = s.rfind(')');
    if (close == std::string::npos) return f;
    std::istringstream rest(s.substr(close + 1));
    for (std::string w; rest >> w;) f.push_back(w);
    return f;
}

bool Gone(pid_t pid) {
    const auto f = StatOf(pid);
    return f.empty() || f[0] == "Z";
}

std::vector<pid_t> ChildrenOf(pid_t parent) {
    std::vector<pid_t> out;
    DIR* d = ::opendir("/proc");
    while (dirent* e = d ? ::readdir(d) : nullptr) {
        const pid_t pid = std::atoi(e->d_name);
        const auto f = pid > 0 ? StatOf(pid) : std::vector<std::string>{};
        if (f.size() > 1 && std::atoi(f[1].c_str()) == parent) out.push_back(pid);
    }
    if (d) ::closedir(d);
    return out;
}

// Whether `done` holds within ten seconds.
template <typename F>
bool Within10s(F done) {
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10); !done();) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

TEST_F(PgServerTest, TekalLogsOnOverTcpWithItsPasswordOnly) {
    PgServer pg;
    EXPECT_NE(pg.Port(), 5432);
    EXPECT_EQ(QueryOne(pg.ConnInfo(),
                       "SELECT current_user || ' ' || current_database() || ' ' || "
                       "(SELECT rolsuper FROM pg_roles WHERE rolname = current_user)"),
              "TEKAL TekalSQL false");
    // Spanish text changes case, and text sorts in byte order.
    EXPECT_EQ(QueryOne(pg.ConnInfo(), "SELECT upper('ñá') || ('B' < 'a')"), "ÑÁtrue");
    EXPECT_THAT(ConnectError(pg.ConnInfo(PgServer::kDatabase, "not-" + pg.Password())),
                HasSubstr("password authentication failed for user \"TEKAL\""));
    // Over TCP not even the superuser goes without a password.
    EXPECT_NE(ConnectError("host=127.0.0.1 port=" + std::to_string(pg.Port()) +
                           " user=postgres dbname=postgres password=x"),
              "");
}

TEST_F(PgServerTest, TwoServersRunSideBySide) {
    PgServer a, b;
    EXPECT_NE(a.Port(), b.Port());
    EXPECT_NE(a.Folder(), b.Folder());
    EXPECT_EQ(QueryOne(a.ConnInfo(), "CREATE TABLE solo_a (x int)"), "");
    EXPECT_EQ(QueryOne(b.ConnInfo(), "SELECT count(*) FROM pg_tables WHERE tablename = 'solo_a'"),
              "0");
    EXPECT_EQ(QueryOne(a.ConnInfo(), "SELECT count(*) FROM pg_tables WHERE tablename = 'solo_a'"),
              "1");
}

TEST_F(PgServerTest, OffersTlsWhenAsked) {
    PgServer plain, tls(PgOptions{.tls = true});
    const std::string ssl = "SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()";
    EXPECT_EQ(
        QueryOne(tls.ConnInfo() + " sslmode=verify-full sslrootcert=" + tls.CaCert().string(), ssl),
        "t");
    EXPECT_EQ(QueryOne(plain.ConnInfo() + " sslmode=prefer", ssl), "f");
    EXPECT_THAT(ConnectError(plain.ConnInfo() + " sslmode=require"), HasSubstr("SSL"));
}

TEST_F(PgServerTest, EachDatabaseIsNewAndGoesWithItsHandle) {
    PgServer& pg = testsupport::SharedPgServer();
    std::string name;
    PGconn* left = nullptr;
    {
        testsupport::PgDatabase db = pg.NewDatabase();
        name = db.Name();
        EXPECT_EQ(QueryOne(db.ConnInfo(), "CREATE TABLE mine (x int)"), "");
        left = PQconnectdb(db.ConnInfo().c_str());  // open connections do not hold it up
        ASSERT_EQ(PQstatus(left), CONNECTION_OK) << PQerrorMessage(left);
    }
    EXPECT_EQ(pg.Admin("SELECT count(*) FROM pg_database WHERE datname = '" + name + "'"), "0");
    PQfinish(left);
    // A database of a name in use starts empty all the same; the server's own is there
    // again, empty, for the next test that asks for it.
    const std::string tables = "SELECT count(*) FROM pg_tables WHERE schemaname = 'public'";
    EXPECT_EQ(QueryOne(pg.ConnInfo(), "CREATE TABLE stale (x int)"), "");
    {
        testsupport::PgDatabase again = pg.NewDatabase(PgServer::kDatabase);
        EXPECT_EQ(QueryOne(again.ConnInfo(), tables), "0");
        EXPECT_EQ(QueryOne(again.ConnInfo(), "CREATE TABLE fresh (x int)"), "");
    }
    EXPECT_EQ(QueryOne(pg.ConnInfo(), tables), "0");
}

TEST_F(PgServerTest, NothingIsLeftOnceItGoes) {
    fs::path folder;
    pid_t postmaster = -1;
    std::vector<pid_t> children;
    PGconn* open = nullptr;
    {
        PgServer pg;
        open = PQconnectdb(pg.ConnInfo().c_str());
        ASSERT_EQ(PQstatus(open), CONNECTION_OK);
        folder = pg.Folder();
        postmaster = pg.Pid();
        children = ChildrenOf(postmaster);
        ASSERT_TRUE(fs::exists(folder));
    }
    PQfinish(open);
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(Gone(postmaster));
    ASSERT_GT(children.size(), 1u);  // the connection's and the server's own
    for (pid_t c : children) EXPECT_TRUE(Gone(c)) << c;
}

// A test process that started a server, killed with SIGKILL: its folder, its postmaster
// and the postmaster's children, and the postmaster's shared memory segment. (The server of
// any other test process may sweep them as well as the next one here.)
struct KilledTest {
    fs::path folder;
    pid_t postmaster = -1;
    std::vector<pid_t> children;
    int shmid = -1;
};

// With frozen, the postmaster is stopped (SIGSTOP) before the kill, so it outlives the test.
KilledTest KillTestWithServer(bool frozen) {
    KilledTest k;
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) return k;
    const pid_t child = ::fork();
    if (child < 0) return k;
    if (child == 0) {
        ::close(pipe[0]);
        try {
            PgServer pg;
            PGconn* c = PQconnectdb(pg.ConnInfo().c_str());
            (void)c;
            const std::string said = pg.Folder().string() + "\n" + std::to_string(pg.Pid()) + "\n";
            if (::write(pipe[1], said.data(), said.size()) != static_cast<ssize_t>(said.size()))
                ::_exit(1);
            for (;;) ::pause();
        } catch (...) {
        }
        ::_exit(1);
    }
    ::close(pipe[1]);
    // The child goes whatever happens here: left, it would hold the test's output open.
    struct Reap {
        pid_t pid;
        ~Reap() {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    } reap{child};
    std::string got;
    char buf[512];
    for (ssize_t n; std::count(got.begin(), got.end(), '\n') < 2 &&
                    (n = ::read(pipe[0], buf, sizeof buf)) > 0;)
        got.append(buf, static_cast<size_t>(n));
    ::close(pipe[0]);
    std::istringstream in(got);
    std::string folder, pid;
    if (std::getline(in, folder) && std::getline(in, pid)) {
        k.folder = folder;
        k.postmaster = std::atoi(pid.c_str());
        k.children = ChildrenOf(k.postmaster);
        std::ifstream lock(k.folder / "data" / "postmaster.pid");
        std::string line;
        for (int i = 0; i < 7 && std::getline(lock, line); ++i) {
        }
        long key = 0;
        std::istringstream(line) >> key >> k.shmid;
        if (frozen) ::kill(k.postmaster, SIGSTOP);
    }
    return k;
}

bool AllGone(const KilledTest& k) {
    shmid_ds ds{};
    if (!Gone(k.postmaster) || ::shmctl(k.shmid, IPC_STAT, &ds) == 0) return false;
    for (pid_t c : k.children)
        if (!Gone(c)) return false;
    return true;
}

TEST_F(PgServerTest, AServerDiesWithItsTestAndTheNextStartSweepsItsFolder) {
    const KilledTest k = KillTestWithServer(false);
    ASSERT_GT(k.postmaster, 0);
    ASSERT_FALSE(k.children.empty());
    EXPECT_TRUE(Within10s([&] { return AllGone(k); }));
    { PgServer next; }
    EXPECT_FALSE(fs::exists(k.folder));
}

TEST_F(PgServerTest, TheNextStartStopsAServerThatOutlivedItsTest) {
    const KilledTest k = KillTestWithServer(true);
    // A frozen server left by a failed check would hold the test's output open.
    struct Thaw {
        pid_t pid;
        ~Thaw() {
            if (pid > 0 && !Gone(pid)) ::kill(pid, SIGKILL);
        }
    } thaw{k.postmaster};
    ASSERT_GT(k.postmaster, 0);
    ASSERT_GE(k.shmid, 0);
    { PgServer next; }
    EXPECT_FALSE(fs::exists(k.folder));
    EXPECT_TRUE(Within10s([&] { return AllGone(k); }));
}

}  // namespace
