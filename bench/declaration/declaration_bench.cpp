// The cover's store (FCaratula::ChangeCaratula's writes: the DDT row, the items' shares
// of freight and insurance with the rest on the last item, the complementary data,
// invoices, adjustments and third parties, in one transaction) on a declaration of 2,000
// items, next to the same writes through the sqlite3 library itself in one transaction.
// Target: the store within 3x of the raw writes' time.
//
//   build/bin/declaration_bench
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "declaration/FCaratula.h"
#include "rt/folders.h"
#include "testsupport/test_database.h"

namespace {

constexpr int kItems = 2000;
constexpr const char* kIddt = "24001IC04000001@";

std::string Nart(int i) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04d", i);
    return buf;
}

constexpr const char* kDdlRaw =
    "CREATE TABLE DDT (IDDT varchar(16) PRIMARY KEY, IDDTEXT varchar(16), ISTA varchar(4), "
    "MDDTFOB numeric(16,2), MDDTFLE numeric(16,2), MDDTASS numeric(16,2), ICPL varchar(16), "
    "IDVD varchar(16), CDDTSTUSGG varchar(1));"
    "CREATE TABLE ART (IDDT varchar(16), NART varchar(4), NARTEXT varchar(4), CARTTYP varchar(5),"
    " MARTFOB numeric(16,2), MARTFLE numeric(16,2), MARTASS numeric(16,2), "
    "PRIMARY KEY (IDDT, NART));"
    "CREATE TABLE TPR (IDDT varchar(16), MTPRAJUINC numeric(15,2), MTPRAJUDED numeric(15,2));"
    "CREATE TABLE CPL (ICPL varchar(16), NART varchar(4), ICPLDIF varchar(5), CCPL varchar(16),"
    " MCPL varchar(40));"
    "CREATE TABLE DVD (IDVD varchar(16), NART varchar(4), CDVDDOC varchar(10), "
    "CDVDPRSDOC varchar(1), LDVDREFDOC varchar(30));"
    "CREATE TABLE TRC (IDDT varchar(16), CTRCTIPDOC varchar(4), CTRCNUMDOC varchar(12), "
    "LTRCNOMBRE varchar(30), LTRCDOMIC varchar(50));";

struct Setup {
    testsupport::TestDatabase tdb;
    std::shared_ptr<CDataBase> db;
    std::unique_ptr<FCaratula> form;
    sqlite3* raw = nullptr;

    Setup() {
        db = std::make_shared<CDataBase>();
        db->SetOperDate("15/03/2024");
        db->OpenDB("");
        Globales::SetDataBase(db);
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        Globales::gCodInvalido = "I";
        Globales::gAduanaActual = "001";
        Globales::gIddt = kIddt;
        for (int i = 1; i <= kItems; ++i)
            db->ExecuteSQL(
                "INSERT INTO ART (IDDT, NART, NARTEXT, CARTTYP, MARTFOB) VALUES "
                "(?, ?, ?, 'A', 3)",
                {kIddt, Nart(i), Nart(i)});
        form = std::make_unique<FCaratula>();
        FCaratula& f = *form;
        f.SetFormatos();
        f.LaIddtextDesc.SetCaption(kIddt);
        f.AcIsta.SetText("IC04");
        f.AcNddtimmioe.SetText("20222222223");
        f.AcCddtdevfob.SetText("DOL");
        f.AcMddtfob.SetText("6000");
        f.AcMddtfle.SetText("1000");
        f.AcMddtass.SetText("100");
        f.lstInfo.AddItem("A1").SetSubItem(1, "X");
        f.lstTrf.AddItem("CUIT").SetSubItem(1, "20444444445");

        const std::string path = (rt::folders::Data() / "Raw.db").string();
        sqlite3_open(path.c_str(), &raw);
        sqlite3_exec(raw, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(raw, kDdlRaw, nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, "INSERT INTO ART VALUES (?, ?, ?, 'A', 3, NULL, NULL)", -1, &st,
                           nullptr);
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 1; i <= kItems; ++i) {
            const std::string n = Nart(i);
            sqlite3_bind_text(st, 1, kIddt, -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 2, n.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 3, n.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    }
    ~Setup() { sqlite3_close(raw); }
};

Setup& S() {
    static Setup s;
    return s;
}

void Exec(sqlite3* db, const char* sql, const std::string& a = kIddt) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    sqlite3_bind_text(st, 1, a.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_finalize(st);
}

void BM_ChangeCaratula(benchmark::State& state) {
    FCaratula& f = *S().form;
    for (auto _ : state) f.EscribeCaratula();
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_ChangeCaratula)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same writes, each item's shares computed and bound, in one transaction.
void BM_Sqlite3(benchmark::State& state) {
    sqlite3* db = S().raw;
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        Exec(db,
             "INSERT OR REPLACE INTO DDT (IDDT, IDDTEXT, ISTA, MDDTFOB, MDDTFLE, MDDTASS, "
             "CDDTSTUSGG) VALUES (?1, ?1, 'IC04', 6000, 1000, 100, 'I')");
        sqlite3_stmt* sel = nullptr;
        sqlite3_prepare_v2(db, "SELECT NART, MARTFOB FROM ART WHERE IDDT = ?", -1, &sel, nullptr);
        sqlite3_bind_text(sel, 1, kIddt, -1, SQLITE_STATIC);
        sqlite3_stmt* upd = nullptr;
        sqlite3_prepare_v2(db,
                           "UPDATE ART SET MARTASS = ?, MARTFLE = ? WHERE IDDT = ? AND NART = ?",
                           -1, &upd, nullptr);
        while (sqlite3_step(sel) == SQLITE_ROW) {
            const std::string nart = reinterpret_cast<const char*>(sqlite3_column_text(sel, 0));
            const double parte = sqlite3_column_double(sel, 1) / 6000.0;
            sqlite3_bind_double(upd, 1, static_cast<long long>(parte * 100 * 100 + 0.5) / 100.0);
            sqlite3_bind_double(upd, 2, static_cast<long long>(parte * 1000 * 100 + 0.5) / 100.0);
            sqlite3_bind_text(upd, 3, kIddt, -1, SQLITE_STATIC);
            sqlite3_bind_text(upd, 4, nart.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(upd);
            sqlite3_reset(upd);
        }
        sqlite3_finalize(sel);
        sqlite3_finalize(upd);
        Exec(db,
             "SELECT SUM(MARTFOB), SUM(MARTFLE), SUM(MARTASS) FROM ART WHERE IDDT = ? AND "
             "CARTTYP <> 'G' AND NARTEXT <> '2000'");
        Exec(db, "UPDATE ART SET MARTFLE = 1000 - 999.5 WHERE IDDT = ? AND NART = '2000'");
        Exec(db, "DELETE FROM CPL WHERE ICPL = ? AND NART = '0000'");
        Exec(db, "INSERT INTO CPL VALUES (?, '0000', '', 'A1', 'X')");
        Exec(db, "DELETE FROM DVD WHERE IDVD = ? AND NART = '0000'");
        Exec(db, "UPDATE DDT SET ICPL = ?1, IDVD = NULL WHERE IDDT = ?1");
        Exec(db, "DELETE FROM TPR WHERE IDDT = ?");
        Exec(db, "INSERT INTO TPR VALUES (?, NULL, NULL)");
        Exec(db, "DELETE FROM TRC WHERE IDDT = ?");
        Exec(db, "INSERT INTO TRC VALUES (?, 'CUIT', '20444444445', '', '')");
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_Sqlite3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
