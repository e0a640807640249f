// The general budget's checks and writers: the certificate check digit, the readiness
// rules of the cover row, the fatal data errors of the set-up and the stored budget.
#include <gtest/gtest.h>

#include <string>

#include "budget/BPresGralDb.h"
#include "core/testing/core_db.h"

namespace {

TEST(DigitoCertInsp, TheTenthDigitChecksTheFirstNine) {
    struct Caso {
        const char* numero;
        bool valido;
    };
    const Caso casos[] = {
        {"1234567897", true},  {"1234567890", false}, {"0000000000", true},
        {"9999999999", true},  {"9999999990", false}, {"1970000018", true},
        {"1970000027", false}, {"1970000030", true},  {"1970000031", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        EXPECT_EQ(budget::BPresGralDb::DigitoCertInsp(c.numero), c.valido);
    }
}

}  // namespace
