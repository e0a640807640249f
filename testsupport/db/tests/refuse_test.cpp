// A refused write fails alike on both engines and goes away again.
#include <gtest/gtest.h>

#include "ado/errors.h"
#include "rt/error.h"
#include "testsupport/test_database.h"

namespace {

using testsupport::TestDatabase;

class Refuse : public testsupport::DbEngineTest {};

// The error number of inserting a row of the group PRUEBA (0 when it goes in).
long NumberOf(TestDatabase& db, int16_t option, const char* code) {
    try {
        db.Insert("PTR", {{"ctpt", "PRUEBA"}, {"aptr", option}, {"cptrnat", code}});
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Description(), "no 'CPL'") << code;
        return e.Number();
    }
    return 0;
}

TEST_P(Refuse, ARefusedWriteFailsWhereItsConditionHoldsAndNothingElseIsRefused) {
    TestDatabase db(GetParam());
    db.Refuse("ptr_falla", "BEFORE INSERT", "PTR", "NEW.CPTRNAT = 'F'", "no 'CPL'");
    EXPECT_EQ(NumberOf(db, 1, "F"), ado::err::kIntegrityViolation);
    EXPECT_EQ(NumberOf(db, 2, "f "), ado::err::kIntegrityViolation);  // as the column compares
    EXPECT_EQ(NumberOf(db, 4, "S"), 0);
    EXPECT_EQ(db.Count("PTR", "ctpt = 'PRUEBA'"), 1);

    db.Refuse("ptr_borra", "BEFORE DELETE", "PTR");
    EXPECT_THROW(db.Exec("DELETE FROM PTR WHERE ctpt = 'PRUEBA'"), rt::Error);
    db.Unrefuse("ptr_falla");
    db.Unrefuse("ptr_borra");
    EXPECT_EQ(NumberOf(db, 3, "F"), 0);
    db.Exec("DELETE FROM PTR WHERE ctpt = 'PRUEBA'");
    EXPECT_EQ(db.Count("PTR", "ctpt = 'PRUEBA'"), 0);
}

TEKAL_ON_BOTH_ENGINES(Refuse);

}  // namespace
