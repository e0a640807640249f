// The cover's store (FCaratula::ChangeCaratula's writes: the DDT row, the items' shares
// of freight and insurance with the rest on the last item, the complementary data,
// invoices, adjustments and third parties, in one transaction) on a declaration of 2,000
// items, next to the same reads and writes through the sqlite3 library itself in one
// transaction. Each run stores another freight than the run before, so that every
// item's share is really written again on both sides.
// Target: the store within 3x of the raw side's time.
//
//   build/bin/declaration_bench
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "crudo.h"
#include "declaration/FCaratula.h"
#include "rt/folders.h"
#include "testsupport/test_database.h"

namespace {

constexpr int kItems = 2000;
constexpr const char* kIddt = "24001IC04000001@";

// The two freights stored in turn: each item's share rounds down, so the rest goes on
// the last item ("1008" gives 0,50 an item and 8,50 on the last).
const char* const kFletes[2] = {"1008", "1208"};
constexpr double kFletesNum[2] = {1008, 1208};

std::string Nart(int i) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04d", i);
    return buf;
}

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
        f.AcMddtfle.SetText(kFletes[0]);
        f.AcMddtass.SetText("100");
        f.lstInfo.AddItem("A1").SetSubItem(1, "X");
        f.lstTrf.AddItem("CUIT").SetSubItem(1, "20444444445");

        const std::string path = (rt::folders::Data() / "Raw.db").string();
        sqlite3_open(path.c_str(), &raw);
        sqlite3_exec(raw, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        char* fallo = nullptr;
        if (sqlite3_exec(raw,
                         crudo::Esquema(tdb, {"DDT", "ART", "TPR", "CPL", "DVD", "TRC"}).c_str(),
                         nullptr, nullptr, &fallo) != SQLITE_OK)
            throw std::runtime_error(fallo);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(
            raw, "INSERT INTO ART (IDDT, NART, NARTEXT, CARTTYP, MARTFOB) VALUES (?, ?, ?, 'A', 3)",
            -1, &st, nullptr);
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

// A statement prepared with the declaration bound to its first parameter.
sqlite3_stmt* Prepara(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    sqlite3_bind_text(st, 1, kIddt, -1, SQLITE_STATIC);
    return st;
}

void Exec(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = Prepara(db, sql);
    sqlite3_step(st);
    sqlite3_finalize(st);
}

// The last item's stored freight, to check that the runs really wrote it.
double FleteUltimo(sqlite3* db) {
    sqlite3_stmt* st = Prepara(db, "SELECT MARTFLE FROM ART WHERE IDDT = ? AND NART = '2000'");
    const double v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_double(st, 0) : -1;
    sqlite3_finalize(st);
    return v;
}

bool EsResto(double fle, int vuelta) {
    const double esperado = kFletesNum[vuelta % 2] - 1999 * (vuelta % 2 ? 0.60 : 0.50);
    return fle > esperado - 0.001 && fle < esperado + 0.001;
}

void BM_ChangeCaratula(benchmark::State& state) {
    FCaratula& f = *S().form;
    int vuelta = 0;
    for (auto _ : state) {
        f.AcMddtfle.SetText(kFletes[++vuelta % 2]);
        f.EscribeCaratula();
    }
    const rt::Variant fle =
        S().tdb.Scalar("SELECT MARTFLE FROM ART WHERE IDDT = ? AND NART = '2000'", {kIddt});
    if (!EsResto(fle.ToDouble(), vuelta)) state.SkipWithError("the shares were not written");
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_ChangeCaratula)->Unit(benchmark::kMillisecond)->UseRealTime();

// One row of a query read through: every column's value fetched, as a record set does.
bool LeeFila(sqlite3_stmt* st) {
    if (sqlite3_step(st) != SQLITE_ROW) return false;
    for (int c = 0; c < sqlite3_column_count(st); ++c) sqlite3_column_text(st, c);
    return true;
}

double Suma(sqlite3* db, const char* columna) {
    const std::string sql = std::string("SELECT SUM(") + columna +
                            ") FROM ART WHERE IDDT = ? AND CARTTYP <> 'G' AND NARTEXT <> '2000'";
    sqlite3_stmt* st = Prepara(db, sql.c_str());
    const double v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_double(st, 0) : 0;
    sqlite3_finalize(st);
    return v;
}

// One item's insurance and freight shares written through the prepared update.
void EscribeParte(sqlite3_stmt* upd, double seguro, double flete, const std::string& nart) {
    sqlite3_bind_double(upd, 1, seguro);
    sqlite3_bind_double(upd, 2, flete);
    sqlite3_bind_text(upd, 3, kIddt, -1, SQLITE_STATIC);
    sqlite3_bind_text(upd, 4, nart.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(upd);
    sqlite3_reset(upd);
}

double Redondea(double v) {
    return static_cast<long long>(v * 100 + 0.5) / 100.0;
}

// The same reads and writes, each item's shares computed and bound, in one transaction:
// the stored cover row read first, the items read and their shares written, the last
// item (by external number) read and the rest of freight and insurance placed on it,
// the adjustments row read before it is written.
void BM_Sqlite3(benchmark::State& state) {
    sqlite3* db = S().raw;
    int vuelta = 0;
    for (auto _ : state) {
        const double flete = kFletesNum[++vuelta % 2];
        const double seguro = 100;
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* ddt = Prepara(db, "SELECT * FROM DDT WHERE IDDTEXT = ?");
        LeeFila(ddt);
        sqlite3_finalize(ddt);
        sqlite3_stmt* cab = Prepara(db,
                                    "INSERT OR REPLACE INTO DDT (IDDT, IDDTEXT, ISTA, MDDTFOB, "
                                    "MDDTFLE, MDDTASS, CDDTSTUSGG) VALUES (?1, ?1, 'IC04', 6000, "
                                    "?2, 100, 'I')");
        sqlite3_bind_double(cab, 2, flete);
        sqlite3_step(cab);
        sqlite3_finalize(cab);
        sqlite3_stmt* sel =
            Prepara(db, "SELECT IDDT, NART, MARTASS, MARTFLE, MARTFOB FROM ART WHERE IDDT = ?");
        sqlite3_stmt* upd = nullptr;
        sqlite3_prepare_v2(db,
                           "UPDATE ART SET MARTASS = ?, MARTFLE = ? WHERE IDDT = ? AND NART = ?",
                           -1, &upd, nullptr);
        while (sqlite3_step(sel) == SQLITE_ROW) {
            const std::string nart = reinterpret_cast<const char*>(sqlite3_column_text(sel, 1));
            const double parte = sqlite3_column_double(sel, 4) / 6000.0;
            EscribeParte(upd, Redondea(parte * seguro), Redondea(parte * flete), nart);
        }
        sqlite3_finalize(sel);

        sqlite3_stmt* ult = Prepara(db,
                                    "SELECT IDDT, NART, NARTEXT, MARTFOB, MARTASS, MARTFLE FROM "
                                    "ART WHERE IDDT = ? ORDER BY NARTEXT DESC");
        LeeFila(ult);
        const std::string nart = reinterpret_cast<const char*>(sqlite3_column_text(ult, 1));
        const double fobUlt = sqlite3_column_double(ult, 3);
        const double assUlt = sqlite3_column_double(ult, 4);
        const double fleUlt = sqlite3_column_double(ult, 5);
        while (LeeFila(ult)) {
        }
        sqlite3_finalize(ult);
        const auto difieren = [](double a, double b) { return a - b > 0.005 || b - a > 0.005; };
        if (!difieren(Suma(db, "MARTFOB") + fobUlt, 6000)) {
            const double otrosFle = Suma(db, "MARTFLE");
            const double otrosAss = Suma(db, "MARTASS");
            const bool restoFle = difieren(otrosFle + fleUlt, flete);
            const bool restoAss = difieren(otrosAss + assUlt, seguro);
            if (restoFle || restoAss)
                EscribeParte(upd, restoAss ? seguro - otrosAss : assUlt,
                             restoFle ? flete - otrosFle : fleUlt, nart);
        }
        sqlite3_finalize(upd);
        Exec(db, "DELETE FROM CPL WHERE ICPL = ? AND NART = '0000'");
        Exec(db,
             "INSERT INTO CPL (ICPL, NART, ICPLDIF, CCPL, MCPL) VALUES (?, '0000', '', 'A1', 'X')");
        Exec(db, "DELETE FROM DVD WHERE IDVD = ? AND NART = '0000'");
        Exec(db, "UPDATE DDT SET ICPL = ?1, IDVD = NULL WHERE IDDT = ?1");
        sqlite3_stmt* tpr = Prepara(db, "SELECT * FROM TPR WHERE IDDT = ?");
        const bool hayTpr = LeeFila(tpr);
        sqlite3_finalize(tpr);
        if (!hayTpr) Exec(db, "INSERT INTO TPR (IDDT) VALUES (?)");
        Exec(db, "DELETE FROM TRC WHERE IDDT = ?");
        Exec(db,
             "INSERT INTO TRC (IDDT, CTRCTIPDOC, CTRCNUMDOC, LTRCNOMBRE, LTRCDOMIC) VALUES (?, "
             "'CUIT', '20444444445', '', '')");
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    if (!EsResto(FleteUltimo(db), vuelta)) state.SkipWithError("the shares were not written");
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_Sqlite3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
