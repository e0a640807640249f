// The view of a text box: a line editor, or a plain-text editor when multi-line; the
// caret and selection both ways, the clipboard keys.
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <tuple>

#include "convert.h"
#include "view_kinds.h"

namespace qtui {

using forms::Prop;

namespace {

// The model owns the text, caret and selection, and the editor mirrors them. Sync writes model to
// editor, while ReportSelection and the key handling send what the user did back through
// UserAction. A multi-line model text breaks lines with CR LF where the editor counts one
// character, so positions are converted each time they cross.
class TextBoxView : public KindView<forms::TextBox, QWidget> {
  public:
    using KindView::KindView;
    bool NativeMouse() const override { return true; }
    bool RaisesOwnClick() const override { return true; }

    // Repeats the report once the mouse is up; if the cursor signals have already delivered this
    // selection, ReportSelection finds no difference and does nothing.
    void AfterRelease() override { ReportSelection(); }

    // True hands the key to the editor, false keeps it away. The clipboard keys and Ctrl+A act on
    // the model here and still return false, otherwise the editor would carry them out a second
    // time on its own text.
    bool PassKeyToWidget(QKeyEvent& e) override {
        const auto mods =
            e.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        const bool ctrl = mods & Qt::ControlModifier;
        const bool shift = mods & Qt::ShiftModifier;
        const int key = e.key();
        const bool secret = !M().PasswordChar().empty();
        // With a password character set the key is swallowed and the clipboard stays as it was, so
        // the hidden text cannot be copied out.
        if (ctrl && !shift && (key == Qt::Key_C || key == Qt::Key_Insert)) {
            if (!secret) Copy();
            return false;
        }
        if ((ctrl && !shift && key == Qt::Key_V) || (shift && !ctrl && key == Qt::Key_Insert)) {
            QString text = QGuiApplication::clipboard()->text();
            if (M().MultiLine()) {
                // Going through bare LF first keeps existing pairs from doubling: "a\r\nb\nc"
                // becomes "a\nb\nc" and then "a\r\nb\r\nc". Replacing LF directly would turn the
                // first break into CR CR LF.
                text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
                text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
            }
            UserAction([this, text] { M().UserPaste(S(text)); });
            return false;
        }
        // A cut is a copy followed by pasting nothing over the selection, so Copy has to read the
        // selection first. In a locked or password box the key does nothing at all.
        if ((ctrl && !shift && key == Qt::Key_X) || (shift && !ctrl && key == Qt::Key_Delete)) {
            if (!secret && !M().Locked()) {
                Copy();
                UserAction([this] { M().UserPaste(""); });
            }
            return false;
        }
        if (ctrl && !shift && key == Qt::Key_A) {
            // The end of the editor's text is converted to a model position: for "a\r\nb" the
            // editor holds 3 characters, but the model has to select 4.
            const int len =
                FromEditorPos(M().Text(), static_cast<int>(EditorText().size()), M().MultiLine());
            UserAction([this, len] { M().UserSelect(0, len); });
            return false;
        }
        // Moves the model leaves to the editor: lines and pages of a multi-line box,
        // words and the ends of the text with Ctrl. The editor's new caret is then
        // reported back as the selection.
        const bool lineKey = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
                             key == Qt::Key_PageDown;
        const bool wordKey = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home ||
                             key == Qt::Key_End;
        // Shift is not tested, so Shift+Down or Ctrl+Shift+Left also reach the editor and extend
        // its selection. Up or PageDown in a single-line box falls through to false.
        if (!(mods & Qt::AltModifier) && ((lineKey && M().MultiLine()) || (ctrl && wordKey))) {
            return true;
        }
        return false;
    }

  protected:
    void SyncColors() override { SetPaletteColors(QPalette::Base, QPalette::Text, false); }

    // Records the mode it builds for, which Sync later compares with the model. One move can raise
    // both connected signals; the comparison in ReportSelection drops the repeat.
    QWidget* Make(QWidget* parent) override {
        multiLine_ = M().MultiLine();
        if (multiLine_) {
            auto* e = new QPlainTextEdit(parent);
            e->setTabChangesFocus(true);
            QObject::connect(e, &QPlainTextEdit::cursorPositionChanged,
                             [this] { ReportSelection(); });
            QObject::connect(e, &QPlainTextEdit::selectionChanged, [this] { ReportSelection(); });
            multi_ = e;
            line_ = nullptr;
            return e;
        }
        auto* e = new QLineEdit(parent);
        e->setDragEnabled(false);
        QObject::connect(e, &QLineEdit::cursorPositionChanged, [this] { ReportSelection(); });
        QObject::connect(e, &QLineEdit::selectionChanged, [this] { ReportSelection(); });
        line_ = e;
        // EditorText and ReportSelection look at multi_ first, so a pointer left from an earlier
        // multi-line editor would be used in place of the new line editor.
        multi_ = nullptr;
        return e;
    }

    void Sync(Prop p) override {
        // The two modes need different widget classes, so a change replaces the widget. Recreate
        // updates multiLine_ through Make and then syncs everything, which leaves nothing for this
        // call to do.
        if (M().MultiLine() != multiLine_) {
            Recreate();
            return;
        }
        const bool multi = multiLine_;
        const QString text = ToEditorText(M().Text(), multi);
        // Setting equal text again would still move the editor's caret and clear its undo history,
        // so it is written only when it differs.
        if (text != EditorText()) {
            if (multi) {
                multi_->setPlainText(text);
            } else {
                line_->setText(text);
            }
        }
        // Comes after the text, because a selection can only be placed within text the editor
        // already holds.
        if (p == Prop::Other || p == Prop::Text || p == Prop::Selection) ApplySelection();
        const bool border = M().BorderStyle() != forms::BorderStyle::None;
        if (multi) {
            multi_->setReadOnly(M().Locked());
            multi_->setFrameShape(border ? QFrame::StyledPanel : QFrame::NoFrame);
            const auto bars = M().ScrollBars();
            const bool vertical =
                bars == forms::ScrollBars::Vertical || bars == forms::ScrollBars::Both;
            const bool horizontal =
                bars == forms::ScrollBars::Horizontal || bars == forms::ScrollBars::Both;
            multi_->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn
                                                        : Qt::ScrollBarAlwaysOff);
            multi_->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn
                                                            : Qt::ScrollBarAlwaysOff);
            // Without a horizontal scroll bar the lines wrap at words.
            multi_->setLineWrapMode(horizontal ? QPlainTextEdit::NoWrap
                                               : QPlainTextEdit::WidgetWidth);
            // The present option is read, changed and stored back so that its other settings, such
            // as the wrapping chosen above, survive.
            QTextOption option = multi_->document()->defaultTextOption();
            option.setAlignment(AlignOf(M().Alignment()));
            multi_->document()->setDefaultTextOption(option);
        } else {
            line_->setReadOnly(M().Locked());
            line_->setFrame(border);
            // setAlignment replaces the vertical part too, so the centring is given again.
            line_->setAlignment(AlignOf(M().Alignment()) | Qt::AlignVCenter);
            line_->setEchoMode(M().PasswordChar().empty() ? QLineEdit::Normal
                                                          : QLineEdit::Password);
        }
    }

  private:
    QString EditorText() const {
        if (multi_) return multi_->toPlainText();
        return line_ ? line_->text() : QString();
    }

    void ApplySelection() {
        const bool multi = multiLine_;
        const std::string& text = M().Text();
        // Both ends are converted rather than the length: in "a\r\nb", start 1 and length 2 cover
        // the line break, giving editor positions 1 and 2.
        const int start = ToEditorPos(text, M().SelStart(), multi);
        const int end = ToEditorPos(text, M().SelStart() + M().SelLength(), multi);
        if (multi) {
            QTextCursor c = multi_->textCursor();
            // Also protects a selection the user extends leftwards: its ends match, so the caret
            // stays at the left, whereas the code below would put it at the right end.
            if (c.selectionStart() == start && c.selectionEnd() == end) return;
            c.setPosition(start);
            c.setPosition(end, QTextCursor::KeepAnchor);
            multi_->setTextCursor(c);
        } else {
            ShowLineSelection(*line_, start, end);
        }
    }

    // A caret or selection the user made in the editor (mouse, or the moves left to it).
    void ReportSelection() {
        // Writes made during a sync raise the same signals as the user's moves and must not return
        // to the model as user actions.
        if (syncing_ || !control_) return;
        int start = 0;
        int end = 0;
        if (multi_) {
            const QTextCursor c = multi_->textCursor();
            start = c.selectionStart();
            end = c.selectionEnd();
        } else if (line_) {
            std::tie(start, end) = LineSelection(*line_);
        }
        const std::string& text = M().Text();
        const int ms = FromEditorPos(text, start, multiLine_);
        const int me = FromEditorPos(text, end, multiLine_);
        if (ms == M().SelStart() && me - ms == M().SelLength()) return;
        UserAction([this, ms, me] { M().UserSelect(ms, me - ms); });
    }

    // Takes the model's selection, not the editor's. An empty one leaves the clipboard untouched.
    // Password boxes are ruled out by the callers.
    void Copy() {
        const std::string sel = M().SelText();
        if (sel.empty()) return;
        QString text = Q(sel);
        QGuiApplication::clipboard()->setText(text);
    }

    void Recreate() {
        QWidget* parent = widget_->parentWidget();
        // Read before hide(), which takes the focus away from the widget.
        const bool focused = widget_->hasFocus();
        widget_->hide();
        QWidget* old = widget_;
        // Deleted later because one of the old editor's own signals or events may still be running
        // further up the stack.
        old->deleteLater();
        widget_ = Make(parent);
        window_.Rebind(old, widget_, this);
        // The new widget starts with Qt's defaults, so the focus and mouse settings are applied
        // again before the model's state is written to it.
        RefuseOwnFocus(widget_);
        widget_->setAttribute(Qt::WA_NoMousePropagation);
        SyncAll();
        if (focused) widget_->setFocus(Qt::OtherFocusReason);
    }

    // The mode the current editor was built for, which may lag behind the model until the next
    // Sync.
    bool multiLine_ = false;
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* multi_ = nullptr;
};

}  // namespace

std::unique_ptr<ControlView> MakeTextBoxView(FormWindow& window, forms::Control& control) {
    return std::make_unique<TextBoxView>(window, control);
}

}  // namespace qtui
