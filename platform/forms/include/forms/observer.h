#pragma once
// How a host keeps its widgets in step with the model. A host attaches a
// FormObserver to each form it shows and a ControlObserver to each control it
// renders; the model calls them after every change, whoever made it (the
// program's code, an event handler, or the host itself reporting a user action).
// Observers must not be destroyed while attached; detach them first.
namespace forms {

class Form;
class Control;
class Menu;

// What changed. A host may simply re-read every property of the object it is told
// about; the value narrows what it has to refresh.
enum class Prop {
    Caption,
    Text,
    Enabled,
    Visible,
    Geometry,  // Left, Top, Width, Height
    TabIndex,
    TabStop,
    Tag,
    ToolTipText,
    ForeColor,
    BackColor,
    Font,
    MousePointer,
    Value,      // check box, option button, progress bar, calendar, timer
    Selection,  // SelStart / SelLength, ListIndex, selected items, current tab
    Items,      // list contents as a whole (combo, list box, list view, panels)
    Columns,    // list view column headers
    Picture,
    Style,  // any appearance setting: border, alignment, scroll bars, view, …
    Locked,
    MaxLength,
    PasswordChar,
    Default,  // command button roles
    Cancel,
    Checked,   // menus
    Shortcut,  // menus
    WindowState,
    Icon,
    Tabs,   // tab strip captions, count, enabled tabs
    Timer,  // interval or enabled state of a timer
    Other,
};

class ControlObserver {
  public:
    virtual ~ControlObserver() = default;
    virtual void PropertyChanged(Control&, Prop) {}
    // List rows (combo box, list box, list view): positions are 0-based.
    virtual void ItemAdded(Control&, int /*position*/) {}
    virtual void ItemRemoved(Control&, int /*position*/) {}
    virtual void ItemChanged(Control&, int /*position*/) {}
    virtual void ItemsReset(Control&) {}  // cleared or reordered
    // A list view row to scroll into view (EnsureVisible).
    virtual void EnsureVisible(Control&, int /*position*/) {}
    virtual void ControlDestroyed(Control&) {}
};

class FormObserver {
  public:
    virtual ~FormObserver() = default;
    virtual void FormPropertyChanged(Form&, Prop) {}
    virtual void ControlAdded(Form&, Control&) {}
    virtual void MenuAdded(Form&, Menu&) {}
    virtual void MenuChanged(Form&, Menu&, Prop) {}
    virtual void FocusChanged(Form&, Control* /*from*/, Control* /*to*/) {}
    virtual void Shown(Form&, bool /*modal*/) {}
    virtual void Hidden(Form&) {}
    virtual void Unloaded(Form&) {}
    virtual void FormDestroyed(Form&) {}
};

}  // namespace forms
