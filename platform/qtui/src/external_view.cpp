// The view of a kind whose widget another module makes (RegisterWidgetMaker).
#include <map>

#include "qtui/extension.h"
#include "view_kinds.h"

namespace qtui {

using forms::Prop;

namespace {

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

}  // namespace

void RegisterWidgetMaker(forms::Kind kind, WidgetMaker maker) {
    Makers()[kind] = std::move(maker);
}

std::unique_ptr<ControlView> MakeExternalView(FormWindow& window, forms::Control& control) {
    return std::make_unique<ExternalView>(window, control);
}

}  // namespace qtui
