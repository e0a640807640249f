#pragma once
// Entry points of later subsystems that one test installs, removed again when it ends
// (or at Quita()), so that no test sees another's stand-ins.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/later/Entrada.h"
#include "core/later/Farlo.h"

namespace coretest {

class Instalaciones {
  public:
    Instalaciones() = default;
    ~Instalaciones() { Quita(); }
    Instalaciones(const Instalaciones&) = delete;
    Instalaciones& operator=(const Instalaciones&) = delete;

    template <class Sig, class Fn>
    void Instala(later::Entrada<Sig>& entrada, Fn fn) {
        entrada.Install(std::move(fn));
        quitar_.push_back([&entrada] { entrada.Install(nullptr); });
    }
    // Removes what was installed, newest first.
    void Quita() {
        while (!quitar_.empty()) {
            quitar_.back()();
            quitar_.pop_back();
        }
    }

  private:
    std::vector<std::function<void()>> quitar_;
};

// The installation identifier of a test's workstation: installed while the object lives
// unless the test has one installed already (then left as it is).
inline constexpr const char* kPuestoPrueba = "TK-PRUEBA";
class PuestoPrueba {
  public:
    PuestoPrueba() {
        if (later::Farlo::TekalId.Disponible()) return;
        later::Farlo::TekalId.Install([] { return std::string(kPuestoPrueba); });
        propio_ = true;
    }
    ~PuestoPrueba() {
        if (propio_) later::Farlo::TekalId.Install(nullptr);
    }
    PuestoPrueba(const PuestoPrueba&) = delete;
    PuestoPrueba& operator=(const PuestoPrueba&) = delete;

  private:
    bool propio_ = false;
};

}  // namespace coretest
