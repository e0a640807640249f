/*
 * Checks the string functions of rt on UTF-8 text, where lengths and positions count characters
 * from 1 rather than bytes. Accented samples are used throughout because a byte-based result would
 * differ on them. The later tests cover code-page numbers, numbers read from and written to text,
 * and conversion to code points. Parsing by Val keeps to fixed rules, while IsNumeric and the
 * ParseRegional functions follow the regional settings, which two tests swap through
 * ScopedRegional.
 */
#include "rt/text.h"

#include <gtest/gtest.h>

#include "helpers.h"
#include "rt/decimal.h"

namespace {

TEST(Text, CountsCharactersOfAccentedText) {
    EXPECT_EQ(rt::Len("Añadió"), 6);
    EXPECT_EQ(rt::Len(""), 0);
    EXPECT_EQ(rt::Left("Ñandú", 2), "Ña");
    EXPECT_EQ(rt::Left("Ñandú", 9), "Ñandú");
    EXPECT_EQ(rt::Right("Ñandú", 2), "dú");
    EXPECT_EQ(rt::Right("Ñandú", 0), "");
    EXPECT_EQ(rt::Mid("Ñandú", 2, 3), "and");
    EXPECT_EQ(rt::Mid("Ñandú", 5), "ú");
    // A start just past the last character gives empty text, not an error; a start of 0 raises, as
    // the next test shows.
    EXPECT_EQ(rt::Mid("Ñandú", 6), "");
    EXPECT_EQ(rt::Mid("Ñandú", 1, 0), "");
    EXPECT_EQ(rt::StrReverse("añb€"), "€bña");
}

TEST(Text, NegativeLengthsAndStartsRaiseInvalidProcedureCall) {
    EXPECT_EQ(ErrorNumberOf([] { rt::Mid("abc", 0); }), rt::err::kInvalidProcedureCall);
    EXPECT_EQ(ErrorNumberOf([] { rt::Left("abc", -1); }), rt::err::kInvalidProcedureCall);
    EXPECT_EQ(ErrorNumberOf([] { rt::Right("abc", -1); }), rt::err::kInvalidProcedureCall);
    EXPECT_EQ(ErrorNumberOf([] { rt::Space(-1); }), rt::err::kInvalidProcedureCall);
    EXPECT_EQ(ErrorNumberOf([] { rt::String(3, ""); }), rt::err::kInvalidProcedureCall);
    EXPECT_EQ(ErrorNumberOf([] { rt::InStr(0, "abc", "a"); }), rt::err::kInvalidProcedureCall);
}

TEST(Text, StrayBytesCountAsOneCharacterAndAreKept) {
    // The literal is split because b is a hexadecimal digit and would otherwise be taken into the
    // \xF1 escape.
    const std::string s =
        "a\xF1"
        "b";  // a code-page byte inside UTF-8 text
    EXPECT_EQ(rt::Len(s), 3);
    EXPECT_EQ(rt::Mid(s, 2, 1), "\xF1");
    // The stray byte is left as it is, although 0xF1 is ñ in the code page; changing it would
    // alter data that is not valid UTF-8.
    EXPECT_EQ(rt::UCase(s),
              "A\xF1"
              "B");
    EXPECT_FALSE(rt::IsValidUtf8(s));
    EXPECT_TRUE(rt::IsValidUtf8("Añadió €"));
}

// The result counts from the start of the text even when the search begins later: from 3, "ña" is
// found at 3. A start past the end gives 0, and an empty search text is found at the start itself.
TEST(Text, FindsByCharacterPosition) {
    struct Case {
        long start;
        const char* s;
        const char* find;
        bool text;
        long expected;
    } cases[] = {
        {1, "canción ñandú", "ñ", false, 9},
        {1, "canción ñandú", "ú", false, 13},
        {10, "ñañaña", "ña", false, 0},
        {3, "ñañaña", "ña", false, 3},
        {1, "el ñandú", "ÑANDÚ", true, 4},
        {1, "el ñandú", "ÑANDÚ", false, 0},
        {1, "abc", "", false, 1},
        {1, "", "a", false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::InStr(c.start, c.s, c.find, c.text), c.expected) << c.s << " / " << c.find;
    }
    EXPECT_EQ(rt::InStrRev("ñañaña", "ña"), 5);
    // The match must end at or before the given position: the one at 5 ends at 6, so the one at 3,
    // ending at 4, is found.
    EXPECT_EQ(rt::InStrRev("ñañaña", "ña", 4), 3);
    EXPECT_EQ(rt::InStrRev("ñañaña", "x"), 0);
    EXPECT_EQ(rt::InStrRev("abc", "c", 9), 0);
}

TEST(Text, CaseMappingCoversTheCodePageLetters) {
    // œ and ÿ do not lie at the usual distance of 32 from their capitals in the code page, so they
    // need their own mapping.
    EXPECT_EQ(rt::UCase("ñandú éxito çœÿ"), "ÑANDÚ ÉXITO ÇŒŸ");
    EXPECT_EQ(rt::LCase("ÑANDÚ ÉXITO ÇŒŸ"), "ñandú éxito çœÿ");
    // ÷ stands among the small letters in the code page without being one, and ß has no capital
    // there.
    EXPECT_EQ(rt::UCase("÷ß→"), "÷ß→");
    EXPECT_TRUE(rt::TextEquals("Ñandú", "ÑANDÚ"));
    EXPECT_FALSE(rt::TextEquals("Ñandu", "ÑANDÚ"));
    EXPECT_TRUE(rt::TextEquals("Short Date", "SHORT date"));
    EXPECT_FALSE(rt::TextEquals("Short Date", "Short Dates"));
    EXPECT_FALSE(rt::TextEquals("[a]", "[A"));
    EXPECT_FALSE(rt::TextEquals("a", "á"));
    EXPECT_EQ(rt::UCase("Ara.AraVar.1 ñ{z}"), "ARA.ARAVAR.1 Ñ{Z}");
    EXPECT_EQ(rt::LCase("Ara.AraVar.1 Ñ{Z}"), "ara.aravar.1 ñ{z}");
    // By character code a (97) comes after B (66); the text comparison in the next line ignores
    // case and reverses the order.
    EXPECT_EQ(rt::StrComp("a", "B"), 1);
    EXPECT_EQ(rt::StrComp("a", "B", true), -1);
    EXPECT_EQ(rt::StrComp("ñ", "Ñ", true), 0);
}

TEST(Text, TrimReplaceSpaceString) {
    // Only blanks are trimmed; the tab stays.
    EXPECT_EQ(rt::Trim("  a b\t "), "a b\t");
    EXPECT_EQ(rt::LTrim("  a "), "a ");
    EXPECT_EQ(rt::RTrim("  a "), "  a");
    EXPECT_EQ(rt::Trim("   "), "");
    EXPECT_EQ(rt::Replace("a.b.c", ".", ""), "abc");
    EXPECT_EQ(rt::Replace("ñaña", "ñ", "ny"), "nyanya");
    // An empty search text leaves the string unchanged.
    EXPECT_EQ(rt::Replace("abc", "", "x"), "abc");
    EXPECT_EQ(rt::Space(3), "   ");
    EXPECT_EQ(rt::String(3, "ñx"), "ñññ");
}

TEST(Text, ChrAndAscUseTheCodePage) {
    EXPECT_EQ(rt::Asc("ñ"), 241);
    EXPECT_EQ(rt::Asc("Ñandú"), 209);
    EXPECT_EQ(rt::Asc("€"), 128);
    // A character outside the code page counts as a question mark, 63.
    EXPECT_EQ(rt::Asc("→"), '?');
    // The number is a code-page byte, not a Unicode code point: 128 gives the euro sign.
    EXPECT_EQ(rt::Chr(128), "€");
    EXPECT_EQ(rt::Chr(209), "Ñ");
    EXPECT_EQ(rt::Chr(65), "A");
    EXPECT_EQ(ErrorNumberOf([] { rt::Asc(""); }), rt::err::kInvalidProcedureCall);
    EXPECT_EQ(ErrorNumberOf([] { rt::Chr(256); }), rt::err::kInvalidProcedureCall);
}

// Blanks between digits are skipped, so "1 2 3" is 123, and reading stops at the first character
// that does not fit. The comma is no decimal sign here whatever the settings. Four hexadecimal
// digits are a signed 16-bit number, so &HFFFF is -1, while &H10000 is 65536. D marks an exponent
// as E does, and an exponent without digits is ignored.
TEST(Text, ValReadsTheLeadingNumber) {
    const std::pair<const char*, double> cases[] = {
        {"  12.5abc", 12.5}, {"&H1F", 31},   {"&hff", 255},  {"&HFFFF", -1}, {"&H10000", 65536},
        {"&O17", 15},        {"1 2 3", 123}, {"-.5", -0.5},  {"1e3", 1000},  {"1.5D2", 150},
        {"abc", 0},          {"", 0},        {"1.2.3", 1.2}, {"12,5", 12},   {"-", 0},
        {"3e", 3},           {"+7", 7},
    };
    for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(rt::Val(text), value) << text;
}

// The leading blank holds the place of the sign, a zero before the point is left out, and a double
// shows up to 15 significant digits.
TEST(Text, StrWritesALeadingBlankAndAPoint) {
    EXPECT_EQ(rt::Str(5.0), " 5");
    EXPECT_EQ(rt::Str(-2.5), "-2.5");
    EXPECT_EQ(rt::Str(0.5), " .5");
    EXPECT_EQ(rt::Str(1e20), " 1E+20");
    EXPECT_EQ(rt::Str(1.0 / 3), " .333333333333333");
    EXPECT_EQ(rt::Str(42LL), " 42");
    EXPECT_EQ(rt::Str(-42LL), "-42");
}

TEST(Text, IsNumericFollowsTheRegionalSeparators) {
    // Grouping signs need not stand at thousands, so "1.2" passes, but each needs a digit after
    // it: "1." fails, while "5," with the decimal comma passes.
    const std::pair<const char*, bool> cases[] = {
        {"1.234,5", true},      {"1,2,3", false}, {"", false},    {"  -12 ", true}, {"1.2", true},
        {",5", true},           {"5,", true},     {"abc", false}, {"1e3", true},    {"1e", false},
        {".", false},           {"1..2", false},  {"1.", false},  {"+3", true},     {"- 3", false},
        {"1.234.567,89", true}, {"12a", false},   {",", false},   {"1,5e-2", true}, {" ", false},
    };
    for (const auto& [text, numeric] : cases) EXPECT_EQ(rt::IsNumeric(text), numeric) << text;

    ScopedRegional english(EnglishSettings());
    EXPECT_TRUE(rt::IsNumeric("1,234.5"));
    EXPECT_FALSE(rt::IsNumeric("1.234,5"));
}

TEST(Text, ParsesRegionalNumbers) {
    EXPECT_EQ(rt::ParseRegionalNumber("1.234,5"), rt::Decimal::Parse("1234.5"));
    EXPECT_EQ(rt::ParseRegionalNumber(" -0,05 "), rt::Decimal::Parse("-0.05"));
    EXPECT_DOUBLE_EQ(rt::ParseRegionalDouble("1.234,5"), 1234.5);
    EXPECT_EQ(ErrorNumberOf([] { rt::ParseRegionalNumber("1,2,3"); }), rt::err::kTypeMismatch);
    EXPECT_EQ(ErrorNumberOf([] { rt::ParseRegionalDouble(""); }), rt::err::kTypeMismatch);
    EXPECT_EQ(ErrorNumberOf([] { rt::ParseRegionalDouble("1e400"); }), rt::err::kOverflow);
    // A value too small for a double becomes 0 without an error, unlike the one too large above.
    EXPECT_EQ(rt::ParseRegionalDouble("1e-400"), 0.0);
    ScopedRegional english(EnglishSettings());
    EXPECT_EQ(rt::ParseRegionalNumber("1,234.5"), rt::Decimal::Parse("1234.5"));
}

TEST(Text, CodePointHelpers) {
    // Each element is one code point, so the three characters give three elements although they
    // take six bytes in UTF-8.
    EXPECT_EQ(rt::ToU32("añ€"), U"añ€");
    EXPECT_EQ(rt::FromU32(U"añ€"), "añ€");
    EXPECT_EQ(rt::FromCodePoint(U'Ñ'), "Ñ");
    EXPECT_EQ(rt::ToU32("\xF1"), U"ñ");  // a stray byte reads as its code-page character
}

}  // namespace
