// Declaration locks: taking one, releasing this installation's, a mark that keeps another
// workstation out only while its holder is connected, and two workstations on one database.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "core/BCompartido.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/MarcaPropia.h"
#include "core/later/Farlo.h"
#include "core/testing/core_db.h"
#include "core/testing/instalaciones.h"
#include "declaration/BCompartido.h"
#include "declaration/ConversionComun.h"
#include "testsupport/otro_puesto.h"
#include "testsupport/process.h"
#include "testsupport/scripted_host.h"

namespace {

const char* const kIdBloqueos = "24001IC04000001@";

class BloqueosBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        CoreDb::SetUp();
        inst.Instala(later::Farlo::TekalId, [] { return std::string("TK01"); });
        tdb.Insert("DDT", {{"IDDT", kIdBloqueos}, {"IDDTEXT", kIdBloqueos}});
    }
    // Another connection writes `sql` in a transaction it commits 300 ms later.
    std::future<void> EscribeYConfirmaLuego(const char* sql) {
        auto segunda = tdb.OpenSecond();
        segunda->BeginTrans();
        segunda->Execute(sql);
        return std::async(std::launch::async, [segunda] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            segunda->CommitTrans();
        });
    }
    rt::Variant Marca() {
        return tdb.Scalar("SELECT CDDTTEKALID FROM DDT WHERE IDDTEXT = ?", {kIdBloqueos});
    }
    coretest::Instalaciones inst;
    testsupport::ScriptedHost host;
};

class Bloqueos : public testsupport::OnEngine<BloqueosBase> {};

TEST_P(Bloqueos, LockDDTTakesAFreeDeclarationAndKeepsItsOwn) {
    std::string titular = "sin cambio";
    EXPECT_TRUE(BCompartido::LockDDT(kIdBloqueos, "TK01", titular));
    EXPECT_EQ(Marca().ToString(), "TK01");
    EXPECT_TRUE(BCompartido::LockDDT(kIdBloqueos, "TK01", titular));
    EXPECT_EQ(Marca().ToString(), "TK01");
    EXPECT_EQ(titular, "sin cambio");
    EXPECT_FALSE(db->EnTransaccion());
}

// A declaration that is not there is never held: the take is refused naming no holder.
TEST_P(Bloqueos, LockDDTOfAMissingDeclarationIsRefusedNamingNoHolderAndWritesNothing) {
    std::string titular = "sin cambio";
    EXPECT_FALSE(BCompartido::LockDDT("24001IC04999999@", "TK01", titular));
    EXPECT_EQ(titular, "");
    EXPECT_TRUE(Marca().IsNull());
    EXPECT_EQ(tdb.Count("DDT"), 1);
    EXPECT_FALSE(db->EnTransaccion());
}

// The one rule of every route that takes, converts or deletes a declaration: another
// workstation's mark refuses it only while that workstation is connected. On the server a
// holder that is there, frozen too, refuses each (the row unchanged, the box naming it
// and saying it has the declaration open now); once it is killed each goes ahead at once.
// The file is one installation's: a mark under another identifier refuses nothing.
TEST_P(Bloqueos, AMarkRefusesAnotherWorkstationOnlyWhileItsHolderIsConnected) {
    const std::string caja = std::string("La Destinación: ") + kIdBloqueos +
                             " está siendo utilizada por otro usuario\r\nTekalID: TK02\r\n"
                             "El puesto TK02 la tiene abierta en este momento.";
    std::string titular;
    struct Ruta {
        const char* nombre;
        std::function<bool()> pasa;        // true: the route went ahead
        bool muestraCaja;                  // its refusal shows the holder box
        std::function<bool()> hizoLoSuyo;  // what going ahead left
    } rutas[] = {
        {"take (LockDDT)", [&] { return BCompartido::LockDDT(kIdBloqueos, "TK01", titular); },
         false, [&] { return Marca().ToString() == "TK01"; }},
        {"conversion (TomadaPorOtro)", [] { return !conversion::TomadaPorOtro(kIdBloqueos); }, true,
         [&] { return Marca().ToString() == "TK02"; }},
        {"delete (BorraDetallado)", [] { return Catalogo::BorraDetallado(kIdBloqueos, ""); }, true,
         [&] { return tdb.Count("DDT") == 0; }},
    };
    for (const Ruta& r : rutas) {
        SCOPED_TRACE(r.nombre);
        tdb.Exec("DELETE FROM DDT");
        tdb.Insert("DDT",
                   {{"IDDT", kIdBloqueos}, {"IDDTEXT", kIdBloqueos}, {"CDDTTEKALID", "TK02"}});
        host.ClearRecord();
        testsupport::OtroPuesto otro(tdb, "TK02");
        if (tdb.OnServer()) {
            for (const char* estado : {"connected", "frozen"}) {
                SCOPED_TRACE(estado);
                if (std::string(estado) == "frozen") otro.Stop();
                titular.clear();
                host.ClearRecord();
                EXPECT_FALSE(r.pasa());
                EXPECT_EQ(Marca().ToString(), "TK02");
                if (r.muestraCaja) {
                    ASSERT_EQ(host.Boxes().size(), 1u);
                    EXPECT_EQ(host.LastBox().prompt, caja);
                    EXPECT_EQ(host.LastBox().title, "VOR");
                    EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
                } else {
                    EXPECT_EQ(titular, "TK02");
                    EXPECT_TRUE(host.Boxes().empty());
                }
            }
            otro.Kill();
            host.ClearRecord();
        }
        EXPECT_TRUE(r.pasa());
        EXPECT_TRUE(r.hizoLoSuyo());
        EXPECT_TRUE(host.Boxes().empty());
        EXPECT_FALSE(db->EnTransaccion());
    }
}

TEST_P(Bloqueos, LockDDTRaisesWithItsSourceAndRollsBack) {
    tdb.Exec("DROP TABLE DDT");
    std::string titular;
    EXPECT_EQ(coretest::SourceOf([&] { BCompartido::LockDDT(kIdBloqueos, "TK01", titular); }),
              "BCompartido.LockDDT");
    EXPECT_FALSE(db->EnTransaccion());
}

TEST_P(Bloqueos, AFailedWriteOfTheMarkLeavesTheRowFree) {
    tdb.Refuse("falla", "BEFORE UPDATE", "DDT", "", "falla inyectada");
    std::string titular = "sin cambio";
    EXPECT_EQ(coretest::SourceOf([&] { BCompartido::LockDDT(kIdBloqueos, "TK01", titular); }),
              "BCompartido.LockDDT");
    EXPECT_TRUE(Marca().IsNull());
    EXPECT_EQ(titular, "sin cambio");
    EXPECT_FALSE(db->EnTransaccion());
}

TEST_P(Bloqueos, LockDDTInsideACallersTransactionVanishesWithItsRollback) {
    std::string titular;
    {
        CDataBase::Transaccion tx(*db);
        EXPECT_TRUE(BCompartido::LockDDT(kIdBloqueos, "TK01", titular));
        EXPECT_TRUE(db->EnTransaccion());
    }
    EXPECT_TRUE(Marca().IsNull());
}

TEST_P(Bloqueos, UnlockDDTFreesOnlyThisInstallationsMark) {
    tdb.Exec("UPDATE DDT SET CDDTTEKALID = 'TK02'");
    BCompartido::UnlockDDT(kIdBloqueos);
    EXPECT_EQ(Marca().ToString(), "TK02");
    tdb.Exec("UPDATE DDT SET CDDTTEKALID = 'TK01'");
    BCompartido::UnlockDDT(kIdBloqueos);
    EXPECT_TRUE(Marca().IsNull());
}

// Two workstations, each a process with its own connection and identifier. On the server
// the one that took the declaration keeps it from the other while it is connected, and
// only its own release frees it. The file is one installation's: a mark written there
// under another identifier (this installation's own under an identifier of before) keeps
// nothing from it, and the other identifier's release leaves this one's mark.
TEST_P(Bloqueos, TheWorkstationThatTookTheDeclarationKeepsItUntilItReleasesIt) {
    namespace proc = testsupport::process;
    proc::Child otra([](const proc::Child& yo) -> int {
        later::Farlo::TekalId.Install([] { return std::string("TK02"); });
        auto propia = std::make_shared<CDataBase>();
        propia->SetOperDate("30/12/3000");
        if (!propia->OpenDB("")) return 90;
        Globales::SetDataBase(propia);
        std::string titular;
        if (!BCompartido::LockDDT(kIdBloqueos, "TK02", titular)) return 1;
        yo.Send("tomada");
        if (yo.Receive() != "suelta") return 2;
        BCompartido::UnlockDDT(kIdBloqueos);
        yo.HaltAt("suelta");  // still connected
    });
    ASSERT_EQ(otra.Receive(), "tomada");
    EXPECT_EQ(Marca().ToString(), "TK02");
    std::string titular;
    if (tdb.OnServer()) {
        EXPECT_FALSE(BCompartido::LockDDT(kIdBloqueos, "TK01", titular));
        EXPECT_EQ(titular, "TK02");
        BCompartido::UnlockDDT(kIdBloqueos);  // ours to free only
        EXPECT_EQ(Marca().ToString(), "TK02");
        otra.Send("suelta");
        ASSERT_EQ(otra.Receive(), "suelta");
        EXPECT_TRUE(Marca().IsNull());
        EXPECT_TRUE(BCompartido::LockDDT(kIdBloqueos, "TK01", titular));
        EXPECT_EQ(Marca().ToString(), "TK01");
    } else {
        EXPECT_TRUE(BCompartido::LockDDT(kIdBloqueos, "TK01", titular));
        EXPECT_EQ(Marca().ToString(), "TK01");
        otra.Send("suelta");
        ASSERT_EQ(otra.Receive(), "suelta");
        EXPECT_EQ(Marca().ToString(), "TK01");
    }
}

// The other workstation is in the middle of taking the declaration: it holds the write
// lock and has written its mark, not yet committed. The take waits for the commit and reads
// the mark: on the server that of a workstation connected, so refused; on the file this
// installation's, so taken.
TEST_P(Bloqueos, ALockTakenWhileAnotherIsBeingTakenWaitsAndSeesTheOther) {
    testsupport::OtroPuesto otro(tdb, "TK02");
    auto fin = EscribeYConfirmaLuego("UPDATE DDT SET CDDTTEKALID = 'TK02'");
    std::string titular;
    const bool tomada = BCompartido::LockDDT(kIdBloqueos, "TK01", titular);
    fin.get();
    if (tdb.OnServer()) {
        EXPECT_FALSE(tomada);
        EXPECT_EQ(titular, "TK02");
        EXPECT_EQ(Marca().ToString(), "TK02");
    } else {
        EXPECT_TRUE(tomada);
        EXPECT_TRUE(titular.empty());
        EXPECT_EQ(Marca().ToString(), "TK01");
    }
}

// A release while this installation's mark is being written on another connection (the
// same installation on a second workstation, say): it waits for that write and frees it.
TEST_P(Bloqueos, AReleaseWhileTheMarkIsBeingTakenWaitsAndFreesIt) {
    auto fin = EscribeYConfirmaLuego("UPDATE DDT SET CDDTTEKALID = 'TK01'");
    BCompartido::UnlockDDT(kIdBloqueos);  // waited for the commit
    fin.get();
    EXPECT_TRUE(Marca().IsNull());
}

TEKAL_ON_BOTH_ENGINES(Bloqueos);

// The declaration open, this workstation's and fenced, is taken meanwhile by another
// workstation that is connected, or deleted: a take of it again is refused, and leaves it
// fenced as it was, so the next write (an item stored) is refused with the loss's words and
// writes nothing. Before, the take lifted the fence and the item went to the other's
// declaration, or in without one.
class BloqueosEnElServidor : public testsupport::ServerOnly<BloqueosBase> {
  protected:
    void TearDown() override {
        Globales::gIddt.clear();
        MarcaPropia::Quita();
        BloqueosBase::TearDown();
    }
};

TEST_F(BloqueosEnElServidor, ARefusedTakeLeavesTheDeclarationOpenFenced) {
    struct Caso {
        const char* nombre;
        const char* otro;     // what the other workstation did
        const char* titular;  // the holder the take names
        const char* palabras;
    } casos[] = {
        {"taken by a connected workstation", "UPDATE DDT SET CDDTTEKALID = 'TK02'", "TK02",
         " está siendo utilizada por otro usuario\r\nTekalID: TK02"},
        {"deleted", "DELETE FROM DDT", "", " fue tomada o borrada por otro puesto mientras tanto"},
    };
    MarcaPropia::Instala();
    testsupport::OtroPuesto otro(tdb, "TK02");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        tdb.Exec("UPDATE DDT SET CDDTTEKALID = 'TK01'");
        MarcaPropia::Cerca(kIdBloqueos);
        Globales::gIddt = kIdBloqueos;
        tdb.Exec(c.otro);
        std::string titular;
        EXPECT_FALSE(BCompartido::LockDDT(kIdBloqueos, "TK01", titular));
        EXPECT_EQ(titular, c.titular);
        std::string rechazo;
        try {
            db->ExecuteSQL("INSERT INTO ART (IDDT, NART) VALUES (?, '0001')",
                           {rt::Variant(kIdBloqueos)});
        } catch (const rt::Error& e) {
            rechazo = e.Description();
        }
        EXPECT_NE(rechazo.find(std::string("La Destinación: ") + kIdBloqueos + c.palabras),
                  std::string::npos)
            << rechazo;
        EXPECT_EQ(tdb.Count("ART"), 0);
        MarcaPropia::Olvida();
        if (tdb.Count("DDT") == 0)
            tdb.Insert("DDT", {{"IDDT", kIdBloqueos}, {"IDDTEXT", kIdBloqueos}});
    }
}

}  // namespace
