// The views of the combo box and the list boxes (and file list boxes).
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

#include "convert.h"
#include "view_kinds.h"
#include "widgets.h"

namespace qtui {

using forms::Prop;

namespace {

// Keeps a ComboWidget and its model in step. Sync and the row methods carry model changes to the
// widget; the connected signals and ReportSelection carry user changes back, and they do nothing
// while syncing_ is set, so the view's own updates are not taken for input.
class ComboBoxView : public RowsView<forms::ComboBox, ComboWidget> {
  public:
    using RowsView::RowsView;
    bool NativeMouse() const override { return true; }

    void AfterRelease() override { ReportSelection(); }

    bool PassKeyToWidget(QKeyEvent& e) override {
        // F4 and Alt+Down drop the list down; in a drop-down list the arrows choose.
        if (e.key() == Qt::Key_F4 ||
            (e.key() == Qt::Key_Down && (e.modifiers() & Qt::AltModifier))) {
            W()->showPopup();
            return false;
        }
        // The target row is worked out from the model's ListIndex and clamped to the list. With
        // three rows and row 2 chosen, Down gives min(2, 3) = 2, which is no change and raises no
        // action. With nothing chosen (-1), Up and Down both lead to row 0.
        if (M().Style() == forms::ComboStyle::DropDownList && !M().Locked()) {
            const int n = M().ListCount();
            int i = M().ListIndex();
            switch (e.key()) {
                case Qt::Key_Up:
                    i = std::max(0, i - 1);
                    break;
                case Qt::Key_Down:
                    i = std::min(n - 1, i + 1);
                    break;
                case Qt::Key_Home:
                    i = 0;
                    break;
                case Qt::Key_End:
                    i = n - 1;
                    break;
                default:
                    return false;
            }
            // The n > 0 test matters for an empty list, where Home would otherwise ask for row 0,
            // which does not exist.
            if (n > 0 && i != M().ListIndex()) UserAction([this, i] { M().UserSelectItem(i); });
            return false;
        }
        // In the edit part, moves by word and Ctrl+Home/End go to the line editor;
        // its new caret comes back as the selection.
        const bool wordKey = e.key() == Qt::Key_Left || e.key() == Qt::Key_Right ||
                             e.key() == Qt::Key_Home || e.key() == Qt::Key_End;
        return wordKey && (e.modifiers() & Qt::ControlModifier) &&
               !(e.modifiers() & Qt::AltModifier);
    }

  protected:
    void InsertRow(int pos) override { W()->insertItem(pos, Q(M().List(pos))); }
    void RemoveRow(int pos) override { W()->removeItem(pos); }
    void UpdateRow(int pos) override { W()->setItemText(pos, Q(M().List(pos))); }
    void SyncColors() override { SetPaletteColors(QPalette::Base, QPalette::Text, false); }

    QWidget* Make(QWidget* parent) override {
        auto* c = new ComboWidget(parent, [this] {
            // The model decides whether the list may drop. control_ is tested again after the call
            // because code run by UserDropDown can take the control away, and the list must then
            // stay closed.
            if (!control_ || M().Locked()) return false;
            bool dropped = false;
            Guarded([&] { dropped = M().UserDropDown(); });
            return dropped && control_ != nullptr;
        });
        QObject::connect(c, &QComboBox::activated, [this](int i) {
            if (!syncing_ && control_) UserAction([this, i] { M().UserSelectItem(i); });
        });
        return c;
    }

    void Sync(Prop p) override {
        const bool editable = M().Style() != forms::ComboStyle::DropDownList;
        // Switching to editable makes Qt create a new line editor, and switching back deletes it.
        // The editor's settings and connections are therefore made here, once for each new editor,
        // and go away with it.
        if (W()->isEditable() != editable) {
            W()->setEditable(editable);
            if (editable) {
                RefuseOwnFocus(W());
                QLineEdit* edit = W()->lineEdit();
                edit->setDragEnabled(false);
                // Both signals are needed: a caret move without a selection raises only the first,
                // and a selection can change in ways the second reports. ReportSelection drops the
                // repeats.
                QObject::connect(edit, &QLineEdit::cursorPositionChanged,
                                 [this] { ReportSelection(); });
                QObject::connect(edit, &QLineEdit::selectionChanged, [this] { ReportSelection(); });
            }
        }
        if (p == Prop::Other || p == Prop::Items || W()->count() != M().ListCount()) Rebuild();
        SyncSelection();
        if (editable) W()->lineEdit()->setReadOnly(M().Locked());
    }

  private:
    void Rebuild() override {
        // Clearing the rows and adding the first one both move Qt's current index, and in an
        // editable box the text with it, so SyncSelection has to run last to restore the model's
        // state.
        W()->clear();
        for (int i = 0; i < M().ListCount(); ++i) W()->addItem(Q(M().List(i)));
        SyncSelection();
    }
    void SyncSelection() override {
        // The order counts. Setting the index copies that row's text into the editor, so the
        // model's text is put back after it; setText in turn moves the caret, so the selection
        // comes last.
        if (W()->currentIndex() != M().ListIndex()) W()->setCurrentIndex(M().ListIndex());
        QLineEdit* edit = W()->isEditable() ? W()->lineEdit() : nullptr;
        if (!edit) return;
        if (edit->text() != Q(M().Text())) edit->setText(Q(M().Text()));
        const std::string& text = M().Text();
        ShowLineSelection(*edit, ToEditorPos(text, M().SelStart(), false),
                          ToEditorPos(text, M().SelStart() + M().SelLength(), false));
    }

    // A caret or selection the user made in the edit part (mouse, or a word move).
    // Reported as it is, without re-reading the list, so a drag goes on undisturbed.
    void ReportSelection() {
        if (syncing_ || !control_ || !W()->isEditable()) return;
        QLineEdit* edit = W()->lineEdit();
        const std::string& text = M().Text();
        // Positions are only meaningful while both sides hold the same text, since the conversion
        // below is made against the model's string.
        if (edit->text() != Q(text)) return;  // Qt is still filling in a row's text
        const auto [start, end] = LineSelection(*edit);
        const int ms = FromEditorPos(text, start, false);
        const int me = FromEditorPos(text, end, false);
        // An editor range of 2 to 5 in plain ASCII text becomes start 2 and length 3. If the model
        // already has these values there is nothing to report, which also ends the echo when both
        // editor signals fire for one move.
        if (ms == M().SelStart() && me - ms == M().SelLength()) return;
        Guarded([this, ms, me] { M().UserSelect(ms, me - ms); });
    }
};

// List boxes and file list boxes: rows of text, ticks in a list with tick boxes.
class ListBoxView : public RowsView<forms::ListControl, QListWidget> {
  public:
    using RowsView::RowsView;
    bool NativeMouse() const override { return true; }

    bool PassKeyToWidget(QKeyEvent& e) override {
        // Up, Down, Home, End, Page Up and Page Down move the current row.
        switch (e.key()) {
            // Qt moves the current row for these keys, and the currentRowChanged handler in Make
            // then tells the model.
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Home:
            case Qt::Key_End:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                return true;
            case Qt::Key_Space:
                // Space is carried out on the model and kept from the widget, whose own handling
                // would toggle the tick a second time.
                if (Box() && Box()->Style() == forms::ListBoxStyle::Checkbox &&
                    M().ListIndex() >= 0) {
                    const int i = M().ListIndex();
                    UserAction([this, i] { Box()->UserToggleCheck(i); });
                }
                return false;
            default:
                return false;
        }
    }
    void AfterRelease() override {
        if (control_) Resync();
    }

  protected:
    void InsertRow(int pos) override { W()->insertItem(pos, MakeRow(pos)); }
    // takeItem gives up ownership of the row, so it must be deleted here. A position without a row
    // gives null, which delete accepts.
    void RemoveRow(int pos) override { delete W()->takeItem(pos); }
    void UpdateRow(int pos) override {
        if (QListWidgetItem* row = W()->item(pos)) FillRow(*row, pos);
    }
    forms::ListBox* Box() const {
        // Null for a file list box, so callers use it both as a type test and as access to ticks
        // and multiple selection. It reads control_ untested, which is why the signal handlers
        // check control_ first.
        return control_->GetKind() == forms::Kind::ListBox ? static_cast<forms::ListBox*>(control_)
                                                           : nullptr;
    }
    void SyncColors() override { SetPaletteColors(QPalette::Base, QPalette::Text, false); }

    QWidget* Make(QWidget* parent) override {
        auto* w = new QListWidget(parent);
        w->setUniformItemSizes(true);
        QObject::connect(w, &QListWidget::itemClicked, [this](QListWidgetItem* item) {
            if (syncing_ || !control_) return;
            // The handlers pass on the row number, not the item pointer, because a Rebuild during
            // the action deletes the items.
            const int row = W()->row(item);
            UserAction([this, row] { M().UserSelectItem(row); });
        });
        QObject::connect(w, &QListWidget::itemDoubleClicked, [this](QListWidgetItem* item) {
            if (syncing_ || !control_) return;
            const int row = W()->row(item);
            UserAction([this, row] { M().UserDblClickItem(row); });
        });
        QObject::connect(w, &QListWidget::currentRowChanged, [this](int row) {
            // Row -1 means that no row is current, as after clear(), and is not a choice by the
            // user.
            if (syncing_ || !control_ || row < 0 || row == M().ListIndex()) return;
            UserAction([this, row] { M().UserSelectItem(row); });
        });
        QObject::connect(w, &QListWidget::itemChanged, [this](QListWidgetItem* item) {
            if (syncing_ || !control_ || !Box()) return;
            const int row = W()->row(item);
            const bool ticked = item->checkState() == Qt::Checked;
            // itemChanged also fires for text and other data. UserToggleCheck flips the state, so
            // it may run only when the widget's tick really differs from the model's.
            if (row >= 0 && ticked != Box()->Selected(row)) {
                UserAction([this, row] { Box()->UserToggleCheck(row); });
            }
        });
        return w;
    }

    void Sync(Prop p) override {
        if (Box()) {
            switch (Box()->MultiSelect()) {
                case forms::MultiSelect::Simple:
                    W()->setSelectionMode(QAbstractItemView::MultiSelection);
                    break;
                case forms::MultiSelect::Extended:
                    W()->setSelectionMode(QAbstractItemView::ExtendedSelection);
                    break;
                default:
                    W()->setSelectionMode(QAbstractItemView::SingleSelection);
                    break;
            }
        }
        // A style change needs new rows because tick boxes are set up in FillRow; SyncSelection
        // only updates their state.
        if (p == Prop::Other || p == Prop::Items || p == Prop::Style ||
            W()->count() != M().ListCount()) {
            Rebuild();
        } else {
            SyncSelection();
        }
    }

  private:
    bool Ticks() const { return Box() && Box()->Style() == forms::ListBoxStyle::Checkbox; }

    QListWidgetItem* MakeRow(int i) {
        auto* row = new QListWidgetItem();
        FillRow(*row, i);
        return row;
    }
    void FillRow(QListWidgetItem& row, int i) {
        row.setText(Q(M().List(i)));
        if (Ticks()) {
            row.setFlags(row.flags() | Qt::ItemIsUserCheckable);
            row.setCheckState(Box()->Selected(i) ? Qt::Checked : Qt::Unchecked);
        }
    }
    void Rebuild() override {
        W()->clear();
        for (int i = 0; i < M().ListCount(); ++i) W()->addItem(MakeRow(i));
        SyncSelection();
    }
    void SyncSelection() override {
        const bool multi = Box() && Box()->MultiSelect() != forms::MultiSelect::None;
        // Both counts bound the loop, since the widget and the model can differ in length while
        // rows are being added or removed.
        for (int i = 0; i < W()->count() && i < M().ListCount(); ++i) {
            QListWidgetItem* row = W()->item(i);
            if (Ticks()) {
                const Qt::CheckState s = Box()->Selected(i) ? Qt::Checked : Qt::Unchecked;
                if (row->checkState() != s) row->setCheckState(s);
            }
            // Without multiple selection the one selected row is ListIndex; with it, each row has
            // its own Selected flag. In a list with tick boxes that same flag also drives the
            // tick.
            const bool selected = multi ? Box()->Selected(i) : i == M().ListIndex();
            if (row->isSelected() != selected) row->setSelected(selected);
        }
        if (W()->currentRow() != M().ListIndex()) {
            // With multiple selection, NoUpdate moves the current row without disturbing the
            // selection set in the loop above. ClearAndSelect would reduce it to one row.
            W()->setCurrentRow(M().ListIndex(), multi ? QItemSelectionModel::NoUpdate
                                                      : QItemSelectionModel::ClearAndSelect);
        }
        if (QListWidgetItem* cur = W()->currentItem()) W()->scrollToItem(cur);
    }
};

}  // namespace

std::unique_ptr<ControlView> MakeComboBoxView(FormWindow& window, forms::Control& control) {
    return std::make_unique<ComboBoxView>(window, control);
}

// One view class serves both kinds of list; Box() tells them apart at run time. The caller owns
// the returned view.
std::unique_ptr<ControlView> MakeListBoxView(FormWindow& window, forms::Control& control) {
    return std::make_unique<ListBoxView>(window, control);
}

}  // namespace qtui
