// Multi-step writes through the database object: one transaction, or a savepoint inside
// the caller's, undone whole on failure.
#include <gtest/gtest.h>

#include "core/BCompartido.h"
#include "core/RegistryNro.h"
#include "core/later/Farlo.h"
#include "core/testing/core_db.h"
#include "core/testing/instalaciones.h"

namespace {

using coretest::CoreDb;

class TransaccionBase : public CoreDb {
  protected:
    using CoreDb::CoreDb;
    void SetUp() override {
        CoreDb::SetUp();
        inst_.Instala(later::Farlo::TekalId, [] { return std::string("TK01"); });
        tdb.Insert("DDT",
                   {{"IDDT", "1"}, {"IDDTEXT", "24001IC04000001A"}, {"CDDTTEKALID", "TK01"}});
    }
    // Rows of PAY as the program's own connection sees them (its open transaction too).
    long Paises() {
        ado::RecordsetPtr rs;
        db->GetRs("SELECT COUNT(*) AS n FROM PAY", rs);
        return rs->Value("n").ToLong();
    }
    void Pais() { db->ExecuteSQL("INSERT INTO PAY (CPAY) VALUES ('AR')"); }
    std::string Contador() {
        return tdb.Scalar("SELECT cprmval FROM PRM WHERE cprmparam = 'NroCtc'").ToString();
    }
    bool Bloqueada() {
        return !tdb.Scalar("SELECT CDDTTEKALID FROM DDT WHERE IDDT = '1'").IsNull();
    }
    coretest::Instalaciones inst_;  // this installation holds the declaration
};

class Transaccion : public testsupport::OnEngine<TransaccionBase> {};

TEST_P(Transaccion, NumberingAndUnlockInsideACallersTransactionCommitWithIt) {
    {
        CDataBase::Transaccion tx(*db);
        EXPECT_FALSE(tx.Unida());
        EXPECT_EQ(Registry::RegGetNroCtc(), 1);
        BCompartido::UnlockDDT("24001IC04000001A");
        EXPECT_TRUE(db->EnTransaccion());  // neither ended the caller's transaction
        tx.Confirma();
    }
    EXPECT_FALSE(db->EnTransaccion());
    EXPECT_EQ(Contador(), "1");
    EXPECT_FALSE(Bloqueada());
}

TEST_P(Transaccion, NumberingAndUnlockInsideACallersTransactionVanishWithItsRollback) {
    try {
        CDataBase::Transaccion tx(*db);
        EXPECT_EQ(Registry::RegGetNroCtc(), 1);
        BCompartido::UnlockDDT("24001IC04000001A");
        rt::Raise(5, "Prueba", "falla después de escribir");
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), 5);
    }
    EXPECT_FALSE(db->EnTransaccion());
    EXPECT_EQ(tdb.Count("PRM", "cprmparam = 'NroCtc'"), 0);
    EXPECT_TRUE(Bloqueada());
    EXPECT_EQ(Registry::RegGetNroCtc(), 1);  // the number was never taken
}

TEST_P(Transaccion, AnUnconfirmedScopeLeavesEveryTableAsBefore) {
    {
        CDataBase::Transaccion tx(*db);
        Pais();
        db->ExecuteSQL("UPDATE DDT SET CDDTTEKALID = NULL");
    }
    EXPECT_EQ(Paises(), 0);
    EXPECT_TRUE(Bloqueada());
}

TEST_P(Transaccion, TwoNestedLevelsUndoOnlyTheirOwnWork) {
    {
        CDataBase::Transaccion exterior(*db);
        Pais();
        {
            CDataBase::Transaccion medio(*db);
            EXPECT_TRUE(medio.Unida());
            Pais();
            {
                CDataBase::Transaccion interior(*db);
                Pais();
            }  // not confirmed: its row goes
            medio.Confirma();
        }
        EXPECT_EQ(Paises(), 2);
        {
            CDataBase::Transaccion otro(*db);
            Pais();
            {
                CDataBase::Transaccion interior(*db);
                Pais();
                interior.Confirma();
            }
        }  // not confirmed: both its rows go, the confirmed inner one with it
        exterior.Confirma();
    }
    EXPECT_EQ(Paises(), 2);

    {
        CDataBase::Transaccion exterior(*db);
        CDataBase::Transaccion interior(*db);
        Pais();
        interior.Confirma();
    }  // the outer scope ends unconfirmed: the confirmed inner work goes too
    EXPECT_EQ(Paises(), 2);
}

TEST_P(Transaccion, TheOldLevelOfTransactionStillRefusesANestedBegin) {
    CDataBase::Transaccion tx(*db);
    try {
        db->BeginTrans();
        FAIL() << "a nested BeginTrans was accepted";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), -105);
    }
}

TEKAL_ON_BOTH_ENGINES(Transaccion);

}  // namespace
