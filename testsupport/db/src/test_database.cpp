#include "testsupport/test_database.h"

#include "db/database.h"
#include "rt/action.h"
#include "rt/folders.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace testsupport {

namespace {

ado::CommandPtr MakeCommand(const ado::ConnectionPtr& conn, std::string_view sql,
                            const TestDatabase::Values& values) {
    auto cmd = ado::Command::Create();
    cmd->SetActiveConnection(conn);
    cmd->SetCommandText(sql);
    cmd->SetCommandType(ado::adCmdText);
    for (const auto& v : values) cmd->Parameters().Add("", ado::adEmpty, ado::adParamInput, 0, v);
    return cmd;
}

// The schema db/ makes on the test server, in a database of its own: each test's TekalSQL is
// a file copy of it, a fraction of making the schema anew (the first open's making of the
// schema is tested on databases of their own). A server copied from the run's template has
// it; another makes it once.
const std::string& SchemaModel() {
    static const std::string kName = kSchemaModel;
    PgServer& server = SharedPgServer();  // made first, so it outlives the model
    static bool ready = false;
    if (!ready) {
        if (!server.FromTemplate()) BuildSchemaModel(server);
        ready = true;
    }
    return kName;
}

// A fresh embedded database of this process, made once by the program's own first open in a
// folder of its own and kept in memory: the first open leaves one self-contained file (its
// write-ahead log folded in), and each test's file is a copy of it, as on the server.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out.flush()) throw std::runtime_error("cannot write " + p.string());
}

// Runs `sql` on `database` of `server` as its owner, TEKAL, outside the data layer.
void RunAsOwner(const PgServer& server, const std::string& database, const std::string& sql) {
    PGconn* c = PQconnectdb(server.ConnInfo(database).c_str());
    PGresult* r = PQexec(c, sql.c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    const std::string why = ok ? "" : PQerrorMessage(c);
    PQclear(r);
    PQfinish(c);
    if (!ok) throw std::runtime_error(sql + ": " + why);
}

std::string MakeEmbeddedModel() {
    const TempRoot root;
    db::Install();
    auto conn = ado::Connection::Create();
    conn->Open(TestDatabase::ConnectionText());
    conn->Close();
    return ReadFile(rt::folders::Data() / "TekalSQL.db");
}

std::filesystem::path EmbeddedModelFile(const std::filesystem::path& base) {
    return PgServer::RunFileOf(base).string() + ".embedded";
}

// The schema stamp the first open writes in the file's header (its user version, four
// bytes at 60, most significant first): a file of another build's schema is not used.
bool OfThisSchema(const std::string& file) {
    if (file.size() < 100 || file.compare(0, 16, std::string("SQLite format 3\0", 16)) != 0)
        return false;
    long stamp = 0;
    for (size_t i = 60; i < 64; ++i) stamp = (stamp << 8) | static_cast<unsigned char>(file[i]);
    return stamp == db::SchemaStamp();
}

const std::string& EmbeddedModel() {
    static std::optional<std::string> model;
    if (!model) {
        // The run's, where the run made one; else made here once.
        if (const char* base = std::getenv(PgServer::kTemplateEnv); base && *base) {
            std::string kept = ReadFile(EmbeddedModelFile(base));
            if (OfThisSchema(kept)) model = std::move(kept);
        }
        if (!model) model = MakeEmbeddedModel();
    }
    return *model;
}

}  // namespace

void Ejecuta(const ado::ConnectionPtr& conn, std::string_view sql,
             const std::vector<rt::Variant>& values) {
    MakeCommand(conn, sql, values)->Execute(nullptr, ado::adCmdText | ado::adExecuteNoRecords);
}

void KeepEmbeddedModel(const std::filesystem::path& base) {
    const std::filesystem::path file = EmbeddedModelFile(base), fresh = file.string() + ".new";
    WriteFile(fresh, MakeEmbeddedModel());
    std::filesystem::rename(fresh, file);
}

void RemoveEmbeddedModel(const std::filesystem::path& base) {
    std::error_code ec;
    std::filesystem::remove(EmbeddedModelFile(base), ec);
}

void BuildSchemaModel(PgServer& server) {
    const std::string name = kSchemaModel;
    server.NewDatabase(name).Keep();  // it goes with the cluster
    db::Install();
    auto conn = ado::Connection::Create();
    conn->Open("Driver={SQL SERVER};Server=" + server.Host() + "," + std::to_string(server.Port()) +
               ";Database=" + name + "; UID=TEKAL;PWD=" + server.Password() +
               ";ServerCA=" + server.CaCert().string() + ";");
    conn->Close();
    // The catalogue's statistics as the server's autovacuum would have them a minute after
    // the schema's making: without them each copy's first sessions plan their look at the
    // catalogue for the few hundred rows of a bare database, twice as slowly. The tables
    // stay unanalysed, as in a new database.
    RunAsOwner(server, name,
               "DO $$ DECLARE t regclass; BEGIN FOR t IN SELECT oid FROM pg_class "
               "WHERE relnamespace = 'pg_catalog'::regnamespace AND relkind = 'r' "
               "AND NOT relisshared LOOP EXECUTE 'ANALYZE ' || t; END LOOP; END $$");
    // A copy needs the model closed: no connection may reach it any more.
    server.Admin("ALTER DATABASE " + name + " ALLOW_CONNECTIONS false");
    server.Admin("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE datname = '" +
                 name + "'");
}

TestDatabase::TestDatabase(DbEngine engine) : engine_(engine) {
    if (OnServer()) {
        if (!ServerUnavailable().empty()) return;
        server_ = std::make_unique<EngineDb>(DbEngine::Server, "TekalSQL", SchemaModel());
    } else {
        const std::string& model = EmbeddedModel();
        std::filesystem::create_directories(rt::folders::Data());
        WriteFile(rt::folders::Data() / "TekalSQL.db", model);
    }
    db::Install();
    conn_ = OpenSecond();
}

TestDatabase::~TestDatabase() {
    if (conn_ && conn_->State() == ado::adStateOpen) conn_->Close();
}

std::string TestDatabase::ConnectionText() {
    return "Driver={SQL SERVER};Server=(local);Database=TekalSQL; UID=TEKAL;PWD=test;";
}

std::string TestDatabase::ConnText() const {
    return server_ ? server_->ConnText() : ConnectionText();
}

std::string TestDatabase::ServerName() const {
    return server_ ? server_->ServerName() : "(local)";
}

std::string TestDatabase::Password() const {
    return server_ ? server_->Password() : "";
}

std::string TestDatabase::CaCert() const {
    return server_ ? server_->CaCert() : "";
}

ado::ConnectionPtr TestDatabase::OpenSecond() const {
    auto c = ado::Connection::Create();
    c->Open(ConnText());
    return c;
}

void TestDatabase::Insert(std::string_view table,
                          std::initializer_list<std::pair<std::string_view, rt::Variant>> row) {
    std::string cols, marks, into;
    Values values;
    {
        // The row's names checked in one look at the schema: within an action the schema
        // read is used again (outside one each name would ask the server).
        std::optional<rt::UserAction> action;
        if (rt::CurrentUserAction() == 0) action.emplace();
        for (const auto& [column, value] : row) {
            cols += (cols.empty() ? "" : ", ") + Name(table, column);
            marks += marks.empty() ? "?" : ", ?";
            values.push_back(value);
        }
        into = Name(table);
    }
    Exec("INSERT INTO " + into + " (" + cols + ") VALUES (" + marks + ")", values);
}

void TestDatabase::InsertRows(std::string_view table, const std::vector<std::string>& columns,
                              const std::vector<Values>& rows) {
    if (rows.empty()) return;
    std::string cols, into;
    {
        std::optional<rt::UserAction> action;
        if (rt::CurrentUserAction() == 0) action.emplace();
        for (const std::string& column : columns)
            cols += (cols.empty() ? "" : ", ") + Name(table, column);
        into = Name(table);
    }
    std::string marks = "(";
    for (size_t c = 0; c < columns.size(); ++c) marks += c == 0 ? "?" : ", ?";
    marks += ")";
    // Well under either engine's limit of values in one statement.
    const size_t perStatement = std::max<size_t>(1, 900 / std::max<size_t>(1, columns.size()));
    for (size_t first = 0; first < rows.size(); first += perStatement) {
        const size_t end = std::min(rows.size(), first + perStatement);
        std::string sql = "INSERT INTO " + into + " (" + cols + ") VALUES ";
        Values values;
        for (size_t r = first; r < end; ++r) {
            if (rows[r].size() != columns.size())
                throw std::invalid_argument("a row of " + std::string(table) +
                                            " has another number of values than of columns");
            sql += (r == first ? "" : ", ") + marks;
            values.insert(values.end(), rows[r].begin(), rows[r].end());
        }
        Exec(sql, values);
    }
}

void RowBatch::Insert(std::string_view table,
                      std::initializer_list<std::pair<std::string_view, rt::Variant>> row) {
    std::vector<std::string> columns;
    TestDatabase::Values values;
    for (const auto& [column, value] : row) {
        columns.emplace_back(column);
        values.push_back(value);
    }
    // The table's last run takes the row when it has the same columns; else a new run,
    // after it.
    Run* last = nullptr;
    for (Run& run : runs_)
        if (run.table == table) last = &run;
    if (!last || last->columns != columns) {
        runs_.push_back({std::string(table), std::move(columns), {}});
        last = &runs_.back();
    }
    last->rows.push_back(std::move(values));
}

void RowBatch::Send() {
    std::vector<Run> runs = std::move(runs_);
    runs_.clear();
    for (const Run& run : runs) db_.InsertRows(run.table, run.columns, run.rows);
}

const std::string& TestDatabase::Name(std::string_view table, std::string_view column) {
    std::string key(table);
    key += '\0';
    key += column;
    if (auto it = names_.find(key); it != names_.end()) return it->second;
    std::string quoted =
        column.empty() ? ado::sql::Table(*conn_, table) : ado::sql::Column(*conn_, table, column);
    return names_.emplace(std::move(key), std::move(quoted)).first->second;
}

void TestDatabase::SchemaMayChange(std::string_view sql) const {
    const size_t start = sql.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return;
    std::string word;
    for (size_t i = start; i < sql.size() && std::isalpha(static_cast<unsigned char>(sql[i])); ++i)
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i])));
    if (word != "INSERT" && word != "UPDATE" && word != "DELETE" && word != "SELECT")
        names_.clear();
}

void TestDatabase::Exec(std::string_view sql, const Values& values) {
    SchemaMayChange(sql);
    Ejecuta(conn_, sql, values);
}

void TestDatabase::Refuse(std::string_view name, std::string_view when, std::string_view table,
                          std::string_view where, std::string_view message) {
    std::string quoted = "'";
    for (char c : message) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    quoted += "'";
    if (!OnServer()) {
        Exec("CREATE TRIGGER " + std::string(name) + " " + std::string(when) + " ON " +
             std::string(table) + (where.empty() ? "" : " WHEN " + std::string(where)) +
             " BEGIN SELECT RAISE(ABORT, " + quoted + "); END");
        return;
    }
    const std::string n(name);
    ServerSql("CREATE FUNCTION \"" + n +
              "_refuse\"() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN" +
              " RAISE EXCEPTION USING MESSAGE = " + quoted +
              ", ERRCODE = 'integrity_constraint_violation'; END $$; CREATE TRIGGER \"" + n +
              "\" " + std::string(when) + " ON " + std::string(table) + " FOR EACH ROW" +
              (where.empty() ? "" : " WHEN (" + std::string(where) + ")") + " EXECUTE FUNCTION \"" +
              n + "_refuse\"()");
}

void TestDatabase::Unrefuse(std::string_view name) {
    if (!OnServer()) {
        Exec("DROP TRIGGER IF EXISTS " + std::string(name));
        return;
    }
    ServerSql("DROP FUNCTION IF EXISTS \"" + std::string(name) + "_refuse\"() CASCADE");
}

void TestDatabase::ServerSql(const std::string& sql) const {
    names_.clear();
    RunAsOwner(SharedPgServer(), server_->Name(), sql);
}

void TestDatabase::InFreedSpace(std::string_view table, std::string_view key,
                                const std::function<void()>& older,
                                const std::function<void()>& newer,
                                const std::vector<std::pair<std::string, std::string>>& others) {
    if (!OnServer()) {
        older();
        newer();
        return;
    }
    const std::string t(table), k(key);
    const auto relleno = [](int hasta) {
        return "SELECT 'RELLENO' || i FROM generate_series(1, " + std::to_string(hasta) + ") AS i";
    };
    std::string columnas = k, valores = "'RELLENO' || i";
    for (const auto& [columna, valor] : others) {
        columnas += ", " + columna;
        valores += ", '";
        for (char c : valor) valores += c == '\'' ? std::string("''") : std::string(1, c);
        valores += "'";
    }
    ServerSql("INSERT INTO " + t + " (" + columnas + ") SELECT " + valores +
              " FROM generate_series(1, 400) AS i");
    older();
    // The first page gets room for the rows that follow.
    ServerSql("DELETE FROM " + t + " WHERE " + k + " IN (" + relleno(40) + ")");
    ServerSql("VACUUM " + t);
    newer();
    ServerSql("DELETE FROM " + t + " WHERE " + k + " IN (" + relleno(400) + ")");
}

long TestDatabase::Count(std::string_view table, std::string_view where, const Values& values) {
    std::string sql = "SELECT COUNT(*) AS N FROM " + Name(table);
    if (!where.empty()) sql += " WHERE " + std::string(where);
    return Scalar(sql, values).ToLong();
}

rt::Variant TestDatabase::Scalar(std::string_view sql, const Values& values) {
    auto rs = Query(sql, values);
    if (rs->Eof()) return rt::Null;
    return rs->Fields()[0L].Value();
}

ado::RecordsetPtr TestDatabase::Query(std::string_view sql, const Values& values) {
    SchemaMayChange(sql);
    return MakeCommand(conn_, sql, values)->Execute();
}

void DbEngineTest::SetUp() {
    if (OnServer())
        if (const std::string why = ServerUnavailable(); !why.empty()) GTEST_SKIP() << why;
}

}  // namespace testsupport
