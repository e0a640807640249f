// The text, number and date services of UtilFnc that need no window or database.
#include <gtest/gtest.h>

#include <set>

#include "core/Fechas.h"
#include "core/UtilFnc.h"
#include "core/later/ItemDb.h"
#include "core/later/LeeArchivo.h"
#include "rt/error.h"
#include "rt/text.h"

namespace {

using rt::Decimal;
using rt::Variant;

TEST(Redondea, HalfAwayFromZero) {
    struct Case {
        const char* value;
        int decimals;
        const char* expected;
    };
    // Negative decimals round to the left of the point: with -1, 1234.5 gives 1230 and 1235 gives
    // 1240. The values are parsed as Decimal because 2.675 has no exact binary form; as a double
    // it lies just under the half and could round to 2.67.
    const Case cases[] = {
        {"2.5", 2, "2.5"},    {"1.125", 2, "1.13"}, {"-1.125", 2, "-1.13"}, {"2.5", 0, "3"},
        {"-2.5", 0, "-3"},    {"2.675", 2, "2.68"}, {"0.0049", 2, "0"},     {"1234.5", -1, "1230"},
        {"1235", -1, "1240"}, {"-0.5", 0, "-1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UtilFnc::Redondea(Variant(Decimal::Parse(c.value)), c.decimals),
                  Decimal::Parse(c.expected))
            << c.value << " to " << c.decimals;
    }
    // A text is read with the comma as decimal separator, so "1,125" is one and an eighth and
    // rounds to 1.13. Text that is no number raises an error instead of counting as zero.
    EXPECT_EQ(UtilFnc::Redondea(Variant("1,125"), 2), Decimal::Parse("1.13"));
    EXPECT_EQ(UtilFnc::Redondea(Variant(2.5), 0), Decimal(3));
    EXPECT_THROW(UtilFnc::Redondea(Variant("abc"), 2), rt::Error);
}

TEST(LimpiaTexto, ReplacesWhatServerMessagesCannotCarry) {
    // The text is a variable because LimpiaTexto changes its argument as well as returning the
    // result. Single quotes and backticks become double quotes, the degree and ordinal signs a
    // point, "±" a plus and "²" a 2. The accented capital E forms lose their accents, while "é"
    // and "ñ" stay.
    std::string t = "D'Ar`gento 5° 3º ±2 m² ÈËÊÉ éñ \"x\"";
    const std::string r = UtilFnc::LimpiaTexto(t);
    EXPECT_EQ(r, "D\"Ar\"gento 5. 3. +2 m2 EEEE éñ \"x\"");
    EXPECT_EQ(t, r);  // written back
}

TEST(TextHelpers, SqlAndNumberForms) {
    // Points are taken as thousands separators and dropped, and the comma becomes the decimal
    // point that SQL expects.
    EXPECT_EQ(UtilFnc::NumeroSql("1.234.567,89"), "1234567.89");
    EXPECT_EQ(UtilFnc::NumeroSql("15"), "15");
    // Each single quote is doubled so that the text can stand inside an SQL literal. Null gives
    // empty text, and a number gives its digits.
    EXPECT_EQ(UtilFnc::DobleComilla(Variant("O'Neil's")), "O''Neil''s");
    EXPECT_EQ(UtilFnc::DobleComilla(rt::Null), "");
    EXPECT_EQ(UtilFnc::DobleComilla(Variant(int32_t{5})), "5");

    std::string t = "a.b.c";
    // The replacement contains the text searched for. If the result were searched again, the
    // points would go on multiplying without end.
    UtilFnc::Reemplaza(t, ".", "..");
    EXPECT_EQ(t, "a..b..c");  // the replacement is not searched again
    UtilFnc::QuitaCaracter(t, ".");
    EXPECT_EQ(t, "abc");
}

TEST(NullSafeReaders, NullGivesTheEmptyForm) {
    EXPECT_EQ(UtilFnc::NzStr(rt::Null), "");
    EXPECT_EQ(UtilFnc::NzStr(Variant("x")), "x");
    EXPECT_EQ(UtilFnc::NzDec(rt::Null), Decimal(0));
    EXPECT_EQ(UtilFnc::NzDec(Variant(Decimal::Parse("1.5"))), Decimal::Parse("1.5"));
    // Null becomes the zero of the automation date type, midnight on 30 December 1899, so a caller
    // cannot tell a null from that date.
    EXPECT_EQ(UtilFnc::NzFecha(rt::Null).ToDmyHms(), "30/12/1899 00:00:00");
    EXPECT_EQ(UtilFnc::NzFecha(Variant(rt::Date(2004, 3, 15))), rt::Date(2004, 3, 15));
}

TEST(FechaDate, PartsWithRollOver) {
    EXPECT_EQ(UtilFnc::FechaDate("15/03/2004"), rt::Date(2004, 3, 15));
    // An empty text gives 1 January 1980, not the 1899 date that NzFecha gives for null.
    EXPECT_EQ(UtilFnc::FechaDate(""), rt::Date(1980, 1, 1));
    // Parts out of range carry over instead of failing. February 2004 has 29 days, so day 31 lies
    // two days beyond it and gives 2 March; month 13 of 2004 is January 2005. Parts that are not
    // numbers still raise an error.
    EXPECT_EQ(UtilFnc::FechaDate("31/02/2004"), rt::Date(2004, 3, 2));
    EXPECT_EQ(UtilFnc::FechaDate("01/13/2004"), rt::Date(2005, 1, 1));
    EXPECT_THROW(UtilFnc::FechaDate("xx/03/2004"), rt::Error);
}

TEST(NuloSiVacio, EmptyTextsAndZeroBecomeNull) {
    // An empty Variant is not the same as Null, and both must come out as Null. The text "0" and
    // the number 0 do too.
    EXPECT_TRUE(UtilFnc::NuloSiVacio(Variant()).IsNull());
    EXPECT_TRUE(UtilFnc::NuloSiVacio(Variant("")).IsNull());
    EXPECT_TRUE(UtilFnc::NuloSiVacio(Variant("0")).IsNull());
    EXPECT_TRUE(UtilFnc::NuloSiVacio(Variant(int32_t{0})).IsNull());
    EXPECT_TRUE(UtilFnc::NuloSiVacio(rt::Null).IsNull());
    // A fraction is kept: the test for zero must not go through an integer, where 0.5 would be
    // lost.
    EXPECT_EQ(UtilFnc::NuloSiVacio(Variant(0.5)).ToDouble(), 0.5);
    EXPECT_EQ(UtilFnc::NuloSiVacio(Variant("A")).ToString(), "A");
}

TEST(DecimalPunto, PointAsDecimalSeparator) {
    EXPECT_EQ(UtilFnc::DecimalPunto("1234.5"), Decimal::Parse("1234.5"));
    EXPECT_EQ(UtilFnc::DecimalPunto(""), Decimal(0));
    // Text that cannot be read gives 0 here, where Redondea and FechaDate raise an error.
    EXPECT_EQ(UtilFnc::DecimalPunto("x.5"), Decimal(0));
}

// A fixed-width metric: 100 twips a character.
long Ancho(std::string_view s) {
    return 100 * rt::Len(s);
}

TEST(AjustaTexto, FitsIntoTheBox) {
    struct Case {
        const char* text;
        int width;
        int lines;
        const char* expected;
    };
    // Width 0 means no limit when one line is asked for, but gives nothing when two are. With
    // several lines allowed, each line ends in a line break, even a lone "word". At 1100 twips
    // eleven characters fit, so "aaa bbb ccc" fills the first line exactly and "ddd" moves to the
    // second. A negative width or zero lines gives empty text.
    const Case cases[] = {
        {"  anything goes  ", 0, 1, "anything goes"},
        {"short", 500, 1, "short"},
        {"  short  ", 500, 1, "short"},
        {"longer text", 500, 1, "lon..."},  // shortest wider beginning: 6 characters
        {"abcd", 250, 1, "..."},
        {"aaa bbb ccc ddd", 1100, 2, "aaa bbb ccc\nddd\n"},
        {"aaa bbb ccc", 1100, 2, "aaa bbb ccc\n"},
        {"aaa bbb ccc ddd eee fff", 700, 2, "aaa bbb\nccc d...\n"},
        {"aaa bbb ccc ddd", 700, 2, "aaa bbb\nccc ddd\n"},
        {"aaa bbb ccc ddd eee", 700, 2, "aaa bbb\nccc ddd...\n"},
        {"word", 500, 3, "word\n"},
        {"x", -1, 1, ""},
        {"x", 100, 0, ""},
        {"x", 0, 2, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UtilFnc::AjustaTexto(Ancho, c.text, c.width, c.lines), c.expected)
            << c.text << " " << c.width << "x" << c.lines;
    }
}

TEST(AjustaTexto, OneLineNeverWiderThanBoxPlusDots) {
    const std::string t = "El despachante declara la mercadería completa";
    // The widths start at 100 because 0 would mean no limit for a single line.
    for (int w = 100; w < 5000; w += 100) {
        const std::string r = UtilFnc::AjustaTexto(Ancho, t, w, 1);
        if (r == t) {
            EXPECT_LE(Ancho(r), w);
        } else {
            // A result that differs from the text must have been cut. The part before the dots has
            // to fit, but the dots may stick out: "lon..." is 600 twips in a box of 500.
            ASSERT_EQ(rt::Right(r, 3), "...");
            EXPECT_LE(Ancho(rt::Left(r, rt::Len(r) - 3)), w) << r;
        }
    }
}

TEST(AjustaTexto, WordWiderThanBoxIsCutNotSplitIntoLetters) {
    // The first word has ten letters and the box holds five. The shortest beginning that is too
    // wide is "abcdef"; its last three letters give way to dots, leaving "abc...", and "kl" still
    // gets its own line.
    EXPECT_EQ(UtilFnc::AjustaTexto(Ancho, "abcdefghij kl", 500, 2), "abc...\nkl\n");
    EXPECT_EQ(UtilFnc::AjustaTexto(Ancho, "abcdefghij", 500, 2), "abc...\n");
}

TEST(BuscaEnColeccion, ByTextAndByNumber) {
    const std::vector<std::string> items = {"A", "B", "A"};
    std::string key = "A";
    // Positions count from 1 and the search begins after the one passed in. Starting from 1 skips
    // the first "A" and finds the one at 3. A failed search leaves key and position as they were.
    int32_t pos = 1;
    EXPECT_TRUE(UtilFnc::BuscaEnColeccion(key, items, 0, pos));
    EXPECT_EQ(pos, 3);
    key = "C";
    pos = 1;
    EXPECT_FALSE(UtilFnc::BuscaEnColeccion(key, items, 0, pos));
    EXPECT_EQ(key, "C");
    EXPECT_EQ(pos, 1);

    // With a length of 3 the first three characters are compared as numbers, so "10" matches "010
    // Otra" before it reaches "10 Diez". The key is then replaced by the whole text of the item
    // found.
    const std::vector<std::string> codes = {"001 Aduana", "010 Otra", "10 Diez"};
    key = "10";
    pos = 1;
    EXPECT_TRUE(UtilFnc::BuscaEnColeccion(key, codes, 3, pos));
    EXPECT_EQ(key, "010 Otra");
    EXPECT_EQ(pos, 2);
    key = "1";
    // "001 Aduana" would match the number 1, but it stands at position 1 and the search starts
    // after 2.
    pos = 2;  // from the caller's position
    EXPECT_FALSE(UtilFnc::BuscaEnColeccion(key, codes, 3, pos));

    // Two characters are compared here, and "AB" cannot be read as a number, so the search raises
    // an error instead of passing over the item.
    const std::vector<std::string> letters = {"AB1"};
    key = "1";
    pos = 1;
    EXPECT_THROW(UtilFnc::BuscaEnColeccion(key, letters, 2, pos), rt::Error);
}

// The reader's number test, written from its interface: digits, the mask's
// separators, one leading "-", at most one decimal separator.
bool EsNumeroValidoDePrueba(const std::string& text, const std::string& mask) {
    const std::string t = rt::Trim(text);
    // The separators are taken from fixed places in the mask, which must therefore have at least
    // six characters. A mask shaped like 0.000,00 gives the point for thousands and the comma for
    // decimals.
    const char miles = mask[1], decimal = mask[5];
    int decimales = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '-' && i == 0) continue;
        if (c == decimal) {
            ++decimales;
            continue;
        }
        // Thousands separators pass wherever they stand, without a check of the groups. "1.234" is
        // therefore a number to this reader, and the complaint about its format comes from
        // ValidaFactorPonderacion.
        if (c != miles && (c < '0' || c > '9')) return false;
    }
    return !t.empty() && decimales <= 1;
}

// The reader is reached through a slot that these tests fill and empty again. The test without a
// reader further down depends on finding the slot empty.
class FactorPonderacion : public ::testing::Test {
  protected:
    void SetUp() override { later::LeeArchivo::EsNumeroValido.Install(EsNumeroValidoDePrueba); }
    void TearDown() override { later::LeeArchivo::EsNumeroValido.Install(nullptr); }
};

TEST_F(FactorPonderacion, AcceptsAndRefuses) {
    struct Case {
        const char* text;
        const char* reader;
    };
    // Zero is outside the range and 100 is inside it, so "0,5" passes and "100,01" does not. An
    // empty text is accepted although the reader would refuse it, so it has to be let through
    // before the reader's verdict counts. "abc" fails in the reader and gets the message about
    // numbers.
    const Case cases[] = {
        {"", ""},
        {"100", ""},
        {"100,00", ""},
        {"0,5", ""},
        {"0", "El valor del campo CDCNRESOL es incorrecto."},
        {"100,01", "El valor del campo CDCNRESOL es incorrecto."},
        {"-5", "El valor del campo CDCNRESOL es incorrecto."},
        {"1,234", "El formato del campo CDCNRESOL es incorrecto."},
        {"1.234", "El formato del campo CDCNRESOL es incorrecto."},
        {"abc", "El valor del campo CDCNRESOL debe ser numérico."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UtilFnc::ValidaFactorPonderacion(c.text, false), c.reader) << c.text;
    }
}

TEST_F(FactorPonderacion, BatchMessagesStartWithTheCancellationHeading) {
    const std::string heading = "Verificación de datos de las cancelaciones.\n";
    EXPECT_EQ(UtilFnc::ValidaFactorPonderacion("0", true),
              heading + "El valor del campo 'Factor de ponderación' es incorrecto.");
    // In batch mode a wrong format gets the same message as a wrong value; the other mode has
    // separate texts for them. An accepted value gives an empty text without the heading.
    EXPECT_EQ(UtilFnc::ValidaFactorPonderacion("1,234", true),
              heading + "El valor del campo 'Factor de ponderación' es incorrecto.");
    EXPECT_EQ(UtilFnc::ValidaFactorPonderacion("x", true),
              heading + "El valor del campo 'Factor de ponderación' debe ser numérico.");
    EXPECT_EQ(UtilFnc::ValidaFactorPonderacion("50", true), "");
}

TEST(FactorPonderacionSinLector, FailsPlainlyUntilTheReaderIsInstalled) {
    try {
        UtilFnc::ValidaFactorPonderacion("50", false);
        FAIL();
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), rt::err::kNotAvailable);
        EXPECT_NE(e.Description().find("not available"), std::string::npos);
    }
}

TEST(ValidaCanBi, ByParameterGroups) {
    // Groups as a small parameter table: (group, code).
    const std::set<std::pair<std::string, std::string>> ptr = {
        {"TRCANBI", "IC04"}, {"ECANBI", "EC01"}, {"CANBI", "IC05"}, {"TRCANBI", "IT01"}};
    later::ItemDb::ExistePtr.Install(
        [&](const std::string& g, const std::string& c, const std::string&, std::string&, int16_t) {
            return ptr.count({g, c}) > 0;
        });
    EXPECT_TRUE(UtilFnc::ValidaCanBi("IC04", "EC01"));
    EXPECT_FALSE(UtilFnc::ValidaCanBi("IC04", "IT01"));  // TRCANBI pairs only with ECANBI
    // A code of group CANBI pairs with one of ECANBI or TRCANBI, but not with another of CANBI. So
    // IT01 is accepted after IC05 and refused after IC04, and XX01, which is in no group, is
    // refused outright.
    EXPECT_TRUE(UtilFnc::ValidaCanBi("IC05", "EC01"));
    EXPECT_TRUE(UtilFnc::ValidaCanBi("IC05", "IT01"));
    EXPECT_FALSE(UtilFnc::ValidaCanBi("IC05", "IC05"));
    EXPECT_FALSE(UtilFnc::ValidaCanBi("XX01", "EC01"));
    later::ItemDb::ExistePtr.Install(nullptr);
}

TEST(SumaDias, DateTextPlusDays) {
    // 2004 is a leap year, so the day after 28 February is the 29th, and one day back from 1 March
    // reaches it too.
    EXPECT_EQ(Fechas::SumaDias("28/02/2004", 1), "29/02/2004");
    EXPECT_EQ(Fechas::SumaDias("31/12/2004", 1), "01/01/2005");
    EXPECT_EQ(Fechas::SumaDias("01/03/2004", -1), "29/02/2004");
    // Text that is no date gives an empty result, not an error.
    EXPECT_EQ(Fechas::SumaDias("no es fecha", 1), "");
    EXPECT_EQ(Fechas::SumaDias("", 1), "");
}

}  // namespace
