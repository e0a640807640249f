#include "forms/menu.h"

#include "forms/form.h"
#include "forms/host.h"
#include "internal.h"

namespace forms {

Menu::Menu(Form* form, Menu* parent, std::string name, std::string caption, forms::Shortcut s,
           int index)
    : form_(form),
      parent_(parent),
      name_(std::move(name)),
      index_(index),
      caption_(std::move(caption)),
      shortcut_(s) {}

void Menu::Changed(Prop p) {
    form_->NotifyMenuChanged(*this, p);
}

void Menu::SetCaption(std::string v) {
    if (detail::Assign(caption_, std::move(v))) Changed(Prop::Caption);
}

void Menu::SetShortcut(forms::Shortcut s) {
    if (detail::Assign(shortcut_, s)) Changed(Prop::Shortcut);
}

void Menu::SetChecked(bool v) {
    if (detail::Assign(checked_, v)) Changed(Prop::Checked);
}

void Menu::SetEnabled(bool v) {
    if (detail::Assign(enabled_, v)) Changed(Prop::Enabled);
}

void Menu::SetVisible(bool v) {
    if (detail::Assign(visible_, v)) Changed(Prop::Visible);
}

bool Menu::IsAvailable() const {
    for (const Menu* m = this; m; m = m->parent_)
        if (!m->enabled_ || !m->visible_) return false;
    return true;
}

Menu& Menu::Add(std::string name, std::string caption, forms::Shortcut shortcut, int index) {
    std::unique_ptr<Menu> m(
        new Menu(form_, this, std::move(name), std::move(caption), shortcut, index));
    Menu& ref = *m;
    items_.push_back(std::move(m));
    itemsView_.push_back(&ref);
    Changed(Prop::Items);
    return ref;
}

bool Menu::UserClick() {
    if (!form_->IsLoaded() || !form_->Enabled() || IsSeparator() || !IsAvailable() || IsBusy())
        return false;
    detail::NewGesture();
    OnClick();
    return true;
}

}  // namespace forms
