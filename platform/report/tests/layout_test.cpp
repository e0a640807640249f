/*
 * Checks how a layout reads its design file, finds elements by name, breaks text into lines and
 * runs its steps into pages. Most tests read the shared sample design and rely on its stored
 * order, addressing elements by position as well as by name. The error tests write small designs
 * of their own to a temporary folder and compare the error numbers raised.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app.h"
#include "report/layout.h"
#include "rt/error.h"

namespace report {
namespace {

TEST(ReportLayout, ReadsTheElementsInStoredOrderWithTheirGeometryAndLooks) {
    Layout l(test::Sample());
    EXPECT_EQ(l.Name(), "Sample");
    EXPECT_EQ(l.PaperWidth(), 12240);
    EXPECT_EQ(l.PaperHeight(), 15840);
    EXPECT_EQ(l.BandHeight(), 15600);
    std::vector<std::string> names;
    for (const auto& e : l.Elements()) names.push_back(e.name);
    // Other tests count on these positions: c1 is element 3, c3 element 5 and c4 element 6.
    EXPECT_EQ(names, (std::vector<std::string>{"lblBig", "Label1", "Label2", "c1", "c2", "c3", "c4",
                                               "Line1", "Line2", "Frame1", "lblCodBar", "Image1"}));
    const Element& label = l["label1"];  // names without regard to case
    EXPECT_EQ(label.kind, ElementKind::Label);
    EXPECT_EQ(label.fontFamily, "Arial");  // labels without a font take the base style's
    EXPECT_EQ(label.text, "  Aduana");
    EXPECT_EQ((std::vector<int>{label.x, label.y, label.width, label.height}),
              (std::vector<int>{500, 400, 3000, 400}));
    EXPECT_EQ((std::vector<int>{label.borderTop, label.borderLeft, label.borderRight,
                                label.borderBottom}),
              (std::vector<int>{kBorderThin, kBorderNone, kBorderThick, kBorderThick}));
    EXPECT_TRUE(label.greyFill);
    const Element& c3 = l["C3"];
    EXPECT_EQ(c3.kind, ElementKind::Field);
    EXPECT_EQ(c3.fontFamily, "Courier New");
    EXPECT_DOUBLE_EQ(c3.fontSize, 8.5);
    EXPECT_EQ(c3.align, Align::Right);
    EXPECT_EQ(c3.text, "****");
    const Element& line = l["Line1"];
    EXPECT_EQ((std::vector<int>{line.x, line.y, line.x2, line.y2, line.weight}),
              (std::vector<int>{500, 14400, 11000, 14400, 3}));
    EXPECT_TRUE(l["lblBig"].underlay);
    EXPECT_TRUE(l["Label2"].turned);
    EXPECT_EQ(l["lblCodBar"].kind, ElementKind::BarCode);
    // The picture is expected with the folder of the design in front of its file name.
    EXPECT_EQ(l["Image1"].picture, std::string(REPORT_TEST_DATA) + "/emblem.png");
}

// The names are looked up through an index made when the design is read: a band changed
// through Elements() afterwards is still found as it stands.
TEST(ReportLayout, NamesAreFoundAsTheBandStandsAfterItChanges) {
    Layout l(test::Sample());
    EXPECT_EQ(l.Find("C4"), &l.Elements()[6]);
    // The name is written straight into the element, with no call that could tell the index about
    // it.
    l.Elements()[6].name = "Renamed";
    EXPECT_EQ(l.Find("c4"), nullptr);
    EXPECT_EQ(l.Find("RENAMED"), &l.Elements()[6]);
    Element added;
    added.name = "Added";
    // Inserting at the front moves each element up one place: the renamed one from 6 to 7, lblBig
    // from 0 to 1.
    l.Elements().insert(l.Elements().begin(), added);
    EXPECT_EQ(l.Find("added"), &l.Elements()[0]);
    EXPECT_EQ(l.Find("renamed"), &l.Elements()[7]);
    EXPECT_EQ(&l["LBLBIG"], &l.Elements()[1]);
}

TEST(ReportLayout, AnUnknownNameAndABadDesignFileAreErrors) {
    Layout l(test::Sample());
    try {
        l["c99"];
        // Reached only if the lookup raises nothing. Find() reports the same unknown name with a
        // null pointer instead.
        FAIL();
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), 9);
    }
    EXPECT_EQ(l.Find("c99"), nullptr);

    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("report_layout_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    struct Case {
        const char* content;  // nullptr: no file
        long number;
    };
    // A missing file has its own number, 53; content that cannot be used gives 321, be it broken
    // JSON, an unknown kind or alignment, an element without a name, or two names that differ only
    // in case.
    const Case cases[] = {
        {nullptr, 53},
        {"not json", 321},
        {R"({"elements":[{"kind":"circle","name":"a"}]})", 321},
        {R"({"elements":[{"kind":"field"}]})", 321},
        {R"({"elements":[{"kind":"field","name":"a"},{"kind":"label","name":"A"}]})", 321},
        {R"({"elements":[{"kind":"label","name":"a","borders":[1,2,0,0]}]})", 321},
        {R"({"elements":[{"kind":"field","name":"a","align":"justify"}]})", 321},
    };
    for (const Case& c : cases) {
        const auto file = dir / "design.json";
        // Clears what the case before wrote, so that a case without content really finds no file.
        std::filesystem::remove(file);
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before Layout reads it.
        if (c.content) std::ofstream(file) << c.content;
        try {
            Layout bad(file.string());
            // Unlike FAIL(), this records the failure and lets the remaining cases run.
            ADD_FAILURE() << (c.content ? c.content : "(missing)");
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.Number(), c.number) << (c.content ? c.content : "(missing)");
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(ReportLayout, BreaksTextAtLineEndsAndWrapsTallBoxesAtBlanks) {
    // 100 twips to a character, lines 200 twips high.
    const auto width = [](const std::string& s) { return 100.0 * static_cast<double>(s.size()); };
    struct Case {
        std::string text;
        int boxWidth, boxHeight;
        std::vector<std::string> lines;
    };
    // At 100 twips a character, a box 800 wide takes the eight of "uno dos " and sends "tres" to
    // the next line. Blanks at a break stay on the line before it, even past the edge: "uno  "
    // measures 500 in a box of 400. A word wider than the box is kept whole. A height of 500 holds
    // two and a half lines, so three are kept.
    const Case cases[] = {
        // A one-line box does not wrap: the text runs on and is clipped when drawn.
        {"uno dos tres", 500, 210, {"uno dos tres"}},
        {"  lead and trail  ", 5000, 210, {"  lead and trail  "}},
        {"a\r\nb", 5000, 210, {"a", "b"}},  // the second line shows clipped
        {"a\r\nb\nc\rd", 5000, 800, {"a", "b", "c", "d"}},
        {"a\r\n\r\nb", 5000, 600, {"a", "", "b"}},
        {"uno dos tres", 800, 400, {"uno dos ", "tres"}},
        {"uno  dos", 400, 400, {"uno  ", "dos"}},
        {"larguisimo x", 500, 400, {"larguisimo ", "x"}},
        {"a b c d e f", 100, 500, {"a ", "b ", "c "}},  // a partly shown third line stays
        {"", 1000, 400, {""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BreakLines(c.text, c.boxWidth, c.boxHeight, 200, width), c.lines) << c.text;
    }
}

TEST(ReportLayout, StepsRunOnCreationPerPageAndOnRelease) {
    std::string log;
    {
        // Create() makes the layout and runs Initialize(), which a base class constructor could
        // not reach as overridden in PagedLayout.
        auto l = Create<test::PagedLayout>(
            std::vector<std::pair<std::string, std::string>>{{"p1", "a"}, {"p2", "b"}, {"p3", ""}},
            &log);
        EXPECT_EQ(log, "I");
        l->Run();
        // Three entries take four Format() calls: the fourth finds no text left, returns false and
        // adds no page.
        EXPECT_EQ(log, "IFFFF");
        ASSERT_EQ(l->GetPages().Count(), 3);
        for (int i = 0; i < 3; ++i) {
            const Page& page = l->GetPages().At(i);
            EXPECT_EQ(page.elements[3].text, "p" + std::to_string(i + 1));
            EXPECT_EQ(page.elements[5].text, "****");  // untouched fields keep theirs
        }
        EXPECT_EQ(l->GetPages().At(1).elements[6].text, "b");
        // Pages count from 0, so 3 is the first index past the end.
        EXPECT_THROW(l->GetPages().At(3), rt::Error);
    }
    // The layout is released at the end of the block and writes its T then, so log is declared
    // outside to outlive it.
    EXPECT_EQ(log, "IFFFFT");
}

}  // namespace
}  // namespace report
