/*
 * Keeps a current page, counted from 1 with 0 for none, over a layout held by plain pointer, and
 * announces Picture when the report is set and Value when the page moves.
 */
#include "report/viewer.h"

#include "rt/error.h"

namespace report {

Viewer::Viewer(std::string name, int index)
    : forms::Control(forms::Kind::ReportViewer, std::move(name), index) {}

Viewer::~Viewer() = default;

void Viewer::SetReport(Layout* layout) {
    layout_ = layout;
    // Pages already made or loaded are shown as they are.
    if (layout_ && layout_->GetPages().Count() == 0 && !layout_->GetPages().IsLoaded()) {
        layout_->Run();
    }
    current_ = PageCount() > 0 ? 1 : 0;
    NotifyChanged(forms::Prop::Picture);
}

int Viewer::PageCount() const {
    return layout_ ? layout_->GetPages().Count() : 0;
}

void Viewer::SetCurrentPage(int page) {
    // Without pages PageCount() is 0, so every number is refused.
    if (page < 1 || page > PageCount()) rt::Raise(380, "Viewer", "Invalid property value");
    Show(page);
}

void Viewer::Show(int page) {
    if (page == current_) return;
    current_ = page;
    NotifyChanged(forms::Prop::Value);
}

void Viewer::FirstPage() {
    if (PageCount() > 0) Show(1);
}

void Viewer::PreviousPage() {
    if (current_ > 1) Show(current_ - 1);
}

void Viewer::NextPage() {
    if (current_ < PageCount()) Show(current_ + 1);
}

void Viewer::LastPage() {
    if (PageCount() > 0) Show(PageCount());
}

}  // namespace report
