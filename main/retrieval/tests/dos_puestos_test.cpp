// The retrieval beside other workstations on one database: one killed at a point of its
// retrieval leaves nothing of the declaration or the whole of it, and the next reprint
// stores it whole; two retrieving the same declaration at once store it once, the second
// told so by the program; and the round trips a retrieval costs the database server.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "ado/wait.h"
#include "core/CDataBase.h"
#include "core/FMain.h"
#include "core/Globales.h"
#include "core/TekalInfo.h"
#include "core/later/Farlo.h"
#include "declaration/BCompartido.h"
#include "retrieval/Reimpresion.h"
#include "retrieval/tests/retrieval_puesto.h"
#include "rt/action.h"
#include "testsupport/process.h"

namespace {

using retrievaltest::kOficial;
using retrievaltest::kServidor;
using testsupport::process::Child;
using namespace std::chrono_literals;

// Holds the service's answer to its n-th request (from 1) until released or 60 s pass; the
// test is told when that request came. Every request is counted.
class Freno {
  public:
    explicit Freno(int en = 0) : en_(en) {}
    testsupport::Reimpresiones::Alteracion Hook() {
        return [this](const std::vector<std::string>&, testsupport::FilasNrec&) {
            std::unique_lock l(m_);
            if (++pedidos_ != en_) return;
            llegado_ = true;
            cv_.notify_all();
            cv_.wait_for(l, 60s, [&] { return suelto_; });
        };
    }
    bool Llegado() {
        std::unique_lock l(m_);
        return cv_.wait_for(l, 60s, [&] { return llegado_; });
    }
    void Suelta() {
        std::lock_guard l(m_);
        suelto_ = true;
        cv_.notify_all();
    }
    int Pedidos() {
        std::lock_guard l(m_);
        return pedidos_;
    }

  private:
    std::mutex m_;
    std::condition_variable cv_;
    int en_, pedidos_ = 0;
    bool llegado_ = false, suelto_ = false;
};

class DosPuestosBase : public retrievaltest::Puesto {
  protected:
    using retrievaltest::Puesto::Puesto;
    void TearDown() override {
        nrec.Altera(nullptr);
        retrievaltest::Puesto::TearDown();
    }
    // Another workstation `id`, a process of its own on the same database: once let go
    // (through `puerta`, when given) it retrieves the declaration by the reprint ("1") or
    // by the post-shipment's load ("0"), says "si" or "no" and then the boxes it showed,
    // and stays connected until the test tells it to end.
    std::unique_ptr<Child> Otro(const char* id, const std::string& modo,
                                testsupport::process::Gate* puerta = nullptr) {
        return std::make_unique<Child>([this, id, modo, puerta](Child& yo) {
            later::Farlo::TekalId.Install([id] { return std::string(id); });
            auto propia = std::make_shared<CDataBase>();
            const bool abierta = propia->OpenDB("");
            if (abierta) {
                Globales::SetDataBase(propia);
                // Its connection client on its own connection, as its logon sets it.
                FMain::Principal().TekalSp().SetConnectionString(
                    propia->GetSConnectAdo("", "", "", ""));
            }
            host.ClearRecord();
            if (puerta) puerta->Wait();
            if (!abierta) return 1;
            std::string c, r, f, e;
            const bool ok = modo == "1" ? Reimpresion::ReimprimirDeclaracion(kOficial, c, r, f, e)
                                        : Reimpresion::TraeDeclaracion(kOficial, modo, c, r, f, e);
            yo.Send(ok ? "si" : "no");
            std::string cajas;
            for (const std::string& caja : Cajas()) cajas += caja + "\n";
            yo.Send(cajas);
            yo.Receive();
            return 0;
        });
    }
    // The whole copy of the declaration: its rows in every table, read by a retrieval of
    // this workstation's that is deleted again.
    long Entera(const std::string& modo) {
        std::string c, r, f, e;
        EXPECT_TRUE(Reimpresion::TraeDeclaracion(kOficial, modo, c, r, f, e));
        const long n = FilasDeclaracion();
        EXPECT_TRUE(Catalogo::BorraDetallado(kOficial, ""));
        EXPECT_EQ(FilasDeclaracion(), 0);
        return n;
    }
    // Until the server no longer shows the workstation connected (at most 5 s).
    void Ido(const std::string& id) {
        for (int i = 0; i < 100 && tdb.Conn().WorkstationConnected(id); ++i)
            std::this_thread::sleep_for(50ms);
    }
    // Until `n` statements wait for a lock on the server (at most 20 s); on the file a
    // moment for the writers to reach the database's write lock.
    void Esperan(int n) {
        if (!tdb.OnServer()) {
            std::this_thread::sleep_for(500ms);
            return;
        }
        for (int i = 0; i < 400; ++i) {
            if (tdb.Scalar("SELECT COUNT(*) FROM pg_catalog.pg_locks WHERE NOT granted").ToLong() >=
                n)
                return;
            std::this_thread::sleep_for(50ms);
        }
        ADD_FAILURE() << n << " statements never waited";
    }
    // The retrieved tables empty but for the local copy a gone holder left of the declaration.
    void CopiaDeUnIdo() {
        for (const char* t : retrievaltest::TablasRecuperadas())
            tdb.Exec(std::string("DELETE FROM ") + t);
        tdb.Insert("DDT", {{"IDDT", "LOCAL1"},
                           {"IDDTEXT", kOficial},
                           {"CDDTETA", "OFI"},
                           {"CDDTTEKALID", "TK-IDO"}});
    }
    // Another workstation `id`, a process of its own: says "lista", and once told "toma"
    // takes the declaration as its picker does and says "rehusada" and the holder named, or
    // what `tomada` gives on its database; stays connected until the test tells it to end.
    static std::unique_ptr<Child> Tomador(const char* id,
                                          std::function<std::string(CDataBase&)> tomada) {
        return std::make_unique<Child>([id, tomada](Child& yo) {
            later::Farlo::TekalId.Install([id] { return std::string(id); });
            auto propia = std::make_shared<CDataBase>();
            if (!propia->OpenDB("")) return 1;
            Globales::SetDataBase(propia);
            yo.Send("lista");
            if (yo.Receive() != "toma") return 2;
            std::string titular;
            yo.Send(BCompartido::LockDDT(kOficial, id, titular) ? tomada(*propia)
                                                                : "rehusada " + titular);
            yo.Receive();
            return 0;
        });
    }
    // The other workstation's retrieval, held at a request by `freno`, goes on to its write,
    // which waits behind an uncommitted row under the key of the first sub-item's first row
    // on a connection of the test's (on the server that insert, on the file the whole
    // write), until that connection's transaction ends. Opened once the other process runs
    // (a connection a child is forked with is the parent's).
    ado::ConnectionPtr DetieneEscritura(Freno& freno) {
        ado::ConnectionPtr ajena = tdb.OpenSecond();
        ajena->BeginTrans();
        ajena->Execute(std::string("INSERT INTO SBT (IDDT, NART, ISBT) VALUES ('") + kServidor +
                       "', '0001', '0000')");
        freno.Suelta();
        for (int i = 0; i < 400 && freno.Pedidos() < 5; ++i) std::this_thread::sleep_for(50ms);
        Esperan(1);
        return ajena;
    }
};

class DosPuestos : public testsupport::OnEngine<DosPuestosBase> {};

// Killed while a request is out (the header's, the first sub-item's, the last item's), while
// it writes, or once it has stored the copy: the declaration is not there or is there
// whole, and this workstation's reprint then stores it whole.
TEST_P(DosPuestos, AWorkstationKilledMidwayLeavesNothingHalfAndTheNextReprintStoresItWhole) {
    const long entera = Entera("1");
    ASSERT_GT(entera, 40);
    struct Punto {
        const char* nombre;
        int pedido;        // the request held (1 the header, then ART and SBT of each item)
        bool escribiendo;  // its write waits behind another workstation's
    };
    for (const Punto p : {Punto{"the header's request out", 1, false},
                          Punto{"the first sub-item's request out", 3, false},
                          Punto{"the last item's request out", 4, false},
                          Punto{"in the write", 1, true}, Punto{"after the write", 0, false}}) {
        SCOPED_TRACE(p.nombre);
        Freno freno(p.pedido);
        nrec.Altera(freno.Hook());
        auto otro = Otro("TK-PUESTO-A", "1");
        ado::ConnectionPtr ajena;
        if (p.pedido) ASSERT_TRUE(freno.Llegado());
        if (p.escribiendo) ajena = DetieneEscritura(freno);
        if (!p.pedido) ASSERT_EQ(otro->Receive(), "si");
        otro->Kill();
        otro->Wait();
        freno.Suelta();
        if (ajena) {
            ajena->RollbackTrans();
            ajena->Close();
        }
        if (tdb.OnServer()) Ido("TK-PUESTO-A");
        const long quedan = FilasDeclaracion();
        EXPECT_TRUE(quedan == 0 || quedan == entera) << quedan << " rows of " << entera;
        EXPECT_EQ(quedan, p.pedido || p.escribiendo ? 0 : entera);
        nrec.Altera(nullptr);

        host.ClearRecord();
        std::string c, r, f, e;
        EXPECT_TRUE(Reimpresion::ReimprimirDeclaracion(kOficial, c, r, f, e))
            << (Cajas().empty() ? "" : Cajas().back());
        EXPECT_EQ(FilasDeclaracion(), entera);
        EXPECT_EQ(tdb.Count("DDT", "CDDTTEKALID = ?", {TekalInfo::GetTekalId()}), 1);
        ASSERT_TRUE(Catalogo::BorraDetallado(kOficial, ""));
    }
}

// A reprint and a post-shipment load of the same declaration at once, neither holding it:
// both have asked for every reply and wait to write behind another workstation's open write,
// which then rolls back. One stores the declaration; the other is told by the program, the
// holder's box on the server (the first is connected), never by the engine.
TEST_P(DosPuestos, TwoRetrievalsOfTheDeclarationAtOnceStoreItOnceAndTheSecondIsToldSo) {
    const long entera = Entera("0");
    Freno freno;
    nrec.Altera(freno.Hook());
    testsupport::process::Gate puerta;
    auto a = Otro("TK-PUESTO-A", "1", &puerta);
    auto b = Otro("TK-PUESTO-B", "0", &puerta);
    ASSERT_TRUE(puerta.Arrived(2));
    auto ajena = tdb.OpenSecond();
    ajena->BeginTrans();
    ajena->Execute(std::string("INSERT INTO DDT (IDDT, IDDTEXT) VALUES ('") + kServidor +
                   "', 'AJENA')");
    puerta.Open();
    // Every reply asked for (2 headers and 2 × 4 item replies), or as many as the
    // retrievals ask for before they write, unchanged for a second.
    for (int i = 0, antes = -1, igual = 0; i < 200 && freno.Pedidos() < 10 && igual < 10; ++i) {
        const int n = freno.Pedidos();
        igual = n == antes && n >= 2 ? igual + 1 : 0;
        antes = n;
        std::this_thread::sleep_for(100ms);
    }
    Esperan(2);
    ajena->RollbackTrans();
    ajena->Close();

    std::map<std::string, std::string> cajas;
    std::map<std::string, std::string> resultado;
    for (auto& [id, hijo] : std::vector<std::pair<std::string, Child*>>{{"TK-PUESTO-A", a.get()},
                                                                        {"TK-PUESTO-B", b.get()}}) {
        resultado[id] = hijo->Receive();
        cajas[id] = hijo->Receive();
    }
    ASSERT_EQ((resultado["TK-PUESTO-A"] == "si") + (resultado["TK-PUESTO-B"] == "si"), 1)
        << cajas["TK-PUESTO-A"] << " / " << cajas["TK-PUESTO-B"];
    const std::string primero = resultado["TK-PUESTO-A"] == "si" ? "TK-PUESTO-A" : "TK-PUESTO-B";
    const std::string segundo = primero == "TK-PUESTO-A" ? "TK-PUESTO-B" : "TK-PUESTO-A";
    EXPECT_EQ(cajas[primero], "");
    const std::string esperada =
        tdb.OnServer() ? "VOR|La Destinación: " + kOficial +
                             " está siendo utilizada por otro usuario\r\nTekalID: " + primero +
                             "\r\nEl puesto " + primero + " la tiene abierta en este momento.\n"
                       : std::string("Servicio de Reimpresión de Declaraciones|La declaración ") +
                             kServidor + " ya existe en la base local: no se recupera.\n";
    EXPECT_EQ(cajas[segundo], esperada);
    EXPECT_EQ(cajas[segundo].find("PRIMARY KEY"), std::string::npos);
    EXPECT_EQ(tdb.Count("DDT"), 1);
    EXPECT_EQ(tdb.Count("DDT", "CDDTTEKALID = ?", {primero}), 1);
    // The load brings the five blocks a reprint leaves out.
    EXPECT_EQ(FilasDeclaracion(), primero == "TK-PUESTO-B" ? entera : entera - 5);
    a->Send("fin");
    b->Send("fin");
    EXPECT_EQ(a->Wait(), 0);
    EXPECT_EQ(b->Wait(), 0);
}

// The database server's round trips of a retrieval of 60 items in the broker's command:
// those of the declaration and of each request's service lookup, a share of the multi-row
// inserts for each item.
TEST_P(DosPuestos, ARetrievalCostsAtMostFourRoundTripsAnItem) {
    constexpr int kItems = 60;
    const std::string oficial = retrievaltest::ConLetra("26001IC04000888");
    nrec.Agrega(retrievaltest::Servida(kItems, oficial, "SRV0000000000088"));
    rt::UserAction accion;  // the broker's command that starts it
    const uint64_t antes = ado::RoundTrips();
    std::string c, r, f, e;
    ASSERT_TRUE(Reimpresion::TraeDeclaracion(oficial, "0", c, r, f, e))
        << (Cajas().empty() ? "" : Cajas().back());
    const double porItem = static_cast<double>(ado::RoundTrips() - antes) / kItems;
    EXPECT_LE(porItem, 4.0);
    EXPECT_EQ(tdb.Count("ART"), kItems);
    EXPECT_EQ(tdb.Count("SBT"), 2 * kItems);
    RecordProperty("round_trips_per_item", std::to_string(porItem));
    std::cout << "round trips per item: " << porItem << "\n";
}

TEKAL_ON_BOTH_ENGINES(DosPuestos);

// Two workstations take a local copy whose holder is gone, each a process of its own, 10
// rounds: A reprints it (it keeps the copy, held, until the retrieved one replaces it in
// one transaction), B takes it as its picker does and then writes to it as its cover
// would. In the even rounds B comes while A's header request is out, in the odd ones both
// start at once. Never do both hold it: exactly one goes ahead, the other is refused
// naming it; B holds only a row that is there, and its write lands on its own held row.
// Before, the reprint deleted the copy first: B "held" a declaration that was not there
// and A's copy then came in under B's take. (The file is one installation's: no two
// workstations take there.)
class DosPuestosEnElServidor : public testsupport::ServerOnly<DosPuestosBase> {};

TEST_F(DosPuestosEnElServidor, TwoTakersOfAGoneHoldersDeclarationNeverBothHoldIt) {
    constexpr int kRondas = 10;
    const std::string cajaDe =
        "VOR|La Destinación: " + kOficial + " está siendo utilizada por otro usuario\r\nTekalID: ";
    int primeroA = 0, primeroB = 0;
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        SCOPED_TRACE("round " + std::to_string(ronda));
        CopiaDeUnIdo();
        tdb.Insert("ART", {{"IDDT", "LOCAL1"}, {"NART", "0001"}});
        const bool conLaCabecera = ronda % 2 == 0;
        Freno freno(conLaCabecera ? 1 : 0);
        nrec.Altera(freno.Hook());
        testsupport::process::Gate puerta;
        auto a = Otro("TK-PUESTO-A", "1", &puerta);
        auto b = Tomador("TK-PUESTO-B", [](CDataBase& propia) {
            // The row it holds, and where its next write lands.
            ado::RecordsetPtr rs;
            propia.GetRs(
                "SELECT COUNT(*) AS N FROM DDT WHERE IDDTEXT = ? AND CDDTTEKALID = 'TK-PUESTO-B'",
                {rt::Variant(kOficial)}, rs);
            const long suyas = rs->Value("N").ToLong();
            rs->Close();
            propia.ExecuteSQL("UPDATE DDT SET MDDTFLE = 7 WHERE IDDTEXT = ?",
                              {rt::Variant(kOficial)});
            return "tomada " + std::to_string(suyas);
        });
        ASSERT_EQ(b->Receive(), "lista");
        ASSERT_TRUE(puerta.Arrived(1));
        puerta.Open();
        if (conLaCabecera) ASSERT_TRUE(freno.Llegado());
        b->Send("toma");
        const std::string deB = b->Receive();
        freno.Suelta();
        const std::string deA = a->Receive();
        const std::string cajasA = a->Receive();
        SCOPED_TRACE("A: " + deA + " " + cajasA + " B: " + deB);
        const bool tomoA = deA == "si", tomoB = deB.rfind("tomada", 0) == 0;
        EXPECT_NE(tomoA, tomoB) << "both or neither went ahead";
        if (tomoB) {
            ++primeroB;
            EXPECT_EQ(deB, "tomada 1") << "B held a declaration that is not there";
            EXPECT_EQ(cajasA, cajaDe +
                                  "TK-PUESTO-B\r\nEl puesto TK-PUESTO-B la tiene abierta "
                                  "en este momento.\n");
            EXPECT_EQ(tdb.Count("DDT",
                                "IDDT = 'LOCAL1' AND CDDTTEKALID = 'TK-PUESTO-B' AND "
                                "MDDTFLE = 7"),
                      1);
        }
        if (tomoA) {
            ++primeroA;
            EXPECT_EQ(deB, "rehusada TK-PUESTO-A");
            EXPECT_EQ(cajasA, "");
            EXPECT_EQ(tdb.Count("DDT", "IDDT = ? AND CDDTTEKALID = 'TK-PUESTO-A'", {kServidor}), 1);
            EXPECT_EQ(tdb.Count("DDT", "MDDTFLE = 7"), 0);
            EXPECT_EQ(tdb.Count("DDT", "IDDT = 'LOCAL1'"), 0);
        }
        a->Send("fin");
        b->Send("fin");
        EXPECT_EQ(a->Wait(), 0);
        EXPECT_EQ(b->Wait(), 0);
        nrec.Altera(nullptr);
    }
    // The take in the header's rounds found A holding the copy.
    EXPECT_GE(primeroA, kRondas / 2);
    std::cout << "A first " << primeroA << ", B first " << primeroB << "\n";
}

// A picks the declaration (its take, as the picker's) while B's reprint replaces the local
// copy a gone holder left: while B's header request is out (B holds the copy), while B's
// write waits behind another transaction (A's take waits on the row B deletes), or once B
// stored its copy. A is refused naming B every time, the holder's box,
// never told the declaration is no longer there. Before, the take that waited on the
// deleted row did not see B's new one: "ya no existe".
TEST_F(DosPuestosEnElServidor, APickDuringAnotherWorkstationsLoadIsRefusedNamingTheLoader) {
    struct Momento {
        const char* nombre;
        int pedido;        // B's request held meanwhile (1 the header)
        bool escribiendo;  // B's write waits behind another transaction
    };
    const Momento momentos[] = {{"B's header request out", 1, false},
                                {"B's write under way", 1, true},
                                {"B's copy stored", 0, false}};
    for (const Momento& m : momentos) {
        SCOPED_TRACE(m.nombre);
        CopiaDeUnIdo();
        Freno freno(m.pedido);
        nrec.Altera(freno.Hook());
        auto b = Otro("TK-PUESTO-B", "1");
        auto a = Tomador("TK-PUESTO-A", [](CDataBase&) { return std::string("tomada"); });
        ASSERT_EQ(a->Receive(), "lista");
        if (m.pedido) ASSERT_TRUE(freno.Llegado());
        ado::ConnectionPtr ajena;
        if (m.escribiendo) ajena = DetieneEscritura(freno);
        std::string deB;
        if (!m.pedido) deB = b->Receive();
        a->Send("toma");
        if (m.escribiendo) {
            Esperan(2);  // A's take waits on the copy B deletes
            ajena->RollbackTrans();
            ajena->Close();
        }
        const std::string deA = a->Receive();
        freno.Suelta();
        if (m.pedido) deB = b->Receive();
        const std::string cajasB = b->Receive();
        EXPECT_EQ(deB, "si") << cajasB;
        EXPECT_EQ(deA, "rehusada TK-PUESTO-B");
        EXPECT_EQ(tdb.Count("DDT", "IDDT = ? AND CDDTTEKALID = 'TK-PUESTO-B'", {kServidor}), 1);
        a->Send("fin");
        b->Send("fin");
        EXPECT_EQ(a->Wait(), 0);
        EXPECT_EQ(b->Wait(), 0);
        nrec.Altera(nullptr);
    }
}

}  // namespace
