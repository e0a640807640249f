// The declaration's marks from its items' marks (CMarcarDesp::TransfMarcas): 999 items
// with 10 marks each, one mark per statistic, through the program's database object;
// next to the same look-ups and aggregates, prepared once, on a raw database of the same
// rows through the sqlite3 library. Target: TransfMarcas within 2x of the raw run.
//
//   build/bin/marks_bench
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "rt/folders.h"
#include "tariff/CMarcarDesp.h"
#include "testsupport/test_database.h"

namespace {

constexpr int kItems = 999;
constexpr int kMarcas = 10;
constexpr const char* kIddt = "17001IC04000001K";
constexpr const char* kEstadisticas[kMarcas] = {"SUMA",  "MINI", "MAXI",  "PROME", "MODA",
                                                "DESES", "VAR",  "MEDIA", "QMRKS", "SINAC"};

// Every item's marks M0..M9, values 1 to 7 by item; the statistic of mark i is option i+1.
std::string Llenado() {
    return std::string(
               "INSERT INTO MRK (IDDT, NART, KRGLID, MARCA, VALOR) WITH RECURSIVE n(i) AS "
               "(SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ") +
           std::to_string(kItems * kMarcas - 1) + ") SELECT '" + kIddt + "', printf('%04d', i / " +
           std::to_string(kMarcas) + " + 1), 'R', 'M' || (i % " + std::to_string(kMarcas) +
           "), printf('%d', i % 7 + 1) FROM n";
}

struct Tekal {
    testsupport::TestDatabase tdb;
    std::shared_ptr<CDataBase> db = std::make_shared<CDataBase>();
    CMarcarDesp marcas;

    Tekal() {
        melquin::RegisterClasses();
        db->SetOperDate("15/03/2024");
        db->OpenDB("");
        Globales::SetDataBase(db);
        CDataBase::Transaccion tx(*db);
        db->ExecuteSQL(Llenado());
        for (int i = 0; i < kMarcas; ++i) {
            db->ExecuteSQL("INSERT INTO PTR (ctpt, aptr, cptrnat) VALUES ('TIPOMARCA', ?, ?)",
                           {rt::Variant(int16_t(i + 1)), rt::Variant(kEstadisticas[i])});
            db->ExecuteSQL(
                "INSERT INTO MDES (CMDESCOD, CMDESTIP, DMDESINI, DMDESFIN) VALUES (?, ?, "
                "'2020-01-01', '3000-01-01')",
                {rt::Variant("M" + std::to_string(i)), rt::Variant(int16_t(i + 1))});
        }
        tx.Confirma();
    }
    ~Tekal() { Globales::SetDataBase(nullptr); }
};

struct Raw {
    testsupport::TempRoot root;
    sqlite3* db = nullptr;
    sqlite3_stmt *distintas = nullptr, *mdes = nullptr, *ptr = nullptr, *suma = nullptr,
                 *minimo = nullptr, *maximo = nullptr, *promedio = nullptr, *moda = nullptr,
                 *cuadrados = nullptr, *valores = nullptr, *cantidad = nullptr;

    Raw() {
        const std::string path = (rt::folders::Data() / "Raw.db").string();
        sqlite3_open(path.c_str(), &db);
        Ejecuta(
            "CREATE TABLE MRK (IDDT varchar(16) COLLATE NOCASE NOT NULL, NART varchar(4) COLLATE "
            "NOCASE NOT NULL, KRGLID varchar(20), MARCA varchar(30) COLLATE NOCASE, VALOR "
            "numeric(28,10))");
        Ejecuta("CREATE INDEX MRK_NART ON MRK (IDDT, NART)");
        Ejecuta(
            "CREATE TABLE MDES (CMDESCOD varchar(20) NOT NULL, CMDESTIP smallint, DMDESINI "
            "datetime, DMDESFIN datetime, PRIMARY KEY (CMDESCOD, DMDESINI))");
        Ejecuta(
            "CREATE TABLE PTR (ctpt varchar(10) NOT NULL, aptr smallint NOT NULL, cptrnat "
            "varchar(10), PRIMARY KEY (ctpt, aptr))");
        Ejecuta("BEGIN");
        Ejecuta(Llenado());
        for (int i = 0; i < kMarcas; ++i) {
            Ejecuta("INSERT INTO PTR VALUES ('TIPOMARCA', " + std::to_string(i + 1) + ", '" +
                    kEstadisticas[i] + "')");
            Ejecuta("INSERT INTO MDES VALUES ('M" + std::to_string(i) + "', " +
                    std::to_string(i + 1) + ", '2020-01-01', '3000-01-01')");
        }
        Ejecuta("COMMIT");
        const std::string donde = " FROM MRK WHERE IDDT = ?1 AND MARCA = ?2 AND NART <> '0000'";
        Prepara(distintas, "SELECT DISTINCT MARCA FROM MRK WHERE IDDT = ?1 AND NART <> '0000'");
        Prepara(mdes,
                "SELECT * FROM MDES WHERE CMDESCOD = ?1 AND DMDESINI <= ?2 AND DMDESFIN > ?2");
        Prepara(ptr, "SELECT cptrnat FROM PTR WHERE ctpt = 'TIPOMARCA' AND aptr = ?1");
        Prepara(suma, "SELECT SUM(VALOR)" + donde);
        Prepara(minimo, "SELECT MIN(VALOR)" + donde);
        Prepara(maximo, "SELECT MAX(VALOR)" + donde);
        Prepara(promedio, "SELECT AVG(VALOR)" + donde);
        Prepara(moda, "SELECT VALOR, COUNT(*)" + donde +
                          " GROUP BY VALOR HAVING COUNT(*) >= 2 ORDER BY COUNT(*) DESC, VALOR");
        Prepara(cuadrados, "SELECT COUNT(VALOR), SUM(VALOR), SUM(VALOR * VALOR)" + donde);
        Prepara(valores, "SELECT VALOR" + donde);
        Prepara(cantidad, "SELECT COUNT(*)" + donde);
    }
    ~Raw() {
        for (auto* st : {distintas, mdes, ptr, suma, minimo, maximo, promedio, moda, cuadrados,
                         valores, cantidad})
            sqlite3_finalize(st);
        sqlite3_close(db);
    }
    void Ejecuta(const std::string& sql) {
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    void Prepara(sqlite3_stmt*& st, const std::string& sql) {
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    }
    // One statement's first column over its rows, as text.
    std::vector<std::string> Corre(sqlite3_stmt* st, const std::string& a, const std::string& b) {
        sqlite3_bind_text(st, 1, a.c_str(), -1, SQLITE_TRANSIENT);
        if (!b.empty()) sqlite3_bind_text(st, 2, b.c_str(), -1, SQLITE_TRANSIENT);
        std::vector<std::string> out;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const auto* t = sqlite3_column_text(st, 0);
            out.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
        }
        sqlite3_reset(st);
        return out;
    }
    // The derivation: each mark's statistic and value.
    size_t Deriva() {
        size_t n = 0;
        for (const std::string& marca : Corre(distintas, kIddt, "")) {
            const auto tipo = Corre(mdes, marca, "2024-03-15 00:00:00");
            sqlite3_bind_int(ptr, 1, marca.back() - '0' + 1);
            std::string codigo;
            if (sqlite3_step(ptr) == SQLITE_ROW)
                codigo = reinterpret_cast<const char*>(sqlite3_column_text(ptr, 0));
            sqlite3_reset(ptr);
            std::vector<std::string> v;
            if (codigo == "SUMA") v = Corre(suma, kIddt, marca);
            if (codigo == "MINI") v = Corre(minimo, kIddt, marca);
            if (codigo == "MAXI") v = Corre(maximo, kIddt, marca);
            if (codigo == "PROME") v = Corre(promedio, kIddt, marca);
            if (codigo == "MODA") v = Corre(moda, kIddt, marca);
            if (codigo == "DESES" || codigo == "VAR") v = Corre(cuadrados, kIddt, marca);
            if (codigo == "QMRKS") v = Corre(cantidad, kIddt, marca);
            if (codigo == "MEDIA") {
                v = Corre(valores, kIddt, marca);
                std::sort(v.begin(), v.end());
            }
            n += v.size() + tipo.size();
        }
        return n;
    }
};

void Tekal_TransfMarcas(benchmark::State& state) {
    Tekal t;
    for (auto _ : state) benchmark::DoNotOptimize(t.marcas.TransfMarcas(kIddt, ""));
    state.SetItemsProcessed(state.iterations() * kItems * kMarcas);
    state.counters["marks"] = t.marcas.Marcas()->Count();
}
void Raw_TransfMarcas(benchmark::State& state) {
    Raw r;
    for (auto _ : state) benchmark::DoNotOptimize(r.Deriva());
    state.SetItemsProcessed(state.iterations() * kItems * kMarcas);
}

}  // namespace

BENCHMARK(Tekal_TransfMarcas)->Unit(benchmark::kMillisecond);
BENCHMARK(Raw_TransfMarcas)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
