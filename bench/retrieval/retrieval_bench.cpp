// The retrieval of a declaration of 999 items with 3 sub-items each from the test customs
// server's "sd_nrec" on loopback: the header and the 1,998 item and sub-item replies
// through Reimpresion::TraeDeclaracion into the program's database (Tekal_Recupera);
// next to the same 1,999 replies over loopback through the transaction client, their
// rows inserted by the sqlite3 library with statements prepared once, one transaction
// per reply, in a database file written alike (Raw_Recupera). The first run of each compares the
// rows both leave. Target: Tekal within 2x of the raw run.
// Beside them the program's retrieval on a throwaway database server of this process
// (Servidor_Recupera) and on the same server through a relay that adds an office network's
// latency, 0.5 ms a round trip (Relevo_Recupera), each leaving the same rows in every table as
// the file; every program side reports its round trips to the database server per item.
// Targets: at most 4 round trips an item, the server within 2x of the file and the relay
// within 5x.
//
//   build/bin/retrieval_bench
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ado/wait.h"
#include "breve.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/FMain.h"
#include "core/Globales.h"
#include "core/SrvBufWendar.h"
#include "core/later/Componentes.h"
#include "core/testing/cliente_farlo.h"
#include "crudo.h"
#include "db/database.h"
#include "reg/registry.h"
#include "relay.h"
#include "retrieval/Mapas.h"
#include "retrieval/Reimpresion.h"
#include "rt/action.h"
#include "rt/text.h"
#include "server/TekalSrv.h"
#include "testsupport/customs_reimpresion.h"
#include "testsupport/customs_server.h"
#include "testsupport/pg_server.h"
#include "testsupport/scripted_host.h"
#include "testsupport/test_database.h"

namespace {

const int kItems = tekalbench::Tamano(999, 12);  // when run briefly (bench/common/breve.h)
constexpr const char* kOficial = "24001IC04000777Z";
constexpr const char* kIddt = "SRV0000000000042";

// The served declaration: header rows, and per item one row in each of its blocks and
// three sub-items.
testsupport::DeclaracionNrec Servida() {
    testsupport::DeclaracionNrec d;
    d.iddtext = kOficial;
    d.iddt = kIddt;
    d.fecha = "17/12/2026";
    const std::string i = kIddt;
    auto& t = d.tablas;
    t["DDT"] = {{{"IDDTEXT", kOficial},
                 {"IDDT", i},
                 {"ISTA", "IC04"},
                 {"ILIQ", i},
                 {"MDDTASS", "1234.5"},
                 {"DDDTOFICIA", "17/12/2026"}}};
    t["LIQ"] = {{{"ILIQ", i}, {"MLIQ", "250.75"}, {"DLIQEMI", "16/12/2026"}}};
    t["TPR"] = {{{"IDDT", i}, {"MTPRCOTIZ", "3.5"}}};
    for (int n = 1; n <= kItems; ++n) {
        const std::string nart = std::to_string(n);
        t["ART"].push_back({{"NART", nart},
                            {"NARTEXT", nart},
                            {"IDDT", i},
                            {"CARTTYP", "A"},
                            {"MARTFOB", "100.5"},
                            {"QARTKGRNET", "12.25"},
                            {"DARTIMPONI", "01/02/2004"}});
        t["LQA"].push_back({{"ILIQ", i}, {"NART", nart}, {"CLQATAX", "010"}, {"MLQA", "9.5"}});
        t["CPL"].push_back({{"ICPL", i}, {"NART", nart}, {"CCPL", "C1"}, {"MCPL", "1.5"}});
        t["DVD"].push_back({{"IDVD", i}, {"NART", nart}, {"CDVDDOC", "FAC"}});
        t["BNF"].push_back({{"IBNF", i}, {"NART", nart}, {"CBNFTAX", "010"}, {"MBNF", "2.5"}});
        t["DCN"].push_back({{"IDCN", i}, {"NDCNART", nart}, {"IDCNAPU", "X"}, {"QDCNAPU", "1"}});
        t["MRK"].push_back({{"IDDT", i}, {"NART", nart}, {"KRGLID", "R1"}, {"VALOR", "1"}});
        t["RGD"].push_back({{"IDDT", i}, {"NART", nart}, {"KRGLID", "R1"}, {"AZAR", "5"}});
        for (int s = 0; s < 3; ++s)
            t["SBT"].push_back({{"IDDT", i},
                                {"NART", nart},
                                {"ISBT", std::to_string(s)},
                                {"MSBTFOB", "25.5"},
                                {"QSBTUNTDCL", "2"}});
    }
    return d;
}

// The service on loopback, the same for both sides.
struct Servidor {
    testsupport::CustomsServer server;
    testsupport::Reimpresiones nrec{server};
    Servidor() {
        server.RequireCheckCode(false);
        nrec.Agrega(Servida());
    }
};
Servidor& ElServidor() {
    static Servidor s;
    return s;
}

// The header through the transaction client, as the connection client hands it back.
std::string PideTexto(const std::vector<std::string>& fila) {
    auto buf = later::NewSrvBuf();
    for (size_t f = 0; f < fila.size(); ++f) buf->SetField(0, static_cast<int16_t>(f), fila[f]);
    std::string err = "0";
    TekalSrv::SendSrv("sd_nrec", *buf, err);
    return static_cast<core::WendarSrvBuf&>(*buf).Library().ToStr();
}

class ClienteBench : public coretest::ClienteFarlo {
  public:
    ClienteBench() : ClienteFarlo("TK1", "T") {}
    std::string Reimpresion(const std::string& id, const std::string& nart, const std::string& modo,
                            const std::string& cuit) override {
        return PideTexto({"DDT", id, nart, modo, cuit});
    }
};

// The tables the replies fill.
std::vector<std::string> Tablas() {
    std::vector<std::string> t;
    for (const auto& m : Reimpresion::Mapas()) t.push_back(m.tabla);
    t.push_back("DCP");
    return t;
}

struct Tekal {
    testsupport::ScriptedHost host;
    std::unique_ptr<testsupport::TestDatabase> tdb;
    std::shared_ptr<CDataBase> db = std::make_shared<CDataBase>();

    // `servidor`: the connection text of a database server; the embedded file without it.
    // `filas` false: the rows it needs are there already (another side wrote them).
    explicit Tekal(const std::string& servidor = "", bool filas = true) {
        ::setenv("VASK", VOSTRIN_TEST_HOME, 1);
        ::setenv("VASK_AGT_PORT", ElServidor().server.PortText().c_str(), 1);
        if (servidor.empty())
            tdb = std::make_unique<testsupport::TestDatabase>();
        else
            db::Install();
        reg::ResetForTests();
        db->SetOperDate("17/12/2026");
        db->OpenDB(servidor);
        Activa();
        if (filas)
            db->ExecuteSQL(
                "INSERT INTO SRV (MAINHOST, SERVICE, SRVHOST, INSTANCE) VALUES ('NODO1', "
                "'default', '127.0.0.1', 'TEKALWS')");
    }
    ~Tekal() {
        FMain::Reinicia();
        later::Componentes::TekalSp.Install(nullptr);
        later::NewSrvBuf.Install(nullptr);
        TekalSrv::Reinicia();
        Globales::SetDataBase(nullptr);
        Globales::Reinicia();
    }
    // The program's one database object is this side's.
    void Activa() {
        Globales::SetDataBase(db);
        core::InstallWendarSrvBuf();
        later::Componentes::TekalSp.Install([] { return std::make_shared<ClienteBench>(); });
        Globales::gNodoActual = "NODO1";
    }
    // Inside one broker's action, as the command that starts it.
    bool Recupera() {
        rt::UserAction accion;
        std::string c, r, f, e;
        return Reimpresion::TraeDeclaracion(kOficial, "0", c, r, f, e);
    }
    void Borra() {
        rt::UserAction accion;
        Catalogo::BorraDetallado(kOficial, kIddt);
    }
    long Cuenta(const std::string& t) {
        ado::RecordsetPtr rs;
        db->GetRs("SELECT COUNT(*) AS N FROM " + t, rs);
        const long n = rs->Value("N").ToLong();
        rs->Close();
        return n;
    }
};

// The raw side: the replies through the transaction client, their rows inserted by
// sqlite3 with the conversions of the maps.
struct Raw {
    crudo::Conexion c;
    std::map<std::string, sqlite3_stmt*> inserta;

    explicit Raw(testsupport::TestDatabase& tdb) {
        // A file beside the program's, written as the program writes its own (WAL, each
        // commit synced).
        sqlite3_open((tdb.Root().Path() / "crudo.db").string().c_str(), &c.db);
        c.Ejecuta("PRAGMA journal_mode=WAL");
        c.Ejecuta(crudo::Esquema(tdb, Tablas()));
        for (const auto& m : Reimpresion::Mapas()) {
            std::string cols, marcas;
            for (const auto& col : m.columnas) {
                cols += (cols.empty() ? "" : ", ") + std::string(col.nombre);
                marcas += marcas.empty() ? "?" : ", ?";
            }
            inserta[m.tabla] = c.Prepara(
                (std::string("INSERT INTO ") + m.tabla + " (" + cols + ") VALUES (" + marcas + ")")
                    .c_str());
        }
    }
    ~Raw() {
        for (auto& [t, st] : inserta) sqlite3_finalize(st);
        sqlite3_close(c.db);
    }

    static void Liga(sqlite3_stmt* st, int n, const std::string& v, Reimpresion::Conversion k) {
        using K = Reimpresion::Conversion;
        if (k == K::Numero || k == K::Fecha || k == K::NuloVacio) {
            if (v.empty()) return (void)sqlite3_bind_null(st, n);
            if (k == K::Numero)
                return (void)sqlite3_bind_text(st, n, rt::Replace(v, ",", ".").c_str(), -1,
                                               SQLITE_TRANSIENT);
            if (k == K::Fecha)
                return crudo::Conexion::Texto(
                    st, n, v.substr(6, 4) + "-" + v.substr(3, 2) + "-" + v.substr(0, 2));
        }
        if (k == K::Ceros) return crudo::Conexion::Texto(st, n, Reimpresion::NroConCeros(v));
        if (k == K::Nulo && v.empty()) return crudo::Conexion::Texto(st, n, "NULO");
        crudo::Conexion::Texto(st, n, v);
    }
    void Fila(later::ISrvBuf& b, const Reimpresion::Mapa& m, int16_t linea) {
        sqlite3_stmt* st = inserta[m.tabla];
        int n = 1;
        for (const auto& col : m.columnas)
            Liga(st, n++, b.GetField(linea, col.posicion), col.conversion);
        crudo::Conexion::Corre(st);
    }
    // The marked blocks of a reply from `linea`, up to the first row that opens none; the
    // row after them.
    int16_t Bloques(later::ISrvBuf& b, int16_t linea) {
        while (linea < b.MaxLine()) {
            const std::string t = b.GetField(linea, 0);
            const Reimpresion::Mapa* m = nullptr;
            for (const auto& x : Reimpresion::Mapas())
                if (t == x.tabla && x.forma != Reimpresion::Forma::FilaUnica) m = &x;
            if (!m) break;
            for (++linea; b.GetField(linea, 0) != t; ++linea) Fila(b, *m, linea);
            ++linea;
        }
        return linea;
    }
    std::unique_ptr<later::ISrvBuf> Pide(const std::vector<std::string>& fila) {
        auto buf = later::NewSrvBuf();
        for (size_t f = 0; f < fila.size(); ++f) buf->SetField(0, static_cast<int16_t>(f), fila[f]);
        std::string err = "0";
        TekalSrv::SendSrv("sd_nrec", *buf, err);
        return buf;
    }
    bool Recupera() {
        auto cab = Pide({"DDT", kOficial, "0000", "0"});
        const int items = std::stoi(cab->GetField(1, 0));
        c.Ejecuta("BEGIN");
        Fila(*cab, Reimpresion::MapaDe("DDT"), 2);
        Fila(*cab, Reimpresion::MapaDe("LIQ"), 3);
        const int16_t tpr = Bloques(*cab, 4);
        Fila(*cab, Reimpresion::MapaDe("TPR"), tpr);
        Bloques(*cab, static_cast<int16_t>(tpr + 1));
        c.Ejecuta("COMMIT");
        for (int i = 1; i <= items; ++i) {
            auto art = Pide({"ART", kIddt, Reimpresion::NroConCeros(std::to_string(i)), "0"});
            c.Ejecuta("BEGIN");
            Fila(*art, Reimpresion::MapaDe("ART"), 1);
            Bloques(*art, 2);
            c.Ejecuta("COMMIT");
            auto sbt = Pide({"SBT", kIddt, Reimpresion::NroConCeros(art->GetField(1, 0))});
            c.Ejecuta("BEGIN");
            Bloques(*sbt, 1);
            c.Ejecuta("COMMIT");
        }
        return true;
    }
    long Cuenta(const std::string& t) {
        sqlite3_stmt* st = c.Prepara(("SELECT COUNT(*) FROM " + t).c_str());
        sqlite3_step(st);
        const long n = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return n;
    }
    void Borra() {
        for (const std::string& t : Tablas()) c.Ejecuta("DELETE FROM " + t);
    }
};

struct Ambos {
    Tekal tekal;
    Raw raw{*tekal.tdb};
};
// Made at the first benchmark and ended by main before it returns: a static ended at exit
// would outlive the statics that the program makes while it runs (the main window, among
// others), which exit ends first, in the reverse order of their making.
std::optional<Ambos>& Fixture() {
    static std::optional<Ambos> a;
    return a;
}
Ambos& Datos() {
    if (!Fixture()) Fixture().emplace();
    return *Fixture();
}

// Both sides leave the same number of rows in every table before either is timed.
bool Comparados(Ambos& a, std::string& diferencia) {
    static std::optional<bool> iguales;
    if (iguales) return *iguales;
    a.tekal.Activa();
    iguales = a.tekal.Recupera() && a.raw.Recupera();
    if (!*iguales) diferencia = "a retrieval failed";
    for (const std::string& t : Tablas()) {
        const long tk = a.tekal.Cuenta(t), rw = a.raw.Cuenta(t);
        if (tk != rw) {
            iguales = false;
            diferencia = t + ": " + std::to_string(tk) + " rows against " + std::to_string(rw);
        }
    }
    a.tekal.Borra();
    a.raw.Borra();
    return *iguales;
}

// The round trips to the database server per item retrieved since `antes`.
void Viajes(benchmark::State& state, uint64_t viajes) {
    state.counters["round_trips_per_item"] =
        static_cast<double>(viajes) / static_cast<double>(state.iterations() * kItems);
}

template <class Lado>
void Corre(benchmark::State& state, Lado Ambos::*lado) {
    Ambos& a = Datos();
    std::string dif;
    if (!Comparados(a, dif)) state.SkipWithError(dif.c_str());
    a.tekal.Activa();
    uint64_t viajes = 0;
    for (auto _ : state) {
        const uint64_t antes = ado::RoundTrips();
        if (!(a.*lado).Recupera()) state.SkipWithError("refused");
        viajes += ado::RoundTrips() - antes;
        state.PauseTiming();
        (a.*lado).Borra();
        state.ResumeTiming();
    }
    Viajes(state, viajes);
    state.SetItemsProcessed(state.iterations() * kItems);
}
void Tekal_Recupera(benchmark::State& state) {
    Corre(state, &Ambos::tekal);
}
void Raw_Recupera(benchmark::State& state) {
    Corre(state, &Ambos::raw);
}

// The program on a throwaway database server (TLS, as an office's), directly and through
// the delaying relay (the same database: its rows written once, directly).
struct EnServidor {
    testsupport::PgServer pg{testsupport::PgOptions{.tls = true}};
    testsupport::PgDatabase base = pg.NewDatabase(testsupport::PgServer::kDatabase);
    bench::Relay relay{pg.Host(), pg.Port()};
    Tekal servidor{Texto(pg.Port())};
    Tekal relevo{Texto(relay.Port()), false};
    std::optional<std::string> dif;

    std::string Texto(int puerto) const {
        return "Driver={SQL SERVER};Server=" + pg.Host() + "," + std::to_string(puerto) +
               ";Database=" + testsupport::PgServer::kDatabase +
               "; UID=TEKAL;PWD=" + pg.Password() + ";ServerCA=" + pg.CaCert().string() + ";";
    }
};
std::optional<EnServidor>& ServidorFixture() {
    static std::optional<EnServidor> s;
    return s;
}
EnServidor& Srv() {
    Datos();  // the embedded side first: its Tekal folder
    if (!ServidorFixture()) ServidorFixture().emplace();
    return *ServidorFixture();
}

// The server's first retrieval leaves the rows the file's leaves, table by table.
bool ComoElArchivo(EnServidor& s, std::string& dif) {
    if (!s.dif) {
        s.dif.emplace();
        Ambos& a = Datos();
        a.tekal.Activa();
        const bool archivo = a.tekal.Recupera();
        s.servidor.Activa();
        const bool servidor = s.servidor.Recupera();
        if (!archivo || !servidor) *s.dif = "a retrieval failed";
        for (const std::string& t : Tablas()) {
            const long f = a.tekal.Cuenta(t), v = s.servidor.Cuenta(t);
            if (f != v)
                *s.dif = t + ": " + std::to_string(v) + " rows on the server against " +
                         std::to_string(f) + " on the file";
        }
        s.servidor.Borra();
        a.tekal.Activa();
        a.tekal.Borra();
    }
    dif = *s.dif;
    return dif.empty();
}

void CorreServidor(benchmark::State& state, Tekal EnServidor::*lado) {
    EnServidor& s = Srv();
    std::string dif;
    if (!ComoElArchivo(s, dif)) state.SkipWithError(dif.c_str());
    Tekal& t = s.*lado;
    t.Activa();
    uint64_t viajes = 0;
    for (auto _ : state) {
        const uint64_t antes = ado::RoundTrips();
        if (!t.Recupera()) state.SkipWithError("refused");
        viajes += ado::RoundTrips() - antes;
        state.PauseTiming();
        t.Borra();
        state.ResumeTiming();
    }
    Viajes(state, viajes);
    state.SetItemsProcessed(state.iterations() * kItems);
}
void Servidor_Recupera(benchmark::State& state) {
    CorreServidor(state, &EnServidor::servidor);
}
void Relevo_Recupera(benchmark::State& state) {
    CorreServidor(state, &EnServidor::relevo);
}

}  // namespace

BENCHMARK(Raw_Recupera)->Unit(benchmark::kMillisecond)->MinTime(tekalbench::Tiempo(3));
BENCHMARK(Tekal_Recupera)->Unit(benchmark::kMillisecond)->MinTime(tekalbench::Tiempo(3));
BENCHMARK(Servidor_Recupera)->Unit(benchmark::kMillisecond)->MinTime(tekalbench::Tiempo(3));
BENCHMARK(Relevo_Recupera)->Unit(benchmark::kMillisecond)->MinTime(tekalbench::Tiempo(3));
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ServidorFixture().reset();
    Fixture().reset();
    return 0;
}
