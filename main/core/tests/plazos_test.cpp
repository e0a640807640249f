// Deadlines in working days of a customs office.
#include <gtest/gtest.h>

#include "core/Plazos.h"
#include "core/testing/core_db.h"

namespace {

class PlazosTestBase : public coretest::CoreDb {
  protected:
    using CoreDb::CoreDb;
    void SetUp() override {
        CoreDb::SetUp();
        // Tuesday 16/03/2004 is a holiday of office 001; Saturday 20/03 too (counted once);
        // Wednesday 17/03 is one of office 002 only.
        tdb.Insert("DHA", {{"CDHACODBUR", "001"}, {"DDHA", rt::Date(2004, 3, 16)}});
        tdb.Insert("DHA", {{"CDHACODBUR", "001"}, {"DDHA", rt::Date(2004, 3, 20)}});
        tdb.Insert("DHA", {{"CDHACODBUR", "002"}, {"DDHA", rt::Date(2004, 3, 17)}});
    }
};

class PlazosTest : public testsupport::OnEngine<PlazosTestBase> {};

TEST_P(PlazosTest, DueDates) {
    struct Case {
        const char* oficina;
        const char* inicio;  // 15/03/2004 is a Monday
        int plazo;
        const char* vence;
    };
    const Case cases[] = {
        {"003", "15/03/2004", 1, "16/03/2004"},  // Monday + 1: Tuesday
        {"003", "19/03/2004", 1, "22/03/2004"},  // Friday + 1: Monday
        {"003", "20/03/2004", 1, "23/03/2004"},  // Saturday + 1: Tuesday
        {"003", "20/03/2004", 0, "22/03/2004"},  // Saturday + 0: Monday
        {"003", "15/03/2004", 0, "15/03/2004"},
        {"001", "15/03/2004", 1, "17/03/2004"},   // the office's holiday is skipped
        {"002", "15/03/2004", 1, "16/03/2004"},   // another office's holiday is not
        {"001", "15/03/2004", 5, "23/03/2004"},   // 16 and the weekend skipped
        {"003", "15/03/2004", 29, "23/04/2004"},  // below 30: working days
        {"001", "15/03/2004", 30, "14/04/2004"},  // 30 or more: calendar days
    };
    for (const auto& c : cases) {
        std::string inicio = c.inicio;
        EXPECT_EQ(Plazos::CalculaPlazo(c.oficina, inicio, c.plazo), c.vence)
            << c.oficina << " " << c.inicio << " + " << c.plazo;
    }
}

TEST_P(PlazosTest, EmptyStartDate) {
    db->SetOperDate("19/03/2004");
    std::string vacia;
    EXPECT_EQ(Plazos::CalculaPlazo("003", vacia, 1), "22/03/2004");
    EXPECT_EQ(vacia, "19/03/2004");
    std::string otra;
    EXPECT_EQ(Plazos::CalculaPlazo("003", otra, 30), "");
    EXPECT_EQ(Plazos::DiasCorridos("003", otra, 31), 31);  // nothing is read
    std::string mala = "no es fecha";
    EXPECT_THROW(Plazos::DiasCorridos("003", mala, 2), rt::Error);
}

TEST_P(PlazosTest, EsFeriadoLeavesTheSetOnItsFirstRow) {
    ado::RecordsetPtr rs;
    db->GetRs("SELECT * FROM DHA WHERE CDHACODBUR = '001' ORDER BY DDHA", rs);
    EXPECT_TRUE(Plazos::EsFeriado(rt::Date(2004, 3, 20), rs));
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    EXPECT_FALSE(Plazos::EsFeriado(rt::Date(2004, 3, 17), rs));
    db->GetRs("SELECT * FROM DHA WHERE CDHACODBUR = 'XXX'", rs);
    EXPECT_FALSE(Plazos::EsFeriado(rt::Date(2004, 3, 20), rs));
}

TEKAL_ON_BOTH_ENGINES(PlazosTest);

}  // namespace
