/*
 * Gives the concrete controls their property setters and the behaviour each has of its own: text
 * editing, option groups, ranges, timers, image lookup and file dialogs. Most setters follow one
 * path: Assign stores the value and tells whether it differed, and NotifyChanged then reports the
 * property. User input comes in through methods such as HandleKeyPress, UserPaste and ClickAction
 * and ends in the same notifications, plus events such as OnChange or OnClick. TextBox leaves
 * positions to detail::EditSelection, which works on text handed to it, so text and selection have
 * to change together. Values are stored before they are reported, because a handler may read the
 * control.
 */
#include "forms/controls.h"

#include <algorithm>
#include <cstdlib>

#include "forms/form.h"
#include "forms/host.h"
#include "internal.h"
#include "rt/text.h"

namespace forms {

using detail::Assign;

// ---- Label ------------------------------------------------------------------------

Label::Label(std::string name, int index) : Control(Kind::Label, std::move(name), index) {
    SetForeColor(color::SysButtonText);
}
void Label::SetCaption(std::string v) {
    if (Assign(caption_, std::move(v))) NotifyChanged(Prop::Caption);
}
void Label::SetAlignment(forms::Alignment a) {
    if (Assign(align_, a)) NotifyChanged(Prop::Style);
}
void Label::SetAutoSize(bool v) {
    if (Assign(autoSize_, v)) NotifyChanged(Prop::Style);
}
void Label::SetWordWrap(bool v) {
    if (Assign(wordWrap_, v)) NotifyChanged(Prop::Style);
}
void Label::SetTransparent(bool v) {
    if (Assign(transparent_, v)) NotifyChanged(Prop::Style);
}
void Label::SetBorderStyle(forms::BorderStyle b) {
    if (Assign(border_, b)) NotifyChanged(Prop::Style);
}

// ---- TextBox -------------------------------------------------------------------

TextBox::TextBox(std::string name, int index) : Control(Kind::TextBox, std::move(name), index) {
    SetBackColor(color::SysWindow);
}

// A text set by the program raises OnChange just as typing does, but is not held to maxLength_.
// Setting the text it already has does nothing and leaves the selection alone.
void TextBox::SetText(std::string v) {
    if (v == text_) return;
    text_ = std::move(v);
    // Has to follow the assignment: the old selection may lie beyond the end of the new text, so
    // the caret goes back to the start.
    sel_.Collapse(0, text_);
    NotifyChanged(Prop::Text);
    NotifyChanged(Prop::Selection);
    OnChange();
}

void TextBox::SetMultiLine(bool v) {
    if (Assign(multiLine_, v)) NotifyChanged(Prop::Style);
}
void TextBox::SetLocked(bool v) {
    if (Assign(locked_, v)) NotifyChanged(Prop::Locked);
}
void TextBox::SetScrollBars(forms::ScrollBars s) {
    if (Assign(scrollBars_, s)) NotifyChanged(Prop::Style);
}
void TextBox::SetPasswordChar(std::string v) {
    std::string first = rt::Left(v, 1);
    if (Assign(passwordChar_, std::move(first))) NotifyChanged(Prop::PasswordChar);
}
// 0 means no limit. Text already in the box is not shortened; the limit counts only for what is
// typed or pasted later.
void TextBox::SetMaxLength(int v) {
    if (v < 0) detail::InvalidValue(Name());
    if (Assign(maxLength_, v)) NotifyChanged(Prop::MaxLength);
}
void TextBox::SetAlignment(forms::Alignment a) {
    if (Assign(align_, a)) NotifyChanged(Prop::Style);
}
void TextBox::SetBorderStyle(forms::BorderStyle b) {
    if (Assign(border_, b)) NotifyChanged(Prop::Style);
}

// Drops any selection, so a caller that wants a range sets the start first and the length after
// it. A start past the end is clamped to the end, while a negative one is an error.
void TextBox::SetSelStart(int v) {
    if (v < 0) detail::InvalidValue(Name());
    if (sel_.Collapse(v, text_)) NotifyChanged(Prop::Selection);
}

// Keeps the start and clamps the length to what is left of the text: start 3 and length 9 in a
// text of 5 select 2 characters.
void TextBox::SetSelLength(int v) {
    if (v < 0) detail::InvalidValue(Name());
    if (sel_.Select(sel_.Start(), v, text_)) NotifyChanged(Prop::Selection);
}

void TextBox::SetSelText(std::string_view v) {
    ReplaceSelection(v, false);
}

// Replaces the selection with `with`; for what the user types or pastes, the
// limit cuts what does not fit.
void TextBox::ReplaceSelection(std::string_view with, bool userLimit) {
    // Negative means no limit, which EditSelection::Replace understands too.
    long room = -1;
    if (userLimit && maxLength_ > 0) {
        // The selected characters are about to go, so they do not count: with a limit of 5, a text
        // of 4 and 2 of them selected, the room is 5 - (4 - 2) = 3. A text already over the limit
        // gives 0, not a negative number, which would lift the limit.
        room = std::max(0L, maxLength_ - (rt::Len(text_) - sel_.Length()));
        if (room == 0 && !with.empty()) {
            Host::Current().Beep();
            return;
        }
    }
    // Replace moves the selection at once but only returns the new text, so text_ has to be stored
    // before anyone is notified.
    std::string next = sel_.Replace(text_, with, room);
    if (next != text_) {
        text_ = std::move(next);
        NotifyChanged(Prop::Text);
        NotifyChanged(Prop::Selection);
        OnChange();
    } else {
        // Typing a "b" over a selected "b" leaves the text equal but still collapses the
        // selection, so only that is reported and OnChange stays quiet.
        NotifyChanged(Prop::Selection);
    }
}

void TextBox::HandleKeyPress(int& keyAscii) {
    // The base class goes first and gets the code by reference; the box then acts on whatever code
    // it leaves there, and 0 cancels the key.
    Control::HandleKeyPress(keyAscii);
    int code = keyAscii;
    if (code == 0 || locked_) return;
    if (code == key::Back) {
        // With nothing selected, Backspace first selects the character before the caret, so one
        // call removes either that or the selection. It is false at the start of the text, where
        // there is nothing to remove.
        if (sel_.Backspace()) ReplaceSelection("", false);
    } else if (code == key::Return) {
        if (multiLine_)
            ReplaceSelection("\r\n", true);
        else
            Host::Current().Beep();  // a single-line box has no use for Enter
    } else if (code >= 32) {
        // Other codes below 32, such as Tab and Escape, fall through and type nothing.
        ReplaceSelection(detail::CharOfCode(code), true);
    }
}

void TextBox::HandleKeyDown(int& keyCode, int& shiftState) {
    Control::HandleKeyDown(keyCode, shiftState);
    using Key = detail::EditSelection::Key;
    // Locked stops only Delete here; the caret keys still work, so the text of a locked box can be
    // selected.
    Key k = sel_.KeyDown(keyCode, shiftState, locked_, text_);
    if (k == Key::Moved) NotifyChanged(Prop::Selection);
    if (k == Key::Delete) ReplaceSelection("", false);
}

// Text from the user's paste, held to maxLength_ like typing and ignored while the box is locked
// or disabled.
void TextBox::UserPaste(std::string_view text) {
    if (locked_ || !IsEnabledInContext()) return;
    std::string_view line = text;
    // A single-line box takes the text up to the first line break: "ab\r\ncd" pastes "ab". Without
    // a break find_first_of gives npos and the whole text is kept.
    if (!multiLine_) line = line.substr(0, line.find_first_of("\r\n"));
    ReplaceSelection(line, true);
}

// Unlike SetSelStart and SetSelLength, negative numbers are clamped to 0 here instead of being
// refused.
void TextBox::UserSelect(int start, int length) {
    if (sel_.Select(start, length, text_)) NotifyChanged(Prop::Selection);
}

// ---- EditSelection ----------------------------------------------------------------

namespace detail {

std::string EditSelection::Selected(const std::string& text) const {
    // start_ counts from 0 and Mid from 1.
    return rt::Mid(text, start_ + 1, length_);
}

bool EditSelection::Collapse(int at, const std::string& text) {
    return Select(at, 0, text);
}

// Returns whether the range changed, so callers notify only then. Start is clamped before length
// because the room for the length depends on it.
bool EditSelection::Select(int start, int length, const std::string& text) {
    int len = static_cast<int>(rt::Len(text));
    start = std::clamp(start, 0, len);
    length = std::clamp(length, 0, len - start);
    // Reset even when the range stays the same: a range set this way has its caret at the end, and
    // the next Shift+arrow moves that end.
    caretAtStart_ = false;
    if (start == start_ && length == length_) return false;
    start_ = start;
    length_ = length;
    return true;
}

// Moves the caret or prepares a deletion, without touching the text. Moved means the new range is
// already stored, Delete that the caller must now remove the selected range, and Other that the
// key was not used here.
EditSelection::Key EditSelection::KeyDown(int keyCode, int shiftState, bool locked,
                                          const std::string& text) {
    int len = static_cast<int>(rt::Len(text));
    if (keyCode == key::Delete) {
        if (locked || (length_ == 0 && start_ >= len)) return Key::Other;
        // Delete without a selection selects the character after the caret, so the caller has one
        // way to remove text.
        if (length_ == 0) length_ = 1;
        return Key::Delete;
    }
    // Ctrl with an arrow moves by words, which the host's editor does.
    if ((shiftState & shift::Ctrl) && (keyCode == key::Left || keyCode == key::Right))
        return Key::Other;
    bool extend = (shiftState & shift::Shift) != 0;
    bool atStart = caretAtStart_ && length_ > 0;
    // The anchor is the end that stays put while Shift is held, and the caret the one that moves.
    // With start 1, length 1 and the caret at the end, Shift+Left empties the range at 1; a second
    // one puts the caret at 0 with the anchor at 1, and caretAtStart_ remembers that the left end
    // now moves.
    int anchor = atStart ? start_ + length_ : start_;
    int caret = atStart ? start_ : start_ + length_;
    switch (keyCode) {
        case key::Home:
            caret = 0;
            break;
        case key::End:
            caret = len;
            break;
        case key::Left:
            // Without Shift, an arrow on a selection only collapses it to the edge on that side;
            // the caret does not go one further.
            caret = (!extend && length_ > 0) ? start_ : std::max(0, caret - 1);
            break;
        case key::Right:
            caret = (!extend && length_ > 0) ? start_ + length_ : std::min(len, caret + 1);
            break;
        default:
            return Key::Other;
    }
    if (!extend) anchor = caret;
    start_ = std::min(anchor, caret);
    length_ = std::abs(caret - anchor);
    caretAtStart_ = caret < anchor;
    return Key::Moved;
}

// Returns whether there is something to remove, and leaves it selected for the caller's
// ReplaceSelection.
bool EditSelection::Backspace() {
    if (length_ > 0) return true;
    if (start_ == 0) return false;
    --start_;
    length_ = 1;
    return true;
}

// Returns the text with the selection replaced and leaves the caret after the insertion. Replacing
// 3 characters at 2 in "abcdef" by "XYZ" with room 1 gives "abXf" and the caret at 3.
std::string EditSelection::Replace(const std::string& text, std::string_view with, long room) {
    std::u32string chars = rt::ToU32(text);
    std::u32string insert = rt::ToU32(with);
    // Positions index code points, not UTF-8 bytes, and are held within the text because
    // chars.replace throws when its start is past the end.
    size_t start = std::min<size_t>(static_cast<size_t>(start_), chars.size());
    size_t length = std::min<size_t>(static_cast<size_t>(length_), chars.size() - start);
    if (room >= 0 && insert.size() > static_cast<size_t>(room))
        insert.resize(static_cast<size_t>(room));
    chars.replace(start, length, insert);
    start_ = static_cast<int>(start + insert.size());
    length_ = 0;
    caretAtStart_ = false;
    return rt::FromU32(chars);
}

}  // namespace detail

// ---- CommandButton ---------------------------------------------------------------

CommandButton::CommandButton(std::string name, int index)
    : Control(Kind::CommandButton, std::move(name), index) {}

void CommandButton::SetCaption(std::string v) {
    if (Assign(caption_, std::move(v))) NotifyChanged(Prop::Caption);
}
// At most one button of a form keeps the role: ButtonRoleChanged calls SetDefault(false) on the
// others. Those calls skip the branch for true, so this does not recurse.
void CommandButton::SetDefault(bool v) {
    if (!Assign(default_, v)) return;
    if (v)
        if (Form* f = GetForm()) f->ButtonRoleChanged(*this, true);
    NotifyChanged(Prop::Default);
}
void CommandButton::SetCancel(bool v) {
    if (!Assign(cancel_, v)) return;
    if (v)
        if (Form* f = GetForm()) f->ButtonRoleChanged(*this, false);
    NotifyChanged(Prop::Cancel);
}
void CommandButton::SetGraphical(bool v) {
    if (Assign(graphical_, v)) NotifyChanged(Prop::Style);
}
void CommandButton::SetPicture(forms::Picture p) {
    if (Assign(picture_, std::move(p))) NotifyChanged(Prop::Picture);
}
void CommandButton::SetDisabledPicture(forms::Picture p) {
    if (Assign(disabledPicture_, std::move(p))) NotifyChanged(Prop::Picture);
}
void CommandButton::SetDownPicture(forms::Picture p) {
    if (Assign(downPicture_, std::move(p))) NotifyChanged(Prop::Picture);
}
void CommandButton::SetMaskColor(Color c) {
    if (Assign(maskColor_, c)) NotifyChanged(Prop::Picture);
}
void CommandButton::SetUseMaskColor(bool v) {
    if (Assign(useMaskColor_, v)) NotifyChanged(Prop::Picture);
}
// Stores nothing: true acts as a click and false does nothing.
void CommandButton::SetValue(bool v) {
    if (v) RaiseClick();
}

// ---- CheckBox -------------------------------------------------------------------

CheckBox::CheckBox(std::string name, int index) : Control(Kind::CheckBox, std::move(name), index) {}

void CheckBox::SetCaption(std::string v) {
    if (Assign(caption_, std::move(v))) NotifyChanged(Prop::Caption);
}
// A new value raises OnClick even when the program sets it, so a handler that sets the value of
// its own box is entered again if that value differs.
void CheckBox::SetValue(int v) {
    if (v < check::Unchecked || v > check::Grayed) detail::InvalidValue(Name());
    if (!Assign(value_, v)) return;
    NotifyChanged(Prop::Value);
    OnClick();
}
void CheckBox::SetAlignment(forms::Alignment a) {
    if (Assign(align_, a)) NotifyChanged(Prop::Style);
}
bool CheckBox::ClickAction() {
    // A click never leads to Grayed: both Unchecked and Grayed become Checked. SetValue has raised
    // OnClick by the time this returns.
    SetValue(value_ == check::Checked ? check::Unchecked : check::Checked);
    return false;
}

// ---- OptionButton ---------------------------------------------------------------

OptionButton::OptionButton(std::string name, int index)
    : Control(Kind::OptionButton, std::move(name), index) {}

void OptionButton::SetCaption(std::string v) {
    if (Assign(caption_, std::move(v))) NotifyChanged(Prop::Caption);
}

// Turning one button on turns the others of its group off. Setting false touches no other button
// and raises no click, so a group may end up with none on.
void OptionButton::SetValue(bool v) {
    if (!Assign(value_, v)) return;
    if (v) {
        // The group: option buttons of the same container and page.
        std::vector<Control*> group;
        if (Container())
            group = Container()->Children();
        else if (Form* f = GetForm())
            group = f->Controls();
        for (Control* c : group) {
            if (c == this || c->GetKind() != Kind::OptionButton) continue;
            // The form's list also holds controls that sit inside containers, and a container's
            // children may be on different pages; both belong to other groups.
            if (c->Container() != Container() || c->Page() != Page()) continue;
            auto* o = static_cast<OptionButton*>(c);
            if (o->value_) {
                // The button turned off is reported but gets no OnClick.
                o->value_ = false;
                o->NotifyChanged(Prop::Value);
            }
        }
    }
    NotifyChanged(Prop::Value);
    // Comes last, so the handler already sees the rest of the group turned off.
    if (v) OnClick();
}

bool OptionButton::ClickAction() {
    // Clicking a button that is already on stops at Assign in SetValue, so it raises no second
    // OnClick.
    SetValue(true);
    return false;
}

// ---- Frame, PictureBox, Image ----------------------------------------------------

Frame::Frame(std::string name, int index) : Control(Kind::Frame, std::move(name), index) {}
void Frame::SetCaption(std::string v) {
    if (Assign(caption_, std::move(v))) NotifyChanged(Prop::Caption);
}
void Frame::SetBorderStyle(forms::BorderStyle b) {
    if (Assign(border_, b)) NotifyChanged(Prop::Style);
}

PictureBox::PictureBox(std::string name, int index)
    : Control(Kind::PictureBox, std::move(name), index) {}
void PictureBox::SetPicture(forms::Picture p) {
    if (Assign(picture_, std::move(p))) NotifyChanged(Prop::Picture);
}
void PictureBox::SetBorderStyle(forms::BorderStyle b) {
    if (Assign(border_, b)) NotifyChanged(Prop::Style);
}
void PictureBox::SetAutoRedraw(bool v) {
    // Only stored; observers are not told.
    autoRedraw_ = v;
}

Image::Image(std::string name, int index) : Control(Kind::Image, std::move(name), index) {}
void Image::SetPicture(forms::Picture p) {
    if (Assign(picture_, std::move(p))) NotifyChanged(Prop::Picture);
}
void Image::SetStretch(bool v) {
    if (Assign(stretch_, v)) NotifyChanged(Prop::Style);
}
void Image::SetBorderStyle(forms::BorderStyle b) {
    if (Assign(border_, b)) NotifyChanged(Prop::Style);
}

// ---- ProgressBar -------------------------------------------------------------------

ProgressBar::ProgressBar(std::string name, int index)
    : Control(Kind::ProgressBar, std::move(name), index) {}

// Min stays strictly below max, so the order of calls matters when a range moves: from 0..100 to
// 200..300, SetMax(300) has to come before SetMin(200).
void ProgressBar::SetMin(int v) {
    if (v >= max_) detail::InvalidValue(Name());
    min_ = v;
    // The value is pulled into the new range: a value of 20 becomes 50 when the minimum rises to
    // 50.
    if (value_ < v) value_ = v;
    NotifyChanged(Prop::Value);
}
void ProgressBar::SetMax(int v) {
    if (v <= min_) detail::InvalidValue(Name());
    max_ = v;
    if (value_ > v) value_ = v;
    NotifyChanged(Prop::Value);
}
void ProgressBar::SetValue(int v) {
    if (v < min_ || v > max_) detail::InvalidValue(Name());
    if (Assign(value_, v)) NotifyChanged(Prop::Value);
}

// ---- Timer ---------------------------------------------------------------------------

Timer::Timer(std::string name, int index) : Control(Kind::Timer, std::move(name), index) {}

// An interval of 0 is allowed and keeps the timer from running.
void Timer::SetInterval(int ms) {
    if (ms < 0 || ms > 65535) detail::InvalidValue(Name());
    if (!Assign(interval_, ms)) return;
    NotifyChanged(Prop::Timer);
    StateChanged();
}

bool Timer::IsRunning() const {
    Form* f = GetForm();
    return f && f->IsLoaded() && Enabled() && interval_ > 0;
}

// Asks again at the tick, so one that arrives after the timer was disabled or its form unloaded
// raises nothing.
void Timer::RaiseTimer() {
    if (IsRunning()) OnTimer();
}

// The form calls this too, when it adopts, loads or unloads its controls, so an interval set
// before the timer had a form reaches the host later.
void Timer::StateChanged() {
    if (GetForm()) Host::Current().TimerChanged(*this);
}

// ---- ImageList ----------------------------------------------------------------------

ImageList::ImageList(std::string name, int index)
    : Control(Kind::ImageList, std::move(name), index) {}

// Returns the new picture's index, counted from 1. Keys are compared exactly, case included; any
// number of pictures may have an empty key. A duplicate fails before the list is touched.
int ImageList::Add(forms::Picture picture, std::string key) {
    if (!key.empty())
        for (const auto& e : images_)
            if (e.key == key)
                detail::Fail(detail::kKeyNotUnique, Name(), "Key is not unique in collection");
    images_.push_back({std::move(picture), std::move(key)});
    NotifyChanged(Prop::Items);
    return Count();
}

// The reference points into images_ itself, so a caller that needs the picture after the list
// changes takes a copy.
const forms::Picture& ImageList::Picture(int index) const {
    if (index < 1 || index > Count()) detail::OutOfBounds(Name());
    return images_[static_cast<size_t>(index - 1)].picture;
}

// Keys win over positions: "2" finds the picture whose key is "2" before the second picture.
// Returns 0 when neither fits.
int ImageList::IndexOf(std::string_view keyOrIndex) const {
    for (size_t i = 0; i < images_.size(); ++i)
        if (!images_[i].key.empty() && images_[i].key == keyOrIndex) return static_cast<int>(i + 1);
    if (!keyOrIndex.empty() && std::all_of(keyOrIndex.begin(), keyOrIndex.end(),
                                           [](char c) { return c >= '0' && c <= '9'; })) {
        // Nine digits are at most 999999999, which fits even a 32-bit long, so stol cannot
        // overflow.
        long n = std::stol(std::string(keyOrIndex.substr(0, 9)));
        if (n >= 1 && n <= Count()) return static_cast<int>(n);
    }
    return 0;
}

void ImageList::SetImageSize(int w, int h) {
    if (w <= 0 || h <= 0) detail::InvalidValue(Name());
    imageWidth_ = w;
    imageHeight_ = h;
    NotifyChanged(Prop::Style);
}

// ---- CommonDialog ---------------------------------------------------------------------

CommonDialog::CommonDialog(std::string name, int index)
    : Control(Kind::CommonDialog, std::move(name), index) {}

void CommonDialog::ShowOpen() {
    Run(false);
}
void CommonDialog::ShowSave() {
    Run(true);
}

// Copies the properties into a request, lets the host show the dialog and takes the results back.
// On cancel the properties stay as they were, and CancelError decides whether that is an error or
// a quiet return.
void CommonDialog::Run(bool save) {
    FileDialogRequest r;
    r.save = save;
    r.title = DialogTitle;
    r.initDir = InitDir;
    r.filter = Filter;
    r.filterIndex = FilterIndex;
    r.fileName = FileName;
    r.defaultExt = DefaultExt;
    r.flags = Flags;
    bool chosen = false;
    {
        // The block ends the life of aside as soon as the dialog closes, before a cancel error is
        // raised or results are stored.
        detail::GestureAside aside;
        chosen = Host::Current().FileDialog(r);
    }
    if (!chosen) {
        if (CancelError) rt::Raise(kCancelError, "CommonDialog", "Cancel was selected.");
        return;
    }
    std::string path = r.fileName;
    size_t slash = path.find_last_of("/\\");
    std::string title = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string ext = DefaultExt;
    if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
    // The default extension is added only to a name without a dot, and only the part after the
    // last slash is looked at: with ".txt", "/v1.2/report" becomes "/v1.2/report.txt", while
    // "notes.md" stays. This holds for opening as well as saving.
    if (!ext.empty() && !title.empty() && title.find('.') == std::string::npos) {
        path += "." + ext;
        title += "." + ext;
    }
    FileName = path;
    FileTitle = title;
    FilterIndex = r.filterIndex;
}

}  // namespace forms
