#pragma once
// One entry point of a subsystem built later: a named function that the subsystem
// installs at start-up. Calling it while nothing is installed fails plainly with error
// 429; callers that must change nothing first ask whether it is available.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/later/NotAvailable.h"

namespace forms {
class Form;
}

namespace later {

class EntradaBase {
  public:
    explicit EntradaBase(const char* nombre) : nombre_(nombre) {}
    virtual ~EntradaBase() = default;
    EntradaBase(const EntradaBase&) = delete;
    EntradaBase& operator=(const EntradaBase&) = delete;

    // The member's name as the program calls it ("FCaratula.InitForm").
    const char* Nombre() const { return nombre_; }
    virtual bool Disponible() const = 0;

  private:
    const char* nombre_;
};

template <class Sig>
class Entrada;

template <class R, class... A>
class Entrada<R(A...)> final : public EntradaBase {
  public:
    using Fn = std::function<R(A...)>;
    using EntradaBase::EntradaBase;

    bool Disponible() const override { return static_cast<bool>(fn_); }
    // Installs the subsystem's function; an empty one removes it.
    void Install(Fn fn) { fn_ = std::move(fn); }
    R operator()(A... args) const {
        if (!fn_) NotAvailable(Nombre());
        return fn_(std::forward<A>(args)...);
    }

  private:
    Fn fn_;
};

// A window of a later subsystem: opened modally over the owner passed and unloaded
// before the call returns, so that each opening starts afresh.
using Ventana = Entrada<void(forms::Form& owner)>;

// The first of the entries that is not installed, nullptr when all are.
inline const EntradaBase* FaltaAlguna(const std::vector<const EntradaBase*>& entradas) {
    for (const EntradaBase* e : entradas)
        if (!e->Disponible()) return e;
    return nullptr;
}

}  // namespace later
