/*
 * Checks what a Variant gives when it is converted, compared or asked for its type, and which
 * runtime error a refused conversion raises. Most conversion tests run a table of values through
 * one method, then probe the failures with ErrorNumberOf, which turns a raised error into a number
 * to compare. The expected texts assume regional settings with a decimal comma, a point for
 * thousands and day-first dates, already in force when a test starts. Two tests switch to English
 * settings part of the way through, so the order of their checks matters.
 */
#include "rt/variant.h"

#include <gtest/gtest.h>

#include "helpers.h"

namespace {

using rt::Decimal;
using rt::Variant;

// Gives a Decimal, which callers wrap when they need a Variant. The text takes a decimal point
// even while the regional separator is a comma.
Decimal DVariant(const char* s) {
    return Decimal::Parse(s);
}

TEST(Variant, CStrUsesTheRegionalDecimalSeparator) {
    // Doubles are written with at most 15 significant digits, so the binary error of 0.1 + 0.2
    // disappears and the text is "0,3". Currency counts ten-thousandths: raw 15000 is 1.5. A date
    // at midnight shows no time, and a time on day zero, 30/12/1899, shows no date.
    const std::pair<Variant, const char*> cases[] = {
        {Variant(), ""},
        {Variant(true), "True"},
        {Variant(false), "False"},
        {Variant(int16_t{5}), "5"},
        {Variant(int32_t{-7}), "-7"},
        {Variant(int64_t{9000000000}), "9000000000"},
        {Variant(1234.5), "1234,5"},
        {Variant(0.1 + 0.2), "0,3"},
        {Variant(1.0 / 3), "0,333333333333333"},
        {Variant(123456789012345.0), "123456789012345"},
        {Variant(1e20), "1E+20"},
        {Variant(-0.00001), "-1E-05"},
        {Variant(rt::Currency::FromRaw(15000)), "1,5"},
        {Variant(DVariant("1.50")), "1,5"},
        {Variant(DVariant("-1234.5678")), "-1234,5678"},
        {Variant(rt::Date(2024, 3, 5)), "05/03/2024"},
        {Variant(rt::Date(2024, 3, 5, 14, 7, 9)), "05/03/2024 14:07:09"},
        {Variant(rt::Date(1899, 12, 30, 8, 30)), "08:30:00"},
        {Variant("añ"), "añ"},
    };
    for (const auto& [v, text] : cases) EXPECT_EQ(v.ToString(), text);
    // The settings stay switched until the end of the block, so the comma cases have to run before
    // this.
    ScopedRegional english(EnglishSettings());
    EXPECT_EQ(Variant(1234.5).ToString(), "1234.5");
}

TEST(Variant, NullRaisesInvalidUseOfNull) {
    // Null is a value of its own, distinct from a default-constructed Variant, which converts
    // without an error.
    const Variant n(rt::Null);
    EXPECT_EQ(ErrorNumberOf([&] { n.ToString(); }), rt::err::kInvalidUseOfNull);
    EXPECT_EQ(ErrorNumberOf([&] { n.ToLong(); }), rt::err::kInvalidUseOfNull);
    EXPECT_EQ(ErrorNumberOf([&] { n.ToDouble(); }), rt::err::kInvalidUseOfNull);
    EXPECT_EQ(ErrorNumberOf([&] { n.ToDecimal(); }), rt::err::kInvalidUseOfNull);
    EXPECT_EQ(ErrorNumberOf([&] { n.ToDate(); }), rt::err::kInvalidUseOfNull);
    EXPECT_EQ(ErrorNumberOf([&] { n.ToBool(); }), rt::err::kInvalidUseOfNull);
    EXPECT_EQ(ErrorNumberOf([&] { n.ToCurrency(); }), rt::err::kInvalidUseOfNull);
}

TEST(Variant, EmptyIsZeroAndEmptyText) {
    const Variant e;
    // An empty Variant becomes the zero value of the type asked for. The text "" does not:
    // converting it to a number is a type mismatch.
    EXPECT_EQ(e.ToLong(), 0);
    EXPECT_EQ(e.ToDouble(), 0.0);
    EXPECT_TRUE(e.ToDecimal().IsZero());
    EXPECT_FALSE(e.ToBool());
    EXPECT_EQ(e.ToDate(), rt::Date());
    EXPECT_EQ(e.ToString(), "");
}

TEST(Variant, CLngAndCIntRoundHalfToEven) {
    // Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, while 2.51 is no tie and
    // gives 3. Text is read by the regional settings first: "1.234,6" is 1234.6 and rounds to
    // 1235. True counts as -1.
    const std::pair<Variant, int32_t> cases[] = {
        {Variant(2.5), 2},
        {Variant(3.5), 4},
        {Variant(-2.5), -2},
        {Variant(-3.5), -4},
        {Variant(2.51), 3},
        {Variant(DVariant("2.5")), 2},
        {Variant(DVariant("-0.5")), 0},
        {Variant("2,5"), 2},
        {Variant("1.234,6"), 1235},
        {Variant(true), -1},
        {Variant(int16_t{7}), 7},
        {Variant(rt::Currency::FromRaw(35000)), 4},
    };
    for (const auto& [v, n] : cases) EXPECT_EQ(v.ToLong(), n) << v.ToString();
    // The range is tested after rounding: -32768.4 lies below the 16-bit minimum but rounds to
    // -32768, which fits. In the next check 32767.5 is a tie that goes to the even 32768, one too
    // many.
    EXPECT_EQ(Variant(-32768.4).ToInteger(), -32768);
    EXPECT_EQ(ErrorNumberOf([] { Variant(32767.5).ToInteger(); }), rt::err::kOverflow);
    EXPECT_EQ(ErrorNumberOf([] { Variant(2147483648.0).ToLong(); }), rt::err::kOverflow);
    // Well-formed text that is too large is an overflow; text that is no number is a type
    // mismatch.
    EXPECT_EQ(ErrorNumberOf([] { Variant("3000000000").ToLong(); }), rt::err::kOverflow);
    EXPECT_EQ(ErrorNumberOf([] { Variant(1e300).ToInt64(); }), rt::err::kOverflow);
    EXPECT_EQ(ErrorNumberOf([] { Variant("abc").ToLong(); }), rt::err::kTypeMismatch);
    EXPECT_EQ(ErrorNumberOf([] { Variant("").ToLong(); }), rt::err::kTypeMismatch);
}

TEST(Variant, NumericTextFollowsTheRegionalSettings) {
    EXPECT_DOUBLE_EQ(Variant("1.234,5").ToDouble(), 1234.5);
    EXPECT_EQ(Variant(" -0,1 ").ToDecimal(), DVariant("-0.1"));
    // In ten-thousandths this is 12345.5, a tie between 12345 and 12346, and the even one wins.
    EXPECT_EQ(Variant("1,23455").ToCurrency().Raw(), 12346);  // banker's to 4 decimals
    EXPECT_EQ(ErrorNumberOf([] { Variant("1,2,3").ToDouble(); }), rt::err::kTypeMismatch);
    ScopedRegional english(EnglishSettings());
    EXPECT_DOUBLE_EQ(Variant("1,234.5").ToDouble(), 1234.5);
    // The text read as 1234.5 at the start of this test is now refused, because point and comma
    // have changed roles.
    EXPECT_EQ(ErrorNumberOf([] { Variant("1.234,5").ToDouble(); }), rt::err::kTypeMismatch);
}

TEST(Variant, CBoolReadsTrueFalseAndNumbers) {
    // The words match in any letter case and with blanks around them. Numbers are compared with
    // zero unrounded: 0,5 is true, although rounding it half to even would give 0.
    const std::pair<Variant, bool> cases[] = {
        {Variant("True"), true},      {Variant("false"), false},
        {Variant(" TRUE "), true},    {Variant("0"), false},
        {Variant("-1"), true},        {Variant("0,5"), true},
        {Variant(0.0), false},        {Variant(DVariant("0.01")), true},
        {Variant(int32_t{0}), false},
    };
    for (const auto& [v, b] : cases) EXPECT_EQ(v.ToBool(), b) << v.ToString();
    EXPECT_EQ(ErrorNumberOf([] { Variant("yes").ToBool(); }), rt::err::kTypeMismatch);
}

TEST(Variant, CDateReadsDatesAndSerials) {
    EXPECT_EQ(Variant("05/03/2024").ToDate(), rt::Date(2024, 3, 5));
    // A serial counts days from 30/12/1899 and its fraction is the time of day: 45351 is
    // 29/02/2024 and .5 is noon.
    EXPECT_EQ(Variant(45351.5).ToDate(), rt::Date(2024, 2, 29, 12));
    EXPECT_EQ(ErrorNumberOf([] { Variant("abc").ToDate(); }), rt::err::kTypeMismatch);
    EXPECT_EQ(ErrorNumberOf([] { Variant(1e9).ToDate(); }), rt::err::kOverflow);
    EXPECT_TRUE(Variant("05/03/2024").IsDate());
    // Digits alone are not a date as text, even though the same number converts as a serial.
    EXPECT_FALSE(Variant("45351").IsDate());
}

TEST(Variant, IsNumericAndTypes) {
    EXPECT_TRUE(Variant().IsNumeric());
    EXPECT_FALSE(Variant(rt::Null).IsNumeric());
    EXPECT_TRUE(Variant("1.234,5").IsNumeric());
    EXPECT_FALSE(Variant("1,2,3").IsNumeric());
    EXPECT_FALSE(Variant("").IsNumeric());
    EXPECT_FALSE(Variant(rt::Date(2024, 1, 1)).IsNumeric());
    EXPECT_TRUE(Variant(DVariant("1")).IsNumeric());
    // The type follows the constructor's argument, not the value: 1 is held here as Decimal,
    // LongLong and Integer in turn.
    EXPECT_EQ(Variant(DVariant("1")).Type(), rt::VarType::Decimal);
    EXPECT_EQ(Variant(1LL).Type(), rt::VarType::LongLong);
    EXPECT_EQ(Variant(int16_t{1}).Type(), rt::VarType::Integer);
}

TEST(Variant, EqualityFollowsTheRuntime) {
    // Null equals nothing, not even another Null, so a comparison cannot be used to find it.
    EXPECT_FALSE(Variant(rt::Null) == Variant(rt::Null));
    EXPECT_FALSE(Variant(rt::Null) == Variant());
    EXPECT_TRUE(Variant() == Variant(int32_t{0}));
    EXPECT_TRUE(Variant() == Variant(""));
    // Text and numbers are not converted to each other for a comparison, whereas numbers of
    // different types compare by value.
    EXPECT_FALSE(Variant("1") == Variant(int32_t{1}));
    EXPECT_TRUE(Variant(int32_t{2}) == Variant(DVariant("2.00")));
    EXPECT_TRUE(Variant(DVariant("0.1") + DVariant("0.2")) == Variant(DVariant("0.3")));
    EXPECT_TRUE(Variant(0.5) == Variant(DVariant("0.5")));
    EXPECT_TRUE(Variant("ab") == Variant("ab"));
    EXPECT_FALSE(Variant("ab") == Variant("AB"));
    EXPECT_TRUE(Variant(rt::Date(2024, 1, 1)) == Variant(rt::Date(2024, 1, 1)));
    auto obj = std::make_shared<rt::Object>();
    // Objects are equal by identity: two Variants on the same object match, two separate new
    // objects do not.
    EXPECT_TRUE(Variant(rt::ObjectPtr(obj)) == Variant(rt::ObjectPtr(obj)));
    EXPECT_FALSE(Variant(rt::ObjectPtr(obj)) == Variant(std::make_shared<rt::Object>()));
    EXPECT_EQ(Variant(rt::ObjectPtr(obj)).ToObject(), obj);
    EXPECT_EQ(ErrorNumberOf([] { Variant("x").ToObject(); }), rt::err::kTypeMismatch);
    EXPECT_EQ(ErrorNumberOf([&] { Variant(rt::ObjectPtr(obj)).ToString(); }),
              rt::err::kTypeMismatch);
}

}  // namespace
