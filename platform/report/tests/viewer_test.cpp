#include <gtest/gtest.h>

#include "app.h"
#include "report/viewer.h"
#include "rt/error.h"

namespace report {
namespace {

TEST(ReportViewer, ShowsTheLayoutsPagesAndNavigates) {
    std::string log;
    auto l = Create<test::PagedLayout>(
        std::vector<std::pair<std::string, std::string>>{{"1", ""}, {"2", ""}, {"3", ""}}, &log);
    Viewer v("ARVCaratula");
    EXPECT_EQ(v.PageCount(), 0);
    EXPECT_EQ(v.CurrentPage(), 0);
    v.NextPage();  // nothing to show: stays
    EXPECT_EQ(v.CurrentPage(), 0);
    v.SetReport(l.get());
    EXPECT_EQ(log, "IFFFF");  // the viewer ran the layout
    EXPECT_EQ(v.PageCount(), 3);
    struct Step {
        void (Viewer::*go)();
        int page;
    };
    const Step steps[] = {
        {&Viewer::PreviousPage, 1}, {&Viewer::NextPage, 2},  {&Viewer::NextPage, 3},
        {&Viewer::NextPage, 3},     {&Viewer::FirstPage, 1}, {&Viewer::LastPage, 3},
        {&Viewer::PreviousPage, 2},
    };
    for (const Step& s : steps) {
        (v.*s.go)();
        EXPECT_EQ(v.CurrentPage(), s.page);
    }
    v.SetCurrentPage(1);
    EXPECT_EQ(v.CurrentPage(), 1);
    for (int bad : {0, 4}) {
        try {
            v.SetCurrentPage(bad);
            ADD_FAILURE() << bad;
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.Number(), 380);
        }
    }
    v.SetReport(nullptr);
    EXPECT_EQ(v.PageCount(), 0);
    EXPECT_EQ(v.CurrentPage(), 0);
}

}  // namespace
}  // namespace report
