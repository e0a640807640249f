/*
 * Checks rt::Decimal mostly through its text, because ToString shows the number of decimals kept
 * as well as the value. D turns literals into decimals without passing through binary floating
 * point, so ties such as 2.675 are real ties. Comparison with == ignores trailing zeros, so the
 * tests that care about scale compare strings instead. Limits are probed from both sides: results
 * that just fit or are rounded, and those that raise overflow through ErrorNumberOf.
 */
#include "rt/decimal.h"

#include <gtest/gtest.h>

#include "helpers.h"

namespace {

using rt::Decimal;

Decimal D(const char* s) {
    return Decimal::Parse(s);
}

// Shared by both rounding tests; negative digits round to the left of the point, so -1 means tens
// and -2 hundreds.
struct RoundCase {
    const char* value;
    int digits;
    const char* expected;
};

// Rounding cuts decimals but does not add them: 2.5 to 2 digits stays "2.5", while 0.004 gives
// "0.00". With -2 digits, 49 falls to 0 and the tie 50 goes up to 100.
TEST(Decimal, RoundsHalfAwayFromZero) {
    const RoundCase cases[] = {
        {"1.125", 2, "1.13"},   {"-1.125", 2, "-1.13"}, {"2.5", 2, "2.5"},    {"2.5", 0, "3"},
        {"-2.5", 0, "-3"},      {"2.675", 2, "2.68"},   {"2.665", 2, "2.67"}, {"0.004", 2, "0.00"},
        {"-0.005", 2, "-0.01"}, {"1234.5", -1, "1230"}, {"1235", -1, "1240"}, {"9.995", 2, "10.00"},
        {"49", -2, "0"},        {"50", -2, "100"},
    };
    for (const auto& c : cases) {
        const Decimal r = rt::RoundHalfAwayFromZero(D(c.value), c.digits);
        EXPECT_EQ(r.ToString(), c.expected) << c.value << " to " << c.digits;
    }
}

// Only exact ties look at the even neighbour: 1.125 gives 1.12 and 1.135 gives 1.14, but 2.51 is
// past the half and gives 3. Truncate goes toward zero and Floor toward the lower number, which
// differ for negatives.
TEST(Decimal, RoundsBankersTruncatesAndFloors) {
    const RoundCase bankers[] = {
        {"2.5", 0, "2"},  {"3.5", 0, "4"},      {"-2.5", 0, "-2"},    {"-3.5", 0, "-4"},
        {"2.51", 0, "3"}, {"1.125", 2, "1.12"}, {"1.135", 2, "1.14"}, {"0.5", 0, "0"},
    };
    for (const auto& c : bankers) {
        EXPECT_EQ(rt::RoundBankers(D(c.value), c.digits).ToString(), c.expected) << c.value;
    }
    EXPECT_EQ(D("-2.79").Truncate(1).ToString(), "-2.7");
    EXPECT_EQ(D("2.79").Truncate(0).ToString(), "2");
    EXPECT_EQ(D("-2.01").Floor().ToString(), "-3");
    EXPECT_EQ(D("2.99").Floor().ToString(), "2");
    EXPECT_EQ(D("-2").Floor().ToString(), "-2");
}

TEST(Decimal, ArithmeticIsExact) {
    EXPECT_EQ(D("0.1") + D("0.2"), D("0.3"));
    EXPECT_EQ((D("0.1") + D("0.2")).ToString(), "0.3");
    // A sum or difference keeps the larger number of decimals of its operands, hence "1.00"; a
    // product adds them, three and three making six in the next line.
    EXPECT_EQ((D("1.10") - D("0.1")).ToString(), "1.00");
    EXPECT_EQ((D("1.125") * D("1.125")).ToString(), "1.265625");
    EXPECT_EQ((D("-3") * D("0.25")).ToString(), "-0.75");
    EXPECT_EQ((D("5") - D("5")).Sign(), 0);
    Decimal sum;
    for (int i = 0; i < 1000; ++i) sum += D("0.01");
    // The sum holds 10.00 and still equals 10, since equality is by value and not by scale.
    EXPECT_EQ(sum, Decimal(10));
}

TEST(Decimal, HoldsTwentyEightDigitsAndMore) {
    const Decimal a = D("1234567890123456789012345678");  // 28 digits
    const Decimal b = D("0.1234567890123456789012345678");
    EXPECT_EQ(a.ToString(), "1234567890123456789012345678");
    EXPECT_EQ(b.ToString(), "0.1234567890123456789012345678");
    EXPECT_EQ((a + Decimal(1)).ToString(), "1234567890123456789012345679");
    EXPECT_EQ((a * Decimal(10)).ToString(), "12345678901234567890123456780");
    EXPECT_EQ(D("99999999999999999999999999999999999999").ToString(),
              "99999999999999999999999999999999999999");
    // More digits than fit: rounded half to even to 28 significant digits.
    EXPECT_EQ((D("1000000000000000000000000000000") + D("0.5")).ToString(),
              "1000000000000000000000000000000.5");
    // The exact sum needs one digit more than can be held, so its last decimal is rounded. The tie
    // goes to the even neighbour: +0.5 falls back to ...0, and +1.5 below rises to ...2.
    EXPECT_EQ((D("10000000000000000000000000000000000000") + D("0.5")).ToString(),
              "10000000000000000000000000000000000000");
    EXPECT_EQ((D("10000000000000000000000000000000000000") + D("1.5")).ToString(),
              "10000000000000000000000000000000000002");
    // The exact product has 56 decimals; the result is rounded to 28, the largest scale.
    EXPECT_EQ((b * b).ToString(), "0.0152415787532388367504953515");
}

// Quotients that do not end are rounded to 28 significant digits, or to fewer when the 28 decimals
// run out first. A longer whole part is kept in full, and exact quotients lose trailing zeros:
// 1.50/0.5 gives "3".
TEST(Decimal, Divides) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"1", "4", "0.25"},
        {"1", "3", "0.3333333333333333333333333333"},
        {"2", "3", "0.6666666666666666666666666667"},
        {"10", "3", "3.333333333333333333333333333"},
        {"-1", "8", "-0.125"},
        {"100", "0.01", "10000"},
        {"1.50", "0.5", "3"},
        {"7", "-2", "-3.5"},
        {"0", "7", "0"},
        {"12345678901234567890123456789012", "1", "12345678901234567890123456789012"},
        {"1000000000000000000000000000003", "2", "500000000000000000000000000001.5"},
        {"10000000000000000000000000000000000001", "3", "3333333333333333333333333333333333334"},
        {"0.0000000000000000000000000001", "3", "0.0000000000000000000000000000"},
        {"0.0000000000000000000000000002", "1", "0.0000000000000000000000000002"},
    };
    for (const auto& [a, b, q] : cases) EXPECT_EQ((D(a) / D(b)).ToString(), q) << a << "/" << b;
    EXPECT_EQ(ErrorNumberOf([] { D("1") / D("0.00"); }), rt::err::kDivisionByZero);
}

// The largest magnitude is 38 nines and the largest scale 28. Dividing by 0.5 overflows because it
// doubles the value.
TEST(Decimal, OverflowRaisesSix) {
    const Decimal big = D("99999999999999999999999999999999999999");
    EXPECT_EQ(ErrorNumberOf([&] { big + Decimal(1); }), rt::err::kOverflow);
    EXPECT_EQ(ErrorNumberOf([&] { big* Decimal(2); }), rt::err::kOverflow);
    EXPECT_EQ(ErrorNumberOf([&] { big / D("0.5"); }), rt::err::kOverflow);
    EXPECT_EQ(ErrorNumberOf([] { D("1e38"); }), rt::err::kOverflow);
    EXPECT_EQ(ErrorNumberOf([] { Decimal::FromParts(1, 29); }), rt::err::kOverflow);
    // Gives -2^127, the lowest __int128, in two steps, because +2^127 does not fit the type and
    // cannot be negated.
    const __int128 lowest = -(static_cast<__int128>(1) << 126) * 2;
    EXPECT_EQ(ErrorNumberOf([&] { Decimal::FromParts(lowest, 0); }), rt::err::kOverflow);
    EXPECT_EQ(ErrorNumberOf([] { D("1e20").ToInt64(); }), rt::err::kOverflow);
    // Currency counts ten-thousandths in 64 bits, so 1e15 would need 1e19 units, above the limit
    // of about 9.22e18.
    EXPECT_EQ(ErrorNumberOf([] { rt::Currency::FromDecimal(D("1e15")); }), rt::err::kOverflow);
}

// The point is the decimal sign whatever the regional settings, and surrounding blanks are
// refused. An exponent too small for 28 decimals gives zero, not an error.
TEST(Decimal, ParsesInvariantText) {
    const std::pair<const char*, const char*> ok[] = {
        {"1.50", "1.50"},     {"-0.5", "-0.5"},
        {".5", "0.5"},        {"5.", "5"},
        {"+7", "7"},          {"1e3", "1000"},
        {"1.5E-3", "0.0015"}, {"000123", "123"},
        {"0.000", "0.000"},   {"1e-40", "0.0000000000000000000000000000"},
    };
    for (const auto& [text, shown] : ok) EXPECT_EQ(D(text).ToString(), shown) << text;
    for (const char* bad : {"", "-", "1,5", "1.2.3", "abc", " 1", "1e", "e5", "1 "}) {
        EXPECT_FALSE(Decimal::TryParse(bad).has_value()) << bad;
        EXPECT_EQ(ErrorNumberOf([&] { D(bad); }), rt::err::kTypeMismatch) << bad;
    }
}

TEST(Decimal, ConvertsToAndFromOtherForms) {
    // The double nearest this sum is 0.30000000000000004; conversion keeps 15 significant digits,
    // which drops the binary noise.
    EXPECT_EQ(Decimal::FromDouble(0.1 + 0.2).ToString(), "0.3");
    EXPECT_EQ(Decimal::FromDouble(2.675).ToString(), "2.675");
    EXPECT_EQ(Decimal::FromDouble(-1234.5).ToString(), "-1234.5");
    EXPECT_EQ(Decimal::FromDouble(1.0 / 3).ToString(), "0.333333333333333");
    EXPECT_DOUBLE_EQ(D("-1234.5678").ToDouble(), -1234.5678);
    EXPECT_EQ(D("-7.9").ToInt64(), -7);
    EXPECT_EQ(D("1.2300").Normalized().ToString(), "1.23");
    EXPECT_EQ(D("1.2").Rescaled(4).ToString(), "1.2000");
    EXPECT_EQ(D("1.235").Rescaled(2).ToString(), "1.24");
    EXPECT_EQ(D("1.50"), D("1.5"));
    EXPECT_LT(D("-0.01"), Decimal(0));
    EXPECT_GT(D("10.001"), D("10.0009"));
    // Raw counts units of 0.0001 and ties go to the even one: 12345.5 rises to 12346, while
    // 12346.5 in the next line falls to the same 12346.
    EXPECT_EQ(rt::Currency::FromDecimal(D("1.23455")).Raw(), 12346);
    EXPECT_EQ(rt::Currency::FromDecimal(D("1.23465")).Raw(), 12346);
    EXPECT_EQ(rt::Currency::FromDecimal(D("-2.5")).ToDecimal().ToString(), "-2.5000");
}

}  // namespace
