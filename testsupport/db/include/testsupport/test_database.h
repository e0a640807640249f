#pragma once
// A fresh database built from db/ with a private Tekal folder, on the embedded file or
// on the test server (engines.h), with a short way to put rows in and read them back:
//
//   testsupport::TestDatabase db;
//   db.Insert("PTR", {{"ctpt", "TABON"}, {"aptr", 1}, {"cptrnat", "S"}});
//   EXPECT_EQ(db.Count("PTR", "ctpt = ?", {"TABON"}), 1);
//
// A suite on both engines:
//
//   class Mine : public testsupport::DbEngineTest {};
//   TEST_P(Mine, …) { testsupport::TestDatabase db(GetParam()); … }
//   TEKAL_ON_BOTH_ENGINES(Mine);
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "ado/ado.h"
#include "testsupport/engines.h"
#include "testsupport/temp_root.h"

namespace testsupport {

// A statement with bound values on any connection to the database.
void Ejecuta(const ado::ConnectionPtr& conn, std::string_view sql,
             const std::vector<rt::Variant>& values = {});

// The database on the test server that holds the schema db/ makes, copied for each test's
// TekalSQL.
inline constexpr const char* kSchemaModel = "tekal_schema_model";
// Makes the database kSchemaModel on `server` with the schema, by the program's own first
// open, and closes it to connections so that it can be copied.
void BuildSchemaModel(PgServer& server);
// The embedded file that the program's first open makes, made once for a CTest run (by the
// run's template tool) in the run's file of `base` + ".embedded"; each test's TekalSQL.db is
// a copy of it.
void KeepEmbeddedModel(const std::filesystem::path& base);
// Removes that file of this process's run.
void RemoveEmbeddedModel(const std::filesystem::path& base);

class TestDatabase {
  public:
    using Values = std::vector<rt::Variant>;

    // On the server the database is TekalSQL, as the program names it. Where no server
    // can be made, nothing is opened: the test skips (DbEngineTest).
    explicit TestDatabase(DbEngine engine = DbEngine::Embedded);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // The connection text of the default embedded database ("(local)", TekalSQL).
    static std::string ConnectionText();
    // The connection text of this database, on its engine.
    std::string ConnText() const;
    DbEngine Engine() const { return engine_; }
    bool OnServer() const { return engine_ == DbEngine::Server; }
    // The server name and TEKAL's password as the program's settings hold them
    // ("(local)" and "" on the embedded file).
    std::string ServerName() const;
    std::string Password() const;
    // The certificate of the authority that issued the server's ("" on the embedded file),
    // as the workstation's DBCA setting names it.
    std::string CaCert() const;
    ado::Connection& Conn() { return *conn_; }
    const ado::ConnectionPtr& ConnPtr() const { return conn_; }
    // Another connection to the same database, as the libraries open.
    ado::ConnectionPtr OpenSecond() const;
    const TempRoot& Root() const { return root_; }

    // One row; table and column names are checked against the schema.
    void Insert(std::string_view table,
                std::initializer_list<std::pair<std::string_view, rt::Variant>> row);
    // Rows of one table with the same columns, each with its values in the order of
    // `columns`, in one statement (a few hundred values each); names checked as Insert's.
    void InsertRows(std::string_view table, const std::vector<std::string>& columns,
                    const std::vector<Values>& rows);
    void Exec(std::string_view sql, const Values& values = {});
    long Count(std::string_view table, std::string_view where = {}, const Values& values = {});
    rt::Variant Scalar(std::string_view sql, const Values& values = {});
    ado::RecordsetPtr Query(std::string_view sql, const Values& values = {});

    // A write that fails, on both engines: a row of `table` is refused at `when`
    // ("BEFORE INSERT", "BEFORE UPDATE", "BEFORE DELETE") with `message`, only where the
    // condition `where` holds when one is given ("NEW.CCPL = 'FALLA'", "OLD.IDDT = '…'";
    // `=` compares as the column does, LIKE is not to be used). A trigger named `name`: on
    // the server in the server's own language, made outside the data layer (which makes
    // no triggers there). The refusal is an integrity violation (0x80040E2F) with `message`
    // on both. Refuse(name) without the rest takes it away again.
    void Refuse(std::string_view name, std::string_view when, std::string_view table,
                std::string_view where = {}, std::string_view message = "falla");
    void Unrefuse(std::string_view name);

    // Statements in the server's own language on this database, made outside the data
    // layer (a trigger that is no refusal); on the server engine only.
    void ServerSql(const std::string& sql) const;

    // Runs `older`, then `newer`, so that on the server the rows `newer` writes into
    // `table` lie in space a vacuum freed, ahead of the rows `older` wrote: a read of the
    // table in its physical order gives them first, as the server may. Rows of other
    // values of its not-null text column `key` (and the texts `others` gives the table's
    // other not-null columns) fill the table first, some are deleted and vacuumed away,
    // and the rest are deleted at the end. On the file both just run.
    void InFreedSpace(std::string_view table, std::string_view key,
                      const std::function<void()>& older, const std::function<void()>& newer,
                      const std::vector<std::pair<std::string, std::string>>& others = {});

  private:
    // `table` or its `column` quoted as the schema names them, checked once: each check
    // outside a broker's action asks the server whether the schema changed. A statement
    // that changes the schema forgets them.
    const std::string& Name(std::string_view table, std::string_view column = {});
    void SchemaMayChange(std::string_view sql) const;

    TempRoot root_;
    DbEngine engine_;
    std::unique_ptr<EngineDb> server_;
    ado::ConnectionPtr conn_;
    mutable std::map<std::string, std::string, std::less<>> names_;
};

// Rows gathered and written together by Send(): one statement for each table and run of
// rows with the same columns, each table's rows in the order given. A fixture's many
// reference rows go in a few round trips instead of one each.
class RowBatch {
  public:
    explicit RowBatch(TestDatabase& db) : db_(db) {}
    RowBatch(const RowBatch&) = delete;
    RowBatch& operator=(const RowBatch&) = delete;

    void Insert(std::string_view table,
                std::initializer_list<std::pair<std::string_view, rt::Variant>> row);
    // Writes what was gathered and starts anew.
    void Send();
    TestDatabase& Db() { return db_; }

  private:
    struct Run {
        std::string table;
        std::vector<std::string> columns;
        std::vector<TestDatabase::Values> rows;
    };
    TestDatabase& db_;
    std::vector<Run> runs_;
};

// A suite whose parameter is the engine; a server test skips where no server can be made.
class DbEngineTest : public ::testing::TestWithParam<DbEngine> {
  protected:
    void SetUp() override;
    bool OnServer() const { return GetParam() == DbEngine::Server; }
};

// Fixture F, whose constructor takes the engine, with the suite's parameter as its engine.
//   class Mine : public testsupport::OnEngine<MyFixture> {};
template <class F>
class OnEngine : public ::testing::WithParamInterface<DbEngine>, public F {
  protected:
    OnEngine() : F(GetParam()) {}
    void SetUp() override {
        if (GetParam() == DbEngine::Server)
            if (const std::string why = ServerUnavailable(); !why.empty()) GTEST_SKIP() << why;
        F::SetUp();
    }
    bool OnServer() const { return GetParam() == DbEngine::Server; }
};

// Fixture F on the database server alone, for what only the server has (a transport, a
// connection that can be lost); skips where no server can be made.
//   class Mine : public testsupport::ServerOnly<MyFixture> {};
template <class F>
class ServerOnly : public F {
  protected:
    ServerOnly() : F(DbEngine::Server) {}
    void SetUp() override {
        if (const std::string why = ServerUnavailable(); !why.empty()) GTEST_SKIP() << why;
        F::SetUp();
    }
};

// The same for a suite whose parameter is the engine and a case:
//   class Mine : public testsupport::OnEngineWith<MyFixture, char> {};
//   TEST_P(Mine, …) { const char c = std::get<1>(GetParam()); … }
//   TEKAL_ON_BOTH_ENGINES_WITH(Mine, Namer, ::testing::Values('A', 'B'));
template <class F, class... Case>
class OnEngineWith : public ::testing::WithParamInterface<std::tuple<DbEngine, Case...>>, public F {
  protected:
    OnEngineWith() : F(std::get<0>(this->GetParam())) {}
    void SetUp() override {
        if (OnServer())
            if (const std::string why = ServerUnavailable(); !why.empty()) GTEST_SKIP() << why;
        F::SetUp();
    }
    bool OnServer() const { return std::get<0>(this->GetParam()) == DbEngine::Server; }
};

}  // namespace testsupport

// Instantiates a suite of OnEngineWith once per engine (Embedded/Suite, Server/Suite), over
// the cases the generators give; `namer` names a case by its whole parameter.
#define TEKAL_ON_BOTH_ENGINES_WITH(suite, namer, ...)                                          \
    INSTANTIATE_TEST_SUITE_P(                                                                  \
        Embedded, suite,                                                                       \
        ::testing::Combine(::testing::Values(::testsupport::DbEngine::Embedded), __VA_ARGS__), \
        namer);                                                                                \
    INSTANTIATE_TEST_SUITE_P(                                                                  \
        Server, suite,                                                                         \
        ::testing::Combine(::testing::Values(::testsupport::DbEngine::Server), __VA_ARGS__),   \
        namer)
