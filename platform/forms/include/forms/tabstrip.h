#pragma once
// The tab control: pages counted from 0, each holding the controls placed on it
// (Form::AddToPage). Only the controls of the current page are shown.
#include <string>
#include <vector>

#include "forms/control.h"

namespace forms {

class TabStrip : public Control {
  public:
    TabStrip(std::string name, int index = -1, int tabs = 3);
    bool TakesFocus() const override { return true; }

    int Tabs() const { return static_cast<int>(tabs_.size()); }
    void SetTabs(int n);  // raises 380 below 1
    // The current page. A change raises TabClick with the previous page, by code as
    // by the user; raises 380 outside the pages.
    int Tab() const { return current_; }
    void SetTab(int i);
    const std::string& TabCaption(int i) const;  // raises 380 outside
    void SetTabCaption(int i, std::string caption);
    bool TabEnabled(int i) const;
    void SetTabEnabled(int i, bool v);
    bool TabVisible(int i) const;
    void SetTabVisible(int i, bool v);
    int TabsPerRow() const { return tabsPerRow_; }
    void SetTabsPerRow(int n);
    int TabHeight() const { return tabHeight_; }  // twips
    void SetTabHeight(int twips);

    Event<int> OnTabClick;  // PreviousTab

    // The user clicks a tab: nothing on a disabled or hidden tab; otherwise focus
    // (with validation), then the page.
    bool UserSelectTab(int i);

  private:
    struct Page {
        std::string caption;
        bool enabled = true;
        bool visible = true;
    };
    void CheckTab(int i) const;
    std::vector<Page> tabs_;
    int current_ = 0;
    int tabsPerRow_ = 3;
    int tabHeight_ = 300;
};

}  // namespace forms
