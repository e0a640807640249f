// The agency and label lookups: a code is looked up as a value, a label row is valid
// from its first day up to (not including) its end.
#include <gtest/gtest.h>

#include "core/testing/core_db.h"
#include "items/TercerorsOrg.h"
#include "rt/date.h"

namespace {

class TercerorsOrgTestBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        CoreDb::SetUp();
        // Fixes the operation date on which the label rows below turn: R1 starts on that day and
        // R2 ends on it.
        db->SetOperDate("15/03/2007");
        tdb.Insert("ORG", {{"CAGE", "SENASA"}, {"LAGE", "Sanidad animal"}});
        tdb.Insert("ORG", {{"CAGE", "O'NEIL"}, {"LAGE", "Con apostrofo"}});
        Rotulo("R1", rt::Date(2007, 3, 15), rt::Date(2008, 1, 1), "Desde hoy");
        Rotulo("R2", rt::Date(2000, 1, 1), rt::Date(2007, 3, 15), "Vence hoy");
        Rotulo("R'3", rt::Date(2000, 1, 1), rt::Date(2008, 1, 1), "Con apostrofo");
    }
    // Each label is stored under IC04, so a lookup with another type finds none of them.
    void Rotulo(const char* codigo, rt::Date desde, rt::Date hasta, const char* desc) {
        tdb.Insert("RSR", {{"ISTA", "IC04"},
                           {"CRSRROT", codigo},
                           {"CRSRDROT", desc},
                           {"DRSREFF", desde},
                           {"DRSRFIN", hasta}});
    }
};

class TercerorsOrgTest : public testsupport::OnEngine<TercerorsOrgTestBase> {};

TEST_P(TercerorsOrgTest, AnAgencyGivesItsNameAndAMissingOneLeavesTheArgument) {
    std::string nombre = "antes";
    EXPECT_TRUE(TercerorsOrg::ValidaOrganismo("SENASA", nombre));
    EXPECT_EQ(nombre, "Sanidad animal");
    EXPECT_TRUE(TercerorsOrg::ValidaOrganismo("O'NEIL", nombre));
    EXPECT_EQ(nombre, "Con apostrofo");
    nombre = "antes";
    // Spliced into the query text, this code would make the condition true for every row; a false
    // result with the name untouched shows it is compared as a plain value.
    EXPECT_FALSE(TercerorsOrg::ValidaOrganismo("X' OR '1'='1", nombre));
    EXPECT_EQ(nombre, "antes");
}

TEST_P(TercerorsOrgTest, ALabelIsValidFromItsFirstDayAndNotOnItsEnd) {
    struct Caso {
        const char* rotulo;
        bool ok;
        const char* desc;
    } casos[] = {{"R1", true, "Desde hoy"},
                 {"R2", false, ""},
                 {"R'3", true, "Con apostrofo"},
                 {"R9", false, ""}};
    for (const Caso& c : casos) {
        std::string fecha = "15/03/2007";
        std::string desc = "antes";
        EXPECT_EQ(TercerorsOrg::ValidaRotulo("IC04", fecha, c.rotulo, desc), c.ok) << c.rotulo;
        // A label that is not found empties the description, unlike ValidaOrganismo, which leaves
        // its argument as it was.
        EXPECT_EQ(desc, c.desc) << c.rotulo;
    }
    std::string fecha;
    std::string desc;
    EXPECT_TRUE(TercerorsOrg::ValidaRotulo("IC04", fecha, "R1", desc));
    EXPECT_EQ(fecha, "15/03/2007") << "an empty date is the operation date and receives it";
    // The end date of R1 itself, so the label is already out of force.
    fecha = "01/01/2008";
    EXPECT_FALSE(TercerorsOrg::ValidaRotulo("IC04", fecha, "R1", desc));
    // The assignment empties the date again, so the lookup falls back to 15/03/2007, when R1 is in
    // force under IC04; only the type IC05 makes it fail.
    EXPECT_FALSE(TercerorsOrg::ValidaRotulo("IC05", fecha = "", "R1", desc));
}

TEST_P(TercerorsOrgTest, ADatabaseFailureTravelsUpWithTheRoutineInItsSource) {
    tdb.Exec("DROP TABLE ORG");
    std::string nombre;
    // Only the end of the source is compared, which leaves open whatever the failing layer put
    // before the routine's name.
    EXPECT_TRUE(coretest::EndsWith(
        coretest::SourceOf([&] { TercerorsOrg::ValidaOrganismo("SENASA", nombre); }),
        " - TercerorsOrg.ValidaOrganismo"));
    // The label table still exists, so here the failure has to come from the date: February has no
    // day 31 and the text ends in a stray letter.
    std::string fecha = "31/02/2007x";
    EXPECT_TRUE(coretest::EndsWith(
        coretest::SourceOf([&] { TercerorsOrg::ValidaRotulo("IC04", fecha, "R1", nombre); }),
        " - TercerorsOrg.ValidaRotulo"));
}

TEKAL_ON_BOTH_ENGINES(TercerorsOrgTest);

}  // namespace
