// Saving a declaration of 999 items with 10 sub-items each as a model and generating a
// declaration from it (FDdtModelo::GrabaModelo and RecuperaModelo: the row copier over
// DDT, ART, SBT and the other model tables, each in one transaction), next to the same
// rows copied with INSERT ... SELECT through the sqlite3 library itself in one
// transaction. Target: the model's save and generation within 3x of the raw side's time.
//
//   build/bin/declaration_modelos_bench
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/later/Farlo.h"
#include "crudo.h"
#include "declaration/FDdtModelo.h"
#include "rt/folders.h"
#include "testsupport/scripted_host.h"
#include "testsupport/test_database.h"

namespace {

// Ten sub-items an item make 9,990 SBT rows. The raw rows, the expected counts and the items
// processed all follow from these two numbers, so a change here carries through the whole
// benchmark.
constexpr int kItems = 999;
constexpr int kSubitems = 10;
constexpr const char* kIddt = "24001IC04000001Z";
// The tables cleared of a generated declaration after each measured run, and the first part of the
// raw database's schema. The raw side copies just five of them; CIB and DIB take no part there.
const std::vector<std::string> kTablas = {"DDT", "ART", "SBT", "CPL", "SRG", "CIB", "DIB"};

// The declaration's rows, through the statement runner given.
template <class Ejecuta>
void Declaracion(Ejecuta ejecuta) {
    // The same SQL text runs on both databases, which is why the runner is a parameter: both sides
    // start from equal rows.
    ejecuta(
        "INSERT INTO DDT (IDDT, IDDTEXT, ISTA, CDDTBUR, CDDTAGR, ICPL, IDVD, MDDTFOB) "
        "VALUES ('24001IC04000001Z', '24001IC04000001Z', 'IC04', '001', '20111111112', "
        "'24001IC04000001Z', '24001IC04000001Z', 1000)");
    // The recursive query counts from 1 to 999, one ART row for each number, with the item number
    // padded to four digits: 7 gives 0007.
    ejecuta("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(kItems) +
            ") INSERT INTO ART (IDDT, NART, NARTEXT, CARTTYP, IDVD, ICPL, MARTFOB, CARTETA, "
            "IESPNCE) SELECT '24001IC04000001Z', printf('%04d', i), printf('%04d', i), 'A', "
            "'24001IC04000001Z', '24001IC04000001Z', 3, 'V', 'ESPECIE' FROM n");
    // ART and s are joined with no condition, so each item gets each j: 999 x 10 = 9,990 rows. It
    // has to run after the ART insert, and ART must hold no other declaration, or that one's items
    // would get sub-items too.
    ejecuta("WITH RECURSIVE s(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM s WHERE j < " +
            std::to_string(kSubitems) +
            ") INSERT INTO SBT (IDDT, NART, ISBT, MSBTFOB, QSBTUNTDCL, LSBTMARCA) SELECT IDDT, "
            "NART, printf('%04d', j), 1, 2, 'MARCA' FROM ART, s");
}

// Both databases with the same declaration in them, and the raw side's copy statements built in
// advance so that composing them is not measured.
struct Setup {
    testsupport::TestDatabase tdb;
    std::shared_ptr<CDataBase> db;
    std::unique_ptr<testsupport::ScriptedHost> host;
    crudo::Conexion raw;
    std::string copiaModelo, copiaDeclaracion;  // the raw side's statements

    Setup() {
        db = std::make_shared<CDataBase>();
        db->SetOperDate("15/03/2024");
        db->OpenDB("");
        Globales::SetDataBase(db);
        Globales::gCuit = "20111111112";
        Globales::gAduanaActual = "001";
        host = std::make_unique<testsupport::ScriptedHost>();
        later::Farlo::TekalId.Install([] { return std::string("TK-BENCH"); });
        tdb.Insert("PTR", {{"ctpt", "NUMCENT"}, {"aptr", int16_t(1)}, {"cptrnat", "N"}});
        Declaracion([this](const std::string& sql) { tdb.Exec(sql); });

        const std::string path = (rt::folders::Data() / "Raw.db").string();
        sqlite3_open(path.c_str(), &raw.db);
        raw.Ejecuta("PRAGMA journal_mode=WAL");
        std::vector<std::string> todas = kTablas;
        for (const char* t : {"DDT_MOD", "ART_MOD", "CPL_MOD", "SRG_MOD", "SBT_MOD"})
            todas.push_back(t);
        char* fallo = nullptr;
        // The raw tables take their schema from the test database, the _MOD tables included. A
        // failure here throws out of the first call of S().
        if (sqlite3_exec(raw.db, crudo::Esquema(tdb, todas).c_str(), nullptr, nullptr, &fallo) !=
            SQLITE_OK)
            throw std::runtime_error(fallo);
        raw.Ejecuta("BEGIN");
        Declaracion([this](const std::string& sql) { raw.Ejecuta(sql); });
        raw.Ejecuta("COMMIT");
        // Every column copied, the key columns given the new key.
        auto copia = [this](const std::string& desde, const std::string& hacia,
                            const std::string& clave) {
            std::string columnas, valores;
            auto rs = tdb.Query("SELECT name FROM pragma_table_info('" + desde + "')");
            for (; !rs->Eof(); rs->MoveNext()) {
                const std::string c = rs->Value("name").ToString();
                // A column with one of these names gets the new key whatever it held before, even
                // null, so the copied rows refer to each other under one key.
                const bool esClave = c == "IDDT" || c == "IDDTEXT" || c == "ICPL" || c == "IDVD" ||
                                     c == "ISRG" || c == "IBNF" || c == "ILIQ";
                columnas += (columnas.empty() ? "" : ", ") + c;
                valores += (valores.empty() ? "" : ", ") + (esClave ? "?1" : c);
            }
            return "INSERT INTO " + hacia + " (" + columnas + ") SELECT " + valores + " FROM " +
                   desde + " WHERE " + clave + " = ?2;";
        };
        for (auto [d, m, k] : {std::tuple{"DDT", "DDT_MOD", "IDDT"},
                               {"ART", "ART_MOD", "IDDT"},
                               {"CPL", "CPL_MOD", "ICPL"},
                               {"SRG", "SRG_MOD", "ISRG"},
                               {"SBT", "SBT_MOD", "IDDT"}}) {
            // Each pass adds one statement in each direction, so both texts end with five, the DDT
            // row's first.
            copiaModelo += copia(d, m, k);
            copiaDeclaracion += copia(m, d, k);
        }
    }
    ~Setup() { sqlite3_close(raw.db); }
};

// Built on the first call and shared by both benchmarks. The calls come before the measured loops,
// so the loading is not timed. As the data outlives a run, each run must remove what it added.
Setup& S() {
    static Setup s;
    return s;
}

void BM_GrabaYRecuperaModelo(benchmark::State& state) {
    Setup& s = S();
    for (auto _ : state) {
        std::string nuevo;
        // The model is generated only if the save succeeded. The break is needed because
        // SkipWithError does not leave a range-based loop by itself.
        if (!declaration::FDdtModelo::GrabaModelo(kIddt, "MODELO") ||
            !declaration::FDdtModelo::RecuperaModelo("MODELO", &nuevo)) {
            state.SkipWithError("the model was not saved or generated");
            break;
        }
        // The check and the clean-up are kept out of the time. They free the name MODELO and
        // delete the generated rows, so the next run finds the tables as this one did.
        state.PauseTiming();
        if (s.tdb.Count("SBT", "IDDT = ?", {nuevo}) != kItems * kSubitems)
            state.SkipWithError("the generated declaration lacks sub-items");
        declaration::FDdtModelo::BorraModelo("MODELO");
        // CPL and SRG carry the declaration's key in columns of their own, ICPL and ISRG; the
        // other tables use IDDT.
        for (const std::string& t : kTablas)
            s.tdb.Exec("DELETE FROM " + t +
                           (t == "CPL"   ? " WHERE ICPL = ?"
                            : t == "SRG" ? " WHERE ISRG = ?"
                                         : " WHERE IDDT = ?"),
                       {nuevo});
        s.host->ClearRecord();
        state.ResumeTiming();
    }
    // Items and sub-items, counted once for the save and once for the generation: 999 x 11 x 2 =
    // 21,978 rows a run. The DDT row is left out.
    state.SetItemsProcessed(state.iterations() * kItems * (kSubitems + 1) * 2);
}
// Wall time, so that waiting for the disk at a commit counts; CPU time would miss it.
BENCHMARK(BM_GrabaYRecuperaModelo)->Unit(benchmark::kMillisecond)->UseRealTime();

// Runs each statement of the text with the two keys bound.
void CopiaCruda(sqlite3* db, const std::string& sql, const char* nueva, const char* vieja) {
    const char* resto = sql.c_str();
    while (*resto) {
        sqlite3_stmt* st = nullptr;
        // SQLite compiles the first statement only and moves resto to the text after it, which is
        // how the loop advances. A null statement means blank text or an error, and the loop ends
        // there.
        sqlite3_prepare_v2(db, resto, -1, &st, &resto);
        if (!st) break;
        // SQLITE_STATIC makes SQLite keep the pointer without copying, so both keys must live
        // until the statement is finalized.
        sqlite3_bind_text(st, 1, nueva, -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, vieja, -1, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_finalize(st);
    }
}

void BM_Sqlite3(benchmark::State& state) {
    Setup& s = S();
    for (auto _ : state) {
        // The save and the generation commit separately, two transactions a run.
        s.raw.Ejecuta("BEGIN IMMEDIATE");
        CopiaCruda(s.raw.db, s.copiaModelo, "MODELO", kIddt);
        s.raw.Ejecuta("COMMIT");
        s.raw.Ejecuta("BEGIN IMMEDIATE");
        CopiaCruda(s.raw.db, s.copiaDeclaracion, "24001IC04000002@", "MODELO");
        s.raw.Ejecuta("COMMIT");
        state.PauseTiming();
        sqlite3_stmt* st =
            s.raw.Prepara("SELECT COUNT(*) FROM SBT WHERE IDDT = '24001IC04000002@'");
        const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
        sqlite3_finalize(st);
        if (n != kItems * kSubitems) state.SkipWithError("the raw copy lacks sub-items");
        // CPL_MOD and SRG_MOD need no clearing, nor do CPL and SRG: the declaration loaded has no
        // rows in those tables, so their copies move nothing.
        for (const char* t : {"DDT_MOD", "ART_MOD", "SBT_MOD"})
            s.raw.Ejecuta(std::string("DELETE FROM ") + t + " WHERE IDDT = 'MODELO'");
        for (const char* t : {"DDT", "ART", "SBT"})
            s.raw.Ejecuta(std::string("DELETE FROM ") + t + " WHERE IDDT = '24001IC04000002@'");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kItems * (kSubitems + 1) * 2);
}
BENCHMARK(BM_Sqlite3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
BENCHMARK_MAIN();
