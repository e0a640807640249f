#pragma once
// A set of named values in which a hosting window keeps a control's design-time
// settings. Names are matched without regard to case; the order of writing is kept.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/control.h"
#include "rt/variant.h"

namespace dorquin {

// A reference to a control of the hosting window, held in a stored value.
class ReferenciaControl : public rt::Object {
  public:
    explicit ReferenciaControl(forms::Control* control) : control_(control) {}
    forms::Control* Control() const { return control_; }

  private:
    forms::Control* control_;
};

class PropertyBag {
  public:
    PropertyBag() = default;
    PropertyBag(std::initializer_list<std::pair<std::string, rt::Variant>> entries);

    // Replaces the entry of that name, or appends a new one.
    void WriteProperty(std::string_view name, rt::Variant value);
    // The stored value, or `defaultValue` when there is no entry of that name.
    rt::Variant ReadProperty(std::string_view name, const rt::Variant& defaultValue = {}) const;
    bool Has(std::string_view name) const;

    const std::vector<std::pair<std::string, rt::Variant>>& Entries() const { return entries_; }

  private:
    std::vector<std::pair<std::string, rt::Variant>> entries_;
};

}  // namespace dorquin
