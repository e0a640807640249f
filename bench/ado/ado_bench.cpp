// The data layer against the sqlite3 library itself: 200,000 rows of a 10-column
// reference table inserted in one transaction, then read back (the layer through a
// detached static record set), and a SUM over the amounts. Target: the layer's insert
// and read rates at 80% or more of the raw rates in the same run.
//
//   build/bin/ado_bench
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ado/ado.h"
#include "ado/wait.h"
#include "breve.h"
#include "rt/folders.h"
#include "testsupport/pg_server.h"
#include "testsupport/temp_root.h"

namespace {

// Measures the ado layer beside the native client library on identical generated rows, first
// sqlite3 on local files and then libpq on a PostgreSQL server. Two lazily built singletons, S()
// and Server(), hold the open connections, and the benchmarks that use a database go through one
// of them, so a filtered run builds just what it needs. The insert functions empty their table
// before filling it, so they can be repeated. Read and sum benchmarks call them once before their
// timed loop and so don't depend on an earlier benchmark. Results are reported as rows per second,
// which makes runs of different sizes comparable.
const int kRows = tekalbench::Tamano(200000, 2000);

// The four %s take a collation name, since the two sides use different ones. Ddl() must pass
// exactly as many arguments as there are markers here.
constexpr const char* kDdl =
    "CREATE TABLE REF10 (C1 varchar(10) COLLATE %s NOT NULL PRIMARY KEY, C2 varchar(60) COLLATE %s,"
    " C3 int, C4 smallint, C5 numeric(15,2), C6 numeric(9,4), C7 datetime, C8 datetime,"
    " C9 varchar(5) COLLATE %s, C10 varchar(1) COLLATE %s)";
// Both the layer's command and sqlite3_prepare_v2 take this text with its ? markers. The libpq
// side needs $1 to $10 and has its own statement in ServerSetup.
constexpr const char* kInsert = "INSERT INTO REF10 VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// Expands kDdl with one collation for all text columns. snprintf cuts the text off at 511
// characters, so a longer table definition needs a larger buffer.
std::string Ddl(const char* collation) {
    char buf[512];
    std::snprintf(buf, sizeof buf, kDdl, collation, collation, collation, collation);
    return buf;
}

// Zero-padded key: 42 gives "K0000042", eight characters, which fits C1's varchar(10). Distinct
// row numbers give distinct keys, as the primary key on C1 requires.
std::string Code(int i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "K%07d", i);
    return buf;
}

// The accented letter makes this non-ASCII text, so its byte length is greater than its character
// count. Code that binds it must pass size() in bytes.
std::string Description(int i) {
    return "Descripción " + std::to_string(i);
}

// One folder and both databases for the whole run.
struct Setup {
    // Declared first so that the folder exists before either database is opened in it and is
    // destroyed after conn has been released.
    testsupport::TempRoot root;
    ado::ConnectionPtr conn;
    sqlite3* raw = nullptr;

    Setup() {
        // Has to be installed before Open, because the callback creates REF10 when the database is
        // new. It returns no rows, hence adExecuteNoRecords.
        ado::SetDatabaseInitializer([](ado::Connection& c, bool created) {
            if (created)
                c.Execute(Ddl("TEXT_CI"), nullptr, ado::adCmdText | ado::adExecuteNoRecords);
        });
        conn = ado::Connection::Create();
        conn->Open("Driver={SQL SERVER};Server=(local);Database=Bench; UID=u;PWD=p;");
        const std::string path = (rt::folders::Data() / "Raw.db").string();
        sqlite3_open(path.c_str(), &raw);
        sqlite3_exec(raw, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        // NOCASE is built into sqlite, so this handle needs no collation registered. TEXT_CI is
        // not one of sqlite's own names.
        sqlite3_exec(raw, Ddl("NOCASE").c_str(), nullptr, nullptr, nullptr);
    }
    ~Setup() { sqlite3_close(raw); }
};

// The function-local static is built on the first call and destroyed at program exit, so later
// benchmarks reuse the same open connections and tables.
Setup& S() {
    static Setup s;
    return s;
}

// Refills REF10 through one reused Command: the parameters are created once, then each row only
// changes their values and executes again. The values must stay equal to those of RawInsertRows,
// or the two rates stop being comparable.
void LayerInsertRows() {
    ado::Connection& conn = *S().conn;
    conn.Execute("DELETE FROM REF10", nullptr, ado::adCmdText | ado::adExecuteNoRecords);
    auto cmd = ado::Command::Create();
    cmd->SetActiveConnection(S().conn);
    cmd->SetCommandText(kInsert);
    cmd->SetCommandType(ado::adCmdText);
    // One type per column of REF10, in column order. Parameters are matched to the ? markers by
    // position, which is why they are added with empty names.
    const long types[] = {ado::adVarChar, ado::adVarChar, ado::adInteger,     ado::adSmallInt,
                          ado::adNumeric, ado::adNumeric, ado::adDBTimeStamp, ado::adDBTimeStamp,
                          ado::adVarChar, ado::adVarChar};
    for (long t : types) cmd->Parameters().Add("", t, ado::adParamInput, 0, {});
    auto& p = cmd->Parameters();
    const rt::Date base(2004, 1, 1), end(3000, 12, 31);
    // Opened after the DELETE, so the transaction covers the inserts alone and the cost of a
    // commit is paid once rather than per row.
    ado::JoinedTransaction tx(conn);
    for (int i = 0; i < kRows; ++i) {
        p.Item(0)->SetValue(Code(i));
        p.Item(1)->SetValue(Description(i));
        p.Item(2)->SetValue(int32_t{i});
        p.Item(3)->SetValue(static_cast<int16_t>(i % 100));
        // Unscaled integer plus number of decimals: row 3 gives 375 with 2 decimals, 3.75. The
        // last of 200,000 rows gives 249,998.75, well within numeric(15,2).
        p.Item(4)->SetValue(rt::Decimal::FromParts(static_cast<__int128>(i) * 125, 2));
        // Repeats every 10,000 rows and stays below 1: row 12345 gives 2345 with 4 decimals,
        // 0.2345.
        p.Item(5)->SetValue(rt::Decimal::FromParts(i % 10000, 4));
        // Offsets run from 0 to 364. As 2004 is a leap year, the dates go from 1 January to 30
        // December.
        p.Item(6)->SetValue(base.AddDays(i % 365));
        p.Item(7)->SetValue(end);
        p.Item(8)->SetValue("AB");
        p.Item(9)->SetValue("S");
        cmd->Execute(nullptr, ado::adCmdText | ado::adExecuteNoRecords);
    }
    tx.Commit();
}

// Formats midnight of a date as 19 characters, such as "2004-01-01 00:00:00", for the sides that
// bind dates as text.
std::string Iso(int y, int m, int d) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d 00:00:00", y, m, d);
    return buf;
}

// Refills the raw table with the values of LayerInsertRows, using one prepared statement for all
// rows. Amounts are bound as doubles and dates as text, the plain forms the library offers.
void RawInsertRows() {
    sqlite3* db = S().raw;
    sqlite3_exec(db, "DELETE FROM REF10", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, kInsert, -1, &st, nullptr);
    // BEGIN IMMEDIATE takes the write lock at once instead of at the first insert. Without an open
    // transaction, each step would commit by itself.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    const rt::Date base(2004, 1, 1);
    for (int i = 0; i < kRows; ++i) {
        const std::string code = Code(i), desc = Description(i);
        const rt::Date d = base.AddDays(i % 365);
        const std::string from = Iso(d.Year(), d.Month(), d.Day()), to = Iso(3000, 12, 31);
        // SQLITE_STATIC makes sqlite keep the pointer without copying, so code, desc, from and to
        // must live until the step is done. They do, as they are locals of this iteration, and the
        // next one binds fresh pointers before stepping. Bind positions count from 1, unlike the
        // layer's Item(0).
        sqlite3_bind_text(st, 1, code.data(), static_cast<int>(code.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 2, desc.data(), static_cast<int>(desc.size()), SQLITE_STATIC);
        sqlite3_bind_int(st, 3, i);
        sqlite3_bind_int(st, 4, i % 100);
        // The same amount as the layer's decimal: row 3 gives 375 / 100.0 = 3.75. Dividing by
        // 100.0 rather than 100 keeps the cents.
        sqlite3_bind_double(st, 5, i * 125 / 100.0);
        sqlite3_bind_double(st, 6, (i % 10000) / 10000.0);
        sqlite3_bind_text(st, 7, from.data(), static_cast<int>(from.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 8, to.data(), static_cast<int>(to.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 9, "AB", 2, SQLITE_STATIC);
        sqlite3_bind_text(st, 10, "S", 1, SQLITE_STATIC);
        sqlite3_step(st);
        // A stepped statement must be reset before it accepts new bindings. The reset keeps the
        // compiled statement, so nothing is parsed again.
        sqlite3_reset(st);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(st);
}

// A kIsRate counter is divided by the measured time, so this passes total rows: 3 iterations of
// 200,000 rows in 1.5 s show as 400,000 rows/s. It must be called after the loop, when
// iterations() is complete.
void Rate(benchmark::State& state) {
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(kRows) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
}

void BM_InsertLayer(benchmark::State& state) {
    for (auto _ : state) LayerInsertRows();
    Rate(state);
}

void BM_InsertRaw(benchmark::State& state) {
    for (auto _ : state) RawInsertRows();
    Rate(state);
}

void BM_ReadLayer(benchmark::State& state) {
    // Runs before the loop starts the timer, so filling the table is not part of the read rate.
    LayerInsertRows();
    long sum = 0;
    for (auto _ : state) {
        auto rs = ado::Recordset::Create();
        // The cursor location is chosen before Open. With the rows held on the client, the set can
        // then be detached from its connection and walked without it.
        rs->SetCursorLocation(ado::adUseClient);
        rs->Open("SELECT * FROM REF10", S().conn, ado::adOpenStatic, ado::adLockReadOnly);
        rs->SetActiveConnection(nullptr);
        // The collection is taken once and its values follow the current row, so each MoveNext
        // changes what Item(j) returns.
        ado::Fields& f = rs->Fields();
        const long n = f.Count();
        for (; !rs->Eof(); rs->MoveNext())
            for (long j = 0; j < n; ++j) {
                const rt::Variant v = f.Item(j).Value();
                // Adding up the type of each value, together with DoNotOptimize below, gives the
                // reads a visible result so the compiler can't drop them.
                sum += static_cast<long>(v.Type());
            }
    }
    benchmark::DoNotOptimize(sum);
    Rate(state);
}

// What a caller of the sqlite3 library keeps of a row.
struct RawRow {
    // Members follow the column order of SELECT *, because both raw readers fill them by position
    // in a braced list. Dates stay as text.
    std::string c1, c2;
    int c3, c4;
    double c5, c6;
    std::string c7, c8, c9, c10;
};

void BM_ReadRaw(benchmark::State& state) {
    RawInsertRows();
    sqlite3* db = S().raw;
    auto text = [](sqlite3_stmt* st, int c) {
        // Returns null for an SQL NULL, which becomes an empty string of 0 bytes. The text must be
        // fetched before sqlite3_column_bytes, which then reports the length of that same UTF-8
        // form.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        return std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(st, c)));
    };
    size_t total = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM REF10", -1, &st, nullptr);
        // Rows are copied into a vector because sqlite's column pointers stop being valid at the
        // next step. This mirrors the layer, which also holds the whole set on the client.
        std::vector<RawRow> rows;
        while (sqlite3_step(st) == SQLITE_ROW)
            rows.push_back({text(st, 0), text(st, 1), sqlite3_column_int(st, 2),
                            sqlite3_column_int(st, 3), sqlite3_column_double(st, 4),
                            sqlite3_column_double(st, 5), text(st, 6), text(st, 7), text(st, 8),
                            text(st, 9)});
        sqlite3_finalize(st);
        for (const RawRow& r : rows) total += r.c1.size() + static_cast<size_t>(r.c3);
    }
    benchmark::DoNotOptimize(total);
    Rate(state);
}

// SUM over the 200,000 amounts of C5: exact decimal in the layer, doubles in sqlite3.
void BM_SumLayer(benchmark::State& state) {
    // With C5 equal to 1.25 times the row number, the sum over 200,000 rows is 24,999,875,000.00.
    // The rate counts rows summed, not the single row returned.
    LayerInsertRows();
    for (auto _ : state) {
        auto rs = S().conn->Execute("SELECT SUM(C5) AS S FROM REF10");
        benchmark::DoNotOptimize(rs->Value("S").ToDecimal());
    }
    Rate(state);
}

void BM_SumRaw(benchmark::State& state) {
    RawInsertRows();
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(S().raw, "SELECT SUM(C5) FROM REF10", -1, &st, nullptr);
        sqlite3_step(st);
        // The column has to be read before the statement is finalized, since finalizing frees the
        // result.
        benchmark::DoNotOptimize(sqlite3_column_double(st, 0));
        sqlite3_finalize(st);
    }
    Rate(state);
}

// The same table on a database server (a throwaway one of this process), the layer's
// server engine against libpq itself over a connection of its own to the same server:
// fewer rows, as each statement is a round trip. Rates are of the wall time: most of
// the work is the server's.
const int kServerRows = tekalbench::Tamano(20000, 500);

// Owns the server, its database and both connections to it. Member order matters: server is
// declared first, so it starts before the rest and is destroyed last.
struct ServerSetup {
    testsupport::PgServer server{testsupport::PgOptions{.tls = true}};  // as an office's
    std::unique_ptr<testsupport::PgDatabase> db;
    ado::ConnectionPtr conn;
    PGconn* raw = nullptr;

    ServerSetup() {
        db = std::make_unique<testsupport::PgDatabase>(server.NewDatabase("Bench"));
        // Installed here as well because S() may not have run in this process. It must come before
        // Open, and the LIKE REF10 below depends on the table it creates.
        ado::SetDatabaseInitializer([](ado::Connection& c, bool created) {
            if (created)
                c.Execute(Ddl("TEXT_CI"), nullptr, ado::adCmdText | ado::adExecuteNoRecords);
        });
        conn = ado::Connection::Create();
        conn->Open("Driver={SQL SERVER};Server=" + server.Host() + "," +
                   std::to_string(server.Port()) + ";Database=Bench; UID=TEKAL;PWD=" +
                   server.Password() + ";ServerCA=" + server.CaCert().string() + ";");
        raw = PQconnectdb(server.ConnInfo("Bench").c_str());
        // A table declared as the layer declared its own (types, collation, key).
        PQclear(PQexec(raw, "CREATE TABLE RAW10 (LIKE REF10 INCLUDING ALL)"));
        // Prepared statements belong to the session, so these names exist on raw alone. The insert
        // can be prepared only once RAW10 exists, and passing no parameter types lets the server
        // infer them from the columns.
        PQclear(PQprepare(raw, "sp", "SAVEPOINT s", 0, nullptr));
        PQclear(PQprepare(raw, "rs", "RELEASE s", 0, nullptr));
        PQclear(PQprepare(raw, "ins",
                          "INSERT INTO RAW10 VALUES ($1, $2, $3, $4, $5, $6, $7, $8,"
                          " $9, $10)",
                          10, nullptr));
    }
    // Both connections are closed before the database object goes: PostgreSQL refuses to drop a
    // database that still has sessions.
    ~ServerSetup() {
        PQfinish(raw);
        conn.reset();
        db.reset();
    }
};

ServerSetup& Server() {
    static ServerSetup s;
    return s;
}

// The server twin of LayerInsertRows, with kServerRows rows. Its values must match those of
// ServerRawInsertRows, which sends the same rows as text.
void ServerLayerInsertRows() {
    ado::Connection& conn = *Server().conn;
    conn.Execute("DELETE FROM REF10", nullptr, ado::adCmdText | ado::adExecuteNoRecords);
    auto cmd = ado::Command::Create();
    cmd->SetActiveConnection(Server().conn);
    cmd->SetCommandText(kInsert);
    cmd->SetCommandType(ado::adCmdText);
    const long types[] = {ado::adVarChar, ado::adVarChar, ado::adInteger,     ado::adSmallInt,
                          ado::adNumeric, ado::adNumeric, ado::adDBTimeStamp, ado::adDBTimeStamp,
                          ado::adVarChar, ado::adVarChar};
    for (long t : types) cmd->Parameters().Add("", t, ado::adParamInput, 0, {});
    auto& p = cmd->Parameters();
    const rt::Date base(2004, 1, 1), end(3000, 12, 31);
    // One transaction around all inserts, as on the raw side, so neither pays for a commit per
    // row.
    ado::JoinedTransaction tx(conn);
    for (int i = 0; i < kServerRows; ++i) {
        p.Item(0)->SetValue(Code(i));
        p.Item(1)->SetValue(Description(i));
        p.Item(2)->SetValue(int32_t{i});
        p.Item(3)->SetValue(static_cast<int16_t>(i % 100));
        p.Item(4)->SetValue(rt::Decimal::FromParts(static_cast<__int128>(i) * 125, 2));
        p.Item(5)->SetValue(rt::Decimal::FromParts(i % 10000, 4));
        p.Item(6)->SetValue(base.AddDays(i % 365));
        p.Item(7)->SetValue(end);
        p.Item(8)->SetValue("AB");
        p.Item(9)->SetValue("S");
        cmd->Execute(nullptr, ado::adCmdText | ado::adExecuteNoRecords);
    }
    tx.Commit();
}

// `savepoints`: each insert inside a savepoint sent with it in one round trip, the
// statements the layer sends for a statement inside a transaction (so that a failing one
// undoes only itself); without, the bare inserts.
void ServerRawInsertRows(bool savepoints) {
    PGconn* db = Server().raw;
    PQclear(PQexec(db, "DELETE FROM RAW10"));
    PQclear(PQexec(db, "BEGIN"));
    const rt::Date base(2004, 1, 1);
    for (int i = 0; i < kServerRows; ++i) {
        const rt::Date d = base.AddDays(i % 365);
        const std::string code = Code(i), desc = Description(i), c3 = std::to_string(i),
                          c4 = std::to_string(i % 100),
                          c5 = rt::Decimal::FromParts(static_cast<__int128>(i) * 125, 2).ToString(),
                          c6 = rt::Decimal::FromParts(i % 10000, 4).ToString(),
                          from = Iso(d.Year(), d.Month(), d.Day()), to = Iso(3000, 12, 31);
        // Null-terminated text pointers into this iteration's strings. Passing null for lengths
        // and formats tells libpq that every parameter is text, and the server converts each to
        // its column's type.
        const char* values[] = {code.c_str(), desc.c_str(), c3.c_str(), c4.c_str(), c5.c_str(),
                                c6.c_str(),   from.c_str(), to.c_str(), "AB",       "S"};
        if (!savepoints) {
            PQclear(PQexecPrepared(db, "ins", 10, values, nullptr, nullptr, 0));
            continue;
        }
        // Pipeline mode lets the three statements leave without waiting for each reply. Releasing
        // the savepoint every time keeps thousands of the same name from piling up in the
        // transaction.
        PQenterPipelineMode(db);
        PQsendQueryPrepared(db, "sp", 0, nullptr, nullptr, nullptr, 0);
        PQsendQueryPrepared(db, "ins", 10, values, nullptr, nullptr, 0);
        PQsendQueryPrepared(db, "rs", 0, nullptr, nullptr, nullptr, 0);
        PQpipelineSync(db);
        // Each queued statement yields its results followed by a null, so the inner loop drains
        // one statement and the outer runs once per statement. A failed statement still has a
        // result, so the count holds.
        for (int c = 0; c < 3; ++c)
            while (PGresult* r = PQgetResult(db)) PQclear(r);
        PQclear(PQgetResult(db));  // the sync
        // Leaving pipeline mode succeeds only when all results, the sync's included, have been
        // consumed.
        PQexitPipelineMode(db);
    }
    PQclear(PQexec(db, "COMMIT"));
}

// Counterpart of Rate for kServerRows. The wall time comes from UseRealTime at registration;
// without it the counter would divide by this process's CPU time.
void ServerRate(benchmark::State& state) {
    state.counters["rows/s"] = benchmark::Counter(
        static_cast<double>(kServerRows) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_ServerInsertLayer(benchmark::State& state) {
    for (auto _ : state) ServerLayerInsertRows();
    ServerRate(state);
}

// The same inserts in one transaction and each alone, with the program's write fence on (a
// row of REF10 the fence finds marked as this workstation's, as a declaration taken) or off:
// the fence's read goes in the write's own send, so the round trips are the same.
void ServerFencedInserts(benchmark::State& state, bool fenced, bool alone) {
    ado::Connection& conn = *Server().conn;
    // A commit per row is slower, so the alone case uses a tenth: 2,000 rows instead of 20,000.
    // The counters below divide by this count, not by kServerRows.
    const int rows = kServerRows / (alone ? 10 : 1);
    const std::string mark = "TK-B";
    auto fence = [fenced, mark] {
        ado::SetWriteFence(
            [fenced, mark] {
                // With the fence off a callback is still installed, but its empty request asks for
                // no row.
                if (!fenced) return ado::FenceAsk{};
                return ado::FenceAsk{{ado::RowFence{"REF10", "C1", "FENCE", "C9", mark}}, {}};
            },
            [](const ado::RowFence&, const ado::FenceFound&) { return std::string("refused"); });
    };
    uint64_t trips = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Lifts the fence left by the previous iteration before its marked row is deleted and
        // written again. The key 'FENCE' can't collide with the K-prefixed codes.
        ado::SetWriteFence(nullptr, nullptr);
        conn.Execute("DELETE FROM REF10", nullptr, ado::adCmdText | ado::adExecuteNoRecords);
        conn.Execute("INSERT INTO REF10 (C1, C9) VALUES ('FENCE', '" + mark + "')", nullptr,
                     ado::adCmdText | ado::adExecuteNoRecords);
        fence();
        state.ResumeTiming();
        auto cmd = ado::Command::Create();
        cmd->SetActiveConnection(Server().conn);
        cmd->SetCommandText("INSERT INTO REF10 (C1, C2) VALUES (?, ?)");
        cmd->SetCommandType(ado::adCmdText);
        cmd->Parameters().Add("", ado::adVarChar, ado::adParamInput, 0, {});
        cmd->Parameters().Add("", ado::adVarChar, ado::adParamInput, 0, {});
        // Read after the preparation, so its trips are left out. The begin and commit of the
        // shared transaction do count.
        const uint64_t before = ado::RoundTrips();
        if (!alone) conn.BeginTrans();
        for (int i = 0; i < rows; ++i) {
            cmd->Parameters().Item(0)->SetValue(Code(i));
            cmd->Parameters().Item(1)->SetValue(Description(i));
            cmd->Execute(nullptr, ado::adCmdText | ado::adExecuteNoRecords);
        }
        if (!alone) conn.CommitTrans();
        trips += ado::RoundTrips() - before;
    }
    // Removes the fence so that the benchmarks run after this one write without it.
    ado::SetWriteFence(nullptr, nullptr);
    // A plain average: 6,000 trips over 3 iterations of 2,000 rows give 1.0.
    state.counters["round_trips_per_row"] =
        static_cast<double>(trips) / (static_cast<double>(rows) * state.iterations());
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rows) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
}

// The four variants pass (fenced, alone), so comparing a pair that differs in one flag isolates
// the cost of that flag.
void BM_ServerInsertsInATransaction(benchmark::State& state) {
    ServerFencedInserts(state, false, false);
}
void BM_ServerInsertsInATransactionFenced(benchmark::State& state) {
    ServerFencedInserts(state, true, false);
}
void BM_ServerInsertsAlone(benchmark::State& state) {
    ServerFencedInserts(state, false, true);
}
void BM_ServerInsertsAloneFenced(benchmark::State& state) {
    ServerFencedInserts(state, true, true);
}

// Sends the savepoint statements too, which makes this the like-for-like partner of
// BM_ServerInsertLayer. The bare variant below shows what those statements cost.
void BM_ServerInsertRaw(benchmark::State& state) {
    for (auto _ : state) ServerRawInsertRows(true);
    ServerRate(state);
}

void BM_ServerInsertRawBare(benchmark::State& state) {
    for (auto _ : state) ServerRawInsertRows(false);
    ServerRate(state);
}

void BM_ServerReadLayer(benchmark::State& state) {
    ServerLayerInsertRows();
    long sum = 0;
    for (auto _ : state) {
        auto rs = ado::Recordset::Create();
        rs->SetCursorLocation(ado::adUseClient);
        rs->Open("SELECT * FROM REF10", Server().conn, ado::adOpenStatic, ado::adLockReadOnly);
        // From here the walk needs no server, so the rest of the iteration measures the client
        // side.
        rs->SetActiveConnection(nullptr);
        ado::Fields& f = rs->Fields();
        const long n = f.Count();
        for (; !rs->Eof(); rs->MoveNext())
            for (long j = 0; j < n; ++j) {
                const rt::Variant v = f.Item(j).Value();
                sum += static_cast<long>(v.Type());
            }
    }
    benchmark::DoNotOptimize(sum);
    ServerRate(state);
}

// What a caller of libpq keeps of a row: texts, numbers, amounts as doubles.
void BM_ServerReadRaw(benchmark::State& state) {
    // Savepoints don't change the stored rows, so the quicker bare insert is enough to fill the
    // table.
    ServerRawInsertRows(false);
    size_t total = 0;
    for (auto _ : state) {
        // PQexec returns with the whole result in client memory, so the row count is known and the
        // vector can be reserved up front.
        PGresult* r = PQexec(Server().raw, "SELECT * FROM RAW10");
        std::vector<RawRow> rows;
        const int n = PQntuples(r);
        rows.reserve(static_cast<size_t>(n));
        auto text = [&](int i, int c) {
            // The pointer belongs to the result, so each value is copied out before PQclear. A
            // NULL arrives as an empty string of length 0.
            return std::string(PQgetvalue(r, i, c), static_cast<size_t>(PQgetlength(r, i, c)));
        };
        for (int i = 0; i < n; ++i)
            rows.push_back({text(i, 0), text(i, 1), std::atoi(PQgetvalue(r, i, 2)),
                            std::atoi(PQgetvalue(r, i, 3)),
                            std::strtod(PQgetvalue(r, i, 4), nullptr),
                            std::strtod(PQgetvalue(r, i, 5), nullptr), text(i, 6), text(i, 7),
                            text(i, 8), text(i, 9)});
        PQclear(r);
        for (const RawRow& row : rows) total += row.c1.size() + static_cast<size_t>(row.c3);
    }
    benchmark::DoNotOptimize(total);
    ServerRate(state);
}

// Each layer benchmark is registered next to its raw partner, so the two run close together under
// similar conditions. Fixed iteration counts keep the library from choosing a different number for
// each side.
BENCHMARK(BM_InsertLayer)->Unit(benchmark::kMillisecond)->Iterations(tekalbench::Vueltas(3));
BENCHMARK(BM_InsertRaw)->Unit(benchmark::kMillisecond)->Iterations(tekalbench::Vueltas(3));
BENCHMARK(BM_ReadLayer)->Unit(benchmark::kMillisecond)->Iterations(tekalbench::Vueltas(3));
BENCHMARK(BM_ReadRaw)->Unit(benchmark::kMillisecond)->Iterations(tekalbench::Vueltas(3));
BENCHMARK(BM_SumLayer)->Unit(benchmark::kMillisecond)->Iterations(tekalbench::Vueltas(5));
BENCHMARK(BM_SumRaw)->Unit(benchmark::kMillisecond)->Iterations(tekalbench::Vueltas(5));
BENCHMARK(BM_ServerInsertLayer)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tekalbench::Vueltas(3))
    ->UseRealTime();
BENCHMARK(BM_ServerInsertRaw)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tekalbench::Vueltas(3))
    ->UseRealTime();
BENCHMARK(BM_ServerInsertRawBare)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tekalbench::Vueltas(3))
    ->UseRealTime();
BENCHMARK(BM_ServerInsertsInATransaction)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tekalbench::Vueltas(3))
    ->UseRealTime();
BENCHMARK(BM_ServerInsertsInATransactionFenced)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tekalbench::Vueltas(3))
    ->UseRealTime();
BENCHMARK(BM_ServerInsertsAlone)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tekalbench::Vueltas(3))
    ->UseRealTime();
BENCHMARK(BM_ServerInsertsAloneFenced)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tekalbench::Vueltas(3))
    ->UseRealTime();
BENCHMARK(BM_ServerReadLayer)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tekalbench::Vueltas(5))
    ->UseRealTime();
BENCHMARK(BM_ServerReadRaw)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tekalbench::Vueltas(5))
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
