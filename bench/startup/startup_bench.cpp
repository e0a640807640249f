// Time from process start to the main window shown: the program is started as a new
// process (this binary, with "--arranque"), and reports through a pipe when its main
// window is on screen. Two Tekal folders: an empty local database, and one of 50 MB
// (declarations and their items). The raw side is a bare Qt window with a menu and a
// status bar (startup_crudo). On the display of $DISPLAY when there is one (run it
// under xvfb-run), else on the offscreen Qt platform; the label says which. RSS_MB is
// the started process's peak resident memory, that is its memory once the window shows.
//
//   xvfb-run -a -s '-screen 0 1600x1000x24' build/bin/startup_bench \
//       --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "ado/ado.h"
#include "breve.h"
#include "core/Globales.h"
#include "core/Registry.h"
#include "db/database.h"
#include "programa/Programa.h"
#include "rt/folders.h"
#include "testsupport/temp_root.h"

namespace {

namespace fs = std::filesystem;

// Internal and external identifiers of declaration i (16 characters each).
std::string Codigo(const char* formato, int i) {
    char buf[24];
    std::snprintf(buf, sizeof buf, formato, i);
    return buf;
}

// Adds declarations of 40 items each until the database file reaches the size.
void Llena(ado::ConnectionPtr conn, uintmax_t bytes) {
    const fs::path archivo = conn->DatabasePath();
    auto ddt = ado::Command::Create();
    ddt->SetActiveConnection(conn);
    ddt->SetCommandText(
        "INSERT INTO DDT (IDDT, IDDTEXT, CDDTAGR, CDDTTEKALID, CDDTSTUSGG) VALUES (?, ?, ?, ?, ?)");
    for (int i = 0; i < 5; ++i) ddt->Parameters().Add("", ado::adVarChar, ado::adParamInput, 0, {});
    auto art = ado::Command::Create();
    art->SetActiveConnection(conn);
    art->SetCommandText(
        "INSERT INTO ART (IDDT, NART, NARTEXT, CARTTYP, CARTETA, CARTSTUDEV, CARTUSO, CARTCALDST,"
        " CARTPAGREG, CARTPAYORI, CARTPAYPRC) VALUES (?, ?, ?, 'T01', 'V', 'V', 'U01', 'C01',"
        " 'P01', '200', '200')");
    for (int i = 0; i < 3; ++i) art->Parameters().Add("", ado::adVarChar, ado::adParamInput, 0, {});
    const auto exec = ado::adCmdText | ado::adExecuteNoRecords;
    for (int d = 0; fs::file_size(archivo) < bytes; d += 1000) {
        ado::JoinedTransaction tx(*conn);
        for (int k = d; k < d + 1000; ++k) {
            const std::string iddt = Codigo("D%015d", k);
            auto& p = ddt->Parameters();
            p.Item(0)->SetValue(iddt);
            p.Item(1)->SetValue(Codigo("24001IC04%07d", k));
            p.Item(2)->SetValue("DA");
            p.Item(3)->SetValue(k % 10 == 0 ? rt::Variant("TK-OTRA") : rt::Variant(rt::Null));
            p.Item(4)->SetValue("V");
            ddt->Execute(nullptr, exec);
            for (int n = 1; n <= 40; ++n) {
                char nart[8];
                std::snprintf(nart, sizeof nart, "%04d", n);
                art->Parameters().Item(0)->SetValue(iddt);
                art->Parameters().Item(1)->SetValue(nart);
                art->Parameters().Item(2)->SetValue(nart);
                art->Execute(nullptr, exec);
            }
        }
        tx.Commit();
        conn->Execute("PRAGMA wal_checkpoint(TRUNCATE)", nullptr, exec);
    }
}

// A Tekal folder with the installation's settings and a database of at least that size.
struct Carpeta {
    testsupport::TempRoot root;
    explicit Carpeta(uintmax_t bytes) {
        db::Install();
        Registry::InstallDefaults(Globales::gAppKey);
        auto conn = ado::Connection::Create();
        conn->Open("Driver={SQL SERVER};Server=(local);Database=TekalSQL; UID=TEKAL;PWD=;");
        if (bytes) Llena(conn, bytes);
        conn->Close();
    }
};

Carpeta& Prepara(uintmax_t bytes) {
    static std::map<uintmax_t, std::unique_ptr<Carpeta>> carpetas;
    auto& c = carpetas[bytes];
    if (!c) c = std::make_unique<Carpeta>(bytes);
    return *c;
}

// The Qt platform the started processes use: the display's, or offscreen without one.
const char* Plataforma() {
    const char* pedida = std::getenv("QT_QPA_PLATFORM");
    if (pedida && *pedida) return pedida;
    const char* display = std::getenv("DISPLAY");
    return display && *display ? "xcb" : "offscreen";
}

struct Medida {
    double segundos = -1;
    double megas = 0;  // peak resident memory
};

// Starts programa with its arguments and the pipe's end after them, in its own process,
// and waits for its window.
Medida UnArranque(const std::string& programa, const char* primero, const fs::path& root) {
    int tubo[2];
    if (pipe(tubo) != 0) return {};
    const std::string plataforma = Plataforma();
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(tubo[0]);
        if (!root.empty()) setenv("TEKAL_ROOT", root.c_str(), 1);
        setenv("QT_QPA_PLATFORM", plataforma.c_str(), 1);
        // The platform's notices would interleave with the report.
        const int nulo = open("/dev/null", O_WRONLY);
        dup2(nulo, STDOUT_FILENO);
        dup2(nulo, STDERR_FILENO);
        const std::string fd = std::to_string(tubo[1]);
        if (primero)
            execl(programa.c_str(), programa.c_str(), primero, fd.c_str(), nullptr);
        else
            execl(programa.c_str(), programa.c_str(), fd.c_str(), nullptr);
        _exit(127);
    }
    close(tubo[1]);
    char c = 0;
    const bool visto = read(tubo[0], &c, 1) == 1;
    const auto t1 = std::chrono::steady_clock::now();
    close(tubo[0]);
    int estado = 0;
    rusage uso{};
    wait4(pid, &estado, 0, &uso);
    if (!visto) return {};
    return {std::chrono::duration<double>(t1 - t0).count(), uso.ru_maxrss / 1024.0};
}

// Times the starts of programa; false when one showed no window.
bool Mide(benchmark::State& state, const std::string& programa, const char* primero,
          const fs::path& root) {
    double megas = 0;
    int n = 0;
    for (auto _ : state) {
        const Medida m = UnArranque(programa, primero, root);
        if (m.segundos < 0) {
            state.SkipWithError("the program did not show its main window");
            return false;
        }
        state.SetIterationTime(m.segundos);
        megas += m.megas;
        ++n;
    }
    state.counters["RSS_MB"] = n ? megas / n : 0;
    state.SetLabel(Plataforma());
    return true;
}

void Arranque(benchmark::State& state) {
    Carpeta& carpeta = Prepara(static_cast<uintmax_t>(state.range(0)) << 20);
    if (!Mide(state, "/proc/self/exe", "--arranque", carpeta.root.Path())) return;
    state.counters["MB"] =
        static_cast<double>(fs::file_size(carpeta.root.Path() / "data" / "TekalSQL.db") >> 20);
}
// Run briefly: one start of each, the large folder smaller.
BENCHMARK(Arranque)
    ->Arg(0)
    ->Arg(tekalbench::Tamano(50, 8))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tekalbench::Vueltas(5));

// The bare Qt window, built next to this binary.
void Crudo(benchmark::State& state) {
    Mide(state, (fs::read_symlink("/proc/self/exe").parent_path() / "startup_crudo").string(),
         nullptr, {});
}
BENCHMARK(Crudo)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tekalbench::Vueltas(5));

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--arranque") == 0) {
        const int fd = std::atoi(argv[2]);
        int n = 1;
        return Programa::Ejecuta(n, argv, [fd] {
            const char listo = '1';
            (void)!write(fd, &listo, 1);
            _exit(0);
        });
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
