/*
 * Checks the conversions between UTF-8 and code page 1252, then Base64 in both directions.
 * Code-page bytes are written as hexadecimal escapes and the UTF-8 side as plain characters, so
 * each pair shows both forms.
 */
#include "rt/encoding.h"

#include <gtest/gtest.h>

#include "helpers.h"

namespace {

struct CodePageCase {
    const char* utf8;
    const char* cp1252;
};

TEST(Cp1252, RoundTripsTheCharactersOfTheCodePage) {
    // The last byte string is split after \x80 because an escape takes in every hexadecimal digit
    // that follows, and \x805 would be read as one.
    const CodePageCase cases[] = {
        {"É", "\xC9"},
        {"ñ", "\xF1"},
        {"Ñ", "\xD1"},
        {"°", "\xB0"},
        {"º", "\xBA"},
        {"€", "\x80"},
        {"Š", "\x8A"},
        {"Ÿ", "\x9F"},
        {"“x”", "\x93x\x94"},
        {"\u0081", "\x81"},
        {"Año 2º €5",
         "A\xF1o 2\xBA \x80"
         "5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
        EXPECT_EQ(rt::Cp1252ToUtf8(c.cp1252), c.utf8) << c.utf8;
    }
}

// Includes byte 0 and the bytes the code page leaves unassigned, such as 0x81, which becomes
// U+0081 and must come back unchanged.
TEST(Cp1252, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = rt::Cp1252ToUtf8(all);
    EXPECT_TRUE(rt::FitsCp1252(utf8));
    EXPECT_EQ(rt::Utf8ToCp1252(utf8), all);
}

TEST(Cp1252, CharacterOutsideTheCodePageBecomesQuestionMark) {
    // One question mark stands for a whole character, not for each of its three UTF-8 bytes.
    EXPECT_EQ(rt::Utf8ToCp1252("a→b日"), "a?b?");
    EXPECT_FALSE(rt::FitsCp1252("a→b"));
    EXPECT_EQ(rt::Cp1252Code("→"), -1);
    EXPECT_EQ(rt::Cp1252Code(""), -1);
}

TEST(Cp1252, InvalidUtf8BytesPassAsCodePageBytes) {
    // Text that is already in the code page must not be mangled.
    EXPECT_EQ(rt::Utf8ToCp1252("\xE9t\xE9"), "\xE9t\xE9");
    EXPECT_EQ(rt::Cp1252Code("\xF1"), 0xF1);
    EXPECT_EQ(rt::Cp1252Code("ñ"), 0xF1);
    // Only the first character is looked at.
    EXPECT_EQ(rt::Cp1252Code("€uro"), 0x80);
}

TEST(Base64, EncodesAndDecodesStandardVectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, coded] : cases) {
        EXPECT_EQ(rt::Base64Encode(plain), coded);
        EXPECT_EQ(rt::Base64Decode(coded), plain);
    }
}

TEST(Base64, BinaryRoundTripAndWhiteSpace) {
    std::string bytes;
    // 37 is odd, so the first 256 products cover every byte value.
    for (int i = 0; i < 300; ++i) bytes += static_cast<char>((i * 37) & 0xFF);
    std::string coded = rt::Base64Encode(bytes);
    // The step is 62 because each inserted line break adds two characters to the 60 of its line.
    for (size_t i = 60; i < coded.size(); i += 62) coded.insert(i, "\r\n");
    EXPECT_EQ(rt::Base64Decode(coded), bytes);
    EXPECT_EQ(rt::Base64Decode("Zm9v\nYmFy"), "foobar");
}

TEST(Base64, RejectsCharactersOutsideTheAlphabet) {
    // The last two leave a single character over, whose 6 bits cannot make a byte.
    for (const char* bad : {"Zm9v!", "Zm=9v", "Z", "Zm9vY"}) {
        EXPECT_EQ(ErrorNumberOf([&] { rt::Base64Decode(bad); }), rt::err::kInvalidProcedureCall)
            << bad;
    }
}

}  // namespace
