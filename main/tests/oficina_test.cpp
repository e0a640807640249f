// A broker office: several workstations on one database server. Each workstation is a
// process of its own (a fork of the test) with its own Tekal folder: its settings naming
// the office's database, its installation identifier, the road's servers and card. The
// test speaks to each over two pipes, a line a step.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <numeric>
#include <optional>
#include <random>
#include <set>
#include <thread>

#include "rt/folders.h"
#include "tests/oficina.h"
#include "testsupport/process.h"

namespace {

using namespace caminotest;
namespace fs = std::filesystem;
using testsupport::DbEngine;
using testsupport::TestDatabase;
using testsupport::process::Child;

// A workstation's process is a Child: its body ends with status 0 when every check in it
// held. The test speaks to it over the line channel; a workstation that says nothing for a
// minute has hung.
constexpr std::chrono::milliseconds kMinuto = std::chrono::seconds(60);

// The current Tekal folder becomes `carpeta` (made when missing).
const fs::path& EntraEn(const fs::path& carpeta) {
    fs::create_directories(carpeta);
    ::setenv("TEKAL_ROOT", carpeta.c_str(), 1);
    rt::folders::Reset();
    return carpeta;
}

// One workstation of the office in this process: its folder under the office's, its
// installation identifier, on the office's database.
class PuestoDeOficina {
  public:
    PuestoDeOficina(const TestDatabase& oficina, const std::string& tekalId)
        : carpeta(EntraEn(oficina.Root().Path() / tekalId)), estacion(oficina, tekalId) {}

    // The start-up and the road's card logon.
    void Conecta() { ConectaPuesto(host); }
    // A new declaration's cover entered and saved as on the road: it stays open and held.
    std::string Ingresa() { return IngresaCaratula(host); }
    // "Terminar Tratamiento": the open declaration is closed and released.
    void Termina() { FMain::Principal().Comando("MnuTerminar"); }
    // The declaration chosen in the picker of "Modificar Destinación" (F4): the text of
    // the last box shown, if one was.
    std::string Modifica(const std::string& iddt) { return ModificaDeclaracion(host, iddt); }

    fs::path carpeta;  // first: the Tekal folder of what follows
    testsupport::ScriptedHost host;
    Estacion estacion;
};

// The installation identifier of the office's workstation n.
std::string IdPuesto(int n) {
    return "TK-OFI" + std::to_string(n);
}

class Oficina : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const std::string why = testsupport::ServerUnavailable(); !why.empty())
            GTEST_SKIP() << why;
        oficina.emplace(DbEngine::Server);
    }
    // Workstation n in a process of its own: it waits for "prepara", prepares its folder
    // ("preparado"), waits for "conecta", logs on ("conectado") and runs `resto`.
    std::unique_ptr<Child> Lanza(int n, std::function<void(PuestoDeOficina&, Child&)> resto) {
        return std::make_unique<Child>([this, n, resto](Child& yo) {
            if (yo.Receive(kMinuto) != "prepara") return;
            PuestoDeOficina p(*oficina, IdPuesto(n));
            yo.Send("preparado");
            if (yo.Receive(kMinuto) != "conecta") return;
            ASSERT_NO_FATAL_FAILURE(p.Conecta());
            yo.Send("conectado");
            resto(p, yo);
            p.host.ClearScript();
        });
    }
    // Lets the workstations prepare their folders one after the other (the first loads the
    // rows a workstation holds before its first logon into the office's database), then
    // log on all at once.
    static void Conecta(const std::vector<Child*>& puestos) {
        for (Child* p : puestos) {
            p->Send("prepara");
            ASSERT_EQ(p->Receive(kMinuto), "preparado");
        }
        for (Child* p : puestos) p->Send("conecta");
        for (Child* p : puestos) ASSERT_EQ(p->Receive(kMinuto), "conectado");
    }
    // The installation holding a declaration ("" for none).
    std::string Titular(const std::string& iddt) {
        const rt::Variant v = oficina->Scalar("SELECT CDDTTEKALID FROM DDT WHERE IDDT = ?", {iddt});
        return v.IsNull() ? "" : v.ToString();
    }

    std::optional<TestDatabase> oficina;
};

TEST_F(Oficina, TwoWorkstationsSavingAtOnceLoseNothingAndGiveNoNumberTwice) {
    constexpr int kCada = 8;
    std::vector<std::unique_ptr<Child>> puestos;
    for (int n = 1; n <= 2; ++n)
        puestos.push_back(Lanza(n, [](PuestoDeOficina& p, Child& yo) {
            while (yo.Receive(kMinuto) == "ingresa") {
                yo.Send(p.Ingresa());
                p.Termina();
            }
        }));
    ASSERT_NO_FATAL_FAILURE(Conecta({puestos[0].get(), puestos[1].get()}));
    // Each round both enter a cover at the same moment.
    std::map<std::string, std::string> guardadas;  // declaration → its workstation
    for (int i = 0; i < kCada; ++i) {
        for (auto& p : puestos) p->Send("ingresa");
        for (int n = 1; n <= 2; ++n) {
            const std::string iddt = puestos[n - 1]->Receive(kMinuto);
            EXPECT_FALSE(iddt.empty()) << IdPuesto(n) << " round " << i;
            EXPECT_TRUE(guardadas.emplace(iddt, IdPuesto(n)).second) << iddt << " given twice";
        }
    }
    for (int n = 1; n <= 2; ++n) {
        puestos[n - 1]->Send("fin");
        EXPECT_EQ(puestos[n - 1]->Wait(), 0) << IdPuesto(n);
    }
    ASSERT_EQ(guardadas.size(), 2u * kCada);
    // Every cover is stored whole and released; the internal numbers are 1 to 16, each once.
    std::set<long> numeros;
    for (const auto& [iddt, puesto] : guardadas) {
        SCOPED_TRACE(iddt + " of " + puesto);
        auto rs = oficina->Query(
            "SELECT LDDTNOMIOE, MDDTFOB, MDDTFLE, CDDTTEKALID, NDDTSEQ FROM DDT WHERE IDDT = ?",
            {iddt});
        ASSERT_FALSE(rs->Eof());
        EXPECT_EQ(rs->Value("LDDTNOMIOE").ToString(), "IMPORTADORA DEL CAMINO SA");
        EXPECT_EQ(rs->Value("MDDTFOB").ToString(), "1000");
        EXPECT_EQ(rs->Value("MDDTFLE").ToString(), "100");
        EXPECT_TRUE(rs->Value("CDDTTEKALID").IsNull());
        numeros.insert(std::stol(rs->Value("NDDTSEQ").ToString()));
    }
    EXPECT_EQ(oficina->Count("DDT"), 2 * kCada);
    EXPECT_EQ(numeros.size(), 2u * kCada);
    EXPECT_EQ(*numeros.begin(), 1);
    EXPECT_EQ(*numeros.rbegin(), 2 * kCada);
    EXPECT_EQ(oficina->Scalar("SELECT CPRMVAL FROM PRM WHERE CPRMPARAM = 'NroInt'").ToString(),
              std::to_string(2 * kCada));
}

TEST_F(Oficina, ADeclarationHeldByAnotherWorkstationIsRefusedNamingItUntilReleased) {
    auto titular = Lanza(1, [](PuestoDeOficina& p, Child& yo) {
        yo.Send(p.Ingresa());
        if (yo.Receive(kMinuto) != "suelta") return;
        p.Termina();
        yo.Send("suelta");
    });
    auto otro = Lanza(2, [](PuestoDeOficina& p, Child& yo) {
        const std::string iddt = yo.Receive(kMinuto);
        yo.Send(p.Modifica(iddt));
        yo.Send(Globales::gIddt);
        if (yo.Receive(kMinuto) != "otra vez") return;
        p.host.Answer(forms::Answer::Yes);  // the cover is to be changed: it opens
        yo.Send(p.Modifica(iddt));
        yo.Send(Globales::gIddt);
        yo.Receive(kMinuto);  // the workstation's end releases what it holds: not before the check
    });
    ASSERT_NO_FATAL_FAILURE(Conecta({titular.get()}));
    const std::string iddt = titular->Receive(kMinuto);
    ASSERT_FALSE(iddt.empty());
    ASSERT_NO_FATAL_FAILURE(Conecta({otro.get()}));
    EXPECT_EQ(Titular(iddt), IdPuesto(1));

    otro->Send(iddt);
    EXPECT_EQ(otro->Receive(kMinuto),
              "La Destinación: " + iddt +
                  " está siendo utilizada por otro usuario\r\nTekalID: " + IdPuesto(1) +
                  "\r\nEl puesto " + IdPuesto(1) + " la tiene abierta en este momento.");
    EXPECT_EQ(otro->Receive(kMinuto), "");  // not opened
    EXPECT_EQ(Titular(iddt), IdPuesto(1));

    titular->Send("suelta");
    ASSERT_EQ(titular->Receive(kMinuto), "suelta");
    EXPECT_EQ(Titular(iddt), "");
    otro->Send("otra vez");
    EXPECT_EQ(otro->Receive(kMinuto),
              "El segmento general es válido,\r\n desea hacer alguna modificación ?");
    EXPECT_EQ(otro->Receive(kMinuto), iddt);
    EXPECT_EQ(Titular(iddt), IdPuesto(2));
    otro->Send("fin");
    EXPECT_EQ(titular->Wait(), 0);
    EXPECT_EQ(otro->Wait(), 0);
}

// Another workstation's reprint (Ctrl+R) of a declaration the first holds, as the first's
// reprint stores its retrieved copy (held by it, in the state the road's servers serve it
// back in), is refused with the holder's box alone: the road's tables (the download) carry
// the states and the message the reprint's checks read.
TEST_F(Oficina, AReprintOfADeclarationAnotherWorkstationHoldsShowsTheHoldersBox) {
    auto titular = Lanza(1, [](PuestoDeOficina&, Child& yo) { yo.Receive(kMinuto); });
    auto otro = Lanza(2, [](PuestoDeOficina& p, Child& yo) {
        if (yo.Receive(kMinuto) != "reimprime") return;
        yo.Send(ReimprimeDeclaracion(p.host, kOficial));
    });
    ASSERT_NO_FATAL_FAILURE(Conecta({titular.get(), otro.get()}));
    oficina->Insert("DDT", {{"IDDT", kIddtCamino},
                            {"IDDTEXT", kOficial},
                            {"CDDTETA", testsupport::camino::kEstadoOficial},
                            {"CDDTTEKALID", IdPuesto(1)}});
    otro->Send("reimprime");
    EXPECT_EQ(otro->Receive(kMinuto),
              "La Destinación: " + std::string(kOficial) +
                  " está siendo utilizada por otro usuario\r\nTekalID: " + IdPuesto(1) +
                  "\r\nEl puesto " + IdPuesto(1) + " la tiene abierta en este momento.");
    EXPECT_EQ(Titular(kIddtCamino), IdPuesto(1));  // its copy stays
    titular->Send("fin");
    EXPECT_EQ(titular->Wait(), 0);
    EXPECT_EQ(otro->Wait(), 0);
}

TEST_F(Oficina, ADeadWorkstationsLockIsFreedByItsOwnNextStartOrByTheAdministrator) {
    const auto entra = [](PuestoDeOficina& p, Child& yo) {
        yo.Send(p.Ingresa());
        yo.Receive(kMinuto);
    };
    auto caido = Lanza(1, entra);
    auto otro = Lanza(2, entra);
    ASSERT_NO_FATAL_FAILURE(Conecta({caido.get(), otro.get()}));
    const std::string suya = caido->Receive(kMinuto), ajena = otro->Receive(kMinuto);
    ASSERT_FALSE(suya.empty());
    ASSERT_FALSE(ajena.empty());
    caido->Kill();
    EXPECT_EQ(caido->Wait(), 128 + SIGKILL);
    EXPECT_EQ(Titular(suya), IdPuesto(1));

    // The same installation starts again, in its folder: its start-up frees its locks.
    Child vuelve([this](Child& yo) {
        PuestoDeOficina p(*oficina, IdPuesto(1));
        ASSERT_EQ(Inicio::Main(), 0);
        yo.Send("iniciado");
    });
    EXPECT_EQ(vuelve.Receive(kMinuto), "iniciado");
    EXPECT_EQ(vuelve.Wait(), 0);
    EXPECT_EQ(Titular(suya), "");
    EXPECT_EQ(Titular(ajena), IdPuesto(2));

    // The other dies too and will not start again: the statement an administrator runs on
    // the server (README) frees its locks.
    otro->Kill();
    EXPECT_EQ(otro->Wait(), 128 + SIGKILL);
    PGconn* admin = PQconnectdb(testsupport::SharedPgServer().ConnInfo("TekalSQL").c_str());
    PGresult* r = PQexec(
        admin,
        ("UPDATE DDT SET CDDTTEKALID = NULL WHERE CDDTTEKALID = '" + IdPuesto(2) + "'").c_str());
    EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(admin);
    EXPECT_STREQ(PQcmdTuples(r), "1");
    PQclear(r);
    PQfinish(admin);
    EXPECT_EQ(Titular(ajena), "");
}

// ---- A workstation killed while it saves --------------------------------------------

// A table's rows as read: its columns, each row's values, and the rows as texts in order.
struct FilasDeTabla {
    std::vector<std::string> columnas;
    std::vector<std::vector<rt::Variant>> filas;
    std::vector<std::string> textos;
};
using Foto = std::map<std::string, FilasDeTabla>;

std::vector<std::string> TablasDe(const ado::ConnectionPtr& conn) {
    std::vector<std::string> r;
    for (auto rs = conn->Execute("SELECT DISTINCT TABLE_NAME FROM INFORMATION_SCHEMA.COLUMNS");
         !rs->Eof(); rs->MoveNext())
        r.push_back(rs->Fields()[0L].Value().ToString());
    return r;
}

Foto Fotografia(const ado::ConnectionPtr& conn, const std::vector<std::string>& tablas) {
    Foto foto;
    for (const std::string& t : tablas) {
        FilasDeTabla& f = foto[t];
        auto rs = conn->Execute("SELECT * FROM " + t);
        for (long i = 0; i < rs->Fields().Count(); ++i)
            f.columnas.push_back(rs->Fields().Item(i).Name());
        for (; !rs->Eof(); rs->MoveNext()) {
            std::vector<rt::Variant> fila;
            std::string texto;
            for (long i = 0; i < rs->Fields().Count(); ++i) {
                fila.push_back(rs->Fields().Item(i).Value());
                texto +=
                    (fila.back().IsNull() ? std::string("(null)") : fila.back().ToString()) + "|";
            }
            f.filas.push_back(std::move(fila));
            f.textos.push_back(std::move(texto));
        }
        std::sort(f.textos.begin(), f.textos.end());
    }
    return foto;
}

// Whether both hold the same rows in the tables of `a`.
bool Iguales(const Foto& a, const Foto& b) {
    for (const auto& [t, f] : a)
        if (!b.count(t) || b.at(t).textos != f.textos) return false;
    return true;
}

// The tables of `a` whose rows differ in `b`.
std::vector<std::string> Distintas(const Foto& a, const Foto& b) {
    std::vector<std::string> r;
    for (const auto& [t, f] : a)
        if (!b.count(t) || b.at(t).textos != f.textos) r.push_back(t);
    return r;
}

// Puts back the rows of `antes` in the tables of `ahora` whose rows differ from it; a
// table `ahora` did not read is left as it is.
void Restaura(const ado::ConnectionPtr& conn, const Foto& antes, const Foto& ahora) {
    conn->BeginTrans();
    for (const std::string& t : Distintas(ahora, antes)) {
        const FilasDeTabla& f = antes.at(t);
        testsupport::Ejecuta(conn, "DELETE FROM " + t);
        std::string columnas, marcas;
        for (const std::string& c : f.columnas) {
            columnas += (columnas.empty() ? "" : ", ") + c;
            marcas += marcas.empty() ? "?" : ", ?";
        }
        for (const auto& fila : f.filas)
            testsupport::Ejecuta(
                conn, "INSERT INTO " + t + " (" + columnas + ") VALUES (" + marcas + ")", fila);
    }
    conn->CommitTrans();
}

// Waits until the server's session of that process is gone: its transaction has then
// ended one way or the other.
void EsperaSesion(const ado::ConnectionPtr& conn, long pid) {
    for (int i = 0; i < 10000; ++i) {
        auto rs = conn->Execute("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = " +
                                std::to_string(pid));
        if (rs->Fields()[0L].Value().ToLong() == 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ADD_FAILURE() << "the session of the killed workstation stays";
}

TEST(OficinaCaida, AWorkstationKilledWhileSavingLeavesTheDeclarationAllBeforeOrAllAfter) {
    if (const std::string why = testsupport::ServerUnavailable(); !why.empty()) GTEST_SKIP() << why;
    constexpr int kMuertes = 48;
    testsupport::ScriptedHost host;
    Puesto puesto(DbEngine::Server);
    // The road up to the general budget: the declaration has its cover, two items with
    // their concepts, its packages and its liquidation.
    for (const PasoForma& p : Guion()) host.OnModal(p.forma, p.accion);
    ASSERT_NO_FATAL_FAILURE(Recorre("budget"));
    host.ClearScript();
    const ado::ConnectionPtr conn = puesto.tdb.ConnPtr(), vigia = puesto.tdb.OpenSecond();
    const std::vector<std::string> todas = TablasDe(conn);
    const Foto antes = Fotografia(conn, todas);

    std::optional<Foto> alSubir, despues;  // when the cover is sent, and at the end
    std::vector<std::string> escritas;     // the tables the save writes
    std::map<std::string, int> vistas;     // the states found after the kills
    int muertes = 0, intentos = 0;         // the kills that came before the end, of those sent
    int enTransaccion = 0;                 // kills while the save's transaction had written
    std::chrono::steady_clock::duration dura{};  // the save's, once whole
    std::string mezcla;
    const unsigned semilla = std::random_device{}();
    std::mt19937 azar(semilla);
    host.Answer(forms::Answer::Yes);  // the valid cover is to be changed
    host.OnModal("FCaratula", [&](forms::Form& f) {
        auto& c = static_cast<FCaratula&>(f);
        // The freight is changed (it is prorated over the items); OK saves it in a fork of
        // this workstation, on a database connection of its own, made beforehand. The fork
        // is this workstation: its connection holds no identifier (the parent holds it).
        EXPECT_TRUE(Escribe(c.AcMddtfle, "150"));
        std::string texto = Globales::DataBase().GetSConnectAdo("", "", "", "");
        texto.erase(texto.rfind("WSID="));
        const auto guardador = [&c, texto] {
            return std::make_unique<Child>([&c, texto](Child& yo) {
                auto propia = std::make_shared<CDataBase>();
                propia->SetOperDate(Globales::DataBase().OperDate());
                if (!propia->OpenDB(texto)) return;
                Globales::SetDataBase(propia);  // the parent's connection is left alone
                ado::RecordsetPtr rs;
                propia->GetRs("SELECT pg_backend_pid()", rs);
                yo.Send(rs->Fields()[0L].Value().ToString());
                if (yo.Receive(kMinuto) != "guarda") return;
                c.BOk.UserClick();
                yo.Send(c.Visible() ? "abierta" : "guardada");
            });
        };
        // Once whole, its states taken when the cover is sent (its writes committed) and
        // at the end: the tables that differ from before are the ones it writes.
        std::chrono::steady_clock::duration mirando{};
        std::mutex mirada;
        puesto.server.SetWatcher([&](const std::string& l) {
            std::lock_guard<std::mutex> cerrojo(mirada);
            if (alSubir || l.rfind("so_ddt_c:", 0) != 0) return;
            const auto t = std::chrono::steady_clock::now();
            alSubir = Fotografia(vigia, todas);
            mirando = std::chrono::steady_clock::now() - t;
        });
        {
            auto hijo = guardador();
            ASSERT_FALSE(hijo->Receive(kMinuto).empty());
            const auto t0 = std::chrono::steady_clock::now();
            hijo->Send("guarda");
            ASSERT_EQ(hijo->Receive(kMinuto), "guardada");
            ASSERT_EQ(hijo->Wait(), 0);
            std::lock_guard<std::mutex> cerrojo(mirada);
            dura = std::chrono::steady_clock::now() - t0 - mirando;
        }
        puesto.server.SetWatcher(nullptr);
        ASSERT_TRUE(alSubir);
        despues = Fotografia(conn, todas);
        escritas = Distintas(antes, *despues);
        for (const std::string& t : Distintas(antes, *alSubir))
            if (std::find(escritas.begin(), escritas.end(), t) == escritas.end())
                escritas.push_back(t);
        EXPECT_EQ(conn->Execute("SELECT MDDTFLE FROM DDT")->Fields()[0L].Value().ToString(), "150");
        Restaura(conn, antes, *despues);
        ASSERT_TRUE(Iguales(antes, Fotografia(conn, todas)));

        // The kills: each at a moment of the save, the next fork connecting meanwhile. A
        // save that ended before its kill was quicker than the first: on a busy machine
        // saves take unevenly long, so the moments are drawn from a span that shrinks at
        // each such save and grows a little at each kill, up to four times the first save
        // (on two busy cores the saves with a fork connecting beside them take longer
        // than the first, and a span held to it would never reach their commit). The span
        // is cut into as many slices as there are kills, taken in a shuffled order, each
        // until a kill lands in it: the kills cover the whole save evenly instead of
        // falling again and again on the same moments.
        long long span = dura.count();
        std::vector<int> franjas(kMuertes);
        std::iota(franjas.begin(), franjas.end(), 0);
        std::shuffle(franjas.begin(), franjas.end(), azar);
        auto siguiente = guardador();
        for (; muertes < kMuertes && intentos < 5 * kMuertes; ++intentos) {
            auto hijo = std::move(siguiente);
            const std::string sesion = hijo->Receive(kMinuto);
            ASSERT_FALSE(sesion.empty());
            siguiente = guardador();
            hijo->Send("guarda");
            std::uniform_int_distribution<long long> momento(
                span * franjas[muertes] / kMuertes, span * (franjas[muertes] + 1) / kMuertes);
            std::this_thread::sleep_for(std::chrono::steady_clock::duration(momento(azar)));
            // Stopped first, so that its session shows where the kill comes.
            hijo->Stop();
            enTransaccion +=
                conn->Execute("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = " + sesion +
                              " AND backend_xid IS NOT NULL")
                    ->Fields()[0L]
                    .Value()
                    .ToLong();
            hijo->Kill();
            if (hijo->Wait() == 128 + SIGKILL) {
                ++muertes;
                span = std::min<long long>(4 * dura.count(), span + span / 16);
            } else {
                span -= span / 4;
            }
            EsperaSesion(conn, std::stol(sesion));
            Foto ahora;
            for (const std::string& t : escritas) ahora[t] = Fotografia(conn, {t})[t];
            const char* estado = Iguales(ahora, antes)      ? "before"
                                 : Iguales(ahora, *alSubir) ? "written"
                                 : Iguales(ahora, *despues) ? "after"
                                                            : "mixed";
            ++vistas[estado];
            if (std::string(estado) == "mixed" && mezcla.empty())
                for (const std::string& t : Distintas(ahora, antes)) mezcla += " " + t;
            if (!Iguales(ahora, antes)) Restaura(conn, antes, ahora);
        }
        c.BCancel.UserClick();
    });
    const auto inicio = std::chrono::steady_clock::now();
    FMain::Principal().Comando("mnuModif");
    SCOPED_TRACE("seed " + std::to_string(semilla));
    std::string tablas;
    for (const std::string& e : escritas) tablas += " " + e;
    const auto ms = [](std::chrono::steady_clock::duration d) {
        return static_cast<long long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
    };
    std::printf(
        "the save (%lld ms) writes%s; %d kills of %d: before %d (in its transaction %d), "
        "written %d, after %d, mixed %d; %lld ms\n",
        ms(dura), tablas.c_str(), muertes, intentos, vistas["before"], enTransaccion,
        vistas["written"], vistas["after"], vistas["mixed"],
        ms(std::chrono::steady_clock::now() - inicio));
    EXPECT_EQ(vistas["mixed"], 0) << "first mixed state, the tables that differ from before:"
                                  << mezcla;
    // The kills reached the save's transaction, and some came after its commit.
    EXPECT_GT(enTransaccion, 0);
    EXPECT_GT(vistas["written"] + vistas["after"], 0);
    EXPECT_EQ(muertes, kMuertes);
    host.ClearScript();
}

}  // namespace
