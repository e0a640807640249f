// Test databases on both engines.
#include "testsupport/engines.h"

#include <cstdlib>

namespace testsupport {

std::string DbEngineName(const ::testing::TestParamInfo<DbEngine>& info) {
    return info.param == DbEngine::Server ? "Server" : "Embedded";
}

void PrintTo(DbEngine engine, std::ostream* os) {
    *os << (engine == DbEngine::Server ? "Server" : "Embedded");
}

std::string ServerUnavailable() {
    const std::string why = PgServer::Missing();
    // Only the variable's presence counts, so an empty value also requires the server. The failure
    // recorded is not fatal, and the reason is still returned for the caller to act on.
    if (!why.empty() && std::getenv("TEKAL_REQUIRE_SERVER")) {
        ADD_FAILURE() << "TEKAL_REQUIRE_SERVER is set: " << why;
        return why;
    }
    return why;
}

EngineDb::EngineDb(DbEngine engine, const std::string& name, const std::string& model)
    : engine_(engine) {
    // The model is ignored here, and no server is started for an embedded test.
    if (engine_ == DbEngine::Embedded) {
        name_ = name.empty() ? "TekalSQL" : name;
        return;
    }
    db_ = std::make_unique<PgDatabase>(SharedPgServer().NewDatabase(name, model));
    // Taken from the handle, because the server makes up a name such as "tekal_test_1" when none
    // was given.
    name_ = db_->Name();
}

// On the server, destroying the handle drops the database; embedded, the pointer is null and
// nothing happens.
EngineDb::~EngineDb() = default;

std::string EngineDb::ServerName() const {
    if (!OnServer()) return "(local)";
    return SharedPgServer().Host() + "," + std::to_string(SharedPgServer().Port());
}

std::string EngineDb::Password() const {
    return OnServer() ? SharedPgServer().Password() : std::string();
}

std::string EngineDb::CaCert() const {
    return OnServer() ? SharedPgServer().CaCert().string() : std::string();
}

std::string EngineDb::ConnText() const {
    // ServerCA is added on the server only, where TLS is offered.
    return "Driver={SQL SERVER};Server=" + ServerName() + ";Database=" + name_ +
           "; UID=TEKAL;PWD=" + (OnServer() ? Password() : std::string("s3cret")) + ";" +
           (OnServer() ? "ServerCA=" + CaCert() + ";" : std::string());
}

}  // namespace testsupport
