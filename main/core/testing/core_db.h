#pragma once
// A fresh database in a private Tekal folder, opened through the program's one database
// object, with the operation date of a program not yet connected. On the server engine
// the program's settings name the test server, so the program's own opens reach it.
//
//   class Mine : public testsupport::OnEngine<coretest::CoreDb> {};   // both engines
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/Registry.h"
#include "core/testing/instalaciones.h"
#include "rt/error.h"
#include "testsupport/test_database.h"

namespace coretest {

// Points the program's settings (server, password, the authority that issued the
// server's certificate and the installation identifier) at the database's server; nothing on the
// embedded file, whose settings stay as a fresh installation's.
inline void ConfiguraServidor(const testsupport::TestDatabase& tdb) {
    if (!tdb.OnServer()) return;
    ASSERT_EQ(Registry::InstallDefaults(Globales::gAppKey), 0);
    ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, "SRV", tdb.ServerName()));
    ASSERT_TRUE(
        Registry::RegSetString(Globales::gAppKey, CDataBase::kPasswordSetting, tdb.Password()));
    ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, CDataBase::kCaSetting, tdb.CaCert()));
    // The installation's identifier, which a workstation on a server connects as; a test
    // that installs the connection client's identifier connects as that one.
    ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, CDataBase::kIdSetting, kPuestoPrueba));
}

class CoreDb : public ::testing::Test {
  protected:
    explicit CoreDb(testsupport::DbEngine engine = testsupport::DbEngine::Embedded) : tdb(engine) {}
    void SetUp() override {
        ConfiguraServidor(tdb);
        db = std::make_shared<CDataBase>();
        db->SetOperDate("30/12/3000");
        ASSERT_TRUE(db->OpenDB(""));
        ASSERT_EQ(db->Connection()->OnServer(), tdb.OnServer());
        Globales::SetDataBase(db);
    }
    void TearDown() override { Globales::SetDataBase(nullptr); }

    void Ptr(const char* grupo, int opcion, const char* codigo, const char* desc = "") {
        tdb.Insert(
            "PTR",
            {{"ctpt", grupo}, {"aptr", int16_t(opcion)}, {"cptrnat", codigo}, {"lptrnat", desc}});
    }

    testsupport::TestDatabase tdb;
    std::shared_ptr<CDataBase> db;
};

// The source of the error f raises ("" when it raises none).
template <class F>
std::string SourceOf(F&& f) {
    try {
        f();
    } catch (const rt::Error& e) {
        return e.Source();
    }
    return "";
}

// True when the text has the shape of the mask: "9" stands for any digit, every other
// character for itself ("99/99/9999").
inline bool Forma(std::string_view s, std::string_view mask) {
    if (s.size() != mask.size()) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        const bool ok = mask[i] == '9' ? (s[i] >= '0' && s[i] <= '9') : s[i] == mask[i];
        if (!ok) return false;
    }
    return true;
}

inline bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace coretest
