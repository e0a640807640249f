// The views of the tab strip, the progress bar and the status bar.
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QTabBar>

#include <vector>

#include "convert.h"
#include "view_kinds.h"
#include "widgets.h"

namespace qtui {

using forms::Prop;

namespace {

// Shows a tab strip, a progress bar and a status bar of the model in Qt widgets. A change in the
// model runs Sync, which rewrites the widget from the model whatever property changed. Of the
// three, only the tab strip sends gestures back itself, from the arrow keys and from Qt's
// currentChanged signal, both through UserAction. While a sync runs, syncing_ keeps the signals it
// causes from being taken for the user's.
class TabStripView : public KindView<forms::TabStrip, TabStripWidget> {
  public:
    using KindView::KindView;
    bool NativeMouse() const override { return true; }

    // Moves to the nearest enabled and visible tab in the arrow's direction, without wrapping:
    // with tab 1 disabled, Right on tab 0 selects tab 2, and Left on tab 0 does nothing. The
    // result is false even when the tab changed, so that the Qt bar does not move a second time.
    bool PassKeyToWidget(QKeyEvent& e) override {
        if (e.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        int i = M().Tab();
        const int step = e.key() == Qt::Key_Left ? -1 : e.key() == Qt::Key_Right ? 1 : 0;
        if (step == 0) return false;
        for (int j = i + step; j >= 0 && j < M().Tabs(); j += step) {
            if (M().TabEnabled(j) && M().TabVisible(j)) {
                // The program's handler may unload the form, so the loop ends here without reading
                // the model again.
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
            // Qt also emits this when tabs are added, removed or hidden during Sync, and with -1
            // when the last tab goes. The control can be gone while the widget still exists.
            if (syncing_ || !control_ || i < 0) return;
            UserAction([this, i] { M().UserSelectTab(i); });
        });
        return w;
    }

    void Sync(Prop) override {
        // Tabs are added and removed only at the end and then rewritten by index: when A, B, C
        // loses B, the third tab goes and the second becomes C.
        QTabBar* bar = W()->Bar();
        while (bar->count() > M().Tabs()) bar->removeTab(bar->count() - 1);
        while (bar->count() < M().Tabs()) bar->addTab(QString());
        for (int i = 0; i < M().Tabs(); ++i) {
            bar->setTabText(i, Q(M().TabCaption(i)));
            bar->setTabEnabled(i, M().TabEnabled(i));
            bar->setTabVisible(i, M().TabVisible(i));
        }
        // Comes after the loop because Qt moves the current tab by itself when that tab is
        // disabled or hidden.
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
        // The range goes first, since Qt ignores a value outside the current one: going from 0-100
        // to 0-500 with value 300, the value would be lost.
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
        // Inside a container, or once the control is gone, the common placing applies; it does
        // nothing without a control.
        if (!Docked() || !widget_) {
            ControlView::SyncGeometry();
            return;
        }
        const QWidget* client = window_.Client();
        const int h = PxRect(M().FormBounds()).height();
        // Only the height comes from the model: a bar 20 high in a client area of 300 starts at
        // 280.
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
            // Deleting a label also takes it out of the bar, its parent.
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
        // The stretch factor can only be given when a widget is added, so the panels are taken out
        // and added again in order. Removing hides a label without deleting it, hence the
        // setVisible below.
        for (QLabel* label : panels_) W()->removeWidget(label);
        for (int i = 1; i <= M().PanelCount(); ++i) {
            const forms::StatusPanel& panel = M().Panel(i);
            // The model counts panels from 1, the vector from 0.
            QLabel* label = panels_[static_cast<size_t>(i - 1)];
            label->setText(Q(panel.text));
            label->setToolTip(PlainToolTip(panel.toolTipText));
            label->setAlignment(AlignOf(panel.alignment) | Qt::AlignVCenter);
            if (panel.autoSizeContents) {
                label->setMinimumWidth(Px(panel.width));
                // Lifts the limit that setFixedWidth leaves on a label whose panel had a fixed
                // width before.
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
    // The bar owns this label and the panels; the view only points to them. Simple decides which
    // of the two is visible.
    QLabel* simple_ = nullptr;
    std::vector<QLabel*> panels_;
};

}  // namespace

std::unique_ptr<ControlView> MakeTabStripView(FormWindow& window, forms::Control& control) {
    return std::make_unique<TabStripView>(window, control);
}

std::unique_ptr<ControlView> MakeProgressBarView(FormWindow& window, forms::Control& control) {
    return std::make_unique<ProgressBarView>(window, control);
}

std::unique_ptr<ControlView> MakeStatusBarView(FormWindow& window, forms::Control& control) {
    return std::make_unique<StatusBarView>(window, control);
}

}  // namespace qtui
