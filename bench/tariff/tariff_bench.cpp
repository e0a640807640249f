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

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

#include "arancel/arancel.h"
#include "breve.h"
#include "melquin/exchange_sort.h"
#include "melquin/melquin.h"
#include "testsupport/loopback.h"
#include "testsupport/tariff_server.h"
#include "testsupport/temp_root.h"

namespace {

const int kNames = tekalbench::Tamano(2000, 100);  // when run briefly (bench/common/breve.h)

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

// The bare loop: the same request messages framed by hand on a plain socket, the answers
// read up to "TXT_OK", then "END:*" — what one call costs the server and the network.
bool ReadPacket(int fd, std::string* payload) {
    char digits[8];
    static const std::atomic<bool> kRunning{false};
    if (!testsupport::ReadExactly(fd, digits, 8, kRunning)) return false;
    payload->resize(std::stoul(std::string(digits, 8)));
    return testsupport::ReadExactly(fd, payload->data(), payload->size(), kRunning);
}

bool SendPacket(int fd, const std::string& payload) {
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08zu", payload.size());
    const std::string packet = std::string(digits, 8) + payload;
    return testsupport::SendAll(fd, packet.data(), packet.size());
}

bool BareCall(int port, const std::vector<std::string>& requests) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    for (size_t i = 0; ok && i < requests.size(); ++i) ok = SendPacket(fd, requests[i]);
    std::string answer;
    while (ok && (ok = ReadPacket(fd, &answer)) && answer != std::string("TXT_OK", 7)) {
    }
    if (ok) ok = SendPacket(fd, std::string("END:*", 6));
    ::close(fd);
    return ok;
}

// 1,000 ExecAra calls of the arancel control (200 variables in; 100 UPOS and 20 NTAX
// rows out) against the test tariff server, then 1,000 bare calls of the same messages;
// reports execara_over_bare, the one's time over the other's (target: 2 or less).
void ExecAra1000(benchmark::State& state) {
    const int kCalls = tekalbench::Tamano(1000, 20);
    testsupport::TempRoot root;
    testsupport::TariffServer server;
    testsupport::TariffRows upos, ntax;
    for (int i = 0; i < 100; ++i) upos.push_back({"UPOS" + std::to_string(i), "12.5"});
    for (int i = 0; i < 20; ++i)
        ntax.push_back({"T" + std::to_string(i), i % 4 ? "L" : "C", "", "21", "2.5", "10", "M"});
    server.SetScript({testsupport::TariffServer::Answer("UPOS", upos),
                      testsupport::TariffServer::Answer("NTAX", ntax)});
    arancel::RegisterClasses();
    auto c = com::Create<arancel::IVedidoz>(arancel::kProgId);
    c->SetHost(testsupport::TariffServer::kHost);
    c->SetPort(server.PortText());
    c->Gen()->AddVar("DDDTOFICIA", "20260105");
    for (int i = 1; i < 200; ++i) c->Art()->AddVar("VAR" + std::to_string(i), std::to_string(i));
    c->AddBenef("*");
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kCalls; ++i) {
            if (!c->ExecAra(nullptr) || c->RItem()->Count() != 100 ||
                c->RLqa()->Count() + c->RBnf()->Count() != 20) {
                state.SkipWithError(("ExecAra failed: " + c->MsgError()).c_str());
                return;
            }
        }
        const double execSeconds = Seconds(std::chrono::steady_clock::now() - t0);
        state.SetIterationTime(execSeconds);

        // The very messages the control sent, without their closing "END:*".
        auto s = server.WaitSession(1);
        std::vector<std::string> requests(s.messages.begin(), s.messages.begin() + s.requests);
        const auto t1 = std::chrono::steady_clock::now();
        for (int i = 0; i < kCalls; ++i) {
            if (!BareCall(server.Port(), requests)) {
                state.SkipWithError("the bare loop failed");
                return;
            }
        }
        const double bareSeconds = Seconds(std::chrono::steady_clock::now() - t1);
        state.counters["execara_ms"] = execSeconds * 1e3 / kCalls;
        state.counters["bare_ms"] = bareSeconds * 1e3 / kCalls;
        state.counters["execara_over_bare"] = execSeconds / bareSeconds;
    }
}
BENCHMARK(ExecAra1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
