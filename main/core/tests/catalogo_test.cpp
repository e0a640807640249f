// Declaration identifiers, CUIT, table lists and server value forms.
#include <gtest/gtest.h>

#include "core/Catalogo.h"
#include "rt/error.h"

namespace {

// The letter is 'A' plus the remainder, so 15 gives P. Remainders 8, 14 and 16 would land on I, O
// and Q; X, Y and Z replace them. A plain remainder ends at 22, which is W, so a replacement never
// collides with another remainder's letter.
TEST(LetraControl, SumOfCodesModulo23) {
    struct Case {
        const char* text;
        const char* letter;
    };
    const Case cases[] = {
        {"04001IC04000001", "P"},  // 774 = 33 * 23 + 15
        {"04001IC04000002", "Z"},  // 775: candidate Q
        {"A", "T"},                // 65 % 23 = 19
        {"M", "X"},                // 77 % 23 = 8: candidate I
        {"S", "Y"},                // 83 % 23 = 14: candidate O
        {"", "A"},
    };
    for (const auto& c : cases) EXPECT_EQ(Catalogo::LetraControl(c.text), c.letter) << c.text;
}

TEST(LetraControl, NeverIOQOrAt) {
    for (char c = '0'; c <= 'z'; ++c) {  // 75 codes: every remainder occurs
        const std::string l = Catalogo::LetraControl(std::string(1, c));
        // Stops the test here if the result is empty, because l[0] is read next.
        ASSERT_EQ(l.size(), 1u);
        EXPECT_TRUE(l[0] >= 'A' && l[0] <= 'Z' && l != "I" && l != "O" && l != "Q") << l;
    }
}

// Six digits is a minimum width, not a limit: 1 becomes 000001, while 1234567 keeps its seven
// digits and makes the identifier 17 characters long instead of 16.
TEST(ArmaIddtext, JoinsPartsWithSixDigitNumber) {
    EXPECT_EQ(Catalogo::ArmaIddtext("04", "001", "IC04", 1, "@"), "04001IC04000001@");
    EXPECT_EQ(Catalogo::ArmaIddtext("04", "001", "IC04", 123456, "P"), "04001IC04123456P");
    EXPECT_EQ(Catalogo::ArmaIddtext("04", "001", "IC04", 1234567, "@"), "04001IC041234567@");
}

// Length and last character are tested apart: the '@' and 'P' texts have 16 characters and fail on
// the ending, while 04001IC04000001 ends with a digit but has only 15.
TEST(EsIdNumerico, SixteenCharactersEndingWithDigit) {
    EXPECT_TRUE(Catalogo::EsIdNumerico("04001IC040000011"));
    EXPECT_FALSE(Catalogo::EsIdNumerico("04001IC04000001@"));
    EXPECT_FALSE(Catalogo::EsIdNumerico("04001IC04000001P"));
    EXPECT_FALSE(Catalogo::EsIdNumerico("04001IC04000001"));
    EXPECT_FALSE(Catalogo::EsIdNumerico(""));
}

// The first ten digits are weighted 5 4 3 2 7 6 5 4 3 2, so 20123456786 sums
// 10+0+3+4+21+24+25+24+21+16 = 148. The check digit is 11 minus the remainder, but remainders 0
// and 1 stand for themselves, as 11 and 10 do not fit in one digit.
TEST(ValidaCuit, CheckDigitAndForm) {
    struct Case {
        const char* cuit;
        bool valid;
    };
    // The texts with a blank, dot or hyphen have eleven characters, so it is the non-digit that
    // rejects them, not the length.
    const Case cases[] = {
        {"20123456786", true},  // sum 148, 148 % 11 = 5, check 11 - 5
        {"20123456785", false},  {"10000000006", true},
        {"2012345678", false},    // 10 characters
        {"201234567860", false},  // 12 characters
        {"20 23456786", false},  {"20.23456786", false},
        {"20-23456786", false},  {"00000000000", true},  // remainder 0: check digit 0
        {"00000000061", true},                           // 12 % 11 = 1: check digit 1
        {"00000000060", false},  {"0000000006A", false},
        {"00000000035", true},   {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Catalogo::ValidaCuit(c.cuit), c.valid) << c.cuit;
}

// Names and keys are parallel lists: the same index describes one table. List 3 is list 1 followed
// by the second group from index 27, so DDT is at 5 in list 2 and at 27 + 5 = 32 here.
TEST(ListaTablas, GroupsAndIndexes) {
    std::vector<std::string> t, k;
    Catalogo::ListaTablas(t, k, 3);
    ASSERT_EQ(t.size(), 38u);
    ASSERT_EQ(k.size(), 38u);
    EXPECT_EQ(t[0], "ART");
    EXPECT_EQ(t[25], "TDB");
    EXPECT_EQ(k[25], "ITDBIDDTE");
    EXPECT_EQ(t[27], "DDT_MOD");
    EXPECT_EQ(t[28], "ART_MOD");
    EXPECT_EQ(t[32], "DDT");
    EXPECT_EQ(t[33], "PRM");
    EXPECT_EQ(k[33], "");
    // List 3 ends here, at 27 + 11 = 38 entries, one fewer than the two lists added together; list
    // 2 on its own has a twelfth entry, DIB.
    EXPECT_EQ(t[37], "KIIM");

    std::vector<std::string> t1, k1;
    Catalogo::ListaTablas(t1, k1, 1);
    ASSERT_EQ(t1.size(), 27u);
    EXPECT_TRUE(std::equal(t1.begin(), t1.end(), t.begin()));
    EXPECT_EQ(t1[20], "ARL");
    EXPECT_EQ(k1[20], "IRVI");

    std::vector<std::string> t2, k2;
    Catalogo::ListaTablas(t2, k2, 2);
    ASSERT_EQ(t2.size(), 12u);
    const std::vector<std::string> keys = {"IDDT", "IDDT", "ICPL", "ISRG", "IDDT", "IDDT",
                                           "IDDT", "",     "",     "",     "",     ""};
    EXPECT_EQ(k2, keys);
    EXPECT_EQ(t2[5], "DDT");
    EXPECT_EQ(t2[11], "DIB");

    // An unknown list number leaves both vectors as they came: X is neither cleared nor added to.
    std::vector<std::string> t9 = {"X"}, k9;
    Catalogo::ListaTablas(t9, k9, 9);
    EXPECT_EQ(t9, std::vector<std::string>{"X"});
    EXPECT_TRUE(k9.empty());
}

// Rounding depends on the mode: mode 2 takes halves to the even neighbour, while modes 3 and 4
// take them away from zero, so 1.2345 gives 1.235. Null and empty values give a bare 0 in the
// numeric cases, without decimals, and a mode outside 0 to 6 gives an empty text.
TEST(FormatoValor, ModesZeroToSix) {
    struct Case {
        rt::Variant value;
        int mode;
        const char* expected;
    };
    const Case cases[] = {
        {rt::Variant("ABC"), 0, "ABC"},
        {rt::Null, 0, ""},
        {rt::Variant(""), 0, ""},
        {rt::Variant(rt::Date(2004, 3, 15)), 1, "15032004"},
        {rt::Variant("15/03/2004"), 1, "15032004"},
        {rt::Null, 1, ""},
        {rt::Variant(rt::Decimal::Parse("2.5")), 2, "2"},  // halves to even
        {rt::Variant(rt::Decimal::Parse("3.5")), 2, "4"},
        {rt::Variant(rt::Decimal::Parse("-2.5")), 2, "-2"},
        {rt::Null, 2, "0"},
        {rt::Variant(rt::Decimal::Parse("1234.567")), 3, "1234.57"},
        {rt::Variant(rt::Decimal::Parse("1234.5")), 3, "1234.50"},
        {rt::Variant(rt::Decimal::Parse("0.125")), 3, "0.13"},  // half away from zero
        {rt::Variant(rt::Decimal::Parse("-0.125")), 3, "-0.13"},
        {rt::Null, 3, "0"},
        {rt::Variant(""), 4, "0"},
        {rt::Variant(rt::Decimal::Parse("1.2345")), 4, "1.235"},
        {rt::Variant(rt::Decimal::Parse("1234567.5")), 5, "1234567.5000"},
        {rt::Variant(int32_t{1234}), 6, "1234.000000"},
        {rt::Variant("1.234,5"), 3, "1234.50"},  // regional text
        {rt::Variant(int32_t{5}), 7, ""},
        {rt::Variant(int32_t{5}), -1, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Catalogo::FormatoValor(c.value, c.mode), c.expected)
            << "mode " << c.mode << " value " << (c.value.IsNull() ? "Null" : c.value.ToString());
    }
}

TEST(FormatoValor, UnconvertibleValueRaisesTypeMismatch) {
    for (int mode : {1, 2, 3}) {
        try {
            Catalogo::FormatoValor(rt::Variant("abc"), mode);
            // Reached only when nothing was raised; it does not end the test, so the remaining
            // modes still run.
            ADD_FAILURE() << "mode " << mode;
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.Number(), rt::err::kTypeMismatch);
        }
    }
}

// Unlike FormatoValor, text that is not a number gives 0 instead of an error, so a caller cannot
// tell "abc" from a real zero.
TEST(ValorDecimal, RegionalTextOrZero) {
    EXPECT_EQ(Catalogo::ValorDecimal("1.234,5"), rt::Decimal::Parse("1234.5"));
    EXPECT_EQ(Catalogo::ValorDecimal("-0,25"), rt::Decimal::Parse("-0.25"));
    for (const char* t : {"", "   ", "abc", "1,2,3"}) {
        EXPECT_EQ(Catalogo::ValorDecimal(t), rt::Decimal(0)) << t;
    }
}

TEST(ComparaDecimales, CutsNotRounds) {
    using rt::Variant;
    // Cut to three decimals both are 12,345; the fourth decimal, 6 against 9, separates them in
    // the next check.
    EXPECT_TRUE(Catalogo::ComparaDecimales(Variant("12,3456"), Variant("12,3459"), 3));
    EXPECT_FALSE(Catalogo::ComparaDecimales(Variant("12,3456"), Variant("12,3459"), 4));
    EXPECT_TRUE(Catalogo::ComparaDecimales(Variant(int32_t{12}), Variant("12,00"), 2));
    // 1,999 cut to 2 decimals is 1,99, not 2,00.
    EXPECT_FALSE(Catalogo::ComparaDecimales(Variant("1,999"), Variant("2"), 2));
    EXPECT_TRUE(
        Catalogo::ComparaDecimales(Variant(rt::Decimal::Parse("1.999")), Variant("1,99"), 2));
}

// The first two parts stay at the left and the third ends at column 39: 3 + 8 characters, 12
// blanks, then 16.
TEST(AlineaDerecha, PadsToThirtyNineCharacters) {
    const std::string r = Catalogo::AlineaDerecha("ABC", "12345678", "04001MANI000001A");
    EXPECT_EQ(r, "ABC12345678" + std::string(12, ' ') + "04001MANI000001A");
    EXPECT_EQ(r.size(), 39u);
    EXPECT_EQ(Catalogo::AlineaDerecha("ñ", "", "é").size(), 39u + 2);  // characters, not bytes
    // 30 + 10 characters exceed 39: the call raises an error instead of cutting a part.
    EXPECT_THROW(Catalogo::AlineaDerecha(std::string(30, 'x'), "", std::string(10, 'y')),
                 rt::Error);
}

}  // namespace
