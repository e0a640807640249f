// The server engine's connection: the options it connects with (TLS and the server's proof,
// the password only by SCRAM), and a refusal told as what it is.
#include <libpq-fe.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

#include "rt/text.h"
#include "server_engine.h"

namespace ado::detail {

bool ParseServerName(std::string_view server, std::string& host, std::string& port) {
    const std::string s(rt::Trim(server));
    const size_t comma = s.find(',');
    host = std::string(rt::Trim(s.substr(0, comma)));
    port = comma == std::string::npos ? std::string() : std::string(rt::Trim(s.substr(comma + 1)));
    if (host.empty()) return false;
    if (!std::all_of(port.begin(), port.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return false;
    return std::all_of(host.begin(), host.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_' ||
               c == ':' || c == '/' || c == '[' || c == ']';
    });
}

namespace {

std::mutex gIdentityMutex;
std::string gIdentity;
pid_t gIdentityOf = 0;

// This machine: 16 hexadecimal digits of FNV-1a over its host name and its machine
// identifier.
std::string Machine() {
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    std::string text = std::string(host) + "\n";
    if (std::FILE* f = std::fopen("/etc/machine-id", "r")) {
        char id[64] = {};
        if (std::fgets(id, sizeof id, f)) text += id;
        std::fclose(f);
    }
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

// When process `pid` started (the system's clock ticks since boot), "" when none runs.
std::string StartOf(pid_t pid) {
    std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (!f) return "";
    char line[1024] = {};
    const bool read = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    const char* close = read ? std::strrchr(line, ')') : nullptr;
    if (!close) return "";
    // Its 22nd field, the 20th after the name; none for a process that ended (a zombie).
    const char* p = close + 1;
    while (*p == ' ') ++p;
    if (*p == 'Z' || *p == 'X') return "";
    for (int field = 0; field < 20 && *p; ++field) {
        while (*p == ' ') ++p;
        if (field == 19) return std::string(p, std::strcspn(p, " \n"));
        p += std::strcspn(p, " \n");
    }
    return "";
}

}  // namespace

const std::string& ProcessIdentity() {
    static const bool forks = [] {
        // Taken by the thread that forks, so the child's only thread lets it go.
        ::pthread_atfork([] { gIdentityMutex.lock(); }, [] { gIdentityMutex.unlock(); },
                         [] { gIdentityMutex.unlock(); });
        return true;
    }();
    (void)forks;
    std::lock_guard lock(gIdentityMutex);
    if (gIdentityOf != ::getpid()) {
        static const std::string machine = Machine();
        gIdentityOf = ::getpid();
        gIdentity = machine + "-" + std::to_string(gIdentityOf) + "-" + StartOf(gIdentityOf);
    }
    return gIdentity;
}

bool ProcessGone(const std::string& identity) {
    const std::string mine = ProcessIdentity();
    const size_t dash = identity.find('-'), second = identity.find('-', dash + 1);
    if (dash == std::string::npos || second == std::string::npos ||
        identity.compare(0, dash, mine, 0, mine.find('-')) != 0)
        return false;  // another machine's, or none of ours: it cannot be told
    const std::string pid = identity.substr(dash + 1, second - dash - 1);
    if (pid.empty() || pid.size() > 9 ||
        !std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    return StartOf(static_cast<pid_t>(std::stol(pid))) != identity.substr(second + 1);
}

std::string ApplicationName(bool hold) {
    return std::string(hold ? "Tekal workstation " : "Tekal ") + ProcessIdentity();
}

namespace {

// Whether this libpq knows the connection option (require_auth came with libpq 16).
bool LibpqKnows(const char* option) {
    PQconninfoOption* options = PQconndefaults();
    bool known = false;
    for (PQconninfoOption* o = options; o && o->keyword; ++o)
        if (std::strcmp(o->keyword, option) == 0) known = true;
    PQconninfoFree(options);
    return known;
}

// libpq's words when the server proved who it is (the TLS channel is up) but asked for the
// password in clear or as an MD5 hash, or let the client in without one: not by SCRAM.
bool AsksWrongly(const std::string& msg) {
    for (const char* words : {"channel binding required", "authentication method requirement"})
        if (msg.find(words) != std::string::npos) return true;
    return false;
}

// libpq's words when the server did not prove who it is: no TLS, a certificate of another
// authority or for another name, no authority to check against, or SCRAM that the server
// could not complete (it does not know the password's verifier).
bool NotProven(const std::string& msg) {
    for (const char* words :
         {"does not support SSL", "certificate", "channel binding", "server signature"})
        if (msg.find(words) != std::string::npos) return true;
    return false;
}

std::string UtcText(const ASN1_TIME* t) {
    std::tm tm{};
    if (!t || ASN1_TIME_to_tm(t, &tm) != 1) return "?";
    char out[32];
    std::strftime(out, sizeof out, "%Y-%m-%d %H:%M UTC", &tm);
    return out;
}

// When the server's certificate is refused for its dates: ": its certificate expired on …"
// or ": its certificate is valid only from …"; else "". It asks the server for its
// certificate by a TLS handshake alone, checking nothing and giving no password (the
// handshake ends before any login).
std::string CertificateDates(const std::vector<std::string>& keys,
                             const std::vector<std::string>& values) {
    std::vector<const char*> k, v;
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == "host" || keys[i] == "port" || keys[i] == "dbname" || keys[i] == "user") {
            k.push_back(keys[i].c_str());
            v.push_back(values[i].c_str());
        }
    const std::pair<const char*, const char*> probe[] = {{"sslmode", "require"},
                                                         {"passfile", "/dev/null"},
                                                         {"gssencmode", "disable"},
                                                         {"connect_timeout", "5"}};
    for (const auto& [key, value] : probe) {
        k.push_back(key);
        v.push_back(value);
    }
    k.push_back(nullptr);
    v.push_back(nullptr);
    PGconn* pg = PQconnectStartParams(k.data(), v.data(), 0);
    std::string why;
    for (PostgresPollingStatusType s = PGRES_POLLING_WRITING;
         pg && PQstatus(pg) != CONNECTION_BAD && s != PGRES_POLLING_OK &&
         s != PGRES_POLLING_FAILED;) {
        pollfd p{PQsocket(pg), short(s == PGRES_POLLING_WRITING ? POLLOUT : POLLIN), 0};
        if (::poll(&p, 1, 5000) <= 0) break;
        s = PQconnectPoll(pg);
        auto* ssl = PQsslInUse(pg) ? static_cast<SSL*>(PQsslStruct(pg, "OpenSSL")) : nullptr;
        if (!ssl || !SSL_is_init_finished(ssl)) continue;  // the handshake goes on
        X509* cert = SSL_get1_peer_certificate(ssl);
        if (cert && X509_cmp_current_time(X509_get0_notAfter(cert)) < 0)
            why = ": its certificate expired on " + UtcText(X509_get0_notAfter(cert));
        else if (cert && X509_cmp_current_time(X509_get0_notBefore(cert)) > 0)
            why = ": its certificate is valid only from " + UtcText(X509_get0_notBefore(cert)) +
                  " (this workstation's clock may be wrong)";
        X509_free(cert);
        break;
    }
    PQfinish(pg);
    return why;
}

}  // namespace

ServerEngine::ServerEngine(Connection& owner, const ServerAddress& a)
    : owner_(&owner), pid_(::getpid()), serial_(NextSerial()), link_(serial_) {
    where_ = a.server;
    user_ = a.user;
    database_ = a.database;
    verify_ = a.verify;
    static const bool requireAuth = LibpqKnows("require_auth");
    const std::string timeout = "15";
    const std::string application = ApplicationName(false);
    std::vector<std::pair<const char*, const char*>> params = {
        {"host", a.host.c_str()},
        {"dbname", a.database.c_str()},
        {"user", a.user.c_str()},
        {"password", a.password.c_str()},
        {"connect_timeout", timeout.c_str()},
        {"application_name", application.c_str()},
        {"client_encoding", "UTF8"},
        {"options",
         "-c datestyle=ISO,YMD -c client_min_messages=warning "
         "-c standard_conforming_strings=on -c extra_float_digits=1"
         // The server's keep-alives end a session whose workstation died with its machine
         // or network: after 10 s of silence, 3 unanswered 5 s apart, and 30 s for
         // unacknowledged data (a killed program's system closes it at once).
         " -c tcp_keepalives_idle=10 -c tcp_keepalives_interval=5 -c tcp_keepalives_count=3"
         " -c tcp_user_timeout=30000"},
    };
    if (!a.port.empty()) params.emplace_back("port", a.port.c_str());
    if (a.verify) {
        // The server proves who it is by a certificate of the office's authority for the
        // name SRV gives; the password goes only into SCRAM bound to that channel, which
        // also refuses a request for it in clear or as an MD5 hash before anything is sent.
        params.emplace_back("sslmode", "verify-full");
        if (!a.authority.empty()) params.emplace_back("sslrootcert", a.authority.c_str());
        params.emplace_back("channel_binding", "require");
    } else {
        // Unchecked: over TLS when the server offers it, else without, one way only (libpq's
        // "prefer" logs in again without TLS after a refusal, sending the password twice).
        params.emplace_back("sslmode", "require");
    }
    // Never the password in clear or as an MD5 hash, where this libpq can refuse them.
    if (requireAuth) params.emplace_back("require_auth", "scram-sha-256");
    for (const auto& [k, v] : params) {
        connKeys_.emplace_back(k);
        connValues_.emplace_back(v);
    }
    bool late = false;
    std::string msg;
    for (bool again = !a.verify;;) {
        {
            ServerWait wait(std::atol(timeout.c_str()), waiting_);
            pg_ = ConnectWaiting(connKeys_, connValues_, wait, late);
        }
        if (!late && PQstatus(pg_) == CONNECTION_OK) break;
        msg = late ? "timeout expired" : pg_ ? PQerrorMessage(pg_) : "out of memory";
        PQfinish(pg_);
        pg_ = nullptr;
        // A server without TLS refused it before anything else was sent: the opt-out goes
        // on without, and a connection opened again later goes so too.
        if (!again || msg.find("does not support SSL") == std::string::npos) break;
        again = false;
        for (size_t i = 0; i < connKeys_.size(); ++i)
            if (connKeys_[i] == "sslmode") connValues_[i] = "disable";
    }
    if (!pg_) FailConnect(msg);
    rows_ = ServerCache::Of(std::string(PQhost(pg_)) + "," + PQport(pg_) + "/" + PQdb(pg_));
}

void ServerEngine::FailConnect(const std::string& msg) {
    const std::string at = "The database server \"" + where_ + "\"";
    const std::string notSent = "; the password was not sent: " + FirstLine(msg);
    if (AsksWrongly(msg))
        FailWith(err::kFail, at + (verify_ ? " proved who it is but" : "") +
                                 " did not ask for the password by SCRAM bound to the TLS "
                                 "channel (it asked for it in clear or as an MD5 hash, or "
                                 "for none): its authentication is set wrong" +
                                 notSent);
    if (NotProven(msg))
        FailWith(err::kFail, at + " did not prove who it is" +
                                 (msg.find("certificate verify failed") != std::string::npos
                                      ? CertificateDates(connKeys_, connValues_)
                                      : std::string()) +
                                 notSent);
    if (msg.find("password authentication failed") != std::string::npos ||
        msg.find("no password supplied") != std::string::npos ||
        msg.find("authentication failed") != std::string::npos)
        FailWith(err::kFail, "Login failed for user '" + user_ + "' on the database server \"" +
                                 where_ + "\": the server refused the password.");
    if (msg.find("database \"") != std::string::npos &&
        msg.find("does not exist") != std::string::npos)
        FailWith(err::kFail, "Cannot open database \"" + database_ +
                                 "\" requested by the login. The login failed.");
    FailWith(err::kFail, at + " cannot be reached: " + FirstLine(msg));
}

}  // namespace ado::detail
