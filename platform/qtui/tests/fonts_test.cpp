#include <gtest/gtest.h>

#include <QFontInfo>
#include <cctype>
#include <string>

#include "fonts.h"
#include "qt_app.h"

namespace qtui {
namespace {

struct FamilyCase {
    const char* windows;
    const char* expected;
};

// Printed as the family's letters and digits ("MSSansSerif"), "NoFamily" for "":
// CTest names each case by it.
void PrintTo(const FamilyCase& c, std::ostream* os) {
    std::string name;
    for (const char* p = c.windows; *p; ++p) {
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    }
    *os << (name.empty() ? "NoFamily" : name);
}

class FontFamilies : public ::testing::TestWithParam<FamilyCase> {};

// The stand-in family must be the one fontconfig actually gives us, or text would be
// drawn and measured in some other font.
TEST_P(FontFamilies, ResolveToInstalledLiberationFamily) {
    test::App();
    const FamilyCase c = GetParam();
    EXPECT_EQ(SubstituteFamily(c.windows).toStdString(), c.expected);
    QFontInfo info(MakeFont(c.windows, 10));
    EXPECT_EQ(info.family().toStdString(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Windows, FontFamilies,
                         ::testing::Values(FamilyCase{"Arial", "Liberation Sans"},
                                           FamilyCase{"arial", "Liberation Sans"},
                                           FamilyCase{"MS Sans Serif", "Liberation Sans"},
                                           FamilyCase{"Courier New", "Liberation Mono"},
                                           FamilyCase{"", "Liberation Sans"}));

TEST(FontMetrics, ArialWidthMatchesWindowsMetrics) {
    test::App();
    // "Hello" in Arial is 4667/2048 em wide; at 10 points (13 pixels) that is
    // 29.6 pixels, 444 twips. A non-compatible font is 15% wider or more.
    const QFont arial = MakeFont("Arial", 10);
    EXPECT_EQ(arial.pixelSize(), 13);
    EXPECT_NEAR(TextWidthTwips(arial, "Hello"), 4667.0 / 2048 * 13 * 15, 25);
    EXPECT_NEAR(TextWidthTwips(MakeFont("Arial", 20), "Hello"),
                2 * TextWidthTwips(MakeFont("Arial", 10), "Hello"), 60);
    EXPECT_GT(TextHeightTwips(arial), 13 * 15 * 0.9);
}

TEST(FontMetrics, DialogFontHasArialHeightAndNarrowerWidths) {
    test::App();
    // MS Sans Serif, the forms' default: Liberation Sans at the same 11 pixels, condensed
    // to 94 % of Arial's widths.
    const QFont dialogo = MakeFont("MS Sans Serif", 8.25);
    const QFont arial = MakeFont("Arial", 8.25);
    EXPECT_EQ(dialogo.pixelSize(), 11);
    EXPECT_DOUBLE_EQ(TextHeightTwips(dialogo), TextHeightTwips(arial));
    const QString texto = QStringLiteral("Dep. Almacenamiento");
    EXPECT_NEAR(TextWidthTwips(dialogo, texto) / TextWidthTwips(arial, texto), 0.94, 0.005);
    EXPECT_DOUBLE_EQ(TextWidthTwips(MakeFont("", 8.25), texto), TextWidthTwips(dialogo, texto));
}

TEST(FontMetrics, CourierNewIsFixedPitchAtWindowsAdvance) {
    test::App();
    const QFont mono = MakeFont("Courier New", 9);  // 12 pixels, advance 0.6 em
    EXPECT_DOUBLE_EQ(TextWidthTwips(mono, "iiiiiiiiii"), TextWidthTwips(mono, "MMMMMMMMMM"));
    EXPECT_NEAR(TextWidthTwips(mono, "MMMMMMMMMM"), 10 * 0.6 * 12 * 15, 10 * 15);
}

TEST(FontMetrics, StyleFlagsReachTheFont) {
    test::App();
    const QFont f = MakeFont("Arial", 12, true, true, true, false);
    EXPECT_TRUE(f.bold());
    EXPECT_TRUE(f.italic());
    EXPECT_TRUE(f.underline());
    EXPECT_FALSE(f.strikeOut());
    EXPECT_GT(TextWidthTwips(f, "Telecargando :"),
              TextWidthTwips(MakeFont("Arial", 12), "Telecargando :"));
}

}  // namespace
}  // namespace qtui
