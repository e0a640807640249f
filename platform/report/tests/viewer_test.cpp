/*
 * Checks the report viewer twice: first as a bare object without a window, then inside a form
 * shown by the Qt host. Both tests give it a three-page layout, which SetReport runs so that the
 * viewer has pages to count and move through. The second test crosses the link in both directions:
 * a clicked button must move the viewer, and a call on the viewer must change the widget's label.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include "app.h"

#include "forms/forms.h"
#include "qtui/qt_host.h"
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
    // The steps build on each other, starting from page 1 after SetReport. Previous on page 1 and
    // Next on page 3 must stay put instead of wrapping or raising.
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
    // The nearest values outside 1..3. Unlike the stepping calls, a direct jump out of range
    // raises an error.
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

namespace report {
namespace {

class frmPreview : public forms::Form {
  public:
    frmPreview() : Form("frmPreview") { SetClientSize(9255, 6375); }
    Viewer& ARVDatosCpl = Add<Viewer>("ARVDatosCpl", forms::Rect{0, 0, 9255, 6375});
};

TEST(ReportViewer, TheQtWidgetShowsThePageAndNavigatesBothWays) {
    test::App();
    InstallViewerWidget();
    qtui::QtHost host;
    std::string log;
    auto l = Create<test::PagedLayout>(
        std::vector<std::pair<std::string, std::string>>{{"1", ""}, {"2", ""}, {"3", ""}}, &log);
    // Declared after the layout, so the form and its viewer are destroyed before the layout they
    // were given.
    frmPreview form;
    form.ARVDatosCpl.SetReport(l.get());
    form.Show();
    QWidget* widget = host.WidgetOf(form.ARVDatosCpl);
    ASSERT_NE(widget, nullptr);
    // Searches the labels anew at each call, so it reads the text as it stands after a move; empty
    // when no label holds a slash.
    auto number = [&] {
        for (auto* label : widget->findChildren<QLabel*>()) {
            if (label->text().contains(QLatin1Char('/'))) return label->text().toStdString();
        }
        return std::string();
    };
    // Matches the whole caption, since one caption may be part of another. The cast gives both
    // returns the same type, which the lambda's deduced result needs.
    auto button = [&](const char* text) {
        for (auto* b : widget->findChildren<QPushButton*>()) {
            if (b->text() == QLatin1String(text)) return b;
        }
        return static_cast<QPushButton*>(nullptr);
    };
    EXPECT_EQ(number(), "1 / 3");
    // The page is drawn: the picture holds dark pixels (its texts and lines).
    const QPixmap* page = nullptr;
    for (auto* label : widget->findChildren<QLabel*>()) {
        if (!label->pixmap().isNull()) page = new QPixmap(label->pixmap());
    }
    ASSERT_NE(page, nullptr);
    const QImage img = page->toImage();
    delete page;
    // Twips to pixels at 96 dpi: 12240 * 96 / 1440 = 816.
    EXPECT_EQ(img.width(), 12240 * 96 / 1440);
    bool dark = false;
    for (int y = 0; y < img.height() && !dark; y += 2) {
        for (int x = 0; x < img.width() && !dark; x += 2) dark = qGray(img.pixel(x, y)) < 64;
    }
    EXPECT_TRUE(dark);

    ASSERT_NE(button(">"), nullptr);
    button(">")->click();
    EXPECT_EQ(form.ARVDatosCpl.CurrentPage(), 2);
    EXPECT_EQ(number(), "2 / 3");
    form.ARVDatosCpl.LastPage();
    EXPECT_EQ(number(), "3 / 3");
    button("|<")->click();
    EXPECT_EQ(form.ARVDatosCpl.CurrentPage(), 1);
    form.Unload();
}

}  // namespace
}  // namespace report
