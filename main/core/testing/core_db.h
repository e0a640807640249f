#pragma once
// A fresh local database in a private Tekal folder, opened through the program's one
// database object, with the operation date of a program not yet connected.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "rt/error.h"
#include "testsupport/test_database.h"

namespace coretest {

class CoreDb : public ::testing::Test {
  protected:
    void SetUp() override {
        db = std::make_shared<CDataBase>();
        db->SetOperDate("30/12/3000");
        ASSERT_TRUE(db->OpenDB(""));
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
