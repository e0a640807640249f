// Storing 10 liquidation concepts for each of 999 items through the tariff call record
// (ActualizaLQA, one call per item, each its own transaction) next to the same rows
// inserted by one prepared statement of the sqlite3 library, one transaction per item.
// Target: at least 0.5x the raw insert rate in the same run.
//
//   build/bin/aracall_bench
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "melquin/melquin.h"
#include "rt/folders.h"
#include "tariff/CAraCall.h"
#include "testsupport/temp_root.h"
#include "testsupport/test_database.h"

namespace {

// Times how fast ten charge rows per item are stored, once through the CAraCall record and once
// through a bare prepared sqlite3 insert. Both benchmarks walk the same item numbers, commit once
// per item and report rows as items processed, so their rates compare directly. Each sets up its
// own database outside the timed loop.
constexpr int kItems = 999;
constexpr int kConceptos = 10;
constexpr const char* kIddt = "17001IC04000001K";

// Pads to four digits, so 7 gives "0007", which fits the varchar(4) NART column.
std::string Nart(int i) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04d", i);
    return buf;
}

void Tekal_ActualizaLQA(benchmark::State& state) {
    melquin::RegisterClasses();
    testsupport::TestDatabase tdb;
    auto db = std::make_shared<CDataBase>();
    db->SetOperDate("17/12/2026");
    db->OpenDB("");
    // Makes this database the program-wide one that the record works with. The reset to nullptr at
    // the end drops that shared reference before tdb is destroyed.
    Globales::SetDataBase(db);
    tariff::CAraCall r;
    r.Iddt = kIddt;
    auto c = r.Conceptos();
    // The concepts are filled once and stored again under each new Nart. The raw side binds 10.13
    // where this passes 10.125, and "NULO" where this passes an empty text.
    for (int k = 0; k < kConceptos; ++k)
        c->AddCon("T" + std::to_string(k), 10.125 + k, 1000, "P", 10, k % 2 ? "M1" : "", 0);
    int item = 0;
    for (auto _ : state) {
        // Cycles through 1 to 999: counter 0 gives "0001", 998 gives "0999" and 999 would start
        // again at "0001".
        r.Nart = Nart(item++ % kItems + 1);
        r.ActualizaLQA();
    }
    state.SetItemsProcessed(item * kConceptos);
    Globales::SetDataBase(nullptr);
}

void Raw_InsertLQA(benchmark::State& state) {
    testsupport::TempRoot root;
    sqlite3* db = nullptr;
    const std::string path = (rt::folders::Data() / "Raw.db").string();
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "CREATE TABLE LQA (ILIQ varchar(16) NOT NULL, NART varchar(4), CLQATAX "
                 "varchar(10), CLQATYP varchar(5), MLQA numeric(16,2), MLQABOC numeric(16,2), "
                 "MLQABAS numeric(16,2), QLQACOEFIC numeric(16,2), CLQAMOTGAR varchar(10), Clqa_ "
                 "smallint)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    // Only the five values that vary or are text keys are bound. The constants 'P', 1000 and 10
    // repeat the arguments given to AddCon.
    sqlite3_prepare_v2(db, "INSERT INTO LQA VALUES (?, ?, ?, 'P', ?, 0, 1000, 10, ?, 1)", -1, &st,
                       nullptr);
    int item = 0;
    for (auto _ : state) {
        const std::string nart = Nart(item++ % kItems + 1);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int k = 0; k < kConceptos; ++k) {
            const std::string tax = "T" + std::to_string(k);
            sqlite3_bind_text(st, 1, kIddt, -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 2, nart.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 3, tax.c_str(), -1, SQLITE_TRANSIENT);
            // The temporary string dies at the end of this statement, so sqlite must copy it,
            // hence SQLITE_TRANSIENT. It binds text such as "10.130000", which the column's
            // numeric affinity turns into a number.
            sqlite3_bind_text(st, 4, std::to_string(10.13 + k).c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 5, k % 2 ? "M1" : "NULO", -1, SQLITE_STATIC);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    state.SetItemsProcessed(item * kConceptos);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// Exactly kItems iterations store each item once, 9,990 rows per run.
BENCHMARK(Tekal_ActualizaLQA)->Iterations(kItems)->Unit(benchmark::kMicrosecond);
BENCHMARK(Raw_InsertLQA)->Iterations(kItems)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
