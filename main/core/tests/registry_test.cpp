// The program's settings: reads that never fail, writes only into the existing
// application key, the access-denied box, and the installation defaults.
#include <gtest/gtest.h>

#include "com/com.h"
#include "core/Registry.h"
#include "reg/registry.h"
#include "rt/folders.h"
#include "testsupport/scripted_host.h"
#include "testsupport/temp_root.h"

namespace {

const std::string kApp = "TekalNovra";
// Put and the raw RegOpenKeyEx check use this full path, while Registry is given just kApp, so the
// two constants must name the same key.
const std::string kAppPath = "Software\\Ralvec\\TekalNovra";

// Most tests either run InstallDefaults first or go under the Registry class with Put. The first
// test does neither, because it needs the application key to be absent.
class Settings : public ::testing::Test {
  protected:
    // The tests do not undo the values they write or the read-only root they set. This reset is
    // the one cleanup they rely on between tests.
    void TearDown() override { reg::ResetForTests(); }

    // A failed ASSERT leaves this helper but not the test that called it, so the later checks of
    // that test still run.
    void Install() { ASSERT_EQ(Registry::InstallDefaults(kApp), 0); }
    // Writes straight through the registry calls and creates the key when it is missing, so a test
    // can use it without Install. The data must already be encoded for the type: EncodeString for
    // the default REG_SZ, EncodeDword for a REG_DWORD.
    void Put(const std::string& name, const std::string& data, uint32_t type = reg::REG_SZ) {
        reg::HKEY k = 0;
        ASSERT_EQ(reg::RegCreateKeyEx(reg::HKEY_LOCAL_MACHINE, kAppPath, reg::KEY_ALL_ACCESS, &k),
                  0);
        ASSERT_EQ(reg::RegSetValueEx(k, name, type, data), 0);
        reg::RegCloseKey(k);
    }

    testsupport::TempRoot root_;
    testsupport::ScriptedHost host_;
};

TEST_F(Settings, WithoutTheApplicationKeyReadsAreEmptyAndWritesFailQuietly) {
    for (const char* name : {"EXE", "SRV", "TekalOut", "GenInter"})
        EXPECT_EQ(Registry::RegGetString(kApp, name), "") << name;
    EXPECT_FALSE(Registry::RegSetString(kApp, "ADU", "001"));
    // The caller sees just false. The cause, error 2 from opening the key, stays in the COM error
    // information, and no box is shown for it, unlike the access-denied case.
    auto info = com::GetErrorInfo();
    ASSERT_TRUE(info);  // the object's failure: the key must exist
    EXPECT_EQ(info->description,
              "Error 2 en la función RegOpenKeyEx. Vea el número de error para más detalles");
    EXPECT_TRUE(host_.Boxes().empty());
    reg::HKEY k = 0;
    EXPECT_EQ(reg::RegOpenKeyEx(reg::HKEY_LOCAL_MACHINE, kAppPath, reg::KEY_READ, &k),
              reg::ERROR_FILE_NOT_FOUND);  // the program never creates the key
}

TEST_F(Settings, InstallationCreatesTheKeyWithItsDefaults) {
    Install();
    // The stored folders end in a slash, which rt::folders does not supply, so the expected text
    // adds it.
    EXPECT_EQ(Registry::RegGetExe(kApp), rt::folders::Install().string() + "/");
    EXPECT_EQ(Registry::RegGetTekalOut(kApp), rt::folders::Output().string() + "/");
    EXPECT_EQ(Registry::RegGetBak(kApp), rt::folders::Backup().string() + "/");
    // Present but empty: the local database, and TLS when the database server offers it.
    for (const char* nombre : {"SRV", "DBTLS"}) {
        uint32_t tipo = 0;
        std::string dato;
        // RegGetValue returning 0 proves that the value is there, while RegExiste still says
        // false. RegExiste therefore means "has text", not "is present", and the raw call is
        // needed to tell the two apart.
        EXPECT_EQ(reg::RegGetValue(reg::HKEY_LOCAL_MACHINE, kAppPath, nombre, &tipo, &dato), 0)
            << nombre;
        EXPECT_FALSE(Registry::RegExiste(kApp, nombre)) << nombre;
    }
    EXPECT_EQ(Registry::RegGetDebug(kApp), "");
    // A second installation keeps what the broker changed.
    ASSERT_TRUE(Registry::RegSetString(kApp, "EXE", "/srv/tekal/"));
    ASSERT_TRUE(Registry::RegSetString(kApp, "SRV", "(LOCAL)"));
    Install();
    EXPECT_EQ(Registry::RegGetExe(kApp), "/srv/tekal/");
    EXPECT_EQ(Registry::RegGetString(kApp, "SRV"), "(LOCAL)");
    EXPECT_TRUE(host_.Boxes().empty());
}

TEST_F(Settings, KeyNotWritableShowsAccessDenied) {
    Install();
    // The root becomes read-only after Install, which has to write the key and its defaults first.
    reg::SetRootReadOnly(reg::HKEY_LOCAL_MACHINE, true);
    // The answer is given before the write, because the box opens inside RegSetString.
    host_.Answer(forms::Answer::OK);
    EXPECT_FALSE(Registry::RegSetString(kApp, "IMP", "L"));
    ASSERT_EQ(host_.Boxes().size(), 1u);
    const auto& box = host_.LastBox();
    EXPECT_EQ(box.prompt, "Acceso Denegado. No tiene permisos de Administrador en este equipo.");
    EXPECT_EQ(box.title, "Sistema Informático Novra");
    EXPECT_EQ(box.icon, forms::mb::Critical);
    EXPECT_EQ(box.buttons, forms::mb::OKOnly);
    // Reading still works, and installing on such a workstation fails plainly.
    EXPECT_NE(Registry::RegGetExe(kApp), "");
    // The root is marked read-only again after the second TempRoot is made. InstallDefaults then
    // reports the failure through its result, -5 instead of 0.
    testsupport::TempRoot fresh;
    reg::SetRootReadOnly(reg::HKEY_LOCAL_MACHINE, true);
    EXPECT_EQ(Registry::InstallDefaults(kApp), -5);
}

TEST_F(Settings, WrappersTrimAndCompareExactly) {
    // The text is trimmed first and then compared with a capital S: " S " turns the setting on,
    // "s" does not.
    struct Case {
        const char* genInter;
        bool on;
    } genInter[] = {{" S ", true}, {"S", true}, {"s", false}, {"N", false}, {"", false}};
    for (const auto& c : genInter) {
        Put("GenInter", reg::EncodeString(c.genInter));
        EXPECT_EQ(Registry::RegGenInter(kApp), c.on) << "'" << c.genInter << "'";
    }
    struct Exists {
        const char* text;
        // Blank text counts as missing: "   " trims to nothing, while " x " still has its x.
        bool exists;
    } verInfo[] = {{"   ", false}, {"", false}, {" x ", true}};
    for (const auto& c : verInfo) {
        Put("ver_info", reg::EncodeString(c.text));
        EXPECT_EQ(Registry::RegExiste(kApp, "ver_info"), c.exists) << "'" << c.text << "'";
    }
    // RegGetString gives the text untouched, so "on" never equals "ON".
    Put("Novedades", reg::EncodeString(" on"));
    EXPECT_EQ(Registry::RegGetString(kApp, "Novedades"), " on");
    // "TekalOut" and "TEKALOUT" are one value; the wrappers trim.
    Put("TekalOut", reg::EncodeString("  /out/  "));
    EXPECT_EQ(Registry::RegGetTekalOut(kApp), "/out/");
    Put("DEBUG", reg::EncodeString(" /trace "));
    EXPECT_EQ(Registry::RegGetDebug(kApp), "/trace");
}

TEST_F(Settings, ValuesOfAnotherTypeReadAsEmpty) {
    // The number 7 is stored under a name the program reads as text. The read gives an empty
    // string, not "7", and RegExiste treats the value as missing.
    Put("EXE", reg::EncodeDword(7), reg::REG_DWORD);
    Put("BAK", "\x01\x02", reg::REG_BINARY);
    EXPECT_EQ(Registry::RegGetExe(kApp), "");
    EXPECT_EQ(Registry::RegGetBak(kApp), "");
    EXPECT_FALSE(Registry::RegExiste(kApp, "EXE"));
    // Writing replaces the value whatever its type.
    EXPECT_TRUE(Registry::RegSetString(kApp, "EXE", "/x/"));
    EXPECT_EQ(Registry::RegGetExe(kApp), "/x/");
}

}  // namespace
