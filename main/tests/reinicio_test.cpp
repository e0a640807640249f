// The road's workstation (A) in the post-shipment form, an officialised declaration X loaded
// (its copy under A's mark), when every session of A ends at once (the office's database
// server restarted, or A's sessions that hold its identifier ended three times in a row) and
// A stays away a moment (its takes of the identifier failing, as where its network stalls):
// copies of A's identifier, started every 50 ms from before, never start, so none runs the
// start's clean-up over X; once A is back its next write in the form is stored. Without the
// identifier's lease (and, after a restart, the guard after the server's start) the first
// copy deleted X and A's write was told X was taken.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "ado/connection.h"
#include "core/MarcaPropia.h"
#include "postshipment/FPostCar.h"
#include "postshipment/FPostItem.h"
#include "server_wait.h"  // the data layer's fault point for a take of the hold
#include "tests/guion.h"
#include "testsupport/customs_postembarque_nrec.h"
#include "testsupport/customs_reimpresion.h"
#include "testsupport/pg_server.h"
#include "testsupport/process.h"
#include "testsupport/scripted_host.h"
#include "testsupport/test_database.h"

namespace {

using namespace caminotest;
namespace proc = testsupport::process;
using Reloj = std::chrono::steady_clock;

// In a child: copies of the identifier (opens of `texto`) started every 50 ms until the test
// says "fin", each that opens running the start's clean-up as the program's start does (its
// finished declarations deleted, then its marks cleared); tells "lista", then at each word of
// the test how many opened so far, how many the server refused for the identifier, and the
// last other refusal.
std::unique_ptr<proc::Child> Copias(const std::string& texto, const std::string& id) {
    return std::make_unique<proc::Child>([texto, id](proc::Child& yo) {
        MarcaPropia::Quita();  // another start: nothing of A's declaration
        int abiertas = 0, negadas = 0;
        std::string otra;
        yo.Send("lista");
        for (auto siguiente = Reloj::now();; std::this_thread::sleep_until(siguiente)) {
            if (const std::string palabra = yo.Receive(std::chrono::milliseconds(0));
                !palabra.empty()) {
                yo.Send(std::to_string(abiertas) + " opened, " + std::to_string(negadas) +
                        " refused" + (otra.empty() ? "" : "; " + otra));
                if (palabra == "fin") return;
            }
            siguiente += std::chrono::milliseconds(50);
            auto c = ado::Connection::Create();
            try {
                c->Open(texto);
            } catch (const rt::Error& e) {
                if (e.Description().find("is in use by another workstation") != std::string::npos)
                    ++negadas;
                else
                    otra = e.Description();
                continue;
            }
            ++abiertas;
            for (const char* sql : {"DELETE FROM DDT WHERE CDDTETA IS NOT NULL AND CDDTTEKALID = ?",
                                    "UPDATE DDT SET CDDTTEKALID = NULL WHERE CDDTTEKALID = ?"})
                testsupport::Ejecuta(c, sql, {rt::Variant(id)});
        }
    });
}

// How many copies a tally of Copias says were refused.
int Negadas(const std::string& cuenta) {
    const std::size_t coma = cuenta.find(", ");
    return coma == std::string::npos ? -1 : std::atoi(cuenta.c_str() + coma + 2);
}

class Reinicio : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const std::string why = testsupport::ServerUnavailable(); !why.empty())
            GTEST_SKIP() << why;
        puesto.emplace(testsupport::DbEngine::Server);
        for (const PasoForma& p : Guion())
            if (p.paso == "logon") host.OnModal(p.forma, p.accion);
        ASSERT_NO_FATAL_FAILURE(Recorre("logon"));
        host.ClearScript();
        host.ClearRecord();
    }
    void TearDown() override {
        ado::detail::SetTakeProbe(nullptr);
        host.ClearScript();
    }
    // X's rows as the workstation holds them: its cover's count, mark and freight, its items.
    std::string Filas(const std::string& iddtext) {
        std::string filas;
        for (const char* sql :
             {"SELECT COUNT(*) FROM DDT WHERE IDDTEXT = ?",
              "SELECT CDDTTEKALID FROM DDT WHERE IDDTEXT = ?",
              "SELECT MDDTFLE FROM DDT WHERE IDDTEXT = ?",
              "SELECT COUNT(*) FROM ART WHERE IDDT IN (SELECT IDDT FROM DDT WHERE IDDTEXT = ?)"}) {
            const rt::Variant v = puesto->tdb.Scalar(sql, {iddtext});
            filas += (v.IsNull() || v.IsEmpty() ? std::string("NULL") : v.ToString()) + "|";
        }
        return filas;
    }

    testsupport::ScriptedHost host;
    std::optional<Puesto> puesto;
};

// Copies of A's identifier started every 50 ms meanwhile, from before its sessions end (each
// that opens running the start's clean-up), then A's next write in the form: the server
// restarted, or A's sessions that hold its identifier ended three times in a row.
TEST_F(Reinicio, ThePostShipmentsDeclarationStaysItsOwnWhileTheWorkstationComesBack) {
    const std::string x =
        std::string("26001EC01000555") + Catalogo::LetraControl("26001EC01000555");
    testsupport::Reimpresiones nrec(puesto->server);
    nrec.Agrega(testsupport::postembarque::Exportacion(x, "SRVEXP0000000555"));
    const std::string copia = puesto->tdb.ConnText() + "WSID=" + kTekalId + ";";
    // A away: every take of its hold fails. The copies' forks keep it as it was at the fork,
    // false: their takes go on.
    std::atomic<bool> fuera{false};
    ado::detail::SetTakeProbe([&fuera](bool) { return fuera.load(); });
    auto& server = testsupport::SharedPgServer();
    const struct {
        const char* nombre;
        bool fueraAntes;  // away before its sessions end, else right after
        std::function<void()> fin;
        const char* flete;  // what the broker types once back
    } casos[] = {
        {"the server restarted", true, [&] { server.Restart(); }, "200"},
        {"its sessions ended three times in a row", false,
         [&] {
             for (int i = 0; i < 3; ++i) server.EndLockHolders();
         },
         "300"},
    };
    int hechos = 0;
    host.OnModal("FPostCar", [&](forms::Form& w) {
        auto& c = static_cast<FPostCar&>(w);
        c.AcIddtext.SetFocus();
        c.UserType(x);
        c.FocusNext();
        ASSERT_EQ(Globales::gIddt, x) << Junta(host.BoxTexts());
        ASSERT_EQ(Filas(x), std::string("1|") + kTekalId + "|100|2|");
        for (const auto& caso : casos) {
            SCOPED_TRACE(caso.nombre);
            const std::string antes = Filas(x);
            auto copias = Copias(copia, kTekalId);
            ASSERT_EQ(copias->Receive(), "lista");
            if (caso.fueraAntes) fuera = true;
            caso.fin();
            fuera = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            copias->Send("cuenta");
            const std::string mientras = copias->Receive();
            fuera = false;
            // Refused more than once while A was away, however slow the machine; none
            // opened, so none ran its clean-up over X.
            EXPECT_EQ(mientras.substr(0, 9), "0 opened,") << mientras;
            EXPECT_GE(Negadas(mientras), 2) << mientras;
            EXPECT_EQ(Filas(x), antes);
            // Back: the freight changed and "&Items", which writes it on the cover and the
            // items; no box but the item form's reminder as it opens, nothing told taken.
            host.ClearRecord();
            c.dqnMddtFle.SetFocus();
            c.dqnMddtFle.SetText(caso.flete);
            c.FocusNext();
            host.OnModal("FPostItem",
                         [](forms::Form& f) { static_cast<FPostItem&>(f).BCancelar.UserClick(); });
            c.BItem.UserClick();
            EXPECT_EQ(Filas(x), std::string("1|") + kTekalId + "|" + caso.flete + "|2|");
            EXPECT_EQ(host.BoxTexts(), std::vector<std::string>{"Sistema Novra|Recuerde ajustar "
                                                                "las cancelaciones en caso de "
                                                                "corresponder"});
            copias->Send("fin");
            const std::string todas = copias->Receive();
            EXPECT_EQ(todas.substr(0, 9), "0 opened,") << todas;
            ++hechos;
        }
        c.BCancel.UserClick();
    });
    FMain::Principal().UserKeyDown('P', forms::shift::Ctrl);
    host.ClearScript();
    EXPECT_EQ(hechos, 2) << Junta(host.BoxTexts());
}

}  // namespace
