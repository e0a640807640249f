// The item form's sub-item list loaded and saved: 300 sub-items, each with a description
// of 1,000 characters (four DSN blocks) and a label. Load: CargoSubItm fills LVSItem from
// SBT, DSN and RTL; save: the item's sub-item rows deleted, then Actualiza_SBT,
// Actualiza_RTL and Actualiza_DSN in the store's transaction. Next to them, the same
// statements, prepared once, through the sqlite3 library on a database of the same tables
// and keys. Target: each within 3x of its raw SQL in the same run.
//
//   build/bin/subitems_bench
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "crudo.h"
#include "items/DescRotulo.h"
#include "items/FItem.h"
#include "rt/folders.h"
#include "testsupport/scripted_host.h"
#include "testsupport/temp_root.h"
#include "testsupport/test_database.h"

namespace {

// Each benchmark builds its own fixture, Tekal or Raw, outside the timed loop, and the fixture's
// constructor already saves the 300 lines, so a load always finds rows and a save always has old
// rows to replace. Columnas is the one source of the data on both sides: Tekal puts it in the
// form's list once, while Raw turns it into bound parameters at every save. Raw's load reads the
// rows back into plain string vectors. The counters set after each loop let the two sides be
// compared by the amount of data handled as well as by time.
constexpr int kLineas = 300;
constexpr int kLargoDesc = 1000;
constexpr const char* kIddt = "17001IC04000001K";
constexpr const char* kNart = "0001";

// Pads to four digits by keeping the tail: 7 gives "00007" and then "0007", 300 gives "0300". From
// 10000 on the leading digits would be lost and keys would repeat.
std::string Cuatro(int n) {
    const std::string s = "0000" + std::to_string(n);
    return s.substr(s.size() - 4);
}

// Line i's texts as the list holds them (column 0 the line's text).
std::vector<std::string> Columnas(int i) {
    const std::string n = std::to_string(i);
    return {n + ",50000",
            n + ",00",
            n + "0,50",
            " ",
            "",
            "",
            n + ",75",
            n + ",00",
            "1,25",
            "",
            "AA" + Cuatro(i) + "-",
            "N",
            "77900" + Cuatro(i),
            std::string(kLargoDesc, static_cast<char>('a' + i % 26)),
            "R1",
            "valor " + n};
}

// The program's database and an item form whose list was saved once.
struct Tekal {
    testsupport::TestDatabase tdb;
    testsupport::ScriptedHost host;
    std::shared_ptr<CDataBase> db = std::make_shared<CDataBase>();
    items::FItem f;

    // The global database must be set before the form loads, and the list must be full before
    // Guarda, which saves what the list holds.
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
        for (int i = 1; i <= kLineas; ++i) {
            const auto c = Columnas(i);
            forms::ListItem& l = f.LVSItem.AddItem(c[0]);
            for (int k = 1; k < 16; ++k) l.SetSubItem(k, c[k]);
        }
        Guarda();
    }
    // Runs before the members are destroyed, so the global stops referring to this database first.
    ~Tekal() { Globales::SetDataBase(nullptr); }
    // The old SBT rows go first, otherwise a second save would meet the keys of the first. The row
    // with ISBT '0000' is left out of the delete. All the steps share one transaction.
    void Guarda() {
        CDataBase::Transaccion tx(*db);
        db->ExecuteSQL("DELETE FROM SBT WHERE IDDT = ? AND NART = ? AND ISBT <> '0000'",
                       {kIddt, kNart});
        f.Actualiza_SBT();
        BatchFnc::Actualiza_RTL(f);
        BatchFnc::Actualiza_DSN(f);
        tx.Confirma();
    }
};

// The same tables and keys in a database of the sqlite3 library.
struct Raw : crudo::Conexion {
    // Constructed before the constructor's body runs, so it is in place when that body asks for
    // the data folder; destroyed after the destructor's body has closed the database.
    testsupport::TempRoot root;
    sqlite3_stmt *leeSbt = nullptr, *leeDsn = nullptr, *leeRtl = nullptr;
    sqlite3_stmt *borraSbt = nullptr, *borraDsn = nullptr, *borraRtl = nullptr;
    sqlite3_stmt *ponSbt = nullptr, *ponDsn = nullptr, *ponRtl = nullptr;
    // Rows from the constructor have 16 entries; rows from Carga have 18: the 16 columns of SBT,
    // then the joined description, then the label.
    std::vector<std::vector<std::string>> lista;  // what the load read

    Raw() {
        const std::string path = (rt::folders::Data() / "Raw.db").string();
        sqlite3_open(path.c_str(), &db);
        Ejecuta("PRAGMA journal_mode=WAL");
        const char* t = " varchar(255) COLLATE NOCASE";
        Ejecuta(std::string("CREATE TABLE SBT (IDDT") + t + " NOT NULL, NART" + t + ", ISBT" + t +
                ", MSBTFOB numeric(16,2), QSBTUNTDCL numeric(16,2), MSBTUNITAR numeric(17,5), "
                "QSBTDE numeric(16,2), LSBTMARCA" +
                t + ", CSBTSVL" + t + ", IEXT" + t + ", QSBTUNTDSP numeric(16,2), ISBTREF" + t +
                ", MSBTFOBDOL numeric(16,2), QSBTUNTEST numeric(16,2), QSBTVALST numeric(16,2), "
                "CSBTCODEAN" +
                t + ", PRIMARY KEY (IDDT, NART, ISBT))");
        Ejecuta(std::string("CREATE TABLE DSN (IDDT") + t + " NOT NULL, NART" + t +
                " NOT NULL, ISBT" + t + ", NDSNBLQ smallint, CDSNDSC" + t +
                ", PRIMARY KEY (IDDT, NART, ISBT, NDSNBLQ))");
        Ejecuta(std::string("CREATE TABLE RTL (IDDT") + t + " NOT NULL, NART" + t +
                " NOT NULL, ISBT" + t + ", CRTLROT" + t + ", CRTLVALOR" + t +
                ", PRIMARY KEY (IDDT, NART, ISBT))");
        leeSbt = Prepara(
            "SELECT * FROM SBT WHERE IDDT = ?1 AND NART = ?2 AND ISBT <> '0000' ORDER BY ISBT");
        leeDsn = Prepara(
            "SELECT CDSNDSC FROM DSN WHERE IDDT = ?1 AND NART = ?2 AND ISBT = ?3 ORDER BY NDSNBLQ");
        leeRtl = Prepara(
            "SELECT CRTLROT, CRTLVALOR FROM RTL WHERE IDDT = ?1 AND NART = ?2 AND ISBT = ?3");
        borraSbt = Prepara("DELETE FROM SBT WHERE IDDT = ?1 AND NART = ?2 AND ISBT <> '0000'");
        borraDsn = Prepara("DELETE FROM DSN WHERE IDDT = ?1 AND NART = ?2");
        borraRtl = Prepara("DELETE FROM RTL WHERE IDDT = ?1 AND NART = ?2");
        // Thirteen parameters fill fifteen columns: ?5 goes to both QSBTUNTDCL and QSBTUNTDSP, and
        // QSBTDE gets NULL. LSBTMARCA isn't named, so it is NULL too.
        ponSbt = Prepara(
            "INSERT INTO SBT (IDDT, NART, ISBT, MSBTFOB, QSBTUNTDCL, QSBTUNTDSP, MSBTUNITAR, "
            "MSBTFOBDOL, QSBTVALST, QSBTUNTEST, IEXT, ISBTREF, CSBTSVL, QSBTDE, CSBTCODEAN) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, NULL, ?13)");
        ponDsn = Prepara(
            "INSERT INTO DSN (IDDT, NART, ISBT, NDSNBLQ, CDSNDSC) VALUES (?1, ?2, ?3, ?4, ?5)");
        ponRtl = Prepara(
            "INSERT INTO RTL (IDDT, NART, ISBT, CRTLROT, CRTLVALOR) VALUES (?1, ?2, ?3, ?4, ?5)");
        for (int i = 1; i <= kLineas; ++i) lista.push_back(Columnas(i));
        Guarda();
    }
    // Statements are finalized before the close, because sqlite3_close refuses a connection that
    // still has some. Finalizing a null pointer does nothing.
    ~Raw() {
        for (auto* st :
             {leeSbt, leeDsn, leeRtl, borraSbt, borraDsn, borraRtl, ponSbt, ponDsn, ponRtl})
            sqlite3_finalize(st);
        sqlite3_close(db);
    }
    // Changes the decimal comma to a point for std::stod, so "70,50" is bound as 70.5. The text is
    // taken by value because it is edited. An empty text would make stod throw, so only columns
    // that always hold a number are passed.
    static void Numero(sqlite3_stmt* st, int n, std::string v) {
        for (char& c : v)
            if (c == ',') c = '.';
        sqlite3_bind_double(st, n, std::stod(v));
    }
    // Binds ?1 and ?2, which mean the declaration and the item in all nine statements.
    // SQLITE_STATIC lets sqlite use the text without copying, which holds because both are
    // constants that live as long as the program.
    static void Clave(sqlite3_stmt* st) {
        sqlite3_bind_text(st, 1, kIddt, -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, kNart, -1, SQLITE_STATIC);
    }
    void Carga() {
        lista.clear();
        Clave(leeSbt);
        while (sqlite3_step(leeSbt) == SQLITE_ROW) {
            std::vector<std::string> l;
            for (int c = 0; c < sqlite3_column_count(leeSbt); ++c) {
                const auto* t = sqlite3_column_text(leeSbt, c);
                // Copied at once, since sqlite's text pointer lasts only until the next step.
                // QSBTDE and LSBTMARCA come back as null pointers and become empty strings.
                l.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
            }
            // The third column of the table, as SELECT * keeps the order of CREATE TABLE. It is a
            // copy because the push_back calls below may move the strings of l.
            const std::string isbt = l[2];
            for (sqlite3_stmt* st : {leeDsn, leeRtl}) {
                Clave(st);
                Texto(st, 3, isbt);
                std::string d;
                while (sqlite3_step(st) == SQLITE_ROW)
                    for (int c = 0; c < sqlite3_column_count(st); ++c)
                        d += reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                // Needed before the next sub-item: sqlite rejects new bindings on a statement that
                // has been stepped and not reset.
                sqlite3_reset(st);
                l.push_back(d);
            }
            lista.push_back(std::move(l));
        }
        sqlite3_reset(leeSbt);
    }
    void Guarda() {
        Ejecuta("BEGIN");
        // These tables have no foreign keys, so removing the SBT rows would leave the others
        // behind; each table is emptied by its own statement.
        for (sqlite3_stmt* st : {borraSbt, borraRtl, borraDsn}) {
            Clave(st);
            Corre(st);
        }
        for (int i = 1; i <= kLineas; ++i) {
            const auto c = Columnas(i);
            const std::string isbt = Cuatro(i);
            Clave(ponSbt);
            Texto(ponSbt, 3, isbt);
            // Parameters follow the INSERT and not the list's order: 4 is MSBTFOB from column 2, 5
            // the quantity from column 1, 6 MSBTUNITAR from column 0. Columns 3, 9 and 11 are not
            // stored.
            Numero(ponSbt, 4, c[2]);
            Numero(ponSbt, 5, c[1]);
            Numero(ponSbt, 6, c[0]);
            Numero(ponSbt, 7, c[6]);
            Numero(ponSbt, 8, c[8]);
            Numero(ponSbt, 9, c[7]);
            Texto(ponSbt, 10, c[4]);
            Texto(ponSbt, 11, c[5]);
            Texto(ponSbt, 12, c[10]);
            Texto(ponSbt, 13, c[12]);
            Corre(ponSbt);
            Clave(ponRtl);
            Texto(ponRtl, 3, isbt);
            Texto(ponRtl, 4, c[14]);
            Texto(ponRtl, 5, c[15]);
            Corre(ponRtl);
            // For 1,000 characters b runs from 0 to 3, giving blocks numbered 1 to 4 that start at
            // 0, 250, 500 and 750. One save therefore inserts 300 SBT, 300 RTL and 1,200 DSN rows.
            for (int b = 0; b * 250 < kLargoDesc; ++b) {
                Clave(ponDsn);
                Texto(ponDsn, 3, isbt);
                sqlite3_bind_int(ponDsn, 4, b + 1);
                Texto(ponDsn, 5, c[13].substr(static_cast<size_t>(b) * 250, 250));
                Corre(ponDsn);
            }
        }
        Ejecuta("COMMIT");
    }
};

void Tekal_Carga(benchmark::State& state) {
    Tekal t;
    for (auto _ : state) t.f.CargoSubItm();
    state.counters["lines"] = t.f.LVSItem.ItemCount();
    state.counters["description"] =
        static_cast<double>(t.f.LVSItem.Item(kLineas).SubItem(13).size());
}
void Raw_Carga(benchmark::State& state) {
    Raw r;
    for (auto _ : state) r.Carga();
    state.counters["lines"] = static_cast<double>(r.lista.size());
    // Entry 16, the description, exists only in rows read by Carga, so this must stay after the
    // loop.
    state.counters["description"] = static_cast<double>(r.lista.back()[16].size());
}
void Tekal_Guarda(benchmark::State& state) {
    Tekal t;
    for (auto _ : state) t.Guarda();
    state.counters["dsn_rows"] = t.tdb.Count("DSN");
}
void Raw_Guarda(benchmark::State& state) {
    Raw r;
    for (auto _ : state) r.Guarda();
    // COUNT gives exactly one row, so a single step is enough. The statement is finalized here
    // because r's destructor knows only its own nine. The expected count is 1,200 however many
    // saves ran.
    sqlite3_stmt* st = r.Prepara("SELECT COUNT(*) FROM DSN");
    sqlite3_step(st);
    state.counters["dsn_rows"] = static_cast<double>(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
}

BENCHMARK(Tekal_Carga)->Unit(benchmark::kMillisecond);
BENCHMARK(Raw_Carga)->Unit(benchmark::kMillisecond);
BENCHMARK(Tekal_Guarda)->Unit(benchmark::kMillisecond);
BENCHMARK(Raw_Guarda)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
