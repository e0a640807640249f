// The views of the controls that only show something: label, frame, picture box, image,
// and the container of a user control.
#include "convert.h"
#include "view_kinds.h"
#include "widgets.h"

namespace qtui {

using forms::Prop;

namespace {

// Sync ignores which property changed and writes each setting again from the model, so one call
// brings the widget fully up to date. The other views with a Sync body here work the same way.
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
        // Only FixedSingle draws the sunken panel; any other value leaves the label without a
        // frame.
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
        // The test runs the other way round from the label's: here any style except None keeps the
        // border.
        W()->SetBorder(M().BorderStyle() != forms::BorderStyle::None);
    }
};

class PictureBoxView : public KindView<forms::PictureBox, PictureWidget> {
  public:
    using KindView::KindView;
    bool RaisesOwnClick() const override { return true; }

  protected:
    void Sync(Prop) override {
        // LoadPicture gives a null pixmap for a missing or unreadable file. It is passed on as it
        // is, so clearing the model's picture reaches the widget too.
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
        // Stretch is set only here; PictureBoxView drives the same widget class without it.
        W()->SetStretch(M().Stretch());
        const bool border = M().BorderStyle() == forms::BorderStyle::FixedSingle;
        W()->setFrameStyle(border ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    }
};

// A bare container that draws nothing of its own, hence the empty Sync. FormWindow::AddView
// creates the views of the parts inside it, after this one.
class UserControlView : public ControlView {
  public:
    using ControlView::ControlView;
    bool RaisesOwnClick() const override { return true; }

  protected:
    QWidget* Make(QWidget* parent) override { return new QWidget(parent); }
    void Sync(Prop) override {}
};

}  // namespace

// The view classes are local to this file, so these functions are the way to get one. The caller
// owns the result, which has no widget until FormWindow::AddView calls Create on it.
std::unique_ptr<ControlView> MakeLabelView(FormWindow& window, forms::Control& control) {
    return std::make_unique<LabelView>(window, control);
}

std::unique_ptr<ControlView> MakeFrameView(FormWindow& window, forms::Control& control) {
    return std::make_unique<FrameView>(window, control);
}

std::unique_ptr<ControlView> MakePictureBoxView(FormWindow& window, forms::Control& control) {
    return std::make_unique<PictureBoxView>(window, control);
}

std::unique_ptr<ControlView> MakeImageView(FormWindow& window, forms::Control& control) {
    return std::make_unique<ImageView>(window, control);
}

std::unique_ptr<ControlView> MakeUserControlView(FormWindow& window, forms::Control& control) {
    return std::make_unique<UserControlView>(window, control);
}

}  // namespace qtui
