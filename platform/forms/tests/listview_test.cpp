// The list view: rows with sub-items, selection, sorting, search, events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/forms.h"
#include "rt/error.h"
#include "testsupport/scripted_host.h"

namespace {

using Log = std::vector<std::string>;

// Form under test: a list of three rows and a log of the events it raises. The tests rely on the
// starting order, row 1 "002"/"pera", row 2 "010"/"Banana" and row 3 "001"/"manzana". Neither
// column is sorted in it, so a sort by either one shows.
class ListForm : public forms::Form {
  public:
    ListForm() : Form("frmLista") {
        lst.AddColumn("Código", 1000);
        lst.AddColumn("Descripción", 3000, forms::Alignment::Right);
        lst.AddColumn("Clave", 0);  // hidden column that keeps data
        for (auto [code, desc] :
             {std::pair{"002", "pera"}, {"010", "Banana"}, {"001", "manzana"}}) {
            // The key is the code with a "k" in front, so "001" is reached as "k001". Keys must be
            // unique in the list, and a second "k002" is refused with 35602.
            auto& it = lst.AddItem(code, std::string("k") + code);
            it.SetSubItem(1, desc);
            it.SetSubItem(2, std::string("oculto") + code);
        }
        lst.OnItemClick.Connect(
            [this](forms::ListItem& i) { log.push_back("ItemClick " + i.Text()); });
        lst.OnClick.Connect([this] { log.push_back("Click"); });
        lst.OnDblClick.Connect([this] { log.push_back("DblClick"); });
        // Column indexes count from 1, while sort key 0 is the row's own text and key n its
        // sub-item n, hence the minus 1.
        lst.OnColumnClick.Connect([this](forms::ColumnHeader& c) {
            // The program's sort by column with order toggling.
            lst.SetSortKey(c.Index() - 1);
            // The order flips on every click, even when the click is on another column. It starts
            // ascending, so the first click sorts downwards.
            lst.SetSortOrder(lst.SortOrder() == forms::SortOrder::Ascending
                                 ? forms::SortOrder::Descending
                                 : forms::SortOrder::Ascending);
            lst.SetSorted(true);
        });
    }
    // Created by its member initializer, so it already exists when the constructor body adds
    // columns and connects handlers. The height of 1800 also decides how many rows a page is
    // estimated to hold.
    forms::ListView& lst = Add<forms::ListView>("lstLista", {120, 840, 8310, 1800});
    Log log;

    // Reads one column from top to bottom in the order the list now has, which is how the tests
    // see a sort. Column 0 is the row's text and 1 upwards are the sub-items.
    std::vector<std::string> Column(int i) const {
        std::vector<std::string> out;
        for (int r = 1; r <= lst.ItemCount(); ++r)
            out.push_back(i == 0 ? lst.Item(r).Text() : lst.Item(r).SubItem(i));
        return out;
    }
};

TEST(ListView, ColumnsRowsAndSubItems) {
    ListForm f;
    EXPECT_EQ(f.lst.ColumnCount(), 3);
    EXPECT_EQ(f.lst.Column(3).Width(), 0);
    f.lst.Column(1).SetAlignment(forms::Alignment::Right);  // column 1 stays left
    EXPECT_EQ(f.lst.Column(1).Alignment(), forms::Alignment::Left);
    EXPECT_EQ(f.lst.Column(2).Alignment(), forms::Alignment::Right);
    EXPECT_EQ(f.lst.Item(2).SubItem(2), "oculto010");
    EXPECT_EQ(f.lst.ItemByKey("k001")->Index(), 3);
    auto& top = f.lst.AddItem("000", "", 1);  // insert at the top
    EXPECT_EQ(top.Index(), 1);
    EXPECT_EQ(top.SubItem(1), "");
    // The insert at position 1 pushed the old first row down, so row 2 is now "002" with "pera".
    auto& row = f.lst.Item(2);
    row.SetBold(true);
    row.SetToolTipText("detalle");
    row.SetSubItemForeColor(1, forms::color::Red);
    EXPECT_EQ(row.SubItemData(1).foreColor, forms::color::Red);
    EXPECT_EQ(row.SubItemData(1).text, "pera");
    // Each call must fail with its own number. Three columns leave sub-items 1 and 2, so 0 and 3
    // are both out of range. The list has four rows by now, so position 9 lies past its end.
    struct Bad {
        const char* what;
        std::function<void()> fn;
        long error;
    } bad[] = {
        {"key used", [&] { f.lst.AddItem("x", "k002"); }, 35602},
        {"row 0", [&] { f.lst.Item(0); }, 35600},
        {"sub-item past the columns", [&] { row.SetSubItem(3, "x"); }, 380},
        {"sub-item 0", [&] { row.SubItem(0); }, 380},
        {"position past the end", [&] { f.lst.AddItem("x", "", 9); }, 35600},
    };
    for (auto& b : bad) {
        try {
            b.fn();
            // Reached only when the call returned without an error. It records the failure and
            // lets the remaining cases run.
            ADD_FAILURE() << b.what;
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.Number(), b.error) << b.what;
        }
    }
}

TEST(ListView, SortByColumnTogglesTheOrder) {
    testsupport::ScriptedHost host;
    ListForm f;
    f.Show();
    // Key 1 and descending, because the handler turns the initial ascending order round before it
    // sorts.
    f.lst.UserClickColumn(f.lst.Column(2));
    EXPECT_EQ(f.Column(1),
              (std::vector<std::string>{"pera", "manzana", "Banana"}));  // ignoring case
    f.lst.UserClickColumn(f.lst.Column(2));
    EXPECT_EQ(f.Column(1), (std::vector<std::string>{"Banana", "manzana", "pera"}));
    // The previous click left the order ascending, so this one sorts the codes downwards although
    // the column is new.
    f.lst.UserClickColumn(f.lst.Column(1));
    EXPECT_EQ(f.Column(0), (std::vector<std::string>{"010", "002", "001"}));
    // "005" belongs between "010" and "002" in descending order, so it lands in row 2 and not at
    // the end.
    f.lst.AddItem("005");  // a sorted list takes new rows in order
    EXPECT_EQ(f.Column(0), (std::vector<std::string>{"010", "005", "002", "001"}));
}

TEST(ListView, FindByTextSubItemOrTag) {
    ListForm f;
    f.lst.Item(3).SetTag("etiqueta");
    // A search without partial needs the whole text: "01" finds nothing, but with partial it finds
    // "010". A sub-item search looks through every column, as "BANANA" is in sub-item 1 and
    // "oculto001" in sub-item 2.
    struct Case {
        std::string text;
        forms::FindWhere where;
        bool partial;
        // First row looked at, counting from 1. All three rows match a partial "oculto", so
        // starting at 2 gives row 2 and not row 1.
        int start;
        int want;  // 1-based row, 0 for none
    } cases[] = {
        {"010", forms::FindWhere::Text, false, 1, 2},
        {"01", forms::FindWhere::Text, false, 1, 0},
        {"01", forms::FindWhere::Text, true, 1, 2},
        {"BANANA", forms::FindWhere::SubItem, false, 1, 2},  // ignoring case
        {"oculto001", forms::FindWhere::SubItem, false, 1, 3},
        {"oculto", forms::FindWhere::SubItem, true, 2, 2},
        {"pera", forms::FindWhere::Text, false, 1, 0},  // not the row's own text
        {"Etiqueta", forms::FindWhere::Tag, false, 1, 3},
    };
    for (const auto& c : cases) {
        forms::ListItem* it = f.lst.FindItem(c.text, c.where, c.start, c.partial);
        EXPECT_EQ(it ? it->Index() : 0, c.want) << c.text;
    }
}

TEST(ListView, SingleSelectionAndClickEvents) {
    testsupport::ScriptedHost host;
    ListForm f;
    f.Show();
    EXPECT_EQ(f.lst.SelectedItem(), nullptr);
    f.lst.UserClickItem(f.lst.Item(2));
    f.lst.UserDblClickItem(f.lst.Item(2));
    // The click gives ItemClick before Click. The double click on the same row adds DblClick
    // alone.
    EXPECT_EQ(f.log, (Log{"ItemClick 010", "Click", "DblClick"}));
    f.lst.Item(3).SetSelected(true);  // by code, no events; the others clear
    EXPECT_EQ(f.lst.SelectedItem(), &f.lst.Item(3));
    EXPECT_FALSE(f.lst.Item(2).Selected());
    EXPECT_EQ(f.lst.SelectedCount(), 1);
    int code = forms::key::Up, sh = 0;
    f.lst.HandleKeyDown(code, sh);  // the keyboard moves the focused row and shows it
    EXPECT_EQ(f.lst.SelectedItem(), &f.lst.Item(2));
    EXPECT_EQ(f.lst.VisibleItem(), 2);
    // Removing the selected row leaves nothing selected: the selection does not pass to the row
    // that moves up into its place.
    f.lst.RemoveItem(2);
    EXPECT_EQ(f.lst.SelectedItem(), nullptr);
}

TEST(ListView, MultipleSelectionKeepsTheFocusedRowApart) {
    testsupport::ScriptedHost host;
    ListForm f;
    f.lst.SetMultiSelect(true);
    f.Show();
    f.lst.UserClickItem(f.lst.Item(1));
    // Ctrl adds row 3 to the selection and gives it the focus. With multiple selection
    // SelectedItem is the focused row, whether or not it is selected.
    f.lst.UserClickItem(f.lst.Item(3), forms::shift::Ctrl);
    EXPECT_EQ(f.lst.SelectedCount(), 2);
    EXPECT_EQ(f.lst.SelectedItem(), &f.lst.Item(3));
    f.lst.UserClickItem(f.lst.Item(3), forms::shift::Ctrl);  // toggles off, keeps the focus
    EXPECT_FALSE(f.lst.Item(3).Selected());
    EXPECT_EQ(f.lst.SelectedItem(), &f.lst.Item(3));
    // The focus is on row 3 although it is no longer selected, so the range runs from 3 to 1 and
    // takes in row 2. The focus then moves to row 1.
    f.lst.UserClickItem(f.lst.Item(1), forms::shift::Shift);  // range from the focused row
    EXPECT_EQ(f.lst.SelectedCount(), 3);
    f.lst.Item(2).SetSelected(false);
    EXPECT_EQ(f.lst.SelectedCount(), 2);
    EXPECT_EQ(f.lst.SelectedItem(), &f.lst.Item(1));
}

TEST(ListView, PageKeysMoveByThePageTheHostShows) {
    testsupport::ScriptedHost host;
    ListForm f;
    // Adds 17 rows to the three of the form, 20 in all.
    for (int i = 4; i <= 20; ++i) f.lst.AddItem("r" + std::to_string(i));
    f.Show();
    f.lst.SetFocus();
    // 1800 twips less borders and header hold five rows of 17 pixels.
    EXPECT_EQ(f.lst.PageRows(), 5);
    f.lst.SetPageRows(6);
    struct Step {
        int key, row;
    };
    using forms::key::PageDown, forms::key::PageUp;
    // A page key moves by one row less than the page, here 5: from 1 to 6, 11 and 16. From 16 the
    // move would reach 21 and stops at the last row, 20. Of the ten keys, the second PageUp at row
    // 1 and the last PageDown at row 20 cannot move, which leaves eight events.
    const Step steps[] = {{PageDown, 6},  {PageDown, 11}, {PageUp, 6},    {PageUp, 1},
                          {PageUp, 1},    {PageDown, 6},  {PageDown, 11}, {PageDown, 16},
                          {PageDown, 20}, {PageDown, 20}};
    f.log.clear();
    for (const Step& s : steps) {
        f.UserPressKey(s.key);
        // Stops the test here, since the next line reads through the pointer.
        ASSERT_NE(f.lst.SelectedItem(), nullptr);
        EXPECT_EQ(f.lst.SelectedItem()->Index(), s.row);
        EXPECT_EQ(f.lst.VisibleItem(), s.row);
    }
    // A move raises ItemClick; a key that cannot move raises nothing.
    EXPECT_EQ(f.log.size(), 8u);
    // One row less than this page would be a move of 0, so the step has a minimum of 1 and row 20
    // goes to 19.
    f.lst.SetPageRows(1);  // a page of one row still moves one row
    f.UserPressKey(PageUp);
    EXPECT_EQ(f.lst.SelectedItem()->Index(), 19);
    f.lst.SetPageRows(0);  // back to the estimate
    EXPECT_EQ(f.lst.PageRows(), 5);
    // The room the header took now holds a row, so the estimate rises from 5 to 6.
    f.lst.SetHideColumnHeaders(true);
    EXPECT_EQ(f.lst.PageRows(), 6);
    try {
        f.lst.SetPageRows(-1);
        ADD_FAILURE() << "a negative page accepted";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), 380);
    }
}

}  // namespace
