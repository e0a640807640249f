#pragma once
// A throwaway PostgreSQL server for tests: its own cluster in a fresh folder under /tmp, on a
// free port of 127.0.0.1 and a Unix socket in that folder, with the role TEKAL (a password of
// its own, checked over TCP) and the empty database TekalSQL. Gone with the object; if the
// test process dies, the server stops with it and the next server made sweeps the folder.
// Where the environment names a CTest run's template cluster (kTemplateEnv), the cluster is a
// copy of it (its role, password and databases) instead of a new one.
//
//     if (auto why = testsupport::PgServer::Missing(); !why.empty()) GTEST_SKIP() << why;
//     testsupport::PgDatabase db = testsupport::SharedPgServer().NewDatabase();
//     PGconn* c = PQconnectdb(db.ConnInfo().c_str());
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace testsupport {

struct PgOptions {
    // Offer TLS with a certificate for 127.0.0.1 and localhost issued by an authority of
    // its own (CaCert()).
    bool tls = false;
    // A cluster made anew by initdb, with only the role TEKAL and TekalSQL, never a copy of
    // the run's template (which holds the schema model too).
    bool fresh = false;
};

class PgDatabase;

class PgServer {
  public:
    static constexpr const char* kUser = "TEKAL";
    static constexpr const char* kDatabase = "TekalSQL";
    // Where a CTest run's template cluster is named: the file of this name, a point and the
    // run's process number holds the template's folder.
    static constexpr const char* kTemplateEnv = "TEKAL_PG_TEMPLATE";

    // Why no server can be made here ("" when one can): the server binaries are missing.
    static std::string Missing();

    // Starts the server; std::runtime_error (with the server's log) on failure. Not
    // thread-safe. The server stops when the thread that made it ends.
    explicit PgServer(PgOptions options = {});
    ~PgServer();
    PgServer(const PgServer&) = delete;
    PgServer& operator=(const PgServer&) = delete;

    const std::string& Host() const { return host_; }  // 127.0.0.1
    int Port() const { return port_; }
    const std::string& Password() const { return password_; }  // TEKAL's
    // Its folder: the cluster (data/), the Unix socket, the log (server.log), certificates.
    const std::filesystem::path& Folder() const { return folder_; }
    // With tls: the certificate of the authority that issued the server's.
    std::filesystem::path CaCert() const { return folder_ / "ca.crt"; }
    pid_t Pid() const { return pid_; }

    // A libpq connection string: TCP to Host():Port() as TEKAL with its password, or with
    // `password`.
    std::string ConnInfo(const std::string& dbname = kDatabase) const {
        return ConnInfo(dbname, password_);
    }
    // (With TekalSQL, OwnDatabase first.)
    std::string ConnInfo(const std::string& dbname, const std::string& password) const;
    // TekalSQL there, empty, where a handle of it dropped it or the copy of the run's template
    // never had it: for workstations that reach it by host and port alone.
    void OwnDatabase() const;

    // Runs SQL as the superuser in database postgres; the first field of the first row
    // ("" when none). std::runtime_error with the server's message on failure.
    std::string Admin(const std::string& sql) const;

    // Stops the server as an office's server is restarted (fast shutdown: its sessions
    // are ended) and starts it again on the same port and folder, its databases kept.
    void Restart();
    // Ends the sessions of TekalSQL that hold an advisory lock (the workstations' hold of
    // their identifiers), waiting up to 10 s for each to end; how many it ended.
    std::string EndLockHolders() const;
    // Sends `sig` to the server's processes, the postmaster and its children (SIGSTOP,
    // then SIGCONT: a server that hangs).
    void Signal(int sig) const;

    // A new empty database owned by TEKAL (named `name`, a fresh name when empty; one of
    // that name is dropped first), dropped when the handle goes, connections and all
    // (TekalSQL is then made again, empty, when next asked for: OwnDatabase). With `model`,
    // the new database is a copy of that one, which nothing may have open.
    PgDatabase NewDatabase(const std::string& name = "", const std::string& model = "");

    // Whether this cluster is a copy of the run's template.
    bool FromTemplate() const { return fromTemplate_; }
    // Stops the server (a clean shutdown, so a copy needs no recovery) and makes its folder
    // the template of the CTest run this process belongs to: it outlives the object, is
    // named in the run's file of `base` (kTemplateEnv), and goes with RemoveTemplate, or with
    // the next server's sweep once that run is over.
    void KeepAsTemplate(const std::filesystem::path& base);
    // Removes the template of this process's CTest run named under `base`, and its file, and
    // sweeps the folders of servers whose test process is gone.
    static void RemoveTemplate(const std::filesystem::path& base);
    // The file under `base` that belongs to this process's CTest run (`base`, a point and the
    // number of the CTest process it runs under), for what else the run makes once.
    static std::filesystem::path RunFileOf(const std::filesystem::path& base);

  private:
    friend class PgDatabase;
    bool Start(const std::filesystem::path& bin, bool samePort = false);
    bool CopyTemplate(bool tls);
    void Stop();
    void Create(const std::string& name, const std::string& model = "") const;
    void Drop(const std::string& name) const;

    std::filesystem::path folder_;
    std::string host_ = "127.0.0.1";
    int port_ = 0;
    std::string password_;
    pid_t pid_ = -1;
    uid_t uid_ = 0;  // the server's account
    gid_t gid_ = 0;
    void* admin_ = nullptr;  // PGconn
    int databases_ = 0;
    bool fromTemplate_ = false;
    bool kept_ = false;
    mutable bool ownDropped_ = false;  // TekalSQL dropped by its handle, not yet made again
};

// A database of a PgServer; it must go before its server.
class PgDatabase {
  public:
    PgDatabase(PgServer* server, std::string name) : server_(server), name_(std::move(name)) {}
    PgDatabase(PgDatabase&& other) noexcept;
    PgDatabase& operator=(PgDatabase&&) = delete;
    ~PgDatabase();

    const std::string& Name() const { return name_; }
    std::string ConnInfo() const { return server_->ConnInfo(name_); }
    // The database stays when the handle goes.
    void Keep() { server_ = nullptr; }

  private:
    PgServer* server_;
    std::string name_;
};

// The process's shared server: made on first use, stopped at exit.
PgServer& SharedPgServer();

}  // namespace testsupport
