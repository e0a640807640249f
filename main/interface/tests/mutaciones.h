#pragma once
// Seeded random edits of an interface file's bytes, for the tests that read mutated
// samples: the same seed gives the same rounds, so a failing round is found again.
#include <cstdlib>
#include <iterator>
#include <random>
#include <span>
#include <string>

namespace interfacetest {

// The seed of a test's rounds: a new one each run, so that runs try other edits, or the
// number in TEKAL_SEMILLA, to run a failed run's rounds again.
inline unsigned Semilla() {
    if (const char* s = std::getenv("TEKAL_SEMILLA"); s && *s)
        return static_cast<unsigned>(std::strtoul(s, nullptr, 10));
    return std::random_device{}();
}

// What a failure of a round names: the seed and how to run its rounds again.
inline std::string DeLaSemilla(unsigned semilla) {
    return "seed " + std::to_string(semilla) + " (TEKAL_SEMILLA=" + std::to_string(semilla) +
           " runs these rounds again)";
}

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
