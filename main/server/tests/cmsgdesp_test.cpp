// The marks of a tariff answer's general messages, kept as result variables and stored
// in LMSG.
#include <gtest/gtest.h>

#include "core/testing/core_db.h"
#include "rt/error.h"
#include "server/CMsgDesp.h"

namespace {

// Puts a fresh marcas and a declaration identifier before every test. The classes are registered
// after the base has set up and before a test body uses marcas.
class CMsgDespTestBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        coretest::CoreDb::SetUp();
        melquin::RegisterClasses();
    }
    // Filters by both keys, so marks stored under another article number do not count.
    long Filas(const char* nart) {
        return tdb.Count("LMSG", "IDDT = ? AND NART = ?", {iddt, nart});
    }

    std::string iddt = "04001IC04000001A";
    CMsgDesp marcas;
};

class CMsgDespTest : public testsupport::OnEngine<CMsgDespTestBase> {};

TEST_P(CMsgDespTest, ANewObjectHasAnEmptyCollectionAndWritesNothing) {
    auto v = marcas.MsgGrl();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Count(), 0);
    EXPECT_EQ(marcas.MsgGrl(), v) << "the same collection on every read";
    std::string nart = "0001";
    EXPECT_TRUE(marcas.ActualizaMsgs(iddt, nart));
    EXPECT_EQ(tdb.Count("LMSG"), 0);
}

// Three marks give three rows. The repeated M01 is kept twice, and the search returns the earlier
// one, whose value is 100 and not 101.
TEST_P(CMsgDespTest, EveryMarkIsAppendedInOrderAndTheFirstOfACodeIsFound) {
    auto v = marcas.MsgGrl();
    v->AddVar("M01", "", "100");
    v->AddVar("M02", "", "200");
    v->AddVar("M01", "", "101");
    std::string nart = "0000";
    ASSERT_TRUE(marcas.ActualizaMsgs(iddt, nart));
    EXPECT_EQ(Filas("0000"), 3);
    EXPECT_EQ(tdb.Count("LMSG", "CLMSGTPL = 'M01'"), 2);

    std::string codigo = "M01";
    auto m = marcas.FindMsg(codigo);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Id().value_or(""), "100");
    codigo = "m01";
    EXPECT_FALSE(marcas.FindMsg(codigo)) << "codes compare exactly";
}

TEST_P(CMsgDespTest, AFailedWriteStoresNothingAndNamesTheItem) {
    auto v = marcas.MsgGrl();
    v->AddVar("M01", "", "100");
    // The second row would break the key, and the refusal takes the first row with it: the count
    // at the end is 0, not 1.
    v->AddVar("M01", "", "100");  // the same key twice: the batch is refused
    std::string nart = "0002";
    try {
        marcas.ActualizaMsgs(iddt, nart);
        FAIL() << "a refused batch reported success";
    } catch (const rt::Error& e) {
        // The source carries both keys in brackets, so a log entry tells which article failed.
        EXPECT_EQ(e.Source(), "CMsgDesp:ActualizaMsgs[04001IC04000001A,0002]");
    }
    EXPECT_EQ(Filas("0002"), 0);
}

TEKAL_ON_BOTH_ENGINES(CMsgDespTest);

}  // namespace
