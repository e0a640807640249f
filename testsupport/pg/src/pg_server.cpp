#include "testsupport/pg_server.h"

#include <fcntl.h>
#include <grp.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "testsupport/loopback.h"
#include "testsupport/temp_root.h"
#include "testsupport/tls.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace testsupport {
namespace {

// Every server's folder is tekal-pg-XXXXXX in one place for the sweep to look, short enough
// for the socket's path and open to the server's account when it is not ours: /dev/shm where
// it is a memory file system (a database made or dropped writes hundreds of files, which a
// disk's file system makes the costliest part of a server test), else /tmp.
const fs::path& Base() {
    static const fs::path base = MemoryFolder().empty() ? fs::path("/tmp") : MemoryFolder();
    return base;
}
constexpr const char* kPrefix = "tekal-pg-";
constexpr const char* kSuperuser = "postgres";

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error("PgServer: " + what);
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Tail(const fs::path& log) {
    const std::string all = ReadAll(log);
    return all.size() > 3000 ? all.substr(all.size() - 3000) : all;
}

// The newest version's folder of server binaries; empty when none is installed.
fs::path BinDir() {
    fs::path best;
    double bestVersion = -1;
    std::error_code ec;
    for (auto it = fs::directory_iterator("/usr/lib/postgresql", ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        const fs::path bin = it->path() / "bin";
        const double v = std::strtod(it->path().filename().c_str(), nullptr);
        if (v > bestVersion && ::access((bin / "postgres").c_str(), X_OK) == 0 &&
            ::access((bin / "initdb").c_str(), X_OK) == 0) {
            best = bin;
            bestVersion = v;
        }
    }
    return best;
}

// The fields of /proc/<pid>/stat from the state on (field 3); empty when the process is gone.
std::vector<std::string> ProcStat(pid_t pid) {
    const std::string s = ReadAll("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = s.rfind(')');
    std::vector<std::string> out;
    if (close == std::string::npos) return out;
    std::istringstream in(s.substr(close + 1));
    for (std::string f; in >> f;) out.push_back(f);
    return out;
}

std::string StartTime(pid_t pid) {
    const auto f = ProcStat(pid);
    return f.size() > 19 ? f[19] : "";  // field 22
}

// Whether pid runs (a zombie does not) and, when `start` is given, is the process that
// started then rather than a later one with its number.
bool Running(pid_t pid, const std::string& start) {
    const auto f = ProcStat(pid);
    if (f.empty() || f[0] == "Z") return false;
    return start.empty() || (f.size() > 19 && f[19] == start);
}

bool WaitGone(pid_t pid, std::chrono::milliseconds limit) {
    for (auto end = std::chrono::steady_clock::now() + limit; Running(pid, "");) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// Reaps our child pid within `limit`.
bool Reap(pid_t pid, std::chrono::milliseconds limit) {
    for (auto end = std::chrono::steady_clock::now() + limit;;) {
        if (::waitpid(pid, nullptr, WNOHANG) != 0) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(10ms);
    }
}

// Stops the postmaster of a dead test's cluster, if it still runs, and removes its shared
// memory segment.
void StopStalePostmaster(const fs::path& data) {
    std::ifstream in(data / "postmaster.pid");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    if (lines.empty()) return;
    const pid_t pm = std::atoi(lines[0].c_str());
    if (pm <= 0) return;
    std::string cmd = ReadAll("/proc/" + std::to_string(pm) + "/cmdline");
    for (char& c : cmd)
        if (c == '\0') c = ' ';
    if (Running(pm, "") && cmd.find(data.string()) != std::string::npos) {
        ::kill(pm, SIGQUIT);
        if (!WaitGone(pm, 2s)) ::kill(pm, SIGKILL);
    }
    long key = 0, id = -1;
    shmid_ds ds{};
    if (lines.size() > 6 && std::istringstream(lines[6]) >> key >> id &&
        ::shmctl(static_cast<int>(id), IPC_STAT, &ds) == 0 && ds.shm_cpid == pm)
        ::shmctl(static_cast<int>(id), IPC_RMID, nullptr);
}

// Removes the folders of servers whose test process is gone (killed before it could).
void SweepStale() {
    std::error_code ec;
    for (auto it = fs::directory_iterator(Base(), ec); !ec && it != fs::end(it); it.increment(ec)) {
        const fs::path dir = it->path();
        if (dir.filename().string().rfind(kPrefix, 0) != 0) continue;
        std::ifstream owner(dir / "owner");
        pid_t pid = 0;
        std::string start;
        if (owner >> pid >> start) {
            if (Running(pid, start)) continue;
        } else {
            // Made but not yet marked, or not readable by us: left alone for a minute.
            std::error_code tec;
            const auto when = fs::last_write_time(dir, tec);
            if (tec || fs::file_time_type::clock::now() - when < 60s) continue;
        }
        StopStalePostmaster(dir / "data");
        std::error_code rec;
        fs::remove_all(dir, rec);
    }
}

// The account the server runs as: ours, or when we are root (which the server refuses)
// the server package's, else nobody.
struct Account {
    uid_t uid;
    gid_t gid;
    bool other;
};

Account ServerAccount() {
    if (::geteuid() != 0) return {::geteuid(), ::getegid(), false};
    for (const char* name : {"postgres", "nobody"})
        if (const passwd* pw = ::getpwnam(name)) return {pw->pw_uid, pw->pw_gid, true};
    Fail("running as root, and there is no postgres or nobody account to run the server as");
}

// Starts args[0] as `as` with its output to logFd and no other descriptor of ours. With
// tied, it gets SIGQUIT (the server's immediate shutdown) when this thread ends.
pid_t Spawn(const std::vector<std::string>& args, const Account& as, int logFd, bool tied) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    // The child: only calls that are safe after fork in a threaded process.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    const int nul = ::open("/dev/null", O_RDONLY);
    ::dup2(nul, 0);
    ::dup2(logFd, 1);
    ::dup2(logFd, 2);
    if (::close_range(3, ~0U, 0) != 0)
        for (int fd = 3; fd < 4096; ++fd) ::close(fd);
    if (as.other &&
        (::setgroups(0, nullptr) != 0 || ::setgid(as.gid) != 0 || ::setuid(as.uid) != 0))
        ::_exit(126);
    // Set after the change of account, which clears it.
    if (tied && (::prctl(PR_SET_PDEATHSIG, SIGQUIT) != 0 || ::getppid() != parent)) ::_exit(125);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

void WriteFile(const fs::path& p, const std::string& text, const Account& as) {
    {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) Fail("cannot write " + p.string());
    }
    ::chmod(p.c_str(), 0600);
    if (::chown(p.c_str(), as.uid, as.gid) != 0) Fail("cannot hand " + p.string() + " over");
}

// A value of a libpq connection string, quoted.
std::string Quoted(const std::string& v) {
    std::string out = "'";
    for (char c : v) {
        if (c == '\'' || c == '\\') out += '\\';
        out += c;
    }
    return out + "'";
}

// The superuser over the server's socket.
std::string SuperuserConnInfo(const fs::path& folder, int port) {
    return "host=" + Quoted(folder.string()) + " port=" + std::to_string(port) +
           " user=" + kSuperuser + " dbname=postgres";
}

std::string RandomHex() {
    std::random_device rd;
    std::ostringstream s;
    s << std::hex;
    for (int i = 0; i < 4; ++i) s << rd();
    return s.str();
}

PGconn* Conn(void* p) {
    return static_cast<PGconn*>(p);
}

std::string Literal(void* conn, const std::string& value) {
    char* q = PQescapeLiteral(Conn(conn), value.c_str(), value.size());
    if (!q) Fail(PQerrorMessage(Conn(conn)));
    std::string out = q;
    PQfreemem(q);
    return out;
}

// Marks `folder` as belonging to the process `pid` (its number and start time), whole, for
// the sweep.
void WriteOwner(const fs::path& folder, pid_t pid) {
    {
        std::ofstream owner(folder / "owner.new", std::ios::trunc);
        owner << pid << ' ' << StartTime(pid) << '\n';
    }
    fs::rename(folder / "owner.new", folder / "owner");
}

// The CTest process this one runs under (its nearest ancestor of that name), else the parent.
pid_t RunOwner() {
    for (pid_t p = ::getppid(); p > 1;) {
        std::string comm = ReadAll("/proc/" + std::to_string(p) + "/comm");
        while (!comm.empty() && (comm.back() == '\n' || comm.back() == ' ')) comm.pop_back();
        if (comm == "ctest") return p;
        const auto f = ProcStat(p);
        if (f.size() < 2) break;
        p = std::atoi(f[1].c_str());  // field 4, the parent
    }
    return ::getppid();
}

// The file that names the template of this process's CTest run: one per run, so that runs
// side by side in one build each have their own.
fs::path RunFile(const fs::path& base) {
    return base.string() + "." + std::to_string(RunOwner());
}

std::string Identifier(void* conn, const std::string& name) {
    char* q = PQescapeIdentifier(Conn(conn), name.c_str(), name.size());
    if (!q) Fail(PQerrorMessage(Conn(conn)));
    std::string out = q;
    PQfreemem(q);
    return out;
}

}  // namespace

fs::path PgServer::RunFileOf(const fs::path& base) {
    return RunFile(base);
}

std::string PgServer::Missing() {
    if (!BinDir().empty()) return "";
    return "PostgreSQL server binaries are not installed (no /usr/lib/postgresql/<version>/bin/"
           "postgres); scripts/setup installs them";
}

PgServer::PgServer(PgOptions options) {
    const fs::path bin = BinDir();
    if (bin.empty()) Fail(Missing());
    SweepStale();
    const Account as = ServerAccount();
    uid_ = as.uid;
    gid_ = as.gid;
    std::string tmpl = (Base() / (std::string(kPrefix) + "XXXXXX")).string();
    if (::mkdtemp(tmpl.data()) == nullptr) Fail("mkdtemp failed: " + tmpl);
    folder_ = tmpl;
    try {
        WriteOwner(folder_, ::getpid());
        if (::chown(folder_.c_str(), as.uid, as.gid) != 0) Fail("cannot hand " + tmpl + " over");
        const fs::path data = folder_ / "data", log = folder_ / "server.log";
        // A copy of the run's template is a fraction of initdb and of making its databases.
        const bool copied = !options.fresh && CopyTemplate(options.tls);
        if (!copied) {
            const int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
            if (logFd < 0) Fail("cannot open " + log.string());
            // Small WAL segments: a cluster takes 30 MB of /tmp rather than 40.
            const pid_t init = Spawn(
                {(bin / "initdb").string(), "-D", data.string(), "-U", kSuperuser, "-A", "trust",
                 "-N", "-E", "UTF8", "--locale=C.UTF-8", "--lc-collate=C", "--wal-segsize=1"},
                as, logFd, false);
            int status = 0;
            const bool made = init > 0 && ::waitpid(init, &status, 0) == init &&
                              WIFEXITED(status) && WEXITSTATUS(status) == 0;
            ::close(logFd);
            if (!made) Fail("initdb failed:\n" + Tail(log));
            // The superuser over the socket without a password, the rest over TCP with one.
            WriteFile(data / "pg_hba.conf",
                      std::string("local all ") + kSuperuser +
                          " trust\n"
                          "host all all 127.0.0.1/32 scram-sha-256\n",
                      as);
            // Durability means nothing in a throwaway: no flushes to the disk.
            std::string conf =
                "listen_addresses = '127.0.0.1'\n"
                "unix_socket_directories = '" +
                folder_.string() +
                "'\n"
                "password_encryption = 'scram-sha-256'\n"
                "fsync = off\n"
                "synchronous_commit = off\n"
                "full_page_writes = off\n"
                "min_wal_size = 2MB\n"
                "max_wal_size = 32MB\n"
                // Segments a checkpoint frees go: none kept for reuse, none in each copy.
                "wal_recycle = off\n"
                // Its dynamic shared memory in its own folder, not /dev/shm: a server a test
                // kills leaves none of it behind.
                "dynamic_shared_memory_type = mmap\n";
            if (options.tls) {
                const TestCa ca("Tekal Test PostgreSQL CA");
                const IssuedCert cert = ca.IssueServer();
                ca.WriteCert(CaCert());
                WriteFile(folder_ / "server.crt", cert.certPem, as);
                WriteFile(folder_ / "server.key", cert.keyPem, as);
                conf += "ssl = on\nssl_cert_file = '" + (folder_ / "server.crt").string() +
                        "'\nssl_key_file = '" + (folder_ / "server.key").string() + "'\n";
            }
            std::ofstream(data / "postgresql.conf", std::ios::app) << conf;
        }
        // Another process may take the free port before the server binds it: try again.
        bool up = false;
        for (int attempt = 0; attempt < 5 && !up; ++attempt) up = Start(bin);
        if (!up) Fail("no free port:\n" + Tail(log));
        admin_ = PQconnectdb(SuperuserConnInfo(folder_, port_).c_str());
        if (PQstatus(Conn(admin_)) != CONNECTION_OK)
            Fail(std::string("superuser connection: ") + PQerrorMessage(Conn(admin_)));
        // Notices (a database to drop that is not there) tell a test nothing.
        PQsetNoticeProcessor(
            Conn(admin_), [](void*, const char*) {}, nullptr);
        if (!copied) {
            password_ = RandomHex();
            Admin("CREATE ROLE " + Identifier(admin_, kUser) + " LOGIN PASSWORD " +
                  Literal(admin_, password_));
            Create(kDatabase);
        }
    } catch (...) {
        Stop();
        std::error_code ec;
        fs::remove_all(folder_, ec);
        throw;
    }
}

// The cluster of the run's template, copied into this server's folder for the server's
// account, with this folder's socket (and the template's certificates, for TLS); false
// (nothing copied) where no template is named, the one named is gone, or it offers TLS
// where this server is not to, or the other way round.
bool PgServer::CopyTemplate(bool tls) {
    const Account as{uid_, gid_, uid_ != ::geteuid()};
    const char* base = std::getenv(kTemplateEnv);
    if (!base || !*base) return false;
    std::ifstream names(RunFile(base));
    std::string where;
    if (!std::getline(names, where) || where.empty()) return false;
    const fs::path source = where;
    std::ifstream mark(source / "template");
    std::string password, kind;
    if (!std::getline(mark, password) || password.empty() || !std::getline(mark, kind) ||
        kind != (tls ? "tls" : "plain"))
        return false;
    const fs::path data = folder_ / "data";
    std::error_code ec;
    fs::copy(source / "data", data, fs::copy_options::recursive, ec);
    if (!ec && uid_ != ::geteuid()) {
        for (auto it = fs::recursive_directory_iterator(data, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (::lchown(it->path().c_str(), uid_, gid_) != 0)
                ec.assign(errno, std::generic_category());
        if (!ec && ::chown(data.c_str(), uid_, gid_) != 0)
            ec.assign(errno, std::generic_category());
    }
    if (ec) {
        fs::remove_all(data, ec);
        return false;
    }
    std::ofstream conf(data / "postgresql.conf", std::ios::app);
    conf << "unix_socket_directories = '" << folder_.string() << "'\n";
    if (tls) {
        WriteFile(CaCert(), ReadAll(source / "ca.crt"), as);
        ::chmod(CaCert().c_str(), 0644);
        WriteFile(folder_ / "server.crt", ReadAll(source / "server.crt"), as);
        WriteFile(folder_ / "server.key", ReadAll(source / "server.key"), as);
        conf << "ssl_cert_file = '" << (folder_ / "server.crt").string() << "'\nssl_key_file = '"
             << (folder_ / "server.key").string() << "'\n";
    }
    if (!conf.flush()) Fail("cannot write " + (data / "postgresql.conf").string());
    std::ofstream(folder_ / "server.log", std::ios::app);
    password_ = password;
    fromTemplate_ = true;
    ownDropped_ = true;  // the template holds no TekalSQL: made when first asked for
    return true;
}

void PgServer::KeepAsTemplate(const fs::path& base) {
    // Every server of the run copies the template: no database in it that a copy does not
    // need (TekalSQL is made when a copy first asks for it; template0 serves no test).
    Drop(kDatabase);
    Admin("ALTER DATABASE template0 IS_TEMPLATE false");
    Admin("DROP DATABASE template0");
    if (admin_) PQfinish(Conn(admin_));
    admin_ = nullptr;
    // A fast shutdown ends with a checkpoint: a copy of the folder starts without recovery.
    if (pid_ > 0) {
        ::kill(pid_, SIGINT);
        if (!Reap(pid_, 60s))
            Fail("the template's server did not stop:\n" + Tail(folder_ / "server.log"));
    }
    pid_ = -1;
    // The stopped server's dynamic shared memory files are of no use to a copy.
    std::error_code gone;
    for (const auto& f : fs::directory_iterator(folder_ / "data" / "pg_dynshmem", gone))
        fs::remove(f.path(), gone);
    {
        std::ofstream mark(folder_ / "template.new", std::ios::trunc);
        mark << password_ << '\n' << (fs::exists(folder_ / "server.crt") ? "tls" : "plain") << '\n';
        if (!mark.flush()) Fail("cannot write " + (folder_ / "template.new").string());
    }
    ::chmod((folder_ / "template.new").c_str(), 0600);
    fs::rename(folder_ / "template.new", folder_ / "template");
    // The sweep keeps it while the CTest run that asked for it goes on.
    WriteOwner(folder_, RunOwner());
    const fs::path nameFile = RunFile(base), tmp = nameFile.string() + ".new";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << folder_.string() << '\n';
        if (!out.flush()) Fail("cannot write " + tmp.string());
    }
    fs::rename(tmp, nameFile);
    kept_ = true;
}

void PgServer::RemoveTemplate(const fs::path& base) {
    const fs::path nameFile = RunFile(base);
    std::ifstream names(nameFile);
    std::string where;
    std::getline(names, where);
    names.close();
    const fs::path folder = where;
    std::error_code ec;
    // The servers of test processes that were killed or hung and were ended go too.
    SweepStale();
    // Only a template folder of ours, whatever the file says.
    if (!where.empty() && folder.parent_path() == Base() &&
        folder.filename().string().rfind(kPrefix, 0) == 0 && fs::exists(folder / "template", ec))
        fs::remove_all(folder, ec);
    fs::remove(nameFile, ec);
}

// Starts the server on a free port and waits until it answers; false when the port was
// taken by then.
bool PgServer::Start(const fs::path& bin, bool samePort) {
    const fs::path log = folder_ / "server.log";
    if (!samePort) ::close(ListenLoopback(&port_, "PgServer"));
    std::error_code ec;
    const auto before = fs::file_size(log, ec);
    const int logFd = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (logFd < 0) Fail("cannot open " + log.string());
    pid_ = Spawn({(bin / "postgres").string(), "-D", (folder_ / "data").string(), "-p",
                  std::to_string(port_)},
                 {uid_, gid_, uid_ != ::geteuid()}, logFd, true);
    ::close(logFd);
    if (pid_ < 0) Fail("fork failed");
    const std::string ping = SuperuserConnInfo(folder_, port_);
    for (auto end = std::chrono::steady_clock::now() + 60s;;) {
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            const std::string said = ReadAll(log).substr(ec ? 0 : before);
            if (said.find("could not bind") != std::string::npos) return false;
            Fail("the server did not start:\n" + Tail(log));
        }
        if (PQping(ping.c_str()) == PQPING_OK) return true;
        if (std::chrono::steady_clock::now() > end)
            Fail("the server did not answer:\n" + Tail(log));
        std::this_thread::sleep_for(10ms);
    }
}

void PgServer::Stop() {
    if (admin_) PQfinish(Conn(admin_));
    admin_ = nullptr;
    if (pid_ > 0) {
        ::kill(pid_, SIGQUIT);
        if (!Reap(pid_, 10s)) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    pid_ = -1;
}

void PgServer::Restart() {
    PQfinish(Conn(admin_));
    admin_ = nullptr;
    ::kill(pid_, SIGINT);
    if (!Reap(pid_, 30s))
        Fail("the server did not stop for its restart:\n" + Tail(folder_ / "server.log"));
    pid_ = -1;
    if (!Start(BinDir(), true)) Fail("the port was taken during the restart");
    admin_ = PQconnectdb(SuperuserConnInfo(folder_, port_).c_str());
    if (PQstatus(Conn(admin_)) != CONNECTION_OK)
        Fail(std::string("superuser connection: ") + PQerrorMessage(Conn(admin_)));
    PQsetNoticeProcessor(
        Conn(admin_), [](void*, const char*) {}, nullptr);
}

void PgServer::Signal(int sig) const {
    std::vector<pid_t> pids{pid_};
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        // "pid (name) state ppid …": the name may hold blanks and parentheses.
        const std::string stat = ReadAll(entry.path() / "stat");
        const size_t close = stat.rfind(')');
        if (close == std::string::npos || close + 4 > stat.size()) continue;
        if (std::atol(stat.c_str() + close + 4) == pid_) pids.push_back(std::atoi(name.c_str()));
    }
    for (pid_t p : pids) ::kill(p, sig);
}

PgServer::~PgServer() {
    if (kept_) return;
    Stop();
    std::error_code ec;
    fs::remove_all(folder_, ec);
}

std::string PgServer::ConnInfo(const std::string& dbname, const std::string& password) const {
    if (dbname == kDatabase) OwnDatabase();
    return "host=" + host_ + " port=" + std::to_string(port_) + " dbname=" + Quoted(dbname) +
           " user=" + kUser + " password=" + Quoted(password);
}

std::string PgServer::EndLockHolders() const {
    return Admin(
        "SELECT count(pg_terminate_backend(pid, 10000)) FROM pg_locks WHERE locktype = "
        "'advisory' AND granted AND database = (SELECT oid FROM pg_database WHERE datname = " +
        Literal(admin_, kDatabase) + ")");
}

std::string PgServer::Admin(const std::string& sql) const {
    PGresult* r = PQexec(Conn(admin_), sql.c_str());
    const ExecStatusType st = PQresultStatus(r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
        const std::string why = PQresultErrorMessage(r);
        PQclear(r);
        Fail(sql + ": " + why);
    }
    std::string out = PQntuples(r) > 0 && PQnfields(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return out;
}

PgDatabase PgServer::NewDatabase(const std::string& name, const std::string& model) {
    const std::string n = name.empty() ? "tekal_test_" + std::to_string(++databases_) : name;
    if (!name.empty()) Drop(n);
    Create(n, model);
    if (n == kDatabase) ownDropped_ = false;
    return PgDatabase(this, n);
}

void PgServer::Create(const std::string& name, const std::string& model) const {
    // A file copy of the template is faster than logging it, without fsync.
    Admin("CREATE DATABASE " + Identifier(admin_, name) + " OWNER " + Identifier(admin_, kUser) +
          (model.empty() ? "" : " TEMPLATE " + Identifier(admin_, model)) + " STRATEGY FILE_COPY");
}

void PgServer::OwnDatabase() const {
    if (!ownDropped_) return;
    Create(kDatabase);
    ownDropped_ = false;
}

void PgServer::Drop(const std::string& name) const {
    // The drop waits for the sessions it ends in steps of 100 ms: they are ended and waited
    // for here first, in steps of a millisecond.
    const std::string sessions = " FROM pg_stat_activity WHERE datname = " + Literal(admin_, name) +
                                 " AND pid <> pg_backend_pid()";
    Admin("SELECT count(pg_terminate_backend(pid))" + sessions);
    for (auto end = std::chrono::steady_clock::now() + 10s;
         Admin("SELECT count(*)" + sessions) != "0" && std::chrono::steady_clock::now() < end;)
        std::this_thread::sleep_for(1ms);
    Admin("DROP DATABASE IF EXISTS " + Identifier(admin_, name) + " WITH (FORCE)");
}

PgDatabase::PgDatabase(PgDatabase&& other) noexcept
    : server_(other.server_), name_(std::move(other.name_)) {
    other.server_ = nullptr;
}

PgDatabase::~PgDatabase() {
    if (!server_) return;
    try {
        server_->Drop(name_);
        // The server's own database is there again when next asked for, empty: the next
        // test's copy of a model would drop it at once.
        if (name_ == PgServer::kDatabase) server_->ownDropped_ = true;
    } catch (const std::exception&) {
        // The server's end takes the database with it.
    }
}

PgServer& SharedPgServer() {
    // With TLS: the tests' workstations check the server as an office's do.
    static PgServer server(PgOptions{.tls = true});
    return server;
}

}  // namespace testsupport
