// The store through its calls, in one process: names without regard to case,
// enumeration order, handles, read-only roots, bad files and threads.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "reg/registry.h"
#include "rt/error.h"
#include "rt/folders.h"
#include "testsupport/temp_root.h"

using namespace reg;

namespace {

// GoogleTest builds a fresh fixture object for each test, so each one starts with its own root_
// and shares no member with another test. The helpers keep the handle plumbing out of the test
// bodies; closing a handle is left to the test.
class RegistryStore : public ::testing::Test {
  protected:
    // Runs before root_ is destroyed, so the store is reset while the test's own root still
    // stands.
    void TearDown() override { ResetForTests(); }

    // Uses EXPECT because the function returns a value, and ASSERT works just in void functions. A
    // failed create marks the test as failed and lets it go on with h, which starts at 0.
    HKEY Create(HKEY root, const std::string& path, uint32_t access = KEY_ALL_ACCESS) {
        HKEY h = 0;
        EXPECT_EQ(RegCreateKeyEx(root, path, access, &h), ERROR_SUCCESS) << path;
        return h;
    }
    // A failed read does not fail the test here: the result goes to the optional code, and the
    // text is decoded from whatever data holds then. Pass code when the outcome matters, since the
    // returned text does not say whether the value was there.
    std::string Get(HKEY key, const std::string& name, long* code = nullptr) {
        std::string data;
        long r = RegQueryValueEx(key, name, nullptr, &data);
        if (code) *code = r;
        return DecodeString(data);
    }

    // Decides where the store lives during a test. A second TempRoot in an inner scope takes over
    // until it is destroyed, as EachTekalFolderHasItsOwnStore shows.
    testsupport::TempRoot root_;
};

TEST_F(RegistryStore, NamesMatchWithoutCaseAndKeepTheirCase) {
    HKEY k = Create(HKEY_LOCAL_MACHINE, "Software\\Ralvec\\TekalNovra");
    ASSERT_EQ(RegSetValueEx(k, "TekalOut", REG_SZ, EncodeString("/out/")), ERROR_SUCCESS);
    RegCloseKey(k);

    // This handle stays open while the write below goes through the separate handle w, so the
    // second Get also proves that an open handle sees changes made through another.
    HKEY o = 0;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\ralvec\\tekalnovra", KEY_READ, &o), 0);
    EXPECT_EQ(Get(o, "TEKALOUT"), "/out/");
    HKEY w = 0;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "software\\RALVEC\\TekalNovra", KEY_WRITE, &w), 0);
    ASSERT_EQ(RegSetValueEx(w, "tekalout", REG_SZ, EncodeString("/other/")), ERROR_SUCCESS);
    EXPECT_EQ(Get(o, "TekalOut"), "/other/");

    std::string name;
    ASSERT_EQ(RegEnumValue(o, 0, &name), ERROR_SUCCESS);
    EXPECT_EQ(name, "TekalOut");  // the first spelling stays
    // No second entry: writing "tekalout" replaced the data of "TekalOut" and added no value.
    EXPECT_EQ(RegEnumValue(o, 1, &name), ERROR_NO_MORE_ITEMS);
    HKEY sw = 0;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE", KEY_READ, &sw), 0);
    ASSERT_EQ(RegEnumKeyEx(sw, 0, &name), ERROR_SUCCESS);
    EXPECT_EQ(name, "Ralvec");
    // Starts as true so that the false expected below must have been written by the call.
    bool created = true;
    HKEY again = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "software\\ralvec", KEY_READ, &again, &created),
              0);
    EXPECT_FALSE(created);
    for (HKEY h : {o, w, sw, again}) EXPECT_EQ(RegCloseKey(h), ERROR_SUCCESS);
}

// The names are picked so that sorting would show: byte order gives Medio, Zeta, alfa and order
// without case gives alfa, Medio, Zeta, while V1 comes before v2 either way.
TEST_F(RegistryStore, EnumeratesInCreationOrder) {
    HKEY parent = Create(HKEY_CURRENT_USER, "P");
    for (const char* n : {"Zeta", "alfa", "Medio"}) RegCloseKey(Create(parent, n));
    for (const char* n : {"v2", "V1"}) RegSetValueEx(parent, n, REG_DWORD, EncodeDword(1));
    std::vector<std::string> keys, values;
    std::string name;
    // Any code but success ends these loops, so a failure shows up as a list that is too short.
    // The check at index 3, one past the three keys, pins the code that ends the listing.
    for (uint32_t i = 0; RegEnumKeyEx(parent, i, &name) == ERROR_SUCCESS; ++i) keys.push_back(name);
    for (uint32_t i = 0; RegEnumValue(parent, i, &name) == ERROR_SUCCESS; ++i)
        values.push_back(name);
    EXPECT_EQ(keys, (std::vector<std::string>{"Zeta", "alfa", "Medio"}));
    EXPECT_EQ(values, (std::vector<std::string>{"v2", "V1"}));
    EXPECT_EQ(RegEnumKeyEx(parent, 3, &name), ERROR_NO_MORE_ITEMS);
    // Order survives the file: a fresh start reads the same.
    ResetForTests();
    HKEY p = 0;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "P", KEY_READ, &p), 0);
    ASSERT_EQ(RegEnumKeyEx(p, 2, &name), ERROR_SUCCESS);
    EXPECT_EQ(name, "Medio");
}

TEST_F(RegistryStore, TypedValuesKeepTypeAndBytes) {
    HKEY k = Create(HKEY_CURRENT_USER, "T");
    // The length is given because the literal starts with a zero byte, where a plain C string
    // would end. The six bytes are 0, 1, 255, line feed, quote and backslash.
    std::string bytes("\0\x01\xff\n\"\\", 6);
    struct Case {
        const char* name;
        uint32_t type;
        std::string data;
    } cases[] = {{"s", REG_SZ, EncodeString("año")},
                 {"e", REG_EXPAND_SZ, EncodeString("%HOME%\\x")},
                 {"d", REG_DWORD, EncodeDword(0xDEADBEEF)},
                 {"b", REG_BINARY, bytes},
                 {"", REG_SZ, EncodeString("default")}};
    // The empty name in the last case is a value name like the others and has to survive the same
    // round trip.
    for (const auto& c : cases) ASSERT_EQ(RegSetValueEx(k, c.name, c.type, c.data), 0);
    ResetForTests();  // read back from the file, not the cache
    HKEY r = 0;
    // Opened as "t" though created as "T": matching without case must hold for keys read from the
    // file too.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "t", KEY_READ, &r), 0);
    for (const auto& c : cases) {
        uint32_t type = 0, size = 0;
        std::string data;
        ASSERT_EQ(RegQueryValueEx(r, c.name, &type, &data), 0) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(data, c.data) << c.name;
        // The size reported without fetching the data has to equal the stored byte count, 6 for
        // the binary case.
        ASSERT_EQ(RegQueryValueInfo(r, c.name, &type, &size), 0);
        EXPECT_EQ(size, c.data.size()) << c.name;
    }
    // All four bytes differ and the top bit is set, so a swapped, lost or sign-extended byte would
    // show.
    EXPECT_EQ(DecodeDword(EncodeDword(0xDEADBEEF)), 0xDEADBEEFu);
    // A write replaces a value of the same name whatever its type.
    ASSERT_EQ(RegSetValueEx(r = Create(HKEY_CURRENT_USER, "T"), "S", REG_DWORD, EncodeDword(7)), 0);
    uint32_t type = 0;
    EXPECT_EQ(RegQueryValueEx(r, "s", &type, nullptr), 0);
    EXPECT_EQ(type, REG_DWORD);
}

TEST_F(RegistryStore, FailuresGiveThePlatformCodes) {
    // Creates A on the way to B; the delete check below needs A as a key with a subkey.
    HKEY k = Create(HKEY_LOCAL_MACHINE, "A\\B");
    HKEY h = 0;
    long code = 0;
    Get(k, "missing", &code);
    EXPECT_EQ(code, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "A\\C", KEY_READ, &h), ERROR_FILE_NOT_FOUND);
    // An empty part between two separators makes the path malformed, which is told apart from a
    // key that does not exist.
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "A\\\\B", KEY_READ, &h), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegOpenKeyEx(0x12345678, "A", KEY_READ, &h), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegDeleteValue(k, "missing"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, "A"), ERROR_ACCESS_DENIED);  // has a subkey
    EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, "A\\X"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, ""), ERROR_ACCESS_DENIED);  // the root itself
    // The rights a key was opened with hold.
    HKEY ro = 0;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "A\\B", KEY_READ, &ro), 0);
    EXPECT_EQ(RegSetValueEx(ro, "v", REG_SZ, EncodeString("x")), ERROR_ACCESS_DENIED);
    HKEY wo = 0;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "A\\B", KEY_WRITE, &wo), 0);
    // The write through ro was refused, so "v" does not exist. Access denied instead of file not
    // found shows that the rights are checked before the value is looked up.
    EXPECT_EQ(RegQueryValueEx(wo, "v", nullptr, nullptr), ERROR_ACCESS_DENIED);
    // A key deleted while open, and a closed handle.
    ASSERT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, "A\\B"), ERROR_SUCCESS);
    // k was opened before the delete. It stays a valid handle that answers with the deleted code
    // until it is closed.
    EXPECT_EQ(RegQueryValueEx(k, "v", nullptr, nullptr), ERROR_KEY_DELETED);
    EXPECT_EQ(RegSetValueEx(k, "v", REG_SZ, EncodeString("x")), ERROR_KEY_DELETED);
    EXPECT_EQ(RegEnumKeyEx(k, 0, nullptr), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
    // Closing works once. From here on the same query gives invalid handle where it gave key
    // deleted before.
    EXPECT_EQ(RegCloseKey(k), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueEx(k, "v", nullptr, nullptr), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    RegCloseKey(ro);
    RegCloseKey(wo);
}

TEST_F(RegistryStore, OneStepReadGivesWhatOpeningTheKeyGives) {
    HKEY k = Create(HKEY_LOCAL_MACHINE, "Software\\Ralvec");
    ASSERT_EQ(RegSetValueEx(k, "Exe", REG_SZ, EncodeString("C:\\Tekal")), ERROR_SUCCESS);
    uint32_t type = 0;
    std::string data;
    EXPECT_EQ(RegGetValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\ralvec", "EXE", &type, &data),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(DecodeString(data), "C:\\Tekal");
    // An empty path means the key behind the handle itself.
    EXPECT_EQ(RegGetValue(k, "", "exe", nullptr, &data), ERROR_SUCCESS);  // below an open key
    EXPECT_EQ(RegGetValue(HKEY_LOCAL_MACHINE, "Software\\Ralvec", "missing", &type, &data),
              ERROR_FILE_NOT_FOUND);
    // A missing key gives the same code as a missing value, so a caller cannot tell the two apart
    // by it.
    EXPECT_EQ(RegGetValue(HKEY_LOCAL_MACHINE, "Software\\Other", "Exe", &type, &data),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegGetValue(HKEY_LOCAL_MACHINE, "Software\\\\Ralvec", "Exe", &type, &data),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegGetValue(0x12345678, "", "Exe", &type, &data), ERROR_INVALID_HANDLE);
    ASSERT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, "Software\\Ralvec"), ERROR_SUCCESS);
    EXPECT_EQ(RegGetValue(k, "", "Exe", &type, &data), ERROR_KEY_DELETED);
    RegCloseKey(k);
}

TEST_F(RegistryStore, ReadOnlyRootRefusesEveryWrite) {
    HKEY k = Create(HKEY_LOCAL_MACHINE, "Software\\Ralvec\\TekalNovra");
    RegSetValueEx(k, "EXE", REG_SZ, EncodeString("/x/"));
    SetRootReadOnly(HKEY_LOCAL_MACHINE, true);
    ResetForTests();  // the mark is in the file: a new process sees it too

    HKEY h = 0;
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Ralvec\\TekalNovra", KEY_WRITE, &h),
              ERROR_ACCESS_DENIED);
    // "Software" exists, so the refusal comes from the access asked for; the open with KEY_READ
    // below succeeds.
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software", KEY_ALL_ACCESS, &h),
              ERROR_ACCESS_DENIED);
    // Creating a key counts as a write even when just read access to it is asked for.
    EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\New", KEY_READ, &h),
              ERROR_ACCESS_DENIED);
    // A predefined root can be written through without opening it, so the mark has to be checked
    // on this path as well.
    EXPECT_EQ(RegSetValueEx(HKEY_LOCAL_MACHINE, "v", REG_SZ, EncodeString("x")),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, "Software\\Ralvec\\TekalNovra"),
              ERROR_ACCESS_DENIED);
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Ralvec\\TekalNovra", KEY_READ, &h), 0);
    EXPECT_EQ(Get(h, "EXE"), "/x/");
    EXPECT_EQ(RegDeleteValue(h, "EXE"), ERROR_ACCESS_DENIED);  // opened for reading
    RegCloseKey(h);
    // Other roots stay writable; the mark can be lifted.
    RegCloseKey(Create(HKEY_CURRENT_USER, "Software"));
    SetRootReadOnly(HKEY_LOCAL_MACHINE, false);
    RegCloseKey(Create(HKEY_LOCAL_MACHINE, "Software\\New"));
    // An unknown root raises an error here, where the calls modelled on the platform return a
    // code.
    EXPECT_THROW(SetRootReadOnly(0x42, true), rt::Error);
}

TEST_F(RegistryStore, EachTekalFolderHasItsOwnStore) {
    HKEY k = Create(HKEY_CURRENT_USER, "Only here");
    RegCloseKey(k);
    {
        testsupport::TempRoot other;
        HKEY h = 0;
        // No reset comes between the two roots, so the store itself has to notice that its folder
        // changed.
        EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Only here", KEY_READ, &h), ERROR_FILE_NOT_FOUND);
        RegCloseKey(Create(HKEY_CURRENT_USER, "Other"));
    }
    HKEY h = 0;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Only here", KEY_READ, &h), ERROR_SUCCESS);
    // "Other" went to the inner root alone, which is gone by now.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Other", KEY_READ, &h), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryStore, ReadsNeedNoFolderAndTheFirstWriteMakesItOwnerOnly) {
    namespace fs = std::filesystem;
    const fs::path dir = rt::folders::RegistryPath();
    // The test has to start without the folder, whether or not the fixture made one; remove_all
    // accepts a missing path.
    fs::remove_all(dir);
    HKEY h = 0;
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software", KEY_READ, &h), ERROR_FILE_NOT_FOUND);
    // A failed open must leave no trace on disk.
    EXPECT_FALSE(fs::exists(dir));
    h = Create(HKEY_LOCAL_MACHINE, "Software\\Tekal");
    EXPECT_EQ(RegSetValueEx(h, "A", REG_SZ, EncodeString("1")), ERROR_SUCCESS);
    RegCloseKey(h);
    ASSERT_TRUE(fs::is_directory(dir));
    // The mask drops bits outside the owner, group and other permissions, so the comparison is
    // with exactly 0700.
    EXPECT_EQ(fs::status(dir).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(dir, rt::folders::Registry());
    // The folder removed behind the store's back: reads find nothing, a write makes it again.
    fs::remove_all(dir);
    // The key was readable through this process a moment ago, so serving it from memory would fail
    // here.
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Tekal", KEY_READ, &h),
              ERROR_FILE_NOT_FOUND);
    RegCloseKey(Create(HKEY_LOCAL_MACHINE, "Software\\Otra"));
    EXPECT_TRUE(fs::exists(dir / "HKLM.reg"));
}

TEST_F(RegistryStore, DamagedFileIsReportedAndNeverOverwritten) {
    std::string damaged = "[Software]\n\"x\"=dword:nothex\n";
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the open below reads them.
    std::ofstream(rt::folders::Registry() / "HKLM.reg") << damaged;
    HKEY h = 0;
    // The section line itself is well formed; the one bad value makes the whole root unreadable.
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software", KEY_READ, &h), ERROR_REGISTRY_CORRUPT);
    EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\New", KEY_ALL_ACCESS, &h),
              ERROR_REGISTRY_CORRUPT);
    std::ifstream in(rt::folders::Registry() / "HKLM.reg");
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(now, damaged);
}

TEST_F(RegistryStore, ThreadsWritingAtOnceLoseNothing) {
    RegCloseKey(Create(HKEY_CURRENT_USER, "Shared"));
    std::vector<std::thread> threads;
    // Four threads write 25 values each under names that do not overlap: 0 to 24, 100 to 124, 200
    // to 224 and 300 to 324. A lost update therefore shows as a count below 100.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 25; ++i) {
                HKEY h = 0;
                // A failed open just ends the thread; its missing values then fail the count at
                // the end.
                if (RegOpenKeyEx(HKEY_CURRENT_USER, "Shared", KEY_WRITE, &h) != 0) return;
                RegSetValueEx(h, std::to_string(t * 100 + i), REG_DWORD, EncodeDword(i));
                RegCloseKey(h);
            }
        });
    }
    for (auto& th : threads) th.join();
    ResetForTests();
    HKEY h = 0;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Shared", KEY_READ, &h), 0);
    uint32_t n = 0;
    while (RegEnumValue(h, n, nullptr) == ERROR_SUCCESS) ++n;
    EXPECT_EQ(n, 100u);
}

}  // namespace
