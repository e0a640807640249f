#pragma once
// Seeded random edits of an interface file's bytes, for the tests that read mutated
// samples: the same seed gives the same rounds, so a failing round is found again.
#include <iterator>
#include <random>
#include <span>
#include <string>

namespace interfacetest {

// From one to `hasta` edits of `t`, each one a piece inserted, up to 8 bytes erased or one
// byte replaced.
inline void Muta(std::string& t, std::mt19937& azar, std::span<const std::string> piezas,
                 int hasta) {
    for (int k = 1 + static_cast<int>(azar() % hasta); k > 0; --k) {
        const size_t at = t.empty() ? 0 : azar() % t.size();
        switch (azar() % 3) {
            case 0:
                t.insert(at, piezas[azar() % piezas.size()]);
                break;
            case 1:
                t.erase(at, 1 + azar() % 8);
                break;
            default:
                if (!t.empty()) t[at] = static_cast<char>(azar() % 256);
        }
    }
}

}  // namespace interfacetest
