// The declaration a workstation has open after its hold on the database server was taken
// again (its sessions ended, as a restarted server or a cut network ends them): taken by
// another workstation that is connected, its next write is refused with the holder's box
// and the declaration ends; taken by nobody, or by one that is gone, the write goes on
// and the mark is this workstation's.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ado/wait.h"
#include "core/BCompartido.h"
#include "core/FMain.h"
#include "core/Globales.h"
#include "core/MarcaPropia.h"
#include "core/later/FItem.h"
#include "core/testing/apartado.h"
#include "core/testing/puesto.h"
#include "rt/error.h"
#include "testsupport/pg_server.h"
#include "testsupport/process.h"

namespace {

namespace proc = testsupport::process;

constexpr const char* kX = "24001IC04000777X";
constexpr const char* kOtro = "TK-OTRO";

class MarcaPropiaBase : public iniciotest::Puesto {
  protected:
    using Puesto::Puesto;
    void SetUp() override {
        Puesto::SetUp();
        if (!tdb.OnServer()) GTEST_SKIP() << "the file is one workstation's: no hold to lose";
        MarcaPropia::Instala();
        AbreBase("15/03/2024");
        FMain::Principal().Show();
        Declaracion("1", kX, "1", iniciotest::kTekalId);
        // Taken by this workstation and open.
        MarcaPropia::Cerca(kX);
        Globales::gIddt = kX;
        Globales::gTipoDest = "IC04";
    }
    void TearDown() override {
        otro_.reset();
        MarcaPropia::Quita();
        Puesto::TearDown();
    }

    // Every session of the database ended, as a restarted server ends them.
    static void TerminaSesiones() {
        testsupport::SharedPgServer().Admin(
            "SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE datname = "
            "'TekalSQL' AND pid <> pg_backend_pid()");
    }
    // This workstation away (every session of it ended, the server letting no session in
    // meanwhile, as a cut network keeps it out): another workstation, connected as kOtro,
    // finds it gone and writes `marca` over the declaration's mark, as its take does (then
    // deletes it, `borra`), and stays connected; then the server lets sessions in again.
    void OtroMarca(const rt::Variant& marca, bool borra = false) {
        coretest::Apartado apartado;
        const std::string texto = tdb.ConnText() + "WSID=" + kOtro + ";";
        otro_ = std::make_unique<proc::Child>([texto, marca, borra](proc::Child& yo) {
            MarcaPropia::Quita();  // another workstation: nothing of this one's declaration
            auto c = ado::Connection::Create();
            c->Open(texto);
            yo.Send("conectado");
            if (yo.Receive() != "toma") return;
            if (c->WorkstationConnected(iniciotest::kTekalId)) {
                yo.Send("the first workstation is still connected");
                return;
            }
            auto cmd = std::string("UPDATE DDT SET CDDTTEKALID = ") +
                       (marca.IsNull() ? "NULL" : "'" + marca.ToString() + "'") +
                       " WHERE IDDTEXT = '" + kX + "'";
            c->Execute(cmd, nullptr, ado::adCmdText | ado::adExecuteNoRecords);
            if (borra)
                c->Execute(std::string("DELETE FROM DDT WHERE IDDTEXT = '") + kX + "'", nullptr,
                           ado::adCmdText | ado::adExecuteNoRecords);
            yo.HaltAt("marcada");
        });
        ASSERT_EQ(otro_->Receive(), "conectado");
        apartado.Aparta();
        otro_->Send("toma");
        const std::string hecho = otro_->Receive();
        apartado.Vuelve();
        ASSERT_EQ(hecho, "marcada");
    }
    void OtroSeVa() {
        otro_->Kill();
        otro_->Wait();
        otro_.reset();
        bool ahi = true;
        for (int i = 0; i < 100 && ahi; ++i) {
            ahi = tdb.Conn().WorkstationConnected(kOtro);
            if (ahi) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_FALSE(ahi);
    }

    // "Ingresar ítem" as an item's write of the declaration: three writes of its stage; the
    // first two refusals are kept (and the round trips of the second), the third escapes.
    struct Escritura {
        std::vector<std::string> rechazos;
        uint64_t idasDelSegundo = 0;
    };
    Escritura EscribeUnItem() {
        Escritura e;
        Instala(later::FItem::InitForm, [this, &e](int16_t) {
            auto escribe = [this](const char* etapa) {
                db->ExecuteSQL("UPDATE DDT SET CDDTETA = ? WHERE IDDTEXT = ?",
                               {rt::Variant(etapa), rt::Variant(kX)});
            };
            for (const char* etapa : {"2", "3"}) {
                const uint64_t antes = ado::RoundTrips();
                try {
                    escribe(etapa);
                } catch (const rt::Error& error) {
                    e.rechazos.push_back(error.Description());
                }
                e.idasDelSegundo = ado::RoundTrips() - antes;
            }
            escribe("4");
        });
        forms::Menu* item = FMain::Principal().FindMenu("MnuIngItem");
        for (forms::Menu* m = item; m; m = m->Parent()) m->SetEnabled(true);
        EXPECT_TRUE(item->UserClick());
        return e;
    }

    std::unique_ptr<proc::Child> otro_;
};

class MarcaPropiaTest : public testsupport::OnEngine<MarcaPropiaBase> {};

TEST_P(MarcaPropiaTest, TakenByAConnectedWorkstationTheNextWriteIsRefusedAndTheDeclarationEnds) {
    ASSERT_NO_FATAL_FAILURE(OtroMarca(kOtro));
    const Escritura e = EscribeUnItem();
    const std::string holder = std::string("La Destinación: ") + kX +
                               " está siendo utilizada por otro usuario\r\nTekalID: TK-OTRO\r\n"
                               "El puesto TK-OTRO la tiene abierta en este momento.";
    // Refused from the first write on, the later ones at once; nothing was written.
    ASSERT_EQ(e.rechazos.size(), 2u);
    for (const std::string& rechazo : e.rechazos)
        EXPECT_NE(rechazo.find(holder), std::string::npos) << rechazo;
    EXPECT_EQ(e.idasDelSegundo, 0u);
    EXPECT_EQ(tdb.Scalar("SELECT CDDTETA FROM DDT WHERE IDDTEXT = ?", {kX}).ToString(), "1");
    EXPECT_EQ(Titular(kX).ToString(), kOtro);
    // The holder's box, once, and no declaration open: the connected menus.
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.Boxes()[0].prompt, holder);
    EXPECT_EQ(host.Boxes()[0].title, "VOR");
    EXPECT_TRUE(Globales::gIddt.empty());
    EXPECT_TRUE(Globales::gTipoDest.empty());
    EXPECT_TRUE(FMain::Principal().FindMenu("MnuIng")->Enabled());
    EXPECT_FALSE(FMain::Principal().FindMenu("MnuTerminar")->Enabled());
    EXPECT_TRUE(MarcaPropia::Titular().empty());
    // The program goes on with the database: reading and writing what is not the declaration.
    EXPECT_NO_THROW(db->ExecuteSQL("UPDATE DDT SET CDDTETA = CDDTETA WHERE IDDTEXT = 'NINGUNA'"));
    EXPECT_EQ(Titular(kX).ToString(), kOtro);
}

// A box a routine builds from the refusal ("70 - " and the description the layers wrapped
// it in) shows the holder's words alone, once, and the declaration ends.
TEST_P(MarcaPropiaTest, ABoxBuiltFromTheRefusalShowsTheHoldersWordsAloneOnce) {
    ASSERT_NO_FATAL_FAILURE(OtroMarca(kOtro));
    std::string rechazo;
    try {
        db->ExecuteSQL("UPDATE DDT SET CDDTETA = '2' WHERE IDDTEXT = ?", {rt::Variant(kX)});
    } catch (const rt::Error& e) {
        rechazo = std::to_string(e.Number()) + " - " + e.Description();
    }
    ASSERT_FALSE(rechazo.empty());
    const std::string holder = std::string("La Destinación: ") + kX +
                               " está siendo utilizada por otro usuario\r\nTekalID: TK-OTRO\r\n"
                               "El puesto TK-OTRO la tiene abierta en este momento.";
    ASSERT_NE(rechazo, holder);  // wrapped on its way up
    forms::MsgBox(rechazo, forms::mb::Critical, "VOR");
    forms::MsgBox(rechazo, forms::mb::Critical, "Sistema Informático Novra - Error");
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.Boxes()[0].prompt, holder);
    EXPECT_EQ(host.Boxes()[0].title, "VOR");
    EXPECT_TRUE(Globales::gIddt.empty());
    EXPECT_FALSE(FMain::Principal().FindMenu("MnuTerminar")->Enabled());
}

// Nobody took it: the write goes on and the declaration is still this workstation's.
TEST_P(MarcaPropiaTest, NotTakenTheWriteGoesOnUnderThisOnesMark) {
    TerminaSesiones();
    const Escritura e = EscribeUnItem();
    EXPECT_TRUE(e.rechazos.empty());
    EXPECT_EQ(tdb.Scalar("SELECT CDDTETA FROM DDT WHERE IDDTEXT = ?", {kX}).ToString(), "4");
    EXPECT_EQ(Titular(kX).ToString(), iniciotest::kTekalId);
    EXPECT_EQ(Globales::gIddt, kX);
    EXPECT_TRUE(host.Boxes().empty());
}

// Taken meanwhile by one that is gone now, released by it, or deleted: the declaration is no
// longer this workstation's, so nothing more is written to it and it ends with one box.
TEST_P(MarcaPropiaTest, TakenByOneThatIsGoneReleasedOrDeletedMeanwhileTheDeclarationEnds) {
    struct Caso {
        const char* nombre;
        rt::Variant marca;  // what the other workstation leaves in the mark
        bool seVa, borra;
    } casos[] = {
        {"taken by one that is gone", rt::Variant(kOtro), true, false},
        {"taken and released", rt::Variant(rt::Null), false, false},
        {"deleted", rt::Variant(kOtro), false, true},
    };
    const std::string caja = std::string("La Destinación: ") + kX +
                             " fue tomada o borrada por otro puesto mientras tanto: este puesto "
                             "ya no la tiene.";
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (tdb.Scalar("SELECT COUNT(*) FROM DDT WHERE IDDTEXT = ?", {kX}).ToInt64() == 0)
            Declaracion("1", kX, "1", iniciotest::kTekalId);
        tdb.Exec("UPDATE DDT SET CDDTETA = '1', CDDTTEKALID = ? WHERE IDDTEXT = ?",
                 {rt::Variant(iniciotest::kTekalId), rt::Variant(kX)});
        MarcaPropia::Cerca(kX);
        Globales::gIddt = kX;
        host.ClearRecord();
        ASSERT_NO_FATAL_FAILURE(OtroMarca(c.marca, c.borra));
        if (c.seVa) OtroSeVa();
        const Escritura e = EscribeUnItem();
        ASSERT_EQ(e.rechazos.size(), 2u);
        for (const std::string& rechazo : e.rechazos)
            EXPECT_NE(rechazo.find(caja), std::string::npos) << rechazo;
        if (!c.borra)
            EXPECT_EQ(tdb.Scalar("SELECT CDDTETA FROM DDT WHERE IDDTEXT = ?", {kX}).ToString(),
                      "1");
        ASSERT_EQ(host.Boxes().size(), 1u);
        EXPECT_EQ(host.Boxes()[0].prompt, caja);
        EXPECT_TRUE(Globales::gIddt.empty());
        EXPECT_FALSE(FMain::Principal().FindMenu("MnuTerminar")->Enabled());
        EXPECT_FALSE(MarcaPropia::Perdida());
        if (otro_) OtroSeVa();
    }
}

// Another declaration this workstation opens inside a gesture while X is open (the
// retrieval of "Generar archivos", also from the post-shipment form of X loaded; a retrieval
// inside another opening): its fence is its own. While it lasts and once it ended, another
// workstation that took X while this one was away gets nothing of this one's writes: refused with
// the holder's box, once, the declaration ended. Before, the opening's fence took X's place and its
// end left none.
TEST_P(MarcaPropiaTest, AnOpeningInsideAGestureLeavesTheDeclarationOpenFenced) {
    constexpr const char* kZ = "24001IC04000888Z";
    constexpr const char* kW = "24001IC04000999W";
    struct Caso {
        const char* nombre;
        bool durante;  // X taken and written while the openings last
        bool anidada;  // a retrieval of W inside the opening of Z
        bool cargada;  // X open by a load of its own, as the post-shipment's
    } casos[] = {
        {"after the opening", false, false, false},
        {"after a nested opening", false, true, false},
        {"during the opening", true, false, false},
        {"during a nested opening", true, true, false},
        {"after the opening, X loaded", false, false, true},
    };
    const std::string holder = std::string("La Destinación: ") + kX +
                               " está siendo utilizada por otro usuario\r\nTekalID: TK-OTRO\r\n"
                               "El puesto TK-OTRO la tiene abierta en este momento.";
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        MarcaPropia::Descerca(kX);  // the rows made again unfenced
        tdb.Exec("DELETE FROM DDT");
        for (const auto& [iddt, iddtext] : {std::pair{"1", kX}, {"2", kZ}, {"3", kW}})
            Declaracion(iddt, iddtext, "1", iniciotest::kTekalId);
        if (c.cargada) {
            MarcaPropia::Apertura carga(kX);
            MarcaPropia::Escrita(kX);
            Globales::gIddt = kX;
        } else {
            MarcaPropia::Cerca(kX);
            Globales::gIddt = kX;
        }
        host.ClearRecord();
        Escritura e;
        {
            std::optional<MarcaPropia::Apertura> z(std::in_place, kZ), w;
            MarcaPropia::Escrita(kZ);  // its retrieved copy committed
            if (c.anidada) {
                w.emplace(kW);
                MarcaPropia::Escrita(kW);
                if (!c.durante) w.reset();
            }
            if (c.durante) {
                ASSERT_NO_FATAL_FAILURE(OtroMarca(kOtro));
                e = EscribeUnItem();
            }
        }
        if (!c.durante) {
            ASSERT_NO_FATAL_FAILURE(OtroMarca(kOtro));
            e = EscribeUnItem();
        }
        ASSERT_EQ(e.rechazos.size(), 2u);
        for (const std::string& rechazo : e.rechazos)
            EXPECT_NE(rechazo.find(holder), std::string::npos) << rechazo;
        EXPECT_EQ(tdb.Scalar("SELECT CDDTETA FROM DDT WHERE IDDTEXT = ?", {kX}).ToString(), "1");
        EXPECT_EQ(Titular(kX).ToString(), kOtro);
        ASSERT_EQ(host.Boxes().size(), 1u);
        EXPECT_EQ(host.Boxes()[0].prompt, holder);
        EXPECT_TRUE(Globales::gIddt.empty());
        EXPECT_FALSE(MarcaPropia::Perdida());
        OtroSeVa();
    }
}

// The hold's session ended alone (killed on the server, or by the server's idleness time-out
// at a second), with this workstation busy writing the declaration or idle: the hold is
// taken again at once, so another workstation that takes a gone holder's declarations
// never finds this one gone; and were it to take the declaration all the same, no write of
// this one would land after its take.
TEST_P(MarcaPropiaTest, AHoldThatEndsAloneNeverLetsAnotherWorkstationWriteUnderThisOnesWrites) {
    auto& server = testsupport::SharedPgServer();
    const std::string enLaBase = "datname = 'TekalSQL' AND pid <> pg_backend_pid()";
    struct Caso {
        const char* nombre;
        bool ocupado, porInactividad;
    } casos[] = {
        {"busy, the hold killed", true, false},
        {"idle, the hold killed", false, false},
        {"busy, the server's idleness time-out", true, true},
        {"idle, the server's idleness time-out", false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.porInactividad) {
            server.Admin("ALTER DATABASE \"TekalSQL\" SET idle_session_timeout = '1s'");
            TerminaSesiones();  // the sessions made again under the time-out
            db->ExecuteSQL("UPDATE DDT SET CDDTETA = '1' WHERE IDDTEXT = ?", {rt::Variant(kX)});
        }
        const std::string texto = tdb.ConnText() + "WSID=" + kOtro + ";";
        // The other workstation: takes the declaration as soon as this one is not connected
        // (as a take of a gone holder's declaration does), for three seconds at most; says
        // the stage it found under its lock, or that it never could.
        proc::Child otro([texto](proc::Child& yo) {
            MarcaPropia::Quita();
            auto c = ado::Connection::Create();
            c->Open(texto);
            yo.Send("conectado");
            const auto hasta = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while (std::chrono::steady_clock::now() < hasta) {
                if (!c->WorkstationConnected(iniciotest::kTekalId)) {
                    c->BeginTrans();
                    auto rs = c->Execute(std::string("SELECT CDDTETA FROM DDT WITH (UPDLOCK) "
                                                     "WHERE IDDTEXT = '") +
                                         kX + "'");
                    const std::string etapa = rs->Value("CDDTETA").ToString();
                    rs->Close();
                    c->Execute(std::string("UPDATE DDT SET CDDTTEKALID = '") + kOtro +
                                   "' WHERE IDDTEXT = '" + kX + "'",
                               nullptr, ado::adCmdText | ado::adExecuteNoRecords);
                    c->CommitTrans();
                    yo.Send("tomada " + etapa);
                    yo.HaltAt("fin");
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            yo.Send("nunca");
            yo.HaltAt("fin");
        });
        ASSERT_EQ(otro.Receive(), "conectado");
        // The hold's session ends; busy, this workstation writes all along.
        if (!c.porInactividad)
            server.Admin(
                "SELECT count(pg_terminate_backend(pid, 10000)) FROM pg_stat_activity "
                "WHERE application_name LIKE 'Tekal workstation %' AND pid NOT IN (SELECT "
                "pid FROM pg_stat_activity WHERE application_name LIKE 'Tekal workstation %' "
                "AND backend_start = (SELECT max(backend_start) FROM pg_stat_activity "
                "WHERE application_name LIKE 'Tekal workstation %' AND " +
                enLaBase + ")) AND " + enLaBase);
        int rechazos = 0;
        const auto hasta = std::chrono::steady_clock::now() + std::chrono::milliseconds(1600);
        for (int n = 1; std::chrono::steady_clock::now() < hasta; ++n) {
            if (!c.ocupado) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1600));
                n = 1;
            }
            try {
                db->ExecuteSQL("UPDATE DDT SET CDDTETA = ? WHERE IDDTEXT = ?",
                               {rt::Variant(std::to_string(n % 10)), rt::Variant(kX)});
            } catch (const rt::Error&) {
                ++rechazos;
            }
            if (c.ocupado) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const std::string tomada = otro.Receive(std::chrono::seconds(5));
        const std::string final =
            tdb.Scalar("SELECT CDDTETA FROM DDT WHERE IDDTEXT = ?", {kX}).ToString();
        // Found gone only in the moment before the hold was there again: then the writes
        // stopped at its take.
        ASSERT_TRUE(tomada == "nunca" || tomada.rfind("tomada ", 0) == 0) << tomada;
        if (tomada != "nunca") {
            EXPECT_EQ(final, tomada.substr(7)) << "a write landed after the other's take";
            EXPECT_GT(rechazos, 0);
        } else {
            EXPECT_EQ(rechazos, 0);
            EXPECT_EQ(Titular(kX).ToString(), iniciotest::kTekalId);
        }
        if (c.porInactividad)
            server.Admin("ALTER DATABASE \"TekalSQL\" RESET idle_session_timeout");
        // The declaration this workstation's again for the next case.
        Globales::gIddt.clear();
        MarcaPropia::Olvida();
        tdb.Exec("UPDATE DDT SET CDDTETA = '1', CDDTTEKALID = ? WHERE IDDTEXT = ?",
                 {rt::Variant(iniciotest::kTekalId), rt::Variant(kX)});
        Globales::gIddt = kX;
        MarcaPropia::Cerca(kX);
    }
}

TEKAL_ON_BOTH_ENGINES(MarcaPropiaTest);

}  // namespace
