// Declaration locks: taking one, releasing this installation's, and two installations
// on one database file.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "core/Globales.h"
#include "core/later/Farlo.h"
#include "core/testing/core_db.h"
#include "core/testing/instalaciones.h"
#include "declaration/BCompartido.h"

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

TEST_P(Bloqueos, LockDDTOfAMissingDeclarationIsTrueAndWritesNothing) {
    std::string titular = "sin cambio";
    EXPECT_TRUE(BCompartido::LockDDT("24001IC04999999@", "TK01", titular));
    EXPECT_EQ(titular, "sin cambio");
    EXPECT_TRUE(Marca().IsNull());
    EXPECT_FALSE(db->EnTransaccion());
}

TEST_P(Bloqueos, LockDDTHeldByAnotherNamesTheHolderAndChangesNothing) {
    tdb.Exec("UPDATE DDT SET CDDTTEKALID = 'TK02'");
    std::string titular;
    EXPECT_FALSE(BCompartido::LockDDT(kIdBloqueos, "TK01", titular));
    EXPECT_EQ(titular, "TK02");
    EXPECT_EQ(Marca().ToString(), "TK02");
    EXPECT_FALSE(db->EnTransaccion());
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

// Two installations on one database file, each with its own connection.
TEST_P(Bloqueos, TwoInstallationsOnOneFileTakeTheDeclarationOneAfterTheOther) {
    auto otra = std::make_shared<CDataBase>();
    otra->SetOperDate("30/12/3000");
    ASSERT_TRUE(otra->OpenDB(""));
    std::string titular;
    Globales::SetDataBase(otra);
    EXPECT_TRUE(BCompartido::LockDDT(kIdBloqueos, "TK02", titular));
    Globales::SetDataBase(db);
    EXPECT_FALSE(BCompartido::LockDDT(kIdBloqueos, "TK01", titular));
    EXPECT_EQ(titular, "TK02");
    BCompartido::UnlockDDT(kIdBloqueos);  // ours to free only
    EXPECT_EQ(Marca().ToString(), "TK02");
    Globales::SetDataBase(otra);
    inst.Instala(later::Farlo::TekalId, [] { return std::string("TK02"); });
    BCompartido::UnlockDDT(kIdBloqueos);
    Globales::SetDataBase(db);
    EXPECT_TRUE(BCompartido::LockDDT(kIdBloqueos, "TK01", titular));
    EXPECT_EQ(Marca().ToString(), "TK01");
}

TEST_P(Bloqueos, ALockTakenWhileAnotherIsBeingTakenWaitsAndSeesTheOther) {
    // The other installation is in the middle of taking the declaration: it holds the
    // write lock and has written its mark, not yet committed.
    auto fin = EscribeYConfirmaLuego("UPDATE DDT SET CDDTTEKALID = 'TK02'");
    std::string titular;
    EXPECT_FALSE(BCompartido::LockDDT(kIdBloqueos, "TK01", titular));  // waited for the commit
    fin.get();
    EXPECT_EQ(titular, "TK02");
    EXPECT_EQ(Marca().ToString(), "TK02");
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

}  // namespace
