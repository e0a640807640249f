// The request messages byte for byte, the answer grammar and its limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tariffdialogue/wire.h"

namespace tariffdialogue {
namespace {

std::string Hex(const std::string& s) {
    static const char* d = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (!out.empty()) out += ' ';
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}

TEST(TariffMessages, UdBlockGoesOutByteForByte) {
    std::vector<NameValue> ud = {{"A", "1"}, {"B", ""}};
    EXPECT_EQ(Hex(TariffBlock("UD", ud)),
              "55 44 28 49 46 53 3D 02 2C 4D 4F 44 3D 42 2C 45 4F 42 3D 04 2C 45 4F 4C 3D 03 29 "
              "3A 41 02 31 03 42 02 2A 04");
    EXPECT_EQ(TariffBlock("UD", ud).find(':'), 27u);  // a 28-character header
}

TEST(TariffMessages, EmptyNullAndStarValuesAllGoOutAsStar) {
    std::vector<NameValue> v = {{"E", ""}, {"N", std::nullopt}, {"S", "*"}};
    EXPECT_EQ(TariffBlock("US", v),
              "US(IFS=\x02,MOD=B,EOB=\x04,EOL=\x03):E\x02*\x03N\x02*\x03S\x02*\x04");
}

TEST(TariffMessages, NoElementsIsNopWithoutTag) {
    EXPECT_EQ(TariffBlock("UC", {}), "NOP:*");
}

TEST(TariffMessages, TextCrossesAsWindows1252) {
    EXPECT_EQ(TariffBlock("UM", {{"AÑO", "él"}}),
              "UM(IFS=\x02,MOD=B,EOB=\x04,EOL=\x03):A\xD1O\x02\xE9l\x04");
}

TEST(TariffMessages, DbgIsThirtyOneBytesWithItsKeyOrder) {
    EXPECT_EQ(DbgMessage(true), std::string("DBG(EOB=\x04,MOD=L,IFS=\x02,EOL=\x03):1\x03"));
    EXPECT_EQ(DbgMessage(false), std::string("DBG(EOB=\x04,MOD=L,IFS=\x02,EOL=\x03):0\x03"));
    EXPECT_EQ(DbgMessage(true).size(), 31u);
}

TEST(TariffMessages, UbenefCarriesTheWholeListAsOneField) {
    EXPECT_EQ(UbenefMessage("A1  B2"),
              std::string("UBENEF(EOB=\x04,MOD=L,IFS=\x02,EOL=\x03):A1  B2\x03"));
    EXPECT_EQ(UbenefMessage(""), std::string("UBENEF(EOB=\x04,MOD=L,IFS=\x02,EOL=\x03):\x03"));
}

TEST(TariffMessages, BenefitListOfMostLengthFillsTenThousandBytesWithItsNul) {
    std::string list;
    while (list.size() < kMaxBenefitList) list += std::string(50, 'X') + ' ';
    list.resize(kMaxBenefitList);
    EXPECT_EQ(CheckBenefitList(list), "");
    EXPECT_EQ(UbenefMessage(list).size() + 1, 10000u);
    EXPECT_EQ(CheckBenefitList(list + "X"),
              "La lista de ventajas tiene 9967 caracteres y el mensaje al arancel admite 9966 "
              "como máximo");
    // Characters count as they go out: one byte each in the code page.
    std::string accented = list.substr(0, kMaxBenefitList - 1) + "ñ";
    EXPECT_EQ(CheckBenefitList(accented), "");
    EXPECT_EQ(UbenefMessage(accented).size() + 1, 10000u);
}

TEST(TariffMessages, BenefitCodesOfMoreThanFiftyOneCharactersAreRefused) {
    EXPECT_EQ(CheckBenefitList("A " + std::string(51, 'C')), "");
    EXPECT_EQ(CheckBenefitList("A " + std::string(52, 'C') + " B"),
              "El código de ventaja \"CCCCCCCCCCCCCCCCCCCC...\" tiene 52 caracteres; el máximo "
              "es 51");
}

TEST(TariffMessages, BenefitListSplitsAtSingleBlanks) {
    using V = std::vector<std::string>;
    EXPECT_EQ(BenefitCodes(""), V{});
    EXPECT_EQ(BenefitCodes("*"), V{"*"});
    EXPECT_EQ(BenefitCodes(" A B"), (V{"A", "B"}));  // one leading blank passed over
    EXPECT_EQ(BenefitCodes("A  B"), (V{"A", "", "B"}));
    EXPECT_EQ(BenefitCodes("A B "), (V{"A", "B"}));  // a final blank adds none
    EXPECT_EQ(BenefitCodes("  A"), (V{"", "A"}));
}

// ---------------------------------------------------------------- answers

struct GrammarCase {
    const char* name;
    std::string text;
    int fault;
};

TEST(TariffAnswers, GrammarFaults) {
    const GrammarCase cases[] = {
        {"empty message", "", kSyntaxError},
        {"no colon: empty body", "TXT_OK ", kSyntaxError},
        {"bad tag character", "UP-OS:*", kSyntaxError},
        {"empty parentheses", "UPOS():*", kSyntaxError},
        {"no '=' after the key", "UPOS(IFSX|):*", kSyntaxError},
        {"header ends inside a parameter", "UPOS(IFS=|", kSyntaxError},
        {"header ends after a comma", "UPOS(IFS=|,):a*", kSyntaxError},
        {"unknown key", "UPOS(XYZ=|):*", kUnknownIdentifier},
        {"lower-case key", "UPOS(ifs=|):*", kUnknownIdentifier},
        {"key given twice", "UPOS(IFS=|,IFS=;):*", kDuplicateIdentifier},
        {"empty value", "UPOS(IFS=):*", kSyntaxError},
        {"two-character value", "UPOS(IFS=||):*", kSyntaxError},
        {"mode other than L or B", "UPOS(MOD=X):*", kSyntaxError},
        {"empty body", "UPOS:", kSyntaxError},
        {"one character other than star", "UPOS:a", kSyntaxError},
        {"mode B without its EOB at the end", "UPOS:a@b\n", kBadEnd},
        {"mode L ending in EOB", "UPOS(MOD=L):a@b*", kBadEnd},
        {"mode L with two lines", "UPOS(MOD=L):a\nb\n", kErroneousMode},
        {"mode L with an EOB inside", "UPOS(MOD=L):a*b\n", kErroneousMode},
        {"mode B with an EOB before the end", "UPOS:a*b*", kBadEnd},
    };
    for (const auto& c : cases) {
        ParsedAnswer p = ParseAnswer(c.text);
        EXPECT_FALSE(p.answer) << c.name;
        EXPECT_EQ(p.fault, c.fault) << c.name;
    }
}

TEST(TariffAnswers, StarBodyHasNoRowsWhateverTheHeaderSays) {
    for (const char* text : {"UPOS:*", "UPOS(EOB=#):*", "UPOS(MOD=L):*"}) {
        ParsedAnswer p = ParseAnswer(text);
        ASSERT_TRUE(p.answer) << text;
        EXPECT_EQ(p.answer->RowCount(), 0u) << text;
        EXPECT_EQ(p.answer->Field(1, 1), "") << text;
    }
}

TEST(TariffAnswers, TagAloneTakesEveryDefault) {
    for (const char* text : {"UPOS:a@b*", "UPOS(:a@b*"}) {
        ParsedAnswer p = ParseAnswer(text);
        ASSERT_TRUE(p.answer) << text;
        EXPECT_EQ(p.answer->tag, "UPOS");
        EXPECT_EQ(p.answer->ifs, '@');
        EXPECT_EQ(p.answer->eol, '\n');
        EXPECT_EQ(p.answer->eob, '*');
        EXPECT_EQ(p.answer->mod, 'B');
        EXPECT_EQ(p.answer->rows, (std::vector<std::vector<std::string>>{{"a", "b"}}));
    }
}

TEST(TariffAnswers, BlanksOfTheHeaderDoNotCountAndThoseOfTheBodyStay) {
    ParsedAnswer p = ParseAnswer("  UPOS ( IFS = | , EOL = ; ) : a b | c ; d *");
    ASSERT_TRUE(p.answer);
    EXPECT_EQ(p.answer->tag, "UPOS");
    EXPECT_EQ(p.answer->ifs, '|');
    EXPECT_EQ(p.answer->eol, ';');
    EXPECT_EQ(p.answer->eob, '*');
    EXPECT_EQ(p.answer->mod, 'B');
    EXPECT_EQ(p.answer->rows, (std::vector<std::vector<std::string>>{{" a b ", " c "}, {" d "}}));
}

TEST(TariffAnswers, RowsAndFieldsAsTheSeparatorsCutThem) {
    ParsedAnswer p = ParseAnswer("NTAX(EOL=;):a@@c;x\ny;;*");
    ASSERT_TRUE(p.answer);
    // Consecutive separators give empty fields; line breaks belong to a field; an EOL
    // right before the EOB gives a last row of one empty field.
    EXPECT_EQ(p.answer->rows,
              (std::vector<std::vector<std::string>>{{"a", "", "c"}, {"x\ny"}, {""}, {""}}));
    EXPECT_EQ(p.answer->Field(1, 3), "c");
    EXPECT_EQ(p.answer->Field(1, 4), "");
    EXPECT_EQ(p.answer->Field(9, 1), "");
    ParsedAnswer line = ParseAnswer("TXT(MOD=L):\xBFSeguro?@x\n");
    ASSERT_TRUE(line.answer);
    EXPECT_EQ(line.answer->rows, (std::vector<std::vector<std::string>>{{"¿Seguro?", "x"}}));
    // The text after the first ':' is the body, further colons included.
    ParsedAnswer colon = ParseAnswer("DMSG:10:30 h*");
    ASSERT_TRUE(colon.answer);
    EXPECT_EQ(colon.answer->Field(1, 1), "10:30 h");
}

TEST(TariffAnswers, FieldsComeBackAsUtf8) {
    ParsedAnswer p = ParseAnswer("DMSG:Cami\xF3n*");
    ASSERT_TRUE(p.answer);
    EXPECT_EQ(p.answer->Field(1, 1), "Camión");
    // A separator byte above 0x7F is a byte, not part of a character.
    ParsedAnswer high = ParseAnswer("UPOS(IFS=\xA7):a\xA7\xF1*");
    ASSERT_TRUE(high.answer);
    EXPECT_EQ(high.answer->rows, (std::vector<std::vector<std::string>>{{"a", "ñ"}}));
}

std::string Fields(size_t n) {
    std::string row = "f";
    for (size_t i = 1; i < n; ++i) row += "@f";
    return row;
}

TEST(TariffAnswers, FiftyFieldsAreReadAndTheFiftyFirstIsTooMany) {
    ParsedAnswer ok = ParseAnswer("UPOS:" + Fields(50) + "*");
    ASSERT_TRUE(ok.answer);
    EXPECT_EQ(ok.answer->rows[0].size(), 50u);
    EXPECT_EQ(ParseAnswer("UPOS:" + Fields(51) + "*").fault, kTooManyFields);
    EXPECT_EQ(ParseAnswer("UPOS:a\n" + Fields(51) + "\nb*").fault, kTooManyFields);
}

std::string RowsWire(size_t n) {
    std::string body;
    for (size_t i = 0; i < n; ++i) body += "r@" + std::to_string(i) + (i + 1 < n ? "\n" : "*");
    return body;
}

TEST(TariffAnswers, TenThousandRowsAreReadAndTheNextIsTooMany) {
    ParsedAnswer ok = ParseAnswer("UPOS:" + RowsWire(10000));
    ASSERT_TRUE(ok.answer);
    EXPECT_EQ(ok.answer->RowCount(), 10000u);
    EXPECT_EQ(ok.answer->Field(10000, 2), "9999");
    EXPECT_EQ(ParseAnswer("UPOS:" + RowsWire(10001)).fault, kTooManyLines);
    // An EOL before the EOB opens the 10,001st row.
    std::string body = RowsWire(10000);
    body.back() = '\n';
    EXPECT_EQ(ParseAnswer("UPOS:" + body + "*").fault, kTooManyLines);
}

TEST(TariffAnswers, PayloadTextEndsAtItsFirstNul) {
    const char withNul[] = {'T', 'X', 'T', '_', 'O', 'K', '\0', 'x'};
    EXPECT_EQ(PayloadText(withNul, sizeof withNul), "TXT_OK");
    EXPECT_EQ(PayloadText(withNul, 6), "TXT_OK");  // no NUL: the whole payload
    EXPECT_EQ(PayloadText(nullptr, 0), "");
}

TEST(TariffNumbers, ConversionsOfTheCLibraryInTheCLocale) {
    EXPECT_DOUBLE_EQ(CAtof("12.5"), 12.5);
    EXPECT_DOUBLE_EQ(CAtof("12,5"), 12.0);
    EXPECT_DOUBLE_EQ(CAtof(""), 0.0);
    EXPECT_DOUBLE_EQ(CAtof("1e3"), 1000.0);
    EXPECT_DOUBLE_EQ(CAtof("  -3.25xyz"), -3.25);
    EXPECT_DOUBLE_EQ(CAtof("abc"), 0.0);
    EXPECT_EQ(CAtoi(" 2"), 2);
    EXPECT_EQ(CAtoi("x"), 0);
    EXPECT_EQ(CAtoi("99999999999"), 2147483647);
    EXPECT_EQ(DecimalText(-1), "-1");
}

}  // namespace
}  // namespace tariffdialogue
