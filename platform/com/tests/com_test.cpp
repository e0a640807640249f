// Factory table, self-registration in the store, and thread error information.
#include <gtest/gtest.h>

#include <thread>

#include "com/com.h"
#include "reg/registry.h"
#include "rt/error.h"
#include "testsupport/temp_root.h"

namespace {

class IGreeter {
  public:
    virtual ~IGreeter() = default;
    virtual std::string Hello() = 0;
};
// An interface that Greeter does not implement, to provoke the type mismatch.
class IOther {
  public:
    virtual ~IOther() = default;
};
class Greeter : public IGreeter {
  public:
    std::string Hello() override { return "hola"; }
};

// The last id equals the libId of kLib, which ties the class to that library. No threading model
// is given, so the "Apartment" expected further down is the default of ClassInfo.
const com::ClassInfo kGreeter{"{0A1B2C3D-1111-4222-8333-444455556666}", "Test.Greeter.1",
                              "Test.Greeter", "Test greeter",
                              "{9F8E7D6C-AAAA-4BBB-8CCC-DDDDEEEEFFFF}"};
const com::TypeLibInfo kLib{"{9F8E7D6C-AAAA-4BBB-8CCC-DDDDEEEEFFFF}", "1.0", "409", "Test library"};

// Turns a thrown rt::Error into its number so that it can be compared in one line. 0 means nothing
// was thrown; exceptions of other types pass through.
long ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const rt::Error& e) {
        return e.Number();
    }
    return 0;
}

TEST(ComFactory, CreatesByEitherProgIdOrClassId) {
    com::RegisterClass<IGreeter>(kGreeter, [] { return std::make_shared<Greeter>(); });
    // The ids differ in case from the registered ones on purpose: "test.greeter.1" has to find
    // "Test.Greeter.1", and the class id is given in lower case.
    for (const char* id :
         {"Test.Greeter", "test.greeter.1", "{0a1b2c3d-1111-4222-8333-444455556666}"}) {
        auto g = com::Create<IGreeter>(id);
        ASSERT_TRUE(g) << id;
        EXPECT_EQ(g->Hello(), "hola");
        // g is still held here, so the second object cannot reuse its address and the comparison
        // is sound.
        EXPECT_NE(g, com::Create<IGreeter>(id)) << "each call makes a new object";
    }
    EXPECT_TRUE(com::IsRegistered("TEST.GREETER"));
    EXPECT_FALSE(com::IsRegistered("Test.Nobody"));
    EXPECT_EQ(ErrorOf([] { com::Create<IGreeter>("Test.Nobody"); }), rt::err::kNotAvailable);
    // The id is known but was registered for IGreeter, so the error differs from that of an
    // unknown id.
    EXPECT_EQ(ErrorOf([] { com::Create<IOther>("Test.Greeter"); }), rt::err::kTypeMismatch);
    try {
        com::Create<IGreeter>("Test.Nobody");
    } catch (const rt::Error& e) {
        EXPECT_NE(e.Description().find("Test.Nobody"), std::string::npos);
    }
}

TEST(ComErrorInfo, BelongsToTheThreadAndIsTakenOnce) {
    com::SetErrorInfo({"falló", "Test.Greeter.1", "IGreeter"});
    // Joined at once, so the other thread has finished looking before this one takes the
    // information. Its empty result must not use up what is stored here.
    std::thread([] { EXPECT_FALSE(com::GetErrorInfo()); }).join();
    auto info = com::GetErrorInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->description, "falló");
    EXPECT_EQ(info->source, "Test.Greeter.1");
    EXPECT_EQ(info->interfaceName, "IGreeter");
    // The first read emptied the slot, so a second one finds nothing.
    EXPECT_FALSE(com::GetErrorInfo());
}

class ComRegistration : public ::testing::Test {
  protected:
    // Runs while root_ still exists, since members of the fixture are destroyed only after
    // TearDown.
    void TearDown() override { reg::ResetForTests(); }
    // The default value of a key of HKEY_CLASSES_ROOT; "<missing>" when there is no key.
    std::string Default(const std::string& path, const std::string& name = "") {
        reg::HKEY k = 0;
        if (reg::RegOpenKeyEx(reg::HKEY_CLASSES_ROOT, path, reg::KEY_READ, &k)) return "<missing>";
        std::string data;
        // The result is not checked: data stays empty when the value does not exist, so a key
        // without a default value reads as "" and remains distinct from "<missing>".
        reg::RegQueryValueEx(k, name, nullptr, &data);
        reg::RegCloseKey(k);
        return reg::DecodeString(data);
    }
    testsupport::TempRoot root_;
};

TEST_F(ComRegistration, WritesAndRemovesTheClassKeys) {
    // Something left of an earlier registration, and another class's key.
    reg::HKEY k = 0;
    // Registration never writes a subkey of this name, so it can vanish only if the old class key
    // is deleted first.
    ASSERT_EQ(reg::RegCreateKeyEx(reg::HKEY_CLASSES_ROOT, "CLSID\\" + kGreeter.clsid + "\\Stale",
                                  reg::KEY_ALL_ACCESS, &k),
              0);
    ASSERT_EQ(
        reg::RegCreateKeyEx(reg::HKEY_CLASSES_ROOT, "CLSID\\{other}", reg::KEY_ALL_ACCESS, &k), 0);
    ASSERT_EQ(com::RegisterServer({kGreeter}, kLib, "/opt/tekal/lib/libTest.so"), 0);

    const std::string clsid = "CLSID\\" + kGreeter.clsid;
    // One row for each value to read back: key path, value name ("" for the default value) and
    // expected data. The Stale row expects the key to be gone.
    struct Case {
        std::string path, name, value;
    } cases[] = {
        {"Test.Greeter.1", "", "Test greeter"},
        {"Test.Greeter.1\\CLSID", "", kGreeter.clsid},
        {"Test.Greeter", "", "Test greeter"},
        {"Test.Greeter\\CLSID", "", kGreeter.clsid},
        {"Test.Greeter\\CurVer", "", "Test.Greeter.1"},
        {clsid, "", "Test greeter"},
        {clsid + "\\ProgID", "", "Test.Greeter.1"},
        {clsid + "\\VersionIndependentProgID", "", "Test.Greeter"},
        {clsid + "\\Programmable", "", ""},
        {clsid + "\\InprocServer32", "", "/opt/tekal/lib/libTest.so"},
        {clsid + "\\InprocServer32", "ThreadingModel", "Apartment"},
        {clsid + "\\TypeLib", "", kLib.libId},
        {clsid + "\\Stale", "", "<missing>"},
        {"TypeLib\\" + kLib.libId + "\\1.0", "", "Test library"},
        {"TypeLib\\" + kLib.libId + "\\1.0\\409\\linux", "", "/opt/tekal/lib/libTest.so"},
    };
    for (const auto& c : cases) EXPECT_EQ(Default(c.path, c.name), c.value) << c.path;

    // 1.0 is the only version under the library id, so removing it must also take away the id's
    // own key, which the loop below checks.
    ASSERT_EQ(com::UnregisterServer({kGreeter}, kLib), 0);
    for (const char* gone :
         {"Test.Greeter.1", "Test.Greeter", "TypeLib\\{9F8E7D6C-AAAA-4BBB-8CCC-DDDDEEEEFFFF}"})
        EXPECT_EQ(Default(gone), "<missing>") << gone;
    EXPECT_EQ(Default(clsid), "<missing>");
    EXPECT_EQ(Default("CLSID\\{other}"), "");               // the CLSID key and other classes stay
    EXPECT_EQ(com::UnregisterServer({kGreeter}, kLib), 0);  // nothing left: still fine
}

TEST_F(ComRegistration, ReadOnlyClassesRootFails) {
    reg::SetRootReadOnly(reg::HKEY_CLASSES_ROOT, true);
    // The registry's code comes back with its sign changed, which shows that a refused access
    // reaches the caller instead of being taken for a missing key.
    EXPECT_EQ(com::RegisterServer({kGreeter}, kLib, "/x.so"), -reg::ERROR_ACCESS_DENIED);
}

}  // namespace
