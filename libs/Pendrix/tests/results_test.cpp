// The result holder, its listing and the trace file names.
#include <cmath>
#include <limits>

#include "helpers.h"
#include "internal.h"
#include "pendrix/results.h"

namespace pendrix::test {
namespace {

// Runs the result holder against files in a temporary root, so the checks read what really lands
// on disk. The tests cover how a prefix becomes a trace file name, what construction and Reset
// clear, the exact text of the listing, and a listing whose file cannot be opened. The fixture
// resets the folders around each test, and a scripted host records message boxes. A separate table
// at the end checks number formatting.
class Results : public ::testing::Test {
  protected:
    void SetUp() override { rt::folders::Reset(); }
    void TearDown() override { rt::folders::Reset(); }
    testsupport::TempRoot root_;
    testsupport::ScriptedHost host_;
};

TEST_F(Results, TraceFilesKeepOnlyTheLastNameInTheTraceDirectory) {
    // Prefix and name are joined as plain text before the last name is taken, so "C:\temp" gives
    // "temppendrix.trc" while "C:\temp\" gives "pendrix.trc".
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\", "pendrix.trc"},
        {"C:\\temp", "temppendrix.trc"},
        {"C:\\temp\\", "pendrix.trc"},
        {"", "pendrix.trc"},
        {"/tmp/x/../../etc/", "pendrix.trc"},
        {"..", "..pendrix.trc"},
    };
    for (const auto& [prefix, name] : cases) {
        SCOPED_TRACE(prefix);
        EXPECT_EQ(TracePath(prefix, "pendrix.trc"), (rt::folders::Trace() / name).string());
    }
}

TEST_F(Results, ConstructionAndResetEmptyTheListingAndTheCollections) {
    std::ofstream(rt::folders::Trace() / "pendrix.trc") << "old";
    std::ofstream(rt::folders::Trace() / "concept.trc") << "kept";
    CPendrixResults r("C:\\");
    EXPECT_EQ(TraceFile("pendrix.trc"), "");
    EXPECT_EQ(r.RInfCom()->Sorted(), 1);
    EXPECT_EQ(r.RLqa()->Sorted(), 1);
    EXPECT_EQ(r.RBnf()->Sorted(), 1);
    r.AddVar("B", "1");
    r.AddVar("A", "2");
    // The second "B" is dropped rather than overwriting: the count stays 2 and the value stays
    // "1".
    r.AddVar("B", "3");
    r.AddConcept(*r.RLqa(), "IVA", "", "21", "10", "100", "");
    r.SetStatus("OK");
    ASSERT_EQ(r.RInfCom()->Count(), 2);
    EXPECT_EQ(r.RInfCom()->Item(int32_t(0))->Name(), "A");  // sorted
    EXPECT_EQ(r.RInfCom()->FindObj("B")->Value(), "1");
    std::ofstream(rt::folders::Trace() / "xpendrix.trc") << "old";
    // Keeps the collection from before Reset, to prove that Reset empties that same object instead
    // of replacing it.
    auto lqa = r.RLqa();
    // "/x" joined to the file name leaves "xpendrix.trc", the file planted above.
    r.Reset("/x");
    EXPECT_EQ(r.RInfCom()->Count(), 0);
    EXPECT_EQ(lqa->Count(), 0);
    EXPECT_EQ(r.RLqa(), lqa);
    EXPECT_EQ(r.Status(), "");
    EXPECT_EQ(TraceFile("xpendrix.trc"), "");
    EXPECT_EQ(TraceFile("concept.trc"), "kept");
}

TEST_F(Results, TheListingShowsIdsThatWereSetAndSixDecimals) {
    CPendrixResults r("");
    auto id = com::Create<melquin::IVar>(melquin::kProgIdVar);
    id->SetName("CON");
    id->SetValue("v");
    id->SetId("7");
    r.RInfCom()->Add(id);
    r.RInfCom()->AddVar("EMPTY", "e", "");  // an Id set to "": empty parentheses
    r.AddVar("UCOM", "u");                  // never set: the short form
    // The tiny negative rounds to zero at six decimals but keeps its sign, and "1e3" is read as
    // 1000.
    r.AddConcept(*r.RLqa(), "IVA", "L", "", "-0.0000004", "1e3", "");
    r.AddConcept(*r.RLqa(), "", "", "", "", "", "");
    r.AddConcept(*r.RBnf(), "B01", "C", "", "9", "", "");  // not listed
    r.WriteListing();
    r.WriteListing();  // appended
    const std::string once =
        "El VEDIDOZ luego de la liquidacion manual devuelve :\n"
        "Datos complementarios:\tCON = v (7)\n\tEMPTY = e ()\n\tUCOM = u\n"
        "\n\nTasas :\nIVA - -0.000000 - 1000.000000 - L\n - 0.000000 - 0.000000 - \n"
        "\n\nStatus\n";
    EXPECT_EQ(TraceFile("pendrix.trc"), once + once);
}

TEST_F(Results, AListingThatCannotBeOpenedWritesNothing) {
    CPendrixResults r("sub/");
    std::filesystem::remove(rt::folders::Trace() / "pendrix.trc");
    // A directory under the listing's name makes opening it for writing fail.
    std::filesystem::create_directory(rt::folders::Trace() / "pendrix.trc");
    r.WriteListing();  // no box, no throw
    EXPECT_TRUE(host_.Boxes().empty());
}

TEST(ShortestDecimal, ReadsBackTheSameWithoutAnExponent) {
    const std::pair<double, const char*> cases[] = {
        {12.5, "12.5"},
        {100, "100"},
        {0.1, "0.1"},
        {-3.25, "-3.25"},
        {1.0 / 3, "0.3333333333333333"},
        {1e21, "1000000000000000000000"},
        {1e-7, "0.0000001"},
        {0, "0"},
    };
    for (const auto& [v, text] : cases) {
        EXPECT_EQ(ShortestDecimal(v), text);
        // The comparison is exact, so the text must carry enough digits to restore the same
        // double.
        EXPECT_EQ(std::strtod(text, nullptr), v);
    }
}

}  // namespace
}  // namespace pendrix::test
