// The core's service buffers are real Wendar32 buffers once start-up installs them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "core/SrvBufWendar.h"
#include "core/later/SrvBuf.h"
#include "reg/registry.h"
#include "rt/error.h"
#include "testsupport/customs_server.h"
#include "testsupport/temp_root.h"

namespace {

class SrvBufWendarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("VASK", VOSTRIN_TEST_HOME, 1);
        ::setenv("VASK_AGT_PORT", server_.PortText().c_str(), 1);
        reg::ResetForTests();
    }
    void TearDown() override {
        ::unsetenv("VASK_AGT_PORT");
        later::NewSrvBuf.Install(nullptr);
        reg::ResetForTests();
    }
    testsupport::TempRoot root_;
    testsupport::CustomsServer server_;
};

TEST_F(SrvBufWendarTest, WithoutTheLibraryABufferIsNotAvailable) {
    later::NewSrvBuf.Install(nullptr);
    try {
        later::NewSrvBuf();
        FAIL() << "a buffer was made without a factory";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), 429);
    }
}

TEST_F(SrvBufWendarTest, InstalledBuffersCallTheCustomsServer) {
    core::InstallWendarSrvBuf();
    server_.Handle("sd_eco", [](testsupport::ServiceCall& c) {
        c.answer.SetField(0, 0, "OK");
        c.answer.SetField(1, 0, c.request.GetField(0, 0) + "/" + c.request.GetField(0, 1));
    });
    auto buffer = later::NewSrvBuf();
    buffer->SetField(0, 0, "Año");
    buffer->SetField(0, 1, "Ñandú");
    EXPECT_EQ(buffer->GetField(0, 1), "Ñandú");

    auto& library = dynamic_cast<core::WendarSrvBuf&>(*buffer).Library();
    library.SetHost(testsupport::CustomsServer::kHost);
    library.SetService("sd_eco");
    library.SetWorkSpace("PRUEBA");
    library.Call();
    EXPECT_EQ(buffer->GetField(0, 0), "OK");
    EXPECT_EQ(buffer->GetField(1, 0), "Año/Ñandú");
    EXPECT_EQ(server_.Calls("sd_eco"), 1);

    buffer->Clear();
    EXPECT_THROW(buffer->GetField(0, 0), rt::Error);
}

}  // namespace
