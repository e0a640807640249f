#pragma once
// The list view in report view: columns, rows with sub-items, selection, sorting
// and search. Rows, columns and sub-items are counted from 1, as the program's
// code counts them: column 1 is the row's own text, sub-item i is column i + 1.
// Row and column references stay valid until that row or column is removed.
#include <memory>
#include <string>
#include <vector>

#include "forms/control.h"

namespace forms {

class ListView;
class ImageList;

class ColumnHeader {
  public:
    int Index() const;  // 1-based
    const std::string& Text() const { return text_; }
    void SetText(std::string v);
    double Width() const { return width_; }  // twips; 0 hides the column (it keeps its data)
    void SetWidth(double twips);
    // Column 1 is always left-aligned, as on the platform.
    forms::Alignment Alignment() const { return align_; }
    void SetAlignment(forms::Alignment a);
    const std::string& Key() const { return key_; }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string v) { tag_ = std::move(v); }

  private:
    friend class ListView;
    explicit ColumnHeader(ListView* owner) : owner_(owner) {}
    ListView* owner_;
    std::string text_;
    double width_ = 1440;
    forms::Alignment align_ = forms::Alignment::Left;
    std::string key_;
    std::string tag_;
};

struct ListSubItem {
    std::string text;
    Color foreColor = color::SysWindowText;
    bool bold = false;
    std::string toolTipText;
};

class ListItem {
  public:
    int Index() const;  // 1-based position in the current order
    const std::string& Text() const { return text_; }
    void SetText(std::string v);
    const std::string& Key() const { return key_; }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string v);
    // Sub-item i (1-based; column i + 1). Reading one never set gives "".
    std::string SubItem(int i) const;
    void SetSubItem(int i, std::string text);
    // The full sub-item (colour, bold, tool tip); created when missing.
    const ListSubItem& SubItemData(int i) const;
    void SetSubItemForeColor(int i, Color c);
    void SetSubItemBold(int i, bool v);
    int SubItemCount() const { return static_cast<int>(subItems_.size()); }
    bool Bold() const { return bold_; }
    void SetBold(bool v);
    Color ForeColor() const { return foreColor_; }
    void SetForeColor(Color c);
    const std::string& ToolTipText() const { return toolTip_; }
    void SetToolTipText(std::string v);
    // The small icon: a key or a 1-based index of the list view's SmallIcons.
    const std::string& SmallIcon() const { return smallIcon_; }
    void SetSmallIcon(std::string keyOrIndex);
    bool Selected() const { return selected_; }
    // In single selection, selecting a row clears the others and makes it the
    // SelectedItem.
    void SetSelected(bool v);
    bool Checked() const { return checked_; }
    void SetChecked(bool v);
    void EnsureVisible();
    ListView& Owner() const { return *owner_; }

  private:
    friend class ListView;
    explicit ListItem(ListView* owner) : owner_(owner) {}
    void Changed();
    ListView* owner_;
    mutable size_t position_ = 0;  // where the list last found it: checked before use
    std::string text_;
    std::string key_;
    std::string tag_;
    std::vector<ListSubItem> subItems_;
    bool bold_ = false;
    Color foreColor_ = color::SysWindowText;
    std::string toolTip_;
    std::string smallIcon_;
    bool selected_ = false;
    bool checked_ = false;
};

enum class ListViewMode : int { Icon = 0, SmallIcon = 1, List = 2, Report = 3 };
enum class SortOrder : int { Ascending = 0, Descending = 1 };
enum class FindWhere : int { Text = 0, SubItem = 1, Tag = 2 };

class ListView : public Control {
  public:
    ListView(std::string name, int index = -1);
    ~ListView() override;
    bool TakesFocus() const override { return true; }

    ListViewMode View() const { return view_; }
    void SetView(ListViewMode v);
    bool FullRowSelect() const { return fullRowSelect_; }
    void SetFullRowSelect(bool v);
    bool GridLines() const { return gridLines_; }
    void SetGridLines(bool v);
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool v);
    bool HideColumnHeaders() const { return hideHeaders_; }
    void SetHideColumnHeaders(bool v);
    bool Checkboxes() const { return checkboxes_; }
    void SetCheckboxes(bool v);
    bool LabelEditAutomatic() const { return labelEditAuto_; }  // LabelEdit 0
    void SetLabelEditAutomatic(bool v);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool v);
    ImageList* SmallIcons() const { return smallIcons_; }
    void SetSmallIcons(ImageList* list);

    // Columns.
    ColumnHeader& AddColumn(std::string text, double widthTwips = 1440,
                            forms::Alignment align = forms::Alignment::Left, std::string key = {});
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    ColumnHeader& Column(int i) const;  // raises 35600 (index out of bounds) outside
    void ClearColumns();

    // Rows. Position 0 adds at the end (in order when Sorted); 1 at the top. A key
    // used by another row raises 35602 (key not unique).
    ListItem& AddItem(std::string text, std::string key = {}, int position = 0,
                      std::string smallIcon = {});
    int ItemCount() const { return static_cast<int>(items_.size()); }
    ListItem& Item(int i) const;  // raises 35600 outside
    ListItem* ItemByKey(std::string_view key) const;
    void RemoveItem(int i);
    void Clear();

    // The focused row (which, in multiple selection, need not be selected); nullptr
    // for none. Setting it selects it.
    ListItem* SelectedItem() const { return focused_; }
    void SetSelectedItem(ListItem* item);
    int SelectedCount() const;

    // Sorting by the text of column SortKey + 1, ignoring case. While Sorted is on,
    // every change of the key or order sorts again and new rows go in order.
    bool Sorted() const { return sorted_; }
    void SetSorted(bool v);
    int SortKey() const { return sortKey_; }
    void SetSortKey(int k);  // 0-based column
    forms::SortOrder SortOrder() const { return sortOrder_; }
    void SetSortOrder(forms::SortOrder o);

    // The first row from start (1-based, default the first) whose text, any
    // sub-item, or tag equals text ignoring case (partial: begins with it);
    // nullptr when none.
    ListItem* FindItem(std::string_view text, FindWhere where = FindWhere::Text, int start = 1,
                       bool partial = false) const;
    // The 1-based row last scrolled into view, 0 for none.
    int VisibleItem() const { return visibleItem_; }

    Event<ListItem&> OnItemClick;
    Event<ColumnHeader&> OnColumnClick;
    Event<ListItem&> OnItemCheck;

    // The user clicks a row: focus, selection (Ctrl toggles and Shift extends in
    // multiple selection), ItemClick, then Click.
    bool UserClickItem(ListItem& item, int shiftState = 0);
    bool UserDblClickItem(ListItem& item);  // focus, selection, DblClick
    bool UserClickColumn(ColumnHeader& column);
    bool UserToggleCheck(ListItem& item);
    // Keys the host leaves to the model: Up, Down, Home, End move the focused row;
    // Page Up and Page Down move it by a page (PageRows less one, at least one row).
    void HandleKeyDown(int& keyCode, int& shiftState) override;
    // The rows the host shows at once. Until the host tells (or after 0), they are
    // estimated from Height: rows of 17 pixels under a 20-pixel header.
    int PageRows() const;
    void SetPageRows(int rows);  // raises 380 below 0

  private:
    friend class ListItem;
    friend class ColumnHeader;
    int PositionOf(const ListItem* item) const;
    int PositionOf(const ColumnHeader* col) const;
    void ItemChanged(ListItem* item);
    void SelectOnly(ListItem* item);
    void Sort();
    std::vector<std::unique_ptr<ColumnHeader>> columns_;
    std::vector<std::unique_ptr<ListItem>> items_;
    ListItem* focused_ = nullptr;
    ListViewMode view_ = ListViewMode::Report;
    bool fullRowSelect_ = false;
    bool gridLines_ = false;
    bool hideSelection_ = true;
    bool hideHeaders_ = false;
    bool checkboxes_ = false;
    bool labelEditAuto_ = true;
    bool multiSelect_ = false;
    ImageList* smallIcons_ = nullptr;
    bool sorted_ = false;
    int sortKey_ = 0;
    forms::SortOrder sortOrder_ = forms::SortOrder::Ascending;
    int visibleItem_ = 0;
    int pageRows_ = 0;
};

}  // namespace forms
