// The item procedures against the same deletes through the sqlite3 library itself:
// 2,000 items of a declaration with 20 rows per item in each dependent table; each
// iteration deletes one item's dependent rows (sp_BorraComplement) or the whole item
// (sp_delete_ART) through the program's database object, next to the same DELETE
// statements, prepared once, on a raw database of the same tables and indexes.
// Target: each procedure within 2x of its raw deletes in the same run.
//
//   build/bin/items_bench
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ado/connection.h"
#include "breve.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "rt/folders.h"
#include "testsupport/test_database.h"

namespace {

const int kItems = tekalbench::Tamano(2000, 20);  // when run briefly (bench/common/breve.h)
constexpr int kFilas = 20;
constexpr const char* kIddt = "17001IC04000001K";

struct Tabla {
    const char* tabla;
    const char* clave;
    const char* item;
    bool complemento;  // cleared by sp_BorraComplement too
};
constexpr Tabla kTablas[] = {
    {"SRG", "ISRG", "NART", true},  {"CPL", "ICPL", "NART", true},
    {"DSC", "IDDT", "NART", true},  {"DCN", "IDCN", "NDCNART", true},
    {"CID", "IDDT", "NART", true},  {"SVL", "IDDT", "NART", true},
    {"SBT", "IDDT", "NART", true},  {"MRK", "IDDT", "NART", true},
    {"RGD", "IDDT", "NART", true},  {"LMSG", "IDDT", "NART", true},
    {"MAPL", "IDDT", "NART", true}, {"LQA", "ILIQ", "NART", true},
    {"BNF", "IBNF", "NART", true},  {"DVD", "IDVD", "NART", true},
    {"AFI", "IDDT", "NART", false}, {"RTL", "IDDT", "NART", false},
    {"DSN", "IDDT", "NART", false}, {"DBK", "IDBK", "NDBKARTE", true},
    {"TDB", "ITDBIDDTE", "NTDBARTE", true},
};

std::string Nart(int i) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04d", i);
    return buf;
}

// The rows of every item: one statement per table, numbering from a recursive series.
std::string Llenado(const Tabla& t) {
    const std::string extra = std::string(t.tabla) == "LMSG" ? ", CLMSGTPL, CLMSGRID" : "";
    const std::string valores = extra.empty() ? "" : ", 'T', printf('%d', i)";
    return std::string("INSERT INTO ") + t.tabla + " (" + t.clave + ", " + t.item + extra +
           ") WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
           std::to_string(kItems * kFilas - 1) + ") SELECT '" + kIddt + "', printf('%04d', i / " +
           std::to_string(kFilas) + " + 1)" + valores + " FROM n";
}
std::string LlenadoArt() {
    return std::string(
               "INSERT INTO ART (IDDT, NART) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
               "SELECT i + 1 FROM n WHERE i < ") +
           std::to_string(kItems) + ") SELECT '" + kIddt + "', printf('%04d', i) FROM n";
}

// The program's database with every item's rows.
struct Tekal {
    testsupport::TestDatabase tdb;
    std::shared_ptr<CDataBase> db = std::make_shared<CDataBase>();

    Tekal() {
        db->SetOperDate("15/03/2024");
        db->OpenDB("");
        Globales::SetDataBase(db);
        CDataBase::Transaccion tx(*db);
        db->ExecuteSQL(LlenadoArt());
        for (const Tabla& t : kTablas) db->ExecuteSQL(Llenado(t));
        tx.Confirma();
    }
    ~Tekal() { Globales::SetDataBase(nullptr); }
    // Rows of the dependent tables left.
    long Filas() {
        long n = 0;
        for (const Tabla& t : kTablas)
            n += tdb.Scalar(std::string("SELECT COUNT(*) FROM ") + t.tabla).ToLong();
        return n;
    }
    void Llama(const char* procedimiento, int item) {
        db->ClearParamSP();
        db->AddParamSP("RETURN_VALUE", 3, 4, 0, {});
        db->AddParamSP("@NART_1", 200, 1, 4, rt::Variant(Nart(item)));
        db->AddParamSP("@IDDT_2", 200, 1, 16, rt::Variant(kIddt));
        db->ExecSP(procedimiento);
    }
};

// The same tables and indexes in a database of the sqlite3 library.
struct Raw {
    testsupport::TempRoot root;
    sqlite3* db = nullptr;
    std::vector<sqlite3_stmt*> complemento, todo;

    Raw() {
        const std::string path = (rt::folders::Data() / "Raw.db").string();
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        Ejecuta(
            "CREATE TABLE ART (IDDT varchar(16) COLLATE NOCASE NOT NULL, NART varchar(4) "
            "COLLATE NOCASE NOT NULL, PRIMARY KEY (IDDT, NART))");
        for (const Tabla& t : kTablas) {
            const std::string extra = std::string(t.tabla) == "LMSG"
                                          ? ", CLMSGTPL varchar(20) COLLATE NOCASE, CLMSGRID "
                                            "varchar(20) COLLATE NOCASE"
                                          : "";
            Ejecuta(std::string("CREATE TABLE ") + t.tabla + " (" + t.clave +
                    " varchar(16) COLLATE NOCASE NOT NULL, " + t.item +
                    " varchar(4) COLLATE NOCASE" + extra + ")");
            Ejecuta(std::string("CREATE INDEX ") + t.tabla + "_N ON " + t.tabla + " (" + t.clave +
                    ", " + t.item + ")");
        }
        Ejecuta("BEGIN");
        Ejecuta(LlenadoArt());
        for (const Tabla& t : kTablas) Ejecuta(Llenado(t));
        Ejecuta("COMMIT");
        for (const Tabla& t : kTablas) {
            sqlite3_stmt* st = nullptr;
            const std::string sql = std::string("DELETE FROM ") + t.tabla + " WHERE " + t.clave +
                                    " = ? AND " + t.item + " = ?";
            sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
            (t.complemento ? complemento : todo).push_back(st);
        }
        sqlite3_stmt* art = nullptr;
        sqlite3_prepare_v2(db, "DELETE FROM ART WHERE IDDT = ? AND NART = ?", -1, &art, nullptr);
        todo.insert(todo.begin(), complemento.begin(), complemento.end());
        todo.push_back(art);
    }
    ~Raw() {
        for (auto* st : todo) sqlite3_finalize(st);
        sqlite3_close(db);
    }
    long Filas() {
        long n = 0;
        for (const Tabla& t : kTablas) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, (std::string("SELECT COUNT(*) FROM ") + t.tabla).c_str(), -1,
                               &st, nullptr);
            if (sqlite3_step(st) == SQLITE_ROW) n += sqlite3_column_int64(st, 0);
            sqlite3_finalize(st);
        }
        return n;
    }
    void Ejecuta(const std::string& sql) {
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    void Borra(const std::vector<sqlite3_stmt*>& sentencias, int item) {
        const std::string nart = Nart(item);
        Ejecuta("BEGIN");
        for (auto* st : sentencias) {
            sqlite3_bind_text(st, 1, kIddt, -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 2, nart.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        Ejecuta("COMMIT");
    }
};

void Tekal_BorraComplement(benchmark::State& state) {
    Tekal t;
    const long antes = t.Filas();
    int item = 0;
    for (auto _ : state) t.Llama("sp_BorraComplement", ++item);
    state.SetItemsProcessed(item);
    state.counters["rows_deleted"] = static_cast<double>(antes - t.Filas());
}
void Raw_BorraComplement(benchmark::State& state) {
    Raw r;
    const long antes = r.Filas();
    int item = 0;
    for (auto _ : state) r.Borra(r.complemento, ++item);
    state.SetItemsProcessed(item);
    state.counters["rows_deleted"] = static_cast<double>(antes - r.Filas());
}
void Tekal_DeleteArt(benchmark::State& state) {
    Tekal t;
    const long antes = t.Filas();
    int item = 0;
    for (auto _ : state) t.Llama("sp_delete_ART", ++item);
    state.SetItemsProcessed(item);
    state.counters["rows_deleted"] = static_cast<double>(antes - t.Filas());
}
void Raw_DeleteArt(benchmark::State& state) {
    Raw r;
    const long antes = r.Filas();
    int item = 0;
    for (auto _ : state) r.Borra(r.todo, ++item);
    state.SetItemsProcessed(item);
    state.counters["rows_deleted"] = static_cast<double>(antes - r.Filas());
}

// One iteration per item: each item is deleted once.
BENCHMARK(Tekal_BorraComplement)->Iterations(kItems)->Unit(benchmark::kMicrosecond);
BENCHMARK(Raw_BorraComplement)->Iterations(kItems)->Unit(benchmark::kMicrosecond);
BENCHMARK(Tekal_DeleteArt)->Iterations(kItems)->Unit(benchmark::kMicrosecond);
BENCHMARK(Raw_DeleteArt)->Iterations(kItems)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
