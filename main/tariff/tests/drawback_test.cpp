// The drawback code of a destination type.
#include <gtest/gtest.h>

#include "core/testing/core_db.h"
#include "tariff/DrawBack.h"
#include "testsupport/scripted_host.h"

namespace {

class DrawBackTestBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        coretest::CoreDb::SetUp();
        // The validity of the STA rows below is judged against this date, so the rows and the date
        // belong together: IC04 and IC05 span it, while IC06 ends on it.
        db->SetOperDate("15/06/2025");
        tdb.Insert("ERR", {{"NUMERO", int32_t(410)}, {"MENSAJE", "Destinación inexistente"}});
        tdb.Insert("STA", {{"ISTA", "IC04"},
                           {"DSTAEFF", "2020-01-01"},
                           {"DSTAFIN", "3000-01-01"},
                           {"CSTADBK", "DB1"}});
        tdb.Insert("STA", {{"ISTA", "IC05"}, {"DSTAEFF", "2020-01-01"}, {"DSTAFIN", "3000-01-01"}});
        // The end date equals the operation date and the row counts as over, so the end is
        // exclusive. With the operation date one day earlier, IC06 would be valid.
        tdb.Insert("STA", {{"ISTA", "IC06"},
                           {"DSTAEFF", "2020-01-01"},
                           {"DSTAFIN", "2025-06-15"},
                           {"CSTADBK", "OLD"}});
    }
    testsupport::ScriptedHost host;
};

class DrawBackTest : public testsupport::OnEngine<DrawBackTestBase> {};

TEST_P(DrawBackTest, TheCodeOfTheTypeValidAtTheOperationDate) {
    // A starting text other than the expected ones proves that the call writes `codigo`; the
    // second call must then replace "DB1".
    std::string codigo = "x", error;
    EXPECT_TRUE(DrawBack::ObtieneCstaDbk("IC04", codigo, error));
    EXPECT_EQ(codigo, "DB1");
    EXPECT_TRUE(DrawBack::ObtieneCstaDbk("IC05", codigo, error));
    EXPECT_EQ(codigo, "") << "a null code is empty";
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_P(DrawBackTest, AMissingTypeShowsOrHandsBackMessage410) {
    std::string codigo = "keep", error = "  ";
    EXPECT_FALSE(DrawBack::ObtieneCstaDbk("IC06", codigo, error)) << "its row ended that day";
    EXPECT_EQ(codigo, "keep");
    EXPECT_EQ(error, "  ");
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt, "410 - Destinación inexistente");
    // What `error` holds on entry picks the route. Blanks showed a box and stayed as they were;
    // "0" gets the number back as text, and the box count stays at one.
    error = "0";
    EXPECT_FALSE(DrawBack::ObtieneCstaDbk("ZZ99", codigo, error));
    EXPECT_EQ(error, "410");
    EXPECT_EQ(codigo, "keep");
    EXPECT_EQ(host.Boxes().size(), 1u);
}

TEKAL_ON_BOTH_ENGINES(DrawBackTest);

}  // namespace
