// The common part of every view: placing, showing and enabling its widget, its colours
// and pointer, and the user gestures it reports.
#include <QAbstractButton>
#include <QLineEdit>

#include <utility>

#include "convert.h"
#include "fonts.h"
#include "view_kinds.h"

namespace qtui {

using forms::Prop;

// Ties one control of the model to one Qt widget. The view observes the control: PropertyChanged
// updates the part of the widget that a property touches, and SyncAll does the whole of it.
// Gestures go the other way through UserAction, which runs the model call and then syncs the
// widget again. Either side may go first, so control_ turns null when the control is destroyed or
// detached, and widget_ stays null until Create.
ControlView::ControlView(FormWindow& window, forms::Control& control)
    : window_(window), control_(&control) {
    control.AddObserver(this);
}

ControlView::~ControlView() {
    // Null once the control has been destroyed or detached, and then there is nothing to leave.
    if (control_) control_->RemoveObserver(this);
}

// Covers the inner widgets too, such as the editor inside a composite one, but only those that
// exist at the time of the call. A child made later must be given its policy by its maker.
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

// Gives the horizontal part only; the caller adds the vertical flag.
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
// The date must be valid: an invalid QDate gives 0 for year, month and day.
rt::Date FromQDate(const QDate& d) {
    return rt::Date(d.year(), d.month(), d.day());
}

std::pair<int, int> LineSelection(const QLineEdit& e) {
    // Without a selection both ends are the cursor, because selectionStart would give -1.
    const int start = e.hasSelectedText() ? e.selectionStart() : e.cursorPosition();
    return {start, e.hasSelectedText() ? e.selectionEnd() : start};
}

void ShowLineSelection(QLineEdit& e, int start, int end) {
    // Setting the same selection again would move the cursor to its end, also when the user
    // selected backwards.
    if (LineSelection(e) == std::pair(start, end)) return;
    if (end > start) {
        e.setSelection(start, end - start);
    } else {
        e.setCursorPosition(start);
    }
}

namespace {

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

bool OnCurrentPage(const forms::Control& c) {
    const forms::Control* box = c.Container();
    // Pages matter only directly inside a tab strip; a control with a negative page shows on all
    // of them. The check of the kind is also what makes the cast below valid.
    if (c.Page() < 0 || !box || box->GetKind() != forms::Kind::TabStrip) return true;
    return static_cast<const forms::TabStrip*>(box)->Tab() == c.Page();
}

}  // namespace

// Apart from the constructor because Make is virtual, and a base constructor would not reach the
// derived one. When Make gives null, the view stays without a widget and the syncs do nothing.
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
        // Both positions are rounded to pixels on the form and then subtracted: a control at 120
        // in a container at 100 goes to 20.
        r.translate(-PxRect(box->FormBounds()).topLeft());
    }
    widget_->setGeometry(r);
    // The rounded difference can shift by a pixel when the container moves, so the children are
    // placed again.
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
    const QColor backColor = ToQColor(control_->BackColor());
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, back, backColor);
        pal.setColor(group, fore, ToQColor(control_->ForeColor()));
    }
    // A disabled control writes in the system grey text, darker where its colour needs it.
    pal.setColor(QPalette::Disabled, back, backColor);
    pal.setColor(QPalette::Disabled, fore, DisabledTextOn(backColor));
    widget_->setPalette(pal);
    widget_->setAutoFillBackground(fill);
}

void ControlView::SyncColors() {
    SetPaletteColors(QPalette::Window, QPalette::WindowText, true);
}

void ControlView::SyncAll() {
    if (!widget_ || !control_) return;
    // Must be in place before the widget is touched, so that signals set off by the sync are not
    // reported as gestures.
    SyncScope scope(*this);
    SyncGeometry();
    widget_->setEnabled(control_->Enabled());
    widget_->setToolTip(PlainToolTip(control_->ToolTipText()));
    widget_->setFont(MakeFont(control_->Font()));
    SyncPointer();
    SyncColors();
    Sync(Prop::Other);
    // Last, so that the widget appears with its place, colours and content already set.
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
            // A kind may have to adapt its content to the new font, so this goes on to its own
            // Sync.
            Sync(p);
            break;
        case Prop::MousePointer:
            SyncPointer();
            break;
        case Prop::ForeColor:
        case Prop::BackColor:
            SyncColors();
            break;
        // These change nothing that the widget shows.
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
    // Cleared before the window is told, so that a late signal or sync finds no control.
    control_ = nullptr;
    if (widget_) widget_->hide();
    window_.Retire(&c);  // last: may hand this view over to the retired ones
}

// For a control that lives on after its view stops following it; the destructor then has nothing
// left to remove.
void ControlView::DetachControl() {
    if (control_) control_->RemoveObserver(this);
    control_ = nullptr;
}

void ControlView::ClicksFrom(QAbstractButton* button) {
    // The connection has no receiver object and the lambda holds the view's pointer, so the button
    // must not outlive the view.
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

// Qt has often changed the widget before the model hears of the gesture. The sync afterwards shows
// what the model settled on, also when the handler failed, since Guarded does not let the error
// through.
void ControlView::UserAction(const std::function<void()>& fn) {
    Guarded(fn);
    // The handler may have unloaded the form; the view then no longer follows it.
    if (control_ && widget_) Resync();
}

}  // namespace qtui
