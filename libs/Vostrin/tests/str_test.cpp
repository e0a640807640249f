// Text helpers, the library heap and the text cipher.
#include <cstring>
#include <vector>

#include "helpers.h"

namespace vostrin_test {
namespace {

using StrTest = VostrinTest;

std::string Take(char* heapText) {
    std::string s = heapText;
    DmmFree(heapText);
    return s;
}

struct PieceCase {
    const char* text;
    int32_t n;
    char sep;
    bool words;
    const char* expected;  // nullptr: no such piece
};

TEST(StrFunctions, ParamsAndWords) {
    const PieceCase cases[] = {
        {"a~~b", 1, '~', false, "a"},       {"a~~b", 2, '~', false, ""},
        {"a~~b", 3, '~', false, "b"},       {"a~~b", 4, '~', false, nullptr},
        {"~a~b", 1, '~', false, "a"},       {"a~b~", 3, '~', false, nullptr},
        {"a~b", 0, '~', false, nullptr},    {"", 1, '~', false, nullptr},
        {"  a   b", 1, ' ', true, "a"},     {"  a   b", 2, ' ', true, "b"},
        {"  a   b", 3, ' ', true, nullptr},
    };
    for (const PieceCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " #" + std::to_string(c.n));
        char place[32];
        char* r = c.words ? GetWord(c.text, c.n, c.sep, place, sizeof place)
                          : GetParam(c.text, c.n, c.sep, place, sizeof place);
        if (c.expected == nullptr) {
            EXPECT_EQ(r, nullptr);
        } else {
            ASSERT_EQ(r, place);
            EXPECT_STREQ(place, c.expected);
        }
    }
    char four[4];
    EXPECT_STREQ(GetParam("abcdef", 1, '~', four, sizeof four), "abc");
}

TEST(StrFunctions, TrimCaseAndNumbers) {
    const std::pair<const char*, const char*> trims[] = {
        {"  ab\t", "ab"}, {"   ", ""}, {"a b", "a b"}, {"", ""}, {"\r\nx y\v", "x y"}};
    for (auto& [in, out] : trims) {
        std::string s = in;
        EXPECT_STREQ(AllTrim(s.data()), out) << in;
    }
    EXPECT_EQ(StrIsNumeric(""), 1);
    EXPECT_EQ(StrIsNumeric("0123"), 1);
    EXPECT_EQ(StrIsNumeric("12a"), 0);
    EXPECT_EQ(StrIsNumeric("-1"), 0);

    std::string upper =
        "\xF1"
        "a";
    EXPECT_STREQ(StrToUpper(upper.data()),
                 "\xF1"
                 "A");  // code-page letters keep their value
    EXPECT_EQ(Take(Char2Lower("AbC\xD1")), "abc\xD1");

    EXPECT_EQ(StrCompare(nullptr, nullptr), 0);
    EXPECT_EQ(StrCompare(nullptr, ""), 1);
    EXPECT_EQ(StrCompare("ab", "abc"), -1);
    EXPECT_EQ(StrCompare("\xC9", "a"), 1);  // bytes compare unsigned
    EXPECT_EQ(StrCompare("ab", "ab"), 0);
    EXPECT_EQ(StrNCompare("abX", "abY", 2), 0);

    EXPECT_EQ(Atol(nullptr), -1);
    EXPECT_EQ(Atol("12x"), 12);
    EXPECT_EQ(Atol("  -7"), -7);
    char num[12];
    EXPECT_STREQ(LongToStr(-2147483647 - 1, num), "-2147483648");
}

TEST(StrFunctions, NewTextsAndVisibleForms) {
    EXPECT_EQ(Take(StrCut("abcdef", "xy")), "cdef");
    EXPECT_EQ(Take(StrCut("ab", "longer prefix")), "");  // never a negative size
    EXPECT_EQ(Take(EatChar("a-b--c", '-')), "abc");
    EXPECT_EQ(Take(EatChar("abc", '\0')), "abc");
    EXPECT_EQ(FindCharInStr("abc", 'c'), 2);
    EXPECT_EQ(FindCharInStr("abc", 'x'), -1);
    EXPECT_EQ(FindCharInStr("", 'a'), -1);

    const std::pair<unsigned char, const char*> forms[] = {
        {0x8A, "M-^J"}, {0xFF, "M-^?"}, {'A', "A"},  {0, "^@"},
        {10, "^J"},     {31, "^_"},     {127, "^?"}, {0xC9, "M-I"}};
    for (auto& [byte, form] : forms) {
        char place[5];
        EXPECT_STREQ(AlterChar(byte, place), form) << int(byte);
    }
    char one[2];
    EXPECT_STREQ(CharToStr('x', one), "x");
    char t[26];
    EXPECT_EQ(std::strlen(GetTime(t)), 24u);
    EXPECT_EQ(ErrGetParamsCnt("a %s b %s"), 2);
    EXPECT_EQ(ErrGetParamsCnt("%s%s%s"), 3);
    EXPECT_EQ(ErrGetParamsCnt("%%s"), 1);
    EXPECT_EQ(ErrGetParamsCnt("%d only"), 0);
}

TEST_F(StrTest, FullPathsFollowTheHomeSetting) {
    char place[512];
    env_.Unset("VASK");
    const char* name = "tpc.msg";
    EXPECT_EQ(GetFullPath(name, "msg", place), name);
    env_.Set("VASK", "/opt/vask");
    EXPECT_STREQ(GetFullPath(name, "msg", place), "/opt/vask/msg/tpc.msg");
    EXPECT_STREQ(GetFullPath(name, nullptr, place), "/opt/vask/tpc.msg");
    EXPECT_EQ(Access("/", 0), 1);
    EXPECT_EQ(Access("surely-not-a-file-here", 0), 0);
    env_.Set("PATH", "/nonexistent:/bin:/usr/bin");
    EXPECT_EQ(Access("sh", 0), 1);  // found through PATH
}

TEST(Heap, HugeHelpers) {
    char buf[4];
    EXPECT_STREQ(HugeInit(buf, 'x', sizeof buf), "xxx");
    EXPECT_EQ(HugeCmp("ab", "abc"), 0);
    EXPECT_EQ(HugeCmp("abc", "ab"), 1);
    EXPECT_EQ(HugeCmp("", "anything"), 0);
    char s[] = "abcdef";
    HugeNMove(s + 2, s, 4);
    EXPECT_STREQ(s, "ababcd");
    char d[8] = "";
    HugeCopy(d, "ab");
    HugeCat(d, "cd");
    EXPECT_STREQ(d, "abcd");
    EXPECT_EQ(HugeLen(d), 4u);
    // A request for no bytes is an empty block, not the end of the process.
    void* p = DmmAlloc(0);
    EXPECT_NE(p, nullptr);
    p = DmmRealloc(p, 0);
    EXPECT_NE(p, nullptr);
    DmmFree(p);
    DmmFree(nullptr);
}

std::string Encrypt(const std::string& in) {
    std::string out(in.size() + 1, '\0');
    SlkEncrypt(in.c_str(), out.data());
    return out.c_str();
}

std::string Decrypt(const std::string& in) {
    std::string out(in.size() + 1, '\0');
    SlkDecrypt(in.c_str(), out.data());
    return out.c_str();
}

TEST_F(StrTest, CipherRoundTripsAndIsDeterministic) {
    const std::string text = "Declaracion0042ABCxyz";
    std::string c1 = Encrypt(text);
    EXPECT_EQ(c1.size(), text.size());
    EXPECT_NE(c1, text);
    EXPECT_EQ(Encrypt(text), c1);
    EXPECT_EQ(Decrypt(c1), text);
    EXPECT_EQ(Encrypt(""), "");
    // A long text runs the keystream past its 512 buffered values.
    std::string longText;
    for (int i = 0; i < 1500; ++i) longText += static_cast<char>('a' + i % 26);
    EXPECT_EQ(Decrypt(Encrypt(longText)), longText);

    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    SlkAlphaInit("CLAVE", "SECRETO", alphabet);
    std::string c2 = Encrypt("HOLAMUNDO");
    for (char c : c2) EXPECT_NE(std::strchr(alphabet, c), nullptr);
    EXPECT_EQ(Decrypt(c2), "HOLAMUNDO");
    SlkAlphaInit("CCLLAAVE", "SSECRETO", alphabet);  // repeats leave the tables alike
    EXPECT_EQ(Encrypt("HOLAMUNDO"), c2);
    SlkAlphaInit("", "", alphabet);  // empty keys still give a cipher that deciphers
    EXPECT_EQ(Decrypt(Encrypt("HOLAMUNDO")), "HOLAMUNDO");

    SlkAlphaDeInit();
    EXPECT_EQ(Encrypt(text), c1);  // back on the defaults
}

TEST_F(StrTest, CipherKeysAreSettingsAndPerThread) {
    std::string withDefaults = Encrypt("abc123XYZ");
    std::string other;
    OnNewThread([&] {
        SlkAlphaInit("Otra1234", "Clave987",
                     "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        other = Encrypt("abc123XYZ");
    });
    EXPECT_NE(other, withDefaults);
    EXPECT_EQ(Encrypt("abc123XYZ"), withDefaults);  // this thread's keys are untouched

    env_.Set("VASK_SLK_KEY1", "Nueva123");
    std::string fromSetting;
    OnNewThread([&] { fromSetting = Encrypt("abc123XYZ"); });
    EXPECT_NE(fromSetting, withDefaults);
}

}  // namespace
}  // namespace vostrin_test
