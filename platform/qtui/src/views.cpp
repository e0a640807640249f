// Which view shows each kind of control.
#include "view_kinds.h"

namespace qtui {

using forms::Prop;

namespace {

// Timers, image lists and common dialogs have no widget of their own.
class InvisibleView : public ControlView {
  public:
    using ControlView::ControlView;

  protected:
    // Without a widget there is nothing to write the model's state to, hence the empty Sync.
    QWidget* Make(QWidget*) override { return nullptr; }
    void Sync(Prop) override {}
};

}  // namespace

// Picks the view from the control's kind alone and hands its ownership to the caller. The result
// is never chosen by the control's state: a text box gets the same view for one line or many, and
// that view swaps its widget itself.
std::unique_ptr<ControlView> MakeView(FormWindow& window, forms::Control& control) {
    using K = forms::Kind;
    switch (control.GetKind()) {
        case K::Label:
            return MakeLabelView(window, control);
        case K::TextBox:
            return MakeTextBoxView(window, control);
        case K::CommandButton:
            return MakeCommandButtonView(window, control);
        case K::CheckBox:
            return MakeCheckBoxView(window, control);
        case K::OptionButton:
            return MakeOptionButtonView(window, control);
        case K::Frame:
            return MakeFrameView(window, control);
        case K::PictureBox:
            return MakePictureBoxView(window, control);
        case K::Image:
            return MakeImageView(window, control);
        case K::ComboBox:
            return MakeComboBoxView(window, control);
        // Both kinds of list share one view, so a change to it affects file lists as well.
        case K::ListBox:
        case K::FileListBox:
            return MakeListBoxView(window, control);
        case K::ListView:
            return MakeListViewView(window, control);
        case K::TabStrip:
            return MakeTabStripView(window, control);
        case K::ProgressBar:
            return MakeProgressBarView(window, control);
        case K::StatusBar:
            return MakeStatusBarView(window, control);
        case K::MonthCalendar:
            return MakeMonthCalendarView(window, control);
        case K::UserControl:
            return MakeUserControlView(window, control);
        // These two share a view in the same way.
        case K::WebBrowser:
        case K::ReportViewer:
            return MakeExternalView(window, control);
        case K::Timer:
        case K::CommonDialog:
        case K::ImageList:
            return std::make_unique<InvisibleView>(window, control);
    }
    // Reached by a kind value that has no case above, which then gets a view without a widget
    // instead of a null pointer. Leaving out a default label lets compilers that check enum
    // switches warn when a new kind is not handled.
    return std::make_unique<InvisibleView>(window, control);
}

}  // namespace qtui
