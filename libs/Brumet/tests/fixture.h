#pragma once
// A fresh database on an engine and a Brumet object for it.
#include <gtest/gtest.h>

#include <functional>

#include "brumet/brumet.h"
#include "rt/error.h"
#include "testsupport/test_database.h"

namespace brumettest {

class BrumetBase : public ::testing::Test {
  protected:
    explicit BrumetBase(testsupport::DbEngine engine = testsupport::DbEngine::Embedded)
        : db(engine) {}
    void OpenIt() { b->Open(db.ConnText()); }
    long Status(const std::function<void()>& f) {
        try {
            f();
        } catch (const rt::Error& e) {
            last = e;
            return e.Number();
        }
        return 0;
    }

    testsupport::TestDatabase db;
    std::shared_ptr<brumet::IBrumetRW> b = brumet::CreateBrumetRW();
    rt::Error last{0, "", ""};
};

// The same on both engines (TEKAL_ON_BOTH_ENGINES).
class BrumetTest : public testsupport::OnEngine<BrumetBase> {};

}  // namespace brumettest
