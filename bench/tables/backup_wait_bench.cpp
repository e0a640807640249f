// A backup of 500 declarations of four items through the program's own routine
// (Resguardo::GeneraBackup, every declaration unmarked before each backup) on the embedded
// file, on a throwaway database server on loopback and on that server through the delaying
// relay (0.5 ms a round trip), each reporting its round trips; and how long another
// workstation's save of a declaration waits while the backup runs on the server: a second
// connection of its own saves one declaration over and over, each save one transaction (the
// update of an item and then of the cover). Reported there: the backup's time, the longest
// and the median save during it, and a save's time with no backup running.
//
//   build/bin/tables_backup_wait_bench --benchmark_repetitions=3 \
//     --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ado/ado.h"
#include "ado/wait.h"
#include "backup_setup.h"
#include "breve.h"
#include "com/com.h"
#include "core/CDataBase.h"
#include "core/FMain.h"
#include "core/Globales.h"
#include "core/Registry.h"
#include "core/later/Componentes.h"
#include "core/later/Farlo.h"
#include "plemora/plemora.h"
#include "puesto_servidor.h"
#include "relay.h"
#include "tables/Resguardo.h"
#include "testsupport/pg_server.h"
#include "testsupport/test_database.h"

namespace {

namespace fs = std::filesystem;
using Reloj = std::chrono::steady_clock;

const int kDeclaraciones = tekalbench::Tamano(500, 20);
constexpr int kItems = 4;

double Ms(Reloj::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Where the workstation's database is: the embedded file, the throwaway database server,
// or that server through the delaying relay.
enum class Motor { Archivo, Servidor, Relevo };

bench::Relay& Relevo() {
    static bench::Relay r(testsupport::SharedPgServer().Host(),
                          testsupport::SharedPgServer().Port());
    return r;
}

// The database with 500 declarations of four items, the program's database object on it,
// and the folder of the archives.
struct Setup {
    testsupport::TestDatabase tdb;
    std::shared_ptr<CDataBase> db;
    std::string carpeta;
    bool listo = false;

    explicit Setup(Motor motor)
        : tdb(motor == Motor::Archivo ? testsupport::DbEngine::Embedded
                                      : testsupport::DbEngine::Server) {
        if (motor != Motor::Archivo && (!tdb.OnServer() || tdb.ConnPtr() == nullptr)) return;
        tekalbench::PuestoDeServidor(tdb, motor != Motor::Archivo,
                                     motor == Motor::Relevo ? Relevo().Port() : 0);
        db = std::make_shared<CDataBase>();
        db->SetOperDate("30/12/3000");
        if (!db->OpenDB("")) return;
        Globales::SetDataBase(db);
        carpeta = benchtables::PreparaResguardo(tdb);
        tdb.Insert("PTR",
                   {{"ctpt", "STADDT"}, {"aptr", int16_t(2)}, {"cptrnat", "I"}, {"lptrnat", ""}});
        Llena();
        if (motor != Motor::Archivo) {
            db->ExecuteSQL("ANALYZE DDT");
            db->ExecuteSQL("ANALYZE ART");
        }
        listo = true;
    }
    ~Setup() {
        FMain::Reinicia();
        Globales::SetDataBase(nullptr);
    }

    // Every backup finds the declarations unmarked, and so marks all of them.
    void Desmarca() {
        db->ExecuteSQL("UPDATE DDT SET CDDTSTUDEV = 'V', CDDTCIRVIS = NULL");
        db->ExecuteSQL("UPDATE ART SET CARTSTUDEV = 'V', CARTETA = 'V', CARTCIRVIS = NULL");
    }
    long Marcadas() {
        return tdb.Count("ART", "CARTSTUDEV = 'I' AND CARTCIRVIS = 'X'") +
               tdb.Count("DDT", "CDDTSTUDEV = 'I' AND CDDTCIRVIS = 'X'");
    }

    void Llena() {
        CDataBase::Transaccion tx(*db);
        auto ddt = ado::Recordset::Create();
        ddt->Open("SELECT * FROM DDT WHERE 1 = 0", db->Connection(), ado::adOpenStatic,
                  ado::adLockBatchOptimistic);
        auto art = ado::Recordset::Create();
        art->Open("SELECT * FROM ART WHERE 1 = 0", db->Connection(), ado::adOpenStatic,
                  ado::adLockBatchOptimistic);
        for (int d = 0; d < kDeclaraciones; ++d) {
            const std::string iddt = Iddt(d);
            ddt->AddNew({"IDDT", "IDDTEXT", "ISTA", "CDDTSTUDEV", "CDDTSTUSGG", "MDDTFOB"},
                        {rt::Variant(iddt), rt::Variant(iddt), rt::Variant("IC04"),
                         rt::Variant("V"), rt::Variant("V"), rt::Variant(1000.0 + d)});
            for (int i = 1; i <= kItems; ++i) {
                char nart[5];
                std::snprintf(nart, sizeof nart, "%04d", i);
                art->AddNew(
                    {"IDDT", "NART", "NARTEXT", "CARTTYP", "CARTETA", "CARTSTUDEV", "CARTUSO",
                     "CARTPAYORI"},
                    {rt::Variant(iddt), rt::Variant(nart), rt::Variant(nart), rt::Variant("00001"),
                     rt::Variant("V"), rt::Variant("V"), rt::Variant("USO1"), rt::Variant("AR")});
            }
        }
        ddt->UpdateBatch();
        art->UpdateBatch();
        tx.Confirma();
    }

    static std::string Iddt(int d) {
        char iddt[17];
        std::snprintf(iddt, sizeof iddt, "26001IC04%06dA", d);
        return iddt;
    }
};

// Another workstation: its own connection, saving declaration 7 (its first item, then its
// cover) in one transaction each time.
struct OtroPuesto {
    ado::ConnectionPtr conn;
    long vuelta = 0;
    // A save of the program waits up to 900 s for a row another workstation holds.
    explicit OtroPuesto(Setup& s) : conn(s.tdb.OpenSecond()) { conn->SetCommandTimeout(900); }

    Reloj::duration Guarda() {
        const std::string iddt = Setup::Iddt(7);
        const auto t0 = Reloj::now();
        conn->BeginTrans();
        auto cmd = [&](const std::string& sql, std::vector<rt::Variant> valores) {
            auto c = ado::Command::Create();
            c->SetActiveConnection(conn);
            c->SetCommandText(sql);
            for (auto& v : valores)
                c->Parameters().Append(
                    ado::Command::CreateParameter({}, ado::adEmpty, ado::adParamInput, 0, v));
            c->Execute(nullptr, ado::adCmdText | ado::adExecuteNoRecords);
        };
        ++vuelta;
        cmd("UPDATE ART SET CARTUSO = ? WHERE IDDT = ? AND NART = '0001'",
            {rt::Variant("U" + std::to_string(vuelta % 1000)), rt::Variant(iddt)});
        cmd("UPDATE DDT SET IDDTEXT = ? WHERE IDDT = ?",
            {rt::Variant(iddt.substr(0, 12) + std::to_string(vuelta % 1000)), rt::Variant(iddt)});
        conn->CommitTrans();
        return Reloj::now() - t0;
    }
};

// The backup alone on each engine: its time, and the round trips it waits for.
void Backup(benchmark::State& state, Motor motor) {
    Setup s(motor);
    if (!s.listo) {
        state.SkipWithError("no database server");
        return;
    }
    uint64_t viajes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.Desmarca();
        state.ResumeTiming();
        const uint64_t antes = ado::RoundTrips();
        const bool ok = Resguardo::GeneraBackup(FMain::Principal(), s.carpeta, "respaldo");
        viajes += ado::RoundTrips() - antes;
        if (!ok) state.SkipWithError("backup failed");
    }
    if (s.Marcadas() != kDeclaraciones * (kItems + 1)) state.SkipWithError("marks missing");
    state.counters["round_trips"] =
        static_cast<double>(viajes) / static_cast<double>(state.iterations());
}

void BM_GuardaDuranteBackup(benchmark::State& state) {
    Setup s(Motor::Servidor);
    if (!s.listo) {
        state.SkipWithError("no database server");
        return;
    }
    OtroPuesto otro(s);
    // A save with nothing else running.
    std::vector<double> solos;
    for (int i = 0; i < 20; ++i) solos.push_back(Ms(otro.Guarda()));
    std::sort(solos.begin(), solos.end());
    double maximo = 0, backupMs = 0;
    std::vector<double> durante;
    for (auto _ : state) {
        // Every backup finds the declarations unmarked, and so marks all of them.
        state.PauseTiming();
        s.Desmarca();
        state.ResumeTiming();
        std::atomic<bool> fin{false};
        std::thread guardador([&] {
            while (!fin.load()) {
                const double ms = Ms(otro.Guarda());
                durante.push_back(ms);
                maximo = std::max(maximo, ms);
            }
        });
        const auto t0 = Reloj::now();
        const bool ok = Resguardo::GeneraBackup(FMain::Principal(), s.carpeta, "respaldo");
        backupMs += Ms(Reloj::now() - t0);
        fin = true;
        guardador.join();
        if (!ok) state.SkipWithError("backup failed");
    }
    std::sort(durante.begin(), durante.end());
    state.counters["backup_ms"] = backupMs / static_cast<double>(state.iterations());
    state.counters["save_max_ms"] = maximo;
    state.counters["save_median_ms"] = durante.empty() ? 0 : durante[durante.size() / 2];
    state.counters["saves"] = static_cast<double>(durante.size());
    state.counters["save_alone_ms"] = solos[solos.size() / 2];
}

BENCHMARK_CAPTURE(Backup, Archivo, Motor::Archivo)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tekalbench::Vueltas(3))
    ->UseRealTime();
BENCHMARK_CAPTURE(Backup, Servidor, Motor::Servidor)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tekalbench::Vueltas(3))
    ->UseRealTime();
BENCHMARK_CAPTURE(Backup, Relevo, Motor::Relevo)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tekalbench::Vueltas(3))
    ->UseRealTime();
BENCHMARK(BM_GuardaDuranteBackup)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tekalbench::Vueltas(3));

}  // namespace

BENCHMARK_MAIN();
