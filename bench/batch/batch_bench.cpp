// The total validation of a declaration of 10, 100 and 999 items, each failing three checks
// (unit "99" 2101, adjustment to deduct -5 4050, provenance "999" 2090): three rows of the
// batch log per item, every position asked of the test customs server on loopback
// ("sa_ktax", "sd_descvor"). Tekal_Corrida runs BatchFnc::ValidacionTotal on the total
// validation form, the error list included. Directo_Corrida makes the same lookups with the
// program's database object, the same two calls per item through a bare service buffer,
// the items' state updates, and writes the log rows once. Each size runs both, one after
// the other. Targets: time linear in the items (exponent at most 1.05 from 10 to 999) and
// within 1.2x of the direct work at 999. The run of 999 items also goes on the tests' shared
// database server (TLS, as an office's), directly and through a relay that adds an office
// network's latency (0.5 ms a round trip); each run reports its round trips per item.
//
//   build/bin/batch_bench --benchmark_repetitions=5
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ado/recordset.h"
#include "ado/wait.h"
#include "arancel/arancel.h"
#include "breve.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/Registry.h"
#include "core/SrvBufWendar.h"
#include "core/frmErroresComp.h"
#include "core/later/BatchFnc.h"
#include "core/later/Farlo.h"
#include "core/later/ValidacionTotal.h"
#include "items/CAraCall.h"
#include "items/Install.h"
#include "items/frmBatch.h"
#include "items/tests/declaracion_cinco.h"
#include "items/tests/registro.h"
#include "melquin/melquin.h"
#include "puesto_servidor.h"
#include "reg/registry.h"
#include "relay.h"
#include "rt/action.h"
#include "rt/decimal.h"
#include "server/TekalSrv.h"
#include "testsupport/customs_server.h"
#include "testsupport/customs_services.h"
#include "testsupport/scripted_host.h"
#include "testsupport/test_database.h"
#include "wendar32/srvbuf.h"

namespace {

using itemstest::kIddtCinco;

std::string Cuatro(int n) {
    const std::string s = "0000" + std::to_string(n);
    return s.substr(s.size() - 4);
}

// Where the workstation's database is: the embedded file, the tests' database server, or
// that server through the delaying relay.
enum class Motor { Archivo, Servidor, Relevo };

bench::Relay& Relevo() {
    static bench::Relay r(testsupport::SharedPgServer().Host(),
                          testsupport::SharedPgServer().Port());
    return r;
}

// A workstation of node NODO1 with the five-item declaration's reference rows and `items`
// failing items; its services run on the test customs server. On the server its settings
// name it (or the relay), so the program's own opens reach it; the rows are written
// directly.
struct Puesto {
    testsupport::TestDatabase tdb;
    testsupport::CustomsServer server;
    testsupport::CustomsServices servicios{server};
    testsupport::ScriptedHost host;
    std::shared_ptr<CDataBase> db = std::make_shared<CDataBase>();

    explicit Puesto(int items, Motor motor = Motor::Archivo)
        : tdb(motor == Motor::Archivo ? testsupport::DbEngine::Embedded
                                      : testsupport::DbEngine::Server) {
        ::setenv("VASK", VOSTRIN_TEST_HOME, 1);
        ::setenv("VASK_AGT_PORT", server.PortText().c_str(), 1);
        reg::ResetForTests();
        tekalbench::PuestoDeServidor(tdb, motor != Motor::Archivo,
                                     motor == Motor::Relevo ? Relevo().Port() : 0);
        db->SetOperDate(itemstest::kFechaCinco);
        db->OpenDB("");
        Globales::SetDataBase(db);
        core::InstallWendarSrvBuf();
        arancel::RegisterClasses();
        melquin::RegisterClasses();
        Globales::gNodoActual = "NODO1";
        Globales::gAduanaActual = "001";
        Globales::gCuit = "20123456789";
        itemstest::GlobalesCinco(tdb.Root().Path());
        tdb.Insert("SRV", {{"MAINHOST", "NODO1"},
                           {"SERVICE", "default"},
                           {"SRVHOST", testsupport::CustomsServer::kHost},
                           {"INSTANCE", "TEKALWS"}});
        itemstest::DeclaracionCinco(tdb);
        tdb.Exec("DELETE FROM ART");
        for (int i = 1; i <= items; ++i)
            tdb.Insert("ART", {{"IDDT", kIddtCinco},
                               {"NART", Cuatro(i)},
                               {"NARTEXT", Cuatro(i)},
                               {"CARTTYP", "A"},
                               {"CARTETA", "I"},
                               {"CARTSTUDEV", "I"},
                               {"IESPNCE", itemstest::kPosicionCinco},
                               {"CARTPAYORI", "203"},
                               {"CARTPAYPRC", "999"},
                               {"CARTUNTDCL", "99"},
                               {"QARTUNTDCL", rt::Decimal(10)},
                               {"CARTUNTEST", "07"},
                               {"QARTUNTEST", rt::Decimal(10)},
                               {"QARTKGRNET", rt::Decimal(12)},
                               {"CARTUNDE", "N"},
                               {"MARTFOB", rt::Decimal(1)},
                               {"MARTASS", rt::Decimal::Parse("0.1")},
                               {"MARTFLE", rt::Decimal::Parse("0.05")},
                               {"MARTAJUDED", rt::Decimal(-5)}});
        servicios.PorDefecto(
            "sa_ktax", testsupport::Ok({{"UMM", "07"}, {"SUFV", "N"}, {"UDE", "N"}, {"MyM", "M"}}));
        servicios.PorDefecto("sd_descvor", testsupport::Ok({{"MAQUINAS"}}));
        items::Install();
        items::NuevoAraCall.Install([]() -> std::unique_ptr<items::CAraCall> {
            return std::make_unique<itemstest::RegistroCaratula>();
        });
        host.OnEveryModal("frmErroresComp", [](forms::Form& f) {
            static_cast<frmErroresComp&>(f).cmdOk.UserClick();
        });
    }
    ~Puesto() {
        later::Farlo::TekalId.Install(nullptr);
        items::NuevoAraCall.Install(nullptr);
        later::NewSrvBuf.Install(nullptr);
        TekalSrv::Reinicia();
        Globales::SetDataBase(nullptr);
        Globales::Reinicia();
        ::unsetenv("VASK_AGT_PORT");
        reg::ResetForTests();
    }
    void Reinicia() {
        tdb.Exec("UPDATE ART SET CARTETA = 'I', CARTSTUDEV = 'I'");
        std::filesystem::remove(Globales::gPathBatchLog);
    }
    long Filas() { return tdb.Count("ART", "CARTSTUDEV = 'I'"); }
};

void Corrida(benchmark::State& state, Motor motor) {
    const int items = static_cast<int>(state.range(0));
    Puesto p(items, motor);
    long filas = 0;
    uint64_t viajes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        p.Reinicia();
        state.ResumeTiming();
        const uint64_t antes = ado::RoundTrips();
        {
            // The F11 key's one action.
            rt::UserAction accion;
            items::frmBatch f;
            f.Load();
            BatchFnc::ValidacionTotal(f);
        }
        viajes += ado::RoundTrips() - antes;
        state.PauseTiming();
        filas = p.Filas();
        state.ResumeTiming();
    }
    state.counters["items"] = static_cast<double>(filas);
    state.counters["round_trips_per_item"] =
        static_cast<double>(viajes) / static_cast<double>(state.iterations() * items);
}

void Tekal_Corrida(benchmark::State& state) {
    Corrida(state, Motor::Archivo);
}
void Tekal_CorridaServidor(benchmark::State& state) {
    Corrida(state, Motor::Servidor);
}
void Tekal_CorridaRelevo(benchmark::State& state) {
    Corrida(state, Motor::Relevo);
}

// The lookups the checks of one such item make, in their order, bound.
const char* const kConsultas[] = {
    "SELECT * FROM gea WHERE ista = ? AND carttyp = ? AND dgeaeff <= ? AND dgeafin > ?",
    "SELECT NARTEXT FROM ART WHERE IDDT = ? AND NARTEXT = ?",
    "SELECT * FROM PAY WHERE CPAY = ?",
    "SELECT * FROM PAY WHERE CPAY = ?",
    "SELECT * FROM PAY WHERE CPAY = ?",
    "SELECT SUM(MARTFOB) FROM ART WHERE IDDT = ? AND CARTTYP <> 'G' AND NARTEXT <> ?",
    "SELECT SUM(MARTFOB) FROM ART WHERE IDDT = ? AND CARTTYP <> 'G' AND NARTEXT <> ?",
    "SELECT SUM(MARTASS) FROM ART WHERE IDDT = ? AND CARTTYP <> 'G' AND NARTEXT <> ?",
    "SELECT SUM(MARTFLE) FROM ART WHERE IDDT = ? AND CARTTYP <> 'G' AND NARTEXT <> ?",
    "SELECT * FROM UMM WHERE CUMMUNTMSR = ?",
    "SELECT * FROM CPL WHERE ICPL = ? AND NART = ?",
    "SELECT * FROM SRG WHERE ISRG = ? AND NART = ?",
    "SELECT * FROM STA WHERE ISTA = ?",
    "SELECT * FROM STR WHERE ISTA = ? AND CSTRTYPART = ?",
    "SELECT * FROM DCN WHERE IDCN = ? AND NDCNART = ?",
    "SELECT CMOTCTC FROM MOT INNER JOIN DDT ON MOT.CMOTMOT = DDT.CDDTMOT WHERE DDT.IDDT = ?",
    "SELECT * FROM SBT WHERE IDDT = ? AND NART = ? AND ISBT <> '0000' ORDER BY ISBT",
    "SELECT CSBTSVL FROM SBT WHERE IDDT = ? AND NART = ? AND ISBT = '0000'",
    "SELECT * FROM DSC WHERE IDDT = ? AND NART = ?",
    "SELECT * FROM RTL WHERE IDDT = ? AND NART = ?",
    "SELECT aptr FROM ptr WHERE ctpt = 'SINSUFVAL' AND cptrnat = ?",
};

std::vector<rt::Variant> Argumentos(const std::string& sql, const std::string& nart) {
    std::vector<rt::Variant> a;
    const rt::Variant iddt(kIddtCinco), item(nart);
    if (sql.find("FROM gea") != std::string::npos)
        return {rt::Variant(itemstest::kIstaCinco), rt::Variant("A"),
                rt::Variant(rt::Date(2024, 3, 15)), rt::Variant(rt::Date(2024, 3, 15))};
    if (sql.find("FROM PAY") != std::string::npos) return {rt::Variant("999")};
    if (sql.find("FROM UMM") != std::string::npos) return {rt::Variant("99")};
    if (sql.find("FROM STA") != std::string::npos || sql.find("SINSUFVAL") != std::string::npos)
        return {rt::Variant(itemstest::kIstaCinco)};
    if (sql.find("FROM STR") != std::string::npos)
        return {rt::Variant(itemstest::kIstaCinco), rt::Variant("A")};
    if (sql.find("INNER JOIN") != std::string::npos) return {iddt};
    return {iddt, item};
}

void Directo_Corrida(benchmark::State& state) {
    Puesto p(static_cast<int>(state.range(0)));
    CDataBase& db = *p.db;
    auto buf = wendar32::CreateSrvBuf();
    buf->SetHost(testsupport::CustomsServer::kHost);
    buf->SetWorkSpace("TEKALWS");
    long filas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        p.Reinicia();
        state.ResumeTiming();
        ado::RecordsetPtr art;
        db.GetRs("SELECT * FROM ART WHERE IDDT = ? AND CARTETA = ? ORDER BY NARTEXT",
                 {rt::Variant(kIddtCinco), rt::Variant("I")}, art, CDataBase::kCmdText,
                 CDataBase::kRsReadWrite);
        auto log = ado::Recordset::Create();
        for (auto [campo, largo] : {std::pair{"ID", 16}, std::pair{"OPERAC", 100},
                                    std::pair{"ERRNRO", 25}, std::pair{"ERRDESC", 150}})
            log->Fields().Append(campo, ado::adBSTR, largo);
        log->SetCursorLocation(ado::adUseClient);
        log->Open({}, nullptr, ado::adOpenStatic, ado::adLockBatchOptimistic);
        for (; !art->Eof(); art->MoveNext()) {
            const std::string nart = art->Value("NART").ToString();
            for (const char* sql : kConsultas) {
                ado::RecordsetPtr rs;
                db.GetRs(sql, Argumentos(sql, nart), rs);
            }
            for (const char* servicio : {"sa_ktax", "sd_descvor"}) {
                buf->Clear();
                buf->SetService(servicio);
                buf->SetField(0, 0, "8471.30.00.100");
                buf->SetField(0, 1, "20240315");
                buf->Call();
                if (buf->GetField(0, 0) != "OK") {
                    state.SkipWithError("the bare call was refused");
                    return;
                }
            }
            for (const char* fila : {"CARTPAYPRC|2090", "MARTJUDED|4050", "CARTUNTDCL|2101"}) {
                const std::string f = fila;
                const std::string numero = f.substr(f.find('|') + 1);
                log->AddNew({"ID", "OPERAC", "ERRNRO", "ERRDESC"},
                            {rt::Variant(nart), rt::Variant(f.substr(0, f.find('|'))),
                             rt::Variant(numero), rt::Variant(numero + " - Mensaje " + numero)});
                log->Update();
            }
            db.ExecuteSQL(
                "UPDATE ART SET CARTSTUDEV = ?, CARTETA = ? WHERE IDDT = ? AND NART = ?",
                {rt::Variant("I"), rt::Variant("I"), rt::Variant(kIddtCinco), rt::Variant(nart)});
        }
        log->UpdateBatch();
        log->Save(Globales::gPathBatchLog, ado::adPersistADTG);
        state.PauseTiming();
        filas = log->RecordCount();
        state.ResumeTiming();
    }
    state.counters["log_rows"] = static_cast<double>(filas);
}

}  // namespace

// Real time in milliseconds, three iterations (one when run briefly).
void TresVueltas(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(tekalbench::Vueltas(3));
}
// A run on the server takes seconds: one each.
void UnaVuelta(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
}

// Both sides of each size next to each other, so their ratio comes from the same moments.
// Run briefly: 2, 5 and 12 items.
BENCHMARK(Tekal_Corrida)->Arg(tekalbench::Tamano(10, 2))->Apply(TresVueltas);
BENCHMARK(Directo_Corrida)->Arg(tekalbench::Tamano(10, 2))->Apply(TresVueltas);
BENCHMARK(Tekal_Corrida)->Arg(tekalbench::Tamano(100, 5))->Apply(TresVueltas);
BENCHMARK(Directo_Corrida)->Arg(tekalbench::Tamano(100, 5))->Apply(TresVueltas);
BENCHMARK(Tekal_Corrida)->Arg(tekalbench::Tamano(999, 12))->Apply(TresVueltas);
BENCHMARK(Directo_Corrida)->Arg(tekalbench::Tamano(999, 12))->Apply(TresVueltas);
BENCHMARK(Tekal_CorridaServidor)->Arg(tekalbench::Tamano(999, 12))->Apply(UnaVuelta);
BENCHMARK(Tekal_CorridaRelevo)->Arg(tekalbench::Tamano(999, 12))->Apply(UnaVuelta);

BENCHMARK_MAIN();
