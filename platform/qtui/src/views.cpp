// The view of each kind of control: which widget shows it, how its properties reach
// the widget, and which of the widget's signals are the user's gestures.
#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTreeWidget>

#include <tuple>
#include <type_traits>
#include <utility>

#include "convert.h"
#include "fonts.h"
#include "host_impl.h"
#include "keys.h"
#include "qtui/extension.h"
#include "widgets.h"

namespace qtui {

using forms::Prop;

// ---- The common part of every view ----------------------------------------------------

ControlView::ControlView(FormWindow& window, forms::Control& control)
    : window_(window), control_(&control) {
    control.AddObserver(this);
}

ControlView::~ControlView() {
    if (control_) control_->RemoveObserver(this);
}

namespace {

// The model decides where the focus goes, so Qt must never move it on its own (by
// Tab or a click): every part of every control's widget refuses the focus, and the
// host gives it explicitly.
void RefuseOwnFocus(QWidget* w) {
    w->setFocusPolicy(Qt::NoFocus);
    w->setContextMenuPolicy(Qt::PreventContextMenu);
    w->setAcceptDrops(false);
    for (QWidget* child : w->findChildren<QWidget*>()) {
        child->setFocusPolicy(Qt::NoFocus);
        child->setContextMenuPolicy(Qt::PreventContextMenu);
        child->setAcceptDrops(false);
    }
}

Qt::CursorShape CursorOf(forms::MousePointer p) {
    switch (p) {
        case forms::MousePointer::Cross:
            return Qt::CrossCursor;
        case forms::MousePointer::IBeam:
            return Qt::IBeamCursor;
        case forms::MousePointer::Hourglass:
            return Qt::WaitCursor;
        default:
            return Qt::ArrowCursor;
    }
}

Qt::Alignment AlignOf(forms::Alignment a) {
    switch (a) {
        case forms::Alignment::Right:
            return Qt::AlignRight;
        case forms::Alignment::Center:
            return Qt::AlignHCenter;
        default:
            return Qt::AlignLeft;
    }
}

QDate ToQDate(const rt::Date& d) {
    return QDate(d.Year(), d.Month(), d.Day());
}
rt::Date FromQDate(const QDate& d) {
    return rt::Date(d.year(), d.month(), d.day());
}

// The caret or selection of a line editor, as editor positions [start, end).
std::pair<int, int> LineSelection(const QLineEdit& e) {
    const int start = e.hasSelectedText() ? e.selectionStart() : e.cursorPosition();
    return {start, e.hasSelectedText() ? e.selectionEnd() : start};
}

// Shows the selection [start, end) (editor positions) in a line editor.
void ShowLineSelection(QLineEdit& e, int start, int end) {
    if (LineSelection(e) == std::pair(start, end)) return;
    if (end > start) {
        e.setSelection(start, end - start);
    } else {
        e.setCursorPosition(start);
    }
}

bool OnCurrentPage(const forms::Control& c) {
    const forms::Control* box = c.Container();
    if (c.Page() < 0 || !box || box->GetKind() != forms::Kind::TabStrip) return true;
    return static_cast<const forms::TabStrip*>(box)->Tab() == c.Page();
}

}  // namespace

void ControlView::Create(QWidget* parent) {
    widget_ = Make(parent);
    if (!widget_) return;
    if (!OwnsInput()) RefuseOwnFocus(widget_);
    // A press stops at the control: the frame around a button never hears it.
    widget_->setAttribute(Qt::WA_NoMousePropagation);
    SyncAll();
}

void ControlView::SyncGeometry() {
    if (!widget_ || !control_) return;
    // Placed by its position on the form, relative to the container's widget.
    QRect r = PxRect(control_->FormBounds());
    if (const forms::Control* box = control_->Container()) {
        r.translate(-PxRect(box->FormBounds()).topLeft());
    }
    widget_->setGeometry(r);
    for (forms::Control* child : control_->Children()) {
        if (ControlView* v = window_.ViewOf(child)) v->SyncGeometry();
    }
}

void ControlView::SyncVisible() {
    if (!widget_ || !control_) return;
    widget_->setVisible(control_->Visible() && OnCurrentPage(*control_));
}

void ControlView::SetPaletteColors(QPalette::ColorRole back, QPalette::ColorRole fore, bool fill) {
    QPalette pal = widget_->palette();
    // Disabled controls keep the style's grey text, as the platform drew them.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, back, ToQColor(control_->BackColor()));
        pal.setColor(group, fore, ToQColor(control_->ForeColor()));
    }
    pal.setColor(QPalette::Disabled, back, ToQColor(control_->BackColor()));
    widget_->setPalette(pal);
    widget_->setAutoFillBackground(fill);
}

void ControlView::SyncColors() {
    SetPaletteColors(QPalette::Window, QPalette::WindowText, true);
}

void ControlView::SyncAll() {
    if (!widget_ || !control_) return;
    SyncScope scope(*this);
    SyncGeometry();
    widget_->setEnabled(control_->Enabled());
    widget_->setToolTip(PlainToolTip(control_->ToolTipText()));
    widget_->setFont(MakeFont(control_->Font()));
    SyncPointer();
    SyncColors();
    Sync(Prop::Other);
    SyncVisible();
}

void ControlView::PropertyChanged(forms::Control&, Prop p) {
    if (!widget_ || !control_) return;
    SyncScope scope(*this);
    switch (p) {
        case Prop::Geometry:
            SyncGeometry();
            break;
        case Prop::Visible:
            SyncVisible();
            break;
        case Prop::Enabled:
            widget_->setEnabled(control_->Enabled());
            break;
        case Prop::ToolTipText:
            widget_->setToolTip(PlainToolTip(control_->ToolTipText()));
            break;
        case Prop::Font:
            widget_->setFont(MakeFont(control_->Font()));
            Sync(p);
            break;
        case Prop::MousePointer:
            SyncPointer();
            break;
        case Prop::ForeColor:
        case Prop::BackColor:
            SyncColors();
            break;
        case Prop::Tag:
        case Prop::TabIndex:
        case Prop::TabStop:
            break;
        default:
            Sync(p);
            break;
    }
}

void ControlView::ControlDestroyed(forms::Control& c) {
    control_ = nullptr;
    if (widget_) widget_->hide();
    window_.Retire(&c);  // last: may hand this view over to the retired ones
}

void ControlView::DetachControl() {
    if (control_) control_->RemoveObserver(this);
    control_ = nullptr;
}

void ControlView::ClicksFrom(QAbstractButton* button) {
    QObject::connect(button, &QAbstractButton::clicked, [this] {
        if (!syncing_ && control_) UserAction([this] { control_->UserClick(); });
    });
}

void ControlView::SyncPointer() {
    if (control_->MousePointer() == forms::MousePointer::Default) {
        widget_->unsetCursor();
    } else {
        widget_->setCursor(CursorOf(control_->MousePointer()));
    }
}

void ControlView::UserAction(const std::function<void()>& fn) {
    Guarded(fn);
    // The handler may have unloaded the form; the view then no longer follows it.
    if (control_ && widget_) Resync();
}

namespace {

// A view of one kind of control shown by one kind of widget.
template <class ControlT, class WidgetT>
class KindView : public ControlView {
  public:
    using ControlView::ControlView;

  protected:
    ControlT& M() const { return *static_cast<ControlT*>(control_); }
    WidgetT* W() const { return static_cast<WidgetT*>(widget_.data()); }
    QWidget* Make(QWidget* parent) override {
        if constexpr (std::is_constructible_v<WidgetT, QWidget*>) {
            return new WidgetT(parent);
        } else {
            return nullptr;  // the view makes its own
        }
    }
};

// A view of a list whose rows the model adds, removes and changes one at a time.
template <class ControlT, class WidgetT>
class RowsView : public KindView<ControlT, WidgetT> {
  public:
    using KindView<ControlT, WidgetT>::KindView;
    void ItemAdded(forms::Control&, int pos) override {
        RowChange([this, pos] { InsertRow(pos); });
    }
    void ItemRemoved(forms::Control&, int pos) override {
        RowChange([this, pos] { RemoveRow(pos); });
    }
    void ItemChanged(forms::Control&, int pos) override {
        RowChange([this, pos] { UpdateRow(pos); });
    }
    void ItemsReset(forms::Control&) override {
        RowChange([this] { Rebuild(); });
    }

  protected:
    virtual void InsertRow(int pos) = 0;
    virtual void RemoveRow(int pos) = 0;
    virtual void UpdateRow(int pos) = 0;
    virtual void Rebuild() = 0;
    virtual void SyncSelection() = 0;

  private:
    void RowChange(const std::function<void()>& change) {
        if (!this->widget_ || !this->control_) return;
        typename ControlView::SyncScope scope(*this);
        change();
        SyncSelection();
    }
};

// ---- Label, frame, picture box, image, user control -------------------------------------

class LabelView : public KindView<forms::Label, LabelWidget> {
  public:
    using KindView::KindView;
    bool RaisesOwnClick() const override { return true; }

  protected:
    void SyncColors() override {
        SetPaletteColors(QPalette::Window, QPalette::WindowText, !M().Transparent());
    }
    void Sync(Prop) override {
        W()->SetText(Q(M().Caption()));
        W()->SetAlignment(AlignOf(M().Alignment()));
        W()->SetTransparent(M().Transparent());
        const bool border = M().BorderStyle() == forms::BorderStyle::FixedSingle;
        W()->setFrameStyle(border ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
    }
};

class FrameView : public KindView<forms::Frame, FrameWidget> {
  public:
    using KindView::KindView;
    bool RaisesOwnClick() const override { return true; }

  protected:
    void Sync(Prop) override {
        W()->SetTitle(Q(M().Caption()));
        W()->SetBorder(M().BorderStyle() != forms::BorderStyle::None);
    }
};

class PictureBoxView : public KindView<forms::PictureBox, PictureWidget> {
  public:
    using KindView::KindView;
    bool RaisesOwnClick() const override { return true; }

  protected:
    void Sync(Prop) override {
        W()->SetPixmap(LoadPicture(M().Picture()));
        const bool border = M().BorderStyle() == forms::BorderStyle::FixedSingle;
        W()->setFrameStyle(border ? (QFrame::StyledPanel | QFrame::Sunken) : QFrame::NoFrame);
    }
};

class ImageView : public KindView<forms::Image, PictureWidget> {
  public:
    using KindView::KindView;
    bool RaisesOwnClick() const override { return true; }

  protected:
    void SyncColors() override {}  // an image is transparent
    void Sync(Prop) override {
        W()->SetPixmap(LoadPicture(M().Picture()));
        W()->SetStretch(M().Stretch());
        const bool border = M().BorderStyle() == forms::BorderStyle::FixedSingle;
        W()->setFrameStyle(border ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    }
};

class UserControlView : public ControlView {
  public:
    using ControlView::ControlView;
    bool RaisesOwnClick() const override { return true; }

  protected:
    QWidget* Make(QWidget* parent) override { return new QWidget(parent); }
    void Sync(Prop) override {}
};

// Timers, image lists and common dialogs have no widget of their own.
class InvisibleView : public ControlView {
  public:
    using ControlView::ControlView;

  protected:
    QWidget* Make(QWidget*) override { return nullptr; }
    void Sync(Prop) override {}
};

// A widget made by another module for its kind of control (RegisterWidgetMaker).
std::map<forms::Kind, WidgetMaker>& Makers() {
    static std::map<forms::Kind, WidgetMaker> makers;
    return makers;
}

class ExternalView : public ControlView {
  public:
    using ControlView::ControlView;
    bool OwnsInput() const override { return true; }

  protected:
    QWidget* Make(QWidget* parent) override {
        auto it = Makers().find(control_->GetKind());
        return it == Makers().end() ? nullptr : it->second(parent, *control_);
    }
    void Sync(Prop) override {}
    void SyncColors() override {}  // the widget draws its own content
};

// ---- Buttons --------------------------------------------------------------------------

class CommandButtonView : public KindView<forms::CommandButton, QPushButton> {
  public:
    using KindView::KindView;
    bool NativeMouse() const override { return true; }

  protected:
    QWidget* Make(QWidget* parent) override {
        auto* b = new QPushButton(parent);
        b->setAutoDefault(false);
        ClicksFrom(b);
        return b;
    }
    void SyncColors() override {
        if (M().Graphical()) SetPaletteColors(QPalette::Button, QPalette::ButtonText, false);
    }
    void Sync(Prop) override {
        W()->setText(Q(M().Caption()));
        W()->setDefault(M().Default());
        QIcon icon;
        if (M().Graphical()) {
            auto masked = [this](const forms::Picture& pic) {
                QPixmap p = LoadPicture(pic);
                if (!p.isNull() && M().UseMaskColor()) {
                    p.setMask(p.createMaskFromColor(ToQColor(M().MaskColor())));
                }
                return p;
            };
            const QPixmap normal = masked(M().Picture());
            const QPixmap disabled = masked(M().DisabledPicture());
            const QPixmap down = masked(M().DownPicture());
            if (!normal.isNull()) icon.addPixmap(normal, QIcon::Normal);
            if (!disabled.isNull()) icon.addPixmap(disabled, QIcon::Disabled);
            if (!down.isNull()) icon.addPixmap(down, QIcon::Active);
            if (!normal.isNull()) W()->setIconSize(normal.size());
        }
        W()->setIcon(icon);
    }
};

class CheckBoxView : public KindView<forms::CheckBox, QCheckBox> {
  public:
    using KindView::KindView;
    bool NativeMouse() const override { return true; }

  protected:
    QWidget* Make(QWidget* parent) override {
        auto* b = new QCheckBox(parent);
        b->setTristate(true);
        ClicksFrom(b);
        return b;
    }
    void Sync(Prop) override {
        W()->setText(Q(M().Caption()));
        const int v = M().Value();
        W()->setCheckState(v == forms::check::Checked  ? Qt::Checked
                           : v == forms::check::Grayed ? Qt::PartiallyChecked
                                                       : Qt::Unchecked);
        W()->setLayoutDirection(M().Alignment() == forms::Alignment::Right ? Qt::RightToLeft
                                                                           : Qt::LeftToRight);
    }
};

class OptionButtonView : public KindView<forms::OptionButton, QRadioButton> {
  public:
    using KindView::KindView;
    bool NativeMouse() const override { return true; }

  protected:
    QWidget* Make(QWidget* parent) override {
        auto* b = new QRadioButton(parent);
        b->setAutoExclusive(false);  // the model keeps the groups
        ClicksFrom(b);
        return b;
    }
    void Sync(Prop) override {
        W()->setText(Q(M().Caption()));
        W()->setChecked(M().Value());
    }
};

// ---- Text box ---------------------------------------------------------------------------

class TextBoxView : public KindView<forms::TextBox, QWidget> {
  public:
    using KindView::KindView;
    bool NativeMouse() const override { return true; }
    bool RaisesOwnClick() const override { return true; }

    void AfterRelease() override { ReportSelection(); }

    bool PassKeyToWidget(QKeyEvent& e) override {
        const auto mods =
            e.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        const bool ctrl = mods & Qt::ControlModifier;
        const bool shift = mods & Qt::ShiftModifier;
        const int key = e.key();
        const bool secret = !M().PasswordChar().empty();
        if (ctrl && !shift && (key == Qt::Key_C || key == Qt::Key_Insert)) {
            if (!secret) Copy();
            return false;
        }
        if ((ctrl && !shift && key == Qt::Key_V) || (shift && !ctrl && key == Qt::Key_Insert)) {
            QString text = QGuiApplication::clipboard()->text();
            if (M().MultiLine()) {
                text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
                text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
            }
            UserAction([this, text] { M().UserPaste(S(text)); });
            return false;
        }
        if ((ctrl && !shift && key == Qt::Key_X) || (shift && !ctrl && key == Qt::Key_Delete)) {
            if (!secret && !M().Locked()) {
                Copy();
                UserAction([this] { M().UserPaste(""); });
            }
            return false;
        }
        if (ctrl && !shift && key == Qt::Key_A) {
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
        if (!(mods & Qt::AltModifier) && ((lineKey && M().MultiLine()) || (ctrl && wordKey))) {
            return true;
        }
        return false;
    }

  protected:
    void SyncColors() override { SetPaletteColors(QPalette::Base, QPalette::Text, false); }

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
        multi_ = nullptr;
        return e;
    }

    void Sync(Prop p) override {
        if (M().MultiLine() != multiLine_) {
            Recreate();
            return;
        }
        const bool multi = multiLine_;
        const QString text = ToEditorText(M().Text(), multi);
        if (text != EditorText()) {
            if (multi) {
                multi_->setPlainText(text);
            } else {
                line_->setText(text);
            }
        }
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
            QTextOption option = multi_->document()->defaultTextOption();
            option.setAlignment(AlignOf(M().Alignment()));
            multi_->document()->setDefaultTextOption(option);
        } else {
            line_->setReadOnly(M().Locked());
            line_->setFrame(border);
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
        const int start = ToEditorPos(text, M().SelStart(), multi);
        const int end = ToEditorPos(text, M().SelStart() + M().SelLength(), multi);
        if (multi) {
            QTextCursor c = multi_->textCursor();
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

    void Copy() {
        const std::string sel = M().SelText();
        if (sel.empty()) return;
        QString text = Q(sel);
        QGuiApplication::clipboard()->setText(text);
    }

    void Recreate() {
        QWidget* parent = widget_->parentWidget();
        const bool focused = widget_->hasFocus();
        widget_->hide();
        QWidget* old = widget_;
        old->deleteLater();
        widget_ = Make(parent);
        window_.Rebind(old, widget_, this);
        RefuseOwnFocus(widget_);
        widget_->setAttribute(Qt::WA_NoMousePropagation);
        SyncAll();
        if (focused) widget_->setFocus(Qt::OtherFocusReason);
    }

    bool multiLine_ = false;
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* multi_ = nullptr;
};

// ---- Combo box and list boxes ------------------------------------------------------------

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
        if (W()->isEditable() != editable) {
            W()->setEditable(editable);
            if (editable) {
                RefuseOwnFocus(W());
                QLineEdit* edit = W()->lineEdit();
                edit->setDragEnabled(false);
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
        W()->clear();
        for (int i = 0; i < M().ListCount(); ++i) W()->addItem(Q(M().List(i)));
        SyncSelection();
    }
    void SyncSelection() override {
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
        if (edit->text() != Q(text)) return;  // Qt is still filling in a row's text
        const auto [start, end] = LineSelection(*edit);
        const int ms = FromEditorPos(text, start, false);
        const int me = FromEditorPos(text, end, false);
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
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Home:
            case Qt::Key_End:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                return true;
            case Qt::Key_Space:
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
    void RemoveRow(int pos) override { delete W()->takeItem(pos); }
    void UpdateRow(int pos) override {
        if (QListWidgetItem* row = W()->item(pos)) FillRow(*row, pos);
    }
    forms::ListBox* Box() const {
        return control_->GetKind() == forms::Kind::ListBox ? static_cast<forms::ListBox*>(control_)
                                                           : nullptr;
    }
    void SyncColors() override { SetPaletteColors(QPalette::Base, QPalette::Text, false); }

    QWidget* Make(QWidget* parent) override {
        auto* w = new QListWidget(parent);
        w->setUniformItemSizes(true);
        QObject::connect(w, &QListWidget::itemClicked, [this](QListWidgetItem* item) {
            if (syncing_ || !control_) return;
            const int row = W()->row(item);
            UserAction([this, row] { M().UserSelectItem(row); });
        });
        QObject::connect(w, &QListWidget::itemDoubleClicked, [this](QListWidgetItem* item) {
            if (syncing_ || !control_) return;
            const int row = W()->row(item);
            UserAction([this, row] { M().UserDblClickItem(row); });
        });
        QObject::connect(w, &QListWidget::currentRowChanged, [this](int row) {
            if (syncing_ || !control_ || row < 0 || row == M().ListIndex()) return;
            UserAction([this, row] { M().UserSelectItem(row); });
        });
        QObject::connect(w, &QListWidget::itemChanged, [this](QListWidgetItem* item) {
            if (syncing_ || !control_ || !Box()) return;
            const int row = W()->row(item);
            const bool ticked = item->checkState() == Qt::Checked;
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
        for (int i = 0; i < W()->count() && i < M().ListCount(); ++i) {
            QListWidgetItem* row = W()->item(i);
            if (Ticks()) {
                const Qt::CheckState s = Box()->Selected(i) ? Qt::Checked : Qt::Unchecked;
                if (row->checkState() != s) row->setCheckState(s);
            }
            const bool selected = multi ? Box()->Selected(i) : i == M().ListIndex();
            if (row->isSelected() != selected) row->setSelected(selected);
        }
        if (W()->currentRow() != M().ListIndex()) {
            W()->setCurrentRow(M().ListIndex(), multi ? QItemSelectionModel::NoUpdate
                                                      : QItemSelectionModel::ClearAndSelect);
        }
        if (QListWidgetItem* cur = W()->currentItem()) W()->scrollToItem(cur);
    }
};

// ---- List view ----------------------------------------------------------------------------

// Draws the grid lines of a list view with GridLines on.
class GridDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    bool grid = false;
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(p, option, index);
        if (!grid) return;
        p->save();
        p->setPen(QColor(0xD0, 0xD0, 0xD0));
        p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        p->drawLine(option.rect.topRight(), option.rect.bottomRight());
        p->restore();
    }
};

class ListViewView : public RowsView<forms::ListView, QTreeWidget> {
  public:
    using RowsView::RowsView;
    bool NativeMouse() const override { return true; }

    void AfterRelease() override {
        if (control_) Resync();
    }
    void Resync() override {
        SyncScope scope(*this);
        SyncSelection();
    }

    void EnsureVisible(forms::Control&, int pos) override {
        if (!widget_ || !control_) return;
        if (QTreeWidgetItem* row = W()->topLevelItem(pos)) W()->scrollToItem(row);
    }

    // Page Up and Page Down move by the rows the list shows at once.
    void BeforeKey() override {
        if (!widget_ || !control_) return;
        QTreeWidgetItem* first = W()->topLevelItem(0);
        int rowPx = first ? W()->visualItemRect(first).height() : 0;
        if (rowPx <= 0) rowPx = W()->fontMetrics().height() + 4;
        M().SetPageRows(std::max(1, W()->viewport()->height() / rowPx));
    }

  protected:
    void InsertRow(int pos) override {
        auto* row = new QTreeWidgetItem();
        FillRow(*row, M().Item(pos + 1));
        W()->insertTopLevelItem(pos, row);
    }
    void RemoveRow(int pos) override { delete W()->takeTopLevelItem(pos); }
    void UpdateRow(int pos) override {
        if (QTreeWidgetItem* row = W()->topLevelItem(pos)) FillRow(*row, M().Item(pos + 1));
    }
    void SyncColors() override { SetPaletteColors(QPalette::Base, QPalette::Text, false); }

    QWidget* Make(QWidget* parent) override {
        auto* w = new QTreeWidget(parent);
        w->setRootIsDecorated(false);
        w->setItemsExpandable(false);
        w->setUniformRowHeights(true);
        w->setAllColumnsShowFocus(true);
        w->setSortingEnabled(false);  // the model sorts
        w->header()->setStretchLastSection(false);
        w->header()->setSectionsMovable(false);
        w->header()->setSectionsClickable(true);
        delegate_ = new GridDelegate(w);
        w->setItemDelegate(delegate_);
        QObject::connect(w, &QTreeWidget::itemClicked, [this](QTreeWidgetItem* item, int) {
            if (syncing_ || !control_) return;
            const int row = W()->indexOfTopLevelItem(item) + 1;
            const int sh = ShiftOf(QGuiApplication::keyboardModifiers());
            UserAction([this, row, sh] { M().UserClickItem(M().Item(row), sh); });
        });
        QObject::connect(w, &QTreeWidget::itemDoubleClicked, [this](QTreeWidgetItem* item, int) {
            if (syncing_ || !control_) return;
            const int row = W()->indexOfTopLevelItem(item) + 1;
            UserAction([this, row] { M().UserDblClickItem(M().Item(row)); });
        });
        QObject::connect(w, &QTreeWidget::itemChanged, [this](QTreeWidgetItem* item, int column) {
            if (syncing_ || !control_ || column != 0 || !M().Checkboxes()) return;
            const int row = W()->indexOfTopLevelItem(item) + 1;
            const bool ticked = item->checkState(0) == Qt::Checked;
            if (row >= 1 && ticked != M().Item(row).Checked()) {
                UserAction([this, row] { M().UserToggleCheck(M().Item(row)); });
            }
        });
        QObject::connect(w->header(), &QHeaderView::sectionClicked, [this](int section) {
            if (syncing_ || !control_ || section >= M().ColumnCount()) return;
            UserAction([this, section] { M().UserClickColumn(M().Column(section + 1)); });
        });
        return w;
    }

    void Sync(Prop p) override {
        W()->setSelectionMode(M().MultiSelect() ? QAbstractItemView::ExtendedSelection
                                                : QAbstractItemView::SingleSelection);
        // Views other than the report show the rows as a list without headers.
        W()->setHeaderHidden(M().HideColumnHeaders() || M().View() != forms::ListViewMode::Report);
        delegate_->grid = M().GridLines();
        QPalette pal = W()->palette();
        if (M().HideSelection()) {
            pal.setColor(QPalette::Inactive, QPalette::Highlight,
                         pal.color(QPalette::Active, QPalette::Base));
            pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         pal.color(QPalette::Active, QPalette::Text));
        } else {
            pal.setColor(QPalette::Inactive, QPalette::Highlight,
                         pal.color(QPalette::Active, QPalette::Highlight));
            pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         pal.color(QPalette::Active, QPalette::HighlightedText));
        }
        W()->setPalette(pal);
        if (p == Prop::Other || p == Prop::Columns || p == Prop::Style) SyncColumns();
        if (p == Prop::Other || p == Prop::Items || p == Prop::Columns || p == Prop::Style ||
            W()->topLevelItemCount() != M().ItemCount()) {
            Rebuild();
        } else {
            SyncSelection();
        }
        W()->viewport()->update();
    }

  private:
    int Columns() const { return std::max(1, M().ColumnCount()); }

    void SyncColumns() {
        const int n = Columns();
        W()->setColumnCount(n);
        QStringList labels;
        for (int i = 1; i <= M().ColumnCount(); ++i) labels << Q(M().Column(i).Text());
        W()->setHeaderLabels(labels);
        for (int i = 1; i <= M().ColumnCount(); ++i) {
            const forms::ColumnHeader& col = M().Column(i);
            const int px = Px(col.Width());
            W()->setColumnHidden(i - 1, px <= 0);
            if (px > 0) W()->header()->resizeSection(i - 1, px);
            if (QTreeWidgetItem* h = W()->headerItem()) {
                h->setTextAlignment(i - 1, AlignOf(col.Alignment()) | Qt::AlignVCenter);
            }
        }
    }

    void FillRow(QTreeWidgetItem& row, const forms::ListItem& item) {
        const int n = Columns();
        const QColor itemColor = ToQColor(item.ForeColor());
        QFont bold = W()->font();
        bold.setBold(true);
        for (int col = 0; col < n; ++col) {
            const bool first = col == 0;
            if (first) {
                row.setText(0, Q(item.Text()));
                row.setForeground(0, itemColor);
                row.setToolTip(0, PlainToolTip(item.ToolTipText()));
                row.setFont(0, item.Bold() ? bold : W()->font());
            } else {
                const forms::ListSubItem& sub = item.SubItemData(col);
                row.setText(col, Q(sub.text));
                row.setForeground(col, ToQColor(sub.foreColor));
                row.setToolTip(col, PlainToolTip(sub.toolTipText));
                row.setFont(col, sub.bold ? bold : W()->font());
            }
            const forms::Alignment a =
                col < M().ColumnCount() ? M().Column(col + 1).Alignment() : forms::Alignment::Left;
            row.setTextAlignment(col, AlignOf(a) | Qt::AlignVCenter);
        }
        if (M().Checkboxes()) {
            row.setFlags(row.flags() | Qt::ItemIsUserCheckable);
            row.setCheckState(0, item.Checked() ? Qt::Checked : Qt::Unchecked);
        } else {
            row.setData(0, Qt::CheckStateRole, QVariant());
        }
        QIcon icon;
        if (forms::ImageList* images = M().SmallIcons(); images && !item.SmallIcon().empty()) {
            const int index = images->IndexOf(item.SmallIcon());
            if (index > 0) {
                const QPixmap pm = LoadPicture(images->Picture(index));
                if (!pm.isNull()) icon = QIcon(pm);
            }
        }
        row.setIcon(0, icon);
    }

    void Rebuild() override {
        W()->clear();
        QList<QTreeWidgetItem*> rows;
        rows.reserve(M().ItemCount());
        for (int i = 1; i <= M().ItemCount(); ++i) {
            auto* row = new QTreeWidgetItem();
            FillRow(*row, M().Item(i));
            rows << row;
        }
        W()->addTopLevelItems(rows);
        SyncSelection();
    }

    void SyncSelection() override {
        const int n = std::min(W()->topLevelItemCount(), M().ItemCount());
        for (int i = 0; i < n; ++i) {
            QTreeWidgetItem* row = W()->topLevelItem(i);
            const forms::ListItem& item = M().Item(i + 1);
            if (row->isSelected() != item.Selected()) row->setSelected(item.Selected());
            if (M().Checkboxes()) {
                const Qt::CheckState s = item.Checked() ? Qt::Checked : Qt::Unchecked;
                if (row->checkState(0) != s) row->setCheckState(0, s);
            }
        }
        forms::ListItem* focused = M().SelectedItem();
        QTreeWidgetItem* cur = focused ? W()->topLevelItem(focused->Index() - 1) : nullptr;
        if (W()->currentItem() != cur) {
            W()->setCurrentItem(cur, 0, QItemSelectionModel::NoUpdate);
        }
        if (cur) W()->scrollToItem(cur);
    }

    GridDelegate* delegate_ = nullptr;
};

// ---- Tab strip, progress bar, status bar, month calendar --------------------------------------

class TabStripView : public KindView<forms::TabStrip, TabStripWidget> {
  public:
    using KindView::KindView;
    bool NativeMouse() const override { return true; }

    bool PassKeyToWidget(QKeyEvent& e) override {
        if (e.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        int i = M().Tab();
        const int step = e.key() == Qt::Key_Left ? -1 : e.key() == Qt::Key_Right ? 1 : 0;
        if (step == 0) return false;
        for (int j = i + step; j >= 0 && j < M().Tabs(); j += step) {
            if (M().TabEnabled(j) && M().TabVisible(j)) {
                UserAction([this, j] { M().UserSelectTab(j); });
                break;
            }
        }
        return false;
    }

  protected:
    void SyncColors() override {}

    QWidget* Make(QWidget* parent) override {
        auto* w = new TabStripWidget(parent);
        QObject::connect(w->Bar(), &QTabBar::currentChanged, [this](int i) {
            if (syncing_ || !control_ || i < 0) return;
            UserAction([this, i] { M().UserSelectTab(i); });
        });
        return w;
    }

    void Sync(Prop) override {
        QTabBar* bar = W()->Bar();
        while (bar->count() > M().Tabs()) bar->removeTab(bar->count() - 1);
        while (bar->count() < M().Tabs()) bar->addTab(QString());
        for (int i = 0; i < M().Tabs(); ++i) {
            bar->setTabText(i, Q(M().TabCaption(i)));
            bar->setTabEnabled(i, M().TabEnabled(i));
            bar->setTabVisible(i, M().TabVisible(i));
        }
        if (bar->currentIndex() != M().Tab()) bar->setCurrentIndex(M().Tab());
        W()->SetTabHeight(Px(M().TabHeight()));
        // The controls of the other pages are hidden.
        for (forms::Control* child : control_->Children()) {
            if (ControlView* v = window_.ViewOf(child)) v->SyncVisible();
        }
    }
};

class ProgressBarView : public KindView<forms::ProgressBar, QProgressBar> {
  public:
    using KindView::KindView;
    bool RaisesOwnClick() const override { return true; }

  protected:
    void SyncColors() override {}
    QWidget* Make(QWidget* parent) override {
        auto* b = new QProgressBar(parent);
        b->setTextVisible(false);
        return b;
    }
    void Sync(Prop) override {
        W()->setRange(M().Min(), M().Max());
        W()->setValue(M().Value());
    }
};

class StatusBarView : public KindView<forms::StatusBar, QStatusBar> {
  public:
    using KindView::KindView;
    bool RaisesOwnClick() const override { return true; }
    bool Docked() const override { return control_ && !control_->Container(); }

    // On a form, the bar keeps to the bottom of the real client area, which may differ
    // from the model's (a maximised window without a window manager keeps its first size).
    void SyncGeometry() override {
        if (!Docked() || !widget_) {
            ControlView::SyncGeometry();
            return;
        }
        const QWidget* client = window_.Client();
        const int h = PxRect(M().FormBounds()).height();
        widget_->setGeometry(0, client->height() - h, client->width(), h);
    }

  protected:
    void SyncColors() override {}

    QWidget* Make(QWidget* parent) override {
        auto* bar = new QStatusBar(parent);
        bar->setSizeGripEnabled(false);
        simple_ = new QLabel(bar);
        simple_->setTextFormat(Qt::PlainText);
        simple_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        bar->addWidget(simple_, 1);
        return bar;
    }

    void Sync(Prop) override {
        while (static_cast<int>(panels_.size()) > M().PanelCount()) {
            delete panels_.back();
            panels_.pop_back();
        }
        while (static_cast<int>(panels_.size()) < M().PanelCount()) {
            auto* label = new QLabel(W());
            label->setTextFormat(Qt::PlainText);
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            label->setFocusPolicy(Qt::NoFocus);
            panels_.push_back(label);
        }
        for (QLabel* label : panels_) W()->removeWidget(label);
        for (int i = 1; i <= M().PanelCount(); ++i) {
            const forms::StatusPanel& panel = M().Panel(i);
            QLabel* label = panels_[static_cast<size_t>(i - 1)];
            label->setText(Q(panel.text));
            label->setToolTip(PlainToolTip(panel.toolTipText));
            label->setAlignment(AlignOf(panel.alignment) | Qt::AlignVCenter);
            if (panel.autoSizeContents) {
                label->setMinimumWidth(Px(panel.width));
                label->setMaximumWidth(QWIDGETSIZE_MAX);
            } else {
                label->setFixedWidth(Px(panel.width));
            }
            W()->addWidget(label, panel.autoSizeContents ? 1 : 0);
            label->setVisible(!M().Simple());
        }
        simple_->setText(Q(M().SimpleText()));
        simple_->setVisible(M().Simple());
    }

  private:
    QLabel* simple_ = nullptr;
    std::vector<QLabel*> panels_;
};

class MonthCalendarView : public KindView<forms::MonthCalendar, QCalendarWidget> {
  public:
    using KindView::KindView;
    bool NativeMouse() const override { return true; }

    bool PassKeyToWidget(QKeyEvent& e) override {
        // The arrows and page keys move the date; the new date is reported below.
        switch (e.key()) {
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_Home:
            case Qt::Key_End:
                return true;
            default:
                return false;
        }
    }

  protected:
    void SyncColors() override {}

    QWidget* Make(QWidget* parent) override {
        auto* c = new QCalendarWidget(parent);
        c->setLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
        c->setFirstDayOfWeek(Qt::Sunday);
        c->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        c->setDateRange(ToQDate(forms::MonthCalendar::MinDate()),
                        ToQDate(forms::MonthCalendar::MaxDate()));
        QObject::connect(c, &QCalendarWidget::clicked, [this](QDate d) {
            if (syncing_ || !control_) return;
            UserAction([this, d] { M().UserClickDay(FromQDate(d)); });
        });
        QObject::connect(c, &QCalendarWidget::activated, [this](QDate d) {
            if (syncing_ || !control_) return;
            UserAction([this, d] { M().UserDblClickDay(FromQDate(d)); });
        });
        // A date chosen with the keys, or a month paged with the arrows of the title.
        QObject::connect(c, &QCalendarWidget::selectionChanged, [this] {
            if (syncing_ || !control_) return;
            const QDate d = W()->selectedDate();
            if (d == ToQDate(M().Value())) return;
            UserAction([this, d] { M().SetValue(FromQDate(d)); });
        });
        QObject::connect(c, &QCalendarWidget::currentPageChanged, [this](int year, int month) {
            if (syncing_ || !control_) return;
            const int months = (year - M().Year()) * 12 + (month - M().Month());
            if (months != 0) UserAction([this, months] { M().UserPage(months); });
        });
        return c;
    }

    void Sync(Prop) override {
        const QDate d = ToQDate(M().Value());
        if (W()->selectedDate() != d) W()->setSelectedDate(d);
        if (W()->yearShown() != d.year() || W()->monthShown() != d.month()) {
            W()->setCurrentPage(d.year(), d.month());
        }
    }
};

}  // namespace

void RegisterWidgetMaker(forms::Kind kind, WidgetMaker maker) {
    Makers()[kind] = std::move(maker);
}

std::unique_ptr<ControlView> MakeView(FormWindow& window, forms::Control& control) {
    using K = forms::Kind;
    switch (control.GetKind()) {
        case K::Label:
            return std::make_unique<LabelView>(window, control);
        case K::TextBox:
            return std::make_unique<TextBoxView>(window, control);
        case K::CommandButton:
            return std::make_unique<CommandButtonView>(window, control);
        case K::CheckBox:
            return std::make_unique<CheckBoxView>(window, control);
        case K::OptionButton:
            return std::make_unique<OptionButtonView>(window, control);
        case K::Frame:
            return std::make_unique<FrameView>(window, control);
        case K::PictureBox:
            return std::make_unique<PictureBoxView>(window, control);
        case K::Image:
            return std::make_unique<ImageView>(window, control);
        case K::ComboBox:
            return std::make_unique<ComboBoxView>(window, control);
        case K::ListBox:
        case K::FileListBox:
            return std::make_unique<ListBoxView>(window, control);
        case K::ListView:
            return std::make_unique<ListViewView>(window, control);
        case K::TabStrip:
            return std::make_unique<TabStripView>(window, control);
        case K::ProgressBar:
            return std::make_unique<ProgressBarView>(window, control);
        case K::StatusBar:
            return std::make_unique<StatusBarView>(window, control);
        case K::MonthCalendar:
            return std::make_unique<MonthCalendarView>(window, control);
        case K::UserControl:
            return std::make_unique<UserControlView>(window, control);
        case K::WebBrowser:
        case K::ReportViewer:
            return std::make_unique<ExternalView>(window, control);
        case K::Timer:
        case K::CommonDialog:
        case K::ImageList:
            return std::make_unique<InvisibleView>(window, control);
    }
    return std::make_unique<InvisibleView>(window, control);
}

}  // namespace qtui
