// Backup and restore of about 200 MB of application-table XML (TEKAL_BENCH_MB to change
// it), each next to its raw steps in the same run: the backup (marks, XML save, zip at
// level 9, in one transaction) next to an XML save plus a level-9 zip of the same rows;
// the restore (unzip into a private folder, emptying, XML open, batch insert, status
// reset, in one transaction) next to an unzip plus an XML open plus a batch insert.
// Target: backup and restore each within 1.5× of their raw steps' time.
//
//   build/bin/tables_backup_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "ado/ado.h"
#include "backup_setup.h"
#include "breve.h"
#include "com/com.h"
#include "core/CDataBase.h"
#include "core/FMain.h"
#include "core/Globales.h"
#include "core/Registry.h"
#include "core/later/Componentes.h"
#include "plemora/plemora.h"
#include "tables/Resguardo.h"
#include "testsupport/test_database.h"

namespace {

namespace fs = std::filesystem;

// All four benchmarks work on one shared Setup, built at the first call of S() and so before any
// timed loop starts. It fills ART with generated rows until their saved XML is about the size
// asked for, and keeps the row count and the measured size. The restores empty and refill that
// same table, so each benchmark has to leave it with the same number of rows, which Cuenta checks
// at the end. The raw versions do their steps directly with recordsets and the zip component, on
// files of their own in the shared folder.
long Megas() {
    const char* v = std::getenv("TEKAL_BENCH_MB");
    // Text that is not a number reads as 0, so it falls back to the default just as an unset, zero
    // or negative value does.
    return v && std::atol(v) > 0 ? std::atol(v) : tekalbench::Tamano(200L, 1L);
}

// One database of items for the whole run, and the folders of the archives.
struct Setup {
    testsupport::TestDatabase tdb;
    std::shared_ptr<CDataBase> db;
    // File names are appended to it directly, with no separator added in between.
    std::string carpeta;
    // Rows generated so far. It is also the source of the next row's key, so it runs on across
    // batches.
    long filas = 0;
    uintmax_t bytesXml = 0;

    Setup() {
        Registry::InstallDefaults(Globales::gAppKey);
        db = std::make_shared<CDataBase>();
        db->SetOperDate("15/03/2024");
        db->OpenDB("");
        Globales::SetDataBase(db);
        carpeta = benchtables::PreparaResguardo(tdb);
        // Rows in batches until their XML reaches the size asked for.
        const uintmax_t objetivo = static_cast<uintmax_t>(Megas()) * 1000 * 1000;
        // Rows in batches until their XML reaches the size asked for (measured on the
        // first batch, then checked once more).
        Llena(tekalbench::Tamano(50000L, 2000L));
        Mide();
        // Scales the first batch up to the target. If 50,000 rows gave 25,000,000 bytes, a target
        // of 200,000,000 needs 400,000 rows, plus 1 to make up for the truncation. The remaining
        // 350,001 then go in as seven full batches and one of a single row.
        const long total = static_cast<long>(static_cast<double>(objetivo) / bytesXml * filas) + 1;
        while (filas < total) Llena(std::min(50000L, total - filas));
        // Measured again on the full table, since the throughput figures use this size and not the
        // estimate.
        Mide();
    }
    // Saves the whole table to a scratch file just to learn its size, then removes it.
    void Mide() {
        auto rs = ado::Recordset::Create();
        rs->Open("SELECT * FROM ART", db->Connection());
        rs->Save(carpeta + "medida");
        bytesXml = fs::file_size(carpeta + "medida");
        fs::remove(carpeta + "medida");
    }
    void Llena(long n) {
        CDataBase::Transaccion tx(*db);
        auto rs = ado::Recordset::Create();
        // The condition is never true, so the recordset opens empty but with ART's fields, ready
        // for new rows.
        rs->Open("SELECT * FROM ART WHERE 1 = 0", db->Connection(), ado::adOpenStatic,
                 ado::adLockBatchOptimistic);
        const std::vector<std::string> campos = {
            "IDDT",    "NART",       "NARTEXT",    "CARTTYP",    "CARTETA",   "CARTSTUDEV",
            "CARTUSO", "CARTCALDST", "CARTPAGREG", "CARTPAYORI", "CARTPAYPRC"};
        for (long i = 0; i < n; ++i, ++filas) {
            char iddt[17], nart[5];
            // A thousand items per declaration: row 12,345 gets "24001IC04000012A" and "0345". The
            // buffers fit 16 and 4 characters plus the terminator exactly, so six digits of
            // declaration are the limit.
            std::snprintf(iddt, sizeof iddt, "24001IC04%06ldA", filas / 1000);
            std::snprintf(nart, sizeof nart, "%04ld", filas % 1000);
            rs->AddNew(campos, {rt::Variant(iddt), rt::Variant(nart), rt::Variant(nart),
                                rt::Variant("00001"), rt::Variant("V"), rt::Variant("V"),
                                rt::Variant("USO1"), rt::Variant("CAL"), rt::Variant("REG"),
                                rt::Variant("AR"), rt::Variant("BR")});
        }
        // The added rows are written together here, inside the transaction, rather than one by
        // one.
        rs->UpdateBatch();
        tx.Confirma();
    }
};

Setup& S() {
    static Setup s;
    return s;
}

// Runs after the timed loop. A row count other than the generated one turns the result into an
// error, so a restore that lost or doubled rows gives no time. Throughput counts the XML size once
// per iteration: two passes over 200 MB are 400 MB, whatever the size of the zip.
void Cuenta(benchmark::State& state) {
    ado::RecordsetPtr rs;
    S().db->GetRs("SELECT COUNT(*) AS N FROM ART", rs);
    if (rs->Value("N").ToLong() != S().filas) state.SkipWithError("rows lost");
    state.counters["MB_xml"] = static_cast<double>(S().bytesXml) / 1e6;
    state.counters["rows"] = static_cast<double>(S().filas);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * S().bytesXml));
}

void BM_Backup(benchmark::State& state) {
    Setup& s = S();
    for (auto _ : state)
        if (!Resguardo::GeneraBackup(FMain::Principal(), s.carpeta, "respaldo"))
            state.SkipWithError("backup failed");
    Cuenta(state);
}

void BM_BackupRawSteps(benchmark::State& state) {
    Setup& s = S();
    plemora::Plemora zip;
    for (auto _ : state) {
        auto rs = ado::Recordset::Create();
        rs->Open("SELECT * FROM ART", s.db->Connection());
        rs->Save(s.carpeta + "ART");
        zip.SetZipFile(s.carpeta + "crudo.zip");
        // The zip object outlives the iteration, so its list is cleared before ART is added again.
        zip.ClearFiles();
        zip.SetLevelCompress(9);
        zip.SetOverWrite(true);
        zip.AddFiles(s.carpeta + "ART");
        if (!zip.Zip()) state.SkipWithError("zip failed");
        // Part of the measured time. Each pass then starts without the previous XML file.
        fs::remove(s.carpeta + "ART");
    }
    Cuenta(state);
}

void BM_Restore(benchmark::State& state) {
    Setup& s = S();
    // Made here, outside the timing, so that this benchmark also works when it is run alone
    // through a filter.
    Resguardo::GeneraBackup(FMain::Principal(), s.carpeta, "respaldo");
    for (auto _ : state) {
        bool informado = false;
        if (!Resguardo::RecuperaArchivo(FMain::Principal(), s.carpeta, s.carpeta + "respaldo.zip",
                                        informado))
            state.SkipWithError("restore failed");
    }
    Cuenta(state);
}

void BM_RestoreRawSteps(benchmark::State& state) {
    Setup& s = S();
    const std::string crudo = s.carpeta + "crudo/";
    fs::create_directories(crudo);
    {
        // Builds the archive the loop will extract, outside the timing and without relying on
        // BM_BackupRawSteps having run. The inner scope releases the recordset and this zip object
        // before the loop.
        auto rs = ado::Recordset::Create();
        rs->Open("SELECT * FROM ART", s.db->Connection());
        rs->Save(s.carpeta + "ART");
        plemora::Plemora zip;
        zip.SetZipFile(s.carpeta + "crudo.zip");
        zip.ClearFiles();
        zip.SetLevelCompress(9);
        zip.SetOverWrite(true);
        zip.AddFiles(s.carpeta + "ART");
        zip.Zip();
        fs::remove(s.carpeta + "ART");
    }
    plemora::Plemora zip;
    for (auto _ : state) {
        zip.SetZipFile(s.carpeta + "crudo.zip");
        zip.ClearFiles();
        zip.SetUnOption(plemora::unoption::Extract);
        // The file has to land directly in the crudo folder, where the Open below looks for it.
        zip.SetUnWithoutPath(true);
        zip.SetOverWrite(true);
        zip.SetFolder(crudo);
        if (!zip.UnZip()) state.SkipWithError("unzip failed");
        auto src = ado::Recordset::Create();
        // No connection is given: adCmdFile makes the source a saved file. It is opened before the
        // transaction starts, so the XML is read before any row is deleted.
        src->Open(crudo + "ART", nullptr, ado::adOpenStatic, ado::adLockBatchOptimistic,
                  ado::adCmdFile);
        CDataBase::Transaccion tx(*s.db);
        s.db->ExecuteSQL("DELETE FROM ART");
        auto dst = ado::Recordset::Create();
        // Opened after the DELETE, so it starts with no rows; opened earlier it would carry the
        // whole old table.
        dst->Open("SELECT * FROM ART", s.db->Connection(), ado::adOpenStatic,
                  ado::adLockBatchOptimistic);
        std::vector<std::string> campos;
        for (long c = 0; c < src->Fields().Count(); ++c) campos.push_back(src->Fields()[c].Name());
        // One vector serves all rows. Values are set by position, so valores[c] must always match
        // the name in campos[c].
        std::vector<rt::Variant> valores(campos.size());
        for (; !src->Eof(); src->MoveNext()) {
            for (size_t c = 0; c < campos.size(); ++c)
                valores[c] = src->Fields()[static_cast<long>(c)].Value();
            dst->AddNew(campos, valores);
        }
        dst->UpdateBatch();
        tx.Confirma();
        fs::remove(crudo + "ART");
    }
    Cuenta(state);
}

// The iteration count is fixed, so the library does not choose one by elapsed time. Each raw
// version is registered just before the program's own, and they run in that order by default.
BENCHMARK(BM_BackupRawSteps)->Unit(benchmark::kMillisecond)->Iterations(tekalbench::Vueltas(2));
BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond)->Iterations(tekalbench::Vueltas(2));
BENCHMARK(BM_RestoreRawSteps)->Unit(benchmark::kMillisecond)->Iterations(tekalbench::Vueltas(2));
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond)->Iterations(tekalbench::Vueltas(2));

}  // namespace

int main(int argc, char** argv) {
    return benchtables::Corre(argc, argv);
}
