#pragma once
// What the service buffer tests share: a private Tekal folder with the build's message
// files, and a test customs server whose "echo" service answers "OK" in line 0 and the
// request's lines from line 1 on.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "reg/registry.h"
#include "rt/error.h"
#include "testsupport/customs_server.h"
#include "testsupport/temp_root.h"
#include "wendar32/srvbuf.h"

namespace wendar32_test {

inline void Echo(testsupport::ServiceCall& c) {
    c.answer.SetField(0, 0, "OK");
    for (int16_t l = 0; l < c.request.MaxLine(); ++l)
        for (int16_t f = 0; f < c.request.MaxField(l); ++f) {
            try {
                c.answer.SetField(static_cast<int16_t>(l + 1), f, c.request.GetField(l, f));
            } catch (const rt::Error&) {  // a missing field stays missing
            }
        }
}

class Wendar32Test : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("VASK", VOSTRIN_TEST_HOME, 1);
        ::unsetenv("VASK_TIMEOUT_READ");
        reg::ResetForTests();
    }
    void TearDown() override { reg::ResetForTests(); }

    testsupport::TempRoot root_;
};

class TransportTest : public Wendar32Test {
  protected:
    void SetUp() override {
        Wendar32Test::SetUp();
        server_.Handle("echo", Echo);
        ::setenv("VASK_AGT_PORT", server_.PortText().c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("VASK_AGT_PORT");
        Wendar32Test::TearDown();
    }
    std::shared_ptr<wendar32::ISrvBuf> Buffer(const std::string& service = "echo") {
        auto b = wendar32::CreateSrvBuf();
        b->SetHost(testsupport::CustomsServer::kHost);
        b->SetService(service);
        b->SetWorkSpace("PRUEBA");
        return b;
    }

    testsupport::CustomsServer server_;
};

// The number and description of the rt::Error that f throws.
template <typename F>
std::pair<long, std::string> Failure(F f) {
    try {
        f();
    } catch (const rt::Error& e) {
        return {e.Number(), e.Description()};
    }
    return {0, ""};
}

}  // namespace wendar32_test
