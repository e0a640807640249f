// scripts/office-db against a throwaway server, reached through PGHOST and PGPORT.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "testsupport/pg_server.h"

// Starts the office database script as a child process against a real PostgreSQL server and judges
// it by exit status, printed text, catalogue rows and actual log-ons through libpq. RunOfficeDb
// gives the script a controlled environment and gathers what it prints; LogsOn then tells whether
// a password really opens the database. Both tests run the script repeatedly on one server,
// because a later run must keep what an earlier one made, so the order of steps within a test
// matters.
extern char** environ;

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testsupport::PgServer;

struct Ran {
    // Stays -1 when the pipe cannot be made or a signal ends the script, so neither case passes
    // for an exit code.
    int status = -1;
    std::string output;
};

// Runs the script with its output and errors gathered, stdin from /dev/null (no terminal),
// and `password` in TEKAL_DB_PASSWORD unless it is null.
Ran RunOfficeDb(const PgServer& pg, const std::vector<std::string>& args, const char* password) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        // rfind from position 0 matches only a prefix. Inherited copies go first, so a null
        // password really means the variable is unset and no name appears twice.
        if (v.rfind("TEKAL_DB_PASSWORD=", 0) != 0 && v.rfind("PGHOST=", 0) != 0 &&
            v.rfind("PGPORT=", 0) != 0 && v.rfind("TEKAL_OFFICE_CA_DIR=", 0) != 0)
            env.push_back(v);
    }
    // libpq takes a host that starts with a slash as the folder of a Unix socket, so this way in
    // does not use TCP.
    env.push_back("PGHOST=" + pg.Folder().string());
    env.push_back("PGPORT=" + std::to_string(pg.Port()));
    // The office's authority in the server's folder, never the machine's.
    env.push_back("TEKAL_OFFICE_CA_DIR=" + (pg.Folder() / "office-ca").string());
    if (password) env.push_back(std::string("TEKAL_DB_PASSWORD=") + password);
    std::vector<std::string> argv{TEKAL_OFFICE_DB};
    argv.insert(argv.end(), args.begin(), args.end());
    // These pointers lead into the strings of argv and env, so neither vector may change from here
    // until execve. Both arrays need the closing null.
    std::vector<char*> a, e;
    for (auto& s : argv) a.push_back(s.data());
    for (auto& s : env) e.push_back(s.data());
    a.push_back(nullptr);
    e.push_back(nullptr);
    int out[2];
    Ran r;
    // The flag closes both pipe ends at exec, while the dup2 copies on 1 and 2 stay open for the
    // script.
    if (::pipe2(out, O_CLOEXEC) != 0) return r;
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int nul = ::open("/dev/null", O_RDONLY);
        ::dup2(nul, 0);
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        ::execve(a[0], a.data(), e.data());
        ::_exit(127);
    }
    ::close(out[1]);
    char buf[4096];
    // Read to the end before waiting: a script that filled the pipe would block, and waitpid with
    // it. The end comes only once every write end is closed, the parent's included.
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) r.output.append(buf, n);
    ::close(out[0]);
    int st = 0;
    ::waitpid(pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// False means any failed connection, not just a wrong password, so the tests pair each refusal
// with a password that does log on.
bool LogsOn(const PgServer& pg, const std::string& password) {
    PGconn* c = PQconnectdb(pg.ConnInfo(PgServer::kDatabase, password).c_str());
    const bool ok = PQstatus(c) == CONNECTION_OK;
    PQfinish(c);
    return ok;
}

TEST(OfficeDb, MakesTheRoleAndDatabaseOnceAndChangesThePasswordOnlyWhenAsked) {
    if (auto why = PgServer::Missing(); !why.empty()) GTEST_SKIP() << why;
    PgServer pg(testsupport::PgOptions{.fresh = true});
    // The database goes first, since PostgreSQL will not drop a role that still owns one.
    pg.Admin("DROP DATABASE \"TekalSQL\"");
    pg.Admin("DROP ROLE \"TEKAL\"");
    // Every statement logged: the password must not be among them.
    pg.Admin("ALTER SYSTEM SET log_statement = 'all'");
    // ALTER SYSTEM only writes the setting; the reload puts it into force before the script first
    // runs.
    pg.Admin("SELECT pg_reload_conf()");
    // The second password holds a space, both kinds of quote, a backslash and a non-ASCII letter,
    // so faulty quoting would show as a failed log-on.
    const std::string first = "primera-clave", second = "Contraseña 'ñ\\x\" fin";

    Ran r = RunOfficeDb(pg, {}, nullptr);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_THAT(r.output, HasSubstr("no password: set TEKAL_DB_PASSWORD"));
    EXPECT_EQ(pg.Admin("SELECT count(*) FROM pg_roles WHERE rolname = 'TEKAL'"), "0");

    r = RunOfficeDb(pg, {}, first.c_str());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("created the role TEKAL"));
    EXPECT_THAT(r.output, HasSubstr("created the database TekalSQL, owned by TEKAL"));
    EXPECT_TRUE(LogsOn(pg, first));
    // Collation C sorts by bytes, while the C.UTF-8 character type still knows letters beyond
    // ASCII.
    EXPECT_EQ(pg.Admin("SELECT pg_get_userbyid(datdba) || ' ' || pg_encoding_to_char(encoding) || "
                       "' ' || datcollate || ' ' || datctype FROM pg_database "
                       "WHERE datname = 'TekalSQL'"),
              "TEKAL UTF8 C C.UTF-8");

    // Again: nothing changes, whatever password is given.
    r = RunOfficeDb(pg, {}, second.c_str());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("its password is kept"));
    EXPECT_THAT(r.output, HasSubstr("the database TekalSQL exists, owned by TEKAL"));
    EXPECT_TRUE(LogsOn(pg, first));
    EXPECT_FALSE(LogsOn(pg, second));

    r = RunOfficeDb(pg, {"--password"}, second.c_str());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("set the password of the role TEKAL anew"));
    EXPECT_TRUE(LogsOn(pg, second));
    EXPECT_FALSE(LogsOn(pg, first));

    std::ifstream in(pg.Folder() / "server.log");
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Without this match, the two absences below would also hold for an empty log.
    EXPECT_THAT(log, HasSubstr("ALTER ROLE \"TEKAL\" PASSWORD"));  // the log did record
    EXPECT_THAT(log, Not(HasSubstr(first)));
    // Only the first word is sought, because quotes and a backslash may be written differently
    // inside an SQL literal.
    EXPECT_THAT(log, Not(HasSubstr("Contraseña")));
}

// The server proves itself to the workstations: TLS on with a certificate of the office's
// authority for the name given, TEKAL let in over TLS by SCRAM only; run again, it keeps both.
TEST(OfficeDb, MakesTheAuthorityAndTheServersCertificateAndLetsTekalInOnlyOverTls) {
    if (auto why = PgServer::Missing(); !why.empty()) GTEST_SKIP() << why;
    PgServer pg;
    const std::string clave = "clave-de-la-oficina";
    pg.Admin("ALTER ROLE \"TEKAL\" PASSWORD '" + clave + "'");
    const std::string ca = (pg.Folder() / "office-ca" / "office-ca.crt").string();
    auto opens = [&](const std::string& extra) {
        const std::string info = "host=127.0.0.1 port=" + std::to_string(pg.Port()) +
                                 " dbname=TekalSQL user=TEKAL password=" + clave + " " + extra;
        PGconn* c = PQconnectdb(info.c_str());
        const bool ok = PQstatus(c) == CONNECTION_OK;
        if (!ok) ::testing::Test::RecordProperty("refusal", PQerrorMessage(c));
        PQfinish(c);
        return ok;
    };
    // verify-full checks both the issuing authority and the host name; requiring channel binding
    // also rules out any log-on but SCRAM over TLS.
    const std::string verified = "sslmode=verify-full channel_binding=require sslrootcert=" + ca;
    std::string certificate;
    for (const char* vez : {"made", "kept"}) {
        SCOPED_TRACE(vez);
        const Ran r = RunOfficeDb(pg, {"--name", "127.0.0.1"}, nullptr);
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_THAT(r.output, HasSubstr(std::string("the office's certificate authority in ") +
                                        (pg.Folder() / "office-ca").string() +
                                        (std::string(vez) == "made" ? "" : " is kept")));
        EXPECT_THAT(r.output, HasSubstr("each workstation takes " + ca));
        EXPECT_THAT(r.output, HasSubstr("office-ca.crt in its Tekal folder"));
        EXPECT_TRUE(opens(verified));
        // The same password has just opened over TLS, so the missing encryption is what makes the
        // difference.
        EXPECT_FALSE(opens("sslmode=disable"));  // TEKAL only over TLS
        std::ifstream f(ca);
        const std::string now((std::istreambuf_iterator<char>(f)), {});
        // The first round stores the certificate, and the second compares the file with it.
        if (certificate.empty()) certificate = now;
        EXPECT_EQ(now, certificate);  // the authority is kept
    }
    // The server's certificate names the server: another name is refused by the check.
    EXPECT_FALSE(opens("host=localhost " + verified));
}

}  // namespace
