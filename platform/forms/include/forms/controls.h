#pragma once
// The simple controls of the form model: label, text box, buttons, check and
// option boxes, containers, pictures, combo and list boxes, progress bar, timer,
// image list, file list box and the common file dialog. List view, tab strip,
// status bar and month calendar have headers of their own.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "forms/control.h"

namespace forms {

// Border styles of controls.
enum class BorderStyle : int { None = 0, FixedSingle = 1 };

class Label : public Control {
  public:
    Label(std::string name, int index = -1);
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string v);
    forms::Alignment Alignment() const { return align_; }
    void SetAlignment(forms::Alignment a);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v);
    bool Transparent() const { return transparent_; }  // BackStyle 0
    void SetTransparent(bool v);
    forms::BorderStyle BorderStyle() const { return border_; }
    void SetBorderStyle(forms::BorderStyle b);

  private:
    std::string caption_;
    forms::Alignment align_ = forms::Alignment::Left;
    bool autoSize_ = false;
    bool wordWrap_ = false;
    bool transparent_ = false;
    forms::BorderStyle border_ = forms::BorderStyle::None;
};

enum class ScrollBars : int { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };

namespace detail {
// The caret and selection of an edit field (a text box, the edit part of a combo
// box), in characters: the selection runs from start for length characters, and
// the caret is at one of its ends. Changes return true when the selection changed.
class EditSelection {
  public:
    int Start() const { return start_; }
    int Length() const { return length_; }
    std::string Selected(const std::string& text) const;
    // A caret at `at` (kept to the text) with nothing selected.
    bool Collapse(int at, const std::string& text);
    // The selection from start (kept to the text), the caret at its end.
    bool Select(int start, int length, const std::string& text);
    // A key going down: Home, End, Left and Right move the caret (Shift extends the
    // selection from its anchor); Delete, unless locked, selects what it deletes.
    // Ctrl+Left and Ctrl+Right (word moves) are left to the host.
    enum class Key { Other, Moved, Delete };
    Key KeyDown(int keyCode, int shiftState, bool locked, const std::string& text);
    // Backspace selects what it deletes; false when there is nothing before the caret.
    bool Backspace();
    // The text with the selection replaced by `with`, of which at most `room`
    // characters are kept (-1: all); the caret goes after what was inserted.
    std::string Replace(const std::string& text, std::string_view with, long room = -1);

  private:
    int start_ = 0;
    int length_ = 0;
    bool caretAtStart_ = false;
};
}  // namespace detail

// Text positions and lengths count characters. Setting Text by code is not cut
// to MaxLength (the limit applies to what is typed or pasted, as on the platform).
class TextBox : public Control {
  public:
    TextBox(std::string name, int index = -1);
    bool TakesFocus() const override { return true; }

    const std::string& Text() const { return text_; }
    // Raises Change when the text differs. The caret goes to the start.
    void SetText(std::string v);
    bool MultiLine() const { return multiLine_; }
    void SetMultiLine(bool v);
    bool Locked() const { return locked_; }
    void SetLocked(bool v);
    forms::ScrollBars ScrollBars() const { return scrollBars_; }
    void SetScrollBars(forms::ScrollBars s);
    const std::string& PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(std::string v);          // first character kept; "" for none
    int MaxLength() const { return maxLength_; }  // 0: no limit
    void SetMaxLength(int v);
    forms::Alignment Alignment() const { return align_; }
    void SetAlignment(forms::Alignment a);
    forms::BorderStyle BorderStyle() const { return border_; }
    void SetBorderStyle(forms::BorderStyle b);

    int SelStart() const { return sel_.Start(); }
    void SetSelStart(int v);  // clamped to the text; the selection length becomes 0
    int SelLength() const { return sel_.Length(); }
    void SetSelLength(int v);  // clamped to the text after SelStart
    std::string SelText() const { return sel_.Selected(text_); }
    void SetSelText(std::string_view v);  // replaces the selection; caret after it

    Event<> OnChange;

    // Typing: a printable code replaces the selection (the limit and Locked
    // respected), 8 (Backspace) deletes, 13 in a multi-line box starts a new line.
    void HandleKeyPress(int& keyAscii) override;
    // Delete, Home, End, Left and Right (with Shift to select) act on the text;
    // moves by word (Ctrl+Left, Ctrl+Right) and by line are left to the host.
    void HandleKeyDown(int& keyCode, int& shiftState) override;
    // Pasting or dropping text: inserted at the selection without key events.
    void UserPaste(std::string_view text);
    // The host reports a selection the user made with the mouse or keys it handles.
    void UserSelect(int start, int length);

  private:
    void ReplaceSelection(std::string_view with, bool userLimit);
    std::string text_;
    bool multiLine_ = false;
    bool locked_ = false;
    forms::ScrollBars scrollBars_ = forms::ScrollBars::None;
    std::string passwordChar_;
    int maxLength_ = 0;
    forms::Alignment align_ = forms::Alignment::Left;
    forms::BorderStyle border_ = forms::BorderStyle::FixedSingle;
    detail::EditSelection sel_;
};

class CommandButton : public Control {
  public:
    CommandButton(std::string name, int index = -1);
    bool TakesFocus() const override { return true; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string v);
    // The default button is pressed by Enter and the cancel button by Escape; one
    // of each per form (setting it on one clears it on the others).
    bool Default() const { return default_; }
    void SetDefault(bool v);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool v);
    bool Graphical() const { return graphical_; }  // Style 1
    void SetGraphical(bool v);
    const forms::Picture& Picture() const { return picture_; }
    void SetPicture(forms::Picture p);
    const forms::Picture& DisabledPicture() const { return disabledPicture_; }
    void SetDisabledPicture(forms::Picture p);
    const forms::Picture& DownPicture() const { return downPicture_; }
    void SetDownPicture(forms::Picture p);
    Color MaskColor() const { return maskColor_; }
    void SetMaskColor(Color c);
    bool UseMaskColor() const { return useMaskColor_; }
    void SetUseMaskColor(bool v);
    // Value = True by code: raises Click without moving the focus.
    void SetValue(bool v);
    // The user presses the button (click, Enter as default, Escape as cancel).
    bool Press() { return UserClick(); }

  private:
    std::string caption_;
    bool default_ = false;
    bool cancel_ = false;
    bool graphical_ = false;
    forms::Picture picture_, disabledPicture_, downPicture_;
    Color maskColor_ = color::Grey;
    bool useMaskColor_ = false;
};

// Check box values.
namespace check {
inline constexpr int Unchecked = 0;
inline constexpr int Checked = 1;
inline constexpr int Grayed = 2;
}  // namespace check

class CheckBox : public Control {
  public:
    CheckBox(std::string name, int index = -1);
    bool TakesFocus() const override { return true; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string v);
    int Value() const { return value_; }
    // A change raises Click, by code as by the user. Raises 380 outside 0..2.
    void SetValue(int v);
    forms::Alignment Alignment() const { return align_; }
    void SetAlignment(forms::Alignment a);

  protected:
    bool ClickAction() override;  // toggles; the Value change raises Click

  private:
    std::string caption_;
    int value_ = check::Unchecked;
    forms::Alignment align_ = forms::Alignment::Left;
};

// Option buttons in one container (the form, a frame, a picture box or one page of a
// tab strip) form a group: one of them is on.
class OptionButton : public Control {
  public:
    OptionButton(std::string name, int index = -1);
    bool TakesFocus() const override { return true; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string v);
    bool Value() const { return value_; }
    // Turning it on turns the others of its group off and raises its Click, by code
    // as by the user; turning it off raises nothing.
    void SetValue(bool v);

  protected:
    bool ClickAction() override;

  private:
    std::string caption_;
    bool value_ = false;
};

class Frame : public Control {
  public:
    Frame(std::string name, int index = -1);
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string v);
    forms::BorderStyle BorderStyle() const { return border_; }
    void SetBorderStyle(forms::BorderStyle b);

  private:
    std::string caption_;
    forms::BorderStyle border_ = forms::BorderStyle::FixedSingle;
};

// A picture box, used as a panel that holds other controls or shows a picture.
// It does not take the focus.
class PictureBox : public Control {
  public:
    PictureBox(std::string name, int index = -1);
    const forms::Picture& Picture() const { return picture_; }
    void SetPicture(forms::Picture p);
    forms::BorderStyle BorderStyle() const { return border_; }
    void SetBorderStyle(forms::BorderStyle b);
    bool AutoRedraw() const { return autoRedraw_; }
    void SetAutoRedraw(bool v);

  private:
    forms::Picture picture_;
    forms::BorderStyle border_ = forms::BorderStyle::FixedSingle;
    bool autoRedraw_ = false;
};

class Image : public Control {
  public:
    Image(std::string name, int index = -1);
    const forms::Picture& Picture() const { return picture_; }
    void SetPicture(forms::Picture p);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool v);
    forms::BorderStyle BorderStyle() const { return border_; }
    void SetBorderStyle(forms::BorderStyle b);

  private:
    forms::Picture picture_;
    bool stretch_ = false;
    forms::BorderStyle border_ = forms::BorderStyle::None;
};

// What combo and list boxes share: rows of text with a number each (ItemData),
// positions from 0, ListIndex -1 for none. Sorted lists keep their rows in
// case-insensitive order as rows are added.
class ListControl : public Control {
  public:
    int ListCount() const { return static_cast<int>(items_.size()); }
    // Raises 381 (invalid property array index) outside the list.
    const std::string& List(int i) const;
    void SetList(int i, std::string text);
    long ItemData(int i) const;
    void SetItemData(int i, long v);
    // Adds a row at the given position (at the end, or in order when sorted, for -1);
    // raises 5 for a position outside 0..ListCount.
    void AddItem(std::string text, int position = -1);
    void RemoveItem(int i);  // raises 5 outside the list
    void Clear();
    int NewIndex() const { return newIndex_; }  // position of the row last added
    bool Sorted() const { return sorted_; }
    void SetSorted(bool v);
    int ListIndex() const { return listIndex_; }
    // A change raises Click (by code as by the user); raises 380 outside -1..ListCount-1.
    void SetListIndex(int i);
    // The first row whose text equals text, ignoring case; -1 when none.
    int FindExact(std::string_view text) const;

    // The user picks a row: focus first (with validation), then ListIndex.
    bool UserSelectItem(int i);
    bool UserDblClickItem(int i);

  protected:
    ListControl(Kind kind, std::string name, int index);
    struct Row {
        std::string text;
        long data = 0;
        bool selected = false;
    };
    std::vector<Row> items_;
    int listIndex_ = -1;
    virtual void ListIndexChanged() {}
    void CheckIndex(int i, long err) const;

  private:
    int newIndex_ = -1;
    bool sorted_ = false;
};

enum class ComboStyle : int { DropDownCombo = 0, Simple = 1, DropDownList = 2 };

class ComboBox : public ListControl {
  public:
    ComboBox(std::string name, int index = -1);
    bool TakesFocus() const override { return true; }
    ComboStyle Style() const { return style_; }
    void SetStyle(ComboStyle s);
    // The edit text; in a drop-down list, the text of the selected row.
    const std::string& Text() const { return text_; }
    // In a drop-down list the text must be one of the rows (else 383, read-only).
    // The caret goes to the start; choosing a row selects its whole text.
    void SetText(std::string v);
    bool Locked() const { return locked_; }
    void SetLocked(bool v);

    // The caret and selection of the edit part, in characters, as on a text box.
    int SelStart() const { return sel_.Start(); }
    void SetSelStart(int v);  // clamped to the text; the selection length becomes 0
    int SelLength() const { return sel_.Length(); }
    void SetSelLength(int v);  // clamped to the text after SelStart
    std::string SelText() const { return sel_.Selected(text_); }
    // Replaces the selection; caret after it. A drop-down list raises 383.
    void SetSelText(std::string_view v);

    Event<> OnChange;  // the edit text changed (not in a drop-down list)
    Event<> OnDropDown;

    // Typing into the edit part: a printable code replaces the selection, 8
    // (Backspace) deletes; in a drop-down list a letter picks the next row with it.
    void HandleKeyPress(int& keyAscii) override;
    // In the edit part, Delete, Home, End, Left and Right (with Shift to select).
    void HandleKeyDown(int& keyCode, int& shiftState) override;
    bool UserDropDown();
    // The host reports a caret or selection the user made in the edit part.
    void UserSelect(int start, int length);

  protected:
    void ListIndexChanged() override;

  private:
    void SetTextInternal(std::string v, bool raiseChange, detail::EditSelection sel);
    void ReplaceSelection(std::string_view with);
    ComboStyle style_ = ComboStyle::DropDownCombo;
    std::string text_;
    bool locked_ = false;
    detail::EditSelection sel_;
};

enum class ListBoxStyle : int { Standard = 0, Checkbox = 1 };
enum class MultiSelect : int { None = 0, Simple = 1, Extended = 2 };

// In a list box with tick boxes, Selected(i) is the tick of row i.
class ListBox : public ListControl {
  public:
    ListBox(std::string name, int index = -1);
    bool TakesFocus() const override { return true; }
    ListBoxStyle Style() const { return style_; }
    void SetStyle(ListBoxStyle s);
    forms::MultiSelect MultiSelect() const { return multi_; }
    void SetMultiSelect(forms::MultiSelect m);
    bool Selected(int i) const;
    // Single selection without tick boxes: selecting a row makes it the ListIndex.
    // With tick boxes a change raises ItemCheck.
    void SetSelected(int i, bool v);
    int SelCount() const;
    const std::string& Text() const;  // the text of the ListIndex row, "" for none

    Event<int> OnItemCheck;  // the row whose tick changed

    // The user ticks or clears the box of a row (list with tick boxes).
    bool UserToggleCheck(int i);

  protected:
    void ListIndexChanged() override;

  private:
    ListBoxStyle style_ = ListBoxStyle::Standard;
    forms::MultiSelect multi_ = forms::MultiSelect::None;
};

class ProgressBar : public Control {
  public:
    ProgressBar(std::string name, int index = -1);
    int Min() const { return min_; }
    void SetMin(int v);  // raises 380 when not below Max
    int Max() const { return max_; }
    void SetMax(int v);  // raises 380 when not above Min
    int Value() const { return value_; }
    void SetValue(int v);  // raises 380 outside Min..Max

  private:
    int min_ = 0;
    int max_ = 100;
    int value_ = 0;
};

// A timer runs while its form is loaded, it is enabled and its interval is above
// 0; the host raises its Timer event every interval (the scripted host when a test
// fires it). Changes reach the host through Host::TimerChanged.
class Timer : public Control {
  public:
    Timer(std::string name, int index = -1);
    int Interval() const { return interval_; }  // milliseconds
    void SetInterval(int ms);                   // raises 380 outside 0..65535
    bool IsRunning() const;
    Event<> OnTimer;
    void RaiseTimer();  // raises Timer when running

  protected:
    void StateChanged() override;

  private:
    int interval_ = 0;
};

// Images by 1-based index or by key, for list views.
class ImageList : public Control {
  public:
    ImageList(std::string name, int index = -1);
    int Add(forms::Picture picture, std::string key = {});  // returns its index
    int Count() const { return static_cast<int>(images_.size()); }
    const forms::Picture& Picture(int index) const;  // raises 35600 outside
    // The index of a key, or of a numeric text naming an index; 0 when none.
    int IndexOf(std::string_view keyOrIndex) const;
    int ImageWidth() const { return imageWidth_; }  // pixels
    int ImageHeight() const { return imageHeight_; }
    void SetImageSize(int w, int h);

  private:
    struct Entry {
        forms::Picture picture;
        std::string key;
    };
    std::vector<Entry> images_;
    int imageWidth_ = 16;
    int imageHeight_ = 16;
};

// The names of the files of a folder that match a pattern, as a list box shows
// them: ordinary files only, sorted ignoring case. Pattern "*.txt;*.log" matches
// either, ignoring case.
class FileListBox : public ListControl {
  public:
    FileListBox(std::string name, int index = -1);
    bool TakesFocus() const override { return true; }
    const std::string& Path() const { return path_; }
    // Reads the folder; raises path not found (76) when it is no folder.
    void SetPath(std::string folder);
    const std::string& Pattern() const { return pattern_; }
    void SetPattern(std::string p);       // reads the folder again when a path is set
    const std::string& FileName() const;  // the ListIndex row, "" for none
    void Refresh();

  private:
    std::string path_;
    std::string pattern_ = "*.*";
};

// Flags of the file dialog (those the program sets).
namespace ofn {
inline constexpr long OverwritePrompt = 0x2;
inline constexpr long HideReadOnly = 0x4;
inline constexpr long NoChangeDir = 0x8;
inline constexpr long PathMustExist = 0x800;
inline constexpr long FileMustExist = 0x1000;
inline constexpr long Explorer = 0x80000;
}  // namespace ofn

// Error number of a cancelled dialog when CancelError is on.
inline constexpr long kCancelError = 32755;

// The open and save dialogs. A cancel with CancelError on raises 32755; without
// it, leaves FileName as it was. A name chosen without an extension gets
// DefaultExt.
class CommonDialog : public Control {
  public:
    CommonDialog(std::string name, int index = -1);
    std::string DialogTitle, InitDir, Filter, FileName, FileTitle, DefaultExt;
    int FilterIndex = 1;
    long Flags = 0;
    bool CancelError = false;
    void ShowOpen();
    void ShowSave();

  private:
    void Run(bool save);
};

}  // namespace forms
