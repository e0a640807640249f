#pragma once
// frmDescrip: the read-only window that shows a long text — a tariff position's
// description, its value suffixes, or any text the common services pass to it. Filled
// from a service buffer's reply lines or from a given text; shown modally by the caller.
// OK hides it, so the caller may read or extend the text before unloading it.
#include <memory>
#include <string>

#include "core/later/SrvBuf.h"
#include "core/later/frmDescrip.h"
#include "forms/controls.h"
#include "forms/form.h"

class frmDescrip : public forms::Form, public later::IDescGral {
  public:
    frmDescrip();

    // The text from the reply lines' field 0 (a tab, "No posee" and a line break when
    // the reply has no data line); false at the first line whose field 0 is empty.
    bool InitDesc(later::ISrvBuf& buf);
    // Appends a line of 100 asterisks and one "code, tab, text" line per reply line;
    // false at the first line whose code is empty.
    bool InitSuf(later::ISrvBuf& buf);
    // Shows the text modally over the parent; returns when the user closed the window.
    void InitDescGral(std::string& texto, forms::Form* parent) override;

    forms::TextBox& txtDescrip = Add<forms::TextBox>("txtDescrip", {105, 105, 6420, 3795});
    forms::CommandButton& cmdOk = Add<forms::CommandButton>("cmdOk", {2730, 3990, 1170, 435});
};

namespace items {
// A new description window, loaded (its caption set), for Catalogo::MuestraDescGral.
std::unique_ptr<forms::Form> NuevaDescrip();
}  // namespace items
