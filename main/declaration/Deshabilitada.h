#pragma once
// A form that takes no input for the length of a scope (a save that writes and waits on
// the server); enabled again at the end while it is still loaded.
#include "forms/form.h"

class Deshabilitada {
  public:
    explicit Deshabilitada(forms::Form& form) : form_(form) { form_.SetEnabled(false); }
    ~Deshabilitada() {
        if (form_.IsLoaded()) form_.SetEnabled(true);
    }
    Deshabilitada(const Deshabilitada&) = delete;
    Deshabilitada& operator=(const Deshabilitada&) = delete;

  private:
    forms::Form& form_;
};
