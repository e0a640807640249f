#pragma once
// A private Tekal folder and a small database of our own for the layer's tests, on either
// engine: the embedded file or a database of the test process's throwaway server.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ado/ado.h"
#include "rt/error.h"
#include "testsupport/engines.h"
#include "testsupport/temp_root.h"

namespace adotest {

inline constexpr const char* kSchema = R"sql(
CREATE TABLE PAY (CPAY varchar(3) COLLATE TEXT_CI NOT NULL PRIMARY KEY,
                  LPAYNAT varchar(40) COLLATE TEXT_CI, DPAYEFF datetime, DPAYFIN datetime);
CREATE TABLE AMT (ID int NOT NULL PRIMARY KEY, CODE char(4) COLLATE TEXT_CI, QTY smallint,
                  AMOUNT numeric(15,2), RATE numeric(9,4), NOTE text COLLATE TEXT_CI,
                  WHEN_ datetime, FLAG bit, RATIO float, BIG bigint);
CREATE TABLE LINE (IDDT varchar(16) COLLATE TEXT_CI NOT NULL, NART varchar(4) COLLATE TEXT_CI NOT NULL,
                   DESCR varchar(20) COLLATE TEXT_CI NOT NULL, PRIMARY KEY (IDDT, NART));
CREATE TABLE SEQ (N integer PRIMARY KEY, NAME varchar(10) NOT NULL UNIQUE);
)sql";

// The database of the test on the engine of its parameter (TEKAL_ON_BOTH_ENGINES), with
// the tables of kSchema made by the initializer on the first open.
class AdoTest : public ::testing::TestWithParam<testsupport::DbEngine> {
  protected:
    void SetUp() override {
        if (GetParam() == testsupport::DbEngine::Server) {
            const std::string why = testsupport::ServerUnavailable();
            if (!why.empty()) GTEST_SKIP() << why;
        }
        db = std::make_unique<testsupport::EngineDb>(GetParam());
        ado::SetDatabaseInitializer([](ado::Connection& c, bool created) {
            if (created) c.Execute(kSchema, nullptr, ado::adCmdText | ado::adExecuteNoRecords);
        });
        conn = Open();
    }
    void TearDown() override { ado::SetDatabaseInitializer(nullptr); }

    bool OnServer() const { return db->OnServer(); }
    std::string ConnText() const { return db->ConnText(); }
    ado::ConnectionPtr Open() const {
        auto c = ado::Connection::Create();
        c->Open(ConnText());
        return c;
    }
    void Exec(const std::string& sql) {
        conn->Execute(sql, nullptr, ado::adCmdText | ado::adExecuteNoRecords);
    }
    long Count(const std::string& table, const std::string& where = "") {
        auto rs = conn->Execute("SELECT COUNT(*) AS N FROM " + table +
                                (where.empty() ? "" : " WHERE " + where));
        return rs->Value("N").ToLong();
    }
    ado::RecordsetPtr Query(const std::string& sql, long lock = ado::adLockReadOnly) {
        auto rs = ado::Recordset::Create();
        rs->SetCursorLocation(ado::adUseClient);
        rs->Open(sql, conn, lock == ado::adLockReadOnly ? ado::adOpenStatic : ado::adOpenDynamic,
                 lock);
        return rs;
    }

    testsupport::TempRoot root;
    std::unique_ptr<testsupport::EngineDb> db;  // before conn: the database outlives it
    ado::ConnectionPtr conn;
};

// The error a call raises; fails the test when it raises none.
inline rt::Error ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const rt::Error& e) {
        return e;
    }
    ADD_FAILURE() << "no error raised";
    return rt::Error(0, "", "");
}

}  // namespace adotest

// Instantiates a suite of tests that hold on one engine only (Embedded or Server).
#define ADOTEST_ON(engine, suite)                                                               \
    INSTANTIATE_TEST_SUITE_P(engine, suite, ::testing::Values(::testsupport::DbEngine::engine), \
                             ::testsupport::DbEngineName)
