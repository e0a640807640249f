#pragma once
// The report viewer control: shows the pages of the layout instance it is given,
// one at a time, with its own page navigation. The Qt host draws it once
// InstallViewerWidget has run.
#include <string>

#include "forms/control.h"
#include "report/layout.h"

namespace report {

class Viewer : public forms::Control {
  public:
    explicit Viewer(std::string name, int index = -1);
    ~Viewer() override;

    // Shows the layout's pages (running it first when it has none) from the first;
    // nullptr shows nothing. The caller keeps the layout alive while shown.
    void SetReport(Layout* layout);
    Layout* Report() const { return layout_; }

    int PageCount() const;
    // The page shown, 1-based; 0 when there is none.
    int CurrentPage() const { return current_; }
    // Raises 380 outside 1..PageCount.
    void SetCurrentPage(int page);
    // Navigation; each stays at the first or last page.
    void FirstPage();
    void PreviousPage();
    void NextPage();
    void LastPage();

  private:
    void Show(int page);
    Layout* layout_ = nullptr;
    int current_ = 0;
};

// Makes the Qt host draw viewer controls (the page as a picture under a bar of
// navigation buttons). Later calls do nothing.
void InstallViewerWidget();

}  // namespace report
