// RegistryAccess: each failure of the library's table with its code and text, and
// the reads and writes that succeed.
#include <gtest/gtest.h>

#include <functional>

#include "hosvel/registry_access.h"
#include "reg/registry.h"
#include "testsupport/temp_root.h"

using hosvel::RegistryAccess;
using namespace reg;

namespace {

// Exercises RegistryAccess directly with explicit roots and full paths, beneath the objects that
// add defaults and prefixes. The Access fixture fills one key with well-formed and deliberately
// odd values through raw reg calls; the tests then read, write and delete through RegistryAccess
// and look at its results, its stored error code and its text. An operation returns true or false,
// and the reason for a failure stays in the object until another failure replaces it. The
// read-only state of the root belongs to the store, not to the object, so it has to be set for
// each case and reset after each test.
const char* kKey = "Software\\Ralvec\\T";

// Builds the expected text from the positive Win32 code, although ErrorCode holds it negated: code
// 5 with "RegOpenKeyEx" gives "Error 5 en la función RegOpenKeyEx. ..." next to a stored -5.
std::string Win32Text(long code, const char* call) {
    return "Error " + std::to_string(code) + " en la función " + call +
           ". Vea el número de error para más detalles";
}

class Access : public ::testing::Test {
  protected:
    // Writes with raw calls because several values have a type and length that do not fit
    // together, such as text without its NUL or a REG_DWORD of eight bytes.
    void SetUp() override {
        HKEY k = 0;
        ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, kKey, KEY_ALL_ACCESS, &k), 0);
        // "empty" has no bytes at all and fails to read, while "nul" has one NUL byte and reads as
        // "". "bin" starts with a NUL, so its length of 10 must be given.
        struct {
            const char* name;
            uint32_t type;
            std::string data;
        } values[] = {
            {"str", REG_SZ, EncodeString("abc")},
            {"exp", REG_EXPAND_SZ, EncodeString("%HOME%\\x")},
            {"num", REG_DWORD, EncodeDword(static_cast<uint32_t>(-42))},
            {"bin", REG_BINARY, std::string("\0\x01\x02\xff\x04\x05\x06\x07\x08\x09", 10)},
            {"empty", REG_SZ, ""},
            {"nul", REG_SZ, std::string(1, '\0')},
            {"emptybin", REG_BINARY, ""},
            {"nonul", REG_SZ, "xyz"},
            {"longnum", REG_DWORD, std::string(8, '\x01')},
        };
        for (const auto& v : values) ASSERT_EQ(RegSetValueEx(k, v.name, v.type, v.data), 0);
        RegCloseKey(k);
    }
    // The failure table ends with a read-only root; without this reset the next SetUp could not
    // create its key.
    void TearDown() override { ResetForTests(); }

    testsupport::TempRoot root_;
};

TEST_F(Access, EveryFailureHasItsCodeAndText) {
    std::string s;
    int32_t n = 0;
    const std::string missingKey = "Software\\Ralvec\\Missing";
    // A missing key gives -2 in both directions, but reads and deletes report resource text 104
    // while writes report the Win32 text naming RegOpenKeyEx.
    struct Case {
        const char* what;
        std::function<bool(RegistryAccess&)> op;
        long code;
        std::string text;
        // Rows that leave this out get a writable root. In the refused write with flag 1 the text
        // still names RegOpenKeyEx, so forcing does not skip the open of an existing key.
        bool readOnlyRoot = false;
    } cases[] = {
        {"read under a missing key",
         [&](RegistryAccess& a) { return a.GetString(HKEY_LOCAL_MACHINE, missingKey, "str", &s); },
         -2, hosvel::LoadResourceString(104)},
        {"read of a missing value",
         [&](RegistryAccess& a) { return a.GetString(HKEY_LOCAL_MACHINE, kKey, "nada", &s); }, -2,
         hosvel::LoadResourceString(104)},
        {"number of a missing value",
         [&](RegistryAccess& a) { return a.GetNumber(HKEY_LOCAL_MACHINE, kKey, "nada", &n); }, -2,
         hosvel::LoadResourceString(104)},
        {"text read as number",
         [&](RegistryAccess& a) { return a.GetNumber(HKEY_LOCAL_MACHINE, kKey, "str", &n); }, -1629,
         "La variable no es del tipo especificado"},
        {"number read as text",
         [&](RegistryAccess& a) { return a.GetString(HKEY_LOCAL_MACHINE, kKey, "num", &s); }, -1629,
         "La variable no es del tipo especificado"},
        {"text read as bytes",
         [&](RegistryAccess& a) { return a.GetBinary(HKEY_LOCAL_MACHINE, kKey, "str", &s, &n); },
         -1629, "La variable no es del tipo especificado"},
        {"empty text",
         [&](RegistryAccess& a) { return a.GetString(HKEY_LOCAL_MACHINE, kKey, "empty", &s); }, -1,
         "Error Desconocido"},
        {"empty bytes",
         [&](RegistryAccess& a) {
             // Zero stored bytes count as a failure for binary data just as for text, even though
             // the type is right.
             return a.GetBinary(HKEY_LOCAL_MACHINE, kKey, "emptybin", &s, &n);
         },
         -1, "Error Desconocido"},
        {"number too long for its buffer",
         [&](RegistryAccess& a) { return a.GetNumber(HKEY_LOCAL_MACHINE, kKey, "longnum", &n); },
         -234, Win32Text(234, "RegQueryValueEx")},
        {"subkey past the last",
         [&](RegistryAccess& a) { return a.GetSubKey(HKEY_LOCAL_MACHINE, kKey, 0, &s); }, -259,
         "No hay mas subitems"},
        {"subkey under a missing key",
         [&](RegistryAccess& a) { return a.GetSubKey(HKEY_LOCAL_MACHINE, missingKey, 0, &s); }, -2,
         hosvel::LoadResourceString(104)},
        {"text written under a missing key",
         [&](RegistryAccess& a) {
             // The last argument is the creation flag. The three writes under a missing key pass
             // 2, 7 and 0, and none of them creates the key; the forced writes in this file pass
             // 1.
             return a.SetString(HKEY_LOCAL_MACHINE, missingKey, "v", "x", 2);
         },
         -2, Win32Text(2, "RegOpenKeyEx")},
        {"number written under a missing key",
         [&](RegistryAccess& a) { return a.SetNumber(HKEY_LOCAL_MACHINE, missingKey, "v", 1, 7); },
         -2, Win32Text(2, "RegOpenKeyEx")},
        {"bytes written under a missing key",
         [&](RegistryAccess& a) {
             // Here 2 is the number of bytes and 0 the creation flag.
             return a.SetBinary(HKEY_LOCAL_MACHINE, missingKey, "v", "ab", 2, 0);
         },
         -2, Win32Text(2, "RegOpenKeyEx")},
        {"delete of a missing value",
         [&](RegistryAccess& a) { return a.DeleteVariable(HKEY_LOCAL_MACHINE, kKey, "nada"); }, -2,
         hosvel::LoadResourceString(104)},
        {"delete of a value under a missing key",
         [&](RegistryAccess& a) { return a.DeleteVariable(HKEY_LOCAL_MACHINE, missingKey, "v"); },
         -2, hosvel::LoadResourceString(104)},
        {"delete of a missing key",
         [&](RegistryAccess& a) { return a.DeleteKey(HKEY_LOCAL_MACHINE, missingKey); }, -2,
         hosvel::LoadResourceString(104)},
        {"bad root handle",
         [&](RegistryAccess& a) { return a.GetString(0x1234567, kKey, "str", &s); }, -6,
         Win32Text(6, "RegOpenKeyEx")},
        {"bad path on create",
         [&](RegistryAccess& a) { return a.CreateKey(HKEY_LOCAL_MACHINE, "A\\\\B"); }, -87,
         Win32Text(87, "RegCreateKeyEx")},
        {"write refused",
         [&](RegistryAccess& a) { return a.SetString(HKEY_LOCAL_MACHINE, kKey, "v", "x", 2); }, -5,
         Win32Text(5, "RegOpenKeyEx"), true},
        {"write refused even when forced",
         [&](RegistryAccess& a) { return a.SetString(HKEY_LOCAL_MACHINE, kKey, "v", "x", 1); }, -5,
         Win32Text(5, "RegOpenKeyEx"), true},
        {"key creation refused",
         [&](RegistryAccess& a) { return a.CreateKey(HKEY_LOCAL_MACHINE, "Software\\New"); }, -5,
         Win32Text(5, "RegCreateKeyEx"), true},
        {"value deletion refused",
         [&](RegistryAccess& a) { return a.DeleteVariable(HKEY_LOCAL_MACHINE, kKey, "str"); }, -5,
         Win32Text(5, "RegOpenKeyEx"), true},
        {"key deletion refused",
         [&](RegistryAccess& a) { return a.DeleteKey(HKEY_LOCAL_MACHINE, kKey); }, -5,
         Win32Text(5, "RegOpenKeyEx"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set for every case, true or false, so that one refused case does not make the next one
        // fail for the wrong reason.
        SetRootReadOnly(HKEY_LOCAL_MACHINE, c.readOnlyRoot);
        // A new object each time: success does not clear the last error, so a reused one could
        // show the code of an earlier case.
        RegistryAccess a;
        // Since every operation must fail, the stored values stay as SetUp wrote them and the
        // order of the cases does not matter to the reads.
        EXPECT_FALSE(c.op(a));
        EXPECT_EQ(a.ErrorCode(), c.code);
        EXPECT_EQ(a.ErrorText(), c.text);
    }
    // -8 (no memory for a value buffer) is not provoked: it needs an allocation failure.
}

TEST_F(Access, ReadsReturnTheStoredData) {
    RegistryAccess a;
    std::string s;
    int32_t n = 0;
    // "exp" comes back with %HOME% unexpanded, and "nonul" keeps its last character although no
    // NUL follows it.
    struct Case {
        const char* name;
        const char* text;
    } texts[] = {{"str", "abc"}, {"exp", "%HOME%\\x"}, {"nul", ""}, {"nonul", "xyz"}};
    for (const auto& c : texts) {
        ASSERT_TRUE(a.GetString(HKEY_LOCAL_MACHINE, kKey, c.name, &s)) << c.name;
        EXPECT_EQ(s, c.text);
    }
    // Stored as "num", asked for as "NUM". The stored unsigned value 4294967254 must come back as
    // the signed -42.
    ASSERT_TRUE(a.GetNumber(HKEY_LOCAL_MACHINE, kKey, "NUM", &n));
    EXPECT_EQ(n, -42);
    // The same n now receives the byte count, replacing the -42.
    ASSERT_TRUE(a.GetBinary(HKEY_LOCAL_MACHINE, kKey, "bin", &s, &n));
    EXPECT_EQ(n, 10);
    EXPECT_EQ(s, std::string("\0\x01\x02\xff\x04\x05\x06\x07\x08\x09", 10));
    // One object served all the reads, so code 0 and an empty text show that none of them recorded
    // a failure.
    EXPECT_EQ(a.ErrorCode(), 0);
    EXPECT_EQ(a.ErrorText(), "");
}

TEST_F(Access, WritesCreateWhenForcedAndStoreTheNul) {
    RegistryAccess a;
    // Neither New nor Deep exists yet, so the forced write has to create two levels.
    const std::string key = "Software\\Ralvec\\New\\Deep";
    ASSERT_TRUE(a.SetString(HKEY_LOCAL_MACHINE, key, "v", "abc", 1));
    HKEY k = 0;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, KEY_READ, &k), 0);
    uint32_t type = 0, size = 0;
    // Looks at the raw type and size, since GetString would return "abc" with or without a stored
    // NUL.
    ASSERT_EQ(RegQueryValueInfo(k, "v", &type, &size), 0);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 4u);                                           // three characters and the NUL
    ASSERT_TRUE(a.SetNumber(HKEY_LOCAL_MACHINE, key, "v", 7, 2));  // replaces the text
    int32_t n = 0;
    // Succeeds only if the type was replaced along with the data; reading text as a number fails
    // with -1629.
    ASSERT_TRUE(a.GetNumber(HKEY_LOCAL_MACHINE, key, "v", &n));
    EXPECT_EQ(n, 7);
    // The count of 4 decides what is stored, not the ten characters passed in.
    ASSERT_TRUE(a.SetBinary(HKEY_LOCAL_MACHINE, key, "b", "0123456789", 4, 2));
    std::string bytes;
    ASSERT_TRUE(a.GetBinary(HKEY_LOCAL_MACHINE, key, "b", &bytes, &n));
    EXPECT_EQ(bytes, "0123");
    RegCloseKey(k);
}

TEST_F(Access, DeleteKeyRemovesTheWholeTree) {
    RegistryAccess a;
    // Builds branches of different depth under kKey, with A and A1 made only as steps on the way,
    // so that the delete has to descend through keys that hold further keys.
    for (const char* p : {"\\A\\A1\\A11", "\\A\\A2", "\\B"})
        ASSERT_TRUE(a.SetString(HKEY_LOCAL_MACHINE, std::string(kKey) + p, "v", "x", 1));
    ASSERT_TRUE(a.DeleteKey(HKEY_LOCAL_MACHINE, kKey));
    HKEY k = 0;
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, kKey, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
    // The parent must survive, and as T was its only child, enumerating index 0 must already find
    // nothing.
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Ralvec", KEY_READ, &k), 0);
    EXPECT_EQ(RegEnumKeyEx(k, 0, nullptr), ERROR_NO_MORE_ITEMS);
    RegCloseKey(k);
}

// Does not use the fixture, so it makes its own temporary root and resets the store itself at the
// end.
TEST(AccessErrors, SettersStoreNegativeCodesAndKeepThemOnSuccess) {
    testsupport::TempRoot root;
    RegistryAccess a;
    // A positive code is negated, and a code that is already negative or 0 is kept.
    struct Case {
        long given, stored;
    } cases[] = {{5, -5}, {-7, -7}, {0, 0}};
    for (const auto& c : cases) {
        a.SetResourceError(c.given, 106);
        EXPECT_EQ(a.ErrorCode(), c.stored);
        EXPECT_EQ(a.ErrorText(), "Parámetros inválidos");
    }
    // An identifier with no text gives an empty text and must not leave the previous message in
    // place.
    a.SetResourceError(3, 999);
    EXPECT_EQ(a.ErrorText(), "");
    // The text carries the positive 1016 while the stored code is -1016.
    a.SetWin32Error(1016, "RegSetValueEx");
    EXPECT_EQ(a.ErrorCode(), -1016);
    EXPECT_EQ(a.ErrorText(), Win32Text(1016, "RegSetValueEx"));
    ASSERT_TRUE(a.CreateKey(HKEY_CURRENT_USER, "X"));  // success leaves the last failure
    EXPECT_EQ(a.ErrorCode(), -1016);
    // Called while root is still alive, the same order as TearDown and the fixture's member.
    ResetForTests();
}

}  // namespace
