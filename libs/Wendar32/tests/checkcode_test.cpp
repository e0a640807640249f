// The request check code and its settings.
#include <random>

#include "helpers.h"

namespace wendar32_test {
namespace {

using CheckCodeTest = Wendar32Test;

std::string Code(const std::string& request) {
    return wendar32::CheckCode(request.data(), request.size());
}

void SetValue(const char* name, uint32_t type, const std::string& data) {
    reg::HKEY k = 0;
    ASSERT_EQ(reg::RegCreateKeyEx(reg::HKEY_LOCAL_MACHINE, "Software\\Ralvec\\Wendar32",
                                  reg::KEY_ALL_ACCESS, &k),
              reg::ERROR_SUCCESS);
    ASSERT_EQ(reg::RegSetValueEx(k, name, type, data), reg::ERROR_SUCCESS);
    reg::RegCloseKey(k);
}

TEST_F(CheckCodeTest, KnownCodesOfTheDefaultSettings) {
    // Computed apart from this code with a plain RC4 over the 40-byte key.
    EXPECT_EQ(Code(std::string(1, '\0')), "?fO<GLCxqb");  // key "Wnd32Rq1", then zeros
    EXPECT_EQ(Code(std::string("sd_conexion\xC9\xCA\xCB", 14) + '\0'), "\"cQU=63)28");
}

TEST_F(CheckCodeTest, OnlyTheLengthAndTheFirstBytesCount) {
    // The key holds "Wnd32Rq" and "60": 31 request bytes follow.
    std::string a(60, 'a');
    std::string b = a;
    b[45] = 'z';  // beyond the key
    EXPECT_EQ(Code(a), Code(b));
    b = a;
    b[30] = 'z';  // the key's last request byte
    EXPECT_NE(Code(a), Code(b));
    EXPECT_NE(Code(a), Code(a + "a"));  // another length

    std::mt19937 rng(7);
    for (int i = 0; i < 200; ++i) {
        std::string r(rng() % 300 + 1, '\0');
        for (char& c : r) c = static_cast<char>(rng());
        std::string code = Code(r);
        ASSERT_EQ(code.size(), 10u);
        for (char c : code) ASSERT_TRUE(c >= 0x21 && c <= 0x7D) << int(c);  // never "~"
    }
}

TEST_F(CheckCodeTest, FixedTextModulusAndOffsetAreSettings) {
    SetValue("CheckText", reg::REG_SZ, reg::EncodeString("Abc1234"));
    SetValue("CheckModulus", reg::REG_DWORD, reg::EncodeDword(10));
    SetValue("CheckOffset", reg::REG_SZ, reg::EncodeString("48"));
    auto s = wendar32::LoadCheckCodeSettings();
    EXPECT_EQ(s.text, "Abc1234");
    EXPECT_EQ(s.modulus, 10);
    EXPECT_EQ(s.offset, 48);
    EXPECT_EQ(Code(std::string(1, '\0')), "8481259118");

    // Values that would give blanks or unprintable characters are not taken.
    SetValue("CheckText", reg::REG_SZ, reg::EncodeString("has blank"));
    SetValue("CheckModulus", reg::REG_DWORD, reg::EncodeDword(200));
    s = wendar32::LoadCheckCodeSettings();
    EXPECT_EQ(s.text, "Wnd32Rq");
    EXPECT_EQ(s.modulus, 93);
    EXPECT_EQ(s.offset, 33);
}

}  // namespace
}  // namespace wendar32_test
