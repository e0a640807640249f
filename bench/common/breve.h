#pragma once
// A benchmark run briefly: TEKAL_BENCH_BRIEF set, as the test run sets it for every
// benchmark (cmake/TekalBenchRun.cmake). Each case then runs once on a small set, only to
// show that it runs and that its checks hold; run by hand, without the variable, the cases
// keep their sizes, iteration counts and times.
//
//   constexpr int kItemsMedidos = 999;
//   const int kItems = tekalbench::Tamano(kItemsMedidos, 20);
//   BENCHMARK(X)->Iterations(tekalbench::Vueltas(3))->MinTime(tekalbench::Tiempo(2));
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace tekalbench {

inline bool Breve() {
    static const bool breve = [] {
        const char* v = std::getenv("TEKAL_BENCH_BRIEF");
        return v && *v && std::string_view(v) != "0";
    }();
    return breve;
}

// The size measured, or the small one when run briefly.
template <class T>
T Tamano(T medido, T breve) {
    return Breve() ? breve : medido;
}

// A case's iteration count: one when run briefly.
inline int64_t Vueltas(int64_t medidas) {
    return Breve() ? 1 : medidas;
}

// A case's least time in seconds: when run briefly, so little that one iteration ends it.
inline double Tiempo(double segundos) {
    return Breve() ? 1e-9 : segundos;
}

}  // namespace tekalbench
