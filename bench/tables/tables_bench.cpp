// The reference-table download of a 500,000-row table over loopback (the test customs
// server, paged replies, one transaction), next to inserting the same rows through the
// data layer in one transaction. Target: the download at 0.5x or more of the direct
// insert's rows per second in the same run (items_per_second of the two).
//
//   build/bin/tables_bench
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "breve.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/SrvBufWendar.h"
#include "forms/host.h"
#include "reg/registry.h"
#include "tables/Telecarga.h"
#include "testsupport/customs_server.h"
#include "testsupport/customs_tables.h"
#include "testsupport/test_database.h"

namespace {

// Both the generated table and the item count of each download pass use this number, so the
// reported rate assumes that a pass brings the whole table.
const size_t kFilas = tekalbench::Tamano<size_t>(500000, 2000);

// A host without a display: no user, a fixed screen, the event loop a no-op.
class HostSinPantalla final : public forms::Host {
  public:
    void FormLoaded(forms::Form&) override {}
    void FormUnloaded(forms::Form&) override {}
    void ShowForm(forms::Form&, forms::Form*) override {}
    void ShowModal(forms::Form&, forms::Form*) override {}
    void HideForm(forms::Form&) override {}
    forms::Menu* PopupMenu(forms::Form&, forms::Menu&, std::optional<int>,
                           std::optional<int>) override {
        return nullptr;
    }
    void TimerChanged(forms::Timer&) override {}
    // Answers at once, so a box raised during a download cannot stall the run; its text goes to
    // stderr, where a failure can be read.
    forms::Answer MsgBox(const forms::MsgBoxRequest& r) override {
        std::fprintf(stderr, "box: %s | %s\n", r.title.c_str(), r.prompt.c_str());
        return forms::Answer::OK;
    }
    std::optional<std::string> InputBox(const forms::InputBoxRequest&) override {
        return std::nullopt;
    }
    bool FileDialog(forms::FileDialogRequest&) override { return false; }
    void DoEvents() override {}
    void SetMousePointer(forms::MousePointer p) override { pointer_ = p; }
    forms::MousePointer GetMousePointer() const override { return pointer_; }
    void Beep() override {}
    int ScreenWidth() const override { return 15360; }
    int ScreenHeight() const override { return 11520; }
    // The width grows with the bytes of the text, not its glyphs: 8 bytes give 800.
    double TextWidth(const forms::Font&, std::string_view t) override {
        return 100.0 * static_cast<double>(t.size());
    }
    double TextHeight(const forms::Font&) override { return 240; }

  private:
    forms::MousePointer pointer_ = forms::MousePointer::Default;
};

// Member order matters: tablas is built on server, so server must be declared before it and is
// destroyed after it.
struct Puesto {
    testsupport::TestDatabase tdb;
    testsupport::CustomsServer server;
    testsupport::TablasAduana tablas{server};
    HostSinPantalla host;
    forms::Host* anterior = nullptr;
    std::shared_ptr<CDataBase> db;

    Puesto() {
        ::setenv("VASK", VOSTRIN_TEST_HOME, 1);
        ::setenv("VASK_AGT_PORT", server.PortText().c_str(), 1);
        reg::ResetForTests();
        // SetCurrent hands back the host it replaces, which the destructor puts back.
        anterior = forms::Host::SetCurrent(&host);
        db = std::make_shared<CDataBase>();
        db->SetOperDate("15/03/2024");
        db->OpenDB("");
        Globales::SetDataBase(db);
        core::InstallWendarSrvBuf();
        Globales::gNodoActual = "NODO1";
        Globales::gAduanaActual = "001";
        // MAINHOST repeats the gNodoActual set above. The row carries no port: that goes through
        // VASK_AGT_PORT, since it is known only once the server is running.
        tdb.Insert("SRV", {{"MAINHOST", "NODO1"},
                           {"SERVICE", "DEFAULT"},
                           {"SRVHOST", testsupport::CustomsServer::kHost},
                           {"INSTANCE", "TEKALWS"}});
        // Generated once here, outside the timed loops.
        tablas.GeneraTax(kFilas);
    }
    // Runs before the members are destroyed, so the globals stop referring to db and host while
    // both still exist.
    ~Puesto() {
        Globales::SetDataBase(nullptr);
        forms::Host::SetCurrent(anterior);
    }
};

// Built on the first call and shared by both benchmarks, which therefore work on the same server
// and the same TAX table.
Puesto& P() {
    static Puesto p;
    return p;
}

void BM_Telecarga(benchmark::State& state) {
    Puesto& p = P();
    size_t filas = 0;
    for (auto _ : state) {
        p.tablas.Lista({{"TAX", "20240220", "R", "Conceptos o tasas"}});
        // Each pass starts with INI empty. This delete and the listing above are inside the timed
        // loop and count towards the download's time.
        p.tdb.Exec("DELETE FROM INI");
        if (!Telecarga::Telecargar()) state.SkipWithError("download failed");
        filas += kFilas;
    }
    // The rows left in TAX after the last pass, not a sum over passes; the items processed are the
    // sum, so three passes of 500,000 make 1,500,000.
    state.counters["rows"] = static_cast<double>(p.tdb.Count("TAX"));
    state.SetItemsProcessed(static_cast<int64_t>(filas));
}

// The same rows, already parsed, through the data layer in one transaction.
void BM_InsercionDirecta(benchmark::State& state) {
    Puesto& p = P();
    const auto lineas = p.tablas.Lineas("TAX");
    std::vector<Telecarga::Columna> columnas;
    Telecarga::GeneraInsert("TAX", lineas[0], columnas);
    std::vector<std::vector<rt::Variant>> filas;
    std::string sql;
    for (size_t i = 1; i < lineas.size(); ++i) {
        filas.emplace_back();
        // Each line's values go to filas.back(), but only the last statement text is kept, so the
        // loop below relies on one text fitting every row.
        sql = Telecarga::ArmaInsert("TAX", lineas[i], columnas, filas.back());
    }
    size_t n = 0;
    for (auto _ : state) {
        CDataBase::Transaccion tx(*p.db);
        // Empties the table within the same transaction, so every pass inserts into an empty TAX;
        // the delete is timed too.
        p.db->ExecuteSQL("DELETE FROM TAX");
        for (const auto& f : filas) p.db->ExecuteSQL(sql, f);
        tx.Confirma();
        n += filas.size();
    }
    state.SetItemsProcessed(static_cast<int64_t>(n));
}

// Wall-clock time is used for the rate because time spent waiting on the socket would not show in
// this thread's CPU time.
BENCHMARK(BM_Telecarga)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tekalbench::Vueltas(3))
    ->UseRealTime();
BENCHMARK(BM_InsercionDirecta)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tekalbench::Vueltas(3))
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
