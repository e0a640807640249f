// The item budget of the post-shipment engine (ValidaPost.PresupuestarItem) over every
// item of a declaration of 999 items, next to the same rows read and written through the
// sqlite3 library itself: per item the declaration's 22 tables and the item's 11, the
// parameter rows the budget looks up, and the item and cover rows written back in one
// transaction. Every amount is in the liquidation currency, so no rate is asked of a
// server. Then the general budget's finish and the officialisation of a second
// declaration of 999 items with 3 sub-items and 2 cancellations each, next to the same
// reads, comparisons and writes through sqlite3. Target: the engine within 3x of the raw
// side's time. The item budget also runs on a database server this process starts, directly
// and through a relay that adds an office network's latency (0.5 ms a round trip); each
// budget reports its round trips per item.
//
//   build/bin/murvo_bench
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ado/wait.h"
#include "breve.h"
#include "crudo.h"
#include "db/database.h"
#include "murvo/murvo.h"
#include "relay.h"
#include "rt/action.h"
#include "rt/folders.h"
#include "testsupport/pg_server.h"
#include "testsupport/scripted_host.h"
#include "testsupport/test_database.h"

namespace {

// The declaration totals written as literals below (99900, 9990, 4895 and others) belong to 999
// items and do not shrink in a brief run of 200, so changing the full count means recomputing
// them.
const int kItems = tekalbench::Tamano(999, 200);  // when run briefly (bench/common/breve.h)
constexpr const char* kIddt = "24001EC01000999X";
// The post-shipment declaration of the finish and the officialisation.
constexpr const char* kPost = "24001EC01000998X";
// Filas writes this many rows per item or declaration, and the raw officialisation walks the same
// sub-item and cancellation counts. kBultos also fixes cover totals that are typed by hand: 10
// rows of 5 and 12 give QDDTBULTOS 50 and QDDTPDSBRT 120, and 10 rows of 3 and 10.5 give the 30
// and 105 written at the end.
constexpr int kSubitems = 3, kCancelaciones = 2, kBultos = 10;

// The tables whose schema Setup copies into Raw.db. The raw side has no others, so a table named
// by a new raw statement or by a new row of Filas has to be added here first.
const char* const kTablas[] = {"DDT", "APL", "APT", "ARL", "BNF", "BNC", "BUL", "CPL",
                               "DEP", "DVD", "LCF", "LGP", "LIQ", "LIT", "LPP", "LQA",
                               "SBT", "SRG", "TPR", "TRC", "CIB", "DIB", "ART", "SVL",
                               "DSC", "DCN", "AFI", "PTR", "STA", "TAX"};

// Pads to four digits, so 7 becomes "0007" and text order equals numeric order. Items start at 1,
// which leaves "0000" free to mark the declaration-level rows in the tables that are keyed by
// NART.
std::string Nart(int i) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04d", i);
    return buf;
}

// Builds the rows of both declarations as plain INSERT texts. The same list is run on the embedded
// database, on Raw.db and on the server, so each statement has to be valid on all of them. With
// 999 items it holds 11,015 statements: 26 shared or cover rows, 3 for each item of the first
// declaration and 8 for each item of the second.
std::vector<std::string> Filas() {
    // DEVLIQ and the declaration's three currencies are all 'DOL' here, which is what keeps a rate
    // from being needed. STA's range from 2000 to 2099 has to contain the operation dates used by
    // the benchmarks.
    std::vector<std::string> f = {
        "INSERT INTO PTR (ctpt, aptr, cptrnat, lptrnat) VALUES ('STADDT', 1, 'V', '')",
        "INSERT INTO PTR (ctpt, aptr, cptrnat, lptrnat) VALUES ('STADDT', 2, 'I', '')",
        "INSERT INTO PTR (ctpt, aptr, cptrnat, lptrnat) VALUES ('TABON', 1, 'S', '')",
        "INSERT INTO PTR (ctpt, aptr, cptrnat, lptrnat) VALUES ('TABON', 2, 'N', '')",
        "INSERT INTO PTR (ctpt, aptr, cptrnat, lptrnat) VALUES ('IMPEXP', 1, 'E', '')",
        "INSERT INTO PTR (ctpt, aptr, cptrnat, lptrnat) VALUES ('DEVLIQ', 1, 'DOL', '')",
        "INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN, CSTAREGARA) VALUES ('EC01', '2000-01-01', "
        "'2099-12-31', 'R1')",
        std::string(
            "INSERT INTO DDT (IDDT, ISTA, CDDTBUR, CDDTIMPEXP, CDDTIVA, DDDTOFICIA, MDDTFOB, "
            "MDDTFLE, MDDTASS, CDDTDEVFOB, CDDTDEVFLE, CDDTDEVASS, CDDTSTUSGG) VALUES ('") +
            kIddt +
            "', 'EC01', '001', 'E', 'S', '2024-03-15', 99900, 999, 99.9, 'DOL', 'DOL', "
            "'DOL', 'I')",
        std::string("INSERT INTO TPR (IDDT, MTPRAJUINC, MTPRAJUDED) VALUES ('") + kIddt +
            "', 9.99, 0)",
        std::string("INSERT INTO CIB (IDDT, CCIBEXENTO) VALUES ('") + kIddt + "', 'EX')",
        std::string("INSERT INTO CPL (ICPL, NART, ICPLDIF, CCPL, MCPL) VALUES ('") + kIddt +
            "', '0000', 'N', 'ACU', '1')",
    };
    // Each item carries 100 of the cover's 99900, that is 999 x 100. The prefix k opens the tuple
    // with the two key values, and each statement adds its own columns and the closing
    // parenthesis.
    for (int i = 1; i <= kItems; ++i) {
        const std::string n = Nart(i), k = std::string("('") + kIddt + "', '" + n + "', ";
        f.push_back(
            "INSERT INTO ART (IDDT, NART, IESPNCE, QARTUNTDCL, MARTFOB, MARTFLE, MARTASS, "
            "MARTAJUINC, MARTAJUDED, MARTCOEFIC, MARTINSTMP, QARTKGRNET) VALUES " +
            k + "'8471301200W', 10, 100, 0, 0, 0, 0, 0, 0, 2)");
        f.push_back("INSERT INTO CPL (ICPL, NART, ICPLDIF, CCPL, MCPL) VALUES " + k +
                    "'S', 'SUF', 'AB')");
        f.push_back("INSERT INTO SRG (ISRG, NART, CSRG) VALUES " + k + "'BEN1')");
    }
    // The post-shipment declaration: its liquidation currency is PES (the benchmarks of
    // the finish and the officialisation switch DEVLIQ to it), so no rate is asked.
    const std::string p = std::string("('") + kPost + "', ";
    // The two tax types that the LQA and APT rows of the second declaration use.
    f.push_back("INSERT INTO PTR (ctpt, aptr, cptrnat, lptrnat) VALUES ('TIPTAX', 0, 'P', '')");
    f.push_back("INSERT INTO PTR (ctpt, aptr, cptrnat, lptrnat) VALUES ('TIPTAX', 1, 'G', '')");
    // MDDTFOB is 999 x 90 = 89910, matching the MARTFOB of the items below. The currencies are
    // 'PES', so DEVLIQ has to be switched from 'DOL' while this declaration is worked on.
    f.push_back(
        "INSERT INTO DDT (IDDT, IDDTEXT, ISTA, CDDTBUR, CDDTIMPEXP, CDDTIVA, DDDTOFICIA, "
        "MDDTFOB, MDDTFLE, MDDTASS, CDDTDEVFOB, CDDTDEVFLE, CDDTDEVASS, CDDTSTUSGG, "
        "MDDTBASIMP, QDDTBULTOS, QDDTPDSBRT) VALUES " +
        p + "'" + kPost + "', 'EC01', '001', 'E', 'S', '2024-03-15', 89910, 0, 0, 'PES', 'PES', " +
        "'PES', 'I', 0, 50, 120)");
    f.push_back("INSERT INTO TPR (IDDT, MTPRAJUINC, MTPRAJUDED) VALUES " + p + "0, 0)");
    // The payments are chosen so that one line stays owing. Tax 010 needs 999 x 10 = 9990 and has
    // 12000 paid, while 020 needs 999 x 5 = 4995 and has only 100 paid, which leaves 4895. The
    // finish benchmark checks for exactly one such line.
    f.push_back("INSERT INTO APT (ILIQ, CAPTTAX, CAPTTIP, CAPTMON, MAPTPAG, IAPTPAG) VALUES " + p +
                "'010', 'P', 'PES', 12000, 'PAGO1'), " + p + "'020', 'G', 'PES', 100, 'PAGO2')");
    for (int b = 1; b <= kBultos; ++b)
        f.push_back(
            "INSERT INTO BUL (IDDT, NBULLIG, CBULNATEMB, QBULDECLAR, QBULUMMBRT, QBULCANCUM, "
            "QBULPESCUM) VALUES " +
            p + std::to_string(b) + ", 'CAJ', 5, 12, 3, 10.5)");
    for (int i = 1; i <= kItems; ++i) {
        const std::string n = Nart(i), k = p + "'" + n + "', ";
        // These amounts are repeated, in another column order, in the array numeros of the raw
        // officialisation, which counts an item as changed when a value differs. Edit the two
        // together.
        f.push_back(
            "INSERT INTO ART (IDDT, NART, IESPNCE, QARTUNTDCL, MARTFOB, MARTFLE, MARTASS, "
            "MARTAJUINC, MARTAJUDED, MARTCOEFIC, MARTINSTMP, MARTINSCON, QARTUNTEST, QARTDE, "
            "QARTKGRNET) VALUES " +
            k + "'8471301200W', 9, 90, 1, 0.5, 0, 0, 0, 0, 0, 9, 1, 2)");
        // The sub-items add up to their item: 3 x 30 = 90 for the FOB and 3 x 3 = 9 for the
        // declared units.
        for (int b = 1; b <= kSubitems; ++b)
            f.push_back("INSERT INTO SBT (IDDT, NART, ISBT, MSBTFOB, QSBTUNTDCL, QSBTDE) VALUES " +
                        k + "'" + Nart(b) + "', 30, 3, 1)");
        // The sub-item number and NDCNORDEN both follow c, so the cancellations of an item differ
        // in their key. The raw side looks them up by the same literal IDCNAPU.
        for (int c = 1; c <= kCancelaciones; ++c)
            f.push_back(
                "INSERT INTO DCN (IDCN, NDCNART, IDCNAPU, NDCNARTAPU, NDCNSBTAPU, QDCNAPU, "
                "CDCNEXPAPU, NDCNORDEN, CDCNRESOL) VALUES " +
                k + "'23001IC04000077K', '" + n + "', '" + Nart(c) + "', 1.5, 'EXP1', " +
                std::to_string(c) + ", 'RES')");
        f.push_back("INSERT INTO LQA (ILIQ, NART, CLQATAX, CLQATYP, MLQA) VALUES " + k +
                    "'010', 'P', 10), " + k + "'020', 'G', 5)");
        // Over 999 items these 1.5 add up to the 1498.5 that the raw finish writes as the
        // declaration-level BNF row.
        f.push_back("INSERT INTO BNF (IBNF, NART, CBNFTAX, MBNF) VALUES " + k + "'010', 1.5)");
    }
    return f;
}

// Holds the two embedded copies of the data. The engine works on tdb and the raw benchmarks on
// Raw.db, so neither side sees the rows the other has written, and both start from the same list.
struct Setup {
    testsupport::TestDatabase tdb;
    crudo::Conexion raw;

    Setup() {
        const auto filas = Filas();
        // One transaction around the whole load, since otherwise each of the thousands of inserts
        // would commit on its own.
        tdb.Exec("BEGIN");
        for (const auto& f : filas) tdb.Exec(f);
        tdb.Exec("COMMIT");
        // The path is taken in the constructor's body, after the member tdb has been built, and
        // Raw.db goes into the program's data folder.
        const std::string path = (rt::folders::Data() / "Raw.db").string();
        sqlite3_open(path.c_str(), &raw.db);
        char* fallo = nullptr;
        // Raw.db gets its tables from the schema of tdb, so both sides store the rows under the
        // same definitions. A failure throws here, before any benchmark can time an incomplete
        // database.
        if (sqlite3_exec(raw.db,
                         crudo::Esquema(tdb, {std::begin(kTablas), std::end(kTablas)}).c_str(),
                         nullptr, nullptr, &fallo) != SQLITE_OK)
            throw std::runtime_error(fallo);
        raw.Ejecuta("BEGIN");
        for (const auto& f : filas) raw.Ejecuta(f);
        raw.Ejecuta("COMMIT");
    }
    // Runs before the members are destroyed, so the raw connection is closed while tdb still
    // exists. SQLite refuses to close a connection that has unfinalized statements, which is why
    // each raw benchmark finalizes its own.
    ~Setup() { sqlite3_close(raw.db); }
};

// Built on the first call and then shared by the benchmarks, with whatever rows the earlier ones
// have written. Each benchmark calls it ahead of its timed loop, so the load is not measured.
Setup& S() {
    static Setup s;
    return s;
}

// The same rows on a throwaway database server (TLS, as an office's), its schema made by
// the program's own first open; the relay in front of it. A connection of each text stays
// open, as the program's own does, so that the budget's opens take kept sessions.
struct EnServidor {
    // The order of these members matters: the database and the relay are made from pg, so it comes
    // first. Destruction runs backwards, so the connections go before the relay, and the server
    // goes last.
    testsupport::PgServer pg{testsupport::PgOptions{.tls = true}};
    testsupport::PgDatabase base = pg.NewDatabase(testsupport::PgServer::kDatabase);
    bench::Relay relay{pg.Host(), pg.Port()};
    ado::ConnectionPtr directa, relevada;

    // The direct and the relayed text differ only in the port. That is enough to make them two
    // different connection texts, each with its own open connection below.
    std::string Texto(int puerto) const {
        return "Driver={SQL SERVER};Server=" + pg.Host() + "," + std::to_string(puerto) +
               ";Database=" + testsupport::PgServer::kDatabase +
               "; UID=TEKAL;PWD=" + pg.Password() + ";ServerCA=" + pg.CaCert().string() + ";";
    }
    EnServidor() {
        S();  // the embedded side's Tekal folder first
        db::Install();
        directa = ado::Connection::Create();
        directa->Open(Texto(pg.Port()));
        // The load goes over the direct connection in one transaction. Through the relay, 11,015
        // inserts at one round trip of 0.5 ms each would add about 5.5 s of waiting.
        directa->BeginTrans();
        for (const auto& f : Filas()) testsupport::Ejecuta(directa, f);
        directa->CommitTrans();
        // The planner's statistics, as an office's server gathers them: without them it
        // may take ART's other index for (IDDT, NART) and filter all the items' rows.
        testsupport::Ejecuta(directa, "ANALYZE");
        // Opened after the commit, so it finds the rows already loaded and the statistics
        // gathered.
        relevada = ado::Connection::Create();
        relevada->Open(Texto(relay.Port()));
    }
};

// The server starts on the first call, so a run filtered to the embedded benchmarks does not start
// one. The constructor calls S() and thereby finishes it first. Statics are destroyed in reverse
// order, so the server side is gone before the embedded folder.
EnServidor& Srv() {
    static EnServidor s;
    return s;
}

// Every item's budget on the database the text names, with its round trips per item.
void Presupuesta(benchmark::State& state, const std::string& texto) {
    murvo::RegisterClasses();
    auto vp = murvo::CreateValidaPost();
    vp->SetConnectionString(texto);
    vp->SetSrvHost("NODO1");
    // The counter also holds the trips of the load and of earlier benchmarks, so only its growth
    // from here on is reported.
    const uint64_t antes = ado::RoundTrips();
    for (auto _ : state) {
        // The budget of every item is one click's work.
        rt::UserAction accion;
        // The budgets run in item order against one control, and the two result amounts start from
        // zero for each item. The date is the declaration's own DDDTOFICIA, 2024-03-15, written
        // day first.
        for (int i = 1; i <= kItems; ++i) {
            double basdiv = 0, basimp = 0;
            vp->PresupuestarItem(kIddt, Nart(i), "15/03/2024", basdiv, basimp);
        }
    }
    // With 3 iterations of 999 items the growth is divided by 2997. The result is an average, so
    // anything done once per click is spread over all the items.
    state.counters["round_trips_per_item"] = static_cast<double>(ado::RoundTrips() - antes) /
                                             static_cast<double>(state.iterations() * kItems);
    // Looks at the state left by the last item and turns the run into an error when the count
    // differs, so a budget that stopped early is not reported as a fast one.
    if (vp->RArt()->Count() != 29) state.SkipWithError("the item variables are missing");
    state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_PresupuestarItem(benchmark::State& state) {
    // Called for its side effect: the database has to exist before its connection text is used.
    S();
    Presupuesta(state, testsupport::TestDatabase::ConnectionText());
}
// Wall time is what counts here, because time spent waiting for the disk or a server does not show
// up as processor time of this thread. The other benchmarks use it too, which keeps their figures
// comparable.
BENCHMARK(BM_PresupuestarItem)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PresupuestarItemServidor(benchmark::State& state) {
    // The argument is evaluated before the call, so starting and loading the server stays outside
    // the timed loop.
    Presupuesta(state, Srv().Texto(Srv().pg.Port()));
}
BENCHMARK(BM_PresupuestarItemServidor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PresupuestarItemRelevo(benchmark::State& state) {
    // The same server, rows and budget as the direct run, only through the relay's port. The
    // difference between the two times is therefore the cost of the round trips.
    Presupuesta(state, Srv().Texto(Srv().relay.Port()));
}
BENCHMARK(BM_PresupuestarItemRelevo)->Unit(benchmark::kMillisecond)->UseRealTime();

// Steps every row of the statement's result and reads each column, as a record set does.
void Lee(sqlite3_stmt* st) {
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(st); ++c) sqlite3_column_text(st, c);
    // A statement that has been stepped must be reset before SQLite accepts new bindings.
    // Resetting also ends its read, so it does not stay open across the writes that follow.
    sqlite3_reset(st);
}

void BM_Sqlite3(benchmark::State& state) {
    crudo::Conexion& raw = S().raw;
    // These 16 tables and the first six of conItem make up the declaration's 22. Each query has a
    // single parameter, the declaration's key, so the loop can bind them all alike.
    const char* const cubierta[] = {
        "SELECT * FROM DDT WHERE iddt = ?", "SELECT * FROM APL WHERE iliq = ?",
        "SELECT * FROM APT WHERE iliq = ?", "SELECT * FROM ARL WHERE irvi = ?",
        "SELECT * FROM BNC WHERE ibnc = ?", "SELECT * FROM BUL WHERE iddt = ?",
        "SELECT * FROM DEP WHERE iliq = ?", "SELECT * FROM LCF WHERE iddt = ?",
        "SELECT * FROM LGP WHERE iddt = ?", "SELECT * FROM LIQ WHERE iliq = ?",
        "SELECT * FROM LIT WHERE iliq = ?", "SELECT * FROM LPP WHERE iddt = ?",
        "SELECT * FROM TPR WHERE iddt = ?", "SELECT * FROM TRC WHERE iddt = ?",
        "SELECT * FROM CIB WHERE iddt = ?", "SELECT * FROM DIB WHERE iddt = ?"};
    // The order is part of the logic: the loop below reads the first six a second time with item
    // "0000". A table without declaration-level rows has to be added after SRG.
    const char* const conItem[] = {"SELECT * FROM BNF WHERE ibnf = ? AND NART = ?",
                                   "SELECT * FROM CPL WHERE icpl = ? AND NART = ?",
                                   "SELECT * FROM DVD WHERE idvd = ? AND NART = ?",
                                   "SELECT * FROM LQA WHERE iliq = ? AND NART = ?",
                                   "SELECT * FROM SBT WHERE iddt = ? AND NART = ?",
                                   "SELECT * FROM SRG WHERE isrg = ? AND NART = ?",
                                   "SELECT * FROM ART WHERE iddt = ? AND NART = ?",
                                   "SELECT * FROM SVL WHERE iddt = ? AND NART = ?",
                                   "SELECT * FROM DSC WHERE iddt = ? AND NART = ?",
                                   "SELECT * FROM AFI WHERE iddt = ? AND NART = ?",
                                   "SELECT * FROM DCN WHERE idcn = ? AND NDCNART = ?"};
    // Complete texts without parameters, so they are stepped again for each item with nothing to
    // bind.
    const char* const parametros[] = {
        "SELECT cptrnat, lptrnat FROM PTR WHERE ctpt = 'STADDT' AND aptr = 2",
        "SELECT cptrnat, lptrnat FROM PTR WHERE ctpt = 'STADDT' AND aptr = 1",
        "SELECT cptrnat, lptrnat FROM PTR WHERE ctpt = 'TABON' AND aptr = 1",
        "SELECT cptrnat, lptrnat FROM PTR WHERE ctpt = 'TABON' AND aptr = 2",
        "SELECT aptr, lptrnat FROM PTR WHERE cptrnat = 'E' AND ctpt = 'IMPEXP'",
        "SELECT cptrnat, lptrnat FROM PTR WHERE ctpt = 'DEVLIQ' AND aptr = 1",
        "SELECT * FROM STA WHERE ISTA = 'EC01' AND DSTAEFF <= '2024-03-15' AND DSTAFIN > "
        "'2024-03-15'"};
    // Prepared once, before the timed loop. The raw side thus pays for binding, stepping and
    // writing, and not for parsing.
    std::vector<sqlite3_stmt*> cub, item, par;
    for (const char* q : cubierta) cub.push_back(raw.Prepara(q));
    for (const char* q : conItem) item.push_back(raw.Prepara(q));
    for (const char* q : parametros) par.push_back(raw.Prepara(q));
    sqlite3_stmt* art = raw.Prepara(
        "UPDATE ART SET MARTCOEFIC = ?, MARTUNITAR = ?, MARTFLE = ?, MARTASS = ?, MARTAJUINC = ?, "
        "MARTFOBDOL = ?, MARTBASIMP = ?, MARTBASDIV = ?, QARTUNTDSP = ? WHERE IDDT = ? AND NART = "
        "?");
    sqlite3_stmt* ddt =
        raw.Prepara("UPDATE DDT SET CDDTSTUDEV = 'V', CDDTSTUSGG = 'I' WHERE IDDT = ?");
    const std::string iddt = kIddt, cero = "0000";
    for (auto _ : state) {
        for (int i = 1; i <= kItems; ++i) {
            const std::string n = Nart(i);
            // The cover tables are read again for every item, because the budget being compared
            // works item by item. Reading them once per iteration would make the raw side do less
            // work than the engine.
            for (sqlite3_stmt* st : cub) {
                crudo::Conexion::Texto(st, 1, iddt);
                Lee(st);
            }
            for (size_t k = 0; k < 6; ++k) {  // the declaration level of the first six
                crudo::Conexion::Texto(item[k], 1, iddt);
                crudo::Conexion::Texto(item[k], 2, cero);
                Lee(item[k]);
            }
            for (sqlite3_stmt* st : item) {
                crudo::Conexion::Texto(st, 1, iddt);
                crudo::Conexion::Texto(st, 2, n);
                Lee(st);
            }
            for (sqlite3_stmt* st : par) Lee(st);
            // One transaction per item, so an iteration of 999 items makes 999 commits, each
            // holding the item's row and the cover's.
            raw.Ejecuta("BEGIN");
            // In the order of the SET list. The third to fifth values are the declaration's 999,
            // 99.9 and 9.99 times 0.001, which is roughly the item's share of 100 in 99900.
            const std::string valores[] = {"1",   "10.00005", "0.999",  "0.0999", "0.00999",
                                           "100", "100.01",   "100.01", "10"};
            // Positions 1 to 9 are the SET values. The two key values follow as 10 and 11, so a
            // column added to the UPDATE moves both.
            for (int v = 0; v < 9; ++v) crudo::Conexion::Texto(art, v + 1, valores[v]);
            crudo::Conexion::Texto(art, 10, iddt);
            crudo::Conexion::Texto(art, 11, n);
            crudo::Conexion::Corre(art);
            crudo::Conexion::Texto(ddt, 1, iddt);
            crudo::Conexion::Corre(ddt);
            raw.Ejecuta("COMMIT");
        }
    }
    // The connection outlives this function, so the statements are released here. Left open, they
    // would keep it from closing at exit.
    for (auto* st : cub) sqlite3_finalize(st);
    for (auto* st : item) sqlite3_finalize(st);
    for (auto* st : par) sqlite3_finalize(st);
    sqlite3_finalize(art);
    sqlite3_finalize(ddt);
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_Sqlite3)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- The finish and the officialisation of the post-shipment declaration ---------------

// The liquidation currency of the post-shipment declaration while a benchmark runs.
struct MonedaPes {
    // Changes only the embedded database. Raw.db keeps 'DOL', where the DEVLIQ row is read for its
    // cost and its value decides nothing.
    MonedaPes() { S().tdb.Exec("UPDATE PTR SET cptrnat = 'PES' WHERE ctpt = 'DEVLIQ'"); }
    // Puts back the value Filas wrote. The item budget needs 'DOL' to stay without a rate, so with
    // this the benchmarks can run in any order.
    ~MonedaPes() { S().tdb.Exec("UPDATE PTR SET cptrnat = 'DOL' WHERE ctpt = 'DEVLIQ'"); }
};

// Makes a new control on the embedded database for each benchmark. The caller must have called S()
// before, because the connection text refers to the database built there.
std::shared_ptr<murvo::IValidaPost> Control() {
    murvo::RegisterClasses();
    auto vp = murvo::CreateValidaPost();
    vp->SetConnectionString(testsupport::TestDatabase::ConnectionText());
    vp->SetSrvHost("NODO1");
    return vp;
}

void BM_FinalizaPresupuestoGeneral(benchmark::State& state) {
    S();
    MonedaPes pes;
    testsupport::ScriptedHost host;  // the "Presupuesto Disponible" boxes
    auto vp = Control();
    // The same declaration is finished again on each iteration, starting from the rows the
    // previous finish left.
    for (auto _ : state) vp->FinalizaPresupuestoGeneral(kPost, "20/03/2024");
    // 020 G owes what its payment of 100 left.
    if (vp->RecLit()->RecordCount() != 1) state.SkipWithError("the owing line is missing");
    // One call handles the whole declaration, but the items are counted, so the rate can be set
    // beside the item budget's.
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_FinalizaPresupuestoGeneral)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OficializarPostEmbarque(benchmark::State& state) {
    Setup& s = S();
    MonedaPes pes;
    auto vp = Control();
    const testsupport::TestDatabase::Values clave{rt::Variant(std::string(kPost))};
    // The rows handed in are the ones already stored, so the comparison should find no difference
    // and the returned list should be empty. They are read once, outside the timing. Filas writes
    // no AFI rows, so afi stands for the empty case.
    auto art = s.tdb.Query("SELECT * FROM ART WHERE IDDT = ? ORDER BY NART", clave);
    auto sbt = s.tdb.Query("SELECT * FROM SBT WHERE IDDT = ?", clave);
    auto dcn = s.tdb.Query("SELECT * FROM DCN WHERE IDCN = ?", clave);
    auto afi = s.tdb.Query("SELECT * FROM AFI WHERE IDDT = ?", clave);
    ado::RecordsetPtr ret;
    for (auto _ : state) ret = vp->OficializarPostEmbarque(kPost, "20/03/2024", art, sbt, dcn, afi);
    // An empty list is the expected answer. A null one counts as an error too, so the test does
    // not pass when nothing came back.
    if (!ret || ret->RecordCount() != 0) state.SkipWithError("unchanged items were listed");
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_OficializarPostEmbarque)->Unit(benchmark::kMillisecond)->UseRealTime();

// The declaration's 22 tables and its items' 11, as an operation on the whole
// declaration loads them.
struct CargaRaw {
    std::vector<sqlite3_stmt*> tablas;
    // Every query has exactly one parameter, the declaration's key, and Lee relies on that. The
    // last 11 have no NART condition, so they return the rows of all items at once, and also the
    // '0000' rows that some of the first 22 have already read.
    explicit CargaRaw(crudo::Conexion& raw) {
        for (const char* q : {"SELECT * FROM DDT WHERE iddt = ?",
                              "SELECT * FROM APL WHERE iliq = ?",
                              "SELECT * FROM APT WHERE iliq = ?",
                              "SELECT * FROM ARL WHERE irvi = ?",
                              "SELECT * FROM BNF WHERE ibnf = ? AND NART = '0000'",
                              "SELECT * FROM BNC WHERE ibnc = ?",
                              "SELECT * FROM BUL WHERE iddt = ?",
                              "SELECT * FROM CPL WHERE icpl = ? AND NART = '0000'",
                              "SELECT * FROM DEP WHERE iliq = ?",
                              "SELECT * FROM DVD WHERE idvd = ? AND NART = '0000'",
                              "SELECT * FROM LCF WHERE iddt = ?",
                              "SELECT * FROM LGP WHERE iddt = ?",
                              "SELECT * FROM LIQ WHERE iliq = ?",
                              "SELECT * FROM LIT WHERE iliq = ?",
                              "SELECT * FROM LPP WHERE iddt = ?",
                              "SELECT * FROM LQA WHERE iliq = ? AND NART = '0000'",
                              "SELECT * FROM SBT WHERE iddt = ? AND NART = '0000'",
                              "SELECT * FROM SRG WHERE isrg = ? AND NART = '0000'",
                              "SELECT * FROM TPR WHERE iddt = ?",
                              "SELECT * FROM TRC WHERE iddt = ?",
                              "SELECT * FROM CIB WHERE iddt = ?",
                              "SELECT * FROM DIB WHERE iddt = ?",
                              "SELECT * FROM ART WHERE iddt = ?",
                              "SELECT * FROM BNF WHERE ibnf = ?",
                              "SELECT * FROM CPL WHERE icpl = ?",
                              "SELECT * FROM DVD WHERE idvd = ?",
                              "SELECT * FROM LQA WHERE iliq = ?",
                              "SELECT * FROM SBT WHERE iddt = ?",
                              "SELECT * FROM SRG WHERE isrg = ?",
                              "SELECT * FROM SVL WHERE iddt = ?",
                              "SELECT * FROM DSC WHERE iddt = ?",
                              "SELECT * FROM AFI WHERE iddt = ?",
                              "SELECT * FROM DCN WHERE idcn = ?"})
            tablas.push_back(raw.Prepara(q));
    }
    // The object owns its statements and finalizes them when the benchmark's function ends, so it
    // has to stay a local that dies before the connection closes.
    ~CargaRaw() {
        for (auto* st : tablas) sqlite3_finalize(st);
    }
    void Lee(const std::string& iddt) {
        for (sqlite3_stmt* st : tablas) {
            crudo::Conexion::Texto(st, 1, iddt);
            Lee(st);
        }
    }
    // Inside the struct the name Lee hides the free function of the same name, so the reading loop
    // is needed here as well. Being static, it also serves statements that are not part of the
    // set.
    static void Lee(sqlite3_stmt* st) {
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(st); ++c) sqlite3_column_text(st, c);
        sqlite3_reset(st);
    }
};

void BM_Sqlite3Finaliza(benchmark::State& state) {
    crudo::Conexion& raw = S().raw;
    CargaRaw carga(raw);
    const std::string iddt = kPost;
    // The values are fixed because the finish looks them up once per declaration. Filas inserts no
    // TAX row, so that lookup costs a search and returns nothing.
    std::vector<sqlite3_stmt*> par;
    for (const char* q : {"SELECT cptrnat, lptrnat FROM PTR WHERE ctpt = 'DEVLIQ' AND aptr = 1",
                          "SELECT cptrnat, lptrnat FROM PTR WHERE ctpt = 'TABON' AND aptr = 2",
                          "SELECT cptrnat, lptrnat FROM PTR WHERE ctpt = 'TIPTAX' AND aptr = 0",
                          "SELECT cptrnat, lptrnat FROM PTR WHERE ctpt = 'TIPTAX' AND aptr = 1",
                          "SELECT * FROM TAX WHERE CTAX = '010' AND DTAXEFF <= '2024-03-20' "
                          "AND DTAXFIN > '2024-03-20'"})
        par.push_back(raw.Prepara(q));
    std::vector<sqlite3_stmt*> escribe;
    // Each table is emptied for the declaration before it is refilled, so repeated iterations
    // leave the same number of rows. The parameter is numbered ?1 because some statements use the
    // key several times while the loop binds it once. The amounts come from 999 items: 9990, 4995,
    // 4895 after the payment of 100, and benefits of 1498.5.
    for (const char* q :
         {"DELETE FROM LIT WHERE iliq = ?1",
          "INSERT INTO LIT (ILIQ, CLITTAX, CLITTYP, MLIT, MLITBOC, MLITSAL, CLIT_) VALUES "
          "(?1, '010', 'P', '9990', 0, '0', ''), (?1, '020', 'G', '4995', 0, '4895', '')",
          "DELETE FROM BNF WHERE ibnf = ?1 AND NART = '0000'",
          "INSERT INTO BNF (IBNF, NART, CBNFTAX, MBNF) VALUES (?1, '0000', '010', '1498.5')",
          "DELETE FROM APT WHERE iliq = ?1",
          "INSERT INTO APT (ILIQ, CAPTTAX, CAPTTIP, CAPTMON, MAPTPAG, IAPTPAG) VALUES "
          "(?1, '010', 'P', 'PES', '9990', 'PAGO1'), (?1, '020', 'G', 'PES', '100', 'PAGO2')",
          "DELETE FROM DEP WHERE iliq = ?1", "DELETE FROM LIQ WHERE iliq = ?1",
          "INSERT INTO LIQ (ILIQ, ILIQEXT, CLIQTYPDEC, MLIQ, MLIQGAR, DLIQEMI) VALUES "
          "(?1, ?1, 'EC01', '0', '4895', '2024-03-20 00:00:00')",
          "UPDATE TPR SET MTPRCOTIZ = '1' WHERE IDDT = ?1"})
        escribe.push_back(raw.Prepara(q));
    for (auto _ : state) {
        carga.Lee(iddt);
        for (sqlite3_stmt* st : par) CargaRaw::Lee(st);
        // The reads come first, outside the transaction, and all the writes share one commit.
        raw.Ejecuta("BEGIN");
        for (sqlite3_stmt* st : escribe) {
            crudo::Conexion::Texto(st, 1, iddt);
            crudo::Conexion::Corre(st);
        }
        raw.Ejecuta("COMMIT");
    }
    for (auto* st : par) sqlite3_finalize(st);
    for (auto* st : escribe) sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_Sqlite3Finaliza)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Sqlite3Oficializa(benchmark::State& state) {
    crudo::Conexion& raw = S().raw;
    CargaRaw carga(raw);
    const std::string iddt = kPost;
    // The comparison is done by the WHERE clause: a row comes back only if the item still has all
    // eleven values, so no row means a changed item.
    sqlite3_stmt* art = raw.Prepara(
        "SELECT nart FROM ART WHERE IDDT = ? AND nart = ? AND martfob = ? AND martass = ? AND "
        "martfle = ? AND martajuinc = ? AND martajuded = ? AND martinstmp = ? AND martinscon = ? "
        "AND qartuntdcl = ? AND qartuntest = ? AND qartde = ? AND qartkgrnet = ?");
    sqlite3_stmt* sbt = raw.Prepara(
        "SELECT isbt FROM SBT WHERE IDDT = ? AND nart = ? AND isbt = ? AND qsbtuntdcl = ? AND "
        "msbtfob = ? AND qsbtde = ?");
    sqlite3_stmt* cuentaDcn =
        raw.Prepara("SELECT COUNT(*) FROM DCN WHERE IDCN = ? AND NDCNART = ?");
    // Looks a cancellation up by its full key and reads its values without checking them, so a
    // difference there would not be counted.
    sqlite3_stmt* dcn = raw.Prepara(
        "SELECT QDCNAPU, CDCNEXPAPU, NDCNORDEN, CDCNRESOL FROM DCN WHERE IDCN = ? AND NDCNART = ? "
        "AND IDCNAPU = ? AND NDCNARTAPU = ? AND NDCNSBTAPU = ?");
    sqlite3_stmt* cuentaAfi = raw.Prepara("SELECT COUNT(*) FROM AFI WHERE IDDT = ? AND NART = ?");
    std::vector<sqlite3_stmt*> escribe;
    // These updates give the same result when repeated. BUL takes its values from other columns of
    // the same row, so 5 becomes 3 and 12 becomes 10.5, and the cover gets the sums over 10 rows,
    // 30 and 105.
    for (const char* q :
         {"UPDATE LIT SET MLITSAL = 0 WHERE ILIQ = ?1",
          "UPDATE BUL SET QBULDECLAR = QBULCANCUM, QBULUMMBRT = QBULPESCUM WHERE IDDT = ?1",
          "UPDATE DDT SET QDDTBULTOS = 30, QDDTPDSBRT = '105' WHERE IDDT = ?1"})
        escribe.push_back(raw.Prepara(q));
    // In the order of the WHERE clause of art, not of the INSERT: FOB, insurance and freight come
    // first, and the declared units only in eighth place.
    const std::string numeros[] = {"90", "0.5", "1", "0", "0", "0", "0", "9", "9", "1", "2"};
    long cambiados = 0;
    for (auto _ : state) {
        carga.Lee(iddt);
        for (int i = 1; i <= kItems; ++i) {
            const std::string n = Nart(i);
            crudo::Conexion::Texto(art, 1, iddt);
            crudo::Conexion::Texto(art, 2, n);
            // Positions 1 and 2 hold the keys, so the eleven values start at 3.
            for (int v = 0; v < 11; ++v) crudo::Conexion::Texto(art, v + 3, numeros[v]);
            // The answer is kept before the reset ends the result. One step is enough, since only
            // the presence of a row matters.
            const bool hay = sqlite3_step(art) == SQLITE_ROW;
            sqlite3_reset(art);
            if (!hay) ++cambiados;
            for (int b = 1; b <= kSubitems; ++b) {
                // Declared units, FOB and QSBTDE follow the keys, as in the WHERE clause of sbt.
                // Filas writes FOB before the units.
                const std::string valores[] = {iddt, n, Nart(b), "3", "30", "1"};
                for (int v = 0; v < 6; ++v) crudo::Conexion::Texto(sbt, v + 1, valores[v]);
                if (sqlite3_step(sbt) != SQLITE_ROW) ++cambiados;
                sqlite3_reset(sbt);
            }
            crudo::Conexion::Texto(cuentaDcn, 1, iddt);
            crudo::Conexion::Texto(cuentaDcn, 2, n);
            CargaRaw::Lee(cuentaDcn);
            for (int c = 1; c <= kCancelaciones; ++c) {
                const std::string valores[] = {iddt, n, "23001IC04000077K", n, Nart(c)};
                for (int v = 0; v < 5; ++v) crudo::Conexion::Texto(dcn, v + 1, valores[v]);
                CargaRaw::Lee(dcn);
            }
            crudo::Conexion::Texto(cuentaAfi, 1, iddt);
            crudo::Conexion::Texto(cuentaAfi, 2, n);
            CargaRaw::Lee(cuentaAfi);
        }
        raw.Ejecuta("BEGIN");
        for (sqlite3_stmt* st : escribe) {
            crudo::Conexion::Texto(st, 1, iddt);
            crudo::Conexion::Corre(st);
        }
        raw.Ejecuta("COMMIT");
    }
    // Counted over all iterations and checked after the timing. A count other than zero means the
    // literals here no longer match the rows of Filas, and the raw side would then be timing a
    // different case.
    if (cambiados != 0) state.SkipWithError("the raw side found changed items");
    for (auto* st : {art, sbt, cuentaDcn, dcn, cuentaAfi}) sqlite3_finalize(st);
    for (auto* st : escribe) sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_Sqlite3Oficializa)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// Supplies main, which runs the registered benchmarks that the command line selects.
BENCHMARK_MAIN();
