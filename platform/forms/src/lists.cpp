#include <algorithm>
#include <filesystem>
#include <system_error>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/host.h"
#include "internal.h"
#include "rt/text.h"

namespace forms {

using detail::Assign;

// ---- ListControl -------------------------------------------------------------------

ListControl::ListControl(Kind kind, std::string name, int index)
    : Control(kind, std::move(name), index) {
    SetBackColor(color::SysWindow);
}

void ListControl::CheckIndex(int i, long err) const {
    if (i < 0 || i >= ListCount()) {
        if (err == detail::kInvalidArrayIndex)
            detail::Fail(err, Name(), "Invalid property array index");
        detail::InvalidCall(Name());
    }
}

const std::string& ListControl::List(int i) const {
    CheckIndex(i, detail::kInvalidArrayIndex);
    return items_[static_cast<size_t>(i)].text;
}

void ListControl::SetList(int i, std::string text) {
    CheckIndex(i, detail::kInvalidArrayIndex);
    if (!Assign(items_[static_cast<size_t>(i)].text, std::move(text))) return;
    NotifyItemChanged(i);
    if (i == listIndex_) ListIndexChanged();
}

long ListControl::ItemData(int i) const {
    CheckIndex(i, detail::kInvalidArrayIndex);
    return items_[static_cast<size_t>(i)].data;
}

void ListControl::SetItemData(int i, long v) {
    CheckIndex(i, detail::kInvalidArrayIndex);
    items_[static_cast<size_t>(i)].data = v;
}

void ListControl::AddItem(std::string text, int position) {
    if (position < -1 || position > ListCount()) detail::InvalidCall(Name());
    size_t at;
    if (position >= 0) {
        at = static_cast<size_t>(position);
    } else if (sorted_) {
        at = static_cast<size_t>(std::upper_bound(items_.begin(), items_.end(), text,
                                                  [](const std::string& t, const Row& r) {
                                                      return rt::StrComp(t, r.text, true) < 0;
                                                  }) -
                                 items_.begin());
    } else {
        at = items_.size();
    }
    items_.insert(items_.begin() + static_cast<long>(at), Row{std::move(text)});
    newIndex_ = static_cast<int>(at);
    if (listIndex_ >= static_cast<int>(at)) ++listIndex_;
    NotifyItemAdded(static_cast<int>(at));
}

void ListControl::RemoveItem(int i) {
    CheckIndex(i, rt::err::kInvalidProcedureCall);
    items_.erase(items_.begin() + i);
    bool was = listIndex_ == i;
    if (listIndex_ > i) --listIndex_;
    if (was) listIndex_ = -1;
    NotifyItemRemoved(i);
    if (was) {
        ListIndexChanged();
        NotifyChanged(Prop::Selection);
    }
}

void ListControl::Clear() {
    items_.clear();
    newIndex_ = -1;
    listIndex_ = -1;
    NotifyItemsReset();
    ListIndexChanged();
}

void ListControl::SetSorted(bool v) {
    if (!Assign(sorted_, v) || !v) return;
    std::vector<size_t> order(items_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
        return rt::StrComp(items_[a].text, items_[b].text, true) < 0;
    });
    std::vector<Row> sorted;
    sorted.reserve(items_.size());
    int current = -1;
    for (size_t i = 0; i < order.size(); ++i) {
        if (static_cast<int>(order[i]) == listIndex_) current = static_cast<int>(i);
        sorted.push_back(std::move(items_[order[i]]));
    }
    items_ = std::move(sorted);
    listIndex_ = current;
    NotifyItemsReset();
}

void ListControl::SetListIndex(int i) {
    if (i < -1 || i >= ListCount()) detail::InvalidValue(Name());
    if (!Assign(listIndex_, i)) return;
    ListIndexChanged();
    NotifyChanged(Prop::Selection);
    OnClick();
}

int ListControl::FindExact(std::string_view text) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (rt::TextEquals(items_[i].text, text)) return static_cast<int>(i);
    return -1;
}

bool ListControl::UserSelectItem(int i) {
    CheckIndex(i, rt::err::kInvalidProcedureCall);
    if (!AcceptsGesture() || !FocusForGesture()) return false;
    if (i == listIndex_) {
        OnClick();  // a click on the selected row clicks again
        return true;
    }
    SetListIndex(i);
    return true;
}

bool ListControl::UserDblClickItem(int i) {
    if (!UserSelectItem(i)) return false;
    OnDblClick();
    return true;
}

// ---- ComboBox ---------------------------------------------------------------------

ComboBox::ComboBox(std::string name, int index)
    : ListControl(Kind::ComboBox, std::move(name), index) {}

void ComboBox::SetStyle(ComboStyle s) {
    if (Assign(style_, s)) NotifyChanged(Prop::Style);
}

void ComboBox::SetLocked(bool v) {
    if (Assign(locked_, v)) NotifyChanged(Prop::Locked);
}

void ComboBox::SetTextInternal(std::string v, bool raiseChange, detail::EditSelection sel) {
    bool changed = Assign(text_, std::move(v));
    bool moved = sel.Start() != sel_.Start() || sel.Length() != sel_.Length();
    sel_ = sel;
    if (changed) NotifyChanged(Prop::Text);
    if (changed || moved) NotifyChanged(Prop::Selection);
    if (changed && raiseChange) OnChange();
}

void ComboBox::SetText(std::string v) {
    if (style_ == ComboStyle::DropDownList) {
        int i = FindExact(v);
        if (i < 0) detail::Fail(detail::kReadOnly, Name(), "'Text' property is read-only");
        SetListIndex(i);
        return;
    }
    listIndex_ = FindExact(v);
    detail::EditSelection sel = sel_;
    if (v != text_) sel.Collapse(0, v);
    SetTextInternal(std::move(v), true, sel);
    NotifyChanged(Prop::Selection);
}

void ComboBox::ListIndexChanged() {
    // Choosing a row shows its text, all of it selected, without raising Change, as
    // the platform did.
    std::string text = listIndex_ >= 0 ? items_[static_cast<size_t>(listIndex_)].text : "";
    detail::EditSelection all;
    all.Select(0, static_cast<int>(rt::Len(text)), text);
    SetTextInternal(std::move(text), false, all);
}

void ComboBox::SetSelStart(int v) {
    if (v < 0) detail::InvalidValue(Name());
    if (sel_.Collapse(v, text_)) NotifyChanged(Prop::Selection);
}

void ComboBox::SetSelLength(int v) {
    if (v < 0) detail::InvalidValue(Name());
    if (sel_.Select(sel_.Start(), v, text_)) NotifyChanged(Prop::Selection);
}

void ComboBox::SetSelText(std::string_view v) {
    if (style_ == ComboStyle::DropDownList)
        detail::Fail(detail::kReadOnly, Name(), "'SelText' property is read-only");
    ReplaceSelection(v);
}

void ComboBox::UserSelect(int start, int length) {
    if (sel_.Select(start, length, text_)) NotifyChanged(Prop::Selection);
}

// An edit of the text: it no longer stands for a row.
void ComboBox::ReplaceSelection(std::string_view with) {
    detail::EditSelection sel = sel_;
    std::string next = sel.Replace(text_, with);
    if (next != text_) listIndex_ = -1;
    SetTextInternal(std::move(next), true, sel);
}

void ComboBox::HandleKeyPress(int& keyAscii) {
    Control::HandleKeyPress(keyAscii);
    int code = keyAscii;
    if (code == 0 || locked_) return;
    if (style_ == ComboStyle::DropDownList) {
        // A letter picks the next row that starts with it.
        if (code < 32 || items_.empty()) return;
        std::string ch = detail::CharOfCode(code);
        int n = ListCount();
        for (int step = 1; step <= n; ++step) {
            int i = (listIndex_ + step + n) % n;
            if (rt::TextEquals(rt::Left(items_[static_cast<size_t>(i)].text, 1), ch)) {
                SetListIndex(i);
                return;
            }
        }
        return;
    }
    if (code == key::Back) {
        if (sel_.Backspace()) ReplaceSelection("");
    } else if (code >= 32) {
        ReplaceSelection(detail::CharOfCode(code));
    }
}

void ComboBox::HandleKeyDown(int& keyCode, int& shiftState) {
    Control::HandleKeyDown(keyCode, shiftState);
    if (style_ == ComboStyle::DropDownList) return;  // the host's list keys choose rows
    using Key = detail::EditSelection::Key;
    Key k = sel_.KeyDown(keyCode, shiftState, locked_, text_);
    if (k == Key::Moved) NotifyChanged(Prop::Selection);
    if (k == Key::Delete) ReplaceSelection("");
}

bool ComboBox::UserDropDown() {
    if (!AcceptsGesture() || !FocusForGesture()) return false;
    OnDropDown();
    return true;
}

// ---- ListBox ---------------------------------------------------------------------------

ListBox::ListBox(std::string name, int index)
    : ListControl(Kind::ListBox, std::move(name), index) {}

void ListBox::SetStyle(ListBoxStyle s) {
    if (Assign(style_, s)) NotifyChanged(Prop::Style);
}

void ListBox::SetMultiSelect(forms::MultiSelect m) {
    if (Assign(multi_, m)) NotifyChanged(Prop::Style);
}

bool ListBox::Selected(int i) const {
    CheckIndex(i, detail::kInvalidArrayIndex);
    return items_[static_cast<size_t>(i)].selected;
}

void ListBox::SetSelected(int i, bool v) {
    CheckIndex(i, detail::kInvalidArrayIndex);
    Row& r = items_[static_cast<size_t>(i)];
    if (style_ == ListBoxStyle::Checkbox) {
        if (!Assign(r.selected, v)) return;
        NotifyItemChanged(i);
        OnItemCheck(i);
        return;
    }
    if (multi_ == forms::MultiSelect::None) {
        if (v)
            SetListIndex(i);
        else if (listIndex_ == i)
            SetListIndex(-1);
        return;
    }
    if (!Assign(r.selected, v)) return;
    NotifyItemChanged(i);
    OnClick();
}

int ListBox::SelCount() const {
    return static_cast<int>(
        std::count_if(items_.begin(), items_.end(), [](const Row& r) { return r.selected; }));
}

const std::string& ListBox::Text() const {
    static const std::string empty;
    return listIndex_ >= 0 ? items_[static_cast<size_t>(listIndex_)].text : empty;
}

void ListBox::ListIndexChanged() {
    if (style_ == ListBoxStyle::Checkbox) return;
    if (multi_ == forms::MultiSelect::None) {
        for (size_t i = 0; i < items_.size(); ++i) {
            bool want = static_cast<int>(i) == listIndex_;
            if (Assign(items_[i].selected, want)) NotifyItemChanged(static_cast<int>(i));
        }
    } else if (listIndex_ >= 0 && Assign(items_[static_cast<size_t>(listIndex_)].selected, true)) {
        NotifyItemChanged(listIndex_);
    }
}

bool ListBox::UserToggleCheck(int i) {
    CheckIndex(i, rt::err::kInvalidProcedureCall);
    if (style_ != ListBoxStyle::Checkbox) return false;
    if (!AcceptsGesture() || !FocusForGesture()) return false;
    SetSelected(i, !items_[static_cast<size_t>(i)].selected);
    if (listIndex_ != i)
        SetListIndex(i);
    else
        OnClick();
    return true;
}

// ---- FileListBox --------------------------------------------------------------------

namespace {

// Wildcard match of * and ?, ignoring case.
bool Matches(std::u32string_view name, std::u32string_view pattern) {
    size_t n = 0, p = 0, starP = std::u32string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == U'*') {
            starP = p++;
            starN = n;
        } else if (starP != std::u32string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'*') ++p;
    return p == pattern.size();
}

bool MatchesAny(const std::string& name, const std::string& patterns) {
    std::u32string upperName = rt::ToU32(rt::UCase(name));
    std::u32string all = rt::ToU32(rt::UCase(patterns));
    size_t start = 0;
    while (start <= all.size()) {
        size_t semi = all.find(U';', start);
        std::u32string one =
            all.substr(start, semi == std::u32string::npos ? std::u32string::npos : semi - start);
        // "*.*" matches names without a point too, as on the platform.
        if (one == U"*.*" || Matches(upperName, one)) return true;
        if (semi == std::u32string::npos) break;
        start = semi + 1;
    }
    return false;
}

}  // namespace

FileListBox::FileListBox(std::string name, int index)
    : ListControl(Kind::FileListBox, std::move(name), index) {}

void FileListBox::SetPath(std::string folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        detail::Fail(rt::err::kPathNotFound, Name(), "Path not found");
    path_ = std::move(folder);
    Refresh();
}

void FileListBox::SetPattern(std::string p) {
    pattern_ = p.empty() ? "*.*" : std::move(p);
    if (!path_.empty()) Refresh();
}

const std::string& FileListBox::FileName() const {
    static const std::string empty;
    return listIndex_ >= 0 ? items_[static_cast<size_t>(listIndex_)].text : empty;
}

void FileListBox::Refresh() {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(path_, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code fe;
        if (!it->is_regular_file(fe)) continue;
        std::string n = it->path().filename().string();
        if (MatchesAny(n, pattern_)) names.push_back(std::move(n));
    }
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return rt::StrComp(a, b, true) < 0;
    });
    items_.clear();
    for (auto& n : names) items_.push_back(Row{std::move(n)});
    listIndex_ = -1;
    NotifyItemsReset();
}

}  // namespace forms
