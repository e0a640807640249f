// The item's cancellations stored: 1,000 lines of lstCancel, 200 of them drawback lines
// with two tax pairs each (two DBK rows and one TDB row a line). Tekal_Guarda clears the
// item's rows and runs BatchFnc::Actualiza_DCN in the store's transaction; Raw_Guarda runs
// the same deletes and inserts, prepared once, through the sqlite3 library on a database of
// the same tables. Tekal_GuardaCid/Raw_GuardaCid do the same for 100 certificate lines
// (lVCtc, BatchFnc::Actualiza_CID) and Tekal_GuardaAfi/Raw_GuardaAfi for 200 inputs bought
// locally (lVInsPlz, BatchFnc::Actualiza_AFI). Target: within 2x of the raw SQL in the same
// run.
//
// Tekal_CanIto checks 2,390 cancelled lines with the agency ("sd_canito", ten passes of 239)
// against the test customs server on loopback: the request recordset filled and
// TercerorsOrg::CallSrvCanIto. Bare_CanIto makes the same ten calls of the same handler
// through a bare service buffer, the requests' fields already formatted, and reads the
// replies' fields. Target: within 1.5x of the bare calls.
//
//   build/bin/cancellations_bench
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ado/recordset.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/SrvBufWendar.h"
#include "core/later/BatchFnc.h"
#include "crudo.h"
#include "items/BatchFnc.h"
#include "items/CInsumos.h"
#include "items/FItem.h"
#include "items/LineaCancel.h"
#include "items/TercerorsOrg.h"
#include "reg/registry.h"
#include "rt/decimal.h"
#include "rt/folders.h"
#include "server/TekalSrv.h"
#include "testsupport/customs_canito.h"
#include "testsupport/customs_server.h"
#include "testsupport/scripted_host.h"
#include "testsupport/temp_root.h"
#include "testsupport/test_database.h"
#include "wendar32/srvbuf.h"

namespace {

// Pairs each way the program stores or checks data with a bare counterpart fed the same values and
// times both. The generator functions build line i from i alone, so both sides get equal input
// without sharing state. Tekal loads that input into the form's lists before timing, while Raw
// binds it to prepared statements inside the timed loop. Each storing pass replaces the rows of
// one item in one transaction, and the row counters let the two sides be compared. Puesto is the
// fixture of both agency benchmarks; its request handler is replaced between iterations while the
// clock is stopped.
constexpr int kLineas = 1000;
constexpr int kCadaDrawback = 5;  // every fifth line is a drawback line
constexpr const char* kIddt = "24001IC04000001K";
constexpr const char* kNart = "0003";

std::string Cuatro(int n) {
    // Four zeros in front guarantee at least four characters to cut from: 7 gives "00007" and then
    // "0007". Above 9999 the leading digits are lost, so 12345 would give "2345".
    const std::string s = "0000" + std::to_string(n);
    return s.substr(s.size() - 4);
}

bool EsDrawback(int i) {
    // Lines are numbered from 1, so 5, 10, ... 1000 qualify: 200 of the 1,000.
    return i % kCadaDrawback == 0;
}

// Line i as the entry adds it (column 0 its text).
std::vector<std::string> Columnas(int i) {
    // Columns not set below stay empty strings. The highest index written is 19, so kColumnas must
    // be at least 20.
    std::vector<std::string> c(items::cancel::kColumnas);
    c[0] = "23001IT01" + std::to_string(100000 + i) + "A";
    c[1] = Cuatro(i % 9999 + 1);
    c[2] = "0001";
    c[3] = "8471.30.12.000M";
    c[4] = std::to_string(i) + ",500000";
    // An ordinary line holds a single space here, not an empty string; Raw::Guarda has to turn it
    // into an empty value before converting it to a number.
    c[6] = " ";
    c[8] = "N";
    // "S" and "N" must agree with gCodSi and gCodNo, which the Tekal constructor sets.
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

// Certificate line i of lVCtc: certificate, input line, version, residue. Ten
// certificates of ten input lines each.
constexpr int kLineasCtc = 100;
std::vector<std::string> LineaCtc(int i) {
    return {"24001CTC" + std::to_string(10000 + (i - 1) / 10) + "A",
            std::to_string((i - 1) % 10 + 1), std::to_string(i % 3 + 1), "0,00"};
}

// Input i of lVInsPlz: document, seller's CUIT, NCM position, quantity (four decimals, as
// typed; stored with two).
constexpr int kLineasAfi = 200;
std::vector<std::string> LineaAfi(int i) {
    return {"FAC-0001-" + std::to_string(10000000 + i), "20123456786", "3901.10.00",
            std::to_string(1000 + i) + "," + std::to_string(1000 + i % 9000).substr(0, 4)};
}

void Borra(CDataBase& db) {
    // All three tables are keyed by the same declaration and item, so one pair of parameters
    // serves each statement. No transaction is opened here; the caller must hold one, so that the
    // deletes and the inserts after them commit together.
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
    CInsumos sinInsumos;

    // The database is opened and published through Globales before the form loads. The lists are
    // filled here, outside the timed loop, and each iteration then stores the same lists again.
    Tekal() {
        // The same day that the raw inserts write as the literal '2024-03-15'.
        db->SetOperDate("15/03/2024");
        db->OpenDB("");
        Globales::SetDataBase(db);
        Globales::gIddt = kIddt;
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        f.Load();
        f.gAraCall.Iddt = kIddt;
        f.gAraCall.Nart = kNart;
        // Raw writes the same "07" as a literal in its TDB insert; change both together.
        f.AcCartuntdcl.SetText("07");
        f.AcIespnce.SetText("8471.30.12.000M");
        for (int i = 1; i <= kLineas; ++i) {
            const auto c = Columnas(i);
            forms::ListItem& l = f.lstCancel.AddItem(c[0]);
            // Starts at 1 because column 0 is already the item's text, given to AddItem.
            for (int k = 1; k < items::cancel::kColumnas; ++k) l.SetSubItem(k, c[k]);
        }
        for (int i = 1; i <= kLineasCtc; ++i) Llena(f.lVCtc, LineaCtc(i));
        for (int i = 1; i <= kLineasAfi; ++i) Llena(f.lVInsPlz, LineaAfi(i));
        // The item's own certificate (none here) brings no inputs of its own.
        later::CCtc::Insumos.Install([this](CCtc&) -> CInsumos& { return sinInsumos; });
    }
    ~Tekal() {
        // The installed function captures this and hands out sinInsumos, so it is removed before
        // the members are destroyed. The global database pointer is dropped here for the same
        // reason.
        later::CCtc::Insumos.Install({});
        Globales::SetDataBase(nullptr);
    }
    // Needs at least one column, since c[0] is read unconditionally; the others become subitems
    // under their own index.
    static void Llena(forms::ListView& lista, const std::vector<std::string>& c) {
        forms::ListItem& l = lista.AddItem(c[0]);
        for (size_t k = 1; k < c.size(); ++k) l.SetSubItem(static_cast<int>(k), c[k]);
    }
    // The certificate lines' writer adds rows: the store clears the item's first.
    bool GuardaCid() {
        CDataBase::Transaccion tx(*db);
        db->ExecuteSQL("DELETE FROM CID WHERE IDDT = ? AND NART = ?", {kIddt, kNart});
        const bool ok = BatchFnc::Actualiza_CID(f);
        tx.Confirma();
        return ok;
    }
    bool GuardaAfi() {
        // Unlike GuardaCid, this issues no delete before calling the writer; the raw counterpart
        // runs its delete explicitly.
        CDataBase::Transaccion tx(*db);
        const bool ok = BatchFnc::Actualiza_AFI(f);
        tx.Confirma();
        return ok;
    }
    // Deletes and inserts share one transaction, so an iteration pays for a single commit, as
    // Raw::Guarda does.
    void Guarda() {
        CDataBase::Transaccion tx(*db);
        Borra(*db);
        BatchFnc::Actualiza_DCN(f);
        tx.Confirma();
    }
};

// Holds one connection and its prepared statements for the whole benchmark. The constructor
// creates the tables first, because SQLite can only prepare a statement against tables that exist;
// each Guarda method then just binds and runs.
struct Raw : crudo::Conexion {
    testsupport::TempRoot root;
    sqlite3_stmt *ponDcn = nullptr, *ponDbk = nullptr, *ponTdb = nullptr;
    sqlite3_stmt *ponCid = nullptr, *ponAfi = nullptr, *borraCid = nullptr, *borraAfi = nullptr;
    std::vector<sqlite3_stmt*> borra;

    Raw() {
        // Members are built before the constructor body, so root already exists when the data
        // folder is asked for.
        const std::string path = (rt::folders::Data() / "Raw.db").string();
        sqlite3_open(path.c_str(), &db);
        // Set before any transaction begins, since SQLite cannot switch to or from WAL inside one.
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
        // The primary key covers declaration, item, certificate and input line, so storing the
        // same 100 lines again without deleting them first would violate it.
        Ejecuta(
            "CREATE TABLE CID (IDDT varchar(16) NOT NULL, NART varchar(4), IETI varchar(14), "
            "NIIMORDEN smallint, NETIVER smallint, NCIDSRES numeric(18,2), DCIDEFF datetime, "
            "DCIDFIN datetime, PRIMARY KEY (IDDT, NART, IETI, NIIMORDEN))");
        Ejecuta("CREATE INDEX CID_IDDT ON CID (IDDT)");
        Ejecuta("CREATE INDEX CID_NART ON CID (IDDT, NART)");
        // SQLite takes numeric(16,2) as a type affinity only and does not round to two places, so
        // the quantity has to be rounded before it is bound.
        Ejecuta(
            "CREATE TABLE AFI (IDDT varchar(16) NOT NULL, NART varchar(4), IAFIDOC varchar(39), "
            "CAFICVEN varchar(11), CAFIPARA varchar(10), QAFICANC numeric(16,2))");
        Ejecuta("CREATE INDEX AFI_IDDT ON AFI (IDDT)");
        Ejecuta("CREATE INDEX AFI_NART ON AFI (IDDT, NART)");
        // The two date columns are not named and stay NULL. The residue is the literal 0, which is
        // why GuardaCid never binds the fourth column of LineaCtc.
        ponCid = Prepara(
            "INSERT INTO CID (IDDT, NART, IETI, NIIMORDEN, NETIVER, NCIDSRES) VALUES (?1, ?2, "
            "?3, ?4, ?5, 0)");
        ponAfi = Prepara("INSERT INTO AFI VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        borraCid = Prepara("DELETE FROM CID WHERE IDDT = ?1 AND NART = ?2");
        borraAfi = Prepara("DELETE FROM AFI WHERE IDDT = ?1 AND NART = ?2");
        // Parameter numbers drift from column positions: 'EC1' and the date fill columns 8 and 9,
        // so ?8 lands in column 10, CDCNEXPAPU. With no column list, the values must follow the
        // order of the CREATE TABLE above.
        ponDcn = Prepara(
            "INSERT INTO DCN VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 'EC1', '2024-03-15', ?8, ?9, "
            "?10, ?11, ?12, ?13, NULL, NULL)");
        ponDbk = Prepara("INSERT INTO DBK VALUES (?1, ?2, ?3, ?4, ?5, ?6, '2024-03-15', ?7, ?8)");
        ponTdb = Prepara(
            "INSERT INTO TDB VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, '07', 4, ?11, "
            "'ED1', NULL)");
        // The same three deletes, in the same order, as Borra.
        for (const char* sql : {"DELETE FROM DCN WHERE IDCN = ?1 AND NDCNART = ?2",
                                "DELETE FROM DBK WHERE IDBK = ?1 AND NDBKARTE = ?2",
                                "DELETE FROM TDB WHERE ITDBIDDTE = ?1 AND NTDBARTE = ?2"})
            borra.push_back(Prepara(sql));
    }
    ~Raw() {
        // Every statement is finalized before the connection closes; sqlite3_close refuses with
        // SQLITE_BUSY while one is still open. Finalizing a null statement does nothing.
        for (auto* st : {ponDcn, ponDbk, ponTdb, ponCid, ponAfi, borraCid, borraAfi})
            sqlite3_finalize(st);
        for (auto* st : borra) sqlite3_finalize(st);
        sqlite3_close(db);
    }
    // A list's regional number ("1.234,50") as the double it stands for.
    static void Numero(sqlite3_stmt* st, int n, const std::string& v) {
        // Drops the thousands points and turns the comma into a point: "1.234,50" becomes
        // "1234.50" and is bound as 1234.5. std::stod follows the C locale, so this relies on a
        // locale whose decimal sign is a point.
        std::string t;
        for (char c : v)
            if (c != '.') t += c == ',' ? '.' : c;
        // An empty text binds 0, not NULL. A text of only spaces is not empty and would make
        // std::stod throw.
        sqlite3_bind_double(st, n, t.empty() ? 0 : std::stod(t));
    }
    // A regional number rounded to two decimals, bound as its text ("1001.10") as the
    // data layer binds decimals.
    static void Numero2(sqlite3_stmt* st, int n, const std::string& v) {
        std::string t;
        for (char c : v)
            if (c != '.') t += c == ',' ? '.' : c;
        char dos[32];
        // "1001,1001" comes out as "1001.10". The conditional has type double even when it yields
        // 0, which %.2f requires; k is the length without the terminator.
        const int k = std::snprintf(dos, sizeof dos, "%.2f", t.empty() ? 0 : std::stod(t));
        // SQLITE_TRANSIENT makes SQLite copy the text, since dos is gone when this function
        // returns.
        sqlite3_bind_text(st, n, dos, k, SQLITE_TRANSIENT);
    }
    static void Clave(sqlite3_stmt* st) {
        // Every statement that takes the item's key has it as parameters 1 and 2. The constants
        // live as long as the program, so SQLite may keep the pointers without copying.
        sqlite3_bind_text(st, 1, kIddt, -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, kNart, -1, SQLITE_STATIC);
    }
    void Guarda() {
        // The whole item goes in one transaction: 1,000 DCN, 400 DBK and 200 TDB rows with a
        // single commit.
        Ejecuta("BEGIN");
        for (auto* st : borra) {
            Clave(st);
            Corre(st);
        }
        for (int i = 1; i <= kLineas; ++i) {
            // Built inside the timed loop, so making these strings counts in the raw time.
            const auto c = Columnas(i);
            Clave(ponDcn);
            // Columns 0 to 3 go to parameters 3 to 6, after the two of the key.
            for (int k : {0, 1, 2, 3}) Texto(ponDcn, k + 3, c[static_cast<size_t>(k)]);
            Numero(ponDcn, 7, c[4]);
            Texto(ponDcn, 8, c[5]);
            // The blank of an ordinary line is passed as empty and stored as 0; std::stod would
            // throw on the space itself.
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
            // Each value is the column of a tax code, with its amount in the next one: 12 gives
            // "TX1" and "1.234,50", 14 gives "TX2" and "10,00".
            for (int par : {12, 14}) {
                Clave(ponDbk);
                Texto(ponDbk, 3, c[0]);
                Texto(ponDbk, 4, c[1]);
                Texto(ponDbk, 5, c[2]);
                // The first ten characters leave out the suffix: "8471.30.12.000M" becomes
                // "8471.30.12".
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
            // Both tax amounts of the line go side by side in its single TDB row, while DBK takes
            // a row for each.
            Numero(ponTdb, 9, c[13]);
            Numero(ponTdb, 10, c[15]);
            Texto(ponTdb, 11, c[3].substr(0, 10));
            Corre(ponTdb);
        }
        Ejecuta("COMMIT");
    }
    void GuardaCid() {
        Ejecuta("BEGIN");
        // The delete comes first, inside the transaction, or the second iteration would collide
        // with the first one's primary keys.
        Clave(borraCid);
        Corre(borraCid);
        for (int i = 1; i <= kLineasCtc; ++i) {
            const auto c = LineaCtc(i);
            Clave(ponCid);
            Texto(ponCid, 3, c[0]);
            sqlite3_bind_int(ponCid, 4, std::stoi(c[1]));
            sqlite3_bind_int(ponCid, 5, std::stoi(c[2]));
            Corre(ponCid);
        }
        Ejecuta("COMMIT");
    }
    void GuardaAfi() {
        Ejecuta("BEGIN");
        // AFI has no unique key, so without this delete the rows would pile up silently, 200 more
        // each iteration.
        Clave(borraAfi);
        Corre(borraAfi);
        for (int i = 1; i <= kLineasAfi; ++i) {
            const auto c = LineaAfi(i);
            Clave(ponAfi);
            Texto(ponAfi, 3, c[0]);
            Texto(ponAfi, 4, c[1]);
            Texto(ponAfi, 5, c[2]);
            Numero2(ponAfi, 6, c[3]);
            Corre(ponAfi);
        }
        Ejecuta("COMMIT");
    }
    double Filas(const char* tabla) {
        // A table name cannot be a bound parameter, so it is joined into the text; pass only fixed
        // names. The temporary string lives until the end of the full expression, long enough for
        // Prepara to read it.
        sqlite3_stmt* st = Prepara((std::string("SELECT COUNT(*) FROM ") + tabla).c_str());
        // COUNT(*) without grouping yields exactly one row, even on an empty table, so a single
        // step is enough.
        sqlite3_step(st);
        const double n = static_cast<double>(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        return n;
    }
};

void Tekal_Guarda(benchmark::State& state) {
    // The fixture is built before the loop and destroyed after it, so neither opening the database
    // nor filling the lists is timed.
    Tekal t;
    for (auto _ : state) t.Guarda();
    state.counters["dcn_rows"] = t.tdb.Count("DCN");
    state.counters["dbk_rows"] = t.tdb.Count("DBK");
    state.counters["tdb_rows"] = t.tdb.Count("TDB");
}
void Raw_Guarda(benchmark::State& state) {
    Raw r;
    for (auto _ : state) r.Guarda();
    // Because each pass replaces the item's rows, these stay at 1000, 400 and 200 however many
    // iterations run. The counters of Tekal_Guarda should be compared with them before the times
    // are.
    state.counters["dcn_rows"] = r.Filas("DCN");
    state.counters["dbk_rows"] = r.Filas("DBK");
    state.counters["tdb_rows"] = r.Filas("TDB");
}

void Tekal_GuardaCid(benchmark::State& state) {
    Tekal t;
    // The writer's result is checked on each iteration, so a failed store is reported as an error
    // and not as a time.
    for (auto _ : state)
        if (!t.GuardaCid()) state.SkipWithError("CID writer failed");
    state.counters["cid_rows"] = t.tdb.Count("CID");
}
void Raw_GuardaCid(benchmark::State& state) {
    Raw r;
    for (auto _ : state) r.GuardaCid();
    state.counters["cid_rows"] = r.Filas("CID");
}
void Tekal_GuardaAfi(benchmark::State& state) {
    Tekal t;
    for (auto _ : state)
        if (!t.GuardaAfi()) state.SkipWithError("AFI writer failed");
    state.counters["afi_rows"] = t.tdb.Count("AFI");
}
void Raw_GuardaAfi(benchmark::State& state) {
    Raw r;
    for (auto _ : state) r.GuardaAfi();
    state.counters["afi_rows"] = r.Filas("AFI");
}

// ---- The agency check on loopback ---------------------------------------------------------

constexpr int kLineasCanIto = 2390;
// 2,390 lines divide evenly into ten passes of 239. The bare side cuts its requests by this
// number, and the calls counter shows whether both sides made as many.
constexpr int kPorPase = 239;
constexpr const char* kDdt = "24001EC01000001K";
constexpr const char* kPosicion = "8471.60.52.000X";

std::string IddApu(int i) {
    // The offset keeps the number at six digits for all 2,390 lines, from 24001IC04100001K to
    // 24001IC04102390K.
    return "24001IC04" + std::to_string(100000 + i) + "K";
}

// A workstation of node NODO1 whose services run on the test customs server.
struct Puesto {
    testsupport::TestDatabase tdb;
    testsupport::CustomsServer server;
    // Declared after server, on which it is built, and therefore destroyed before it. It is a
    // pointer so that Atiende can replace it during the run.
    std::unique_ptr<testsupport::Canito> canito;
    testsupport::ScriptedHost host;
    std::shared_ptr<CDataBase> db = std::make_shared<CDataBase>();

    // The environment takes the port from server, which as a member is already built when this
    // body runs.
    Puesto() {
        ::setenv("VASK", VOSTRIN_TEST_HOME, 1);
        ::setenv("VASK_AGT_PORT", server.PortText().c_str(), 1);
        reg::ResetForTests();
        db->SetOperDate("15/03/2024");
        db->OpenDB("");
        Globales::SetDataBase(db);
        core::InstallWendarSrvBuf();
        Globales::gNodoActual = "NODO1";
        Globales::gAduanaActual = "001";
        Globales::gCuit = "20123456789";
        // MAINHOST repeats the node set in gNodoActual. The host and the "TEKALWS" instance are
        // the ones Bare_CanIto sets directly on its buffer.
        tdb.Insert("SRV", {{"MAINHOST", "NODO1"},
                           {"SERVICE", "default"},
                           {"SRVHOST", testsupport::CustomsServer::kHost},
                           {"INSTANCE", "TEKALWS"}});
        // These values reappear, already formatted, in the header of Bare_CanIto: 30500000001, E,
        // FOB, 203 and DOL. Changing one side alone would make the two benchmarks send different
        // requests.
        tdb.Insert("DDT", {{"IDDT", kDdt},
                           {"IDDTEXT", kDdt},
                           {"NDDTIMMIOE", "30500000001"},
                           {"CDDTIMPEXP", "E"},
                           {"CDDTINCOTE", "FOB"},
                           {"CDDTPAIDST", "203"},
                           {"cddtdevfob", "DOL"}});
        Atiende();
    }
    ~Puesto() {
        // The process-wide hooks and globals are undone in the body, while the database and the
        // server they may refer to still exist.
        later::NewSrvBuf.Install(nullptr);
        TekalSrv::Reinicia();
        Globales::SetDataBase(nullptr);
        Globales::Reinicia();
        ::unsetenv("VASK_AGT_PORT");
        reg::ResetForTests();
    }
    // A fresh handler, so that the requests it records do not pile up over the run.
    void Atiende() {
        // The new handler is built while the old one still exists; the old one is destroyed by the
        // assignment below.
        auto nuevo = std::make_unique<testsupport::Canito>(server);
        canito = std::move(nuevo);
    }
    // Counts the requests since the last Atiende, so it must be read before the handler is
    // replaced.
    size_t Pases() const { return canito->Pedidos().size(); }
};

void Tekal_CanIto(benchmark::State& state) {
    Puesto p;
    const rt::Decimal cantidad = rt::Decimal::Parse("1234.5"), precio = cantidad;
    // At two decimals this is the "0.13" of the bare header, the half rounded up.
    const rt::Decimal estadistica = rt::Decimal::Parse("0.125");
    size_t filas = 0, pases = 0;
    for (auto _ : state) {
        // New recordsets on each iteration: creating and filling them is part of the time
        // measured.
        ado::RecordsetPtr pedido, respuesta;
        TercerorsOrg::CreaRsCanIto(pedido, respuesta);
        for (int i = 1; i <= kLineasCanIto; ++i)
            TercerorsOrg::AgregaLineaCanIto(IddApu(i), "0003", "0010", cantidad, 2, pedido);
        std::string mensaje = "0";
        if (!TercerorsOrg::CallSrvCanIto(kDdt, "200", "212", kPosicion, precio, "07", "1", pedido,
                                         respuesta, 2, "01", estadistica, "CON", "AA(1)",
                                         mensaje)) {
            // SkipWithError does not leave a range-for loop by itself, hence the break.
            state.SkipWithError(("sd_canito failed: " + mensaje).c_str());
            break;
        }
        // Reading the counts and replacing the handler is bookkeeping, kept off the clock. The
        // reply is counted here because the recordset goes out of scope with the iteration.
        state.PauseTiming();
        filas = static_cast<size_t>(respuesta->RecordCount());
        pases = p.Pases();
        p.Atiende();
        state.ResumeTiming();
    }
    state.counters["reply_rows"] = static_cast<double>(filas);
    state.counters["calls"] = static_cast<double>(pases);
}

// The same ten requests, their fields formatted as the check sends them, through a bare
// service buffer; the reply's fields read as the check reads them.
void Bare_CanIto(benchmark::State& state) {
    Puesto p;
    const std::vector<std::string> cabecera = {
        "30500000001", "E", "FOB", "203",  "200", "212",  "8471.60.52", kPosicion, "1234.50",
        "07",          "1", "DOL", "2.00", "01",  "0.13", "CON",        "AA(1)"};
    std::vector<std::vector<std::vector<std::string>>> pases;
    for (int i = 1; i <= kLineasCanIto; ++i) {
        if ((i - 1) % kPorPase == 0) pases.emplace_back();
        pases.back().push_back({IddApu(i), "3", "10", "1234.50", "2.00"});
    }
    // One buffer serves every call. Host, service and workspace are set once here and not again
    // after Clear.
    auto buf = wendar32::CreateSrvBuf();
    buf->SetHost(testsupport::CustomsServer::kHost);
    buf->SetService("sd_canito");
    buf->SetWorkSpace("TEKALWS");
    size_t filas = 0, llamadas = 0;
    std::vector<std::string> respuesta;
    for (auto _ : state) {
        // Reset on each iteration, so that reply_rows counts the lines of one run of ten calls and
        // can be compared with Tekal_CanIto.
        filas = 0;
        for (const auto& pase : pases) {
            // The buffer still holds the previous pass's exchange, so it is emptied before the
            // next request is written.
            buf->Clear();
            for (size_t f = 0; f < cabecera.size(); ++f)
                buf->SetField(0, static_cast<int16_t>(f), cabecera[f]);
            for (size_t l = 0; l < pase.size(); ++l)
                for (size_t f = 0; f < pase[l].size(); ++f)
                    buf->SetField(static_cast<int16_t>(l + 1), static_cast<int16_t>(f), pase[l][f]);
            buf->Call();
            // The reply is read from the same buffer as the request, and its first field must be
            // "OK" before any line is read. Returning here leaves the counters unset.
            if (buf->GetField(0, 0) != "OK") {
                state.SkipWithError("sd_canito refused the bare call");
                return;
            }
            for (int16_t l = 1; l < buf->MaxLine(); ++l, ++filas) {
                respuesta.clear();
                for (int16_t f = 0; f < 5; ++f) respuesta.push_back(buf->GetField(l, f));
            }
        }
        state.PauseTiming();
        // Read before Atiende, whose new handler starts its own record of requests.
        llamadas = p.Pases();
        p.Atiende();
        state.ResumeTiming();
    }
    state.counters["reply_rows"] = static_cast<double>(filas);
    state.counters["calls"] = static_cast<double>(llamadas);
}

BENCHMARK(Tekal_Guarda)->Unit(benchmark::kMillisecond);
BENCHMARK(Raw_Guarda)->Unit(benchmark::kMillisecond);
BENCHMARK(Tekal_GuardaCid)->Unit(benchmark::kMillisecond);
BENCHMARK(Raw_GuardaCid)->Unit(benchmark::kMillisecond);
BENCHMARK(Tekal_GuardaAfi)->Unit(benchmark::kMillisecond);
BENCHMARK(Raw_GuardaAfi)->Unit(benchmark::kMillisecond);
// Both agency cases are measured by wall clock: time spent waiting for the loopback server is not
// CPU time of the benchmark's thread and would otherwise be left out.
BENCHMARK(Tekal_CanIto)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Bare_CanIto)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
