// Properties, the file list, stored settings and the class's identity.
#include "com/com.h"
#include "helpers.h"
#include "reg/registry.h"

namespace plemora_test {
namespace {

using plemora::Plemora;

TEST(Plemora, PropertiesAreStoredInTheirOrderWithTheirDefaults) {
    Plemora z;
    // The expected list follows the order in which the properties are written, so both a changed
    // default and a changed order should show up here.
    const plemora::PropertyValues defaults = {
        {"Comment", ""}, {"LevelCompress", int16_t{0}}, {"UnOption", int16_t{0}},
        {"ZipFile", ""}, {"OverWrite", false},          {"UnWithoutPath", false}};
    EXPECT_EQ(z.WriteProperties(), defaults);

    // The values go in with ZipFile first, yet are expected back with Comment first: the order
    // written does not depend on the order read.
    Plemora stored;
    stored.ReadProperties({{"ZipFile", "a.zip"},
                           {"Comment", "c"},
                           {"LevelCompress", int16_t{12}},
                           {"OverWrite", true},
                           {"UnOption", int16_t{2}},
                           {"UnWithoutPath", true}});
    const plemora::PropertyValues read = {{"Comment", "c"},         {"LevelCompress", int16_t{12}},
                                          {"UnOption", int16_t{2}}, {"ZipFile", "a.zip"},
                                          {"OverWrite", true},      {"UnWithoutPath", true}};
    EXPECT_EQ(stored.WriteProperties(), read);  // a stored level is taken as it is
    // ResetState has to bring back all six defaults, including the level that was out of range.
    stored.ResetState();
    EXPECT_EQ(stored.WriteProperties(), defaults);
}

TEST(Plemora, LevelCompressIsHeldWithinZeroToNine) {
    // The setter clamps to the nearer end, 12 to 9 and -5 to 0, and leaves both ends as they are.
    // ReadProperties does not clamp, as the test above shows with 12.
    const std::pair<int16_t, int16_t> cases[] = {{12, 9}, {-5, 0}, {0, 0}, {9, 9}, {4, 4}};
    for (auto [set, kept] : cases) {
        Plemora z;
        z.SetLevelCompress(set);
        EXPECT_EQ(z.LevelCompress(), kept) << set;
    }
}

TEST(Plemora, ZipFileCommentAndFilesPutMarkTheDesignModified) {
    // The list holds one item when set runs, so index 0 is a real position and index 1 is already
    // out of range. A put that changes nothing must not mark the design.
    struct Case {
        const char* name;
        std::function<void(Plemora&)> set;
        bool marks;
    } cases[] = {
        {"ZipFile", [](Plemora& z) { z.SetZipFile("x"); }, true},
        {"Comment", [](Plemora& z) { z.SetComment("x"); }, true},
        {"Files", [](Plemora& z) { z.SetFiles(0, "y"); }, true},
        {"Files out of range", [](Plemora& z) { z.SetFiles(1, "y"); }, false},
        {"LevelCompress", [](Plemora& z) { z.SetLevelCompress(3); }, false},
        {"OverWrite", [](Plemora& z) { z.SetOverWrite(true); }, false},
        {"AddFiles", [](Plemora& z) { z.AddFiles("z"); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Plemora z;
        // This setup call cannot spoil the check, since AddFiles does not set the modified mark;
        // the last case proves it.
        z.AddFiles("x");
        c.set(z);
        EXPECT_EQ(z.IsModified(), c.marks);
    }
}

TEST(Plemora, AddFilesTrimsAndSkipsEmptyAndDuplicateItemsWhileFilesPutTakesAnything) {
    Plemora z;
    // Six calls leave three items: the first is trimmed to "uno.txt", the second repeats it, the
    // two blank ones are skipped, and "Uno.txt" counts as new because duplicates are compared with
    // regard to case.
    for (const char* s : {"  uno.txt ", "uno.txt", "   ", "", "Uno.txt", "dos"}) z.AddFiles(s);
    ASSERT_EQ(z.CountFiles(), 3);
    EXPECT_EQ(z.Files(0), "uno.txt");
    EXPECT_EQ(z.Files(1), "Uno.txt");
    EXPECT_EQ(z.Files(2), "dos");
    // One past the end and one before the start both read as an empty string instead of failing.
    EXPECT_EQ(z.Files(3), "");
    EXPECT_EQ(z.Files(-1), "");

    // Here the leading space survives and a second "uno.txt" is accepted, both of which AddFiles
    // would have prevented. Indexes 7 and -1 neither change nor lengthen the list.
    z.SetFiles(2, " uno.txt");
    z.SetFiles(1, "uno.txt");
    z.SetFiles(7, "ignored");
    z.SetFiles(-1, "ignored");
    EXPECT_EQ(z.CountFiles(), 3);
    EXPECT_EQ(z.Files(1), "uno.txt");
    EXPECT_EQ(z.Files(2), " uno.txt");
    z.ClearFiles();
    EXPECT_EQ(z.CountFiles(), 0);
}

TEST(Plemora, IsCreatedByEitherProgIdOrItsClassIdentifier) {
    // The lower-case spelling without a version number shows that the lookup ignores case and does
    // not need the ".1".
    for (const char* id : {plemora::kProgId, "plemora.plemoractrl", plemora::kClsid}) {
        auto o = com::Create<plemora::IPlemora>(id);
        // The cast looks behind the interface to make sure that the concrete class was created.
        EXPECT_TRUE(std::dynamic_pointer_cast<Plemora>(o)) << id;
    }
}

TEST(Plemora, SelfRegistrationWritesTheClassAndTypeLibraryKeys) {
    testsupport::TempRoot root;
    ASSERT_EQ(plemora::RegisterServer("/opt/tekal/lib/libPlemora.so"), 0);
    // Reads a key's default value, the one with the empty name. A key that cannot be opened gives
    // "<missing>", so it cannot be mistaken for a key whose value is empty.
    auto value = [](const std::string& path) {
        reg::HKEY k = 0;
        if (reg::RegOpenKeyEx(reg::HKEY_CLASSES_ROOT, path, reg::KEY_READ, &k))
            return std::string("<missing>");
        std::string data;
        reg::RegQueryValueEx(k, "", nullptr, &data);
        reg::RegCloseKey(k);
        return reg::DecodeString(data);
    };
    // The keys, joined piece by piece.
    auto key = [](std::initializer_list<std::string_view> parts) {
        std::string s;
        for (auto p : parts) s.append(p);
        return s;
    };
    EXPECT_EQ(value("PLEMORA.PlemoraCtrl.1\\CLSID"), plemora::kClsid);
    // CurVer leads from the identifier without a version to the versioned one.
    EXPECT_EQ(value("PLEMORA.PlemoraCtrl\\CurVer"), "PLEMORA.PlemoraCtrl.1");
    EXPECT_EQ(value(key({"CLSID\\", plemora::kClsid})), "Plemora Control");
    EXPECT_EQ(value(key({"CLSID\\", plemora::kClsid, "\\InprocServer32"})),
              "/opt/tekal/lib/libPlemora.so");
    EXPECT_EQ(value(key({"TypeLib\\", plemora::kLibId, "\\1.0"})),
              "Plemora ActiveX Control module");
    ASSERT_EQ(plemora::UnregisterServer(), 0);
    EXPECT_EQ(value("PLEMORA.PlemoraCtrl\\CurVer"), "<missing>");
    reg::ResetForTests();
}

}  // namespace
}  // namespace plemora_test
