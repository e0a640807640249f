// Several processes writing the same row through batch record sets: a write that finds
// the row changed since it was read fails, so no process overwrites another's change.
#include <gtest/gtest.h>

#include <string>

#include "ado/ado.h"
#include "db/database.h"
#include "rt/error.h"
#include "testsupport/process.h"
#include "testsupport/temp_root.h"
#include "testsupport/test_database.h"

namespace {

ado::ConnectionPtr OpenDatabase(const std::string& text) {
    db::Install();
    auto conn = ado::Connection::Create();
    conn->Open(text);
    return conn;
}

// Counts the parameter row up `times` times, reading it anew whenever its write finds
// it changed by someone else.
int CountUp(const std::string& text, const char* param, int times) {
    auto conn = OpenDatabase(text);
    for (int done = 0; done < times;) {
        auto rs = ado::Recordset::Create();
        rs->SetCursorLocation(ado::adUseClient);
        rs->Open(std::string("SELECT * FROM PRM WHERE cprmparam = '") + param + "'", conn,
                 ado::adOpenStatic, ado::adLockBatchOptimistic);
        rs->SetValue("cprmval", std::to_string(std::stoi(rs->Value("cprmval").ToString()) + 1));
        try {
            rs->UpdateBatch();
            ++done;
        } catch (const rt::Error& e) {
            if (e.Number() != ado::err::kRowNotFound) throw;
        }
    }
    return 0;
}

class ConcurrentWrites : public testsupport::DbEngineTest {};

TEST_P(ConcurrentWrites, TwoProcessesCountingOneRowThroughBatchSetsLoseNoCount) {
    testsupport::TempRoot root;
    testsupport::EngineDb base(GetParam());
    const std::string text = base.ConnText();
    OpenDatabase(text)->Execute("INSERT INTO PRM (cprmparam, cprmval) VALUES ('CUENTA', '0')",
                                nullptr, ado::adCmdText | ado::adExecuteNoRecords);
    constexpr int kTimes = 300;
    testsupport::process::Gate gate;
    auto count = [&] {
        gate.Wait();
        return CountUp(text, "CUENTA", kTimes);
    };
    testsupport::process::Child a(count), b(count);
    ASSERT_TRUE(gate.Arrived(2));
    gate.Open();
    EXPECT_EQ(a.Wait(), 0);
    EXPECT_EQ(b.Wait(), 0);
    EXPECT_EQ(OpenDatabase(text)
                  ->Execute("SELECT cprmval FROM PRM WHERE cprmparam = 'CUENTA'")
                  ->Value("cprmval")
                  .ToString(),
              std::to_string(2 * kTimes));
}

TEKAL_ON_BOTH_ENGINES(ConcurrentWrites);

}  // namespace
