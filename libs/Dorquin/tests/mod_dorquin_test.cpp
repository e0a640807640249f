/*
 * Checks the shared routines that measure, validate and format numbers and dates, filter keys,
 * clean text, and build SQL literals and messages. Many of them rewrite the caller's string or
 * key, so the loops copy each table entry before the call. Number routines follow gSepDecimal and
 * gSepMiles, globals that LeeSeparadores fills from the regional settings. The tables assume a
 * comma for decimals and a dot for thousands; only the Separadores fixture changes that, and it
 * restores the settings afterwards.
 */
#include "dorquin/mod_dorquin.h"

#include <gtest/gtest.h>

#include "dorquin/recursos.h"
#include "rt/error.h"
#include "rt/regional.h"

namespace dorquin {
namespace {

using namespace Mod_Dorquin;

// A checking routine either rewrote `in` as `out`, or (out == nullptr) refused and left it.
void ExpectRewrite(int16_t result, const std::string& text, const char* in, const char* out) {
    EXPECT_EQ(result, out ? kExito : kFallo) << in;
    // On refusal the text is compared with the input, so a routine that changes it before failing
    // is caught.
    EXPECT_EQ(text, out ? out : in) << in;
}

// The length is integers, separators, decimals with their comma, and sign: 14,2 grouped gives 14 +
// 4 + 3 = 21, and 12,2 grouped and negative gives 12 + 3 + 3 + 1 = 19. The -1 for no digits fits
// (0 - 1) / 3 rounded down; C++ integer division would truncate it to 0.
TEST(LargoNumero, AddsDecimalsSeparatorsGroupsAndSign) {
    struct Case {
        int16_t ints, decs;
        bool grouped, negative;
        int expected;
    } cases[] = {
        {14, 2, true, false, 21}, {12, 2, true, true, 19}, {3, 0, true, false, 3},
        {4, 0, true, false, 5},   {4, 0, false, false, 4}, {0, 0, true, false, -1},
        {0, 3, false, true, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LargoNumero(c.ints, c.decs, c.grouped, c.negative), c.expected)
            << c.ints << "," << c.decs << "," << c.grouped << "," << c.negative;
    }
}

// Day and month need two digits each, so "1/2/2003" is refused. Two-digit years split between 75
// and 76: 75 becomes 2075 and 76 becomes 1976. The day is checked against the month and leap year,
// which is why 29/02 passes for 2004 and not for 2003.
TEST(ValidaFecha, RewritesEachAcceptedFormAsDayMonthYear) {
    struct Case {
        const char* in;
        const char* out;  // nullptr: refused, text left as it came
    } cases[] = {
        {"010203", "01/02/2003"},
        {"311299", "31/12/1999"},
        {"01/02/76", "01/02/1976"},
        {"01/02/75", "01/02/2075"},
        {"01022003", "01/02/2003"},
        {"01.02.2003", "01/02/2003"},
        {"01-02-2003", "01/02/2003"},
        {"29/02/2004", "29/02/2004"},
        {"31/12/3000", "31/12/3000"},
        {"29/02/2003", nullptr},
        {"31/04/2003", nullptr},
        {"15/00/2003", nullptr},
        {"01/13/2003", nullptr},
        {"00/01/2003", nullptr},
        {"32/01/2003", nullptr},
        {"1/2/2003", nullptr},
        {"ab/01/2003", nullptr},
        {"01/02/2003 ", nullptr},
        {"", nullptr},
        {"0102", nullptr},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        ExpectRewrite(ValidaFecha(text), text, c.in, c.out);
    }
}

// Unlike ValidaFecha, this does not refuse impossible dates but carries the excess over: month 13
// of 2003 is January 2004, and day 0 of March 2004 is 29 February. Letters in a date part raise a
// type mismatch.
TEST(FechaDate, ReadsByPositionAndRollsOver) {
    std::string text = "15/03/2004";
    EXPECT_EQ(FechaDate(text), rt::Date(2004, 3, 15));
    text = "32/12/2003";  // day 32 of December is the 1st of January
    EXPECT_EQ(FechaDate(text), rt::Date(2004, 1, 1));
    text = "01/13/2003";
    EXPECT_EQ(FechaDate(text), rt::Date(2004, 1, 1));
    text = "00/03/2004";
    EXPECT_EQ(FechaDate(text), rt::Date(2004, 2, 29));
    // Empty text counts as 01/01/1980, and that date is also written back into the caller's
    // string.
    text = "";
    EXPECT_EQ(FechaDate(text), rt::Date(1980, 1, 1));
    EXPECT_EQ(text, "01/01/1980");
    text = "xx/01/2003";
    try {
        FechaDate(text);
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), rt::err::kTypeMismatch);
    }
}

// Grouping also rounds and pads to the asked decimals, so "1234,567" becomes "1.234,57". Without
// it "1234,5" is returned as it came, even with two decimals asked. Null, Empty and text that is
// no number give an empty string.
TEST(FormatoNumero, GroupsOrKeepsPlainText) {
    struct Case {
        rt::Variant v;
        int16_t decs;
        bool grouped;
        const char* expected;
    } cases[] = {
        {rt::Variant(0.0), 0, true, "0"},
        {rt::Variant(0.0), 2, true, "0,00"},
        {rt::Variant(1234.5), 2, true, "1.234,50"},
        {rt::Variant(1234567), 0, true, "1.234.567"},
        {rt::Variant("1234,5"), 2, false, "1234,5"},
        {rt::Variant("1234,567"), 2, true, "1.234,57"},
        {rt::Variant("abc"), 2, true, ""},
        {rt::Variant(), 2, true, ""},
        {rt::Variant(rt::Null), 0, true, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatoNumero(c.v, c.decs, c.grouped), c.expected) << c.expected;
    }
}

// Text is read day first and padded, so "1/2/2003" is the first of February; rt::Date takes year,
// month, day.
TEST(FormatoFecha, DatesAndDateTextsOnly) {
    EXPECT_EQ(FormatoFecha(rt::Variant(rt::Date(2003, 2, 1))), "01/02/2003");
    EXPECT_EQ(FormatoFecha(rt::Variant("1/2/2003")), "01/02/2003");
    EXPECT_EQ(FormatoFecha(rt::Variant("abc")), "");
    EXPECT_EQ(FormatoFecha(rt::Variant(rt::Null)), "");
    EXPECT_EQ(FormatoFecha(rt::Variant()), "");
}

// Only digits count towards the limits: "-123.456" has six and is refused at five. Grouped output
// pads decimals and supplies a missing zero, so ",5" becomes "0,50". Ungrouped output loses outer
// blanks and a trailing comma but keeps leading zeros.
TEST(NormalizaNumero, RewritesOrRefusesByDigitCounts) {
    struct Case {
        const char* in;
        int16_t ints, decs;
        bool grouped;
        const char* out;  // nullptr: refused, text left as it came
    } cases[] = {
        {"-1.234,5", 5, 2, true, "-1.234,50"},
        {",5", 5, 2, true, "0,50"},
        {"12,", 5, 2, false, "12"},
        {"1234567", 7, 0, true, "1.234.567"},
        {"0", 3, 0, true, "0"},
        {"007", 3, 0, false, "007"},
        {" 12 ", 2, 0, false, "12"},
        {"123456", 5, 2, true, nullptr},
        {"-123.456", 5, 0, true, nullptr},
        {"1,234", 5, 2, true, nullptr},
        {"1,5", 5, 0, true, nullptr},
        {"-", 5, 0, true, nullptr},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        ExpectRewrite(NormalizaNumero(text, c.ints, c.decs, c.grouped), text, c.in, c.out);
    }
}

// A key of 0 means dropped. The dot acts as a decimal comma, and either is refused once the text
// has a comma. Date mode lets a second comma through and refuses the minus sign even when negative
// is true.
TEST(TeclaNumero, KeepsDigitsMapsThousandsKeyAndDropsTheRest) {
    struct Case {
        const char* text;
        int key;
        bool allowDecimal, dateMode, negative;
        int expected;
    } cases[] = {
        {"", '5', false, false, false, '5'},   {"", 8, false, false, false, 8},
        {"", ' ', false, false, false, ' '},   {"", 'a', true, false, true, 0},
        {"", ',', false, false, false, 0},     {"1", ',', true, false, false, ','},
        {"1,2", ',', true, false, false, 0},   {"1", '.', true, false, false, ','},
        {"1,2", '.', true, false, false, 0},   {"", '-', true, false, false, 0},
        {"", '-', true, false, true, '-'},     {"", '-', false, true, true, 0},
        {"1,2", ',', false, true, false, ','},
    };
    for (const Case& c : cases) {
        int key = c.key;
        TeclaNumero(c.text, key, c.allowDecimal, c.dateMode, c.negative);
        EXPECT_EQ(key, c.expected) << c.text << " key " << c.key;
    }
}

// A third slash is dropped. The dot turns into a comma here too, but the hyphen is dropped,
// although ValidaFecha accepts it in finished text.
TEST(TeclaFecha, TakesTwoSlashesDigitsAndTheSeparatorKeys) {
    struct Case {
        const char* text;
        int key;
        int expected;
    } cases[] = {
        {"01", '/', '/'}, {"01/02", '/', '/'}, {"01/02/", '/', 0}, {"01/02/", '2', '2'},
        {"", ',', ','},   {"", '.', ','},      {"", '-', 0},       {"", 'x', 0},
    };
    for (const Case& c : cases) {
        int key = c.key;
        TeclaFecha(c.text, key);
        EXPECT_EQ(key, c.expected) << c.text << " key " << c.key;
    }
}

// Accents are removed from capitals only: "ÉÊË" becomes "EEE" while "é" stays. An apostrophe
// becomes a double quote.
TEST(LimpiaTexto, TrimsAndReplaces) {
    EXPECT_EQ(LimpiaTexto("  O'Higgins  "), "O\"Higgins");
    EXPECT_EQ(LimpiaTexto("N° 5 Nº 6 ±2 m² ÉÊË é"), "N. 5 N. 6 +2 m2 EEE é");
    EXPECT_EQ(LimpiaTexto("   "), "");
}

// Empty text gives NULL for both types tried. Quotes inside a string literal are doubled, and a
// compact year-month-day date is reordered to match SQL Server's day-first style 103.
TEST(ValorSql, LiteralByColumnType) {
    struct Case {
        const char* text;
        int16_t type;
        const char* expected;
    } cases[] = {
        {"", 200, "NULL"},
        {"", 3, "NULL"},
        {"12", 3, "12"},
        {"12,5", 131, "12,5"},
        {"ABC", 200, "'ABC'"},
        {"O'H", 202, "'O''H'"},
        {"20030201", 135, "CONVERT(datetime, '01/02/2003', 103)"},
        {"01/02/2003", 7, "CONVERT(datetime, '01/02/2003', 103)"},
        {"x", 11, "x"},
    };
    for (const Case& c : cases) EXPECT_EQ(ValorSql(c.text, c.type), c.expected) << c.text;
}

TEST(FechaSql, RewritesCompactDatesInTheCallersTextAndQuotesSafely) {
    std::string text = "20031231";
    EXPECT_EQ(FechaSql(text), "CONVERT(datetime, '31/12/2003', 103)");
    EXPECT_EQ(text, "31/12/2003");
    // Each quote in the text is doubled, so the whole text remains a single SQL literal.
    text = "1') OR ('1";
    EXPECT_EQ(FechaSql(text), "CONVERT(datetime, '1'') OR (''1', 103)");
}

// Arguments go in with a blank on each side, hence the double spaces. Empty ones are skipped
// without using up a number: {"", "3"} puts 3 in $1 and leaves $2 standing. With false nothing is
// replaced, and an inserted "$1" is not expanded again.
TEST(TextoMensaje, ReplacesPlaceholdersWithNonEmptyArguments) {
    EXPECT_EQ(TextoMensaje(res::kSoloEnterosDecimales, true, {"10", "2"}),
              "Solo se permiten  10  enteros y  2  decimales .");
    EXPECT_EQ(TextoMensaje(res::kErrorControl, true, {""}), "Error en el control: $1");
    EXPECT_EQ(TextoMensaje(res::kSoloEnterosDecimales, true, {"", "3"}),
              "Solo se permiten  3  enteros y $2 decimales .");
    EXPECT_EQ(TextoMensaje(res::kSoloEnteros, false, {"4"}), "Solo se permiten $1 enteros .");
    EXPECT_EQ(TextoMensaje(res::kLargoFijo, true, {"$1"}), "El largo debe ser de  $1  caracteres.");
}

TEST(Recurso, UnknownIdRaises) {
    EXPECT_EQ(Recurso(res::kNumeroInvalido), "No es un número válido.");
    EXPECT_THROW(Recurso(999), rt::Error);
}

class Separadores : public ::testing::Test {
  protected:
    // The settings must be restored before LeeSeparadores reads them again; otherwise the globals
    // would keep the English separators for later tests. GoogleTest runs this even when an
    // assertion has failed.
    void TearDown() override {
        rt::SetRegional(saved_);
        LeeSeparadores();
    }
    // Copied when the fixture is built, before the test body can change the settings.
    rt::RegionalSettings saved_ = rt::Regional();
};

TEST_F(Separadores, FollowTheRegionalSettings) {
    LeeSeparadores();
    EXPECT_EQ(gSepDecimal, ",");
    EXPECT_EQ(gSepMiles, ".");
    rt::RegionalSettings english;
    english.decimalSeparator = ".";
    english.thousandsSeparator = ",";
    rt::SetRegional(english);
    LeeSeparadores();
    EXPECT_EQ(gSepDecimal, ".");
    EXPECT_EQ(gSepMiles, ",");
    std::string text = "1,234.5";
    EXPECT_EQ(NormalizaNumero(text, 5, 2, true), kExito);
    EXPECT_EQ(text, "1,234.50");
    // With English separators the comma is the thousands key, so it is the one mapped to the
    // decimal dot.
    int key = ',';
    TeclaNumero("1", key, true, false, false);
    EXPECT_EQ(key, '.');
}

}  // namespace
}  // namespace dorquin
