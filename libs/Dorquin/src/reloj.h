#pragma once
// The hourglass pointer for the length of a scope, or until Normal() is called.
#include "forms/host.h"

namespace dorquin {

class Reloj {
public:
    Reloj() { forms::SetScreenMousePointer(forms::MousePointer::Hourglass); }
    ~Reloj() { Normal(); }
    Reloj(const Reloj&) = delete;
    Reloj& operator=(const Reloj&) = delete;
    void Normal() {
        if (on_) forms::SetScreenMousePointer(forms::MousePointer::Default);
        on_ = false;
    }

private:
    bool on_ = true;
};

}  // namespace dorquin
