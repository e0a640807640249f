// The item's cancellations stored: 1,000 lines of lstCancel, 200 of them drawback lines
// with two tax pairs each (two DBK rows and one TDB row a line). Tekal_Guarda clears the
// item's rows and runs BatchFnc::Actualiza_DCN in the store's transaction; Raw_Guarda runs
// the same deletes and inserts, prepared once, through the sqlite3 library on a database of
// the same tables. Target: within 2x of the raw SQL in the same run.
//
//   build/bin/cancellations_bench
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "items/BatchFnc.h"
#include "items/FItem.h"
#include "items/LineaCancel.h"
#include "rt/folders.h"
#include "testsupport/scripted_host.h"
#include "testsupport/temp_root.h"
#include "testsupport/test_database.h"

namespace {

constexpr int kLineas = 1000;
constexpr int kCadaDrawback = 5;  // every fifth line is a drawback line
constexpr const char* kIddt = "24001IC04000001K";
constexpr const char* kNart = "0003";

std::string Cuatro(int n) {
    const std::string s = "0000" + std::to_string(n);
    return s.substr(s.size() - 4);
}

bool EsDrawback(int i) {
    return i % kCadaDrawback == 0;
}

// Line i as the entry adds it (column 0 its text).
std::vector<std::string> Columnas(int i) {
    std::vector<std::string> c(items::cancel::kColumnas);
    c[0] = "23001IT01" + std::to_string(100000 + i) + "A";
    c[1] = Cuatro(i % 9999 + 1);
    c[2] = "0001";
    c[3] = "8471.30.12.000M";
    c[4] = std::to_string(i) + ",500000";
    c[6] = " ";
    c[8] = "N";
    c[10] = EsDrawback(i) ? "S" : "N";
    if (EsDrawback(i)) {
        c[5] = "EXP-" + std::to_string(i);
        c[6] = "3";
        c[7] = "50,00";
        c[11] = "24001IT01000077Z";
        c[12] = "TX1";
        c[13] = "1.234,50";
        c[14] = "TX2";
        c[15] = "10,00";
        c[18] = "4,00";
        c[19] = "3,00";
    }
    return c;
}

void Borra(CDataBase& db) {
    for (const char* sql : {"DELETE FROM DCN WHERE IDCN = ? AND NDCNART = ?",
                            "DELETE FROM DBK WHERE IDBK = ? AND NDBKARTE = ?",
                            "DELETE FROM TDB WHERE ITDBIDDTE = ? AND NTDBARTE = ?"})
        db.ExecuteSQL(sql, {kIddt, kNart});
}

struct Tekal {
    testsupport::TestDatabase tdb;
    testsupport::ScriptedHost host;
    std::shared_ptr<CDataBase> db = std::make_shared<CDataBase>();
    items::FItem f;

    Tekal() {
        db->SetOperDate("15/03/2024");
        db->OpenDB("");
        Globales::SetDataBase(db);
        Globales::gIddt = kIddt;
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        f.Load();
        f.gAraCall.Iddt = kIddt;
        f.gAraCall.Nart = kNart;
        f.AcCartuntdcl.SetText("07");
        f.AcIespnce.SetText("8471.30.12.000M");
        for (int i = 1; i <= kLineas; ++i) {
            const auto c = Columnas(i);
            forms::ListItem& l = f.lstCancel.AddItem(c[0]);
            for (int k = 1; k < items::cancel::kColumnas; ++k) l.SetSubItem(k, c[k]);
        }
    }
    ~Tekal() { Globales::SetDataBase(nullptr); }
    void Guarda() {
        CDataBase::Transaccion tx(*db);
        Borra(*db);
        BatchFnc::Actualiza_DCN(f);
        tx.Confirma();
    }
};

struct Raw {
    testsupport::TempRoot root;
    sqlite3* db = nullptr;
    sqlite3_stmt *ponDcn = nullptr, *ponDbk = nullptr, *ponTdb = nullptr;
    std::vector<sqlite3_stmt*> borra;

    Raw() {
        const std::string path = (rt::folders::Data() / "Raw.db").string();
        sqlite3_open(path.c_str(), &db);
        Ejecuta("PRAGMA journal_mode=WAL");
        Ejecuta(
            "CREATE TABLE DCN (IDCN varchar(16) NOT NULL, NDCNART varchar(4), IDCNAPU "
            "varchar(16), NDCNARTAPU varchar(4), NDCNSBTAPU varchar(4), IDCNESPNCE varchar(20), "
            "QDCNAPU numeric(18,6), CDCNETA varchar(5), DDCNETA datetime, CDCNEXPAPU "
            "varchar(20), NDCNORDEN numeric(10,0), CDCNRESOL varchar(20), CDCNNCM varchar(5), "
            "QETI numeric(18,6), QIIM numeric(18,6), IDCNCTC varchar(20), NDCNVER smallint)");
        Ejecuta("CREATE INDEX DCN_NDCNART ON DCN (IDCN, NDCNART)");
        Ejecuta(
            "CREATE TABLE DBK (IDBK varchar(16) NOT NULL, NDBKARTE varchar(4), IDBKAPU "
            "varchar(16), NDBKARTI varchar(4), NDBKSBTI varchar(4), CDBKNCM varchar(20), "
            "DDBKREG datetime, CDBKTAX varchar(10), MDBKTAX numeric(16,2))");
        Ejecuta("CREATE INDEX DBK_IDBK ON DBK (IDBK)");
        Ejecuta(
            "CREATE TABLE TDB (ITDBIDDTE varchar(16) NOT NULL, NTDBARTE varchar(4), ITDBEXTI "
            "varchar(16), ITDBIDDTI varchar(16), NTDBARTI varchar(4), NTDBSBTI varchar(4), "
            "CTDBNCM varchar(10), QTDB numeric(18,6), MTDBDER numeric(16,2), MTDBEST "
            "numeric(16,2), CTDBUMME varchar(3), QTDBDCLE numeric(16,2), CTDBPOSE varchar(10), "
            "CTDBETA varchar(5), ITDBEXTE varchar(16))");
        Ejecuta("CREATE INDEX TDB_ITDBIDDTE ON TDB (ITDBIDDTE)");
        ponDcn = Prepara(
            "INSERT INTO DCN VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 'EC1', '2024-03-15', ?8, ?9, "
            "?10, ?11, ?12, ?13, NULL, NULL)");
        ponDbk = Prepara("INSERT INTO DBK VALUES (?1, ?2, ?3, ?4, ?5, ?6, '2024-03-15', ?7, ?8)");
        ponTdb = Prepara(
            "INSERT INTO TDB VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, '07', 4, ?11, "
            "'ED1', NULL)");
        for (const char* sql : {"DELETE FROM DCN WHERE IDCN = ?1 AND NDCNART = ?2",
                                "DELETE FROM DBK WHERE IDBK = ?1 AND NDBKARTE = ?2",
                                "DELETE FROM TDB WHERE ITDBIDDTE = ?1 AND NTDBARTE = ?2"})
            borra.push_back(Prepara(sql));
    }
    ~Raw() {
        for (auto* st : {ponDcn, ponDbk, ponTdb}) sqlite3_finalize(st);
        for (auto* st : borra) sqlite3_finalize(st);
        sqlite3_close(db);
    }
    sqlite3_stmt* Prepara(const char* sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        return st;
    }
    void Ejecuta(const std::string& sql) {
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    static void Texto(sqlite3_stmt* st, int n, const std::string& v) {
        sqlite3_bind_text(st, n, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    // A list's regional number ("1.234,50") as the double it stands for.
    static void Numero(sqlite3_stmt* st, int n, const std::string& v) {
        std::string t;
        for (char c : v)
            if (c != '.') t += c == ',' ? '.' : c;
        sqlite3_bind_double(st, n, t.empty() ? 0 : std::stod(t));
    }
    static void Clave(sqlite3_stmt* st) {
        sqlite3_bind_text(st, 1, kIddt, -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, kNart, -1, SQLITE_STATIC);
    }
    static void Corre(sqlite3_stmt* st) {
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    void Guarda() {
        Ejecuta("BEGIN");
        for (auto* st : borra) {
            Clave(st);
            Corre(st);
        }
        for (int i = 1; i <= kLineas; ++i) {
            const auto c = Columnas(i);
            Clave(ponDcn);
            for (int k : {0, 1, 2, 3}) Texto(ponDcn, k + 3, c[static_cast<size_t>(k)]);
            Numero(ponDcn, 7, c[4]);
            Texto(ponDcn, 8, c[5]);
            Numero(ponDcn, 9, c[6] == " " ? "" : c[6]);
            Texto(ponDcn, 10, c[7]);
            Texto(ponDcn, 11, c[8]);
            if (EsDrawback(i)) {
                Numero(ponDcn, 12, c[18]);
                Numero(ponDcn, 13, c[19]);
            } else {
                sqlite3_bind_null(ponDcn, 12);
                sqlite3_bind_null(ponDcn, 13);
            }
            Corre(ponDcn);
            if (!EsDrawback(i)) continue;
            for (int par : {12, 14}) {
                Clave(ponDbk);
                Texto(ponDbk, 3, c[0]);
                Texto(ponDbk, 4, c[1]);
                Texto(ponDbk, 5, c[2]);
                Texto(ponDbk, 6, c[3].substr(0, 10));
                Texto(ponDbk, 7, c[static_cast<size_t>(par)]);
                Numero(ponDbk, 8, c[static_cast<size_t>(par + 1)]);
                Corre(ponDbk);
            }
            Clave(ponTdb);
            Texto(ponTdb, 3, c[0]);
            Texto(ponTdb, 4, c[11]);
            Texto(ponTdb, 5, c[1]);
            Texto(ponTdb, 6, c[2]);
            Texto(ponTdb, 7, c[3].substr(0, 10));
            Numero(ponTdb, 8, c[4]);
            Numero(ponTdb, 9, c[13]);
            Numero(ponTdb, 10, c[15]);
            Texto(ponTdb, 11, c[3].substr(0, 10));
            Corre(ponTdb);
        }
        Ejecuta("COMMIT");
    }
    double Filas(const char* tabla) {
        sqlite3_stmt* st = Prepara((std::string("SELECT COUNT(*) FROM ") + tabla).c_str());
        sqlite3_step(st);
        const double n = static_cast<double>(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        return n;
    }
};

void Tekal_Guarda(benchmark::State& state) {
    Tekal t;
    for (auto _ : state) t.Guarda();
    state.counters["dcn_rows"] = t.tdb.Count("DCN");
    state.counters["dbk_rows"] = t.tdb.Count("DBK");
    state.counters["tdb_rows"] = t.tdb.Count("TDB");
}
void Raw_Guarda(benchmark::State& state) {
    Raw r;
    for (auto _ : state) r.Guarda();
    state.counters["dcn_rows"] = r.Filas("DCN");
    state.counters["dbk_rows"] = r.Filas("DBK");
    state.counters["tdb_rows"] = r.Filas("TDB");
}

BENCHMARK(Tekal_Guarda)->Unit(benchmark::kMillisecond);
BENCHMARK(Raw_Guarda)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
