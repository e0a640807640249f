// The database server engine over libpq.
#include "server_engine.h"

#include <libpq-fe.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "rt/text.h"
#include "server_values.h"
#include "whole.h"

namespace ado::detail {

namespace {

std::atomic<uint64_t> gServerEngines{1ull << 40};

// The lock every first open of a database takes while it makes or checks the schema.
constexpr const char* kSchemaLock = "SELECT pg_advisory_xact_lock(7262736574616)";

// The layer's own objects in a database: the case-blind collation of text columns and the
// layer's row (schema version, the schema's stamp), made with the database; then its
// definitions, made anew whenever a database holds another version of them (the mark in
// the view's comment): the table information, the rounding of STDEV and VAR to 15
// significant digits and the catalogue view. A column's comment holds its
// name and declared type as the program wrote them, with the catalogue's view of that type,
// separated by tabs. A key over columns that take Null is a unique index named as a
// primary key ("<table>_pkey"), taken for the table's key. The insertion order of a keyless table
// (a column rowid without a comment) is left out of both.
constexpr const char* kLayerTables = R"sql(
CREATE COLLATION IF NOT EXISTS tekal_ci (provider = icu, locale = 'und-u-ks-level2', deterministic = false);
CREATE TABLE tekal_layer (only_row smallint PRIMARY KEY DEFAULT 1 CHECK (only_row = 1),
  schema_version bigint NOT NULL DEFAULT 0, user_version bigint NOT NULL DEFAULT 0);
INSERT INTO tekal_layer DEFAULT VALUES;
)sql";
// The version of the definitions below; a change of them takes a new one.
constexpr const char* kLayerMark = "tekal layer 2";
constexpr const char* kLayerDefinitions = R"sql(
DROP VIEW IF EXISTS tekal_information_columns;
DROP FUNCTION IF EXISTS tekal_table_info(text);
DROP FUNCTION IF EXISTS tekal_digits15(numeric);
CREATE FUNCTION tekal_table_info(t text) RETURNS TABLE (cid int, name text, type text,
  "notnull" int, dflt_value text, pk int) LANGUAGE sql STABLE AS $$
SELECT a.attnum::int - 1,
  coalesce(nullif(split_part(d.description, E'\t', 1), ''), a.attname::text),
  coalesce(nullif(split_part(d.description, E'\t', 2), ''), format_type(a.atttypid, a.atttypmod)),
  a.attnotnull::int, pg_get_expr(df.adbin, df.adrelid),
  coalesce((SELECT k.n::int FROM unnest(i.indkey::int2[]) WITH ORDINALITY AS k(att, n)
            WHERE k.att = a.attnum), 0)
FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped
LEFT JOIN pg_description d ON d.objoid = c.oid AND d.classoid = 'pg_class'::regclass
  AND d.objsubid = a.attnum
LEFT JOIN pg_attrdef df ON df.adrelid = c.oid AND df.adnum = a.attnum
LEFT JOIN pg_index i ON i.indrelid = c.oid AND (i.indisprimary OR (i.indisunique
  AND i.indexrelid = to_regclass(quote_ident(c.relname || '_pkey'))))
WHERE c.relnamespace = current_schema()::regnamespace AND c.relname = lower(t)
  AND c.relkind IN ('r', 'v', 'p') AND NOT (a.attname = 'rowid' AND d.description IS NULL)
ORDER BY a.attnum $$;
CREATE FUNCTION tekal_digits15(v numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$
SELECT CASE WHEN v = 0 THEN 0 ELSE trim_scale(round(v, 14 - floor(log(abs(v)))::int)) END $$;
CREATE VIEW tekal_information_columns AS
SELECT current_database()::text AS table_catalog, 'dbo'::text AS table_schema,
  coalesce(obj_description(c.oid, 'pg_class'), c.relname::text) COLLATE tekal_ci AS table_name,
  coalesce(nullif(split_part(d.description, E'\t', 1), ''), a.attname::text) COLLATE tekal_ci
    AS column_name,
  row_number() OVER (PARTITION BY c.oid ORDER BY a.attnum)::int AS ordinal_position,
  pg_get_expr(df.adbin, df.adrelid) AS column_default,
  CASE WHEN a.attnotnull OR a.attnum = ANY (i.indkey::int2[]) THEN 'NO' ELSE 'YES' END
    AS is_nullable,
  coalesce(nullif(split_part(d.description, E'\t', 3), ''), format_type(a.atttypid, NULL))
    AS data_type,
  nullif(split_part(d.description, E'\t', 4), '')::int AS character_maximum_length,
  nullif(split_part(d.description, E'\t', 4), '')::int AS character_octet_length,
  nullif(split_part(d.description, E'\t', 5), '')::int AS numeric_precision,
  nullif(split_part(d.description, E'\t', 6), '')::int AS numeric_precision_radix,
  nullif(split_part(d.description, E'\t', 7), '')::int AS numeric_scale,
  nullif(split_part(d.description, E'\t', 8), '')::int AS datetime_precision
FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped
LEFT JOIN pg_description d ON d.objoid = c.oid AND d.classoid = 'pg_class'::regclass
  AND d.objsubid = a.attnum
LEFT JOIN pg_attrdef df ON df.adrelid = c.oid AND df.adnum = a.attnum
LEFT JOIN pg_index i ON i.indrelid = c.oid AND (i.indisprimary OR (i.indisunique
  AND i.indexrelid = to_regclass(quote_ident(c.relname || '_pkey'))))
WHERE c.relnamespace = current_schema()::regnamespace AND c.relkind IN ('r', 'v', 'p')
  AND c.relname NOT LIKE 'tekal\_%' AND NOT (a.attname = 'rowid' AND d.description IS NULL)
)sql";

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Literal(std::string_view s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// The server's name of a table or column written by the program: folded to lower case.
std::string ServerId(std::string_view name) {
    std::string out = "\"";
    for (char c : Lower(name)) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string FirstLine(std::string_view s) {
    const size_t nl = s.find('\n');
    return std::string(rt::Trim(nl == std::string_view::npos ? s : s.substr(0, nl)));
}

// The quoted name in a server message: `relation "x" does not exist` -> x.
std::string QuotedIn(std::string_view msg) {
    const size_t a = msg.find('"');
    if (a == std::string_view::npos) return {};
    const size_t b = msg.find('"', a + 1);
    return b == std::string_view::npos ? std::string() : std::string(msg.substr(a + 1, b - a - 1));
}

// A name as the statement writes it (case and all), else as given.
std::string AsWritten(std::string_view statement, const std::string& name) {
    for (const Token& t : Tokenize(statement)) {
        if (!t.word) continue;
        const std::string_view w = WordOf(statement, t);
        if (EqualsNoCase(w, name)) return std::string(w);
    }
    return name;
}

// The declared type of a column without one of ours, from the server's own.
std::string DeclaredFromServer(std::string_view type) {
    const std::string t = Lower(type);
    auto starts = [&](const char* p) { return t.rfind(p, 0) == 0; };
    if (starts("character varying")) return "varchar" + t.substr(17);
    if (starts("character") || starts("bpchar")) return "varchar";
    if (starts("timestamp") || t == "date") return "datetime";
    if (t == "integer") return "int";
    if (t == "double precision") return "float";
    if (t == "boolean") return "bit";
    if (t == "bytea") return "image";
    return t;
}

// The comment of a column: its name, declared type and the catalogue's view of it.
std::string ColumnComment(const std::string& name, const std::string& declared) {
    const FieldInfo f = DescribeDeclType(declared);
    std::string type;
    for (char c : declared) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') break;
        type += c;
    }
    const bool numeric = f.kind == Kind::Decimal || f.kind == Kind::Int16 ||
                         f.kind == Kind::Int32 || f.kind == Kind::Int64 || f.kind == Kind::UInt8 ||
                         f.kind == Kind::Double || f.kind == Kind::Single ||
                         f.kind == Kind::Currency;
    const bool text = f.kind == Kind::Text || f.kind == Kind::Char || f.kind == Kind::Blob;
    auto num = [](long n) { return std::to_string(n); };
    return name + '\t' + declared + '\t' + type + '\t' + (text ? num(f.definedSize) : "") + '\t' +
           (numeric ? num(f.precision) : "") + '\t' + (numeric ? "10" : "") + '\t' +
           (numeric ? num(f.kind == Kind::Decimal ? f.scale : (f.kind == Kind::Currency ? 4 : 0))
                    : "") +
           '\t' + (f.kind == Kind::Date ? num(f.scale) : "");
}

struct ResultGuard {
    PGresult* r;
    ~ResultGuard() { PQclear(r); }
};

}  // namespace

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
    std::vector<std::pair<const char*, const char*>> params = {
        {"host", a.host.c_str()},
        {"dbname", a.database.c_str()},
        {"user", a.user.c_str()},
        {"password", a.password.c_str()},
        {"connect_timeout", timeout.c_str()},
        {"application_name", "Tekal"},
        {"client_encoding", "UTF8"},
        {"options",
         "-c datestyle=ISO,YMD -c client_min_messages=warning "
         "-c standard_conforming_strings=on -c extra_float_digits=1"},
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

uint64_t ServerEngine::NextSerial() {
    return ++gServerEngines;
}

ServerEngine::~ServerEngine() {
    // A connection made by another process (before a fork) is that process's: closing it
    // here would end its session.
    if (pg_ && ::getpid() == pid_) PQfinish(pg_);
    if (holding_) rows_->Release(this);
}

void ServerEngine::FailWith(long number, std::string description, long native) {
    ErrorInfo e;
    e.number = number;
    e.description = description;
    e.source = std::string(kProviderSource);
    e.nativeError = native;
    if (owner_) {
        owner_->Errors().Clear();
        owner_->Errors().Add(e);
    }
    throw rt::Error(number, std::string(kProviderSource), std::move(description));
}

void ServerEngine::FailResult(PGresult* res, const Prepared* p) {
    if (!pg_ || PQstatus(pg_) == CONNECTION_BAD) {
        PQclear(res);
        FailLost();
    }
    auto field = [&](int code) {
        const char* v = res ? PQresultErrorField(res, code) : nullptr;
        return std::string(v ? v : "");
    };
    const std::string state = field(PG_DIAG_SQLSTATE);
    std::string msg = field(PG_DIAG_MESSAGE_PRIMARY);
    if (msg.empty()) msg = FirstLine(pg_ ? PQerrorMessage(pg_) : "");
    const std::string table = field(PG_DIAG_TABLE_NAME);
    const std::string column = field(PG_DIAG_COLUMN_NAME);
    const std::string constraint = field(PG_DIAG_CONSTRAINT_NAME);
    const std::string detail = field(PG_DIAG_MESSAGE_DETAIL);
    PQclear(res);
    const std::string statement = p ? p->st.text : std::string();
    auto tableName = [&] {
        if (const Table* t = TableOf(table)) return t->name;
        return AsWritten(statement, table);
    };
    auto columnName = [&](const std::string& c) {
        if (const Table* t = TableOf(table))
            for (const Column& col : t->columns)
                if (EqualsNoCase(col.name, c)) return col.name;
        return AsWritten(statement, c);
    };
    if (state == "23505") {
        const std::string t = tableName();
        if (constraint.size() > 5 && constraint.compare(constraint.size() - 5, 5, "_pkey") == 0)
            FailWith(err::kErrorsInCommand, "Violation of PRIMARY KEY constraint 'PK_" + t +
                                                "'. Cannot insert duplicate key in object '" + t +
                                                "'.");
        // "Key (a, b)=(…) already exists."
        std::string cols;
        const size_t open = detail.find('('), close = detail.find(')');
        if (open != std::string::npos && close != std::string::npos && close > open) {
            std::string list = detail.substr(open + 1, close - open - 1);
            size_t i = 0;
            while (i <= list.size()) {
                size_t comma = list.find(',', i);
                if (comma == std::string::npos) comma = list.size();
                const std::string c(rt::Trim(std::string_view(list).substr(i, comma - i)));
                if (!c.empty()) cols += (cols.empty() ? "" : ", ") + t + "." + columnName(c);
                i = comma + 1;
            }
        }
        FailWith(err::kIntegrityViolation, "Cannot insert duplicate key row in object '" + t +
                                               "' with unique index (" + cols + ").");
    }
    if (state == "23502") {
        const bool update = rt::UCase(rt::Left(rt::Trim(statement), 6)) == "UPDATE";
        FailWith(err::kIntegrityViolation, "Cannot insert the value NULL into column '" +
                                               columnName(column) + "', table '" + tableName() +
                                               "'; column does not allow nulls. " +
                                               (update ? "UPDATE" : "INSERT") + " fails.");
    }
    if (state.rfind("23", 0) == 0) FailWith(err::kIntegrityViolation, msg);
    if (state == "22003") FailWith(err::kDataOverflow, kOverflowText, 8115);
    if (state == "22P02" && msg.find("numeric") != std::string::npos)
        FailWith(err::kCantConvert, kNotNumericText, 8114);
    if (state == "42P01")
        FailWith(err::kNoTable,
                 "Invalid object name '" + AsWritten(statement, QuotedIn(msg)) + "'.");
    if (state == "42703") {
        std::string c = QuotedIn(msg);
        if (c.empty()) c = msg;
        const size_t dot = c.rfind('.');
        if (dot != std::string::npos) c = c.substr(dot + 1);
        FailWith(err::kErrorsInCommand, "Invalid column name '" + AsWritten(statement, c) + "'.");
    }
    if (state == "57014" || state == "55P03") FailWith(err::kTimeout, DescriptionOf(err::kTimeout));
    if (state.rfind("42", 0) == 0 || state.rfind("22", 0) == 0)
        FailWith(err::kErrorsInCommand, msg);
    FailWith(err::kFail, msg);
}

bool ServerEngine::InTransaction() const {
    if (!pg_ || lost_) return false;
    if (beginHeld_) return true;
    const auto s = PQtransactionStatus(pg_);
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
}

void ServerEngine::CreateLayerObjects(bool tables) {
    if (tables) Exec(kLayerTables);
    Exec(kLayerDefinitions);
    Exec((std::string("COMMENT ON VIEW tekal_information_columns IS ") + Literal(kLayerMark))
             .c_str());
}

void ServerEngine::Initialize(Connection& conn, const DatabaseInitializer& init, bool first) {
    if (!first) {
        if (init) init(conn, false);
        return;
    }
    Exec("BEGIN");
    try {
        Exec(kSchemaLock);
        PGresult* r = Query(
            "SELECT to_regclass('tekal_layer') IS NULL, coalesce(obj_description("
            "to_regclass('tekal_information_columns'), 'pg_class'), '')");
        const bool created = std::string_view(PQgetvalue(r, 0, 0)) == "t";
        const bool current = std::string_view(PQgetvalue(r, 0, 1)) == kLayerMark;
        PQclear(r);
        // An office's database made by another version gets this one's definitions.
        if (created || !current) CreateLayerObjects(created);
        if (init) init(conn, created);
        Exec("COMMIT");
    } catch (...) {
        if (InTransaction()) Quietly("ROLLBACK");
        throw;
    }
}

void ServerEngine::Translate(Prepared& p, std::string_view text) {
    p.source = std::string(text);
    try {
        p.st = ToServerSql(text);
    } catch (const std::invalid_argument& e) {
        FailWith(err::kErrorsInCommand, e.what());
    } catch (const std::exception& e) {
        // A fault of the translator is the layer's failure too, never another exception.
        FailWith(err::kErrorsInCommand,
                 std::string("The statement cannot be given to the database server: ") + e.what());
    }
    // A savepoint of the statement around these would undo or release theirs.
    const std::vector<Token> t = Tokenize(text);
    if (!t.empty() && t[0].word && !t[0].quoted)
        for (const char* w : {"SAVEPOINT", "RELEASE", "ROLLBACK", "BEGIN", "COMMIT", "END"})
            if (EqualsNoCase(WordOf(text, t[0]), w)) p.control = true;
    p.clean = !p.control && p.st.ddl.kind == ServerDdl::None && LeavesNothing(p.st.text);
}

std::shared_ptr<ServerEngine::Batch> ServerEngine::GetBatch(std::string_view sql) {
    if (auto it = cache_.find(sql); it != cache_.end()) {
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->second;
    }
    auto batch = std::make_shared<Batch>();
    for (std::string& text : SplitStatements(sql)) {
        auto p = std::make_shared<Prepared>();
        p->forXmlAuto = StripForXmlAuto(text);
        Translate(*p, text);
        batch->statements.push_back(std::move(p));
    }
    lru_.emplace_front(std::string(sql), batch);
    cache_.emplace(lru_.front().first, lru_.begin());
    if (lru_.size() > kCacheSize) {
        cache_.erase(lru_.back().first);
        for (auto& p : lru_.back().second->statements)
            if (!p->name.empty() && pg_) Quietly("DEALLOCATE " + p->name);
        lru_.pop_back();
    }
    return batch;
}

const std::vector<uint8_t>& ServerEngine::WholeOf(Prepared& p) {
    if (p.wholeSchema == schemaVersion_ || p.st.parameters == 0) return p.whole;
    p.whole.clear();
    for (WholeKind k : WholeParameters(p.source, [this](const std::string& table) {
             std::vector<std::pair<std::string, std::string>> out;
             const Table* t = TableOf(table);
             if (!t) {
                 Schema();  // made by another workstation since the catalogue was read
                 t = TableOf(table);
             }
             if (t)
                 for (const Column& c : t->columns)
                     if (!c.name.empty() && !c.hidden) out.emplace_back(c.name, c.declared);
             return out;
         }))
        p.whole.push_back(static_cast<uint8_t>(k));
    p.wholeSchema = schemaVersion_;
    return p.whole;
}

std::vector<unsigned> ServerEngine::TypesOf(const std::vector<Value>& values, Typing typing) {
    std::vector<unsigned> types(values.size(), 0);
    for (size_t i = 0; i < values.size(); ++i)
        if (!values[i].null &&
            (typing == Typing::All || (typing == Typing::Values && values[i].type != kText)))
            types[i] = values[i].type;
    return types;
}

PGresult* ServerEngine::Execute(Prepared& p, const std::vector<Value>& values) {
    if (lost_ || !pg_) FailLost();
    const int n = static_cast<int>(values.size());
    std::vector<const char*> texts(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        // The server's text holds no NUL, and the value would be cut there: refused as the
        // server refuses any byte its text cannot hold.
        if (!values[i].null && values[i].text.find('\0') != std::string::npos)
            FailWith(err::kErrorsInCommand, "invalid byte sequence for encoding \"UTF8\": 0x00");
        texts[i] = values[i].null ? nullptr : values[i].text.c_str();
    }
    auto typesOf = [&](Typing typing) { return TypesOf(values, typing); };
    // Prepared for values of other types: prepared anew for these, the old preparation given
    // up in the same send. A text is left to the statement, so one prepared for a number is
    // prepared anew for it; a Null fits any.
    std::string stale;
    if (!p.name.empty()) {
        const std::vector<Oid> now = typesOf(p.typing);
        for (size_t i = 0; i < now.size() && i < p.types.size(); ++i)
            if (!values[i].null && now[i] != p.types[i]) {
                stale = "DEALLOCATE " + p.name;
                p.name.clear();
                break;
            }
    }
    // A roll-back also undoes the time-out set in the transaction.
    if (p.control) timeout_ = -1;
    if (!p.clean) dirty_ = true;
    for (int attempt = 0;; ++attempt) {
        const bool inTx = InTransaction() && !p.control;
        const bool prepare = p.name.empty();
        // A statement prepared anew answers in text first: the binary form is asked for
        // once its result's types are known.
        if (prepare) p.binary = false;
        const std::string name = prepare ? "tekal_" + std::to_string(++nextName_) : p.name;
        const std::vector<Oid> types = typesOf(p.typing);
        ServerWait wait(callTimeout_, waiting_);
        if (PQenterPipelineMode(pg_) != 1) FailLost();
        int commands = 0, prepareAt = -1, execAt = -1, txidAt = -1, errorAt = -1;
        bool sent = true;
        const std::vector<std::string> held = TakeHeld(!p.control, txidAt);
        // A snapshot's BEGIN goes ahead of the preparations below, which would read.
        const size_t early = !held.empty() && held[0] == kSnapshotBegin ? 1 : 0;
        if (early) {
            sent &= PQsendQueryParams(pg_, held[0].c_str(), 0, nullptr, nullptr, nullptr, nullptr,
                                      0) == 1;
            ++commands;
        }
        if ((inTx || txidAt >= 0) && !savepoints_) {
            // The savepoint around each statement and the transaction's identifier, prepared
            // once per session.
            sent &= PQsendPrepare(pg_, "tekal_sp", "SAVEPOINT tekal_statement", 0, nullptr) == 1;
            sent &= PQsendPrepare(pg_, "tekal_rs", "RELEASE tekal_statement", 0, nullptr) == 1;
            sent &= PQsendPrepare(pg_, "tekal_tx", kTxidQuery, 0, nullptr) == 1;
            commands += 3;
            savepoints_ = true;
        }
        // What is held goes first (the transaction's BEGIN, the caller's savepoints).
        if (txidAt >= 0) txidAt += commands - static_cast<int>(early);
        for (size_t i = early; i < held.size(); ++i) {
            const std::string& h = held[i];
            sent &= (h == kTxidQuery
                         ? PQsendQueryPrepared(pg_, "tekal_tx", 0, nullptr, nullptr, nullptr, 0)
                         : PQsendQueryParams(pg_, h.c_str(), 0, nullptr, nullptr, nullptr, nullptr,
                                             0)) == 1;
            ++commands;
        }
        const int heldEnd = commands;
        // A caller's savepoint sent just before the statement stands for the statement's own:
        // a failure goes back to it.
        const std::string around = inTx && !held.empty() ? SavepointOf(held.back()) : "";
        const bool ownSavepoint = around.empty() || around == "tekal_statement";
        const std::string back =
            ownSavepoint ? "ROLLBACK TO SAVEPOINT tekal_statement; RELEASE tekal_statement"
                         : "ROLLBACK TO SAVEPOINT " + around;
        if (inTx && ownSavepoint) {
            sent &= PQsendQueryPrepared(pg_, "tekal_sp", 0, nullptr, nullptr, nullptr, 0) == 1;
            ++commands;
        }
        if (!stale.empty()) {
            sent &= PQsendQueryParams(pg_, stale.c_str(), 0, nullptr, nullptr, nullptr, nullptr,
                                      0) == 1;
            ++commands;
        }
        if (prepare) {
            sent &= PQsendPrepare(pg_, name.c_str(), p.st.text.c_str(), n, types.data()) == 1;
            prepareAt = commands++;
        }
        sent &= PQsendQueryPrepared(pg_, name.c_str(), n, texts.data(), nullptr, nullptr,
                                    p.binary ? 1 : 0) == 1;
        execAt = commands++;
        if (inTx && ownSavepoint) {
            sent &= PQsendQueryPrepared(pg_, "tekal_rs", 0, nullptr, nullptr, nullptr, 0) == 1;
            ++commands;
        }
        sent &= PQpipelineSync(pg_) == 1;
        Send(sent, wait);
        stale.clear();  // given up with that send, whatever its statement's end
        PGresult* result = nullptr;
        PGresult* error = nullptr;
        bool prepared = false;
        try {
            for (int c = 0; c < commands; ++c) {
                while (PGresult* r = Next(wait)) {
                    const auto status = PQresultStatus(r);
                    if (status == PGRES_FATAL_ERROR) {
                        if (!error) {
                            error = r;
                            errorAt = c;
                            continue;
                        }
                    } else if (c == txidAt && status == PGRES_TUPLES_OK && PQntuples(r) == 1) {
                        txid_ = PQgetvalue(r, 0, 0);
                    } else if (c == prepareAt && status == PGRES_COMMAND_OK) {
                        prepared = true;
                    } else if (c == execAt && !result &&
                               (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)) {
                        result = r;
                        continue;
                    }
                    PQclear(r);
                }
                if (PQstatus(pg_) == CONNECTION_BAD) break;
            }
            if (PQstatus(pg_) == CONNECTION_BAD) FailLost();
            // The sync's own result.
            while (PGresult* r = Next(wait)) {
                const bool sync = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
                PQclear(r);
                if (sync) break;
            }
        } catch (...) {
            PQclear(result);
            PQclear(error);
            throw;
        }
        PQexitPipelineMode(pg_);
        HeldSent();
        if (prepared) {
            p.name = name;
            p.types = types;
        }
        if (!error) return result;
        PQclear(result);
        // A time-out sent with it went with the pipeline's implicit transaction.
        if (!InTransaction()) timeout_ = -1;
        // A held statement's failure is the call's, the statement not run.
        if (errorAt < heldEnd) FailResult(error, nullptr);
        if (inTx) Quietly(back);
        const char* s = PQresultErrorField(error, PG_DIAG_SQLSTATE);
        const std::string state = s ? s : "";
        if (attempt < 3 && !prepared) {
            // The values' types do not fit where the statement puts them (a number compared
            // with a text column): their types are left to the statement.
            if (p.typing == Typing::Values &&
                (state == "42883" || state == "42804" || state == "42846" || state == "42725")) {
                PQclear(error);
                p.typing = Typing::None;
                continue;
            }
            // A parameter the statement does not tell the type of: sent with the value's.
            if (p.typing != Typing::All && state == "42P18") {
                PQclear(error);
                p.typing = Typing::All;
                continue;
            }
        }
        // A prepared query whose tables changed meanwhile: prepared anew.
        if (attempt < 3 && state == "0A000" && !prepare) {
            PQclear(error);
            Quietly("DEALLOCATE " + p.name);
            p.name.clear();
            continue;
        }
        FailResult(error, &p);
    }
}

Result ServerEngine::RunDdl(Prepared& p) {
    const ServerDdl& d = p.st.ddl;
    std::string sql = p.st.text;
    if (d.kind == ServerDdl::CreateTable)
        sql += ";\nCOMMENT ON TABLE " + ServerId(d.table) + " IS " + Literal(d.table);
    if (d.kind == ServerDdl::CreateTable || d.kind == ServerDdl::AddColumn)
        for (const auto& c : d.columns)
            sql += ";\nCOMMENT ON COLUMN " + ServerId(d.table) + "." + ServerId(c.name) + " IS " +
                   Literal(ColumnComment(c.name, c.declared));
    if (d.kind == ServerDdl::RenameTable) {
        sql += ";\nCOMMENT ON TABLE " + ServerId(d.newName) + " IS " + Literal(d.newName);
        // The key's index keeps the table's name, by which the catalogue finds a key over
        // columns that take Null.
        sql += ";\nALTER INDEX IF EXISTS " + ServerId(d.table + "_pkey") + " RENAME TO " +
               ServerId(d.newName + "_pkey");
    }
    sql += ";\nUPDATE tekal_layer SET schema_version = schema_version + 1";
    const bool inTx = InTransaction();
    if (inTx) sql = "SAVEPOINT tekal_statement;\n" + sql + ";\nRELEASE tekal_statement";
    PGresult* error = Simple(sql);
    if (PQresultStatus(error) != PGRES_FATAL_ERROR) {
        PQclear(error);
        error = nullptr;
    }
    catalogueVersion_ = -1;
    dirty_ = true;
    Wrote(true);
    if (error) {
        if (inTx) Quietly("ROLLBACK TO SAVEPOINT tekal_statement; RELEASE tekal_statement");
        FailResult(error, &p);
    }
    Result r;
    r.affected = 0;
    return r;
}

Result ServerEngine::RunOne(Prepared& p, std::vector<Value>& values) {
    writing_ = !ReadOnly(p);
    if (p.st.ddl.kind != ServerDdl::None) return RunDdl(p);
    if (p.control && values.empty()) {
        // The caller's own COMMIT is told as CommitTrans tells it; its SAVEPOINT and RELEASE
        // are held for the next statement.
        Exec(p.st.text.c_str());
        Result r;
        r.affected = 0;
        return r;
    }
    PGresult* res = Execute(p, values);
    ResultGuard guard{res};
    Result r;
    if (PQresultStatus(res) == PGRES_TUPLES_OK && PQnfields(res) > 0) {
        r.hasColumns = true;
        r.store = ReadRows(res, p);
        r.affected = -1;
        if (p.forXmlAuto) r.store = RenderXmlAuto(*r.store);
    } else {
        const char* n = PQcmdTuples(res);
        r.affected = n && *n ? std::atol(n) : 0;
        if (r.affected > 0) Wrote();
    }
    return r;
}

ResultsList ServerEngine::Run(std::string_view sql, const std::vector<const rt::Variant*>& inputs,
                              const std::vector<long>& types, long timeoutSeconds) {
    std::shared_ptr<Batch> batch = GetBatch(sql);
    if (batch->statements.empty())
        FailWith(err::kErrorsInCommand, "Command text was not set for the command object.");
    Enter(false);
    SetTimeout(timeoutSeconds);
    ResultsList results;
    size_t next = 0;
    bool probed = false;
    for (auto& p : batch->statements) {
        // $N is the statement's N-th input, as "?N" is on the embedded engine.
        const size_t np = static_cast<size_t>(p->st.parameters);
        const bool last = p == batch->statements.back();
        if (next + np > inputs.size())
            FailWith(err::kMissingParameters, DescriptionOf(err::kMissingParameters));
        if (last && next + np < inputs.size())
            FailWith(err::kErrorsInCommand,
                     "The command has fewer parameter markers than the values given.");
        std::vector<Value> values = ValuesOf(*p, inputs, types, next);
        next += np;
        Cached cached(*this, *p, values);
        if (cached.Served(results)) continue;
        if (!probed) Probe();
        probed = true;
        // A statement that writes nothing is run again on a new connection when the one it
        // began on (outside a transaction) is lost under it.
        results.push_back(cached.Keep(Redoable(ReadOnly(*p), [&] { return RunOne(*p, values); })));
    }
    return results;
}

std::vector<ServerEngine::Value> ServerEngine::ValuesOf(
    Prepared& p, const std::vector<const rt::Variant*>& inputs, const std::vector<long>& types,
    size_t next) {
    const size_t np = static_cast<size_t>(p.st.parameters);
    std::vector<Value> values;
    values.reserve(np);
    const std::vector<uint8_t>& whole = WholeOf(p);
    for (size_t i = 0; i < np; ++i) {
        const size_t in = next + i;
        const long type = in < types.size() ? types[in] : adEmpty;
        // Stored into a whole-number column: a whole number on both engines.
        rt::Variant fitted;
        if (i + 1 < whole.size() && whole[i + 1] != 0 &&
            &FitWholeValue(*this, *inputs[in], type, static_cast<WholeKind>(whole[i + 1]),
                           fitted) == &fitted)
            values.push_back(ValueOf(fitted, adEmpty));
        else
            values.push_back(ValueOf(*inputs[in], type));
    }
    return values;
}

long ServerEngine::RunWrite(const std::string& sql,
                            const std::vector<std::pair<const rt::Variant*, long>>& values,
                            long timeoutSeconds) {
    auto& p = internal_[sql];
    if (!p) {
        auto made = std::make_shared<Prepared>();
        Translate(*made, sql);
        p = std::move(made);
    }
    Enter();
    SetTimeout(timeoutSeconds);
    std::vector<Value> vals;
    vals.reserve(values.size());
    for (const auto& [v, type] : values) vals.push_back(ValueOf(*v, type));
    Cached cached(*this, *p, vals);
    PGresult* res = Execute(*p, vals);
    ResultGuard guard{res};
    const char* n = PQcmdTuples(res);
    const long affected = n && *n ? std::atol(n) : 0;
    if (affected > 0) Wrote();
    return affected;
}

int64_t ServerEngine::LastInsertId() {
    // A kept session taken again forgets its sequences first.
    PGresult* r = Query("SELECT lastval()", {}, true);
    ResultGuard guard{r};
    return std::atoll(PQgetvalue(r, 0, 0));
}

void ServerEngine::LoadCatalogue() {
    PGresult* r = Query(
        // The table's comment joined, and the tables others' writes reach read once as sets:
        // a function or a subquery for each column makes a new session's first look 6x slower.
        "SELECT c.oid::int8, a.attnum, c.relname, coalesce(td.description, ''),"
        " a.attname, coalesce(d.description, ''), format_type(a.atttypid, a.atttypmod),"
        " coalesce((SELECT k.n::int FROM unnest(i.indkey::int2[]) WITH ORDINALITY AS k(att, n)"
        " WHERE k.att = a.attnum), 0), (SELECT schema_version FROM tekal_layer), a.attnotnull,"
        " c.relkind = 'v', c.relhasrules OR c.oid IN (SELECT f.confrelid FROM pg_constraint f)"
        " OR c.oid IN (SELECT g.tgrelid FROM pg_trigger g WHERE NOT g.tgisinternal)"
        " FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT"
        " a.attisdropped LEFT JOIN pg_description td ON td.objoid = c.oid AND td.classoid ="
        " 'pg_class'::regclass AND td.objsubid = 0"
        " LEFT JOIN pg_description d ON d.objoid = c.oid AND d.classoid ="
        " 'pg_class'::regclass AND d.objsubid = a.attnum LEFT JOIN pg_index i ON i.indrelid ="
        " c.oid AND (i.indisprimary OR (i.indisunique AND i.indexrelid ="
        " to_regclass(quote_ident(c.relname || '_pkey')))) WHERE c.relnamespace ="
        " current_schema()::regnamespace AND"
        " c.relkind IN ('r', 'v', 'p') ORDER BY 1, 2");
    ResultGuard guard{r};
    tables_.clear();
    tableIds_.clear();
    keys_.clear();
    missing_.clear();
    for (int i = 0; i < PQntuples(r); ++i) {
        const unsigned id = static_cast<unsigned>(std::atoll(PQgetvalue(r, i, 0)));
        const size_t att = static_cast<size_t>(std::atol(PQgetvalue(r, i, 1)));
        Table& t = tables_[id];
        if (t.name.empty()) {
            const std::string declared = PQgetvalue(r, i, 3);
            t.name = declared.empty() ? std::string(PQgetvalue(r, i, 2)) : declared;
            tableIds_[Lower(t.name)] = id;
            tableIds_[PQgetvalue(r, i, 2)] = id;
            t.view = std::string_view(PQgetvalue(r, i, 10)) == "t";
            t.writesOthers = std::string_view(PQgetvalue(r, i, 11)) == "t";
        }
        if (t.columns.size() < att) t.columns.resize(att);
        Column& c = t.columns[att - 1];
        c.table = t.name;
        const std::string comment = PQgetvalue(r, i, 5);
        const size_t tab1 = comment.find('\t');
        if (tab1 != std::string::npos) {
            c.name = comment.substr(0, tab1);
            const size_t tab2 = comment.find('\t', tab1 + 1);
            c.declared = comment.substr(
                tab1 + 1, tab2 == std::string::npos ? std::string::npos : tab2 - tab1 - 1);
        } else {
            c.name = PQgetvalue(r, i, 4);
            c.declared = DeclaredFromServer(PQgetvalue(r, i, 6));
        }
        c.key = std::atoi(PQgetvalue(r, i, 7));
        c.notNull = std::string_view(PQgetvalue(r, i, 9)) == "t";
        c.hidden = tab1 == std::string::npos && c.name == "rowid";
        schemaVersion_ = std::atol(PQgetvalue(r, i, 8));
    }
    catalogueVersion_ = schemaVersion_ < 0 ? 0 : schemaVersion_;
    // Prepared queries describe their fields anew.
}

const ServerEngine::Table* ServerEngine::TableOf(const std::string& name) {
    if (name.empty()) return nullptr;
    if (catalogueVersion_ < 0) {
        try {
            LoadCatalogue();
        } catch (const rt::Error&) {
            return nullptr;
        }
    }
    return Held(Lower(name));
}

const ServerEngine::Table* ServerEngine::Held(const std::string& lower) const {
    auto id = tableIds_.find(lower);
    if (id == tableIds_.end()) return nullptr;
    auto t = tables_.find(id->second);
    return t == tables_.end() ? nullptr : &t->second;
}

const std::vector<std::pair<std::string, std::string>>& ServerEngine::KeyColumns(
    const std::string& table) {
    Schema();  // the catalogue as the server now has it
    const std::string key = Lower(table);
    auto it = keys_.find(key);
    if (it != keys_.end()) return it->second;
    std::vector<std::pair<std::string, std::string>> out;
    if (const Table* t = TableOf(table)) {
        std::vector<const Column*> cols;
        for (const Column& c : t->columns)
            if (c.key > 0) cols.push_back(&c);
        std::sort(cols.begin(), cols.end(),
                  [](const Column* a, const Column* b) { return a->key < b->key; });
        for (const Column* c : cols) {
            // A generated whole-number key is declared "integer", as the embedded file's.
            out.emplace_back(c->name,
                             rt::UCase(c->declared) == "INTEGER" ? "INTEGER" : c->declared);
        }
    }
    return keys_[key] = std::move(out);
}

std::optional<std::string> ServerEngine::FindTable(const std::string& name) {
    Schema();
    if (const Table* t = TableOf(name)) return t->name;
    return std::nullopt;
}

std::optional<std::string> ServerEngine::FindColumn(const std::string& table,
                                                    const std::string& column) {
    Schema();
    if (const Table* t = TableOf(table))
        for (const Column& c : t->columns)
            if (!c.name.empty() && !c.hidden && EqualsNoCase(c.name, column)) return c.name;
    return std::nullopt;
}

void ServerEngine::Adopt(Connection& owner) {
    owner_ = &owner;
    serial_ = NextSerial();
}

}  // namespace ado::detail
