// The registry objects: key paths and roots, argument tests, error information,
// creation through the factory table and self-registration.
#include <gtest/gtest.h>

#include "hosvel/hosvel.h"
#include "reg/registry.h"
#include "rt/error.h"
#include "testsupport/temp_root.h"

using namespace hosvel;

namespace {

// Drives the HosveldLM, HosveldCU and HosveldAny objects against the reg store and checks both
// ways in: values put there with raw reg calls are read back through the objects, and what the
// objects write is read again or looked for with a raw open. A failed call is judged twice, by its
// negative return code and by the error information it leaves, which ExpectError reads straight
// after it. The store and the error information outlive a single object, so the fixture clears
// them around each test.
class Objects : public ::testing::Test {
  protected:
    // The result is dropped on purpose: the call is made to take away error information left by
    // earlier code, which ExpectError could otherwise mistake for that of the test.
    void SetUp() override { com::GetErrorInfo(); }
    // Runs before root_ is destroyed. ReadOnlyMachineAndBadRootsGiveWin32Failures leaves the
    // machine root read-only, so later tests depend on this reset to write there.
    void TearDown() override { reg::ResetForTests(); }

    // Creates the whole path when it is missing; an empty name writes the key's default value. A
    // failed ASSERT leaves only this helper, and the test itself goes on.
    static void Put(reg::HKEY root, const std::string& path, const std::string& name,
                    const std::string& text) {
        reg::HKEY k = 0;
        ASSERT_EQ(reg::RegCreateKeyEx(root, path, reg::KEY_ALL_ACCESS, &k), 0);
        ASSERT_EQ(reg::RegSetValueEx(k, name, reg::REG_SZ, reg::EncodeString(text)), 0);
        reg::RegCloseKey(k);
    }
    // Expects the last call failed with this text, reported by this class.
    static void ExpectError(const std::string& text, const std::string& source,
                            const std::string& interfaceName) {
        auto info = com::GetErrorInfo();
        // Guards the dereferences below when no error information is pending.
        ASSERT_TRUE(info);
        EXPECT_EQ(info->description, text);
        EXPECT_EQ(info->source, source);
        EXPECT_EQ(info->interfaceName, interfaceName);
    }

    testsupport::TempRoot root_;
};

TEST_F(Objects, EachClassHasItsRootAndKeyPath) {
    // The name SRV is stored under three keys with different texts, so the text that comes back
    // tells which root and prefix were used.
    Put(reg::HKEY_LOCAL_MACHINE, "Software\\Ralvec\\TekalNovra", "SRV", "machine");
    Put(reg::HKEY_CURRENT_USER, "Software\\Ralvec\\TekalNovra", "SRV", "user");
    Put(reg::HKEY_CURRENT_USER, "TekalNovra", "SRV", "no prefix");
    Put(reg::HKEY_LOCAL_MACHINE, "Software\\Ralvec", "", "maker default");
    std::string v;
    HosveldLM lm;
    HosveldCU cu;
    HosveldAny any;
    // HosveldLM puts the maker's path in front: "TekalNovra" becomes Software\Ralvec\TekalNovra
    // under the local machine.
    ASSERT_EQ(lm.GetString("TekalNovra", "SRV", &v), 0);
    EXPECT_EQ(v, "machine");
    // The value was stored as "SRV"; the lower-case name shows that value names match without
    // regard to case.
    ASSERT_EQ(cu.GetString("TekalNovra", "srv", &v), 0);
    EXPECT_EQ(v, "user");
    // HosveldAny takes an absent root as the current user and adds no prefix, so this reads the
    // third value above and not "user".
    ASSERT_EQ(any.GetString(std::nullopt, "TekalNovra", "SRV", &v), 0);
    EXPECT_EQ(v, "no prefix");
    ASSERT_EQ(any.GetString(E_REG_LOCAL_MACHINE, "Software\\Ralvec\\TekalNovra", "SRV", &v), 0);
    EXPECT_EQ(v, "machine");
    // Absent names: the maker's key itself and its default value.
    ASSERT_EQ(lm.GetString(std::nullopt, std::nullopt, &v), 0);
    EXPECT_EQ(v, "maker default");
    ASSERT_EQ(lm.GetSubKey(std::nullopt, 0, &v), 0);
    EXPECT_EQ(v, "TekalNovra");
    // An absent path is the root itself. The current user holds Software at index 0 and TekalNovra
    // at index 1.
    ASSERT_EQ(any.GetSubKey(E_REG_CURRENT_USER, std::nullopt, 1, &v), 0);
    EXPECT_EQ(v, "TekalNovra");
}

TEST_F(Objects, ArgumentTestsComeBeforeTheRegistry) {
    HosveldLM lm;
    // With K present, a call that slipped past its argument test would not stop at a missing key
    // with -2, and a write would show in the final read.
    lm.CreateKey("K");
    std::string s = "unchanged";
    int32_t n = 99;
    // For the three bytes of "abc", a count of 0 is reported as missing content, while 4 and -1
    // are reported as invalid parameters.
    struct Case {
        const char* what;
        std::function<long()> call;
        const char* text;
    } cases[] = {
        {"SetString without value", [&] { return lm.SetString("K", "v", std::nullopt); },
         "No tiene contenido la variable"},
        {"SetBinary without value",
         [&] { return lm.SetBinary("K", "v", std::nullopt, 3, E_REG_CREATION_FORCE); },
         "No tiene contenido la variable"},
        {"SetBinary of 0 bytes", [&] { return lm.SetBinary("K", "v", "abc", 0); },
         "No tiene contenido la variable"},
        {"SetBinary past the bytes", [&] { return lm.SetBinary("K", "v", "abc", 4); },
         "Parámetros inválidos"},
        {"SetBinary negative count", [&] { return lm.SetBinary("K", "v", "abc", -1); },
         "Parámetros inválidos"},
        {"CreateKey without name", [&] { return lm.CreateKey(std::nullopt); },
         "Parámetros inválidos"},
        {"GetNumber without value name", [&] { return lm.GetNumber("K", std::nullopt, &n); },
         "Parámetros inválidos"},
        {"SetNumber without value name", [&] { return lm.SetNumber("K", std::nullopt, 1); },
         "Parámetros inválidos"},
        {"GetString without a place for the result",
         [&] { return lm.GetString("K", "v", nullptr); }, "Parámetros inválidos"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both kinds of refusal share this code, so only the text tells them apart.
        EXPECT_EQ(c.call(), -13);
        ExpectError(c.text, "Hosvel.LM.1", "IHosveldLM");
    }
    HosveldAny any;
    EXPECT_EQ(any.GetNumber(std::nullopt, "K", std::nullopt, &n), -13);
    ExpectError("Parámetros inválidos", "Hosvel.Any.1", "IHosveldAny");
    // Nothing was written, and out-parameters of failed calls stay as they were.
    EXPECT_EQ(lm.GetString("K", "v", &s), -2);
    EXPECT_EQ(s, "unchanged");
    EXPECT_EQ(n, 99);
}

TEST_F(Objects, WritesAndReadsThroughTheMakersKey) {
    HosveldCU cu;
    // The code is the Win32 error negated: 2, file not found, comes back as -2.
    EXPECT_EQ(cu.SetString("App", "v", "x"), -2);  // flag omitted: the key must exist
    ExpectError("Error 2 en la función RegOpenKeyEx. Vea el número de error para más detalles",
                "Hosvel.CU.1", "IHosveldCU");
    EXPECT_EQ(cu.CreateKey("App"), 0);
    EXPECT_EQ(cu.CreateKey("App"), 0);  // an existing key is no failure
    EXPECT_EQ(cu.SetString("App", "empty", ""), 0);
    // Starts non-empty so that the "" expected below must come from the read.
    std::string s = "x";
    EXPECT_EQ(cu.GetString("App", "empty", &s), 0);  // stored as a lone NUL
    EXPECT_EQ(s, "");
    // App\Sub does not exist yet; the force flag creates it, where the call without it at the top
    // of this test failed.
    EXPECT_EQ(cu.SetNumber("App\\Sub", "n", -7, E_REG_CREATION_FORCE), 0);
    int32_t n = 0;
    EXPECT_EQ(cu.GetNumber("App\\Sub", "n", &n), 0);
    EXPECT_EQ(n, -7);
    // The length is needed because the first byte is a NUL, which would otherwise end the literal
    // at once.
    const std::string ten("\x00\x01\x02\x03\xfe\xff\x10\x20\x30\x40", 10);
    EXPECT_EQ(cu.SetBinary("App", "b", ten, 10), 0);
    std::string bytes;
    int32_t size = 0;
    EXPECT_EQ(cu.GetBinary("App", "b", &size, &bytes), 0);
    EXPECT_EQ(size, 10);
    EXPECT_EQ(bytes, ten);
    EXPECT_EQ(cu.DeleteVariable("App", "b"), 0);
    EXPECT_EQ(cu.GetBinary("App", "b", &size, &bytes), -2);
    std::string sub;
    // App\Sub exists but has no children, so index 0 is already past the end: -259, not the -2 of
    // a missing key.
    EXPECT_EQ(cu.GetSubKey("App\\Sub", 0, &sub), -259);
    ExpectError("No hay mas subitems", "Hosvel.CU.1", "IHosveldCU");
    // App still holds Sub here, so the delete has to take the subtree with it.
    EXPECT_EQ(cu.DeleteKey("App"), 0);
    EXPECT_EQ(cu.GetString("App", "empty", &s), -2);
    // HosveldCU never touches the local machine.
    reg::HKEY k = 0;
    // Even Software is missing under the local machine, so no write above went there. The raw call
    // returns the positive code.
    EXPECT_EQ(reg::RegOpenKeyEx(reg::HKEY_LOCAL_MACHINE, "Software", reg::KEY_READ, &k),
              reg::ERROR_FILE_NOT_FOUND);
}

TEST_F(Objects, SuccessLeavesErrorInformationAlone) {
    HosveldLM lm;
    // Planted by hand so that a successful call which cleared or replaced it would be noticed.
    com::SetErrorInfo({"earlier", "elsewhere", "IOther"});
    EXPECT_EQ(lm.CreateKey("K"), 0);
    ExpectError("earlier", "elsewhere", "IOther");
    EXPECT_TRUE(lm.InterfaceSupportsErrorInfo("IHosveldLM"));
    EXPECT_FALSE(lm.InterfaceSupportsErrorInfo("IHosveldCU"));
}

TEST_F(Objects, ReadOnlyMachineAndBadRootsGiveWin32Failures) {
    HosveldLM lm;
    // The key must be made before the root turns read-only; the write then fails with 5, access
    // denied, and not because the key is missing.
    ASSERT_EQ(lm.CreateKey("TekalNovra"), 0);
    reg::SetRootReadOnly(reg::HKEY_LOCAL_MACHINE, true);
    EXPECT_EQ(lm.SetString("TekalNovra", "ADU", "001"), -5);
    ExpectError("Error 5 en la función RegOpenKeyEx. Vea el número de error para más detalles",
                "Hosvel.LM.1", "IHosveldLM");
    HosveldAny any;
    std::string s;
    // A value outside the enumeration is not caught by an argument test: it reaches the open call,
    // which rejects it as an invalid handle, 6.
    EXPECT_EQ(any.GetString(static_cast<HosvelRegistryEntries>(12345), "X", "v", &s), -6);
    ExpectError("Error 6 en la función RegOpenKeyEx. Vea el número de error para más detalles",
                "Hosvel.Any.1", "IHosveldAny");
}

TEST_F(Objects, CreatedThroughTheFactoryTable) {
    ASSERT_TRUE(RegisterClasses());
    // The name without a version, the versioned name and the class identifier must all lead to the
    // same class; the cast to the concrete type gives null for any other.
    for (const char* id : {"Hosvel.LM", "Hosvel.LM.1", kClsidLM})
        EXPECT_TRUE(std::dynamic_pointer_cast<HosveldLM>(com::Create<IHosveldLM>(id))) << id;
    EXPECT_TRUE(std::dynamic_pointer_cast<HosveldCU>(com::Create<IHosveldCU>("Hosvel.CU")));
    EXPECT_TRUE(std::dynamic_pointer_cast<HosveldAny>(com::Create<IHosveldAny>("hosvel.any.1")));
    try {
        // The class exists but does not offer this interface, so creation must throw; the next
        // line is reached only when it does not.
        com::Create<IHosveldCU>("Hosvel.LM");
        ADD_FAILURE() << "wrong interface accepted";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), rt::err::kTypeMismatch);
    }
}

TEST_F(Objects, SelfRegistrationWritesTheClassKeys) {
    ASSERT_EQ(DllRegisterServer(), 0);
    HosveldAny any;
    std::string s;
    // An absent value name reads the key's default value, where registration keeps its texts.
    ASSERT_EQ(any.GetString(E_REG_CLASSES_ROOT, "Hosvel.LM\\CurVer", std::nullopt, &s), 0);
    EXPECT_EQ(s, "Hosvel.LM.1");
    ASSERT_EQ(any.GetString(E_REG_CLASSES_ROOT, "Hosvel.CU.1\\CLSID", std::nullopt, &s), 0);
    EXPECT_EQ(s, kClsidCU);
    const std::string server = std::string("CLSID\\") + kClsidAny + "\\InprocServer32";
    ASSERT_EQ(any.GetString(E_REG_CLASSES_ROOT, server, std::nullopt, &s), 0);
    // Only the file name is compared, since the directory depends on where the library was built
    // or loaded.
    EXPECT_NE(s.find("libHosvel.so"), std::string::npos) << s;
    ASSERT_EQ(any.GetString(E_REG_CLASSES_ROOT, server, "ThreadingModel", &s), 0);
    EXPECT_EQ(s, "Apartment");
    ASSERT_EQ(any.GetString(E_REG_CLASSES_ROOT, std::string("TypeLib\\") + kLibId + "\\1.0",
                            std::nullopt, &s),
              0);
    EXPECT_EQ(s, "Ralvec Internal Registry Library");
    ASSERT_EQ(DllUnregisterServer(), 0);
    // The same read succeeded before unregistering, so -2 shows that the key is gone.
    EXPECT_EQ(any.GetString(E_REG_CLASSES_ROOT, "Hosvel.LM\\CurVer", std::nullopt, &s), -2);
    EXPECT_EQ(any.GetSubKey(E_REG_CLASSES_ROOT, "CLSID", 0, &s), -259);  // CLSID itself stays
}

}  // namespace
