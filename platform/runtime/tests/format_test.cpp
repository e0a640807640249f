/*
 * Checks rt::Format, which turns a Variant, Decimal or Date into text by a pattern, and
 * rt::FormatInvariant, which ignores regional settings. Most tests hand Check a table of value,
 * pattern and expected text. The expected texts use a decimal comma and grouping points, the
 * settings in force unless ScopedRegional replaces them for one test. That replacement is
 * process-wide state, which is why it is put back at the end of its scope.
 */
#include "rt/format.h"

#include <gtest/gtest.h>

#include "helpers.h"

namespace {

using rt::Decimal;
using rt::Variant;

// Builds the value from text so that a tie such as -1.125 is exact.
Variant DFormat(const char* s) {
    return Variant(Decimal::Parse(s));
}

struct Case {
    Variant value;
    const char* pattern;
    const char* expected;
};

// Each failure prints its pattern and value, which tells the table rows apart, as they all fail on
// the same line.
void Check(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        EXPECT_EQ(rt::Format(c.value, c.pattern), c.expected)
            << "pattern \"" << c.pattern << "\" value "
            << (c.value.IsNull() ? "Null" : c.value.ToString());
    }
}

// A 0 forces a digit and also turns the # places after it into forced ones, so 5 under "0###"
// gives "0005". Digits beyond the pattern are kept, the minus sign takes no place, and Null gives
// empty text.
TEST(Format, DigitPatterns) {
    Check({
        {DFormat("0"), "0", "0"},
        {DFormat("-5.5"), "0", "-6"},
        {DFormat("1234567.891"), "0", "1234568"},
        {Variant(rt::Null), "0", ""},
        {DFormat("0"), "00", "00"},
        {DFormat("5"), "00", "05"},
        {DFormat("-5"), "00", "-05"},
        {DFormat("123"), "00", "123"},
        {DFormat("0"), "000000", "000000"},
        {DFormat("42"), "000000", "000042"},
        {DFormat("-42"), "000000", "-000042"},
        {DFormat("12345678"), "000000", "12345678"},
        {Variant(rt::Null), "000000", ""},
        {DFormat("12"), "0000", "0012"},
        {DFormat("5"), "0###", "0005"},
        {DFormat("12345"), "0###", "12345"},
    });
}

TEST(Format, DecimalPatternsRoundHalfAwayFromZero) {
    Check({
        {DFormat("0"), "0.00", "0,00"},
        {DFormat("-1.125"), "0.00", "-1,13"},
        {DFormat("2.675"), "0.00", "2,68"},
        {DFormat("1234567.891"), "0.00", "1234567,89"},
        {DFormat("-0.001"), "0.00", "0,00"},
        {Variant(rt::Null), "0.00", ""},
        {DFormat("0"), "0.000", "0,000"},
        {DFormat("-0.0005"), "0.000", "-0,001"},
        {DFormat("1234.5"), "0.000", "1234,500"},
        {DFormat("0"), "0.0000", "0,0000"},
        {DFormat("1.23456"), "0.0000", "1,2346"},
        {DFormat("-1"), "0.0000", "-1,0000"},
        {Variant(Decimal(1) / Decimal(3)), "0.000000", "0,333333"},
        {DFormat("0"), "0.000000", "0,000000"},
        {DFormat("-2.5"), "0.000000", "-2,500000"},
        {DFormat("99999999999999999999.999999"), "0.000000", "99999999999999999999,999999"},
        {DFormat("0.5"), "#0.00", "0,50"},
        {DFormat("5"), "#.##", "5,"},
    });
}

// A comma among the digit places switches on grouping by thousands wherever it stands, so
// "##,#0.00" still gives "1.234,50". Without a forced 0, a value that rounds to zero shows
// nothing: 0.4 under "#,##" is empty.
TEST(Format, GroupedPatterns) {
    Check({
        {DFormat("0"), "#,##0", "0"},
        {DFormat("999"), "#,##0", "999"},
        {DFormat("1000"), "#,##0", "1.000"},
        {DFormat("-1234567.5"), "#,##0", "-1.234.568"},
        {DFormat("1000000000000000"), "#,##0", "1.000.000.000.000.000"},
        {Variant(rt::Null), "#,##0", ""},
        {DFormat("1234567.891"), "#,##0.00", "1.234.567,89"},
        {Variant(1234567.891), "#,##0.00", "1.234.567,89"},
        {DFormat("0"), "#,##0.00", "0,00"},
        {DFormat("-1234.5"), "#,##0.00", "-1.234,50"},
        {DFormat("0.005"), "#,##0.00", "0,01"},
        {DFormat("123456789012345678901234.5678"), "#,##0.00",
         "123.456.789.012.345.678.901.234,57"},
        {Variant(rt::Null), "#,##0.00", ""},
        {DFormat("1234"), "#,##0.", "1.234,"},
        {DFormat("0"), "#,##0.0", "0,0"},
        {DFormat("1234.5678"), "#,##0.000", "1.234,568"},
        {DFormat("-1"), "#,##0.00000", "-1,00000"},
        {DFormat("1234567.1234564"), "#,##0.000000", "1.234.567,123456"},
        {DFormat("0"), "#,##", ""},
        {DFormat("0.4"), "#,##", ""},
        {DFormat("5"), "#,##", "5"},
        {DFormat("1234"), "#,##", "1.234"},
        {DFormat("-1234567"), "#,##", "-1.234.567"},
        {Variant(rt::Null), "#,##", ""},
        {DFormat("1234.5"), "#,###0.00", "1.234,50"},
        {DFormat("1234.5"), "##,#0.00", "1.234,50"},
    });
}

// Digits fill the places from the right and literals keep their position, so surplus digits gather
// in front of the first place: 123456789012 gives "123-45678901-2". With three sections, they
// serve positive, negative and zero values; the negative one supplies its own parentheses, so no
// minus sign is added.
TEST(Format, LiteralsBetweenDigitPlaces) {
    Check({
        {Variant(int64_t{20123456789}), "00-00000000-0", "20-12345678-9"},
        {DFormat("0"), "00-00000000-0", "00-00000000-0"},
        {DFormat("-5"), "00-00000000-0", "-00-00000000-5"},
        {DFormat("123456789012"), "00-00000000-0", "123-45678901-2"},
        {Variant(rt::Null), "00-00000000-0", ""},
        {DFormat("5"), "\"N° \"000", "N° 005"},
        {DFormat("1.5"), "0.00;(0.00);\"cero\"", "1,50"},
        {DFormat("-1.5"), "0.00;(0.00);\"cero\"", "(1,50)"},
        {DFormat("0"), "0.00;(0.00);\"cero\"", "cero"},
    });
}

// Upper and lower case letters mean the same. mm is the month, except after the hours, where it is
// the minutes; n is minutes too. Text that reads as a date is formatted as one and other text
// comes back unchanged. A number is taken as a serial: 45356.5 is 5 March 2024 at noon.
TEST(Format, DatePatterns) {
    const Variant d(rt::Date(2024, 3, 5, 14, 7, 9));
    const Variant zero(rt::Date(1899, 12, 30));
    Check({
        {d, "dd/mm/yyyy", "05/03/2024"},
        {zero, "dd/mm/yyyy", "30/12/1899"},
        {Variant(rt::Null), "dd/mm/yyyy", ""},
        {d, "DD/MM/YYYY", "05/03/2024"},
        {Variant(rt::Date(9999, 12, 31)), "DD/MM/YYYY", "31/12/9999"},
        {d, "ddmmyyyy", "05032024"},
        {d, "yyyymmdd", "20240305"},
        {Variant(rt::Null), "yyyymmdd", ""},
        {d, "DD/MM/YYYY HH:MM:SS", "05/03/2024 14:07:09"},
        {zero, "DD/MM/YYYY HH:MM:SS", "30/12/1899 00:00:00"},
        {d, "hh:mm:ss", "14:07:09"},
        {d, "d/m/yy h:n", "5/3/24 14:7"},
        {d, "Short Date", "05/03/2024"},
        {Variant("5/3/2024"), "yyyymmdd", "20240305"},
        {Variant("abc"), "yyyymmdd", "abc"},
        {Variant(45356.5), "dd/mm/yyyy hh:mm", "05/03/2024 12:00"},
    });
    // Names of days and months are not available; they fail rather than show digits.
    EXPECT_EQ(ErrorNumberOf([&] { rt::Format(d, "dddd dd"); }), rt::err::kInvalidProcedureCall);
    EXPECT_EQ(ErrorNumberOf([&] { rt::Format(d, "mmm yyyy"); }), rt::err::kInvalidProcedureCall);
}

// Numeric text is read with the regional separators before a digit pattern applies, and True
// counts as -1. Under @ places, short text is padded on the left, or on the right after "!",
// longer text is kept whole, and & places add no padding. Places count characters, not bytes, so
// "ñandú" splits as "ña-ndú".
TEST(Format, TextValuesAndTextPatterns) {
    Check({
        {Variant("12"), "0000", "0012"},
        {Variant("1.234,5"), "#,##0.00", "1.234,50"},
        {Variant("abc"), "0000", "abc"},
        {Variant(""), "0000", ""},
        {Variant(), "0000", ""},
        {Variant("abc"), "@@@@@", "  abc"},
        {Variant("abc"), "!@@@@@", "abc  "},
        {Variant("abcdef"), "@@@", "abcdef"},
        {Variant("ñandú"), "@@-@@@", "ña-ndú"},
        {Variant("ab"), "&&&&", "ab"},
        {Variant(true), "0", "-1"},
        {Variant(1234.5), "", "1234,5"},
    });
}

TEST(Format, GroupingAndPointFollowTheRegionalSettings) {
    // The destructor restores the earlier settings, so later tests in the same process still see
    // the comma.
    ScopedRegional english(EnglishSettings());
    Check({
        {DFormat("1234567.891"), "#,##0.00", "1,234,567.89"},
        {DFormat("0"), "#,##", ""},
        {DFormat("2.5"), "0.00", "2.50"},
    });
}

// A count of -1 writes only the decimals needed, so 1.50 becomes "1.5". A count above the 28
// decimals a Decimal can hold is filled with zeros.
TEST(Format, InvariantTextForProtocolsAndFiles) {
    const std::tuple<const char*, int, const char*> cases[] = {
        {"1234.5", 2, "1234.50"},
        {"-1.125", 2, "-1.13"},
        {"2.675", 2, "2.68"},
        {"-0.001", 2, "0.00"},
        {"7", 0, "7"},
        {"2.5", 0, "3"},
        {"1.50", -1, "1.5"},
        {"100", -1, "100"},
        {"0.1", 30, "0.100000000000000000000000000000"},
    };
    for (const auto& [value, decimals, text] : cases) {
        EXPECT_EQ(rt::FormatInvariant(Decimal::Parse(value), decimals), text) << value;
    }
    ScopedRegional english(EnglishSettings());  // the regional settings do not matter
    EXPECT_EQ(rt::FormatInvariant(Decimal::Parse("1234567.891"), 2), "1234567.89");
}

TEST(Format, DecimalAndDateOverloads) {
    EXPECT_EQ(rt::Format(Decimal::Parse("1234.5"), "#,##0.00"), "1.234,50");
    EXPECT_EQ(rt::Format(rt::Date(2024, 3, 5), "yyyymmdd"), "20240305");
    // A digit pattern shows the date's serial number rather than its parts.
    EXPECT_EQ(rt::Format(rt::Date(2024, 3, 5), "0"), "45356");
}

}  // namespace
