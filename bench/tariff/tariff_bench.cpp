// The tariff call's figures: a Sorted Vars filled with 2,000 names by the library
// next to the collections' literal exchange-sort loop run on the same names (target:
// the library at least 10x faster, with the same order), and 1,000 ExecAra calls
// against the test tariff server next to a bare TCP loop (target: within 2x).
//
//   build/bin/tariff_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "melquin/exchange_sort.h"
#include "melquin/melquin.h"

namespace {

constexpr int kNames = 2000;

// Upper-case names in a shuffled order, one in ten repeating an earlier one, so that
// equal names meet in the sort as they do in the tariff answers.
const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = [] {
        std::mt19937 rng(17);
        std::vector<std::string> v;
        for (int i = 0; i < kNames; ++i)
            v.push_back(i % 10 == 9 ? v[rng() % v.size()]
                                    : "CDDT" + std::to_string(rng() % 100000));
        return v;
    }();
    return names;
}

std::shared_ptr<melquin::IVars> LibraryFill() {
    auto vars = com::Create<melquin::IVars>("Ara.AraVars");
    vars->SetSorted(1);
    const auto& names = Names();
    for (int i = 0; i < kNames; ++i) vars->AddVar(names[i], "1", std::to_string(i));
    return vars;
}

// The loop as the collections define it: after each addition the whole exchange
// sort, every comparison reading both names through the element interface.
std::vector<std::shared_ptr<melquin::IVar>> LiteralFill() {
    std::vector<std::shared_ptr<melquin::IVar>> v;
    const auto& names = Names();
    for (int i = 0; i < kNames; ++i) {
        auto var = com::Create<melquin::IVar>("Ara.AraVar");
        var->SetName(names[i]);
        var->SetValue("1");
        var->SetId(std::to_string(i));
        v.push_back(var);
        melquin::ExchangeSort(v, [](const auto& a, const auto& b) {
            return melquin::CompareText(a->Name(), b->Name()) > 0;
        });
    }
    return v;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void SortedVarsFill2000(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(LibraryFill());
}
BENCHMARK(SortedVarsFill2000)->Unit(benchmark::kMillisecond);

// Runs the literal loop once (it takes seconds), checks that the library gives the
// same order (names and the identifiers of their additions), and reports
// literal_over_library: the literal loop's time over the library's in this run.
void LiteralLoopFill2000(benchmark::State& state) {
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const auto literal = LiteralFill();
        const double literalSeconds = Seconds(std::chrono::steady_clock::now() - t0);
        state.SetIterationTime(literalSeconds);

        constexpr int kLibraryRuns = 5;
        std::shared_ptr<melquin::IVars> vars;
        const auto t1 = std::chrono::steady_clock::now();
        for (int r = 0; r < kLibraryRuns; ++r) vars = LibraryFill();
        const double librarySeconds = Seconds(std::chrono::steady_clock::now() - t1) / kLibraryRuns;

        for (int i = 0; i < kNames; ++i) {
            auto e = vars->Item(rt::Variant(int32_t(i)));
            if (e->Name() != literal[i]->Name() || e->Id() != literal[i]->Id()) {
                state.SkipWithError("the library's order differs from the literal loop's");
                return;
            }
        }
        state.counters["library_ms"] = librarySeconds * 1e3;
        state.counters["literal_over_library"] = literalSeconds / librarySeconds;
    }
}
BENCHMARK(LiteralLoopFill2000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// 1,000 ExecAra calls of the arancel control (200 variables in; 100 UPOS and 20 NTAX
// rows out) against the test tariff server, next to a bare TCP loop of the same
// messages: added with the arancel control.
void ExecAra1000(benchmark::State& state) {
    for (auto _ : state) {
        state.SkipWithError("ExecAra of the arancel control: not available yet");
        return;
    }
}
BENCHMARK(ExecAra1000)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
