#pragma once
// Menus of a form: the menu bar's items and their sub-items, each with a caption
// (an "&" marks the access key), an optional shortcut, a check mark, and enabled
// and visible states. An item whose caption is "-" is a separator.
#include <memory>
#include <string>
#include <vector>

#include "forms/event.h"
#include "forms/observer.h"
#include "forms/types.h"

namespace forms {

class Form;

class Menu {
  public:
    const std::string& Name() const { return name_; }
    int Index() const { return index_; }
    Form& GetForm() const { return *form_; }
    Menu* Parent() const { return parent_; }  // nullptr for an item of the menu bar
    const std::vector<Menu*>& Items() const { return itemsView_; }

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string v);
    bool IsSeparator() const { return caption_ == "-"; }
    const forms::Shortcut& Shortcut() const { return shortcut_; }
    void SetShortcut(forms::Shortcut s);
    bool Checked() const { return checked_; }
    void SetChecked(bool v);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    // Enabled and visible, and so is every menu above it.
    bool IsAvailable() const;

    // A sub-item, added at the end.
    Menu& Add(std::string name, std::string caption, forms::Shortcut shortcut = {}, int index = -1);

    Event<> OnClick;
    void RaiseClick() { OnClick(); }
    // The user chooses the item (click, access key or shortcut): raises Click when
    // it is available and no separator; returns whether it did.
    bool UserClick();

  private:
    friend class Form;
    Menu(Form* form, Menu* parent, std::string name, std::string caption, forms::Shortcut s,
         int index);
    void Changed(Prop p);
    Form* form_;
    Menu* parent_;
    std::string name_;
    int index_;
    std::string caption_;
    forms::Shortcut shortcut_;
    bool checked_ = false;
    bool enabled_ = true;
    bool visible_ = true;
    std::vector<std::unique_ptr<Menu>> items_;
    std::vector<Menu*> itemsView_;
};

}  // namespace forms
