#pragma once
// What the views of the kinds share: the templates a kind's view is built on, the helpers
// more than one kind uses, and the function that makes each kind's view.
#include <QDate>
#include <QWidget>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "host_impl.h"

class QLineEdit;

namespace qtui {

// The model decides where the focus goes, so Qt must never move it on its own (by Tab or a
// click): every part of the widget refuses the focus, and the host gives it explicitly.
void RefuseOwnFocus(QWidget* w);
Qt::Alignment AlignOf(forms::Alignment a);
QDate ToQDate(const rt::Date& d);
rt::Date FromQDate(const QDate& d);
// The caret or selection of a line editor, as editor positions [start, end).
std::pair<int, int> LineSelection(const QLineEdit& e);
// Shows the selection [start, end) (editor positions) in a line editor.
void ShowLineSelection(QLineEdit& e, int start, int end);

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

// The view of each kind, made where the kind's view is.
std::unique_ptr<ControlView> MakeLabelView(FormWindow& window, forms::Control& control);
std::unique_ptr<ControlView> MakeFrameView(FormWindow& window, forms::Control& control);
std::unique_ptr<ControlView> MakePictureBoxView(FormWindow& window, forms::Control& control);
std::unique_ptr<ControlView> MakeImageView(FormWindow& window, forms::Control& control);
std::unique_ptr<ControlView> MakeUserControlView(FormWindow& window, forms::Control& control);
std::unique_ptr<ControlView> MakeCommandButtonView(FormWindow& window, forms::Control& control);
std::unique_ptr<ControlView> MakeCheckBoxView(FormWindow& window, forms::Control& control);
std::unique_ptr<ControlView> MakeOptionButtonView(FormWindow& window, forms::Control& control);
std::unique_ptr<ControlView> MakeTextBoxView(FormWindow& window, forms::Control& control);
std::unique_ptr<ControlView> MakeComboBoxView(FormWindow& window, forms::Control& control);
std::unique_ptr<ControlView> MakeListBoxView(FormWindow& window, forms::Control& control);
std::unique_ptr<ControlView> MakeListViewView(FormWindow& window, forms::Control& control);
std::unique_ptr<ControlView> MakeTabStripView(FormWindow& window, forms::Control& control);
std::unique_ptr<ControlView> MakeProgressBarView(FormWindow& window, forms::Control& control);
std::unique_ptr<ControlView> MakeStatusBarView(FormWindow& window, forms::Control& control);
std::unique_ptr<ControlView> MakeMonthCalendarView(FormWindow& window, forms::Control& control);
std::unique_ptr<ControlView> MakeExternalView(FormWindow& window, forms::Control& control);

}  // namespace qtui
