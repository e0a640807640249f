#pragma once
// The status bar, with panels counted from 1. Placed on a form, it is docked at the
// bottom of the client area across its width: whatever Left, Top and Width are set
// to, it keeps Left 0, Top ScaleHeight - Height and Width ScaleWidth, and follows
// every change of the form's size. Only its Height is its own.
#include <string>
#include <vector>

#include "forms/control.h"

namespace forms {

struct StatusPanel {
    std::string text;
    std::string key;
    int width = 1440;  // twips
    forms::Alignment alignment = forms::Alignment::Left;
    bool autoSizeContents = false;  // AutoSize: the panel fills the rest of the bar
    std::string toolTipText;
};

class StatusBar : public Control {
  public:
    StatusBar(std::string name, int index = -1);  // one panel
    int PanelCount() const { return static_cast<int>(panels_.size()); }
    const StatusPanel& Panel(int i) const;  // raises 35600 outside
    int AddPanel(StatusPanel p = {});       // returns its index
    void RemovePanel(int i);
    void SetPanelText(int i, std::string text);
    void SetPanel(int i, StatusPanel p);
    // Simple style shows SimpleText over the whole bar in place of the panels.
    bool Simple() const { return simple_; }
    void SetSimple(bool v);
    const std::string& SimpleText() const { return simpleText_; }
    void SetSimpleText(std::string v);

  protected:
    Rect Placement(const Rect& r) const override;

  private:
    std::vector<StatusPanel> panels_;
    bool simple_ = false;
    std::string simpleText_;
};

}  // namespace forms
