#pragma once
// A fresh local database and a Brumet object for it.
#include <gtest/gtest.h>

#include <functional>

#include "brumet/brumet.h"
#include "rt/error.h"
#include "testsupport/test_database.h"

namespace brumettest {

class BrumetTest : public ::testing::Test {
  protected:
    void OpenIt() { b->Open(testsupport::TestDatabase::ConnectionText()); }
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

}  // namespace brumettest
