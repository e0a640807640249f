#include "testsupport/test_database.h"

#include "db/database.h"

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

}  // namespace

void Ejecuta(const ado::ConnectionPtr& conn, std::string_view sql,
             const std::vector<rt::Variant>& values) {
    MakeCommand(conn, sql, values)->Execute(nullptr, ado::adCmdText | ado::adExecuteNoRecords);
}

TestDatabase::TestDatabase(DbEngine engine) : engine_(engine) {
    if (OnServer()) {
        if (!ServerUnavailable().empty()) return;
        server_ = std::make_unique<EngineDb>(DbEngine::Server, "TekalSQL");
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

ado::ConnectionPtr TestDatabase::OpenSecond() const {
    auto c = ado::Connection::Create();
    c->Open(ConnText());
    return c;
}

void TestDatabase::Insert(std::string_view table,
                          std::initializer_list<std::pair<std::string_view, rt::Variant>> row) {
    std::string cols, marks;
    Values values;
    for (const auto& [column, value] : row) {
        cols += (cols.empty() ? "" : ", ") + ado::sql::Column(*conn_, table, column);
        marks += marks.empty() ? "?" : ", ?";
        values.push_back(value);
    }
    Exec("INSERT INTO " + ado::sql::Table(*conn_, table) + " (" + cols + ") VALUES (" + marks + ")",
         values);
}

void TestDatabase::Exec(std::string_view sql, const Values& values) {
    Ejecuta(conn_, sql, values);
}

long TestDatabase::Count(std::string_view table, std::string_view where, const Values& values) {
    std::string sql = "SELECT COUNT(*) AS N FROM " + ado::sql::Table(*conn_, table);
    if (!where.empty()) sql += " WHERE " + std::string(where);
    return Scalar(sql, values).ToLong();
}

rt::Variant TestDatabase::Scalar(std::string_view sql, const Values& values) {
    auto rs = Query(sql, values);
    if (rs->Eof()) return rt::Null;
    return rs->Fields()[0L].Value();
}

ado::RecordsetPtr TestDatabase::Query(std::string_view sql, const Values& values) {
    return MakeCommand(conn_, sql, values)->Execute();
}

void DbEngineTest::SetUp() {
    if (OnServer())
        if (const std::string why = ServerUnavailable(); !why.empty()) GTEST_SKIP() << why;
}

}  // namespace testsupport
