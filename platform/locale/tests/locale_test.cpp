// Regional items read from the store: defaults, stored values, unreadable items,
// the composed short-date pattern and what the runtime gets.
#include <gtest/gtest.h>

#include "loc/locale.h"
#include "reg/registry.h"
#include "rt/format.h"
#include "rt/text.h"
#include "testsupport/temp_root.h"

using namespace loc;

namespace {

// These tests write regional items to the registry through Store and read them back through the
// loc functions. GetLocaleInfo is checked for raw items, ShortDatePattern and TimeText for what is
// composed from several items, and ApplyRegional for what reaches the runtime's formatting. Stored
// items last until TearDown, so within one test a later step sees what earlier steps left behind,
// and some checks count on that.
class Locale : public ::testing::Test {
  protected:
    // The regional settings belong to the runtime, not to the fixture, so what ApplyRegional set
    // in one test would otherwise change number and date texts in the next.
    void TearDown() override {
        rt::SetRegional(rt::RegionalSettings{});
        reg::ResetForTests();
    }
    // For REG_DWORD the text is ignored and the number 1 is written, which is how the tests make
    // an item that exists but cannot be read as text.
    void Store(LCTYPE item, const std::string& text, uint32_t type = reg::REG_SZ) {
        reg::HKEY k = 0;
        // A failed ASSERT leaves only this helper, not the test that called it, and needs a
        // function returning void.
        ASSERT_EQ(
            reg::RegCreateKeyEx(reg::HKEY_CURRENT_USER, kInternationalKey, reg::KEY_ALL_ACCESS, &k),
            0);
        std::string data = type == reg::REG_DWORD ? reg::EncodeDword(1) : reg::EncodeString(text);
        ASSERT_EQ(reg::RegSetValueEx(k, ValueName(item), type, data), 0);
        reg::RegCloseKey(k);
    }
    testsupport::TempRoot root_;
};

TEST_F(Locale, UnstoredItemsHaveTheRequiredValues) {
    struct Case {
        LCTYPE item;
        const char* text;
    } cases[] = {{LOCALE_SDECIMAL, ","},        {LOCALE_STHOUSAND, "."},
                 {LOCALE_SGROUPING, "3;0"},     {LOCALE_SMONDECIMALSEP, ","},
                 {LOCALE_SMONTHOUSANDSEP, "."}, {LOCALE_SMONGROUPING, "3;0"},
                 {LOCALE_SDATE, "/"},           {LOCALE_IDATE, "1"},
                 {LOCALE_ICENTURY, "1"},        {LOCALE_IDAYLZERO, "1"},
                 {LOCALE_IMONLZERO, "1"},       {LOCALE_S1159, "a.m."},
                 {LOCALE_S2359, "p.m."},        {LOCALE_STIMEFORMAT, "HH:mm:ss"}};
    for (bool keyExists : {false, true}) {
        // The second pass has the key but only this one value in it, equal to the default, so a
        // missing key and a missing value are both checked against the same table.
        if (keyExists) Store(LOCALE_SDATE, "/");
        for (const auto& c : cases) {
            std::string text;
            // The result counts the terminator as well: "3;0" gives 4.
            EXPECT_EQ(GetLocaleInfo(c.item, &text), static_cast<int>(rt::Len(c.text)) + 1);
            EXPECT_EQ(text, c.text) << ValueName(c.item);
        }
    }
    EXPECT_EQ(ShortDatePattern(), "DD/MM/YYYY");
}

TEST_F(Locale, StoredItemsAndUnreadableOnes) {
    Store(LOCALE_SDECIMAL, "·");
    Store(LOCALE_STHOUSAND, "");
    Store(LOCALE_SMONGROUPING, "x", reg::REG_DWORD);
    std::string text = "kept";
    EXPECT_EQ(GetLocaleInfo(LOCALE_SDECIMAL, &text), 2);  // one character, not two bytes
    EXPECT_EQ(text, "·");
    // An empty stored text counts as stored: the result is 1 for the terminator alone, and the
    // default "." is not used.
    EXPECT_EQ(GetLocaleInfo(LOCALE_STHOUSAND, &text), 1);
    EXPECT_EQ(text, "");
    // Set again so that the last check shows that neither the failing calls nor the size query
    // below write to the output.
    text = "kept";
    EXPECT_EQ(GetLocaleInfo(LOCALE_SMONGROUPING, &text), 0);  // not text
    EXPECT_EQ(GetLocaleInfo(0x9999, &text), 0);               // unknown item
    EXPECT_EQ(GetLocaleInfo(LOCALE_SGROUPING, &text, 3), 0);  // "3;0" needs 4
    // A size of 0 asks for the length needed, while a size that is too small, as above, fails with
    // 0.
    EXPECT_EQ(GetLocaleInfo(LOCALE_SGROUPING, &text, 0), 4);
    EXPECT_EQ(text, "kept");
}

TEST_F(Locale, ShortDatePatternFollowsTheDateItems) {
    // Order "0" puts the month first, "1" the day, "2" the year. Only the first character of the
    // separator counts ("-/" gives "-"). Century and zero items shorten their part only when "0",
    // so "7", "5" and "x" keep the long form. An order of "3" or "" drops the other items too and
    // gives the whole default.
    struct Case {
        const char* order;
        const char* sep;
        const char* century;
        const char* dayZero;
        const char* monthZero;
        const char* pattern;
    } cases[] = {
        {"1", "/", "1", "1", "1", "DD/MM/YYYY"}, {"1", "-", "1", "1", "1", "DD-MM-YYYY"},
        {"1", "/", "0", "1", "1", "DD/MM/YY"},   {"1", "/", "1", "0", "1", "D/MM/YYYY"},
        {"0", ".", "1", "1", "0", "M.DD.YYYY"},  {"2", "-/", "1", "1", "1", "YYYY-MM-DD"},
        {"1", "/", "7", "5", "x", "DD/MM/YYYY"}, {"3", "-", "0", "0", "0", "DD/MM/YYYY"},
        {"", "-", "0", "0", "0", "DD/MM/YYYY"},
    };
    for (const auto& c : cases) {
        Store(LOCALE_IDATE, c.order);
        Store(LOCALE_SDATE, c.sep);
        Store(LOCALE_ICENTURY, c.century);
        Store(LOCALE_IDAYLZERO, c.dayZero);
        Store(LOCALE_IMONLZERO, c.monthZero);
        EXPECT_EQ(ShortDatePattern(), c.pattern) << c.order << " " << c.sep << " " << c.century;
    }
    // An unreadable date order keeps the default whatever the parts say.
    Store(LOCALE_IDATE, "", reg::REG_DWORD);
    // The last case left "-" and three "0" items stored, so a pattern built from the parts would
    // not have slashes and full lengths.
    EXPECT_EQ(ShortDatePattern(), "DD/MM/YYYY");
}

TEST_F(Locale, TimeTextFollowsTheTimeFormat) {
    const rt::Date tarde(2026, 12, 14, 15, 5, 9);
    // Half past midnight tells the hour letters apart: 0 with H, 12 with h.
    const rt::Date noche(2026, 12, 14, 0, 30, 0);
    EXPECT_EQ(TimeText(tarde), "15:05:09");  // nothing stored
    // A doubled letter pads to two digits and a single one does not; longer runs count as two.
    // "tt" writes the whole marker and "t" its first character, and quoted text is copied without
    // its quotes.
    struct Case {
        const char* format;
        const char* tarde;
        const char* noche;
    } cases[] = {
        {"HH:mm:ss", "15:05:09", "00:30:00"},
        {"H.m.s", "15.5.9", "0.30.0"},
        {"hh:mm:ss tt", "03:05:09 p.m.", "12:30:00 a.m."},
        {"h:mm t", "3:05 p", "12:30 a"},
        {"HH 'h' mm 'min'", "15 h 05 min", "00 h 30 min"},
        {"HHH:mmm", "15:05", "00:30"},
    };
    for (const auto& c : cases) {
        Store(LOCALE_STIMEFORMAT, c.format);
        EXPECT_EQ(TimeText(tarde), c.tarde) << c.format;
        EXPECT_EQ(TimeText(noche), c.noche) << c.format;
    }
    Store(LOCALE_STIMEFORMAT, "hh:mm tt");
    Store(LOCALE_S2359, "PM");
    EXPECT_EQ(TimeText(tarde), "03:05 PM");
    Store(LOCALE_STIMEFORMAT, "", reg::REG_DWORD);  // unreadable
    // Falls back to the default format, not to the "hh:mm tt" stored before it.
    EXPECT_EQ(TimeText(tarde), "15:05:09");
}

TEST_F(Locale, RuntimeConversionsFollowTheItems) {
    Store(LOCALE_SDECIMAL, ".");
    Store(LOCALE_STHOUSAND, ",");
    Store(LOCALE_SGROUPING, "3;2;0");
    Store(LOCALE_SDATE, "-");
    Store(LOCALE_IDATE, "2");
    ApplyRegional();
    const auto& r = rt::Regional();
    EXPECT_EQ(r.decimalSeparator, ".");
    EXPECT_EQ(r.thousandsSeparator, ",");
    // Only the first group of "3;2;0" is taken.
    EXPECT_EQ(r.digitGrouping, 3);
    EXPECT_EQ(r.dateSeparator, "-");
    EXPECT_EQ(r.shortDatePattern, "YYYY-MM-DD");
    EXPECT_EQ(rt::Format(rt::Variant(1234.5), "#,##0.00"), "1,234.50");

    // A grouping that is no digit, or an empty decimal separator, keeps the default.
    Store(LOCALE_SGROUPING, "x");
    // GetLocaleInfo accepts an empty text, as the thousands separator shows above, so this
    // fallback has to be made after the item is read.
    Store(LOCALE_SDECIMAL, "");
    ApplyRegional();
    EXPECT_EQ(rt::Regional().digitGrouping, 3);
    EXPECT_EQ(rt::Regional().decimalSeparator, ",");
}

}  // namespace
