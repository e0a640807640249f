#pragma once
// Tests that touch the database run on both engines: the embedded file and a database
// server (a throwaway one of the test process, see pg_server.h).
//
//     class MyTest : public ::testing::TestWithParam<testsupport::DbEngine> { … };
//     TEST_P(MyTest, …) { testsupport::EngineDb db(GetParam()); conn->Open(db.ConnText()); }
//     TEKAL_ON_BOTH_ENGINES(MyTest);
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "testsupport/pg_server.h"

namespace testsupport {

enum class DbEngine { Embedded, Server };

std::string DbEngineName(const ::testing::TestParamInfo<DbEngine>& info);
// How a failure names the parameter.
void PrintTo(DbEngine engine, std::ostream* os);

// Why the server engine cannot be tested here ("" when it can). Where the environment sets
// TEKAL_REQUIRE_SERVER (CI does), a missing server is a failure instead of a skip.
std::string ServerUnavailable();

// One test's database on an engine. Embedded: the file the connection makes in the
// test's Tekal folder. Server: a new empty database on the process's shared server
// (`name` when given, e.g. "TekalSQL"; a copy of the database `model` when given),
// dropped or emptied when the object goes.
class EngineDb {
  public:
    explicit EngineDb(DbEngine engine, const std::string& name = "", const std::string& model = "");
    ~EngineDb();
    EngineDb(const EngineDb&) = delete;
    EngineDb& operator=(const EngineDb&) = delete;

    DbEngine Engine() const { return engine_; }
    bool OnServer() const { return engine_ == DbEngine::Server; }
    // The database's name ("TekalSQL" for the embedded file unless given).
    const std::string& Name() const { return name_; }
    // The server name as the SRV setting writes it ("127.0.0.1,port"); "(local)" embedded.
    std::string ServerName() const;
    // TEKAL's password on the server ("" embedded).
    std::string Password() const;
    // The certificate of the authority that issued the server's ("" embedded): the
    // server offers TLS, as an office's does.
    std::string CaCert() const;
    // The connection text in the original form, naming that authority on the server.
    std::string ConnText() const;

  private:
    DbEngine engine_;
    std::string name_;
    std::unique_ptr<PgDatabase> db_;
};

}  // namespace testsupport

// Instantiates a parameterised suite once per engine: Embedded/Suite and Server/Suite.
#define TEKAL_ON_BOTH_ENGINES(suite)                                                 \
    INSTANTIATE_TEST_SUITE_P(Embedded, suite,                                        \
                             ::testing::Values(::testsupport::DbEngine::Embedded),   \
                             ::testsupport::DbEngineName);                           \
    INSTANTIATE_TEST_SUITE_P(Server, suite,                                          \
                             ::testing::Values(::testsupport::DbEngine::Server),     \
                             ::testsupport::DbEngineName)
