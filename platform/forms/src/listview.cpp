#include "forms/listview.h"

#include <algorithm>

#include "forms/controls.h"
#include "forms/form.h"
#include "internal.h"
#include "rt/text.h"

namespace forms {

using detail::Assign;

// ---- ColumnHeader ------------------------------------------------------------------

int ColumnHeader::Index() const {
    return owner_->PositionOf(this) + 1;
}

void ColumnHeader::SetText(std::string v) {
    if (Assign(text_, std::move(v))) owner_->NotifyChanged(Prop::Columns);
}

void ColumnHeader::SetWidth(double twips) {
    if (twips < 0) detail::InvalidValue(owner_->Name());
    if (Assign(width_, twips)) owner_->NotifyChanged(Prop::Columns);
}

void ColumnHeader::SetAlignment(forms::Alignment a) {
    if (Index() == 1) a = forms::Alignment::Left;
    if (Assign(align_, a)) owner_->NotifyChanged(Prop::Columns);
}

// ---- ListItem ---------------------------------------------------------------------------

int ListItem::Index() const {
    return owner_->PositionOf(this) + 1;
}

void ListItem::Changed() {
    owner_->ItemChanged(this);
}

void ListItem::SetText(std::string v) {
    if (Assign(text_, std::move(v))) Changed();
}

void ListItem::SetTag(std::string v) {
    tag_ = std::move(v);
}

std::string ListItem::SubItem(int i) const {
    if (i < 1) detail::InvalidValue(owner_->Name());
    return i <= SubItemCount() ? subItems_[static_cast<size_t>(i - 1)].text : std::string();
}

namespace {
ListSubItem& SubItemSlot(std::vector<ListSubItem>& subs, const ListView& lv, int i) {
    // Sub-items exist for the columns after the first.
    if (i < 1 || i >= lv.ColumnCount()) detail::InvalidValue(lv.Name());
    if (static_cast<int>(subs.size()) < i) subs.resize(static_cast<size_t>(i));
    return subs[static_cast<size_t>(i - 1)];
}
}  // namespace

void ListItem::SetSubItem(int i, std::string text) {
    if (Assign(SubItemSlot(subItems_, *owner_, i).text, std::move(text))) Changed();
}

const ListSubItem& ListItem::SubItemData(int i) const {
    static const ListSubItem empty;
    if (i < 1) detail::InvalidValue(owner_->Name());
    return i <= SubItemCount() ? subItems_[static_cast<size_t>(i - 1)] : empty;
}

void ListItem::SetSubItemForeColor(int i, Color c) {
    if (Assign(SubItemSlot(subItems_, *owner_, i).foreColor, c)) Changed();
}

void ListItem::SetSubItemBold(int i, bool v) {
    if (Assign(SubItemSlot(subItems_, *owner_, i).bold, v)) Changed();
}

void ListItem::SetBold(bool v) {
    if (Assign(bold_, v)) Changed();
}
void ListItem::SetForeColor(Color c) {
    if (Assign(foreColor_, c)) Changed();
}
void ListItem::SetToolTipText(std::string v) {
    if (Assign(toolTip_, std::move(v))) Changed();
}
void ListItem::SetSmallIcon(std::string keyOrIndex) {
    if (Assign(smallIcon_, std::move(keyOrIndex))) Changed();
}
void ListItem::SetChecked(bool v) {
    if (Assign(checked_, v)) Changed();
}

void ListItem::SetSelected(bool v) {
    if (v && !owner_->MultiSelect()) {
        owner_->SelectOnly(this);
        return;
    }
    if (Assign(selected_, v)) {
        if (v && !owner_->focused_) owner_->focused_ = this;
        Changed();
        owner_->NotifyChanged(Prop::Selection);
    }
}

void ListItem::EnsureVisible() {
    owner_->visibleItem_ = Index();
    owner_->NotifyEnsureVisible(owner_->visibleItem_ - 1);
}

// ---- ListView ---------------------------------------------------------------------------

ListView::ListView(std::string name, int index) : Control(Kind::ListView, std::move(name), index) {
    SetBackColor(color::SysWindow);
}

ListView::~ListView() = default;

#define LV_SETTER(Setter, T, field, prop)          \
    void ListView::Setter(T v) {                   \
        if (Assign(field, v)) NotifyChanged(prop); \
    }
LV_SETTER(SetView, ListViewMode, view_, Prop::Style)
LV_SETTER(SetFullRowSelect, bool, fullRowSelect_, Prop::Style)
LV_SETTER(SetGridLines, bool, gridLines_, Prop::Style)
LV_SETTER(SetHideSelection, bool, hideSelection_, Prop::Style)
LV_SETTER(SetHideColumnHeaders, bool, hideHeaders_, Prop::Style)
LV_SETTER(SetCheckboxes, bool, checkboxes_, Prop::Style)
LV_SETTER(SetLabelEditAutomatic, bool, labelEditAuto_, Prop::Style)
LV_SETTER(SetSmallIcons, ImageList*, smallIcons_, Prop::Picture)
#undef LV_SETTER

void ListView::SetMultiSelect(bool v) {
    if (!Assign(multiSelect_, v)) return;
    if (!v) SelectOnly(focused_ && focused_->selected_ ? focused_ : nullptr);
    NotifyChanged(Prop::Style);
}

int ListView::PositionOf(const ListItem* item) const {
    // Filling or editing a line asks for the same item again and again: the place it was
    // last found at is tried first.
    if (!item) return -1;
    if (item->position_ < items_.size() && items_[item->position_].get() == item)
        return static_cast<int>(item->position_);
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item) {
            item->position_ = i;
            return static_cast<int>(i);
        }
    return -1;
}

int ListView::PositionOf(const ColumnHeader* col) const {
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].get() == col) return static_cast<int>(i);
    return -1;
}

ColumnHeader& ListView::AddColumn(std::string text, double widthTwips, forms::Alignment align,
                                  std::string key) {
    if (widthTwips < 0) detail::InvalidValue(Name());
    std::unique_ptr<ColumnHeader> c(new ColumnHeader(this));
    c->text_ = std::move(text);
    c->width_ = widthTwips;
    c->align_ = columns_.empty() ? forms::Alignment::Left : align;
    c->key_ = std::move(key);
    columns_.push_back(std::move(c));
    NotifyChanged(Prop::Columns);
    return *columns_.back();
}

ColumnHeader& ListView::Column(int i) const {
    if (i < 1 || i > ColumnCount()) detail::OutOfBounds(Name());
    return *columns_[static_cast<size_t>(i - 1)];
}

void ListView::ClearColumns() {
    columns_.clear();
    NotifyChanged(Prop::Columns);
}

namespace {
const std::string& SortText(const ListItem& item, int key) {
    static const std::string empty;
    if (key <= 0) return item.Text();
    return key <= item.SubItemCount() ? item.SubItemData(key).text : empty;
}
}  // namespace

ListItem& ListView::AddItem(std::string text, std::string key, int position,
                            std::string smallIcon) {
    if (position < 0 || position > ItemCount() + 1) detail::OutOfBounds(Name());
    if (!key.empty() && ItemByKey(key))
        detail::Fail(detail::kKeyNotUnique, Name(), "Key is not unique in collection");
    std::unique_ptr<ListItem> item(new ListItem(this));
    item->text_ = std::move(text);
    item->key_ = std::move(key);
    item->smallIcon_ = std::move(smallIcon);
    size_t at;
    if (sorted_) {
        bool desc = sortOrder_ == forms::SortOrder::Descending;
        const std::string& t = SortText(*item, sortKey_);
        at = static_cast<size_t>(
            std::upper_bound(
                items_.begin(), items_.end(), t,
                [this, desc](const std::string& a, const std::unique_ptr<ListItem>& b) {
                    int c = rt::StrComp(a, SortText(*b, sortKey_), true);
                    return desc ? c > 0 : c < 0;
                }) -
            items_.begin());
    } else {
        at = position == 0 ? items_.size() : static_cast<size_t>(position - 1);
    }
    ListItem& ref = *item;
    ref.position_ = at;
    items_.insert(items_.begin() + static_cast<long>(at), std::move(item));
    NotifyItemAdded(static_cast<int>(at));
    return ref;
}

ListItem& ListView::Item(int i) const {
    if (i < 1 || i > ItemCount()) detail::OutOfBounds(Name());
    return *items_[static_cast<size_t>(i - 1)];
}

ListItem* ListView::ItemByKey(std::string_view key) const {
    for (const auto& it : items_)
        if (!it->key_.empty() && it->key_ == key) return it.get();
    return nullptr;
}

void ListView::RemoveItem(int i) {
    if (i < 1 || i > ItemCount()) detail::OutOfBounds(Name());
    ListItem* item = items_[static_cast<size_t>(i - 1)].get();
    bool wasFocused = focused_ == item;
    if (wasFocused) focused_ = nullptr;
    if (visibleItem_ >= i) visibleItem_ = visibleItem_ == i ? 0 : visibleItem_ - 1;
    items_.erase(items_.begin() + (i - 1));
    NotifyItemRemoved(i - 1);
    if (wasFocused) NotifyChanged(Prop::Selection);
}

void ListView::Clear() {
    focused_ = nullptr;
    visibleItem_ = 0;
    items_.clear();
    NotifyItemsReset();
    NotifyChanged(Prop::Selection);
}

void ListView::ItemChanged(ListItem* item) {
    int pos = PositionOf(item);
    if (pos >= 0) NotifyItemChanged(pos);
}

void ListView::SelectOnly(ListItem* item) {
    for (auto& it : items_) {
        bool want = it.get() == item;
        if (Assign(it->selected_, want)) NotifyItemChanged(PositionOf(it.get()));
    }
    if (item) focused_ = item;
    NotifyChanged(Prop::Selection);
}

void ListView::SetSelectedItem(ListItem* item) {
    if (item && &item->Owner() != this) detail::InvalidCall(Name());
    if (!item) {
        if (!multiSelect_) SelectOnly(nullptr);
        focused_ = nullptr;
        NotifyChanged(Prop::Selection);
        return;
    }
    if (multiSelect_) {
        focused_ = item;
        item->SetSelected(true);
        NotifyChanged(Prop::Selection);
    } else {
        SelectOnly(item);
    }
}

int ListView::SelectedCount() const {
    return static_cast<int>(
        std::count_if(items_.begin(), items_.end(), [](const auto& it) { return it->selected_; }));
}

void ListView::Sort() {
    bool desc = sortOrder_ == forms::SortOrder::Descending;
    int k = sortKey_;
    std::stable_sort(
        items_.begin(), items_.end(),
        [k, desc](const std::unique_ptr<ListItem>& a, const std::unique_ptr<ListItem>& b) {
            int c = rt::StrComp(SortText(*a, k), SortText(*b, k), true);
            return desc ? c > 0 : c < 0;
        });
    NotifyItemsReset();
}

void ListView::SetSorted(bool v) {
    if (!Assign(sorted_, v)) return;
    if (v) Sort();
}

void ListView::SetSortKey(int k) {
    if (k < 0) detail::InvalidValue(Name());
    if (Assign(sortKey_, k) && sorted_) Sort();
}

void ListView::SetSortOrder(forms::SortOrder o) {
    if (Assign(sortOrder_, o) && sorted_) Sort();
}

ListItem* ListView::FindItem(std::string_view text, FindWhere where, int start,
                             bool partial) const {
    if (items_.empty()) return nullptr;
    if (start < 1 || start > ItemCount()) detail::OutOfBounds(Name());
    std::string want = rt::UCase(text);
    auto matches = [&](const std::string& s) {
        std::string u = rt::UCase(s);
        return partial ? u.compare(0, want.size(), want) == 0 : u == want;
    };
    for (size_t i = static_cast<size_t>(start - 1); i < items_.size(); ++i) {
        const ListItem& it = *items_[i];
        switch (where) {
            case FindWhere::Text:
                if (matches(it.text_)) return items_[i].get();
                break;
            case FindWhere::Tag:
                if (matches(it.tag_)) return items_[i].get();
                break;
            case FindWhere::SubItem:
                for (const auto& s : it.subItems_)
                    if (matches(s.text)) return items_[i].get();
                break;
        }
    }
    return nullptr;
}

bool ListView::UserClickItem(ListItem& item, int shiftState) {
    if (&item.Owner() != this) detail::InvalidCall(Name());
    if (!AcceptsGesture() || !FocusForGesture()) return false;
    if (multiSelect_ && (shiftState & shift::Ctrl)) {
        focused_ = &item;
        item.selected_ = !item.selected_;
        ItemChanged(&item);
        NotifyChanged(Prop::Selection);
    } else if (multiSelect_ && (shiftState & shift::Shift) && focused_) {
        int a = PositionOf(focused_), b = PositionOf(&item);
        if (a > b) std::swap(a, b);
        for (int i = 0; i < ItemCount(); ++i) {
            bool want = i >= a && i <= b;
            if (Assign(items_[static_cast<size_t>(i)]->selected_, want)) NotifyItemChanged(i);
        }
        focused_ = &item;
        NotifyChanged(Prop::Selection);
    } else {
        SelectOnly(&item);
    }
    OnItemClick(item);
    OnClick();
    return true;
}

bool ListView::UserDblClickItem(ListItem& item) {
    if (&item.Owner() != this) detail::InvalidCall(Name());
    if (!AcceptsGesture() || !FocusForGesture()) return false;
    if (!item.selected_ || focused_ != &item) SelectOnly(&item);
    OnDblClick();
    return true;
}

bool ListView::UserClickColumn(ColumnHeader& column) {
    if (column.owner_ != this) detail::InvalidCall(Name());
    if (!AcceptsGesture()) return false;
    OnColumnClick(column);
    return true;
}

bool ListView::UserToggleCheck(ListItem& item) {
    if (&item.Owner() != this) detail::InvalidCall(Name());
    if (!checkboxes_ || !AcceptsGesture()) return false;
    item.SetChecked(!item.checked_);
    OnItemCheck(item);
    return true;
}

void ListView::HandleKeyDown(int& keyCode, int& shiftState) {
    Control::HandleKeyDown(keyCode, shiftState);
    if (items_.empty()) return;
    int pos = focused_ ? PositionOf(focused_) : -1;
    int next;
    switch (keyCode) {
        case key::Up:
            next = std::max(0, pos - 1);
            break;
        case key::Down:
            next = std::min(ItemCount() - 1, pos + 1);
            break;
        case key::Home:
            next = 0;
            break;
        case key::End:
            next = ItemCount() - 1;
            break;
        case key::PageUp:
            next = std::max(0, pos - std::max(1, PageRows() - 1));
            break;
        case key::PageDown:
            next = std::min(ItemCount() - 1, std::max(0, pos) + std::max(1, PageRows() - 1));
            break;
        default:
            return;
    }
    ListItem& item = *items_[static_cast<size_t>(next)];
    if (&item == focused_ && item.selected_) return;
    SelectOnly(&item);
    item.EnsureVisible();
    OnItemClick(item);
}

int ListView::PageRows() const {
    if (pageRows_ > 0) return pageRows_;
    constexpr int kRow = 17 * kTwipsPerPixel;
    constexpr int kBorders = 4 * kTwipsPerPixel;
    bool header = view_ == ListViewMode::Report && !hideHeaders_;
    int room = Height() - kBorders - (header ? 20 * kTwipsPerPixel : 0);
    return std::max(1, room / kRow);
}

void ListView::SetPageRows(int rows) {
    if (rows < 0) detail::InvalidValue(Name());
    pageRows_ = rows;
}

}  // namespace forms
