/*
 * Runs tables of sample fields through the mask functions and compares text, value or key with
 * what each row expects. Kind builds the Ajustes that tells every function which rules apply.
 * Chequea checks typed text, Lee turns text into an rt::Variant, Escribe followed by Acota turns a
 * Variant back into text, and FiltraTecla judges a single key. The expected texts use a decimal
 * comma and a thousands dot, so the rows hold only under regional settings with those separators.
 */
#include "mascara.h"

#include <gtest/gtest.h>

#include "dorquin/recursos.h"
#include "rt/error.h"

namespace dorquin::mascara {
namespace {

// Sets five members and leaves the others at their Ajustes defaults. The plain TText rows expect
// capitals, so they rely on upperCase being true by default; tests needing another upperCase or a
// fixedLength change it on the returned copy.
Ajustes Kind(CK_TIPOS t, int16_t ints = 0, int16_t decs = 0, bool negative = false,
             bool grouped = true) {
    Ajustes a;
    a.tipo = t;
    a.nIntegers = ints;
    a.nDecimals = decs;
    a.negative = negative;
    a.nFormat = grouped;
    return a;
}

// Text kinds are trimmed and capitalised before the length check, so a refused "abc" still comes
// back as "ABC". Refused numbers and dates keep their text as typed. Blank text is accepted for a
// plain TText but refused for TIntCero and TDate. Years 1800 and 3000 are themselves accepted.
TEST(Chequea, EachKindRewritesOrRefuses) {
    Ajustes fixed = Kind(CK_TIPOS::TText);
    fixed.fixedLength = 11;
    Ajustes lower = Kind(CK_TIPOS::TText);
    lower.upperCase = false;
    struct Case {
        Ajustes a;
        const char* in;
        const char* out;  // text after the check
        // Compared with r->id, so 0 can mean accepted only while no message has the id 0.
        int message;      // 0: accepted
        // Order matters: integer digits come first, then decimals. "12,345" in a 3,2 field has
        // three decimals, so it is refused with {"3", "2"}.
        std::vector<std::string> args;
    } cases[] = {
        {Kind(CK_TIPOS::TText), "  abc é ", "ABC E", 0, {}},
        {lower, " abc ", "abc", 0, {}},
        {fixed, "abc", "ABC", res::kLargoFijo, {"11"}},
        {fixed, "   ", "", res::kLargoFijo, {"11"}},
        {Kind(CK_TIPOS::TText), "   ", "", 0, {}},
        {Kind(CK_TIPOS::TIntCero, 4), "12", "0012", 0, {}},
        {Kind(CK_TIPOS::TIntCero, 4), "-12", "-12", res::kNumeroInvalido, {}},
        {Kind(CK_TIPOS::TIntCero, 4), "12345", "12345", res::kSoloEnteros, {"4"}},
        {Kind(CK_TIPOS::TIntCero, 4), "   ", "   ", res::kNumeroInvalido, {}},
        {Kind(CK_TIPOS::TInteger, 5), "5-", "5-", res::kNumeroInvalido, {}},
        {Kind(CK_TIPOS::TInteger, 5), "1-2", "1-2", res::kNumeroInvalido, {}},
        {Kind(CK_TIPOS::TInteger, 5), "-3", "-3", res::kSoloPositivos, {}},
        {Kind(CK_TIPOS::TInteger, 5, 0, true), "-3", "-3", 0, {}},
        {Kind(CK_TIPOS::TLong, 7), "1234567", "1.234.567", 0, {}},
        {Kind(CK_TIPOS::TLong, 7, 0, false, false), "1.234.567", "1234567", 0, {}},
        {Kind(CK_TIPOS::TLong, 3), "1234", "1234", res::kSoloEnteros, {"3"}},
        {Kind(CK_TIPOS::TDouble, 3, 2), "1234,5", "1234,5", res::kSoloEnterosDecimales, {"3", "2"}},
        {Kind(CK_TIPOS::TDouble, 3, 2), "12,345", "12,345", res::kSoloEnterosDecimales, {"3", "2"}},
        {Kind(CK_TIPOS::TCurrency, 5, 2, true), "-1.234,5", "-1.234,50", 0, {}},
        {Kind(CK_TIPOS::TDecimal, 14, 2), "abc", "abc", res::kNumeroInvalido, {}},
        {Kind(CK_TIPOS::TDate), "010203", "01/02/2003", 0, {}},
        {Kind(CK_TIPOS::TDate), "31/02/2003", "31/02/2003", res::kFechaIncorrecta, {}},
        {Kind(CK_TIPOS::TDate), "01/01/1799", "01/01/1799", res::kFechaMayor1800, {}},
        {Kind(CK_TIPOS::TDate), "01/01/1800", "01/01/1800", 0, {}},
        {Kind(CK_TIPOS::TDate), "31/12/3000", "31/12/3000", 0, {}},
        {Kind(CK_TIPOS::TDate), "01/01/3001", "01/01/3001", res::kFechaMenor3000, {}},
        {Kind(CK_TIPOS::TDate), "   ", "   ", res::kFechaIncorrecta, {}},
    };
    for (const Case& c : cases) {
        // Chequea rewrites its argument, so each row works on a copy and c.in stays available to
        // label a failure.
        std::string text = c.in;
        const auto r = Chequea(c.a, text);
        EXPECT_EQ(text, c.out) << c.in;
        EXPECT_EQ(r ? r->id : 0, c.message) << c.in;
        if (r) {
            EXPECT_EQ(r->args, c.args) << c.in;
        }
    }
}

// The limit, 10^14, is itself accepted and 0,01 more exceeds it. Only the upper side is tested:
// the negative amount of the same size passes, as does a TText field holding digits.
TEST(ExcedeRango, AboveTenToTheFourteen) {
    EXPECT_FALSE(ExcedeRango(Kind(CK_TIPOS::TDecimal), "100.000.000.000.000"));
    EXPECT_TRUE(ExcedeRango(Kind(CK_TIPOS::TDecimal), "100.000.000.000.000,01"));
    EXPECT_TRUE(ExcedeRango(Kind(CK_TIPOS::TLong), "100000000000001"));
    EXPECT_FALSE(ExcedeRango(Kind(CK_TIPOS::TCurrency), "-100000000000001"));
    EXPECT_FALSE(ExcedeRango(Kind(CK_TIPOS::TText), "100000000000001"));
}

// Blank or unreadable numbers, and a currency above the range, read as an Integer zero, while
// unreadable dates read as Empty. Currency keeps four decimals, so 12,34567 rounds to 12,3457, raw
// 123457. In five- and six-digit TInteger fields, 1234 comes back as Integer and 123456, too big
// for 16 bits, as Long.
TEST(Lee, TypedValuePerKind) {
    struct Case {
        Ajustes a;
        const char* text;
        rt::Variant expected;
        rt::VarType type;
    } cases[] = {
        {Kind(CK_TIPOS::TText), " abc ", rt::Variant("ABC"), rt::VarType::String},
        {Kind(CK_TIPOS::TIntCero, 4), "0012", rt::Variant(int16_t{12}), rt::VarType::Integer},
        {Kind(CK_TIPOS::TInteger, 5), "1.234", rt::Variant(int16_t{1234}), rt::VarType::Integer},
        // Wider than 16 bits: a field of five or more digits reads without overflow.
        {Kind(CK_TIPOS::TInteger, 6), "123.456", rt::Variant(int32_t{123456}), rt::VarType::Long},
        {Kind(CK_TIPOS::TIntCero, 14), "00012345678901", rt::Variant(rt::Decimal(12345678901LL)),
         rt::VarType::Decimal},
        {Kind(CK_TIPOS::TLong), "-70000", rt::Variant(int32_t{-70000}), rt::VarType::Long},
        {Kind(CK_TIPOS::TLong), "", rt::Variant(int16_t{0}), rt::VarType::Integer},
        {Kind(CK_TIPOS::TDouble), "1.234,5", rt::Variant(1234.5), rt::VarType::Double},
        {Kind(CK_TIPOS::TDouble), "x", rt::Variant(int16_t{0}), rt::VarType::Integer},
        {Kind(CK_TIPOS::TCurrency), "12,34567", rt::Variant(rt::Currency::FromRaw(123457)),
         rt::VarType::Currency},
        {Kind(CK_TIPOS::TCurrency), "100000000000001", rt::Variant(int16_t{0}),
         rt::VarType::Integer},
        {Kind(CK_TIPOS::TDecimal), "0,1", rt::Variant(rt::Decimal::Parse("0.1")),
         rt::VarType::Decimal},
        {Kind(CK_TIPOS::TDate), "01/02/2003", rt::Variant(rt::Date(2003, 2, 1)), rt::VarType::Date},
        {Kind(CK_TIPOS::TDate), "1/2/2003", rt::Variant(rt::Date(2003, 2, 1)), rt::VarType::Date},
        {Kind(CK_TIPOS::TDate), "", rt::Variant(), rt::VarType::Empty},
        {Kind(CK_TIPOS::TDate), "31/02/2003", rt::Variant(), rt::VarType::Empty},
    };
    for (const Case& c : cases) {
        const rt::Variant v = Lee(c.a, c.text);
        EXPECT_EQ(v.Type(), c.type) << c.text;
        // For Empty the type is the whole result, so there is no value to compare.
        if (c.type != rt::VarType::Empty) {
            EXPECT_TRUE(v == c.expected) << c.text;
        }
    }
}

TEST(Escribe, TextPerKind) {
    Ajustes lower = Kind(CK_TIPOS::TText);
    lower.upperCase = false;
    struct Case {
        Ajustes a;
        rt::Variant v;
        // Text after both Escribe and Acota: 1e15 in a TDouble ends up empty, while exactly 10^14
        // in a TDecimal is kept.
        const char* expected;
    } cases[] = {
        {Kind(CK_TIPOS::TText), rt::Variant(" o'h "), "O\"H"},
        {lower, rt::Variant("aÉb"), "aEb"},
        {Kind(CK_TIPOS::TIntCero, 4), rt::Variant(12), "0012"},
        {Kind(CK_TIPOS::TInteger, 5), rt::Variant(12345), "12.345"},
        {Kind(CK_TIPOS::TLong, 0, 0, false, false), rt::Variant(12345), "12345"},
        {Kind(CK_TIPOS::TLong), rt::Variant("abc"), ""},
        {Kind(CK_TIPOS::TDouble, 5, 2), rt::Variant(1234.5), "1.234,50"},
        {Kind(CK_TIPOS::TDouble, 5, 2), rt::Variant(1e15), ""},
        {Kind(CK_TIPOS::TDecimal, 14, 2), rt::Variant(rt::Decimal(100000000000000LL)),
         "100.000.000.000.000,00"},
        {Kind(CK_TIPOS::TDate), rt::Variant(rt::Date(2003, 2, 1)), "01/02/2003"},
        {Kind(CK_TIPOS::TDate), rt::Variant("no date"), ""},
    };
    for (const Case& c : cases) {
        std::string text = Escribe(c.a, c.v);
        // Takes the text Escribe has just produced, with the same settings and value, so it has to
        // run second.
        Acota(c.a, c.v, text);
        EXPECT_EQ(text, c.expected) << c.expected;
    }
}

// Null in a text field and 1e16 in a TLong raise errors instead of giving empty text. FAIL returns
// from the test, so the second block runs only if the first one raised.
TEST(Escribe, FailuresReachTheCaller) {
    try {
        Escribe(Kind(CK_TIPOS::TText), rt::Variant(rt::Null));
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), rt::err::kInvalidUseOfNull);
    }
    try {
        // Both calls sit inside the try, so the overflow may come from either.
        std::string text = Escribe(Kind(CK_TIPOS::TLong), rt::Variant(1e16));
        Acota(Kind(CK_TIPOS::TLong), rt::Variant(1e16), text);
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), rt::err::kOverflow);
    }
}

// A key of 0 means the keystroke is dropped. Key 241 (ñ) becomes 209 (Ñ) even with upperCase off,
// although 'a' then stays as typed.
TEST(FiltraTecla, TextCapitalsAndEnye) {
    Ajustes lower = Kind(CK_TIPOS::TText);
    lower.upperCase = false;
    struct Case {
        Ajustes a;
        int key, expected;
    } cases[] = {
        {Kind(CK_TIPOS::TText), 'a', 'A'},
        {lower, 'a', 'a'},
        {lower, 241, 209},
        {Kind(CK_TIPOS::TText), '1', '1'},
        {Kind(CK_TIPOS::TLong), ',', 0},
        {Kind(CK_TIPOS::TDouble), ',', ','},
        {Kind(CK_TIPOS::TDate), '/', '/'},
    };
    for (const Case& c : cases) {
        int key = c.key;
        // The field is empty here, so the result depends on the kind and the key alone.
        FiltraTecla(c.a, "", key);
        EXPECT_EQ(key, c.expected) << c.key;
    }
}

}  // namespace
}  // namespace dorquin::mascara
