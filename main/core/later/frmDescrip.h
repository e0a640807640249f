#pragma once
// The read-only description window of the item group, as the core calls it: by name,
// on whatever window the caller hands over.
#include <memory>
#include <string>

#include "core/later/Entrada.h"

namespace forms {
class Form;
}

namespace later {

// What a description window offers: shows the text modally over the parent window and
// returns when the user has closed it.
class IDescGral {
  public:
    virtual ~IDescGral() = default;
    virtual void InitDescGral(std::string& texto, forms::Form* parent) = 0;
};

}  // namespace later

namespace later::frmDescrip {

// A new description window, for Catalogo::MuestraDescGral. Installed by the item group.
inline Entrada<std::unique_ptr<forms::Form>()> Nueva{"frmDescrip"};

}  // namespace later::frmDescrip
