// The request check code and its settings.
#include <fstream>
#include <iterator>
#include <random>

#include "helpers.h"
#include "vostrin/vostrin.h"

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

    // A fixed text that is not seven printable characters is not taken.
    SetValue("CheckText", reg::REG_SZ, reg::EncodeString("has blank"));
    EXPECT_EQ(wendar32::LoadCheckCodeSettings().text, "Wnd32Rq");
}

TEST_F(CheckCodeTest, ModulusAndOffsetReachingBlankOrTildeAreRefusedAtTheCall) {
    ::setenv("VASK_DEBUG_APL", "Y", 1);
    struct Case {
        long modulus, offset;
        const char* what;
    } cases[] = {{94, 33, "the last code would be ~"},
                 {10, 32, "the first would be a blank"},
                 {0, 33, "no characters at all"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetValue("CheckModulus", reg::REG_DWORD, reg::EncodeDword(c.modulus));
        SetValue("CheckOffset", reg::REG_DWORD, reg::EncodeDword(c.offset));
        std::string text = "Codigo de control mal configurado: CheckModulus " +
                           std::to_string(c.modulus) + " y CheckOffset " +
                           std::to_string(c.offset) +
                           " dan caracteres fuera de 0x21 a 0x7D (blanco o ~)";
        EXPECT_EQ(Failure([] { wendar32::LoadCheckCodeSettings(); }), std::make_pair(-111L, text));
        auto b = wendar32::CreateSrvBuf();
        b->SetHost("127.0.0.1");
        b->SetService("echo");
        b->SetWorkSpace("PRUEBA");
        b->SetField(0, 0, "x");
        EXPECT_EQ(Failure([&] { b->Call(); }), std::make_pair(-111L, "111 - " + text));
        EXPECT_EQ(GblErrorGet(), text);
        std::ifstream in(root_.Path() / "trace" / "debug30.def", std::ios::binary);
        std::string trace((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(trace.find("WENDAR = " + text), std::string::npos);
    }
    ::unsetenv("VASK_DEBUG_APL");
}

}  // namespace
}  // namespace wendar32_test
